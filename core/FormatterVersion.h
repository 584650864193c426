#pragma once
// Format versions of the object formatters: the text "major.minor" and the number major * 1000 + minor.
// Readers compare numbers, never texts ("1.2" is 1002, "1.20" is 1020).

#include <QByteArray>

#include <cstdint>

// Raises rtl::EConvertError "'%s' is not a valid integer value" for a part that is not a decimal
// integer, and for a version that does not fit 32 bits.
std::int32_t FormatterVersionNumber(const QByteArray& text);
// Both parts in decimal without leading zeros: 1020 gives "1.20", 1002 "1.2", 3000 "3.0".
QByteArray FormatterVersionText(std::int32_t number);

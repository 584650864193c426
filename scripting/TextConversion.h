#pragma once
// The runtime library's conversions between texts and plain values, as the script-visible lists
// store their items as texts.

#include <QString>

#include <cstdint>

// A decimal integer with an optional sign, or a hexadecimal one written "$1F" or "0x1F"; blanks in
// front are allowed. Raises rtl::EConvertError "'%s' is not a valid integer value" otherwise, and
// for a number outside 32 bits.
std::int32_t TextToInt(const QString& text);

// A number (0 is false, any other number true) or, ignoring case, "True" or "False". Raises
// rtl::EConvertError "'%s' is not a valid boolean value" otherwise.
bool TextToBool(const QString& text);

// "-1" for true and "0" for false: the numeric form, never the words.
QString BoolToText(bool value);

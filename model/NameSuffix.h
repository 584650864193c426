#pragma once
// Default names are a base word followed by a running number ("Category3"). These functions find the
// numbers already used after a base, so that a counter can continue above them.

#include <QString>

#include <cstdint>

struct IQuilList;
struct IUnknown;

// The number that follows base at the start of text; 0 when text does not start with base
// (case-sensitive) or the rest is not a 32-bit integer. The rest may carry leading blanks, one sign
// and a hexadecimal value after "$", "x", "X", "0x" or "0X" (up to 32 bits, taken as the bit
// pattern); anything else after the digits makes it no integer.
std::int32_t GetNameSuffixNumber(const QString& text, const QString& base);

// The highest GetNameSuffixNumber over the items of list (nil: none), or 0. An item that takes part
// in naming conventions, or is a generable model object, and shows a caption counts by its caption;
// any other item by its name.
std::int32_t GetHighestNameSuffix(IQuilList* list, const QString& base);

// The text an item is numbered by: its caption when it offers one and takes part in naming
// conventions or is a generable model object, otherwise its name.
QString NameSuffixTextOf(IUnknown* item);

#pragma once
// Default names for new objects outside a model's name provider: the base followed by one more than
// the highest number already used after it in the list that will hold the object.

#include <QString>

struct IInterfaceList;

// Base followed by the next free number: one more than the highest decimal number (optional sign)
// that follows base in an item's text (see NameSuffixTextOf), at least 1. Items whose rest is no
// number, and an empty base, count for nothing. Numbers are read as 64-bit; one that has no successor
// is ignored rather than wrapped round.
QString NextNumberedName(const QString& base, IInterfaceList* items);

#pragma once
// Natural-order comparison of names: runs of decimal digits compare by their numeric value, other
// characters compare ignoring case ("Item2" < "item10"). Texts that differ only where this order
// sees no difference (leading zeros, case) are ordered by their plain comparison, so the order is
// total and sorting is deterministic.

#include <QString>

// -1, 0 or 1.
int CompareLogical(const QString& a, const QString& b);

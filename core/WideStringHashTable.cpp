#include "core/WideStringHashTable.h"

#include <cstdint>

int TWideStringHashTable::Hash(const QString& key) const
{
    // Unsigned, so keys of any length wrap instead of overflowing and the bucket stays in range.
    std::uint32_t sum = 0;
    for (const QChar c : key)
        sum += c.unicode();
    return static_cast<int>(sum % 500u);
}

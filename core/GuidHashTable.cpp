#include "core/GuidHashTable.h"

int GuidBucket(const GUID& id)
{
    return static_cast<int>(static_cast<std::uint32_t>(id.data1) % 200u);
}

int TGuidHashTable::Hash(const GUID& id) const
{
    return GuidBucket(id);
}

void TGuidHashTable::Remove(const GUID& id)
{
    const THashLocation location = Locate(id);
    if (location.Index >= 0) RemoveAt(location);
}

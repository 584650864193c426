#include "core/HashGuidList.h"

#include "core/GuidHashTable.h"
#include "core/ListIndex.h"

THashGuidList::~THashGuidList()
{
    THashGuidList::Clear();
}

int THashGuidList::Hash(const GUID& id) const
{
    return GuidBucket(id);
}

void THashGuidList::Add(const GUID& id, IUnknown* item)
{
    FItems.push_back(std::make_unique<_THashGuidListItem>(_THashGuidListItem{id, com::Ptr<IUnknown>(item)}));
}

void THashGuidList::Rehash()
{
    for (const auto& entry : FItems)
        FBuckets[CheckedHash(entry->Id)].push_back(entry.get());
}

com::Ptr<IUnknown> THashGuidList::FindByGUID(const GUID& id) const
{
    for (const _THashGuidListItem* entry : FBuckets[CheckedHash(id)])
        if (entry->Id == id) return entry->Item;
    return nullptr;
}

void THashGuidList::Clear()
{
    for (auto& bucket : FBuckets)
        bucket.clear();
    std::vector<std::unique_ptr<_THashGuidListItem>> old;
    old.swap(FItems);
}

int THashGuidList::CheckedHash(const GUID& id) const
{
    const int bucket = Hash(id);
    CheckListIndex(bucket, kBucketCount);
    return bucket;
}

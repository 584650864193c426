#pragma once
// Interfaces by GUID, kept in insertion order and indexed in 201 buckets by Rehash: fill it, then
// Rehash once, then look up. Entries added after Rehash stay unfindable until the next Rehash.

#include "platform/com/Com.h"

#include <array>
#include <memory>
#include <vector>

class THashGuidList {
public:
    static constexpr int kBucketCount = 201;

    THashGuidList() = default;
    THashGuidList(const THashGuidList&) = delete;
    THashGuidList& operator=(const THashGuidList&) = delete;
    virtual ~THashGuidList();

    virtual int Hash(const GUID& id) const;
    // Appends to the main list only.
    void Add(const GUID& id, IUnknown* item);
    // Indexes every entry of the main list (without emptying the buckets first).
    void Rehash();
    com::Ptr<IUnknown> FindByGUID(const GUID& id) const;
    virtual void Clear();
    int GetCount() const { return static_cast<int>(FItems.size()); }

private:
    // Hash, checked against the buckets, since a descendant may override it.
    int CheckedHash(const GUID& id) const;
    struct _THashGuidListItem {
        GUID Id;
        com::Ptr<IUnknown> Item;
    };
    std::vector<std::unique_ptr<_THashGuidListItem>> FItems;
    std::array<std::vector<const _THashGuidListItem*>, kBucketCount> FBuckets;
};

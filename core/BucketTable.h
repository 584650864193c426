#pragma once
// The common body of the keyed hash tables: a fixed array of bucket lists of (key, interface)
// entries. New entries go to the end of their bucket and look-ups stop at the first match, so with
// duplicate keys the entry added first answers, and removing it uncovers the next.

#include "core/ListIndex.h"
#include "platform/com/Com.h"

#include <array>
#include <utility>
#include <vector>

// Where a key stands in a hash table: its bucket, and its index there (-1 when absent).
struct THashLocation {
    int Bucket = 0;
    int Index = -1;
};

template <class TKey, int BucketCount> class TBucketTable {
public:
    static constexpr int kBucketCount = BucketCount;

    TBucketTable() = default;
    TBucketTable(const TBucketTable&) = delete;
    TBucketTable& operator=(const TBucketTable&) = delete;
    virtual ~TBucketTable() = default;

    virtual int Hash(const TKey& key) const = 0;

    // Releases every entry; the buckets stay.
    void Clear()
    {
        for (auto& bucket : FBuckets) {
            // Emptied before the references go, so an item's destructor sees a consistent table.
            std::vector<Entry> old;
            old.swap(bucket);
        }
    }

protected:
    struct Entry {
        TKey Key;
        com::Ptr<IUnknown> Item;
    };

    void AddEntry(const TKey& key, IUnknown* item)
    {
        FBuckets[CheckedHash(key)].push_back({key, com::Ptr<IUnknown>(item)});
    }

    THashLocation LocateEntry(const TKey& key) const
    {
        THashLocation location{CheckedHash(key), -1};
        const auto& bucket = FBuckets[location.Bucket];
        for (size_t i = 0; i < bucket.size(); ++i) {
            if (bucket[i].Key != key) continue;
            location.Index = static_cast<int>(i);
            break;
        }
        return location;
    }

    com::Ptr<IUnknown> ItemOf(const TKey& key) const
    {
        const THashLocation location = LocateEntry(key);
        if (location.Index < 0) return nullptr;
        return FBuckets[location.Bucket][location.Index].Item;
    }

    // Raises "List index out of bounds (%d)" for an index outside the bucket.
    void RemoveAt(const THashLocation& location)
    {
        auto& bucket = FBuckets[location.Bucket];
        CheckListIndex(location.Index, static_cast<qsizetype>(bucket.size()));
        com::Ptr<IUnknown> item = std::move(bucket[location.Index].Item);
        bucket.erase(bucket.begin() + location.Index);
    }

    // Hash, checked against the buckets, since a descendant may override it.
    int CheckedHash(const TKey& key) const
    {
        const int bucket = Hash(key);
        CheckListIndex(bucket, kBucketCount);
        return bucket;
    }

    std::array<std::vector<Entry>, BucketCount> FBuckets;
};

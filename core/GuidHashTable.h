#pragma once
// Interfaces by GUID in 201 bucket lists (the first 32 bits of the GUID modulo 200; the last bucket
// stays empty). Duplicate GUIDs get entries of their own; the first added answers.

#include "core/BucketTable.h"

class TGuidHashTable : public TBucketTable<GUID, 201> {
public:
    ~TGuidHashTable() override { Clear(); }

    int Hash(const GUID& id) const override;
    void Add(const GUID& id, IUnknown* item) { AddEntry(id, item); }
    THashLocation Locate(const GUID& id) const { return LocateEntry(id); }
    com::Ptr<IUnknown> GetByGUID(const GUID& id) const { return ItemOf(id); }
    // Removes the first entry of the GUID; nothing when there is none.
    void Remove(const GUID& id);
};

// The bucket of a GUID in the GUID-keyed tables: its first field, unsigned, modulo 200.
int GuidBucket(const GUID& id);

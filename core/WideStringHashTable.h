#pragma once
// Interfaces by case-sensitive wide-text key in 501 buckets (the sum of the key's UTF-16 code units
// modulo 500; the last bucket stays empty). Duplicate keys get entries of their own.

#include "core/BucketTable.h"

#include <QString>

class TWideStringHashTable : public TBucketTable<QString, 501> {
public:
    ~TWideStringHashTable() override { Clear(); }

    int Hash(const QString& key) const override;
    void Add(const QString& key, IUnknown* item) { AddEntry(key, item); }
    THashLocation Locate(const QString& key) const { return LocateEntry(key); }
    com::Ptr<IUnknown> Get(const QString& key) const { return ItemOf(key); }
    // The key must be present: an absent one raises "List index out of bounds (-1)".
    void Remove(const QString& key) { RemoveAt(Locate(key)); }
};

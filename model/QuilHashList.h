#pragma once
// Object lists with a hash index beside the list: by item id (TQuilHashList), by item id and by the
// id of the model object a diagram object shows (TQuilDoubleHashList), and by a text key, the
// item's name by default (TQuilWideStringHashList). Items are IQuilBaseCore objects.

#include "core/GuidHashTable.h"
#include "core/QuilList.h"
#include "core/WideStringHashTable.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

struct IQuilHashList : virtual IUnknown {
    ZMR_INTERFACE("{E1521C88-6D00-4672-B092-691C4B0CF234}")
    // A new list of every indexed item under the id, in bucket order.
    virtual com::Ptr<IQuilList> GetAllById(const GUID& id) = 0;
    // Appends the item, indexed under the key instead of its id; answers the index.
    virtual int AddWithKey(IUnknown* item, const GUID& key) = 0;
};

// A hash table that can also list every entry of a key and drop the entry of one given item.
template <class Table, class Key> class TItemIndex : public Table {
public:
    std::vector<com::Ptr<IUnknown>> AllOf(const Key& key) const
    {
        std::vector<com::Ptr<IUnknown>> result;
        for (const auto& entry : this->FBuckets[this->CheckedHash(key)])
            if (entry.Key == key) result.push_back(entry.Item);
        return result;
    }
    // The first entry of the key that holds the item (by identity); nothing when there is none.
    void RemoveItem(const Key& key, IUnknown* item)
    {
        auto& bucket = this->FBuckets[this->CheckedHash(key)];
        IUnknown* identity = com::Identity(item);
        for (auto it = bucket.begin(); it != bucket.end(); ++it) {
            if (it->Key != key || com::Identity(it->Item.get()) != identity) continue;
            // Taken out before the reference goes, so a destructor sees a consistent table.
            com::Ptr<IUnknown> keep = std::move(it->Item);
            bucket.erase(it);
            return;
        }
    }
};

using TGuidIndex = TItemIndex<TGuidHashTable, GUID>;

class TQuilHashList : public TQuilList, public IQuilHashList {
public:
    ~TQuilHashList() override;

    int Add(IUnknown* item) override;
    void Insert(int index, IUnknown* item) override;
    // The old item leaves the index, the new one (when not nil) enters it.
    void Put(int index, IUnknown* item) override;
    void Delete(int index) override;
    // By identity; answers the index the item had, or -1.
    int Remove(IUnknown* item) override;
    void Clear() override;
    com::Ptr<IQuilBaseCore> GetById(const GUID& id) override;
    int IndexOfId(const GUID& id) override;

    com::Ptr<IQuilList> GetAllById(const GUID& id) override;
    int AddWithKey(IUnknown* item, const GUID& key) override;
    // Moves the item's entry under the old key to the item's present id; nothing when it has none.
    void Rekey(IUnknown* item, const GUID& oldKey);

protected:
    void* GetInterface(const IID& iid) override;
    virtual void IndexItem(IUnknown* item);
    virtual void UnindexItem(IUnknown* item);
    static GUID IdOf(IUnknown* item);

    TGuidIndex FIdIndex;
};

// The one operation of diagram objects that the double index reads; the full diagram-object
// interface IWorkSpaceObject (model/workspace/WorkSpaceObjectIntf.h) extends it.
struct IWorkSpaceObjectParentId : virtual IUnknown {
    ZMR_INTERFACE("{89D21444-E9D2-545D-B29A-20B51487F19E}")
    // The id of the model object the diagram object shows; the null GUID when it shows none.
    virtual GUID GetParentBaseId() = 0;
};

struct IQuilDoubleHashList : virtual IUnknown {
    ZMR_INTERFACE("{70C0D03E-CF37-4BE1-92E6-3848E70E41FE}")
    // The list position of the first item indexed under the parent id; -1 when none.
    virtual int IndexOfParentId(const GUID& id) = 0;
    virtual com::Ptr<IQuilList> GetAllByParentId(const GUID& id) = 0;
    // Enters the item under its parent id without adding it to the list.
    virtual void AddParentKey(IUnknown* item) = 0;
};

// Diagram objects, indexed by their own id and by the id of the model object they show.
class TQuilDoubleHashList : public TQuilHashList, public IQuilDoubleHashList {
public:
    ~TQuilDoubleHashList() override;
    void Clear() override;
    // The linear search of the plain list.
    com::Ptr<IQuilBaseCore> GetById(const GUID& id) override { return TQuilList::GetById(id); }
    // Searches the parent-id index.
    com::Ptr<IQuilList> GetAllById(const GUID& id) override { return GetAllByParentId(id); }

    int IndexOfParentId(const GUID& id) override;
    com::Ptr<IQuilList> GetAllByParentId(const GUID& id) override;
    void AddParentKey(IUnknown* item) override;

protected:
    void* GetInterface(const IID& iid) override;
    void IndexItem(IUnknown* item) override;
    void UnindexItem(IUnknown* item) override;
    static GUID ParentIdOf(IUnknown* item);

    TGuidIndex FParentIndex;
};

struct IQuilWideStringHashList : virtual IUnknown {
    ZMR_INTERFACE("{7DC73758-6869-4A19-8459-24D1D510AE1D}")
    // The first item entered under the key (compared exactly); nil when none.
    virtual com::Ptr<IUnknown> FindByKey(const QString& key) = 0;
};

// Items indexed by a text key, the item's name by default. Each item leaves the index under the key
// it was entered with, so an item renamed while in the list is still removed cleanly.
class TQuilWideStringHashList : public TQuilList, public IQuilWideStringHashList {
public:
    ~TQuilWideStringHashList() override;

    int Add(IUnknown* item) override;
    void Insert(int index, IUnknown* item) override;
    void Put(int index, IUnknown* item) override;
    void Delete(int index) override;
    int Remove(IUnknown* item) override;
    void Clear() override;

    com::Ptr<IUnknown> FindByKey(const QString& key) override;
    // The key an item is entered under: its name.
    virtual QString GetKey(IUnknown* item);

protected:
    void* GetInterface(const IID& iid) override;

private:
    using TKeyIndex = TItemIndex<TWideStringHashTable, QString>;
    void IndexItem(IUnknown* item);
    void UnindexItem(IUnknown* item);

    TKeyIndex FKeyIndex;
    // The keys each item (by identity) was entered with, oldest first.
    QHash<IUnknown*, QStringList> FKeysOf;
};

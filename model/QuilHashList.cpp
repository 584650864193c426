#include "model/QuilHashList.h"

#include "core/QuilBaseCore.h"
#include "platform/com/Guid.h"

namespace {

com::Ptr<IQuilList> ListOf(const std::vector<com::Ptr<IUnknown>>& items)
{
    const auto list = Create<TQuilList>();
    for (const auto& item : items)
        list->Add(item.get());
    return com::Ptr<IQuilList>(list.get());
}

} // namespace

// --- TQuilHashList ---

TQuilHashList::~TQuilHashList() = default;

GUID TQuilHashList::IdOf(IUnknown* item)
{
    const auto core = com::Query<IQuilBaseCore>(item);
    return core ? core->GetId() : com::NullGuid;
}

void TQuilHashList::IndexItem(IUnknown* item)
{
    if (item) FIdIndex.Add(IdOf(item), item);
}

void TQuilHashList::UnindexItem(IUnknown* item)
{
    // Forgiving: an item that is not indexed leaves nothing to remove.
    if (item) FIdIndex.RemoveItem(IdOf(item), item);
}

int TQuilHashList::Add(IUnknown* item)
{
    const int index = TQuilList::Add(item);
    IndexItem(item);
    return index;
}

void TQuilHashList::Insert(int index, IUnknown* item)
{
    TQuilList::Insert(index, item);
    IndexItem(item);
}

void TQuilHashList::Put(int index, IUnknown* item)
{
    const com::Ptr<IUnknown> old = TQuilInterfaceList::Get(index);
    UnindexItem(old.get());
    TQuilList::Put(index, item);
    IndexItem(item);
}

void TQuilHashList::Delete(int index)
{
    // Works through Put of nil, which keeps the index in step.
    TQuilInterfaceList::Delete(index);
}

int TQuilHashList::Remove(IUnknown* item)
{
    const int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
}

void TQuilHashList::Clear()
{
    FIdIndex.Clear();
    TQuilList::Clear();
}

com::Ptr<IQuilBaseCore> TQuilHashList::GetById(const GUID& id)
{
    return com::Query<IQuilBaseCore>(FIdIndex.GetByGUID(id));
}

int TQuilHashList::IndexOfId(const GUID& id)
{
    const auto item = FIdIndex.GetByGUID(id);
    return item ? IndexOf(item.get()) : -1;
}

com::Ptr<IQuilList> TQuilHashList::GetAllById(const GUID& id)
{
    return ListOf(FIdIndex.AllOf(id));
}

int TQuilHashList::AddWithKey(IUnknown* item, const GUID& key)
{
    const int index = TQuilList::Add(item);
    if (item) FIdIndex.Add(key, item);
    return index;
}

void TQuilHashList::Rekey(IUnknown* item, const GUID& oldKey)
{
    if (!item) return;
    IUnknown* const identity = com::Identity(item);
    for (const auto& entry : FIdIndex.AllOf(oldKey)) {
        if (com::Identity(entry.get()) != identity) continue;
        FIdIndex.RemoveItem(oldKey, item);
        FIdIndex.Add(IdOf(item), item);
        return;
    }
}

void* TQuilHashList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilHashList>(this, iid)) return p;
    return TQuilList::GetInterface(iid);
}

// --- TQuilDoubleHashList ---

TQuilDoubleHashList::~TQuilDoubleHashList() = default;

GUID TQuilDoubleHashList::ParentIdOf(IUnknown* item)
{
    const auto shape = com::Query<IWorkSpaceObjectParentId>(item);
    return shape ? shape->GetParentBaseId() : com::NullGuid;
}

void TQuilDoubleHashList::IndexItem(IUnknown* item)
{
    TQuilHashList::IndexItem(item);
    AddParentKey(item);
}

void TQuilDoubleHashList::UnindexItem(IUnknown* item)
{
    TQuilHashList::UnindexItem(item);
    if (!item) return;
    const GUID parent = ParentIdOf(item);
    if (!parent.isNull()) FParentIndex.RemoveItem(parent, item);
}

void TQuilDoubleHashList::Clear()
{
    FParentIndex.Clear();
    TQuilHashList::Clear();
}

int TQuilDoubleHashList::IndexOfParentId(const GUID& id)
{
    const auto item = FParentIndex.GetByGUID(id);
    return item ? IndexOf(item.get()) : -1;
}

com::Ptr<IQuilList> TQuilDoubleHashList::GetAllByParentId(const GUID& id)
{
    return ListOf(FParentIndex.AllOf(id));
}

void TQuilDoubleHashList::AddParentKey(IUnknown* item)
{
    if (!item) return;
    const GUID parent = ParentIdOf(item);
    if (!parent.isNull()) FParentIndex.Add(parent, item);
}

void* TQuilDoubleHashList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilDoubleHashList>(this, iid)) return p;
    return TQuilHashList::GetInterface(iid);
}

// --- TQuilWideStringHashList ---

TQuilWideStringHashList::~TQuilWideStringHashList()
{
    // The items go before the index, so nothing reaches an index that is gone.
    Clear();
}

QString TQuilWideStringHashList::GetKey(IUnknown* item)
{
    const auto core = com::Query<IQuilBaseCore>(item);
    return core ? core->GetName() : QString();
}

void TQuilWideStringHashList::IndexItem(IUnknown* item)
{
    if (!item) return;
    const QString key = GetKey(item);
    FKeyIndex.Add(key, item);
    FKeysOf[com::Identity(item)].append(key);
}

void TQuilWideStringHashList::UnindexItem(IUnknown* item)
{
    if (!item) return;
    IUnknown* identity = com::Identity(item);
    auto it = FKeysOf.find(identity);
    if (it == FKeysOf.end() || it->isEmpty()) return;
    const QString key = it->takeFirst();
    if (it->isEmpty()) FKeysOf.erase(it);
    FKeyIndex.RemoveItem(key, item);
}

int TQuilWideStringHashList::Add(IUnknown* item)
{
    const int index = TQuilList::Add(item);
    IndexItem(item);
    return index;
}

void TQuilWideStringHashList::Insert(int index, IUnknown* item)
{
    TQuilList::Insert(index, item);
    IndexItem(item);
}

void TQuilWideStringHashList::Put(int index, IUnknown* item)
{
    const com::Ptr<IUnknown> old = TQuilInterfaceList::Get(index);
    UnindexItem(old.get());
    TQuilList::Put(index, item);
    IndexItem(item);
}

void TQuilWideStringHashList::Delete(int index)
{
    TQuilInterfaceList::Delete(index);
}

int TQuilWideStringHashList::Remove(IUnknown* item)
{
    const int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
}

void TQuilWideStringHashList::Clear()
{
    FKeyIndex.Clear();
    FKeysOf.clear();
    TQuilList::Clear();
}

com::Ptr<IUnknown> TQuilWideStringHashList::FindByKey(const QString& key)
{
    return FKeyIndex.Get(key);
}

void* TQuilWideStringHashList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilWideStringHashList>(this, iid)) return p;
    return TQuilList::GetInterface(iid);
}

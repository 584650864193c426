#include "core/QuilInterfaceList.h"

#include "core/ListIndex.h"

#include <utility>

TQuilInterfaceList::~TQuilInterfaceList()
{
    TQuilInterfaceList::Clear();
}

void* TQuilInterfaceList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IInterfaceList>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

int TQuilInterfaceList::Add(IUnknown* item)
{
    FList.push_back(com::Query<IUnknown>(item));
    return static_cast<int>(FList.size()) - 1;
}

void TQuilInterfaceList::Clear()
{
    // Emptied before the references go, so an item's destructor never sees half a list.
    std::vector<com::Ptr<IUnknown>> old;
    old.swap(FList);
    old.clear();
}

void TQuilInterfaceList::Delete(int index)
{
    Put(index, nullptr);
    FList.erase(FList.begin() + index);
}

void TQuilInterfaceList::Insert(int index, IUnknown* item)
{
    if (index < 0 || index > GetCount()) throw rtl::EListError::IndexOutOfBounds(index);
    FList.insert(FList.begin() + index, com::Ptr<IUnknown>(item));
}

void TQuilInterfaceList::Put(int index, IUnknown* item)
{
    CheckListIndex(index, GetCount());
    FList[index] = item;
}

int TQuilInterfaceList::Remove(IUnknown* item)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (FList[i].get() != item) continue;
        // Through the virtual Delete, so descendants keep their own state in step.
        Delete(i);
        return i;
    }
    return -1;
}

com::Ptr<IUnknown> TQuilInterfaceList::Get(int index)
{
    CheckListIndex(index, GetCount());
    return FList[index];
}

int TQuilInterfaceList::GetCapacity()
{
    return static_cast<int>(FList.capacity());
}

int TQuilInterfaceList::GetCount()
{
    return static_cast<int>(FList.size());
}

void TQuilInterfaceList::SetCapacity(int capacity)
{
    if (capacity < GetCount())
        throw rtl::EListError(QStringLiteral("List capacity out of bounds (%1)").arg(capacity));
    if (static_cast<size_t>(capacity) == FList.capacity()) return;
    std::vector<com::Ptr<IUnknown>> resized;
    resized.reserve(capacity);
    for (auto& item : FList)
        resized.push_back(std::move(item));
    FList.swap(resized);
}

void TQuilInterfaceList::SetCount(int count)
{
    if (count < 0) throw rtl::EListError(QStringLiteral("List count out of bounds (%1)").arg(count));
    if (count >= GetCount()) {
        FList.resize(count);
        return;
    }
    std::vector<com::Ptr<IUnknown>> dropped(std::make_move_iterator(FList.begin() + count),
                                            std::make_move_iterator(FList.end()));
    FList.resize(count);
}

void TQuilInterfaceList::Exchange(int index1, int index2)
{
    CheckListIndex(index1, GetCount());
    CheckListIndex(index2, GetCount());
    FList[index1].swap(FList[index2]);
}

com::Ptr<IUnknown> TQuilInterfaceList::First()
{
    return Get(0);
}

int TQuilInterfaceList::IndexOf(IUnknown* item)
{
    const com::Ptr<IUnknown> unknown = com::Query<IUnknown>(item);
    for (int i = 0; i < GetCount(); ++i)
        if (FList[i].get() == unknown.get()) return i;
    return -1;
}

com::Ptr<IUnknown> TQuilInterfaceList::Last()
{
    return Get(GetCount() - 1);
}

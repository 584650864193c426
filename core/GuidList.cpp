#include "core/GuidList.h"

#include "core/ListIndex.h"

GUID* TBasicList::AddGUID(const GUID& id)
{
    FItems.push_back(std::make_unique<GUID>(id));
    return FItems.back().get();
}

void TBasicList::InsertGUID(int index, const GUID& id)
{
    if (index < 0 || index > Count()) throw rtl::EListError::IndexOutOfBounds(index);
    FItems.insert(FItems.begin() + index, std::make_unique<GUID>(id));
}

void TBasicList::SetGUID(int index, const GUID& id)
{
    CheckListIndex(index, Count());
    *FItems[index] = id;
}

GUID TBasicList::GetGUID(int index) const
{
    CheckListIndex(index, Count());
    return *FItems[index];
}

int TBasicList::IndexOfGUID(const GUID& id) const
{
    for (int i = 0; i < Count(); ++i)
        if (*FItems[i] == id) return i;
    return -1;
}

int TBasicList::CompareGUIDs(const GUID& a, const GUID& b) const
{
    const int placeA = IndexOfGUID(a);
    const int placeB = IndexOfGUID(b);
    if (placeA == placeB) return 0;
    return placeA < placeB ? 1 : -1;
}

void TBasicList::Delete(int index)
{
    CheckListIndex(index, Count());
    FItems.erase(FItems.begin() + index);
}

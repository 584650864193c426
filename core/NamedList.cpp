#include "core/NamedList.h"

#include "core/ListIndex.h"
#include "platform/rtl/CodePage.h"

namespace {

// An entry that stands at this cache position or later moves to the front when it answers.
constexpr int kCacheFrontSize = 9;

com::Ptr<INamedObject> NamedListItem(IUnknown* item)
{
    if (!item) return nullptr;
    com::Ptr<INamedObject> named = com::Query<INamedObject>(item);
    if (!named) throw rtl::EIntfCastError();
    return named;
}

} // namespace

void T2xWStringAndIntList::Insert(int position, const T2xWStringAndIntRec& entry)
{
    if (position < 0 || position > Count()) throw rtl::EListError::IndexOutOfBounds(position);
    FItems.insert(FItems.begin() + position, entry);
}

void T2xWStringAndIntList::Delete(int position)
{
    CheckListIndex(position, Count());
    FItems.erase(FItems.begin() + position);
}

int T2xWStringAndIntList::GetIndex(int position) const
{
    return At(position).Index;
}

void T2xWStringAndIntList::SetIndex(int position, int index)
{
    CheckListIndex(position, Count());
    FItems[position].Index = index;
}

const T2xWStringAndIntRec& T2xWStringAndIntList::At(int position) const
{
    CheckListIndex(position, Count());
    return FItems[position];
}

void* TNamedList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<INamedList>(this, iid)) return p;
    return TQuilInterfaceList::GetInterface(iid);
}

void TNamedList::CacheItem(IUnknown* item, int index)
{
    const com::Ptr<INamedObject> named = NamedListItem(item);
    if (!named) return;
    const QString name = named->GetName();
    if (name.isEmpty()) return;
    FNameCache.Add({name, rtl::AnsiAsciiUpper(name), index});
}

int TNamedList::Add(IUnknown* item)
{
    NamedListItem(item); // an item without a name interface is refused before it is stored
    const int index = TQuilInterfaceList::Add(item);
    CacheItem(item, index);
    return index;
}

void TNamedList::Clear()
{
    FNameCache.Clear();
    TQuilInterfaceList::Clear();
}

void TNamedList::Delete(int index)
{
    TQuilInterfaceList::Delete(index);
    for (int i = FNameCache.Count() - 1; i >= 0; --i) {
        const int cached = FNameCache.GetIndex(i);
        if (cached == index)
            FNameCache.Delete(i);
        else if (cached > index)
            FNameCache.SetIndex(i, cached - 1);
    }
}

void TNamedList::Insert(int index, IUnknown* item)
{
    NamedListItem(item);
    TQuilInterfaceList::Insert(index, item);
    for (int i = 0; i < FNameCache.Count(); ++i) {
        const int cached = FNameCache.GetIndex(i);
        if (cached >= index) FNameCache.SetIndex(i, cached + 1);
    }
    CacheItem(item, index);
}

void TNamedList::Put(int index, IUnknown* item)
{
    NamedListItem(item);
    TQuilInterfaceList::Put(index, item);
    for (int i = FNameCache.Count() - 1; i >= 0; --i)
        if (FNameCache.GetIndex(i) == index) FNameCache.Delete(i);
    CacheItem(item, index);
}

void TNamedList::Exchange(int index1, int index2)
{
    TQuilInterfaceList::Exchange(index1, index2);
    for (int i = 0; i < FNameCache.Count(); ++i) {
        const int cached = FNameCache.GetIndex(i);
        if (cached == index1)
            FNameCache.SetIndex(i, index2);
        else if (cached == index2)
            FNameCache.SetIndex(i, index1);
    }
}

void TNamedList::SetCount(int count)
{
    TQuilInterfaceList::SetCount(count);
    for (int i = FNameCache.Count() - 1; i >= 0; --i)
        if (FNameCache.GetIndex(i) >= count) FNameCache.Delete(i);
}

int TNamedList::IndexOfName(const QByteArray& name)
{
    int position = 0;
    return FindNext(name, position) ? position : -1;
}

com::Ptr<IUnknown> TNamedList::FindByName(const QByteArray& name)
{
    const int index = IndexOfName(name);
    return index >= 0 ? Get(index) : nullptr;
}

com::Ptr<IUnknown> TNamedList::FindNext(const QByteArray& name, int& position)
{
    const QByteArray wanted = FCaseSensitive ? name : rtl::AsciiUpper(name);

    // Entries before the start position are passed over, so a caller stepping through the matches
    // never gets an earlier one again.
    for (int i = 0; i < FNameCache.Count(); ++i) {
        const T2xWStringAndIntRec& entry = FNameCache.At(i);
        if (entry.Index < position) continue;
        if (rtl::ToAnsi(FCaseSensitive ? entry.Name : entry.Key) != wanted) continue;
        position = entry.Index;
        com::Ptr<IUnknown> item = Get(position);
        if (i >= kCacheFrontSize) {
            const T2xWStringAndIntRec moved = entry;
            FNameCache.Delete(i);
            FNameCache.Insert(0, moved);
        }
        return item;
    }

    const int count = GetCount();
    if (position >= count) return nullptr;
    if (position < 0) throw rtl::EListError::IndexOutOfBounds(position);
    for (int i = position; i < count; ++i) {
        const com::Ptr<INamedObject> named = NamedListItem(FList[i].get());
        if (!named) continue;
        const QString itemName = named->GetName();
        const QByteArray compared = rtl::ToAnsi(FCaseSensitive ? itemName : named->GetUpperName());
        if (compared != wanted) continue;
        position = i;
        if (!wanted.isEmpty()) FNameCache.Insert(0, {itemName, rtl::FromAnsi(wanted), position});
        return FList[i];
    }
    position = count;
    return nullptr;
}

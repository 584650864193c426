#include "core/InterfacesList.h"

#include "core/ListIndex.h"
#include "platform/rtl/CodePage.h"

void TInterfacesList::AddOrReplace(const QByteArray& name, IUnknown* item, std::uint32_t value)
{
    const int index = IndexOf(name);
    if (index < 0) {
        FItems.push_back({name, com::Ptr<IUnknown>(item), value});
        return;
    }
    FItems[index].Intf = item;
    FItems[index].Value = value;
}

int TInterfacesList::IndexOf(const QByteArray& name) const
{
    const QByteArray wanted = rtl::AsciiUpper(name);
    for (int i = 0; i < Count(); ++i)
        if (rtl::AsciiUpper(FItems[i].Name) == wanted) return i;
    return -1;
}

com::Ptr<IUnknown> TInterfacesList::GetByName(const QByteArray& name) const
{
    // These two names are never answered from the list, and only in exactly this spelling.
    if (name == "self" || name == "Owner") return nullptr;
    const int index = IndexOf(name);
    return index < 0 ? nullptr : FItems[index].Intf;
}

void TInterfacesList::Clear()
{
    std::vector<TInterfaceItem> old;
    old.swap(FItems);
}

const TInterfaceItem& TInterfacesList::Item(int index) const
{
    CheckListIndex(index, Count());
    return FItems[index];
}

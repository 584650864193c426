#include "core/QuilList.h"

#include "core/FormattedName.h"
#include "core/QuilListProxy.h"
#include "platform/rtl/Exception.h"

#include <atomic>

namespace {
std::atomic<ListProxyFactory> g_listProxyFactory{nullptr};
std::atomic<FullNameREReader> g_fullNameREReader{nullptr};
} // namespace

void SetListProxyFactory(ListProxyFactory factory)
{
    g_listProxyFactory.store(factory);
}

void SetFullNameREReader(FullNameREReader reader)
{
    g_fullNameREReader.store(reader);
}

HRESULT TQuilList::QueryInterface(const IID& iid, void** object)
{
    if (iid != IID_OF(IDispatch)) return TQuilInterfaceList::QueryInterface(iid, object);
    if (!object) return E_POINTER;
    *object = nullptr;
    const ListProxyFactory factory = g_listProxyFactory.load();
    if (!factory) return E_NOINTERFACE;
    // A new proxy each time: scripts never share one.
    com::Ptr<IDispatch> proxy = factory(static_cast<IQuilList*>(this));
    if (!proxy) return E_NOINTERFACE;
    *object = proxy.detach();
    return S_OK;
}

void* TQuilList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilList, IQuilListSortSupport, IIterateData, IQuilBaseCore>(this, iid))
        return p;
    return TQuilInterfaceList::GetInterface(iid);
}

IQuilBaseCore* TQuilList::BaseCoreAt(int index, com::Ptr<IQuilBaseCore>& holder)
{
    const com::Ptr<IUnknown>& item = FList[index];
    holder = nullptr;
    if (!item) return nullptr;
    holder = com::Query<IQuilBaseCore>(item);
    if (!holder) throw rtl::EIntfCastError();
    return holder.get();
}

com::Ptr<IQuilBaseCore> TQuilList::GetBaseCore(int index)
{
    TQuilInterfaceList::Get(index); // the bounds check
    com::Ptr<IQuilBaseCore> item;
    BaseCoreAt(index, item);
    return item;
}

int TQuilList::Remove(IUnknown* item)
{
    IUnknown* const target = com::Identity(item);
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (com::Identity(FList[i].get()) != target) continue;
        Delete(i);
        return i;
    }
    return -1;
}

void TQuilList::Sort()
{
    // Ordinals are read through the items at every comparison; a nil slot has none to compare.
    auto ordinalAt = [this](int index) {
        com::Ptr<IQuilBaseCore> holder;
        IQuilBaseCore* item = BaseCoreAt(index, holder);
        if (!item) throw rtl::EIntfCastError();
        return item->GetOrdinal();
    };
    const int count = GetCount();
    for (int pass = 1; pass < count; ++pass)
        for (int j = count - 1; j >= pass; --j)
            if (ordinalAt(j - 1) > ordinalAt(j)) FList[j - 1].swap(FList[j]);
}

com::Ptr<IQuilBaseCore> TQuilList::GetById(const GUID& id)
{
    const int index = IndexOfId(id);
    if (index < 0) return nullptr;
    com::Ptr<IQuilBaseCore> item;
    BaseCoreAt(index, item);
    return item;
}

int TQuilList::IndexOfId(const GUID& id)
{
    for (int i = 0; i < GetCount(); ++i) {
        com::Ptr<IQuilBaseCore> holder;
        IQuilBaseCore* item = BaseCoreAt(i, holder);
        if (item && item->GetId() == id) return i;
    }
    return -1;
}

com::Ptr<IQuilListProxy> TQuilList::CreateProxy()
{
    return com::Ptr<IQuilListProxy>(Create<TQuilListProxy>(static_cast<IQuilList*>(this)));
}

void TQuilList::Renumber()
{
    for (int i = 0; i < GetCount(); ++i) {
        com::Ptr<IQuilBaseCore> holder;
        if (IQuilBaseCore* item = BaseCoreAt(i, holder)) item->SetOrdinal(i + 1);
    }
}

int TQuilList::IndexOfNameWith(const QString& name, Qt::CaseSensitivity cs)
{
    for (int i = 0; i < GetCount(); ++i) {
        com::Ptr<IQuilBaseCore> holder;
        IQuilBaseCore* item = BaseCoreAt(i, holder);
        if (item && QString::compare(item->GetName(), name, cs) == 0) return i;
    }
    return -1;
}

int TQuilList::IndexOfName(const QString& name)
{
    return IndexOfNameWith(name, Qt::CaseSensitive);
}

int TQuilList::IndexOfNameNoCase(const QString& name)
{
    return IndexOfNameWith(name, Qt::CaseInsensitive);
}

com::Ptr<IQuilBaseCore> TQuilList::FindByName(const QString& name)
{
    const int index = IndexOfName(name);
    return index < 0 ? nullptr : GetBaseCore(index);
}

com::Ptr<IQuilBaseCore> TQuilList::FindByNameNoCase(const QString& name)
{
    const int index = IndexOfNameNoCase(name);
    return index < 0 ? nullptr : GetBaseCore(index);
}

com::Ptr<IQuilBaseCore> TQuilList::FindByFormattedName(const QString& name)
{
    for (int i = 0; i < GetCount(); ++i) {
        com::Ptr<IQuilBaseCore> item;
        if (!BaseCoreAt(i, item)) continue;
        const com::Ptr<IFormattedName> formatted = com::Query<IFormattedName>(item);
        if (!formatted) throw rtl::EIntfCastError();
        if (formatted->GetFormattedName() == name) return item;
    }
    return nullptr;
}

com::Ptr<IQuilBaseCore> TQuilList::FindByFullNameRE(const QString& name)
{
    const FullNameREReader reader = g_fullNameREReader.load();
    if (!reader) return nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        com::Ptr<IQuilBaseCore> item;
        if (!BaseCoreAt(i, item)) continue;
        const std::optional<QString> text = reader(item.get());
        if (text && *text == name) return item;
    }
    return nullptr;
}

void TQuilList::AddList(IQuilList* source)
{
    if (!source) return;
    // The count is taken once, so a list appended to itself doubles instead of growing forever.
    const int count = source->GetCount();
    for (int i = 0; i < count; ++i)
        Add(source->Get(i).get());
}

void TQuilList::Assign(IQuilList* source)
{
    // Assigning a list to itself would clear it first and lose every item.
    if (com::Identity(source) == static_cast<IUnknown*>(this)) return;
    Clear();
    AddList(source);
}

bool TQuilList::Move(int curIndex, int newIndex)
{
    const int count = GetCount();
    if (curIndex < 0 || curIndex >= count || newIndex < 0 || newIndex >= count) return false;
    com::Ptr<IUnknown> item = std::move(FList[curIndex]);
    FList.erase(FList.begin() + curIndex);
    FList.insert(FList.begin() + newIndex, std::move(item));
    Renumber();
    return true;
}

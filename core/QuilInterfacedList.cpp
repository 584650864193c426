#include "core/QuilInterfacedList.h"

#include "core/ListIndex.h"
#include "core/QuilException.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

TQuilInterfacedList::~TQuilInterfacedList() = default;

void TQuilInterfacedList::AfterConstruction()
{
    if (FRefCounted) --FRefCount;
}

HRESULT TQuilInterfacedList::QueryInterface(const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    void* found = GetInterface(iid);
    *object = found;
    if (!found) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

void* TQuilInterfacedList::GetInterface(const IID& iid)
{
    if (iid == IID_OF(IUnknown)) return static_cast<IUnknown*>(this);
    return com::FindInterface<IQuilInterfacedList>(this, iid);
}

std::int32_t TQuilInterfacedList::AddRef()
{
    if (!FRefCounted) return -1;
    return ++FRefCount;
}

std::int32_t TQuilInterfacedList::Release()
{
    if (!FRefCounted) return -1;
    const std::int32_t n = --FRefCount;
    if (n == 0) delete this;
    return n;
}

QString TQuilInterfacedList::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

void TQuilInterfacedList::Free()
{
    if (FRefCounted && FRefCount.load() != 0)
        throw EQuilInternalException(
            QStringLiteral("%1 RefCount = %2").arg(ClassName()).arg(FRefCount.load()), QString(), 1001, 0);
    delete this;
}

void TQuilInterfacedList::Clear()
{
    while (!FItems.empty())
        Delete(GetCount() - 1);
    FItems.shrink_to_fit();
}

void TQuilInterfacedList::Delete(int index)
{
    CheckListIndex(index, GetCount());
    void* item = FItems[index];
    FItems.erase(FItems.begin() + index);
    if (item) ItemDeleted(item);
}

void TQuilInterfacedList::Exchange(int index1, int index2)
{
    CheckListIndex(index1, GetCount());
    CheckListIndex(index2, GetCount());
    std::swap(FItems[index1], FItems[index2]);
}

void* TQuilInterfacedList::Get(int index) const
{
    CheckListIndex(index, static_cast<qsizetype>(FItems.size()));
    return FItems[index];
}

void TQuilInterfacedList::Put(int index, void* item)
{
    CheckListIndex(index, GetCount());
    void* old = std::exchange(FItems[index], item);
    if (old && old != item) ItemDeleted(old);
}

int TQuilInterfacedList::Add(void* item)
{
    FItems.push_back(item);
    return GetCount() - 1;
}

void TQuilInterfacedList::Insert(int index, void* item)
{
    if (index < 0 || index > GetCount()) throw rtl::EListError::IndexOutOfBounds(index);
    FItems.insert(FItems.begin() + index, item);
}

int TQuilInterfacedList::IndexOf(void* item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

int TQuilInterfacedList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
}

void* TPointerInterfacedList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPointerInterfacedList>(this, iid)) return p;
    return TQuilInterfacedList::GetInterface(iid);
}

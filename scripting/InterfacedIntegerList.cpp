#include "scripting/InterfacedIntegerList.h"

#include "scripting/QuilDispInterfacedListProxy.h"
#include "scripting/TextConversion.h"

#include <cstdint>

namespace {

void* AsSlot(std::int32_t value)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

std::int32_t FromSlot(void* slot)
{
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(slot));
}

} // namespace

int TInterfacedIntegerList::Add(std::int32_t value)
{
    return TQuilInterfacedList::Add(AsSlot(value));
}

std::int32_t TInterfacedIntegerList::Get(int index)
{
    return FromSlot(TQuilInterfacedList::Get(index));
}

int TInterfacedIntegerList::IndexOf(std::int32_t value)
{
    return TQuilInterfacedList::IndexOf(AsSlot(value));
}

TQuilDispInterfacedListProxyClass TInterfacedIntegerList::GetProxyClass()
{
    return &MakeDispInterfacedListProxy<TInterfacedIntegerListProxy>;
}

int TInterfacedIntegerList::AddText(const QString& text)
{
    return Add(TextToInt(text));
}

QString TInterfacedIntegerList::GetItemText(int index)
{
    return QString::number(Get(index));
}

void* TInterfacedIntegerList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IInterfacedIntegerList>(this, iid)) return p;
    return TQuilDispInterfacedList::GetInterface(iid);
}

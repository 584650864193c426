#include "core/GUIDIntegerList.h"

#include "core/QuilException.h"
#include "platform/com/Guid.h"

namespace {

[[noreturn]] void Raise(const QString& text, const QString& details)
{
    throw EQuilInternalException(text, details, 1001, 0);
}

} // namespace

int TGUIDIntegerList::Add(const GUID& id, std::int32_t value)
{
    FItems.push_back({id, value});
    return Count() - 1;
}

int TGUIDIntegerList::IndexOf(const GUID& id) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].Id == id) return i;
    return -1;
}

int TGUIDIntegerList::IndexOrRaise(const GUID& id, const char* details) const
{
    const int index = IndexOf(id);
    if (index < 0)
        Raise(QStringLiteral("The item has not been found in the list!"),
              QString::fromLatin1(details) + com::GuidToString(id) + QLatin1Char('.'));
    return index;
}

void TGUIDIntegerList::CheckPosition(int index, const char* details) const
{
    if (index < 0 || index >= Count())
        Raise(QStringLiteral("Index out of bounds!"),
              QString::fromLatin1(details) + QString::number(index) + QLatin1Char('.'));
}

std::int32_t TGUIDIntegerList::GetValue(const GUID& id) const
{
    return FItems[IndexOrRaise(id, "Value of item with identifier can't be given ")].Value;
}

std::int32_t TGUIDIntegerList::GetValueAt(int index) const
{
    CheckPosition(index, "Value of item in position can't be given ");
    return FItems[index].Value;
}

void TGUIDIntegerList::SetValue(const GUID& id, std::int32_t value)
{
    FItems[IndexOrRaise(id, "Value of item with identifier can't be set ")].Value = value;
}

void TGUIDIntegerList::SetValueAt(int index, std::int32_t value)
{
    CheckPosition(index, "Value of item in position can't be set ");
    FItems[index].Value = value;
}

void TGUIDIntegerList::Remove(const GUID& id)
{
    FItems.erase(FItems.begin() + IndexOrRaise(id, "Item with identifier can't be deleted! "));
}

#include "core/IntegerList.h"

#include "platform/rtl/Exception.h"

void IntegerListAdd(TIntegerList& list, std::int32_t value)
{
    list.FItems.append(value);
}

void IntegerListClear(TIntegerList& list)
{
    list.FItems.clear();
}

std::int32_t IntegerListGet(const TIntegerList& list, int index)
{
    if (index < 0 || index >= list.Count()) throw rtl::EListError::IndexOutOfBounds(index);
    return list.FItems.at(index);
}

int IntegerListIndexOf(const TIntegerList& list, std::int32_t value)
{
    return static_cast<int>(list.FItems.indexOf(value));
}

bool IntegerListContains(const TIntegerList& list, std::int32_t value)
{
    return IntegerListIndexOf(list, value) >= 0;
}

void IntegerListAddAll(TIntegerList& list, const TIntegerList& other)
{
    // A copy, so adding a list to itself doubles it once.
    const QList<std::int32_t> values = other.FItems;
    list.FItems.append(values);
}

void IntegerListSet(TIntegerList& list, int index, std::int32_t value)
{
    if (index < 0) throw rtl::EListError::IndexOutOfBounds(index);
    if (index < list.Count()) list.FItems[index] = value;
}

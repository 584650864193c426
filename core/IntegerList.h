#pragma once
// A list of 32-bit integers, used through the IntegerList* functions.

#include <QList>

#include <cstdint>

class TIntegerList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    friend void IntegerListAdd(TIntegerList& list, std::int32_t value);
    friend void IntegerListClear(TIntegerList& list);
    friend std::int32_t IntegerListGet(const TIntegerList& list, int index);
    friend int IntegerListIndexOf(const TIntegerList& list, std::int32_t value);
    friend void IntegerListAddAll(TIntegerList& list, const TIntegerList& other);
    friend void IntegerListSet(TIntegerList& list, int index, std::int32_t value);

    QList<std::int32_t> FItems;
};

void IntegerListAdd(TIntegerList& list, std::int32_t value);
void IntegerListClear(TIntegerList& list);
// Raises rtl::EListError for an index outside the list.
std::int32_t IntegerListGet(const TIntegerList& list, int index);
// -1 when the list does not hold the value.
int IntegerListIndexOf(const TIntegerList& list, std::int32_t value);
bool IntegerListContains(const TIntegerList& list, std::int32_t value);
void IntegerListAddAll(TIntegerList& list, const TIntegerList& other);
// Ignored past the end of the list; raises rtl::EListError for a negative index.
void IntegerListSet(TIntegerList& list, int index, std::int32_t value);

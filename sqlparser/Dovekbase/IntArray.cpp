#include "sqlparser/Dovekbase/IntArray.h"

#include <cstring>

namespace dovek5 {

namespace {

// The byte offset of an element, or -1 when not all of its bytes lie within the length.
long long ElementOffset(unsigned length, int index, unsigned size)
{
    const long long offset =
        index < 0 ? (long long)length + (long long)size * index : (long long)size * index;
    if (offset < 0 || offset + size > length) return -1;
    return offset;
}

} // namespace

intptr_t IntArray::Get(int index) const
{
    const long long at = ElementOffset(Length(), index, sizeof(intptr_t));
    if (at < 0) return 0;
    intptr_t value;
    std::memcpy(&value, Text() + at, sizeof value);
    return value;
}

int16_t IntArray::GetShort(int index) const
{
    const long long at = ElementOffset(Length(), index, sizeof(int16_t));
    if (at < 0) return 0;
    int16_t value;
    std::memcpy(&value, Text() + at, sizeof value);
    return value;
}

void IntArray::Append(intptr_t value)
{
    AppendBytes(&value, sizeof value);
}

void IntArray::AppendShort(int16_t value)
{
    AppendBytes(&value, sizeof value);
}

void IntArray::RemoveFirst()
{
    if (Length() > sizeof(intptr_t)) {
        Delete(0, sizeof(intptr_t));
        return;
    }
    // The last element: a shared buffer is let go rather than copied.
    if (IsShared())
        Reset();
    else
        Truncate(0);
}

} // namespace dovek5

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

template <class T> T ReadElement(const String& s, int index)
{
    const long long at = ElementOffset(s.Length(), index, sizeof(T));
    if (at < 0) return 0;
    T value;
    std::memcpy(&value, s.Text() + at, sizeof value);
    return value;
}

} // namespace

intptr_t IntArray::Get(int index) const
{
    return ReadElement<intptr_t>(*this, index);
}

int16_t IntArray::GetShort(int index) const
{
    return ReadElement<int16_t>(*this, index);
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

#pragma once
// A small vector kept in the bytes of a String, so that it shares the String's copy-on-write buffer and
// heap. Elements are pointer-sized (integers or pointers); a 16-bit form reads 2-byte elements that
// were appended with AppendShort. A negative index counts from the end; out of range reads give 0.

#include "sqlparser/Dovekbase/String.h"

#include <cstdint>

namespace dovek5 {

class IntArray : public String {
public:
    IntArray() = default;
    explicit IntArray(OrvHeap* heap) : String(heap) {}

    unsigned Count() const { return Length() / sizeof(intptr_t); }
    intptr_t Get(int index) const;
    void* GetPointer(int index) const { return reinterpret_cast<void*>(Get(index)); }
    int16_t GetShort(int index) const;
    void Append(intptr_t value);
    void Append(const void* pointer) { Append(reinterpret_cast<intptr_t>(pointer)); }
    void AppendShort(int16_t value);
    void RemoveFirst();
};

} // namespace dovek5

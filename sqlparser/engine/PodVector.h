#pragma once
// A growable array of plain values (no constructors or destructors run) on the C library's heap, for
// the engine's stacks and indexes.

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace dovek5 {

template <class T> class PodVector {
    static_assert(std::is_trivially_copyable_v<T>, "PodVector holds plain values only");

public:
    PodVector() = default;
    ~PodVector() { std::free(FData); }
    PodVector(const PodVector& other) { *this = other; }
    PodVector& operator=(const PodVector& other)
    {
        if (this == &other) return *this;
        Resize(other.FSize);
        if (other.FSize) std::memcpy(FData, other.FData, other.FSize * sizeof(T));
        return *this;
    }

    unsigned Size() const { return FSize; }
    bool IsEmpty() const { return FSize == 0; }
    unsigned Capacity() const { return FCapacity; }
    T* Data() { return FData; }
    const T* Data() const { return FData; }
    T& operator[](unsigned i) { return FData[i]; }
    const T& operator[](unsigned i) const { return FData[i]; }
    T& Back() { return FData[FSize - 1]; }
    const T& Back() const { return FData[FSize - 1]; }

    void Reserve(unsigned n)
    {
        if (n <= FCapacity) return;
        T* grown = static_cast<T*>(std::realloc(FData, size_t(n) * sizeof(T)));
        if (!grown) throw std::bad_alloc();
        FData = grown;
        FCapacity = n;
    }
    void Resize(unsigned n)
    {
        if (n > FCapacity) Reserve(n);
        if (n > FSize) std::memset(static_cast<void*>(FData + FSize), 0, (n - FSize) * sizeof(T));
        FSize = n;
    }
    void Push(const T& value)
    {
        if (FSize == FCapacity) Reserve(FCapacity ? FCapacity * 2 : 8);
        FData[FSize++] = value;
    }
    void Pop()
    {
        if (FSize) --FSize;
    }
    void Clear() { FSize = 0; }
    void Free()
    {
        std::free(FData);
        FData = nullptr;
        FSize = FCapacity = 0;
    }
    void RemoveFirst()
    {
        if (!FSize) return;
        std::memmove(static_cast<void*>(FData), FData + 1, (FSize - 1) * sizeof(T));
        --FSize;
    }

private:
    T* FData = nullptr;
    unsigned FSize = 0;
    unsigned FCapacity = 0;
};

} // namespace dovek5

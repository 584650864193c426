// The global allocation operators of libDovek5.so: every size is rounded up to a multiple of 8 (8 for
// 0 bytes) and taken from the C library. The version script keeps them local to the library, so they
// serve its own code only and never replace the host program's operators.

#include <cstdlib>
#include <new>

namespace {

std::size_t RoundedSize(std::size_t size)
{
    return size ? (size + 7) & ~std::size_t(7) : 8;
}

void* Allocate(std::size_t size)
{
    void* block = std::malloc(RoundedSize(size));
    if (!block) throw std::bad_alloc();
    return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (RoundedSize(size) + align - 1) & ~(align - 1);
    void* block = std::aligned_alloc(align, rounded);
    if (!block) throw std::bad_alloc();
    return block;
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(RoundedSize(size));
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(RoundedSize(size));
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

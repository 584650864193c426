#pragma once
// Allocation in a chunk's node heap. ChunkNew<T>(chunk, ...) places an object in the heap, zero-filled
// and aligned for any type; it lives until the chunk's parse results are cleared and its destructor is
// not run. ChunkAlloc blocks can be returned one by one with ChunkFree and are reused by later
// allocations of the same size class. The heap is made on the first allocation.
//
// There is deliberately no operator new taking a chunk: where its declaration was not visible,
// "new (chunk) T" would silently construct over the chunk itself.

#include <cstddef>
#include <new>
#include <utility>

namespace dovek5 {

class Chunk;

// A zero-filled block for an object; null for 0 bytes or when the heap cannot be made.
void* ChunkPlace(std::size_t size, Chunk* chunk);

template <class T, class... Args> T* ChunkNew(Chunk* chunk, Args&&... args)
{
    static_assert(alignof(T) <= alignof(std::max_align_t), "chunk heap objects are max_align_t aligned");
    void* memory = ChunkPlace(sizeof(T), chunk);
    return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

// A zero-filled block of a size class; null for 0 bytes or without memory.
void* ChunkAlloc(std::size_t size, Chunk* chunk);
// Returns a ChunkAlloc block of the chunk; nothing for null, for a chunk without heap, or for a block
// freed already.
void ChunkFree(void* block, Chunk* chunk);

} // namespace dovek5

#pragma once
// A private heap for the objects of one parsed chunk: small blocks are carved by bumping a pointer in
// page groups that are reserved without access and committed a page at a time; blocks of a size class
// can be freed one by one and are reused; everything goes at once when the heap goes. Destructors of
// objects placed in a heap are not run.

#include "sqlparser/Dovekbase/CriticalSection.h"

#include <cstddef>
#include <cstdint>

namespace dovek5 {

class String;

class OrvHeap {
public:
    static constexpr unsigned ClassCount = 28;
    // Carves above this size get a C-library block of their own.
    static constexpr unsigned MaxGroupCarve = 4088;
    static constexpr unsigned AllocationGranularity = 65536;

    // reservation: the minimum size of one page group (0: the allocation granularity).
    explicit OrvHeap(unsigned reservation = 0);
    ~OrvHeap();
    OrvHeap(const OrvHeap&) = delete;
    OrvHeap& operator=(const OrvHeap&) = delete;

    // A zero-filled block of a size class, 8-aligned; null for 0 bytes or when memory cannot be had.
    void* Alloc(unsigned size);
    // A zero-filled raw block of exactly that size, starting where the previous carve ended; never
    // freed on its own.
    void* AllocZeroed(unsigned size);
    // A zero-filled raw block aligned to a power of two, for objects placed in the heap.
    void* AllocAligned(unsigned size, unsigned alignment = alignof(std::max_align_t));
    // Returns a block of Alloc to its class and gives the size asked for it; 0 for null and for a
    // block that is not a live block of Alloc (a second Free of the same block is refused).
    unsigned Free(void* block);
    void ReleaseAll();

    // The heap walk report; Walk prints it to standard output.
    String WalkText(const char* label) const;
    void Walk(const char* label) const;

    // The size class of an allocation of n bytes: the smallest k with 8 * 2^k >= n + 8.
    static unsigned SizeClass(unsigned n);

    unsigned GroupSize() const;
    unsigned CommittedPages() const { return FCommittedPages; }
    unsigned BigBlockTotal() const { return FBigTotal; }
    unsigned NewBlocks(unsigned k) const { return FNewCount[k]; }
    unsigned ReusedBlocks(unsigned k) const { return FReuseCount[k]; }
    unsigned FreedBlocks(unsigned k) const { return FFreeCount[k]; }

private:
    void* Carve(unsigned size, unsigned alignment);
    bool CommitNextPage();
    bool ReserveGroup();

    unsigned FReservation;
    char* FGroup = nullptr;     // current page group
    char* FGroupList = nullptr; // most recently reserved group; its first word links the older ones
    unsigned FPageSize = 0;
    unsigned FGranularity = 0;
    int FUncommittedPages = 0;
    unsigned FCommittedBytes = 0;
    unsigned FFreeBytes = 0;
    unsigned FCommittedPages = 0;
    void* FFreeList[ClassCount] = {};
    unsigned FNewCount[ClassCount] = {};
    unsigned FReuseCount[ClassCount] = {};
    unsigned FFreeCount[ClassCount] = {};
    bool FFreed = false;
    char* FBigList = nullptr;
    unsigned FBigSize = 0;
    unsigned FBigFree = 0;
    unsigned FBigTotal = 0;
    CriticalSection FLock;
};

// The same code serves heap-owned and free-standing objects: without a heap these use the C library.
void* OrvAlloc(size_t size, OrvHeap* heap = nullptr);
// Zero-filled in both cases.
void* OrvAllocZeroed(size_t size, OrvHeap* heap = nullptr);
void OrvFree(void* block, OrvHeap* heap = nullptr);

} // namespace dovek5

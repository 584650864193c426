#include "sqlparser/Dovekbase/OrvHeap.h"

#include "sqlparser/Dovekbase/DiagHooks.h"
#include "sqlparser/Dovekbase/String.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dovek5 {

namespace {

// Header of a size-class block: the size asked for and whether the block is with a caller. While the
// block is on its free list, its first payload word links the next free block.
struct ClassHeader {
    uint32_t size;
    uint32_t state;
};
static_assert(sizeof(ClassHeader) == 8);

constexpr uint32_t BlockLive = 0xA110C8EDu;
constexpr uint32_t BlockFreed = 0xF4EEB10Cu;
constexpr unsigned GroupHeader = 8; // link to the previously reserved group
constexpr unsigned BigHeader = 8;   // link to the previous big block

// Times a system call into the calling thread's statistics while monitoring is on.
class HeapTimer {
public:
    explicit HeapTimer(StatTime kind) : FKind(kind), FOn(diag::MonitoringOn())
    {
        if (FOn) FStart = diag::ReadCounter();
    }
    ~HeapTimer()
    {
        if (FOn) diag::AddTime(FKind, diag::ReadCounter() - FStart);
    }

private:
    StatTime FKind;
    bool FOn;
    int64_t FStart = 0;
};

} // namespace

OrvHeap::OrvHeap(unsigned reservation) : FReservation(reservation), FLock("dovek5orvheap") {}

OrvHeap::~OrvHeap()
{
    ReleaseAll();
}

unsigned OrvHeap::SizeClass(unsigned n)
{
    uint64_t b = uint64_t(n) + 8;
    if (b <= 8) return 0;
    unsigned k = 1;
    while (b > 16) {
        ++k;
        b = (b + 1) / 2;
    }
    return k;
}

unsigned OrvHeap::GroupSize() const
{
    const unsigned page = FPageSize ? FPageSize : unsigned(sysconf(_SC_PAGESIZE));
    unsigned size = FReservation > AllocationGranularity ? FReservation : AllocationGranularity;
    return (size + page - 1) / page * page;
}

bool OrvHeap::CommitNextPage()
{
    char* page = FGroup + FCommittedBytes;
    int rc;
    {
        HeapTimer timer(StatTime::VirtualAlloc);
        rc = mprotect(page, FPageSize, PROT_READ | PROT_WRITE);
    }
    if (diag::TraceVmOn())
        diag::TraceNote("mprotect(%p, %u, PROT_READ|PROT_WRITE) -> %d", static_cast<void*>(page), FPageSize,
                        rc);
    if (rc != 0) return false;
    --FUncommittedPages;
    FCommittedBytes += FPageSize;
    FFreeBytes += FPageSize;
    ++FCommittedPages;
    return true;
}

bool OrvHeap::ReserveGroup()
{
    const unsigned size = GroupSize();
    void* group;
    {
        HeapTimer timer(StatTime::VirtualAlloc);
        group = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    }
    if (diag::TraceVmOn()) diag::TraceNote("mmap(NULL, %u, PROT_NONE) -> %p", size, group);
    if (group == MAP_FAILED) return false;
    if (diag::MonitoringOn()) diag::CountGroupReservation();
    char* start = static_cast<char*>(group);
    int rc;
    {
        HeapTimer timer(StatTime::VirtualAlloc);
        rc = mprotect(start, FPageSize, PROT_READ | PROT_WRITE);
    }
    if (diag::TraceVmOn())
        diag::TraceNote("mprotect(%p, %u, PROT_READ|PROT_WRITE) -> %d", group, FPageSize, rc);
    if (rc != 0) {
        munmap(group, size);
        return false;
    }
    // The bytes left in the previous group are abandoned.
    std::memcpy(start, &FGroupList, sizeof(char*));
    FGroupList = start;
    FGroup = start;
    FUncommittedPages = int(size / FPageSize) - 1;
    FCommittedBytes = FPageSize;
    FFreeBytes = FPageSize - GroupHeader;
    ++FCommittedPages;
    return true;
}

void* OrvHeap::Carve(unsigned n, unsigned alignment)
{
    if (n > MaxGroupCarve) {
        const size_t extra = alignment > BigHeader ? alignment : 0;
        char* block;
        {
            HeapTimer timer(StatTime::BigAlloc);
            block = static_cast<char*>(std::malloc(size_t(n) + BigHeader + extra));
        }
        if (diag::TraceVmOn())
            diag::TraceNote("malloc(%zu) -> %p", size_t(n) + BigHeader + extra, static_cast<void*>(block));
        if (!block) return nullptr;
        std::memcpy(block, &FBigList, sizeof(char*));
        FBigList = block;
        FBigSize = n + BigHeader + unsigned(extra);
        FBigFree = 0;
        FBigTotal += FBigSize;
        uintptr_t at = reinterpret_cast<uintptr_t>(block + BigHeader);
        if (alignment > 1) at = (at + alignment - 1) & ~uintptr_t(alignment - 1);
        std::memset(reinterpret_cast<void*>(at), 0, n);
        return reinterpret_cast<void*>(at);
    }
    if (!FPageSize) {
        FPageSize = unsigned(sysconf(_SC_PAGESIZE));
        FGranularity = AllocationGranularity;
    }
    for (;;) {
        if (FGroup) {
            const uintptr_t at = reinterpret_cast<uintptr_t>(FGroup) + FCommittedBytes - FFreeBytes;
            const unsigned pad = alignment > 1 ? unsigned((alignment - at % alignment) % alignment) : 0;
            if (FFreeBytes >= n + pad) {
                FFreeBytes -= n + pad;
                // Group pages come zeroed from the system and carved bytes are never carved again.
                return reinterpret_cast<void*>(at + pad);
            }
        }
        if (FGroup && FUncommittedPages > 0) {
            if (!CommitNextPage()) return nullptr;
        } else if (!ReserveGroup()) {
            return nullptr;
        }
    }
}

void* OrvHeap::Alloc(unsigned size)
{
    if (size == 0) return nullptr;
    const unsigned k = SizeClass(size);
    if (k >= ClassCount) return nullptr;
    if (diag::MonitoringOn()) diag::CountClassAlloc(size);
    ClassHeader* header = nullptr;
    FLock.Enter();
    if (FFreeList[k]) {
        header = static_cast<ClassHeader*>(FFreeList[k]);
        std::memcpy(&FFreeList[k], header + 1, sizeof(void*));
        ++FReuseCount[k];
    }
    FLock.Leave();
    if (header) {
        std::memset(header + 1, 0, size);
    } else {
        ++FNewCount[k];
        header = static_cast<ClassHeader*>(Carve(8u << k, 8));
        if (!header) return nullptr;
    }
    header->size = size;
    header->state = BlockLive;
    return header + 1;
}

void* OrvHeap::AllocZeroed(unsigned size)
{
    if (size == 0) return nullptr;
    if (diag::MonitoringOn()) diag::CountRawAlloc(size);
    return Carve(size, 1);
}

void* OrvHeap::AllocAligned(unsigned size, unsigned alignment)
{
    if (size == 0 || alignment == 0 || (alignment & (alignment - 1))) return nullptr;
    if (diag::MonitoringOn()) diag::CountRawAlloc(size);
    return Carve(size, alignment);
}

unsigned OrvHeap::Free(void* block)
{
    if (!block) return 0;
    ClassHeader* header = static_cast<ClassHeader*>(block) - 1;
    CriticalSectionGuard guard(FLock);
    if (header->state != BlockLive) return 0;
    const unsigned size = header->size;
    header->state = BlockFreed;
    FFreed = true;
    if (diag::MonitoringOn()) diag::CountClassFree(size);
    const unsigned k = SizeClass(size);
    std::memcpy(block, &FFreeList[k], sizeof(void*));
    FFreeList[k] = header;
    ++FFreeCount[k];
    return size;
}

void OrvHeap::ReleaseAll()
{
    const unsigned groupSize = GroupSize();
    while (FGroupList) {
        char* group = FGroupList;
        std::memcpy(&FGroupList, group, sizeof(char*));
        int rc;
        {
            HeapTimer timer(StatTime::VirtualFree);
            rc = munmap(group, groupSize);
        }
        if (diag::MonitoringOn()) diag::CountGroupRelease();
        if (diag::TraceVmOn())
            diag::TraceNote("munmap(%p, %u) -> %d", static_cast<void*>(group), groupSize, rc);
    }
    FGroup = nullptr;
    FUncommittedPages = 0;
    FCommittedBytes = 0;
    FFreeBytes = 0;
    FCommittedPages = 0;
    for (char* big = FBigList; big;) {
        char* older;
        std::memcpy(&older, big, sizeof(char*));
        if (diag::TraceVmOn()) diag::TraceNote("free(%p)", static_cast<void*>(big));
        {
            HeapTimer timer(StatTime::BigFree);
            std::free(big);
        }
        big = older;
    }
    FBigList = nullptr;
    FBigSize = 0;
    FBigFree = 0;
    FBigTotal = 0;
    for (void*& head : FFreeList)
        head = nullptr;
}

String OrvHeap::WalkText(const char* label) const
{
    String out;
    out.AppendFormat("\nCHUNK HEAP WALK (addr %p) '%s'\n", static_cast<const void*>(this),
                     label ? label : "");
    if (!FFreed) {
        out += "Empty chunk heap\n\n";
        return out;
    }
    for (unsigned k = 0; k < ClassCount; ++k) {
        if (!FNewCount[k] && !FFreeCount[k] && !FReuseCount[k]) continue;
        const uint64_t size = uint64_t(8) << k;
        uint64_t blocks = 0;
        for (const char* h = static_cast<const char*>(FFreeList[k]); h;) {
            ++blocks;
            std::memcpy(&h, h + sizeof(ClassHeader), sizeof(char*));
        }
        out.AppendFormat("size %11llu:    %7llu blocks, %4llu MB    (%8u allocs, %8u frees, %8u re-allocs = "
                         "%4llu-%4llu-%4llu MB)\n",
                         (unsigned long long)size, (unsigned long long)blocks,
                         (unsigned long long)((size * blocks) >> 20), FNewCount[k], FFreeCount[k],
                         FReuseCount[k], (unsigned long long)((size * FNewCount[k]) >> 20),
                         (unsigned long long)((size * FFreeCount[k]) >> 20),
                         (unsigned long long)((size * FReuseCount[k]) >> 20));
    }
    out.AppendFormat("%u virtual pages alloced\n\n", FCommittedPages);
    return out;
}

void OrvHeap::Walk(const char* label) const
{
    const String text = WalkText(label);
    std::fwrite(text.Text(), 1, text.Length(), stdout);
    std::fflush(stdout);
}

void* OrvAlloc(size_t size, OrvHeap* heap)
{
    if (heap) return size > 0xFFFFFFFFu ? nullptr : heap->Alloc(unsigned(size));
    return std::malloc(size);
}

void* OrvAllocZeroed(size_t size, OrvHeap* heap)
{
    if (heap) return size > 0xFFFFFFFFu ? nullptr : heap->AllocZeroed(unsigned(size));
    return std::calloc(1, size ? size : 1);
}

void OrvFree(void* block, OrvHeap* heap)
{
    if (heap)
        heap->Free(block);
    else
        std::free(block);
}

} // namespace dovek5

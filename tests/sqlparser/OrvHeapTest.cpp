// The private heap's size classes, carving, page groups, big blocks and walk report, and the locks.

#include "sqlparser/Dovekbase/OrvHeap.h"
#include "sqlparser/Dovekbase/CriticalSection.h"
#include "sqlparser/Dovekbase/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace dovek5;

namespace {

bool IsMapped(const void* address)
{
    const long page = sysconf(_SC_PAGESIZE);
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) & ~uintptr_t(page - 1));
    return msync(start, size_t(page), MS_ASYNC) == 0;
}

bool AllZero(const void* block, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

} // namespace

TEST(OrvHeap, SizeClasses)
{
    static const struct {
        unsigned size;
        unsigned klass;
    } Cases[] = {
        {0, 0}, {1, 1}, {8, 1}, {9, 2}, {24, 2}, {25, 3}, {4088, 9}, {4089, 10}, {(1u << 30) - 8, 27}};
    for (const auto& c : Cases)
        EXPECT_EQ(OrvHeap::SizeClass(c.size), c.klass) << c.size;
    OrvHeap heap;
    EXPECT_EQ(heap.Alloc(0), nullptr);
    EXPECT_EQ(heap.AllocZeroed(0), nullptr);
    EXPECT_EQ(heap.Alloc(1u << 30), nullptr) << "beyond the largest class";
}

TEST(OrvHeap, FreedBlocksAreReusedZeroFilled)
{
    OrvHeap heap;
    auto* first = static_cast<unsigned char*>(heap.Alloc(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 8, 0u);
    std::memset(first, 0xAB, 8);
    EXPECT_EQ(heap.Free(first), 1u);
    auto* again = static_cast<unsigned char*>(heap.Alloc(8));
    EXPECT_EQ(again, first) << "same 16-byte class";
    EXPECT_TRUE(AllZero(again, 8));
    EXPECT_EQ(heap.ReusedBlocks(1), 1u);
    EXPECT_EQ(heap.Free(nullptr), 0u);
}

TEST(OrvHeap, ASecondFreeIsRefused)
{
    OrvHeap heap;
    void* block = heap.Alloc(20);
    EXPECT_EQ(heap.Free(block), 20u);
    EXPECT_EQ(heap.Free(block), 0u) << "already free";
    EXPECT_EQ(heap.FreedBlocks(OrvHeap::SizeClass(20)), 1u);
    void* a = heap.Alloc(20);
    void* b = heap.Alloc(20);
    EXPECT_NE(a, b) << "the block went to the free list once only";
}

TEST(OrvHeap, RawCarvesAndAlignment)
{
    OrvHeap heap;
    auto* a = static_cast<char*>(heap.AllocZeroed(5));
    auto* b = static_cast<char*>(heap.AllocZeroed(5));
    EXPECT_EQ(b - a, 5) << "raw blocks follow each other exactly";
    struct alignas(16) Placed {
        double x;
        long double y;
    };
    void* memory = heap.AllocAligned(sizeof(Placed), alignof(Placed));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % alignof(Placed), 0u);
    auto* placed = new (memory) Placed{1.5, 2.5L};
    EXPECT_EQ(placed->y, 2.5L);
    heap.AllocZeroed(3);
    auto* classBlock = static_cast<long long*>(heap.Alloc(24));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(classBlock) % 8, 0u)
        << "size-class blocks stay aligned after raw carves";
    *classBlock = 42;
    EXPECT_EQ(heap.AllocAligned(8, 3), nullptr) << "alignment must be a power of two";
}

TEST(OrvHeap, GroupsAndBigBlocks)
{
    OrvHeap heap;
    void* small = heap.AllocZeroed(4088);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(heap.BigBlockTotal(), 0u) << "4088 bytes come from a page group";
    void* big = heap.AllocZeroed(4089);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(heap.BigBlockTotal(), 4097u);
    EXPECT_TRUE(AllZero(big, 4089));

    EXPECT_EQ(OrvHeap(100).GroupSize(), 65536u) << "below the granularity";
    EXPECT_EQ(OrvHeap(1u << 20).GroupSize(), 1u << 20);
}

TEST(OrvHeap, ANewGroupWhenThePagesAreUsedUpAndReleaseAllGivesBothBack)
{
    const unsigned page = unsigned(sysconf(_SC_PAGESIZE));
    OrvHeap heap;
    std::vector<char*> blocks;
    const unsigned perGroup = heap.GroupSize() / page;
    for (unsigned i = 0; i <= perGroup; ++i)
        blocks.push_back(static_cast<char*>(heap.AllocZeroed(4088)));
    char* first = blocks.front();
    char* last = blocks.back();
    EXPECT_TRUE(last < first || last >= first + heap.GroupSize()) << "the last carve needed a new group";
    EXPECT_EQ(heap.CommittedPages(), perGroup + 1);
    for (char* b : blocks)
        std::memset(b, 1, 4088);
    heap.ReleaseAll();
    EXPECT_FALSE(IsMapped(first));
    EXPECT_FALSE(IsMapped(last));
    EXPECT_EQ(heap.CommittedPages(), 0u);
}

TEST(OrvHeap, WalkReport)
{
    OrvHeap heap;
    heap.Alloc(100);
    const String empty = heap.WalkText("fresh");
    EXPECT_TRUE(empty.EndsWith("'fresh'\nEmpty chunk heap\n\n")) << empty.Text();
    EXPECT_TRUE(empty.StartsWith("\nCHUNK HEAP WALK (addr "));
    void* a = heap.Alloc(100);
    heap.Alloc(100);
    heap.Free(a);
    const String walk = heap.WalkText("used");
    EXPECT_GE(
        walk.Find(
            "size         128:          1 blocks,    0 MB    (       3 allocs,        1 frees,        0 "
            "re-allocs =    0-   0-   0 MB)\n"),
        0)
        << walk.Text();
    EXPECT_TRUE(walk.EndsWith(" virtual pages alloced\n\n"));
    testing::internal::CaptureStdout();
    heap.Walk("used");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), walk.Text());
}

TEST(OrvHeap, FreeListsUnderConcurrentFrees)
{
    OrvHeap heap;
    std::vector<void*> blocks;
    for (int i = 0; i < 4000; ++i)
        blocks.push_back(heap.Alloc(48));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = t; i < 4000; i += 4)
                heap.Free(blocks[size_t(i)]);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(heap.FreedBlocks(OrvHeap::SizeClass(48)), 4000u);
    for (int i = 0; i < 4000; ++i)
        ASSERT_NE(heap.Alloc(48), nullptr);
    EXPECT_EQ(heap.ReusedBlocks(OrvHeap::SizeClass(48)), 4000u);
}

TEST(OrvHeap, FreeStandingAllocations)
{
    auto* zeroed = static_cast<unsigned char*>(OrvAllocZeroed(64));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(AllZero(zeroed, 64));
    OrvFree(zeroed);
    OrvHeap heap;
    void* inHeap = OrvAlloc(10, &heap);
    EXPECT_EQ(heap.NewBlocks(OrvHeap::SizeClass(10)), 1u);
    OrvFree(inHeap, &heap);
    EXPECT_EQ(heap.FreedBlocks(OrvHeap::SizeClass(10)), 1u);
}

TEST(Locks, LockPoolPicksALockByAddress)
{
    LockPool single("P", 0);
    EXPECT_EQ(single.Count(), 1u);
    LockPool pool("Pool", 7);
    const auto* base = reinterpret_cast<const void*>(uintptr_t(0x1000));
    EXPECT_EQ(pool.IndexFor(base), pool.IndexFor(reinterpret_cast<const void*>(uintptr_t(0x1003))));
    EXPECT_EQ((pool.IndexFor(base) + 1) % 7, pool.IndexFor(reinterpret_cast<const void*>(uintptr_t(0x1004))));
    EXPECT_STREQ(pool.Lock(3).Name(), "Pool_3");
    EXPECT_STREQ(pool.Name(), "Pool");
    // Pointer-sized addresses beyond 4 GiB spread as well.
    const auto* high = reinterpret_cast<const void*>(uintptr_t(0x7FFF00001000));
    EXPECT_LT(pool.IndexFor(high), 7u);
    EXPECT_EQ(StringLockPool().Count(), 97u);
    EXPECT_STREQ(StringLockPool().Lock(96).Name(), "String_96");
}

TEST(Locks, CriticalSectionsGuardAndCanBeSwitchedOff)
{
    CriticalSection& timings = GlobalLock(GlobalLockId::Timings);
    EXPECT_STREQ(timings.Name(), "dovek5timings");
    EXPECT_STREQ(GlobalLock(GlobalLockId::XPathCompilerChunkList).Name(), "dovek5xpath_compiler_chunklist");
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                CriticalSectionGuard guard(timings);
                CriticalSectionGuard again(timings); // recursive
                ++counter;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000);
    CriticalSection off("off");
    off.SetEnabled(false);
    off.Enter(); // does nothing
    off.Leave();
    EXPECT_FALSE(off.IsEnabled());
}

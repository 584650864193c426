#pragma once
// Each thread's statistics record while performance monitoring is on: allocations of the chunk heaps by
// size, the time of their system calls, text conversions, and the thread's PerfStats table. Counting
// touches only the calling thread's record; finding, creating and writing records take the
// "dovek5timings" lock. With Dovek5PERFORMANCE set, a thread's report file is written when the thread
// ends, and the remaining ones with a report over all threads when the library is unloaded.

#include "sqlparser/Dovekbase/DiagHooks.h"
#include "sqlparser/Dovekbase/String.h"

#include <cstdint>

namespace dovek5 {

class PerfStats;

// A histogram of allocation sizes: 0-7, 8-15 ... 256-512 KB and 512 KB or more.
struct SizeHistogram {
    static constexpr unsigned Buckets = 18;
    uint32_t counts[Buckets] = {};
    uint32_t largest = 0;
    uint32_t count = 0;
    uint64_t total = 0;
    void Add(uint32_t size);
    void Merge(const SizeHistogram& other);
    static unsigned BucketOf(uint32_t size);
};

class ThreadStats {
public:
    // The calling thread's record, made when needed.
    static ThreadStats* ForCurrentThread();
    // Dovek5_GET_AND_RESET_API_TIMINGS: the calling thread's report, then a reset.
    static String TakeReport();
    // Writes the report files of one thread (or of all, then the global report, for -1); only while
    // Dovek5PERFORMANCE is set.
    static void WriteReports(long threadId);
    static unsigned RecordCount();

    explicit ThreadStats(unsigned threadId);
    ~ThreadStats();
    ThreadStats(const ThreadStats&) = delete;
    ThreadStats& operator=(const ThreadStats&) = delete;

    void Reset();
    void CountRawAlloc(uint32_t size) { FRaw.Add(size); }
    void CountClassAlloc(uint32_t size) { FClassAlloc.Add(size); }
    void CountClassFree(uint32_t size) { FClassFree.Add(size); }
    unsigned CountGroupReservation();
    void CountGroupRelease() { ++FReleases; }
    void AddTime(StatTime kind, int64_t ticks);
    void AddConversionVolume(uint32_t bytes) { FConversionBytes += bytes; }
    void Merge(const ThreadStats& other);
    // Fills work with the report, shares it into result and returns it.
    String& Report(String& result, bool measureCpuIndex);

    unsigned ThreadId() const { return FThreadId; }
    bool IsThreadRunning() const { return FRunning; }
    PerfStats* Perf() const { return FPerf; }
    void AttachPerf(PerfStats* perf) { FPerf = perf; }
    int64_t& TotalApiTime() { return FApiTime; }
    const SizeHistogram& RawAllocations() const { return FRaw; }
    const SizeHistogram& ClassAllocations() const { return FClassAlloc; }
    const SizeHistogram& ClassReleases() const { return FClassFree; }
    uint32_t GroupReservations() const { return FReservations; }
    uint32_t GroupReleases() const { return FReleases; }

private:
    friend struct ThreadStatsExitGuard;
    String FReport;
    unsigned FThreadId;
    bool FRunning = true;
    PerfStats* FPerf = nullptr;
    int64_t FApiTime = 0;
    int64_t FTimes[5] = {};
    uint32_t FConversionBytes = 0;
    SizeHistogram FRaw, FClassAlloc, FClassFree;
    uint32_t FReservations = 0, FReleases = 0, FPeak = 0;
};

// The CPU speed index of the report headers: 0 when no high-resolution timer is available.
long long CpuSpeedIndex();

} // namespace dovek5

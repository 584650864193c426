#pragma once
// The points at which the base routines report to the per-thread statistics and to the trace.
// Each costs one flag test while monitoring and tracing are off.

#include <atomic>
#include <cstdint>

namespace dovek5 {

enum class StatTime { BigAlloc, BigFree, VirtualAlloc, VirtualFree, Conversion };

namespace diag {

extern std::atomic<bool> g_monitoring;
extern std::atomic<bool> g_traceVm;

inline bool MonitoringOn()
{
    return g_monitoring.load(std::memory_order_relaxed);
}
inline bool TraceVmOn()
{
    return g_traceVm.load(std::memory_order_relaxed);
}

void CountRawAlloc(unsigned size);
void CountClassAlloc(unsigned size);
void CountClassFree(unsigned size);
void CountGroupReservation();
void CountGroupRelease();
void AddTime(StatTime kind, int64_t ticks);
void AddConversionVolume(unsigned bytes);
void TraceNote(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The high-resolution counter in ticks of CounterFrequency per second.
int64_t ReadCounter();
int64_t CounterFrequency();

} // namespace diag
} // namespace dovek5

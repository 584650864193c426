#include "sqlparser/Dovekbase/DiagHooks.h"

#include <ctime>

namespace dovek5::diag {

std::atomic<bool> g_monitoring{false};
std::atomic<bool> g_traceVm{false};

void CountRawAlloc(unsigned) {}
void CountClassAlloc(unsigned) {}
void CountClassFree(unsigned) {}
void CountGroupReservation() {}
void CountGroupRelease() {}
void AddTime(StatTime, int64_t) {}
void AddConversionVolume(unsigned) {}
void TraceNote(const char*, ...) {}

int64_t ReadCounter()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t CounterFrequency()
{
    return 1000000000;
}

} // namespace dovek5::diag

#include "sqlparser/Dovekbase/PerfStats.h"

#include "sqlparser/Dovekbase/DiagHooks.h"

namespace dovek5 {

PerfStats& PerfStats::Instance()
{
    thread_local PerfStats stats;
    return stats;
}

bool PerfStats::MonitoringOn()
{
    return diag::MonitoringOn();
}

int PerfStats::TimerAnomalyCount()
{
    return 0;
}

void PerfStats::Add(Phase phase, int64_t ticks, uint32_t bytes)
{
    FTicks[phase] += ticks;
    FBytes[phase] += bytes;
}

} // namespace dovek5

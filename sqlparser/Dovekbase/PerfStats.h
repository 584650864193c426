#pragma once
// Per-thread timing statistics of the library's main phases.

#include <cstdint>

namespace dovek5 {

class PerfStats {
public:
    enum Phase {
        ScriptBytes,
        Splitting,
        TableLoad,
        Parse,
        Checks,
        ParseInfoBuild,
        ParseInfoWrite,
        FormatterLockWait,
        PhaseCount
    };

    // The calling thread's table.
    static PerfStats& Instance();
    static bool MonitoringOn();
    // Times where the high-resolution counter and the tick count disagreed by more than 500 ms.
    static int TimerAnomalyCount();

    void Add(Phase phase, int64_t ticks, uint32_t bytes);
    int64_t Ticks(Phase phase) const { return FTicks[phase]; }
    uint32_t Bytes(Phase phase) const { return FBytes[phase]; }

private:
    int64_t FTicks[PhaseCount] = {};
    uint32_t FBytes[PhaseCount] = {};
};

} // namespace dovek5

#pragma once
// Helpers of the results that chunks and pieces hand out: the conversion into the caller's text width
// and the phase timers of the performance statistics.

#include "sqlparser/Dovekbase/PerfStats.h"
#include "sqlparser/Dovekbase/String.h"
#include "sqlparser/Dovekbase/Timing.h"

namespace dovek5 {

// Widths 16 and 32 convert the text into buffer and return it; any other width returns the text as
// it is. error tells whether the conversion failed.
inline const String& InCallerWidth(const String& text, int width, String& buffer, bool& error)
{
    error = false;
    if (width != 16 && width != 32) return text;
    buffer = text.ToUtf(width, error);
    return buffer;
}

inline const String& InCallerWidth(const String& text, int width, String& buffer)
{
    bool error = false;
    return InCallerWidth(text, width, buffer, error);
}

// Adds the time of its scope to a phase of the statistics when they are on; a clock fault (no time
// or negative time) counts as one tick.
class PhaseTimer {
public:
    PhaseTimer(PerfStats::Timer timer, unsigned bytes)
        : FTimer(timer), FBytes(bytes), FOn(PerfStats::MonitoringOn())
    {
    }
    ~PhaseTimer() { Stop(); }
    // Ends the measurement before the end of the scope.
    void Stop()
    {
        if (!FOn) return;
        FOn = false;
        int64_t elapsed = FClock.Elapsed();
        if (elapsed <= 0) elapsed = 1;
        PerfStats::Instance().AddTimer(FTimer, elapsed, FBytes);
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    PerfStats::Timer FTimer;
    unsigned FBytes;
    bool FOn;
    TimedInterval FClock;
};

} // namespace dovek5

#pragma once
// The library's clocks and the formats of measured times and sizes. The performance counter is
// CLOCK_MONOTONIC in nanoseconds; the tick count a 32-bit millisecond count of CLOCK_BOOTTIME, which
// also runs while the machine sleeps: an interval on which the two disagree by more than 500 ms counts
// as one tick and as a timer anomaly.

#include "sqlparser/Dovekbase/String.h"

#include <cstdint>

namespace dovek5 {

int64_t PerformanceCounter();
int64_t PerformanceFrequency();
uint32_t TickCount();
// How many intervals were implausible since the library was loaded.
int TimerAnomalyCount();

class TimedInterval {
public:
    TimedInterval() { Start(); }
    void Start();
    // The ticks since Start, checked against the tick count.
    int64_t Elapsed() const;
    // The same check for an interval measured elsewhere.
    static int64_t Checked(int64_t startCounter, int64_t endCounter, uint32_t startTick, uint32_t endTick);

private:
    int64_t FCounter = 0;
    uint32_t FTick = 0;
};

// "%5ld ns", "%5ld us", "%5ld*ms", "%5ld**s", or "%5ld   " for 0: eight characters below 100,000 units.
String FormatDuration(int64_t ticks);
// "[***   ]": the percent clamped to 0..100, width * percent / 100 asterisks padded to the width.
String PercentBar(long long percent, int width);
// "%5d B" below 10240, "%5d KB" below 10 MiB, else "%5d MB".
String SizeText(unsigned long long bytes);
// "%50.50s:%8d\n", or "%50.50s:%8d K\n" with n / 1000 from 1,000,000 on.
String CountLine(const char* label, unsigned long long n);

} // namespace dovek5

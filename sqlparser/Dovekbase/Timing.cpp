#include "sqlparser/Dovekbase/Timing.h"

#include <atomic>
#include <ctime>

namespace dovek5 {

namespace {

std::atomic<int> g_anomalies{0};

int64_t ReadClock(clockid_t clock)
{
    timespec ts;
    clock_gettime(clock, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

} // namespace

int64_t PerformanceCounter()
{
    return ReadClock(CLOCK_MONOTONIC);
}

int64_t PerformanceFrequency()
{
    return 1000000000;
}

uint32_t TickCount()
{
    return uint32_t(ReadClock(CLOCK_BOOTTIME) / 1000000);
}

int TimerAnomalyCount()
{
    return g_anomalies.load(std::memory_order_relaxed);
}

void TimedInterval::Start()
{
    FTick = TickCount();
    FCounter = PerformanceCounter();
}

int64_t TimedInterval::Elapsed() const
{
    const int64_t end = PerformanceCounter();
    return Checked(FCounter, end, FTick, TickCount());
}

int64_t TimedInterval::Checked(int64_t startCounter, int64_t endCounter, uint32_t startTick, uint32_t endTick)
{
    if (endTick < startTick) return 1;
    const int64_t ticks = endCounter - startCounter;
    const int64_t counterMs = (ticks * 1000 + PerformanceFrequency() / 2) / PerformanceFrequency();
    const int64_t tickMs = int64_t(endTick - startTick);
    if (counterMs - tickMs > 500 || tickMs - counterMs > 500) {
        g_anomalies.fetch_add(1, std::memory_order_relaxed);
        return 1;
    }
    return ticks;
}

String FormatDuration(int64_t ticks)
{
    const int64_t frequency = PerformanceFrequency();
    const unsigned long long n =
        frequency ? (unsigned long long)((double)ticks / (double)frequency * 1000000000.0 + 0.5) : 0;
    if (n == 0) return String::Format("%5llu   ", n);
    if (n <= 9999) return String::Format("%5llu ns", n);
    if (n <= 9999999) return String::Format("%5llu us", n / 1000);
    if (n <= 9999999999ULL) return String::Format("%5llu*ms", n / 1000000);
    return String::Format("%5llu**s", n / 1000000000);
}

String PercentBar(long long percent, int width)
{
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    String stars;
    stars.AppendRepeated('*', unsigned(width * percent / 100));
    return String::Format("[%-*.*s]", width, width, stars.Text());
}

String SizeText(unsigned long long bytes)
{
    if (bytes < 10240) return String::Format("%5llu B", bytes);
    if (bytes < 10485760) return String::Format("%5llu KB", bytes / 1024);
    return String::Format("%5llu MB", bytes / 1048576);
}

String CountLine(const char* label, unsigned long long n)
{
    if (n >= 1000000) return String::Format("%50.50s:%8llu K\n", label, n / 1000);
    return String::Format("%50.50s:%8llu\n", label, n);
}

} // namespace dovek5

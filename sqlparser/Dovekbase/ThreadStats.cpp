#include "sqlparser/Dovekbase/ThreadStats.h"

#include "sqlparser/Dovekbase/CriticalSection.h"
#include "sqlparser/Dovekbase/Date.h"
#include "sqlparser/Dovekbase/FilePath.h"
#include "sqlparser/Dovekbase/PerfStats.h"
#include "sqlparser/Dovekbase/SystemInfo.h"
#include "sqlparser/Dovekbase/Timing.h"

#include <cstdlib>
#include <unistd.h>

namespace dovek5 {

namespace {

constexpr const char* SizeLabels[SizeHistogram::Buckets] = {
    "0 - 7 bytes",     "8 - 15 bytes",    "16 - 31 bytes",    "32 - 63 bytes", "64 - 127 bytes",
    "128 - 255 bytes", "256 - 511 bytes", "512 - 1023 bytes", "1 - 2 KB",      "2 - 4 KB",
    "4 - 8 KB",        "8 - 16 KB",       "16 - 32 KB",       "32 - 64 KB",    "64 - 128 KB",
    "128 - 256 KB",    "256 - 512 KB",    ">= 512 KB"};

// The records of the live threads; an entry is removed when its thread ends or its report is written.
struct Registry {
    ThreadStats** records = nullptr;
    unsigned count = 0;
    unsigned capacity = 0;
    ThreadStats* global = nullptr;
    unsigned sequence = 1;

    void Add(ThreadStats* record)
    {
        if (count == capacity) {
            capacity = capacity ? capacity * 2 : 64;
            auto** grown = new ThreadStats*[capacity];
            for (unsigned i = 0; i < count; ++i)
                grown[i] = records[i];
            delete[] records;
            records = grown;
        }
        records[count++] = record;
    }
    void Remove(unsigned i) { records[i] = records[--count]; }
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

CriticalSection& TimingsLock()
{
    return GlobalLock(GlobalLockId::Timings);
}

thread_local ThreadStats* t_record = nullptr;

String Line(char c)
{
    String line;
    line.AppendRepeated(c, 104);
    line += '\n';
    return line;
}

String SizeLine(const char* label, uint64_t size)
{
    return String::Format("%50.50s:   ", label) + SizeText(size) + String("\n");
}

String TimeLine(const char* label, int64_t ticks)
{
    return String::Format("%50.50s:   ", label) + FormatDuration(ticks) + String("\n");
}

void HistogramLines(String& out, const SizeHistogram& h, const char* prefix, const char* countLabel,
                    const char* largestLabel, const char* totalLabel, const char* averageLabel)
{
    for (unsigned i = 0; i < SizeHistogram::Buckets; ++i)
        out += CountLine((String(prefix) + String(" ") + String(SizeLabels[i])).Text(), h.counts[i]);
    out += CountLine(countLabel, h.count);
    if (largestLabel) {
        out += SizeLine(largestLabel, h.largest);
        out += SizeLine(totalLabel, h.total);
        if (h.count) out += SizeLine(averageLabel, h.total / h.count);
    }
    out += '\n';
}

String EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return String(value ? value : "");
}

// Writes a report file that only its user may read.
void WriteReportFile(const String& name, const String& text)
{
    FilePath path(name);
    path.Remove();
    path.WriteText(text);
}

// Writes the thread's report when it ends (with Dovek5PERFORMANCE) and forgets its record.
struct ThreadStatsExitGuardHolder {
    ~ThreadStatsExitGuardHolder();
};
thread_local ThreadStatsExitGuardHolder t_exitGuard;

} // namespace

struct ThreadStatsExitGuard {
    static void ThreadEnds()
    {
        ThreadStats* record = t_record;
        if (!record) return;
        record->FRunning = false;
        t_record = nullptr;
        if (PerfStats::EnvironmentFlag()) {
            ThreadStats::WriteReports(long(record->ThreadId()));
            return;
        }
        CriticalSectionGuard guard(TimingsLock());
        Registry& registry = TheRegistry();
        for (unsigned i = 0; i < registry.count; ++i) {
            if (registry.records[i] == record) {
                registry.Remove(i);
                delete record;
                break;
            }
        }
    }
};

namespace {

ThreadStatsExitGuardHolder::~ThreadStatsExitGuardHolder()
{
    ThreadStatsExitGuard::ThreadEnds();
}

// Reads the switches when the library is loaded; writes the remaining reports when it is unloaded.
struct PerformanceLifetime {
    PerformanceLifetime() { PerfStats::ReadEnvironment(); }
    ~PerformanceLifetime() { ThreadStats::WriteReports(-1); }
} g_performanceLifetime;

} // namespace

unsigned SizeHistogram::BucketOf(uint32_t size)
{
    if (size < 8) return 0;
    unsigned bucket = 1;
    for (uint32_t limit = 16; bucket < Buckets - 1 && size >= limit; limit *= 2)
        ++bucket;
    return bucket;
}

void SizeHistogram::Add(uint32_t size)
{
    ++counts[BucketOf(size)];
    ++count;
    total += size;
    if (size > largest) largest = size;
}

void SizeHistogram::Merge(const SizeHistogram& other)
{
    for (unsigned i = 0; i < Buckets; ++i)
        counts[i] += other.counts[i];
    count += other.count;
    total += other.total;
    if (other.largest > largest) largest = other.largest;
}

ThreadStats* ThreadStats::ForCurrentThread()
{
    if (t_record) return t_record;
    (void)&t_exitGuard; // makes sure the guard of this thread exists
    auto* record = new ThreadStats(CurrentThreadId());
    {
        CriticalSectionGuard guard(TimingsLock());
        TheRegistry().Add(record);
    }
    t_record = record;
    return record;
}

unsigned ThreadStats::RecordCount()
{
    CriticalSectionGuard guard(TimingsLock());
    return TheRegistry().count;
}

ThreadStats::ThreadStats(unsigned threadId) : FThreadId(threadId) {}

ThreadStats::~ThreadStats()
{
    delete FPerf;
}

void ThreadStats::Reset()
{
    FApiTime = 0;
    for (int64_t& t : FTimes)
        t = 0;
    FConversionBytes = 0;
    FRaw = SizeHistogram();
    FClassAlloc = SizeHistogram();
    FClassFree = SizeHistogram();
    FReservations = FReleases = FPeak = 0;
    if (FPerf) FPerf->Reset();
}

unsigned ThreadStats::CountGroupReservation()
{
    ++FReservations;
    const unsigned held = FReservations - FReleases;
    if (held > FPeak) FPeak = held;
    return held;
}

void ThreadStats::AddTime(StatTime kind, int64_t ticks)
{
    FTimes[unsigned(kind)] += ticks;
}

void ThreadStats::Merge(const ThreadStats& other)
{
    FApiTime += other.FApiTime;
    for (unsigned i = 0; i < 5; ++i)
        FTimes[i] += other.FTimes[i];
    FConversionBytes += other.FConversionBytes;
    FRaw.Merge(other.FRaw);
    FClassAlloc.Merge(other.FClassAlloc);
    FClassFree.Merge(other.FClassFree);
    FReservations += other.FReservations;
    FReleases += other.FReleases;
    FPeak += other.FPeak;
}

long long CpuSpeedIndex()
{
    const int64_t frequency = PerformanceFrequency();
    if (frequency <= 0) return 0;
    TimedInterval interval;
    volatile unsigned sink = 0;
    for (unsigned i = 0; i < 1000000; ++i)
        sink = sink + i;
    int64_t ticks = interval.Elapsed();
    if (ticks <= 0) ticks = 1;
    return (long long)(frequency * 10000 / ticks / 18181);
}

String& ThreadStats::Report(String& result, bool measureCpuIndex)
{
    String& out = FReport;
    out.Clear();
    const Date now(Date::Now);
    tm fields{};
    now.LocalFields(fields);
    const SystemName system = RunningSystem();
    String cpu("N/A");
    if (measureCpuIndex) {
        const long long index = CpuSpeedIndex();
        cpu = index < 1 ? String("(no high resolution timer)") : String(index);
    }
    String commandLine, directory;
    CommandLineText(commandLine);
    FilePath cwd;
    cwd.SetToCurrentDirectory();
    out += Line('+');
    out += " PERFORMANCE SUMMARY\n";
    out += Line('+');
    out.AppendFormat("\t- date %2.2d-%s-%4d %2.2d:%2.2d:%2.2d\n", fields.tm_mday,
                     MonthAbbreviation(fields.tm_mon), fields.tm_year + 1900, fields.tm_hour, fields.tm_min,
                     fields.tm_sec);
    out.AppendFormat("\t- computer %s\n", ComputerName().Text());
    out.AppendFormat("\t- NUMBER_OF_PROCESSORS= %s\n", EnvironmentValue("NUMBER_OF_PROCESSORS").Text());
    out.AppendFormat("\t- PROCESSOR_ARCHITECTURE= %s\n", EnvironmentValue("PROCESSOR_ARCHITECTURE").Text());
    out.AppendFormat("\t- Windows version= %s %u.%u build %u %s %s\n", system.name.Text(), system.major,
                     system.minor, system.patch & 0xFFFF, system.version.Text(), "");
    out.AppendFormat("\t- QueryPerformanceFrequency() = %lld\n", (long long)PerformanceFrequency());
    out.AppendFormat("\t- Dovek5 cpu speed index = %s\n", cpu.Text());
    out.AppendFormat("\t- user '%s'\n", UserName().Text());
    out.AppendFormat("\t- process ID %u, thread ID %u\n", unsigned(getpid()), FThreadId);
    out.AppendFormat("\t- full_version %s\n", FPerf ? FPerf->VersionText().Text() : "N/A");
    out.AppendFormat("\t- cmdline '%s'\n", commandLine.Text());
    out.AppendFormat("\t- current_dir '%s'\n", cwd.Text());
    if (FPerf) out += FPerf->SettingsText();
    out += "\n\nPRIVATE CHUNK HEAPS\n";
    out += Line('-');
    HistogramLines(out, FRaw, "Alloc", "Alloc count", "Largest alloc", "Alloc total bytes", "Average alloc");
    HistogramLines(out, FClassAlloc, "Eco alloc", "Eco alloc count", "Largest eco alloc",
                   "Eco alloc total bytes", "Average eco alloc");
    HistogramLines(out, FClassFree, "Eco dealloc", "Eco dealloc count", nullptr, nullptr, nullptr);
    out += TimeLine("Total VirtualAlloc time", FTimes[unsigned(StatTime::VirtualAlloc)]);
    out += TimeLine("Total VirtualFree time", FTimes[unsigned(StatTime::VirtualFree)]);
    out += "\n\n";
    out += CountLine("VirtualAlloc total page group reservations", FReservations);
    out += CountLine("VirtualAlloc total page group releases", FReleases);
    out += CountLine("VirtualAlloc peak page group reservations", FPeak);
    out += CountLine("VirtualAlloc page groups still reserved", FReservations - FReleases);
    out += '\n';
    out += TimeLine("Total 4KB+ malloc time", FTimes[unsigned(StatTime::BigAlloc)]);
    out += TimeLine("Total 4KB+ free time", FTimes[unsigned(StatTime::BigFree)]);
    out += "\n\n";
    const int64_t conversion = FTimes[unsigned(StatTime::Conversion)];
    String line = TimeLine("UTF-8/16/32 conversion", conversion);
    line.Truncate(-1);
    out += line;
    out.AppendFormat("  %5.1f %%", FApiTime > 0 ? double(conversion) * 100.0 / double(FApiTime) : 0.0);
    const double microseconds =
        double((conversion * 1000000 + PerformanceFrequency() / 2) / PerformanceFrequency());
    const long throughput = conversion > 0 && microseconds > 0
                                ? long(double(FConversionBytes) / (microseconds / 1000000.0) / 1024.0 + 0.5)
                                : 0;
    out.AppendFormat(" %8ld KB/s  (sz ", throughput);
    out += SizeText(FConversionBytes);
    out += ")\n\n";
    if (FPerf) out += FPerf->Report();
    out += "\n\n";
    out += Line('-');
    out += "Legend:  s = seconds, ms = millisecs, us = microsecs, ns = nanosecs.\n\n";
    out += "This report is provided as a help to pinpoint performance issues. Data is as accurate as "
           "possible.\n";
    out += "This data should not be used as part of performance level agreements.\n";
    out += "Activating this report may (slightly) affect XPath performance.\n";
    out += "The report layout may change in future builds without notice. Do not use automation to process "
           "it.\n";
    result = out;
    return result;
}

String ThreadStats::TakeReport()
{
    if (PerfStats::EnvironmentFlag())
        return String("Data not available due to report launched by environment variable/file.");
    PerfStats::SetApiTimingFlag();
    ThreadStats* record = ForCurrentThread();
    PerfStats::Instance();
    String result;
    record->Report(result, true);
    record->Reset();
    return result;
}

void ThreadStats::WriteReports(long threadId)
{
    if (!PerfStats::EnvironmentFlag()) return;
    CriticalSectionGuard guard(TimingsLock());
    Registry& registry = TheRegistry();
    const String directory = PerfStats::ReportDirectory();
    const unsigned pid = unsigned(getpid());
    for (unsigned i = 0; i < registry.count;) {
        ThreadStats* record = registry.records[i];
        if (threadId != -1 && long(record->FThreadId) != threadId) {
            ++i;
            continue;
        }
        if (!registry.global) {
            registry.global = new ThreadStats(0);
            if (record->FPerf) {
                registry.global->FPerf = record->FPerf->CreateNew(registry.global);
                registry.global->FPerf->Reset();
            }
        }
        registry.global->Merge(*record);
        if (registry.global->FPerf && record->FPerf) registry.global->FPerf->Merge(*record->FPerf);
        String text;
        record->Report(text, false);
        WriteReportFile(
            directory + String::Format("%u.%u.%u.txt", pid, record->FThreadId, registry.sequence++), text);
        if (t_record == record) t_record = nullptr;
        registry.Remove(i);
        delete record;
    }
    if (threadId == -1 && registry.global) {
        String text;
        registry.global->Report(text, true);
        WriteReportFile(directory + String::Format("%u.global.txt", pid), text);
        delete registry.global;
        registry.global = nullptr;
    }
}

namespace diag {

void CountRawAlloc(unsigned size)
{
    ThreadStats::ForCurrentThread()->CountRawAlloc(size);
}

void CountClassAlloc(unsigned size)
{
    ThreadStats::ForCurrentThread()->CountClassAlloc(size);
}

void CountClassFree(unsigned size)
{
    ThreadStats::ForCurrentThread()->CountClassFree(size);
}

void CountGroupReservation()
{
    ThreadStats::ForCurrentThread()->CountGroupReservation();
}

void CountGroupRelease()
{
    ThreadStats::ForCurrentThread()->CountGroupRelease();
}

void AddTime(StatTime kind, int64_t ticks)
{
    ThreadStats::ForCurrentThread()->AddTime(kind, ticks);
}

void AddConversionVolume(unsigned bytes)
{
    ThreadStats::ForCurrentThread()->AddConversionVolume(bytes);
}

int64_t ReadCounter()
{
    return PerformanceCounter();
}

int64_t CounterFrequency()
{
    return PerformanceFrequency();
}

} // namespace diag

} // namespace dovek5

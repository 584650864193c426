#pragma once
// Per-thread timing statistics of the library's phases, API calls, large allocations and XPath
// expressions, and their text report. A thread's table belongs to its ThreadStats record; recorders add
// to it only while performance monitoring is on (the Dovek5PERFORMANCE flag or the API-timing flag).

#include "sqlparser/Dovekbase/DLList.h"
#include "sqlparser/Dovekbase/String.h"

#include <cstdint>

namespace dovek5 {

class ThreadStats;

// Count, total, minimum and maximum of durations.
struct StatRow {
    uint32_t count = 0;
    int64_t total = 0;
    int64_t minimum = INT64_MAX;
    int64_t maximum = 0;
    void Add(int64_t ticks);
    void Merge(const StatRow& other);
    // "%45.45s %8ld  " with the name and the count, the total and, above one call, average, min, max.
    String Text(const char* name) const;
};

class PerfStats {
public:
    // The phase timers, in the order of the report.
    enum Timer {
        Chunking,
        DeepParsing,
        ExploreReplay,
        ParseInfoTree,
        ParseInfoXml,
        XPath,
        XPathLockWait,
        XPathDupRead,
        XPathDupWrite,
        XPathDupRehash,
        Formatting,
        FormattingSerializationWait,
        FormatterVerification,
        CodeAnalysisAdvice,
        CodeAnalysisSerializationWait,
        CodeAnalysisLegacy,
        TimerCount
    };
    static constexpr int FirstFunction = 5000;
    static constexpr int LastFunction = 9999;
    static constexpr int TagCount = 10000;

    explicit PerfStats(ThreadStats* owner);
    ~PerfStats();
    PerfStats(const PerfStats&) = delete;
    PerfStats& operator=(const PerfStats&) = delete;

    // The calling thread's table, made on first use.
    static PerfStats& Instance();
    static bool MonitoringOn();
    static bool EnvironmentFlag();
    static bool ApiTimingFlag();
    // Reads Dovek5PERFORMANCE (neither "0" nor "off" switches monitoring on) and the report directory.
    static void ReadEnvironment();
    static void SetApiTimingFlag();
    // Dovek5_ACTIVATE_GLOBAL_PERFORMANCE_MONITORING: false while the API-timing flag is set.
    static bool ActivateGlobalMonitoring();
    // The directory text the report files of all threads start with.
    static String ReportDirectory();

    void Reset();
    String Report() const;
    String SettingsText() const;
    String VersionText() const;
    PerfStats* CreateNew(ThreadStats* owner) const;
    void Merge(const PerfStats& other);
    bool RecordVirtualAlloc(uint64_t size);

    // The phase's ticks (and bytes), also added to the owning thread's total measured time.
    void AddTimer(Timer timer, int64_t ticks, uint32_t bytes = 0);
    void AddInitialization(int64_t ticks) { FInitialization += ticks; }
    void AddDataProcessed(uint32_t bytes) { FDataProcessed += bytes; }
    // After every API call but the empty call: its duration.
    void AddApiCall(int functionId, int64_t ticks);
    // A chunk heap released: its big-block bytes and its committed memory.
    void RecordHeapRelease(uint64_t bigBlockBytes, uint64_t virtualBytes);
    void AddTagTime(int tag, int64_t ticks);
    void RecordSubexpression(const char* name, int64_t ticks);
    void RecordExpression(const char* text, int64_t ticks);
    void AddExpressionNodes(const char* text, int nodes);
    void AddNodeTest(int64_t ticks);

    int64_t TimerTicks(Timer timer) const { return FTimers[timer].ticks; }
    uint32_t TimerBytes(Timer timer) const { return FTimers[timer].bytes; }
    uint32_t ApiCalls(int functionId) const;
    int64_t ApiTicks(int functionId) const;
    uint32_t VirtualAllocCount() const { return FVirtualCount; }
    int64_t ElapsedLibraryTime() const { return FElapsed; }

private:
    struct PhaseTimer {
        int64_t ticks = 0;
        uint32_t bytes = 0;
    };
    class Expression;
    class Subexpression;
    Expression* FindExpression(const char* text, bool create);

    ThreadStats* FOwner;
    int64_t FInitialization = 0;
    uint32_t FDataProcessed = 0;
    int64_t FElapsed = 0;
    PhaseTimer FTimers[TimerCount];
    int64_t* FApiTicks;
    uint32_t* FApiCounts;
    uint64_t FBigTotal = 0;
    uint32_t FBigCount = 0;
    uint64_t FBigLargest = 0;
    uint32_t FVirtualBuckets[6] = {};
    uint64_t FVirtualLargest = 0;
    uint32_t FVirtualCount = 0;
    uint64_t FVirtualTotal = 0;
    int64_t* FTagTimes;
    DLList FExpressions;
    DLList FPending;
    StatRow FNodeTests;
};

} // namespace dovek5

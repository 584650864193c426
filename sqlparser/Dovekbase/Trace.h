#pragma once
// The library's trace: when switched on (Dovek5TRACE or the Trace item of Dovek5DIAG; opt-in), it
// appends timestamped CR LF lines to "<prefix><pid>.<ticket>.<seq>.txt" and one line per call to
// "<prefix><pid>.<ticket>.summary.txt". Files are private (0600) and never written through a symbolic
// link; the ticket file numbers the sessions of all processes sharing a folder, under a file lock. A
// file is rotated after 10 seconds without writes or past a size limit.

#include "sqlparser/Dovekbase/CriticalSection.h"
#include "sqlparser/Dovekbase/Date.h"
#include "sqlparser/Dovekbase/FilePath.h"

#include <atomic>
#include <cstdint>

namespace dovek5 {

// What the entry point hands to AfterCall.
struct TraceCallRecord {
    int functionId = 0;
    int64_t duration = 0; // performance-counter ticks
    intptr_t result = 0;
    bool protectionFailure = false;
    int width = 8;
    String info;
};

class Trace {
public:
    static constexpr uint32_t DefaultRotationBytes = 104857600;
    static constexpr int IdleSeconds = 10;
    static constexpr int TraceMarkId = 5009;
    static constexpr int EmptyCallId = 5231;

    static Trace& Instance();
    static void Destroy();
    // Whether the singleton exists (for code that must not create it).
    static bool Exists();

    // A given prefix (blanks and tabs trimmed; empty: "./Dovek5Trace") becomes the trace prefix; then
    // tracing is switched on or off. Returns the previous state.
    bool Enable(const char* prefix, bool on, const char* reason);
    // Parsed SQL and XML commands may switch tracing, but not choose where it is written.
    bool EnableFromInput(bool on, const char* reason) { return Enable(nullptr, on, reason); }
    bool IsOn() const { return FEnabled.load(std::memory_order_relaxed); }
    const FilePath& Prefix() const { return FPrefix; }
    const String& CurrentFileName() const { return FCurrentFile; }
    const String& SessionBaseName() const { return FSessionBase; }

    void Mark(const char* text);
    void Note(const char* text);
    void Dump(const char* text);
    void NoteCall(const char* name, const char* arguments);
    void Warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void NoteMainOnly(const char* text);
    void WriteLine(const char* text);
    void WriteReport(const char* title, bool withoutMemory);
    void CpuTime(const char* text, int64_t ticks);

    void BeforeCall(int functionId, intptr_t handle, intptr_t arg1, intptr_t arg2, int width);
    void AfterCall(const TraceCallRecord& record);
    String ArgShort(unsigned kind, intptr_t value, int width);
    void ArgDetail(String& out, const char* name, unsigned kind, intptr_t value, int width);

    String HeaderText();
    String CloseReportText(const char* title, bool withoutMemory);

    // The size past which a file is rotated (tests lower it).
    static void SetRotationLimit(uint32_t bytes);

private:
    Trace();
    ~Trace();
    void Configure();
    void PrepareFile();
    void WriteMain(const String& text);
    void WriteSummary(const String& text);
    void Tagged(const char* tag, const char* text, bool summary);
    void CloseMain(const String& reason);
    void TextLine(String& out, const String& text);
    String ConvertArgument(intptr_t value, int width, size_t limit);

    String FPid;
    String FSessionBase;
    String FCurrentFile;
    std::atomic<bool> FEnabled{false};
    FilePath FPrefix;
    uint32_t FWantedSequence = 1;
    uint64_t FBytesInFile = 0;
    Date FLastWrite;
    FilePath FOpenPrefix;
    uint32_t FOpenSequence = 0;
    int FMain = -1;
    int FSummary = -1;
    String FLastLongText;
    int64_t FLoadCounter = 0;
    int64_t FFileCounter = 0;
    int64_t FCallTimeSinceLoad = 0;
    int64_t FCallTimeInFile = 0;
    long long FCpuIndex = -1;
    int FEnableState = 0;
    int64_t FLibraryMemoryInFile = 0;
    int64_t FApplicationMemoryInFile = 0;
    int64_t FLibraryMemorySinceLoad = 0;
    int64_t FApplicationMemorySinceLoad = 0;
};

// The resident set of the process in bytes.
int64_t ProcessWorkingSetSize();
// The symbolic name of a Windows exception code; empty for other codes.
const char* ExceptionCodeName(uint32_t code);

} // namespace dovek5

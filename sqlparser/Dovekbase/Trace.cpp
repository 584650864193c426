#include "sqlparser/Dovekbase/Trace.h"

#include "sqlparser/Dovekbase/ApiDescription.h"
#include "sqlparser/Dovekbase/DiagHooks.h"
#include "sqlparser/Dovekbase/DiagSettings.h"
#include "sqlparser/Dovekbase/Regex.h"
#include "sqlparser/Dovekbase/SystemInfo.h"
#include "sqlparser/Dovekbase/ThreadStats.h"
#include "sqlparser/Dovekbase/Timing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace dovek5 {

namespace {

std::atomic<Trace*> g_trace{nullptr};
std::atomic<uint32_t> g_rotationBytes{Trace::DefaultRotationBytes};
bool g_mainOpenFailed = false;
bool g_summaryOpenFailed = false;

CriticalSection& TraceLock()
{
    return GlobalLock(GlobalLockId::Trace);
}

String EnvironmentText(const char* name)
{
    const char* value = std::getenv(name);
    return String(value ? value : "");
}

bool WantsOn(const char* value)
{
    return value && std::strcmp(value, "0") != 0 && !String(value).EqualsIgnoreCase("off");
}

// The clock part of every line.
String Clock()
{
    tm fields{};
    Date(Date::Now).LocalFields(fields);
    return String::Format("+ %2.2d:%2.2d:%2.2d", fields.tm_hour, fields.tm_min, fields.tm_sec);
}

void ShowTraceMessage(const String& text);

// Opens a trace file: private, new, never through a symbolic link. The first failure of each kind of
// file tells why and turns tracing off; later ones only leave the file closed.
int OpenTraceFile(const String& name, bool& failedBefore, std::atomic<bool>& enabled)
{
    FilePath path(name);
    const int fd = path.Open(O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0 && !failedBefore) {
        failedBefore = true;
        const int error = errno;
        ShowTraceMessage(
            String::Format("Can't open new file '%s' (errno %d, %s)\r\nTracing will be turned off.",
                           name.Text(), error, SystemErrorText(error).Text()));
        enabled.store(false);
    }
    return fd;
}

void WriteFd(int fd, const String& text)
{
    const char* p = text.Text();
    size_t left = text.Length();
    while (left) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= size_t(n);
    }
}

void ShowTraceMessage(const String& text)
{
    // No message box in a library: the error stream, where the host's log collects it.
    const String line = text + String("\n");
    std::fwrite(line.Text(), 1, line.Length(), stderr);
}

// Writes the closing lines when the library is unloaded.
struct TraceLifetime {
    ~TraceLifetime() { Trace::Destroy(); }
} g_traceLifetime;

} // namespace

int64_t ProcessWorkingSetSize()
{
    FilePath statm("/proc/self/statm");
    const String text = statm.ReadText();
    return text.Word(1, ' ').ToLong() * int64_t(sysconf(_SC_PAGESIZE));
}

const char* ExceptionCodeName(uint32_t code)
{
    static constexpr struct {
        uint32_t code;
        const char* name;
    } Names[] = {
        {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
        {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {0x80000003u, "EXCEPTION_BREAKPOINT"},
        {0x80000004u, "EXCEPTION_SINGLE_STEP"},
        {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
        {0xC000008Du, "EXCEPTION_FLT_DENORMAL_OPERAND"},
        {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
        {0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"},
        {0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"},
        {0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},
        {0xC0000092u, "EXCEPTION_FLT_STACK_CHECK"},
        {0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"},
        {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},
        {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
        {0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
        {0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
        {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
        {0xC0000026u, "EXCEPTION_INVALID_DISPOSITION"},
        {0x80000001u, "EXCEPTION_GUARD_PAGE"},
        {0xC0000008u, "EXCEPTION_INVALID_HANDLE"},
    };
    for (const auto& n : Names)
        if (n.code == code) return n.name;
    return "";
}

Trace& Trace::Instance()
{
    Trace* trace = g_trace.load(std::memory_order_acquire);
    if (trace) return *trace;
    CriticalSectionGuard guard(TraceLock());
    trace = g_trace.load(std::memory_order_acquire);
    if (!trace) {
        trace = new Trace;
        g_trace.store(trace, std::memory_order_release);
    }
    return *trace;
}

bool Trace::Exists()
{
    return g_trace.load(std::memory_order_acquire) != nullptr;
}

void Trace::Destroy()
{
    CriticalSectionGuard guard(TraceLock());
    delete g_trace.exchange(nullptr);
}

void Trace::SetRotationLimit(uint32_t bytes)
{
    g_rotationBytes.store(bytes);
}

Trace::Trace() : FPrefix("./Dovek5Trace")
{
    FLastWrite = Date(Date::Now);
    FLoadCounter = PerformanceCounter();
    FApplicationMemoryInFile = FApplicationMemorySinceLoad = -ProcessWorkingSetSize();
    Configure();
}

void Trace::Configure()
{
    const bool logging = std::getenv("Dovek5TRACETRACE") != nullptr;
    String log;
    if (logging) {
        log += "\r\n=======================================================\r\n";
        log += HeaderText();
        log += "\r\n";
    }
    DiagSettings& settings = DiagSettings::Instance();
    bool wanted = false;
    if (WantsOn(std::getenv("Dovek5TRACE"))) {
        wanted = true;
        log.AppendFormat("Dovek5TRACE = %s\r\n", std::getenv("Dovek5TRACE"));
    } else if (const char* item = settings.Get("Trace")) {
        wanted = true;
        log.AppendFormat("env::Trace = %s\r\n", item);
    }
    if (wanted) {
        String filter;
        if (const char* f = std::getenv("Dovek5TRACECMDLINEFILTER")) {
            filter = f;
            log.AppendFormat("Dovek5TRACECMDLINEFILTER = %s\r\n", f);
        } else if (const char* f = settings.Get("TraceCmdLineFilter")) {
            filter = f;
            log.AppendFormat("env::TraceCmdLineFilter = %s\r\n", f);
        }
        if (!filter.IsEmpty()) {
            String commandLine;
            CommandLineText(commandLine);
            Regex regex;
            const bool matched = regex.Compile(filter.Text()) && regex.Match(commandLine.Text()) &&
                                 regex.MatchStart(0) && regex.MatchEnd(0) > regex.MatchStart(0);
            if (!matched) {
                wanted = false;
                log += "filter: no match\r\n";
            }
        }
    }
    FEnabled.store(wanted);
    log += wanted ? "TRACING ON\r\n" : "TRACING OFF\r\n";
    if (const char* file = std::getenv("Dovek5TRACEFILE")) {
        FPrefix = String(file);
        log.AppendFormat("Dovek5TRACEFILE = %s\r\n", file);
        log += String("path = ") + FPrefix + String("\r\n");
    } else if (const char* file = settings.Get("TraceFile")) {
        FPrefix = String(file);
        log.AppendFormat("env::TraceFile = %s\r\n", file);
        log += String("path = ") + FPrefix + String("\r\n");
    }
    FWantedSequence = 1;
    FPid = String(unsigned(getpid()));
    diag::g_traceVm.store(wanted && std::getenv("Dovek5TRACEVM") != nullptr);
    if (logging) {
        FilePath activation(DumpFolder());
        activation.Append(FilePath("trace_activation_log.txt"));
        activation.AppendBinary(log);
    }
}

Trace::~Trace()
{
    if (FMain >= 0) {
        WriteMain(String("\r\n") + CloseReportText("File close report", false) + String("\r\n"));
        WriteMain(String("\r\n") + CloseReportText("Session close report", true) + String("\r\n"));
        WriteMain(Clock() + String("  Closing trace session\r\n"));
        ::close(FMain);
    }
    if (FSummary >= 0) {
        WriteSummary(Clock() + String("  Closing summary trace session\r\n"));
        ::close(FSummary);
    }
}

String Trace::CloseReportText(const char* title, bool withoutMemory)
{
    String text = String("***** ") + String(title) + String("*****\n");
    if (!withoutMemory) {
        text.AppendFormat("\nDuring this trace file Dovek5 consumed %lld KB of memory",
                          (long long)(FLibraryMemoryInFile / 1024));
        text.AppendFormat("\nDuring this trace file the application consumed %lld KB of memory",
                          (long long)((ProcessWorkingSetSize() + FApplicationMemoryInFile) / 1024));
    }
    return text;
}

String Trace::HeaderText()
{
    tm fields{};
    Date(Date::Now).LocalFields(fields);
    if (FCpuIndex < 0) FCpuIndex = CpuSpeedIndex();
    const SystemName system = RunningSystem();
    String commandLine;
    CommandLineText(commandLine);
    FilePath cwd;
    cwd.SetToCurrentDirectory();
    const String cpu = FCpuIndex <= 0 ? String("(no high resolution timer)") : String(FCpuIndex);
    String text;
    text.AppendFormat("+ %2.2d:%2.2d:%2.2d Vexa Parser Function Trace\r\n", fields.tm_hour, fields.tm_min,
                      fields.tm_sec);
    text.AppendFormat("\t- this logfile '%s'\r\n", FCurrentFile.Text());
    text.AppendFormat("\t- date %2.2d-%s-%4d\r\n", fields.tm_mday, MonthAbbreviation(fields.tm_mon),
                      fields.tm_year + 1900);
    text.AppendFormat("\t- computer %s\r\n", ComputerName().Text());
    text.AppendFormat("\t- NUMBER_OF_PROCESSORS= %s\r\n", EnvironmentText("NUMBER_OF_PROCESSORS").Text());
    text.AppendFormat("\t- PROCESSOR_ARCHITECTURE= %s\r\n", EnvironmentText("PROCESSOR_ARCHITECTURE").Text());
    text.AppendFormat("\t- Windows version= %s %u.%u build %u %s %s\r\n", system.name.Text(), system.major,
                      system.minor, system.patch & 0xFFFF, system.version.Text(), "");
    text.AppendFormat("\t- QueryPerformanceFrequency() = %lld\r\n", (long long)PerformanceFrequency());
    text.AppendFormat("\t- Dovek5 cpu speed index = %s\r\n", cpu.Text());
    text.AppendFormat("\t- user '%s'\r\n", UserName().Text());
    text.AppendFormat("\t- thread %u\r\n", CurrentThreadId());
    text += "\t- component Dovek5.DLL\r\n";
    text.AppendFormat("\t- full_version %s\r\n", FullVersionText());
    text.AppendFormat("\t- cmdline '%s'\r\n", commandLine.Text());
    text.AppendFormat("\t- current_dir '%s'\r\n", cwd.Text());
    text.AppendFormat("\t- Dovek5DIAG= %s\r\n", EnvironmentText("Dovek5DIAG").Text());
    text.AppendFormat("\t- Dovek5TRACE= %s\r\n", EnvironmentText("Dovek5TRACE").Text());
    text.AppendFormat("\t- Dovek5TRACEFILE= %s\r\n", EnvironmentText("Dovek5TRACEFILE").Text());
    text.AppendFormat("\t- Dovek5TRACECMDLINEFILTER= %s%s\r\n",
                      EnvironmentText("Dovek5TRACECMDLINEFILTER").Text(), "");
    text += "\r\n+ Legend:  s = seconds, ms = millisecs, us = microsecs, ns = nanosecs, TRCFILE = this "
            "tracefile, "
            "RUN = since DLL loading, WS = working set,\r\n";
    text += "\r\n           app/Dovek5 memory (in KB) is relative to the beginning of this trace file, and "
            "may not "
            "be accurate for a multi threaded process.\r\n\r\n";
    return text;
}

void Trace::WriteMain(const String& text)
{
    if (FMain < 0) return;
    WriteFd(FMain, text);
    FBytesInFile += text.Length();
}

void Trace::WriteSummary(const String& text)
{
    if (FSummary >= 0) WriteFd(FSummary, text);
}

void Trace::CloseMain(const String& reason)
{
    WriteMain(String("\r\n") + CloseReportText("File close report", false) + String("\r\n"));
    WriteMain(Clock() + String("  Closing trace file: ") + reason + String("\r\n"));
    ::close(FMain);
    FMain = -1;
    FCurrentFile.Clear();
}

void Trace::PrepareFile()
{
    String reason = String("new tracefile path ") + FPrefix;
    const Date now(Date::Now);
    if (!FPrefix.IsEmpty()) {
        if (now.Value() > FLastWrite.Value() + IdleSeconds) {
            ++FWantedSequence;
            reason = "and reopening a new trace file, due to last call to Dovek5 more than 10 seconds ago";
        } else if (FBytesInFile > g_rotationBytes.load()) {
            ++FWantedSequence;
            reason = "and reopening a new trace file, due to current file too large";
        }
    }
    if (!FOpenPrefix.SamePath(FPrefix) || FOpenSequence != FWantedSequence) {
        if (FMain >= 0) CloseMain(reason);
        FOpenPrefix = FilePath();
        FMain = -1;
    }
    if (!FPrefix.IsEmpty() && FMain < 0) {
        if (FSessionBase.IsEmpty()) {
            FilePath ticket = FPrefix.DirectoryPart();
            ticket.Append(FilePath("dovek5trace_next_ticket.txt"));
            const long long number = ticket.NextTicket();
            if (number < 0) {
                const int error = errno;
                ShowTraceMessage(String::Format("Can't open ticket file '%s' for update (errno %d, %s)\r\n"
                                                "Tracing will be turned off.",
                                                ticket.Text(), error, SystemErrorText(error).Text()));
                FEnabled.store(false);
                return;
            }
            FSessionBase = FPid + String(".") + String(number);
        }
        const String name = FPrefix + FSessionBase + String::Format(".%u.txt", FWantedSequence);
        FMain = OpenTraceFile(name, g_mainOpenFailed, FEnabled);
        if (FMain >= 0) {
            FCurrentFile = name;
            FOpenPrefix = FPrefix;
            FOpenSequence = FWantedSequence;
            FFileCounter = PerformanceCounter();
            FCallTimeInFile = 0;
            FLibraryMemoryInFile = 0;
            FApplicationMemoryInFile = -ProcessWorkingSetSize();
            FBytesInFile = 0;
            WriteMain(HeaderText());
        }
    }
    if (!FPrefix.IsEmpty() && FSummary < 0 && !FSessionBase.IsEmpty()) {
        const String name = FPrefix + FSessionBase + String(".summary.txt");
        FSummary = OpenTraceFile(name, g_summaryOpenFailed, FEnabled);
        if (FSummary >= 0) {
            const String saved = FCurrentFile;
            FCurrentFile = name;
            WriteFd(FSummary, HeaderText());
            FCurrentFile = saved;
        }
    }
    if (!FPrefix.IsEmpty()) FLastWrite = now;
}

bool Trace::Enable(const char* prefix, bool on, const char* reason)
{
    if (prefix) {
        String trimmed(prefix);
        trimmed.TrimLeft(" \t");
        trimmed.TrimRight(" \t");
        if (trimmed.IsEmpty()) trimmed = "./Dovek5Trace";
        if (!FPrefix.SamePath(trimmed) || FPrefix.IsEmpty()) {
            CriticalSectionGuard guard(TraceLock());
            FPrefix = FilePath();
            FPrefix.String::operator=(trimmed);
            FWantedSequence = 1;
        }
        CriticalSectionGuard guard(TraceLock());
        PrepareFile();
    }
    const bool previous = FEnableState != 0;
    FEnableState = on ? 1 : 0;
    const String line = Clock() + String(on ? "  Tracing enabled " : "  Tracing disabled ") +
                        String(reason ? reason : "") + String("\r\n");
    if (on) {
        FEnabled.store(true);
        CriticalSectionGuard guard(TraceLock());
        WriteMain(line);
    } else {
        {
            CriticalSectionGuard guard(TraceLock());
            WriteMain(line);
        }
        FEnabled.store(false);
    }
    diag::g_traceVm.store(IsOn() && std::getenv("Dovek5TRACEVM") != nullptr);
    return previous;
}

void Trace::Tagged(const char* tag, const char* text, bool summary)
{
    if (!IsOn()) return;
    CriticalSectionGuard guard(TraceLock());
    PrepareFile();
    const String line = Clock() + String::Format("  ***%s***  thread %u:  ", tag, CurrentThreadId()) +
                        String(text ? text : "") + String("\r\n");
    WriteMain(line);
    if (summary) WriteSummary(line);
}

void Trace::Mark(const char* text)
{
    Tagged("MARK", text, true);
}

void Trace::Note(const char* text)
{
    Tagged("NOTE", text, true);
}

void Trace::Dump(const char* text)
{
    Tagged("DUMP", text, true);
}

void Trace::NoteCall(const char* name, const char* arguments)
{
    const String text =
        String(name ? name : "") + String("(") + String(arguments ? arguments : "") + String(")");
    Tagged("NOTE", text.Text(), true);
}

void Trace::Warning(const char* format, ...)
{
    if (!IsOn()) return;
    String message;
    va_list args;
    va_start(args, format);
    message.AppendFormatV(format, args);
    va_end(args);
    message.Truncate(32776);
    Tagged("WARNING", message.Text(), true);
}

void Trace::NoteMainOnly(const char* text)
{
    Tagged("NOTE", text, false);
}

void Trace::WriteLine(const char* text)
{
    if (!IsOn()) return;
    CriticalSectionGuard guard(TraceLock());
    PrepareFile();
    WriteMain(String(text ? text : "") + String("\r\n"));
}

void Trace::WriteReport(const char* title, bool withoutMemory)
{
    if (!IsOn()) return;
    CriticalSectionGuard guard(TraceLock());
    PrepareFile();
    WriteMain(String("\r\n") + CloseReportText(title, withoutMemory) + String("\r\n"));
}

void Trace::CpuTime(const char* text, int64_t ticks)
{
    if (!IsOn()) return;
    CriticalSectionGuard guard(TraceLock());
    PrepareFile();
    const unsigned long long us =
        (unsigned long long)((double)ticks / (double)PerformanceFrequency() * 1e6 + 0.5);
    WriteMain(Clock() + String::Format("  thread %u: cpu %llu us for '%s'\r\n", CurrentThreadId(), us,
                                       text ? text : ""));
}

namespace diag {

void TraceNote(const char* format, ...)
{
    if (!Trace::Exists() || !Trace::Instance().IsOn()) return;
    String text;
    va_list args;
    va_start(args, format);
    text.AppendFormatV(format, args);
    va_end(args);
    Trace::Instance().Note(text.Text());
}

} // namespace diag

} // namespace dovek5

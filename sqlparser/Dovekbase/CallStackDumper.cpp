#include "sqlparser/Dovekbase/CallStackDumper.h"

#include "sqlparser/Dovekbase/SystemInfo.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace dovek5 {

namespace {

String Demangled(const char* name)
{
    if (!name) return String();
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    String result(status == 0 && plain ? plain : name);
    std::free(plain);
    return result;
}

} // namespace

CallStackDumper::CallStackDumper() : FOptions(0x3F) {}

CallStackDumper::CallStackDumper(unsigned options, const char* symbolPath)
    : FOptions(options | (symbolPath ? OptionSymbolPath : 0)), FSymbolPath(symbolPath)
{
}

void CallStackDumper::LoadModules()
{
    FModulesLoaded = true;
    ReportSymbolSetup(FSymbolPath.Text(), FOptions, UserName().Text());
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* self = static_cast<CallStackDumper*>(data);
            uintptr_t size = 0;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD)
                    size = std::max<uintptr_t>(size, info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz);
            const char* image = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : "(main program)";
            const char* module = std::strrchr(image, '/');
            self->ReportModule(image, module ? module + 1 : image, info->dlpi_addr, size, 0, "-exported-",
                               image, 0);
            return 0;
        },
        this);
}

bool CallStackDumper::DumpThread(unsigned threadId)
{
    if (threadId && threadId != CurrentThreadId()) {
        WriteOutput("Walking the stack of another thread is not supported\n");
        return false;
    }
    if (!FModulesLoaded) LoadModules();
    void* frames[256];
    const int count = backtrace(frames, 256);
    int repetitions = 0;
    for (int i = 0; i < count; ++i) {
        const uintptr_t pc = reinterpret_cast<uintptr_t>(frames[i]);
        if (i > 0 && frames[i] == frames[i - 1]) {
            if (++repetitions > FMaxRepetitions) {
                ReportError("StackWalk64-Endless-Callstack!", 0, pc);
                break;
            }
        } else {
            repetitions = 0;
        }
        CallStackEntry entry;
        entry.offset = pc;
        Dl_info info;
        // A return address points behind the call; the address before it lies in the calling line.
        if (dladdr(reinterpret_cast<void*>(pc - (i ? 1 : 0)), &info)) {
            entry.moduleName = info.dli_fname ? info.dli_fname : "";
            entry.loadedImageName = entry.moduleName;
            entry.moduleBase = reinterpret_cast<uintptr_t>(info.dli_fbase);
            if (info.dli_sname) {
                entry.name = info.dli_sname;
                entry.undecoratedName = Demangled(info.dli_sname);
                entry.fullName = entry.undecoratedName;
            }
            entry.symbolType = "-exported-";
        } else {
            ReportError("SymGetSymFromAddr64", 0, pc);
        }
        ReportFrame(i == 0 ? CallStackEntryKind::First : CallStackEntryKind::Next, entry);
    }
    ReportFrame(CallStackEntryKind::Last, CallStackEntry());
    return true;
}

void CallStackDumper::ReportSymbolSetup(const char* searchPath, unsigned options, const char* userName)
{
    String text = String::Format("SymInit: Symbol-SearchPath: '%s', symOptions: %u, UserName: '%s'\n",
                                 searchPath ? searchPath : "", options, userName ? userName : "");
    const SystemName system = RunningSystem();
    text.AppendFormat("OS-Version: %u.%u.%u (%s) 0x%d-0x%d\n", system.major, system.minor, system.patch,
                      system.version.Text(), 0, 0);
    WriteOutput(text.Text());
}

void CallStackDumper::ReportModule(const char*, const char*, uintptr_t, uintptr_t, int, const char*,
                                   const char*, uint64_t)
{
}

void CallStackDumper::ReportFrame(CallStackEntryKind kind, const CallStackEntry& entry)
{
    if (kind == CallStackEntryKind::Last || !entry.offset) return;
    String name = entry.name.IsEmpty() ? String("(function-name not available)") : entry.name;
    if (!entry.undecoratedName.IsEmpty()) name = entry.undecoratedName;
    if (!entry.fullName.IsEmpty()) name = entry.fullName;
    String text;
    if (!entry.lineFile.IsEmpty()) {
        text = String::Format("%.1024s (%u): %.1024s\n", entry.lineFile.Text(), entry.line, name.Text());
    } else {
        const String module =
            entry.moduleName.IsEmpty() ? String("(module-name not available)") : entry.moduleName;
        text = String::Format("%p (%.1024s+0x%jx): %s: %.1024s\n", reinterpret_cast<void*>(entry.offset),
                              module.Text(), uintmax_t(entry.offset - entry.moduleBase),
                              "(filename not available)", name.Text());
    }
    WriteOutput(text.Text());
}

void CallStackDumper::ReportError(const char* function, int error, uintptr_t address)
{
    const String text = String::Format("ERROR: %s, GetLastError: %d (Address: %p)\n", function, error,
                                       reinterpret_cast<void*>(address));
    WriteOutput(text.Text());
}

void CallStackDumper::WriteOutput(const char* text)
{
    std::fputs(text, stderr);
}

// --- crash report ----------------------------------------------------------------------------------

namespace {

char g_crashPrefix[4096];
size_t g_crashPrefixLength = 0;
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Only async-signal-safe calls from here on.
void PutText(int fd, const char* text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    while (n) {
        const ssize_t w = ::write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= size_t(w);
    }
}

void PutNumber(int fd, uintmax_t value, unsigned base)
{
    char digits[32];
    int i = 31;
    digits[i] = 0;
    do {
        const unsigned d = unsigned(value % base);
        digits[--i] = char(d < 10 ? '0' + d : 'a' + d - 10);
        value /= base;
    } while (value);
    PutText(fd, digits + i);
}

void CrashHandler(int signal, siginfo_t* info, void*)
{
    char path[sizeof g_crashPrefix + 32];
    std::memcpy(path, g_crashPrefix, g_crashPrefixLength);
    size_t at = g_crashPrefixLength;
    char digits[24];
    int i = 23;
    digits[i] = 0;
    uintmax_t pid = uintmax_t(getpid());
    do {
        digits[--i] = char('0' + pid % 10);
        pid /= 10;
    } while (pid);
    for (const char* p = digits + i; *p;)
        path[at++] = *p++;
    for (const char* p = ".txt"; *p;)
        path[at++] = *p++;
    path[at] = 0;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        PutText(fd, "Dovek5 crash report\nsignal ");
        PutNumber(fd, uintmax_t(signal), 10);
        PutText(fd, "\nfault address 0x");
        PutNumber(fd, uintmax_t(reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr)), 16);
        PutText(fd, "\nbacktrace (module(+offset) [address]):\n");
        void* frames[64];
        const int n = backtrace(frames, 64);
        backtrace_symbols_fd(frames, n, fd);
        PutText(fd, "\nmodules:\n");
        const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
        if (maps >= 0) {
            char buffer[4096];
            for (ssize_t r; (r = ::read(maps, buffer, sizeof buffer)) > 0;)
                if (::write(fd, buffer, size_t(r)) != r) break;
            ::close(maps);
        }
        ::close(fd);
    }
    // The handler was reset on entry: the signal now takes its default action.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

bool InstallCrashReport(const char* folder)
{
    const size_t length = folder ? std::strlen(folder) : 0;
    static const char Name[] = "/dovek5-crash-";
    if (!length || length + sizeof Name >= sizeof g_crashPrefix) return false;
    std::memcpy(g_crashPrefix, folder, length);
    std::memcpy(g_crashPrefix + length, Name, sizeof Name);
    g_crashPrefixLength = length + sizeof Name - 1;
    // backtrace loads its unwinder on first use, which a signal handler must not do.
    void* warm[4];
    backtrace(warm, 4);
    static void* altStack = nullptr;
    const size_t stackSize = 1 << 16;
    if (!altStack) {
        altStack = mmap(nullptr, stackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (altStack == MAP_FAILED) {
            altStack = nullptr;
            return false;
        }
    }
    stack_t stack{};
    stack.ss_sp = altStack;
    stack.ss_size = stackSize;
    if (sigaltstack(&stack, nullptr) != 0) return false;
    struct sigaction action {};
    action.sa_sigaction = CrashHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : CrashSignals)
        if (sigaction(signal, &action, nullptr) != 0) return false;
    return true;
}

} // namespace dovek5

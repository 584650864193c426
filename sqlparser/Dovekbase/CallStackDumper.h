#pragma once
// Writes the call stack of the current thread as text, one frame a line with its module and the offset
// in it (for addr2line), through overridable callbacks; and an opt-in crash report. Stacks of other
// threads are not supported: no symbol server or debugger library is involved.

#include "sqlparser/Dovekbase/String.h"

#include <cstdint>

namespace dovek5 {

struct CallStackEntry {
    uintptr_t offset = 0; // the program counter
    String name;
    String undecoratedName;
    String fullName;
    unsigned line = 0;
    String lineFile;
    String symbolType;
    String moduleName;
    uintptr_t moduleBase = 0;
    String loadedImageName;
};

enum class CallStackEntryKind { First, Next, Last };

class CallStackDumper {
public:
    static constexpr unsigned OptionFileVersion = 0x08;
    static constexpr unsigned OptionSymbolPath = 0x10;

    CallStackDumper();
    CallStackDumper(unsigned options, const char* symbolPath);
    virtual ~CallStackDumper() = default;

    // Walks the calling thread's stack (threadId 0 or the caller's own id); false for another thread.
    bool DumpThread(unsigned threadId = 0);

protected:
    virtual void ReportSymbolSetup(const char* searchPath, unsigned options, const char* userName);
    virtual void ReportModule(const char* image, const char* module, uintptr_t base, uintptr_t size,
                              int result, const char* symbolType, const char* loadedImage,
                              uint64_t fileVersion);
    virtual void ReportFrame(CallStackEntryKind kind, const CallStackEntry& entry);
    virtual void ReportError(const char* function, int error, uintptr_t address);
    // Standard error by default.
    virtual void WriteOutput(const char* text);

private:
    void LoadModules();
    unsigned FOptions;
    String FSymbolPath;
    bool FModulesLoaded = false;
    int FMaxRepetitions = 1000;
};

// From now on, a crash by SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT writes "dovek5-crash-<pid>.txt"
// (new, private, never through a link) into the folder, with the backtrace and the module map, then
// dies by the same signal. Opt-in: the host and sanitizers own the signals otherwise. False when the
// folder name is too long or the handlers cannot be set.
bool InstallCrashReport(const char* folder);

} // namespace dovek5

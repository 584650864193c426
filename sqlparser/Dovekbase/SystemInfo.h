#pragma once
// What the library asks of the operating system: the system's name for report headers, the version
// tables the trace and report code know (kept pure, on a record that can be filled by hand), error
// texts, the command line and its splitting by the Windows rules, and a runner for child processes.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

// The version record the Windows version tests read. On Linux the platform is 0 (no Windows), so
// every code is 0 and every test false unless a record is injected.
struct WindowsVersionRecord {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
    unsigned platformId = 0; // 1 the 9x family, 2 NT, 3 CE
    String servicePack;
    unsigned suiteMask = 0;
    unsigned productType = 0; // of the version record: 1 workstation
    bool read = false;
};

void ReadWindowsVersion();
const WindowsVersionRecord& WindowsVersionInfo();
// Replaces the record and the cached product type (for tests and for hosts that know better).
void InjectWindowsVersion(const WindowsVersionRecord& record, unsigned cachedProductType);
unsigned WindowsVersionCode();
String& WindowsVersionName(String& out);
String& WindowsEditionName(String& out);
unsigned WindowsProductType();
int ServicePackNumber();
bool IsMediaCenter();
bool IsWindows95Family();
bool IsWindows98Family();
bool IsWindowsNtAbove4();
bool IsWindowsNtAbove50();
bool IsWindowsNt52();
bool IsWindowsXp();
bool IsWindowsXpHome();
bool IsWindowsXpProfessional();
bool IsWindowsXpSp2();
bool IsWindowsVista();
bool IsWindowsVistaHome();
bool IsWindowsVistaBusiness();
bool IsWindowsVistaEnterprise();
bool IsWindowsVistaUltimate();
bool IsWindowsCe();

// The running system as uname names it: name, release and version.
struct SystemName {
    String name;
    String release;
    String version;
    unsigned major = 0, minor = 0, patch = 0;
};
SystemName RunningSystem();
String ComputerName();
String UserName();
unsigned CurrentThreadId();

// The system's text for an error number, without trailing blanks, line breaks and dots.
String SystemErrorText(int code);
String& SystemErrorText(String& out, int code);
// The text for errno, as the system gives it.
String& LastErrorText(String& out);

// The process command line, its arguments quoted by the Windows rules.
String& CommandLineText(String& out);
// One pass of the Windows splitting rules: counts when table and area are null, fills them otherwise.
// argumentCount counts the closing null entry; characterCount one terminator per argument.
void ParseCommandLine(const char* text, char** table, char* area, int& argumentCount, int& characterCount);
// Splits a command line; block (the pointer table, then the characters) is freed with free().
int SplitCommandLine(const char* text, int& argc, char**& block);

// The status text RunProcess adds for an exit code: empty for 0, else "\n\n<code>" with an explanation
// of its three top bits.
String ExitCodeStatusText(int code);

// Runs a command line (split by the Windows rules, no shell) with its standard output and error sent to
// private temporary files, waits for it and collects both, trimmed. Returns 0 when the child ran and its
// exit code was obtained (a child killed by signal n exits with 128 + n), -1 when it could not be
// started or waited for. title and show have no meaning without a console window.
int RunProcess(const String& command, const String& title, bool show, String& out, String& err,
               int& exitCode);

} // namespace dovek5

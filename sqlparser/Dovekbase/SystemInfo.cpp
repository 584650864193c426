#include "sqlparser/Dovekbase/SystemInfo.h"

#include "sqlparser/Dovekbase/CharClass.h"
#include "sqlparser/Dovekbase/FilePath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <pwd.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h> // environ too

namespace dovek5 {

namespace {

WindowsVersionRecord g_version;
unsigned g_productType = 0;

bool InRange(unsigned v, unsigned low, unsigned high)
{
    return v >= low && v <= high;
}

} // namespace

void ReadWindowsVersion()
{
    // Not Windows: the record stays zeroed, so every code is 0 and every test false.
    g_version = WindowsVersionRecord();
    g_productType = 0;
    g_version.read = true;
}

const WindowsVersionRecord& WindowsVersionInfo()
{
    return g_version;
}

void InjectWindowsVersion(const WindowsVersionRecord& record, unsigned cachedProductType)
{
    g_version = record;
    g_version.read = true;
    g_productType = cachedProductType;
}

unsigned WindowsProductType()
{
    // The product-information call does not exist here: only an injected type is known.
    return g_productType;
}

unsigned WindowsVersionCode()
{
    const WindowsVersionRecord& v = g_version;
    const unsigned build = v.build & 0xFFFF;
    if (v.platformId == 1) {
        if (v.major != 4) return 0;
        if (v.minor < 10) {
            if (build == 950) return 1;
            if (InRange(build, 951, 1080)) return 2;
            return build > 1080 ? 3 : 0;
        }
        if (v.minor == 10) {
            if (build == 1998) return 4;
            if (InRange(build, 1999, 2182)) return 5;
            return build > 2182 ? 6 : 0;
        }
        return v.minor == 90 ? 7 : 0;
    }
    if (v.platformId == 2) {
        if (v.major == 3) return v.minor == 51 ? 101 : 0;
        if (v.major == 4) return v.minor == 0 ? 102 : 0;
        if (v.major == 5) return v.minor <= 2 ? 103 + v.minor : 0;
        if (v.major == 6 && v.minor == 0) {
            WindowsProductType();
            return 106;
        }
        if (v.major == 6 && v.minor == 1) return 107;
        return 0;
    }
    return v.platformId == 3 ? 201 : 0;
}

String& WindowsVersionName(String& out)
{
    static constexpr struct {
        unsigned code;
        const char* name;
    } Names[] = {{1, "Windows 95"},      {2, "Windows 95 SP1"},    {3, "Windows 95 OSR2"},
                 {4, "Windows 98"},      {5, "Windows 98 SP1"},    {6, "Windows 98 SE"},
                 {7, "Windows ME"},      {101, "Windows NT 3.51"}, {102, "Windows NT 4"},
                 {103, "Windows 2000"},  {104, "Windows XP"},      {105, "Windows Server 2003"},
                 {106, "Windows Vista"}, {107, "Windows 7"},       {201, "Windows CE"}};
    out = "unknown Windows version";
    const unsigned code = WindowsVersionCode();
    for (const auto& n : Names)
        if (n.code == code) out = n.name;
    return out;
}

String& WindowsEditionName(String& out)
{
    static constexpr const char* Editions[] = {
        "An unknown product",
        "Ultimate Edition",
        "Home Basic Edition",
        "Home Premium Edition",
        "Enterprise Edition",
        "Home Basic Edition",
        "Business Edition",
        "Server Standard Edition (full installation)",
        "Server Datacenter Edition (full installation)",
        "Small Business Server",
        "Server Enterprise Edition (full installation)",
        "Starter Edition",
        "Server Datacenter Edition (core installation)",
        "Server Standard Edition (core installation)",
        "Server Enterprise Edition (core installation)",
        "Server Enterprise Edition for Itanium-based Systems",
        "Business Edition",
        "Web Server Edition",
        "Cluster Server Edition",
        "Home Server Edition",
        "Storage Server Express Edition",
        "Storage Server Standard Edition",
        "Storage Server Workgroup Edition",
        "Storage Server Enterprise Edition",
        "Server for Small Business Edition",
        "Small Business Server Premium Edition",
        "Home Premium Edition",
        "Enterprise Edition",
        "Ultimate Edition",
    };
    out = g_productType < sizeof Editions / sizeof *Editions ? Editions[g_productType] : "";
    return out;
}

int ServicePackNumber()
{
    const char* t = g_version.servicePack.Text();
    for (unsigned i = 0; i < 128 && t[i]; ++i)
        if (chars::IsDigit(t[i])) return int(String(t + i).ToLong());
    return 0;
}

bool IsMediaCenter()
{
    return false;
}

bool IsWindows95Family()
{
    return g_version.platformId == 1 && g_version.major == 4 && g_version.minor < 10;
}

bool IsWindows98Family()
{
    return g_version.platformId == 1 && g_version.major == 4 && g_version.minor > 9;
}

bool IsWindowsNtAbove4()
{
    return g_version.platformId == 2 && g_version.major > 4;
}

bool IsWindowsNtAbove50()
{
    return g_version.platformId == 2 &&
           (g_version.major > 5 || (g_version.major == 5 && g_version.minor > 0));
}

bool IsWindowsNt52()
{
    return g_version.platformId == 2 && g_version.major == 5 && g_version.minor == 2;
}

bool IsWindowsXp()
{
    return WindowsVersionCode() == 104;
}

bool IsWindowsXpHome()
{
    return IsWindowsXp() && (g_version.suiteMask & 0x200);
}

bool IsWindowsXpProfessional()
{
    return IsWindowsXp() && g_version.productType == 1 && !(g_version.suiteMask & 0x200);
}

bool IsWindowsXpSp2()
{
    return IsWindowsXp() && ServicePackNumber() == 2;
}

bool IsWindowsVista()
{
    return WindowsVersionCode() == 106;
}

namespace {

bool VistaWith(std::initializer_list<unsigned> types)
{
    if (!IsWindowsVista()) return false;
    for (unsigned t : types)
        if (g_productType == t) return true;
    return false;
}

} // namespace

bool IsWindowsVistaHome()
{
    return VistaWith({2, 3, 5, 19, 26});
}

bool IsWindowsVistaBusiness()
{
    return VistaWith({6, 16});
}

bool IsWindowsVistaEnterprise()
{
    return VistaWith({4, 10, 14, 15, 27});
}

bool IsWindowsVistaUltimate()
{
    return VistaWith({1, 28});
}

bool IsWindowsCe()
{
    return WindowsVersionCode() == 201;
}

SystemName RunningSystem()
{
    SystemName system;
    utsname u;
    if (uname(&u) != 0) return system;
    system.name = u.sysname;
    system.release = u.release;
    system.version = u.version;
    const String release(u.release);
    system.major = unsigned(release.Word(0, ".-").ToLong());
    system.minor = unsigned(release.Word(1, ".-").ToLong());
    system.patch = unsigned(release.Word(2, ".-").ToLong());
    return system;
}

String ComputerName()
{
    char buffer[256] = {};
    gethostname(buffer, sizeof buffer - 1);
    return String(buffer);
}

String UserName()
{
    char buffer[1024];
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return String(found->pw_name);
    const char* user = std::getenv("USER");
    return String(user ? user : "");
}

unsigned CurrentThreadId()
{
    return unsigned(syscall(SYS_gettid));
}

String SystemErrorText(int code)
{
    String text;
    return SystemErrorText(text, code);
}

String& SystemErrorText(String& out, int code)
{
    char buffer[256];
    // The GNU form returns the text, which may or may not be in the buffer.
    out = strerror_r(code, buffer, sizeof buffer);
    out.TrimRight(" \n\r.");
    return out;
}

String& LastErrorText(String& out)
{
    char buffer[256];
    out = strerror_r(errno, buffer, sizeof buffer);
    return out;
}

String& CommandLineText(String& out)
{
    out.Clear();
    FilePath cmdline("/proc/self/cmdline");
    const String raw = cmdline.ReadBytes();
    const char* t = raw.Text();
    // The data ends in four zero bytes of its own.
    const unsigned end = raw.Length() >= 4 ? raw.Length() - 4 : 0;
    for (unsigned i = 0; i < end;) {
        const unsigned length = unsigned(strnlen(t + i, end - i));
        const String argument(t + i, length);
        if (i) out += ' ';
        if (argument.IsEmpty() || argument.FindFirstOf(" \t\"") >= 0) {
            // Quoted by the rules ParseCommandLine reads: backslashes before a quote are doubled.
            out += '"';
            unsigned slashes = 0;
            for (unsigned k = 0; k < argument.Length(); ++k) {
                const char c = argument.Text()[k];
                if (c == '\\') {
                    ++slashes;
                    continue;
                }
                out.AppendRepeated('\\', c == '"' ? 2 * slashes + 1 : slashes);
                slashes = 0;
                out += c;
            }
            out.AppendRepeated('\\', 2 * slashes);
            out += '"';
        } else {
            out += argument;
        }
        i += length + 1;
    }
    return out;
}

void ParseCommandLine(const char* text, char** table, char* area, int& argumentCount, int& characterCount)
{
    const char* p = text ? text : "";
    argumentCount = 0;
    characterCount = 0;
    auto keep = [&](char c) {
        if (area) *area++ = c;
        ++characterCount;
    };
    auto startArgument = [&] {
        if (table) *table++ = area;
        ++argumentCount;
    };
    // The program name: quoted text as it stands, or everything up to a blank or tab.
    startArgument();
    if (*p == '"') {
        ++p;
        while (*p && *p != '"')
            keep(*p++);
        if (*p == '"') ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t')
            keep(*p++);
        if (*p) ++p;
    }
    keep('\0');
    bool inQuotes = false;
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p) break;
        startArgument();
        for (;;) {
            unsigned slashes = 0;
            while (*p == '\\') {
                ++slashes;
                ++p;
            }
            bool copy = true;
            if (*p == '"') {
                if (slashes % 2 == 0) {
                    if (inQuotes && p[1] == '"')
                        ++p; // a doubled quote inside quotes is a literal quote
                    else
                        copy = false;
                    inQuotes = !inQuotes;
                }
                slashes /= 2;
            }
            while (slashes--)
                keep('\\');
            if (!*p || (!inQuotes && (*p == ' ' || *p == '\t'))) break;
            if (copy) keep(*p);
            ++p;
        }
        keep('\0');
    }
    if (table) *table = nullptr;
    ++argumentCount; // the closing null entry
}

int SplitCommandLine(const char* text, int& argc, char**& block)
{
    int arguments, characters;
    ParseCommandLine(text, nullptr, nullptr, arguments, characters);
    size_t size = sizeof(char*) * size_t(arguments) + size_t(characters);
    size = size ? (size + 7) & ~size_t(7) : 8;
    block = static_cast<char**>(std::malloc(size));
    if (!block) {
        argc = 0;
        return 0;
    }
    ParseCommandLine(text, block, reinterpret_cast<char*>(block + arguments), arguments, characters);
    argc = arguments - 1;
    return argc;
}

String ExitCodeStatusText(int code)
{
    if (code == 0) return String();
    const unsigned u = unsigned(code);
    String text = String::Format("\n\n%d", code);
    if (u & 0xE0000000u) {
        text += " (";
        if (u & 0x20000000u) text += "USER ";
        const unsigned severity = u >> 30;
        text += severity == 3 ? "ERROR" : severity == 2 ? "WARNING" : severity == 1 ? "INFO" : "SUCCESS";
        text.AppendFormat(" CODE %u)", u & 0x0FFFFFFFu);
    }
    return text;
}

namespace {

// A private folder for the child's streams and the three files in it, removed on every path.
class ChildFiles {
public:
    ChildFiles()
    {
        const char* tmp = std::getenv("TMPDIR");
        String pattern(tmp && *tmp ? tmp : "/tmp");
        pattern += "/dovek5-run-XXXXXX";
        char* dir = mkdtemp(pattern.Buffer());
        if (!dir) return;
        FFolder = dir;
        for (int i = 0; i < 3; ++i) {
            static constexpr const char* Names[] = {"/out", "/err", "/in"};
            const String path = FFolder + String(Names[i]);
            FFds[i] = ::open(path.Text(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        }
    }
    ~ChildFiles()
    {
        CloseAll();
        for (const char* name : {"/out", "/err", "/in"})
            ::unlink((FFolder + String(name)).Text());
        if (!FFolder.IsEmpty()) ::rmdir(FFolder.Text());
    }
    bool Ready() const { return FFds[0] >= 0 && FFds[1] >= 0 && FFds[2] >= 0; }
    int Fd(int i) const { return FFds[i]; }
    void CloseAll()
    {
        for (int& fd : FFds) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
    }
    String Read(const char* name) const
    {
        FilePath path(FFolder + String(name));
        String text = path.ReadText();
        text.TrimRight(" \t\r\n");
        return text;
    }

private:
    String FFolder;
    int FFds[3] = {-1, -1, -1};
};

} // namespace

int RunProcess(const String& command, const String& title, bool show, String& out, String& err, int& exitCode)
{
    (void)title;
    (void)show;
    out.Clear();
    err.Clear();
    ChildFiles files;
    if (!files.Ready()) {
        err.AppendFormat("ERROR: CreateProcess returns %s", SystemErrorText(errno).Text());
        return -1;
    }
    int argc = 0;
    char** argv = nullptr;
    SplitCommandLine(command.Text(), argc, argv);
    if (!argv || argc < 1 || !argv[0][0]) {
        std::free(argv);
        err.AppendFormat("ERROR: CreateProcess returns %s", SystemErrorText(ENOENT).Text());
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, files.Fd(2), 0);
    posix_spawn_file_actions_adddup2(&actions, files.Fd(0), 1);
    posix_spawn_file_actions_adddup2(&actions, files.Fd(1), 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    std::free(argv);
    files.CloseAll();
    if (rc != 0) {
        err.AppendFormat("ERROR: CreateProcess returns %s", SystemErrorText(rc).Text());
        return -1;
    }
    int result = 0;
    String status;
    int wstatus = 0;
    pid_t waited;
    while ((waited = waitpid(pid, &wstatus, 0)) < 0 && errno == EINTR) {
    }
    if (waited < 0) {
        status.AppendFormat("ERROR: WaitForSingleObject returns %s", SystemErrorText(errno).Text());
        result = -1;
    } else {
        exitCode = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        status = ExitCodeStatusText(exitCode);
    }
    out = files.Read("/out");
    // The child's own error text first, then what became of it.
    err = files.Read("/err");
    err += status;
    return result;
}

} // namespace dovek5

#include "sqlparser/Dovekbase/Pipe.h"

#include "sqlparser/Dovekbase/Date.h"
#include "sqlparser/Dovekbase/SystemInfo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace dovek5 {

namespace {

constexpr const char* PipePrefix = "\\\\.\\pipe\\";
constexpr unsigned ErrorFileNotFound = 2;
constexpr unsigned ErrorBrokenPipe = 109;
constexpr unsigned ErrorAlreadyExists = 183;
constexpr unsigned ErrorPipeBusy = 231;
constexpr unsigned ErrorNoData = 232;
constexpr unsigned ErrorPipeNotConnected = 233;
constexpr int BusyRetries = 50;

// The codes the log lines print for the errors of the socket calls.
unsigned PipeErrorCode(int error)
{
    switch (error) {
    case ENOENT:
    case ECONNREFUSED:
        return ErrorFileNotFound;
    case EPIPE:
    case ECONNRESET:
        return ErrorBrokenPipe;
    case EADDRINUSE:
        return ErrorAlreadyExists;
    case EAGAIN:
        return ErrorPipeBusy;
    case ENOTCONN:
        return ErrorPipeNotConnected;
    default:
        return unsigned(error);
    }
}

String PipeFailureSuffix(unsigned code)
{
    if (code == ErrorBrokenPipe) return String(" - Broken pipe");
    if (code == ErrorPipeNotConnected) return String(" - No process on other end of pipe");
    return String();
}

void SleepMs(int ms)
{
    timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// The socket address of a pipe name; false when it does not fit or no private folder can be had.
bool PipeAddress(const String& name, sockaddr_un& address)
{
    const String folder = PipeFolder();
    if (folder.IsEmpty()) return false;
    String file(name);
    file.TranslateCharsInPlace("/_\\_");
    const String path = folder + String("/") + file;
    if (file.IsEmpty() || path.Length() >= sizeof address.sun_path) return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.Text(), path.Length());
    return true;
}

bool PeerIsSameUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

// Receives one whole message of any size; false with errno on failure, and with errno 0 when the
// other end closed without sending.
bool ReceiveMessage(int fd, String& message)
{
    message.Clear();
    for (;;) {
        const ssize_t size = recv(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC);
        if (size < 0 && errno == EINTR) continue;
        if (size < 0) return false;
        if (size == 0) {
            char probe;
            if (recv(fd, &probe, 0, 0) == 0) {
                errno = 0;
                return false;
            }
        }
        message.Reserve(unsigned(size));
        const ssize_t n = recv(fd, message.Buffer(), size_t(size) + 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        message.SetLength(unsigned(n));
        return true;
    }
}

String SizeOf(const String& text)
{
    return String::Format("%u bytes", text.Length());
}

} // namespace

void PipeLog(const String& text)
{
    String clock;
    Date(Date::Now).Format(clock, "hh:mm:ss");
    const String line = clock + String(": ") + text + String("\n");
    std::fwrite(line.Text(), 1, line.Length(), stderr);
}

String PipeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    String folder = runtime && *runtime ? String(runtime) + String("/dovek5-pipes")
                                        : String::Format("/tmp/dovek5-pipes-%u", unsigned(getuid()));
    if (::mkdir(folder.Text(), 0700) != 0 && errno != EEXIST) return String();
    struct stat record;
    // Only a real folder of this user that nobody else may enter.
    if (lstat(folder.Text(), &record) != 0 || !S_ISDIR(record.st_mode) || record.st_uid != getuid() ||
        (record.st_mode & 077))
        return String();
    return folder;
}

ServerPipe::ServerPipe(const String& name) : FName(name), FPath(String(PipePrefix) + name)
{
    create_pipe();
}

ServerPipe::~ServerPipe()
{
    Disconnect();
    if (FListener >= 0) {
        ::close(FListener);
        sockaddr_un address;
        if (PipeAddress(FName, address)) ::unlink(address.sun_path);
    }
}

void ServerPipe::create_pipe()
{
    const String head = String("..<ServerPipe::create_pipe()> CreateNamedPipe ") + FPath;
    sockaddr_un address;
    if (!PipeAddress(FName, address)) {
        FLastError = ErrorFileNotFound;
        PipeLog(head + String::Format(" - rc %u", FLastError));
        return;
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        FLastError = PipeErrorCode(errno);
        PipeLog(head + String::Format(" - rc %u", FLastError));
        return;
    }
    int rc = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (rc != 0 && errno == EADDRINUSE) {
        // A socket left by a process that is gone is taken over; a live one is another server's.
        const int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        const bool alive = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(probe);
        if (!alive) {
            ::unlink(address.sun_path);
            rc = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        } else {
            errno = EADDRINUSE;
        }
    }
    if (rc != 0 || listen(fd, 100) != 0) {
        FLastError = PipeErrorCode(errno);
        ::close(fd);
        if (FLastError == ErrorAlreadyExists)
            PipeLog(head + String(" - Pipe already exists"));
        else if (FLastError == ErrorPipeBusy)
            PipeLog(head + String(" - All pipe instances are busy"));
        else
            PipeLog(head + String::Format(" - rc %u", FLastError));
        return;
    }
    FListener = fd;
    PipeLog(head + String(" ok"));
}

void ServerPipe::Disconnect()
{
    if (FClient >= 0) ::close(FClient);
    FClient = -1;
}

bool ServerPipe::GetRequest(String& request)
{
    request.Clear();
    if (FListener < 0) create_pipe();
    if (FListener < 0) return false;
    Disconnect();
    for (;;) {
        const int client = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            FLastError = PipeErrorCode(errno);
            return false;
        }
        if (!PeerIsSameUser(client)) {
            PipeLog(String("..<ServerPipe::GetRequest> ") + FPath +
                    String(" - a client of another user refused"));
            ::close(client);
            continue;
        }
        FClient = client;
        break;
    }
    String message;
    if (!ReceiveMessage(FClient, message)) {
        FLastError = errno ? PipeErrorCode(errno) : ErrorBrokenPipe;
        if (FLastError != ErrorPipeNotConnected && FLastError != ErrorBrokenPipe && FLastError != ErrorNoData)
            PipeLog(String("..<ServerPipe::GetRequest> ReadFile ") + FPath +
                    String::Format(" - rc : %u", FLastError));
        Disconnect();
        return false;
    }
    PipeLog(String("..<ServerPipe::GetRequest> ReadFile ") + FPath + String(" : ") + SizeOf(message));
    const int bar = message.FindChar('|');
    if (bar < 0) {
        FSender = message;
    } else {
        FSender = message.Left(unsigned(bar));
        request = message.Mid(bar + 1);
    }
    return true;
}

bool ServerPipe::Answer(const String& reply)
{
    if (FListener < 0 || FClient < 0) return false;
    if (reply.IsEmpty()) {
        Disconnect();
        return true;
    }
    bool ok = false;
    const ssize_t n = send(FClient, reply.Text(), reply.Length(), MSG_NOSIGNAL);
    if (n < 0) {
        FLastError = PipeErrorCode(errno);
        PipeLog(String("..<ServerPipe::Answer> WriteFile ") + FPath +
                String::Format(" - rc : %u", FLastError) + PipeFailureSuffix(FLastError));
    } else if (size_t(n) < reply.Length()) {
        PipeLog(String("..<ServerPipe::Answer> Insufficient buffer space"));
    } else {
        PipeLog(String("..<ServerPipe::Answer> to ") + FSender + String(" : ") + SizeOf(reply));
        ok = true;
    }
    Disconnect();
    return ok;
}

ClientPipe::ClientPipe(const String& serverName, const String& ownName)
    : FServerName(serverName), FServerPath(String(PipePrefix) + serverName),
      FOwnPath(String(PipePrefix) + ownName)
{
}

ClientPipe::~ClientPipe()
{
    Close();
}

void ClientPipe::Close()
{
    if (FSocket >= 0) ::close(FSocket);
    FSocket = -1;
}

bool ClientPipe::write(const String& message, bool keepOpen, int waitMs)
{
    Close();
    sockaddr_un address;
    if (!PipeAddress(FServerName, address)) {
        PipeLog(String("..<ClientPipe::write> CreateFile ") + FServerPath + String(" : ") +
                SystemErrorText(ENAMETOOLONG));
        return false;
    }
    int budget = waitMs < 0 ? MaxWaitMs : waitMs;
    int busy = 0;
    for (;;) {
        FSocket = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (FSocket >= 0 && connect(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            break;
        const int error = errno;
        Close();
        const unsigned code = PipeErrorCode(error);
        if (code == ErrorPipeBusy && ++busy <= BusyRetries) {
            SleepMs(100);
            continue;
        }
        if (code == ErrorFileNotFound && budget > 0) {
            const int step = budget > 1000 ? 1000 : budget;
            SleepMs(step);
            budget -= step;
            continue;
        }
        if (code != ErrorFileNotFound)
            PipeLog(String("..<ClientPipe::write> CreateFile ") + FServerPath + String(" : ") +
                    SystemErrorText(error));
        return false;
    }
    if (!PeerIsSameUser(FSocket)) {
        PipeLog(String("..<ClientPipe::write> CreateFile ") + FServerPath +
                String(" : a server of another user"));
        Close();
        return false;
    }
    const String data = FOwnPath + String("|") + message;
    bool ok = false;
    const ssize_t n = send(FSocket, data.Text(), data.Length(), MSG_NOSIGNAL);
    if (n < 0) {
        const unsigned code = PipeErrorCode(errno);
        PipeLog(String("..<ClientPipe::write> WriteFile ") + FServerPath +
                String::Format(" - rc : %u", code) + PipeFailureSuffix(code));
    } else if (size_t(n) < data.Length()) {
        PipeLog(String("..<ClientPipe::write> Insufficient buffer space"));
    } else {
        PipeLog(String("..<ClientPipe::write> sent to ") + FServerPath + String(" : ") + SizeOf(data));
        ok = true;
    }
    if (!(keepOpen && ok)) Close();
    return ok;
}

bool ClientPipe::Request(const String& message, String& reply, int waitMs)
{
    reply.Clear();
    if (!write(message, true, waitMs)) return false;
    const bool ok = ReceiveMessage(FSocket, reply);
    if (ok) {
        PipeLog(String("..<ClientPipe::Request> ReadFile from ") + FServerPath + String(" : ") +
                SizeOf(reply));
    } else {
        const unsigned code = errno ? PipeErrorCode(errno) : ErrorBrokenPipe;
        if (code != ErrorPipeNotConnected && code != ErrorBrokenPipe && code != ErrorNoData)
            PipeLog(String("..<ClientPipe::Request> ReadFile ") + FServerPath +
                    String::Format(" - rc : %u", code));
    }
    Close();
    return ok;
}

} // namespace dovek5

#include "core/ExplorerNotifier.h"

#include "core/PathMacros.h"
#include "core/PathTools.h"
#include "core/QuilLog.h"
#include "platform/rtl/MainThread.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

std::uint32_t WatchMaskOf(std::uint32_t filter)
{
    using namespace ExplorerChange;
    std::uint32_t mask = 0;
    if (filter & (FileName | DirName)) mask |= kNameEvents;
    if (filter & Creation) mask |= IN_CREATE;
    if (filter & (Attributes | Security)) mask |= IN_ATTRIB;
    if (filter & (Size | LastWrite)) mask |= IN_MODIFY;
    if (filter & LastWrite) mask |= IN_CLOSE_WRITE;
    if (filter & LastAccess) mask |= IN_ACCESS;
    return mask;
}

// The filter kinds one event stands for; a name event counts for files or for folders only.
std::uint32_t KindsOf(std::uint32_t eventMask)
{
    using namespace ExplorerChange;
    std::uint32_t kinds = 0;
    if (eventMask & kNameEvents) kinds |= (eventMask & IN_ISDIR) ? DirName : FileName;
    if (eventMask & IN_CREATE) kinds |= Creation;
    if (eventMask & IN_ATTRIB) kinds |= Attributes | Security;
    if (eventMask & IN_MODIFY) kinds |= Size | LastWrite;
    if (eventMask & IN_CLOSE_WRITE) kinds |= LastWrite;
    if (eventMask & IN_ACCESS) kinds |= LastAccess;
    return kinds;
}

QString SystemErrorText(int code)
{
    return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(code))).arg(code);
}

std::function<QString()>& UserPackageFolderSource()
{
    static std::function<QString()> source;
    return source;
}

} // namespace

// ---- TExplorerNotifierThread ----

TExplorerNotifierThread::TExplorerNotifierThread(const QString& folder, std::uint32_t filter)
    : FFilter(filter)
{
    // A filter without any change kind cannot be watched.
    if (WatchMaskOf(filter) == 0) {
        FErrorCode = EINVAL;
        return;
    }
    FHandle = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (FHandle < 0) {
        FErrorCode = errno;
        return;
    }
    const QByteArray path = QFile::encodeName(PathWithSlashes(folder));
    FWatch = inotify_add_watch(FHandle, path.constData(), WatchMaskOf(filter) | IN_ONLYDIR);
    if (FWatch < 0) {
        FErrorCode = errno;
        ::close(FHandle);
        FHandle = -1;
        return;
    }
    FStopEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FStopEvent < 0) {
        FErrorCode = errno;
        ::close(FHandle);
        FHandle = -1;
    }
}

TExplorerNotifierThread::~TExplorerNotifierThread()
{
    if (isRunning()) {
        Terminate();
        wait();
    }
    if (FHandle >= 0) ::close(FHandle);
    if (FStopEvent >= 0) ::close(FStopEvent);
}

void TExplorerNotifierThread::SetOnChange(std::function<void()> onChange)
{
    QMutexLocker lock(&FOnChangeLock);
    FOnChange = std::move(onChange);
}

void TExplorerNotifierThread::Terminate()
{
    FTerminated = true;
    if (FStopEvent >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(FStopEvent, &one, sizeof one);
    }
}

bool TExplorerNotifierThread::ReadEvents(bool& matched)
{
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t length = ::read(FHandle, buffer, sizeof buffer);
        if (length < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) return true;
            FErrorCode = errno;
            return false;
        }
        if (length == 0) return true;
        for (ssize_t pos = 0; pos < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + pos);
            pos += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Events were lost: anything may have changed.
            if (event->mask & IN_Q_OVERFLOW) matched = true;
            // The folder itself is gone; no further notification can come.
            if (event->mask & IN_IGNORED) {
                FErrorCode = ENOENT;
                return false;
            }
            if (KindsOf(event->mask) & FFilter) matched = true;
        }
    }
}

void TExplorerNotifierThread::run()
{
    while (!FTerminated) {
        pollfd fds[2] = {{FHandle, POLLIN, 0}, {FStopEvent, POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            FErrorCode = errno;
            break;
        }
        if (fds[1].revents != 0 || FTerminated) break;
        if (fds[0].revents & (POLLERR | POLLNVAL)) {
            FErrorCode = EIO;
            break;
        }
        bool matched = false;
        const bool goesOn = ReadEvents(matched);
        if (matched && !FTerminated) DoChange();
        if (!goesOn) break;
    }
    // The handles stay open until the object goes: Terminate may still write to the stop event.
    FFinished = true;
}

void TExplorerNotifierThread::DoChange()
{
    {
        QMutexLocker lock(&FOnChangeLock);
        if (!FOnChange) return;
    }
    // Looked up again on the GUI thread: the owner may have disconnected while this call waited.
    rtl::Synchronize([this] {
        std::function<void()> onChange;
        {
            QMutexLocker lock(&FOnChangeLock);
            onChange = FOnChange;
        }
        if (onChange) onChange();
    });
}

// ---- TExplorerNotifier ----

TExplorerNotifier::TExplorerNotifier() = default;

TExplorerNotifier::~TExplorerNotifier()
{
    if (FTimer) FTimer->disconnect();
    StopWatching();
}

void TExplorerNotifier::SetActive(bool active)
{
    if (active == FActive) return;
    FActive = active;
    StopWatching();
    if (active) StartWatching();
}

void TExplorerNotifier::StopWatching()
{
    // Disconnect every thread first, so no change arrives while the others are being stopped.
    for (auto it = FThreads.rbegin(); it != FThreads.rend(); ++it) {
        (*it)->SetOnChange(nullptr);
        if (!(*it)->GetFinished()) (*it)->Terminate();
    }
    // A worker may be waiting for the GUI thread: serve it while waiting for the threads to end.
    const auto allFinished = [this] {
        for (auto* thread : FThreads)
            if (!thread->GetFinished()) return false;
        return true;
    };
    if (rtl::IsMainThread()) rtl::WaitServing(allFinished, 5);
    while (!FThreads.empty()) {
        TExplorerNotifierThread* thread = FThreads.back();
        FThreads.pop_back();
        thread->wait();
        delete thread;
    }
}

void TExplorerNotifier::FolderChange()
{
    if (!FTimer) {
        FTimer = std::make_unique<QTimer>();
        FTimer->setSingleShot(true);
        QObject::connect(FTimer.get(), &QTimer::timeout, [this] { DebounceElapsed(); });
    }
    // Changes during the interval do not restart it.
    if (FTimer->isActive()) return;
    FTimer->start(FDebounceInterval);
}

void TExplorerNotifier::DebounceElapsed()
{
    if (OnFolderChanged) OnFolderChanged(this);
}

void AddFolderWatch(TExplorerNotifier* notifier, const QString& folder, std::uint32_t filter)
{
    if (!notifier || !QFileInfo(PathWithSlashes(folder)).isDir()) return;
    TExplorerNotifierThread* thread = CreateWatchThread(notifier, folder, filter);
    if (!thread) return;
    thread->SetOnChange([notifier] { notifier->FolderChange(); });
    notifier->FThreads.push_back(thread);
    thread->start();
}

TExplorerNotifierThread* CreateWatchThread(TExplorerNotifier* /*notifier*/, const QString& folder,
                                           std::uint32_t filter)
{
    auto thread = std::make_unique<TExplorerNotifierThread>(folder, filter);
    if (thread->IsValid()) return thread.release();
    const QString text = SystemErrorText(thread->GetErrorCode());
    GlobalLog->AddMessage(text, PathWithSlashes(folder), 1008, 4, 0, false);
    return nullptr;
}

// ---- descendants ----

void SetUserPackageFolderSource(std::function<QString()> source)
{
    UserPackageFolderSource() = std::move(source);
}

void TExplorerNotifierPackages::StartWatching()
{
    AddFolderWatch(this, ExpandPathMacros(QStringLiteral("[EXEDIR]..\\Packages\\System\\")),
                   ExplorerChange::Attributes);
    if (const auto& source = UserPackageFolderSource())
        AddFolderWatch(this, source(), ExplorerChange::Attributes);
}

void TExplorerNotifierGallery::StartWatching()
{
    using namespace ExplorerChange;
    AddFolderWatch(this, ExpandPathMacros(FFolder), FileName | DirName | Attributes | Size | LastWrite);
}

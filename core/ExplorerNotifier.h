#pragma once
// Folder-change notifier: one worker thread per watched folder waits for the folder's change
// notifications; its owner hears about them on the GUI thread, at most once per debounce interval.
// Folder watching sits on inotify because the notifiers filter change kinds (attributes only, names
// only...) that a plain file-system watcher cannot tell apart.

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
class TExplorerNotifier;

// Change filter bits, as the notifiers store them.
namespace ExplorerChange {
inline constexpr std::uint32_t FileName = 0x01;
inline constexpr std::uint32_t DirName = 0x02;
inline constexpr std::uint32_t Attributes = 0x04;
inline constexpr std::uint32_t Size = 0x08;
inline constexpr std::uint32_t LastWrite = 0x10;
inline constexpr std::uint32_t LastAccess = 0x20;
inline constexpr std::uint32_t Creation = 0x40;
inline constexpr std::uint32_t Security = 0x100;
} // namespace ExplorerChange

// Watches one folder (not its subfolders) until told to stop. Made by CreateWatchThread.
class TExplorerNotifierThread : public QThread {
public:
    // Asks the system for change notifications of the folder; IsValid() tells whether it agreed.
    TExplorerNotifierThread(const QString& folder, std::uint32_t filter);
    ~TExplorerNotifierThread() override;

    bool IsValid() const { return FHandle >= 0; }
    // The system's error code of the failed request or wait; 0 when none.
    int GetErrorCode() const { return FErrorCode.load(); }
    bool GetFinished() const { return FFinished.load(); }

    // Runs on the GUI thread for each change of kinds in the filter; the worker waits for it.
    void SetOnChange(std::function<void()> onChange);
    // Sets the terminate flag and the stop event; the thread ends soon after.
    void Terminate();

protected:
    void run() override;
    // Has the GUI thread run OnChange, when one is assigned.
    virtual void DoChange();

private:
    // Reads the waiting events: answers whether one matches the filter; false with FErrorCode set
    // when the watch has ended.
    bool ReadEvents(bool& matched);

    int FHandle = -1;
    int FWatch = -1;
    int FStopEvent = -1;
    std::uint32_t FFilter;
    QMutex FOnChangeLock;
    std::function<void()> FOnChange;
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FTerminated{false};
    std::atomic<int> FErrorCode{0};
};

class TExplorerNotifier {
public:
    using TFolderChangedEvent = std::function<void(TExplorerNotifier*)>;

    TExplorerNotifier();
    virtual ~TExplorerNotifier();
    TExplorerNotifier(const TExplorerNotifier&) = delete;
    TExplorerNotifier& operator=(const TExplorerNotifier&) = delete;

    // Raised on the GUI thread once per burst of changes.
    TFolderChangedEvent OnFolderChanged;

    bool GetActive() const { return FActive; }
    void SetActive(bool active);

    // Time from the first change of a burst to OnFolderChanged.
    int GetDebounceInterval() const { return FDebounceInterval; }
    void SetDebounceInterval(int ms) { FDebounceInterval = ms; }

    int GetWatchCount() const { return static_cast<int>(FThreads.size()); }

protected:
    virtual void StartWatching() = 0;
    void StopWatching();

private:
    friend void AddFolderWatch(TExplorerNotifier* notifier, const QString& folder, std::uint32_t filter);
    void FolderChange();
    void DebounceElapsed();

    std::unique_ptr<QTimer> FTimer;
    bool FActive = false;
    std::vector<TExplorerNotifierThread*> FThreads;
    int FDebounceInterval = 500;
};

// Watches the folder when it exists; a folder the system refuses to watch is logged and skipped.
void AddFolderWatch(TExplorerNotifier* notifier, const QString& folder, std::uint32_t filter);
// The thread for the folder, not started; nil (after logging the error) when the system refuses it.
TExplorerNotifierThread* CreateWatchThread(TExplorerNotifier* notifier, const QString& folder,
                                           std::uint32_t filter);

// The system and user package folders, attribute changes only.
class TExplorerNotifierPackages : public TExplorerNotifier {
protected:
    void StartWatching() override;
};

// The user package folder comes from the application's configuration, filled in at start-up.
void SetUserPackageFolderSource(std::function<QString()> source);

// The gallery folder (path macros allowed): names, attributes, size and last write.
class TExplorerNotifierGallery : public TExplorerNotifier {
public:
    explicit TExplorerNotifierGallery(const QString& folder = QString()) : FFolder(folder) {}
    QString GetFolder() const { return FFolder; }
    void SetFolder(const QString& folder) { FFolder = folder; }

protected:
    void StartWatching() override;

private:
    QString FFolder;
};

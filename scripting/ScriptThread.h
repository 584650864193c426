#pragma once
// Script worker threads. A script engine is bound to the thread that made it, so every engine
// lives on a TScriptThread and all work on it is handed to that thread as work items. A caller on
// another thread queues an item and either waits for it or leaves it to the thread; the GUI thread
// keeps serving synchronised calls while it waits, so scripts can show dialogs. Work submitted from
// the script thread itself runs at once, so a script never waits for its own thread.

#include "platform/com/Com.h"
#include "platform/com/Dispatch.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class TQuilThreatedScriptEngine;

// The operating system's id of the calling thread, as the pools record it.
using TScriptThreadId = std::uintptr_t;
TScriptThreadId CurrentScriptThreadId();

// An event; Wait on the GUI thread serves synchronised calls every 25 ms while it waits.
class TQuilEvent {
public:
    TQuilEvent(bool manualReset, bool initialState);
    TQuilEvent(const TQuilEvent&) = delete;
    TQuilEvent& operator=(const TQuilEvent&) = delete;

    void Set();
    void Reset();
    // True when the event was set within the time (an auto-reset event is then reset).
    bool WaitFor(int timeoutMs);
    // Without limit.
    void Wait();
    std::int32_t Serial() const { return FSerial; }

private:
    QMutex FMutex;
    QWaitCondition FCondition;
    bool FManualReset;
    bool FSignalled;
    std::int32_t FSerial;
};

// One parameter slot of a work item.
struct ThreadParam {
    QString Text;
    com::Ptr<IDispatch> Intf;
    std::int32_t Value = 0;
    void* Pointer = nullptr;
};
using tThreadParams = std::array<ThreadParam, 5>;

class TThreadProcInfo;
using TThreadProcedure = std::function<void(TThreadProcInfo& item)>;

// A named item handed to the script thread with an item of kind 1.
struct TAddInterfaceItem {
    QString Name;
    com::Ptr<IUnknown> Intf;
    bool Global = false;
};

class TThreadProcInfo {
public:
    enum State : std::uint8_t { New = 0, Queued = 1, Done = 2 };

    TThreadProcInfo(std::int32_t number, TThreadProcedure procedure);
    virtual ~TThreadProcInfo();

    void Run();
    void SetNumber(std::int32_t number) { FNumber = number; }
    std::int32_t Number() const { return FNumber; }

    std::atomic<std::uint8_t> StateFlag{New};
    // The thread frees the item after running it; otherwise the submitter waits for it and frees it.
    bool FreedByThread = true;
    GUID Id;
    tThreadParams Inputs;
    tThreadParams Outputs;
    TQuilThreatedScriptEngine* Engine = nullptr;
    TQuilEvent DoneEvent{true, false};

private:
    std::int32_t FNumber;
    TThreadProcedure FProcedure;
};

class TAddInterfaceThreadProcInfo : public TThreadProcInfo {
public:
    using TThreadProcInfo::TThreadProcInfo;
    void AddItem(const QString& name, IUnknown* intf, bool global) { FItems.push_back({name, intf, global}); }
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    const TAddInterfaceItem& GetItem(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    void ClearItems() { FItems.clear(); }

private:
    std::vector<TAddInterfaceItem> FItems;
};

class TScriptThread : public QThread {
public:
    TScriptThread();
    // Only after the thread has ended.
    ~TScriptThread() override;

    // A new item appended to the queue (kind 0 plain, 1 with named items). Raises the silent
    // "Aborting thread execution" once after an item of this thread failed.
    TThreadProcInfo* NewItem(int kind, TThreadProcedure procedure);
    // Runs the item at once on the script thread itself; elsewhere queues it and wakes the thread.
    void StartItem(TThreadProcInfo* item);
    // Waits for a queued item, then copies its outputs (raising the abort first, as NewItem).
    void WaitItem(TThreadProcInfo* item, tThreadParams* outputs);
    // The submitter's last step: a done item, or one the submitter owns that a failure took off the
    // queue, is freed; raises a pending abort.
    void FinishItem(TThreadProcInfo* item);
    // Runs the procedure here when called on the script thread, else queues it for the thread
    // (which frees the item); does not wait.
    void RunOnThread(TQuilThreatedScriptEngine* engine, TThreadProcedure procedure);
    // Submits, waits, frees: the usual waited operation. Answers the outputs.
    tThreadParams RunWaited(TQuilThreatedScriptEngine* engine, const tThreadParams& inputs,
                            TThreadProcedure procedure);

    bool IsCurrent() const { return QThread::currentThread() == this; }
    TScriptThreadId ThreadId() const { return FThreadId.load(); }
    TScriptThreadId CreatorThreadId() const { return FCreatorThreadId; }
    std::int32_t Serial() const { return FSerial; }
    std::int32_t Users() const { return FUsers; }
    TThreadProcInfo* CurrentItem() const { return FCurrentItem; }
    bool Idle() const { return FIdle.load(); }
    int QueueCount();

protected:
    void run() override;

private:
    friend class TScriptThreadManager;

    TThreadProcInfo* TakeFirstQueued();
    void EndItem(TThreadProcInfo* item);
    // Under the queue lock: waiters woken, items of the thread freed, queue emptied.
    void ClearQueueLocked(TThreadProcInfo* running);
    void RaiseAbortIfSet();
    void Stop();

    std::int32_t FItemCounter = 0;
    TThreadProcInfo* FCurrentItem = nullptr;
    QMutex FQueueLock;
    std::deque<TThreadProcInfo*> FQueue;
    std::atomic<bool> FNotStarted{true};
    std::atomic<bool> FRunning{false};
    std::atomic<bool> FAbort{false};
    std::int32_t FUsers = 0;
    std::int32_t FSerial;
    TScriptThreadId FCreatorThreadId;
    std::atomic<TScriptThreadId> FThreadId{0};
    std::atomic<bool> FIdle{false};
    TQuilEvent FWakeEvent{false, false};
    std::atomic<bool> FStop{false};
};

// Hands out script threads: a caller on a script thread shares that thread, any other caller gets
// a new one. A thread ends when its last user releases it.
class TScriptThreadManager {
public:
    TScriptThreadManager();
    ~TScriptThreadManager();

    TScriptThread* GetThreadForCaller();
    void ReleaseThread(TScriptThread* thread);
    // Stops every thread and frees it once it has ended.
    void FreeAll();

    TScriptThreadId CreatorThreadId() const { return FCreatorThreadId; }
    // The script thread the caller runs on, or none.
    TScriptThread* CurrentScriptThread();
    int ThreadCount();

private:
    // Frees the released threads that have ended, except the calling thread itself (it cannot wait
    // for its own end); under the lock.
    void ReapLocked(bool all);

    QMutex FLock;
    std::vector<TScriptThread*> FThreads;
    std::vector<TScriptThread*> FRetired;
    TScriptThreadId FCreatorThreadId;
};

// The process's thread manager, or none before start-up made it.
TScriptThreadManager* GlobalScriptThreadManager();
void SetGlobalScriptThreadManager(TScriptThreadManager* manager);

// "Aborting thread execution" as the silent abort.
[[noreturn]] void RaiseThreadAbort();

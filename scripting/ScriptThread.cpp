#include "scripting/ScriptThread.h"

#include "core/QuilExceptionHandler.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MainThread.h"
#include "scripting/ActiveScriptsPool.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace {

std::atomic<std::int32_t> g_eventSerial{0};
std::atomic<std::int32_t> g_threadSerial{0};
std::atomic<TScriptThreadManager*> g_manager{nullptr};

} // namespace

TScriptThreadId CurrentScriptThreadId()
{
    return reinterpret_cast<TScriptThreadId>(QThread::currentThreadId());
}

void RaiseThreadAbort()
{
    rtl::EAbort abort;
    abort.SetMessage(QStringLiteral("Aborting thread execution"));
    throw abort;
}

// --- TQuilEvent ---

TQuilEvent::TQuilEvent(bool manualReset, bool initialState)
    : FManualReset(manualReset), FSignalled(initialState), FSerial(++g_eventSerial)
{
}

void TQuilEvent::Set()
{
    QMutexLocker lock(&FMutex);
    FSignalled = true;
    FCondition.wakeAll();
}

void TQuilEvent::Reset()
{
    QMutexLocker lock(&FMutex);
    FSignalled = false;
}

bool TQuilEvent::WaitFor(int timeoutMs)
{
    QMutexLocker lock(&FMutex);
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                          : QDeadlineTimer(timeoutMs));
    while (!FSignalled)
        if (!FCondition.wait(&FMutex, deadline)) break;
    if (!FSignalled) return false;
    if (!FManualReset) FSignalled = false;
    return true;
}

void TQuilEvent::Wait()
{
    if (rtl::IsMainThread()) {
        // Steps of 25 ms: calls that scripts hand to the GUI thread get through while it waits.
        while (!WaitFor(25))
            rtl::CheckSynchronize(0);
        return;
    }
    WaitFor(-1);
}

// --- TThreadProcInfo ---

TThreadProcInfo::TThreadProcInfo(std::int32_t number, TThreadProcedure procedure)
    : Id(com::CreateGuid()), FNumber(number), FProcedure(std::move(procedure))
{
}

TThreadProcInfo::~TThreadProcInfo() = default;

void TThreadProcInfo::Run()
{
    if (FProcedure) FProcedure(*this);
    Engine = nullptr;
}

// --- TScriptThread ---

TScriptThread::TScriptThread() : FSerial(++g_threadSerial), FCreatorThreadId(CurrentScriptThreadId())
{
    setObjectName(QStringLiteral("ScriptThread %1").arg(FSerial));
}

TScriptThread::~TScriptThread()
{
    if (!FNotStarted.load()) wait();
    QMutexLocker lock(&FQueueLock);
    ClearQueueLocked(nullptr);
}

int TScriptThread::QueueCount()
{
    QMutexLocker lock(&FQueueLock);
    return static_cast<int>(FQueue.size());
}

void TScriptThread::RaiseAbortIfSet()
{
    if (FAbort.exchange(false)) RaiseThreadAbort();
}

TThreadProcInfo* TScriptThread::NewItem(int kind, TThreadProcedure procedure)
{
    RaiseAbortIfSet();
    QMutexLocker lock(&FQueueLock);
    const std::int32_t number = ++FItemCounter;
    TThreadProcInfo* item = kind == 1 ? new TAddInterfaceThreadProcInfo(number, std::move(procedure))
                                      : new TThreadProcInfo(number, std::move(procedure));
    FQueue.push_back(item);
    return item;
}

void TScriptThread::StartItem(TThreadProcInfo* item)
{
    if (IsCurrent()) {
        TThreadProcInfo* saved = FCurrentItem;
        FCurrentItem = item;
        item->StateFlag = TThreadProcInfo::Queued;
        try {
            item->Run();
        } catch (...) {
            FCurrentItem = saved;
            item->StateFlag = TThreadProcInfo::Done;
            throw;
        }
        FCurrentItem = saved;
        item->StateFlag = TThreadProcInfo::Done;
        return;
    }
    item->StateFlag = TThreadProcInfo::Queued;
    if (FNotStarted.exchange(false)) {
        start(QThread::HighestPriority);
        return;
    }
    FWakeEvent.Set();
}

void TScriptThread::WaitItem(TThreadProcInfo* item, tThreadParams* outputs)
{
    if (!IsCurrent()) item->DoneEvent.Wait();
    RaiseAbortIfSet();
    if (outputs) *outputs = item->Outputs;
}

void TScriptThread::FinishItem(TThreadProcInfo* item)
{
    {
        QMutexLocker lock(&FQueueLock);
        const auto it = std::find(FQueue.begin(), FQueue.end(), item);
        const bool queued = it != FQueue.end();
        if (queued && item->StateFlag == TThreadProcInfo::Done) {
            FQueue.erase(it);
            delete item;
        } else if (!queued && !item->FreedByThread) {
            // A failure of another item emptied the queue; the submitter still owns this one.
            delete item;
        }
    }
    RaiseAbortIfSet();
}

void TScriptThread::RunOnThread(TQuilThreatedScriptEngine* engine, TThreadProcedure procedure)
{
    if (IsCurrent()) {
        QMutexLocker lock(&FQueueLock);
        ++FItemCounter;
        lock.unlock();
        TThreadProcInfo item(FItemCounter, std::move(procedure));
        item.Engine = engine;
        TThreadProcInfo* saved = FCurrentItem;
        FCurrentItem = &item;
        try {
            item.Run();
        } catch (...) {
            FCurrentItem = saved;
            throw;
        }
        FCurrentItem = saved;
        return;
    }
    TThreadProcInfo* item = NewItem(0, std::move(procedure));
    item->Engine = engine;
    StartItem(item);
}

tThreadParams TScriptThread::RunWaited(TQuilThreatedScriptEngine* engine, const tThreadParams& inputs,
                                       TThreadProcedure procedure)
{
    TThreadProcInfo* item = NewItem(0, std::move(procedure));
    item->Inputs = inputs;
    item->Engine = engine;
    item->FreedByThread = false;
    tThreadParams outputs;
    try {
        StartItem(item);
        WaitItem(item, &outputs);
    } catch (...) {
        try {
            FinishItem(item);
        } catch (...) {
        }
        throw;
    }
    FinishItem(item);
    return outputs;
}

TThreadProcInfo* TScriptThread::TakeFirstQueued()
{
    QMutexLocker lock(&FQueueLock);
    for (TThreadProcInfo* item : FQueue)
        if (item->StateFlag == TThreadProcInfo::Queued) return item;
    return nullptr;
}

void TScriptThread::EndItem(TThreadProcInfo* item)
{
    QMutexLocker lock(&FQueueLock);
    item->StateFlag = TThreadProcInfo::Done;
    const auto it = std::find(FQueue.begin(), FQueue.end(), item);
    if (item->FreedByThread) {
        if (it != FQueue.end()) FQueue.erase(it);
        delete item;
        return;
    }
    item->DoneEvent.Set();
}

void TScriptThread::ClearQueueLocked(TThreadProcInfo* running)
{
    for (TThreadProcInfo* item : FQueue) {
        if (item == running) continue;
        if (!item->FreedByThread)
            item->DoneEvent.Set();
        else
            delete item;
    }
    FQueue.clear();
}

void TScriptThread::Stop()
{
    FStop = true;
    FWakeEvent.Set();
}

void TScriptThread::run()
{
    FThreadId = CurrentScriptThreadId();
    while (!FStop.load() && !isInterruptionRequested()) {
        TThreadProcInfo* item = TakeFirstQueued();
        if (!item) {
            FIdle = true;
            FWakeEvent.WaitFor(-1);
            FIdle = false;
            if (FStop.load()) break;
            continue;
        }
        FCurrentItem = item;
        FRunning = true;
        try {
            item->Run();
        } catch (std::exception& e) {
            // The failed item's own submitter is woken by EndItem, after the thread is done with it.
            FAbort = true;
            {
                QMutexLocker lock(&FQueueLock);
                // The failed item stays in the queue for EndItem, which frees it or wakes its submitter.
                ClearQueueLocked(item);
                FQueue.push_back(item);
            }
            GlobalExceptionHandler.HandleException(this, e);
        }
        FRunning = false;
        FCurrentItem = nullptr;
        EndItem(item);
    }
    // Engines pooled on this thread can only be closed here.
    if (TActiveScriptsPool* pool = GlobalActiveScriptsPool()) pool->ReleaseThreadItems();
}

// --- TScriptThreadManager ---

TScriptThreadManager::TScriptThreadManager() : FCreatorThreadId(CurrentScriptThreadId()) {}

TScriptThreadManager::~TScriptThreadManager()
{
    FreeAll();
}

TScriptThread* TScriptThreadManager::CurrentScriptThread()
{
    QMutexLocker lock(&FLock);
    for (TScriptThread* thread : FThreads)
        if (thread->IsCurrent()) return thread;
    return nullptr;
}

int TScriptThreadManager::ThreadCount()
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(FThreads.size());
}

TScriptThread* TScriptThreadManager::GetThreadForCaller()
{
    QMutexLocker lock(&FLock);
    ReapLocked(false);
    for (TScriptThread* thread : FThreads) {
        if (thread->IsCurrent()) {
            ++thread->FUsers;
            return thread;
        }
    }
    auto* thread = new TScriptThread;
    thread->FUsers = 1;
    FThreads.push_back(thread);
    return thread;
}

void TScriptThreadManager::ReleaseThread(TScriptThread* thread)
{
    QMutexLocker lock(&FLock);
    const auto it = std::find(FThreads.begin(), FThreads.end(), thread);
    if (it == FThreads.end()) return;
    if (--thread->FUsers > 0) return;
    FThreads.erase(it);
    thread->Stop();
    FRetired.push_back(thread);
    ReapLocked(false);
}

void TScriptThreadManager::ReapLocked(bool all)
{
    for (auto it = FRetired.begin(); it != FRetired.end();) {
        TScriptThread* thread = *it;
        if (thread->IsCurrent() || (!all && thread->isRunning())) {
            ++it;
            continue;
        }
        it = FRetired.erase(it);
        delete thread; // waits for its end
    }
}

void TScriptThreadManager::FreeAll()
{
    QMutexLocker lock(&FLock);
    for (TScriptThread* thread : FThreads) {
        thread->Stop();
        FRetired.push_back(thread);
    }
    FThreads.clear();
    // A thread that ends may still hand work to the GUI thread; serve it while waiting.
    const std::vector<TScriptThread*> ending = FRetired;
    for (TScriptThread* thread : ending) {
        if (thread->IsCurrent()) continue;
        if (rtl::IsMainThread()) {
            lock.unlock();
            rtl::WaitServing([thread] { return thread->FNotStarted.load() || thread->isFinished(); });
            lock.relock();
        }
    }
    ReapLocked(true);
}

TScriptThreadManager* GlobalScriptThreadManager()
{
    return g_manager.load();
}

void SetGlobalScriptThreadManager(TScriptThreadManager* manager)
{
    g_manager = manager;
}

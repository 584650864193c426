#include "core/QuilThreadPool.h"

#include "core/QuilInterfacedObject.h"
#include "platform/rtl/MainThread.h"

#include <QMutexLocker>

#include <utility>

TQuilThreadPool* GlobalThreadPool = nullptr;

namespace {

struct GlobalThreadPoolHolder {
    GlobalThreadPoolHolder()
    {
        // The pool's end waits on the synchronised-call queue: make that queue first, so that it
        // is destroyed after the pool.
        rtl::IsMainThread();
        GlobalThreadPool = new TQuilThreadPool;
    }
    ~GlobalThreadPoolHolder() { delete std::exchange(GlobalThreadPool, nullptr); }
};

GlobalThreadPoolHolder g_globalThreadPool;

} // namespace

TQuilThreadPool::TQuilThreadPool() = default;

TQuilThreadPool::~TQuilThreadPool()
{
    QList<TQuilThread*> threads;
    {
        QMutexLocker lock(&FLock);
        threads = FBusyThreads + FIdleThreads;
        FBusyThreads.clear();
        FIdleThreads.clear();
    }
    // Left running, a thread would report back to a freed pool after its job.
    for (TQuilThread* thread : threads)
        delete thread;
    DebugTrace("TQuilThreadPool.Destroy");
}

TQuilThread* TQuilThreadPool::AcquireThread()
{
    QMutexLocker lock(&FLock);
    ++FTakeCount;
    TQuilThread* thread = FIdleThreads.isEmpty() ? new TQuilThread(this) : FIdleThreads.takeFirst();
    FBusyThreads.append(thread);
    thread->Taken(QByteArray("Thread ") + QByteArray::number(FTakeCount), FPriority);
    return thread;
}

void TQuilThreadPool::ThreadDeactivate(TQuilThread* thread)
{
    DebugTrace("ThreadDeactivate");
    QMutexLocker lock(&FLock);
    // Not found while the pool ends: the thread is about to end too.
    if (FBusyThreads.removeOne(thread)) FIdleThreads.append(thread);
}

void TQuilThreadPool::RemoveThread(TQuilThread* thread)
{
    QMutexLocker lock(&FLock);
    FIdleThreads.removeOne(thread);
    FBusyThreads.removeOne(thread);
}

int TQuilThreadPool::GetThreadCount()
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(FBusyThreads.size() + FIdleThreads.size());
}

int TQuilThreadPool::GetIdleThreadCount()
{
    QMutexLocker lock(&FLock);
    return static_cast<int>(FIdleThreads.size());
}

#pragma once
// The pool of worker threads for jobs that must not block the GUI thread. Threads are made on
// demand and reused: idle ones are taken from the front and come back at the end.

#include "core/QuilThread.h"

#include <QList>
#include <QMutex>
#include <QThread>

#include <cstdint>

class TQuilThreadPool {
public:
    TQuilThreadPool();
    // Ends every thread of the pool, waiting for running jobs to return.
    ~TQuilThreadPool();
    TQuilThreadPool(const TQuilThreadPool&) = delete;
    TQuilThreadPool& operator=(const TQuilThreadPool&) = delete;

    // A thread for one job, named "Thread %d" after the take count; it is neither started nor
    // woken here: give it its job with Activate or RunMethod.
    TQuilThread* AcquireThread();
    // A thread whose job has returned joins the idle threads.
    void ThreadDeactivate(TQuilThread* thread);
    void RemoveThread(TQuilThread* thread);
    // Taken (started or not), running and idle threads alike.
    int GetThreadCount();
    int GetIdleThreadCount();

private:
    QMutex FLock;
    std::int32_t FTakeCount = 0;
    QThread::Priority FPriority = QThread::NormalPriority;
    QList<TQuilThread*> FBusyThreads;
    QList<TQuilThread*> FIdleThreads;
};

extern TQuilThreadPool* GlobalThreadPool;

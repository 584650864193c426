#pragma once
// A pooled worker thread: it runs the job it is given once, goes back to its pool's idle threads
// and sleeps until it is given the next job.

#include "platform/com/Com.h"
#include "platform/com/Object.h"

#include <QByteArray>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <exception>
#include <functional>

// One job for a worker thread.
struct _IQuilThreadProcedureProxy : virtual IUnknown {
    ZMR_INTERFACE("{35D2E17A-EF67-439C-B78C-DD6B33F8A720}")
    virtual void Run() = 0;
};

class TQuilThreadProcedureProxy : public com::Object<_IQuilThreadProcedureProxy> {
public:
    void Run() override = 0;
};

using TThreadMethod = std::function<void()>;

// Wraps a parameterless method as a job.
class TQuilThreadProcedureProxyBasic : public TQuilThreadProcedureProxy {
public:
    explicit TQuilThreadProcedureProxyBasic(TThreadMethod method) : FMethod(std::move(method)) {}
    void Run() override;

private:
    TThreadMethod FMethod;
};

// Receives every exception that escapes a job; the worker itself carries on. Without one set, the
// failure goes to the program's exception handler (which ignores EAbort, the silent exception).
using TQuilThreadErrorReporter = std::function<void(std::exception_ptr error)>;
// Thread-safe; an empty reporter restores the default.
void SetQuilThreadErrorReporter(TQuilThreadErrorReporter reporter);

class TQuilThreadPool;

class TQuilThread : public QThread {
public:
    // Made by the pool, not started: the first Activate starts it.
    explicit TQuilThread(TQuilThreadPool* pool);
    // Ends the thread once its current job is done (on the GUI thread while serving synchronised
    // calls, so a job waiting for the GUI thread can finish) and leaves the pool.
    ~TQuilThread() override;

    // Hands over the next job (nil runs nothing) and starts or wakes the thread. Only for a thread
    // taken with AcquireThread.
    void Activate(const com::Ptr<_IQuilThreadProcedureProxy>& job);
    void RunMethod(TThreadMethod method);

    QByteArray GetName() const;
    bool IsBusy() const { return FBusy.load(); }

protected:
    void run() override;

private:
    friend class TQuilThreadPool;

    // Auto-reset: one Set releases exactly one Wait, also when it comes before the Wait.
    class TWakeEvent {
    public:
        void Set();
        void Wait();

    private:
        QMutex FMutex;
        QWaitCondition FCondition;
        bool FSignalled = false;
    };

    void RunJob();
    // Called by the pool under its lock when the thread is taken.
    void Taken(const QByteArray& name, QThread::Priority priority);

    TQuilThreadPool* FPool;
    com::Ptr<_IQuilThreadProcedureProxy> FJob;
    bool FNotStarted = true;
    std::atomic<bool> FBusy{false};
    TWakeEvent FWakeEvent;
    mutable QMutex FNameLock;
    QByteArray FName;
    QThread::Priority FPriority = QThread::NormalPriority;
};

#include "core/QuilThread.h"

#include "core/QuilExceptionHandler.h"
#include "core/QuilThreadPool.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MainThread.h"

#include <QMutexLocker>
#include <QtGlobal>

namespace {

// Both outlive every static destructor: pool threads may still report while the program ends.
QBasicMutex g_reporterLock;
TQuilThreadErrorReporter& Reporter()
{
    static auto* reporter = new TQuilThreadErrorReporter;
    return *reporter;
}

void WarnJobFailed(const std::exception_ptr& error, const QByteArray& threadName)
{
    try {
        std::rethrow_exception(error);
    } catch (const rtl::EAbort&) {
    } catch (const rtl::Exception& e) {
        qWarning("Job of pool thread \"%s\" failed: %s", threadName.constData(), qUtf8Printable(e.Message()));
    } catch (const std::exception& e) {
        qWarning("Job of pool thread \"%s\" failed: %s", threadName.constData(), e.what());
    } catch (...) {
        qWarning("Job of pool thread \"%s\" failed with an unknown exception", threadName.constData());
    }
}

void ReportJobError(const std::exception_ptr& error, const QByteArray& threadName)
{
    TQuilThreadErrorReporter reporter;
    {
        QMutexLocker lock(&g_reporterLock);
        reporter = Reporter();
    }
    if (!reporter) {
        // The program's handler logs the failure and shows it from the GUI thread.
        try {
            std::rethrow_exception(error);
        } catch (std::exception& e) {
            GlobalExceptionHandler.HandleException(nullptr, e);
        } catch (...) {
            WarnJobFailed(std::current_exception(), threadName);
        }
        return;
    }
    try {
        reporter(error);
    } catch (...) {
        // A failing reporter must neither end the worker nor hide the first failure.
        WarnJobFailed(error, threadName);
        WarnJobFailed(std::current_exception(), threadName);
    }
}

} // namespace

void SetQuilThreadErrorReporter(TQuilThreadErrorReporter reporter)
{
    QMutexLocker lock(&g_reporterLock);
    Reporter() = std::move(reporter);
}

void TQuilThreadProcedureProxyBasic::Run()
{
    if (FMethod) FMethod();
}

void TQuilThread::TWakeEvent::Set()
{
    QMutexLocker lock(&FMutex);
    FSignalled = true;
    FCondition.wakeOne();
}

void TQuilThread::TWakeEvent::Wait()
{
    QMutexLocker lock(&FMutex);
    while (!FSignalled)
        FCondition.wait(&FMutex);
    FSignalled = false;
}

TQuilThread::TQuilThread(TQuilThreadPool* pool) : FPool(pool) {}

TQuilThread::~TQuilThread()
{
    if (!FNotStarted) {
        requestInterruption();
        FWakeEvent.Set();
        if (rtl::IsMainThread()) rtl::WaitServing([this] { return isFinished(); });
        wait();
    }
    if (FPool) FPool->RemoveThread(this);
}

void TQuilThread::Taken(const QByteArray& name, QThread::Priority priority)
{
    {
        QMutexLocker lock(&FNameLock);
        FName = name;
    }
    FPriority = priority;
    if (isRunning() && this->priority() != priority) setPriority(priority);
}

QByteArray TQuilThread::GetName() const
{
    QMutexLocker lock(&FNameLock);
    return FName;
}

void TQuilThread::Activate(const com::Ptr<_IQuilThreadProcedureProxy>& job)
{
    FJob = job;
    if (FNotStarted) {
        FNotStarted = false;
        start(FPriority);
        return;
    }
    FWakeEvent.Set();
}

void TQuilThread::RunMethod(TThreadMethod method)
{
    Activate(com::Ptr<_IQuilThreadProcedureProxy>(new TQuilThreadProcedureProxyBasic(std::move(method))));
}

void TQuilThread::RunJob()
{
    // An escaping exception would end the thread (and with Qt the process); the worker survives
    // and the failure is passed on.
    try {
        FJob->Run();
    } catch (...) {
        ReportJobError(std::current_exception(), GetName());
    }
}

void TQuilThread::run()
{
    while (!isInterruptionRequested()) {
        FBusy = true;
        if (FJob) RunJob();
        FBusy = false;
        if (FPool) FPool->ThreadDeactivate(this);
        FWakeEvent.Wait();
    }
}

#pragma once
// Runs one member call of a scripting object on a worker thread of its own and hands the outcome to
// a callback on the main thread. The caller gets the worker's thread id at once.
//
// The worker holds a counted reference to its target from Start until the callback has run, so the
// caller may let go of the object meanwhile. A finished worker frees itself on the main thread
// (the next time that thread serves synchronised calls).

#include "platform/com/Com.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOVariant.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>

class TExecuteMethodWrapper : public QThread {
public:
    explicit TExecuteMethodWrapper(TQuilAO* target);
    ~TExecuteMethodWrapper() override;

    // Takes a copy of the parameters and a reference to the callback, starts the worker and
    // answers its thread id. callKind is 0 for a function, 1 for a procedure. Call once.
    std::int32_t Start(const QString& name, const TQuilAOVariantList& params, ICallBack* callback,
                       std::int32_t callKind);

    // Workers made and not yet freed, for leak checks.
    static int LiveCount() { return FLiveCount.load(); }

protected:
    void run() override;

private:
    // Main thread: the callback receives the outcome and is released.
    void NotifyCallback();

    com::Ptr<TQuilAO> FTarget;
    QString FName;
    TQuilAOVariantList FParams;
    std::int32_t FCallKind = 0;
    com::Ptr<ICallBack> FCallback;
    QuilAOVariant FResult;
    bool FFailed = false;
    std::int32_t FThreadId = 0;
    std::shared_ptr<std::promise<std::int32_t>> FStarted;

    static inline std::atomic<int> FLiveCount{0};
};

// Fills the hook through which scripting objects start their calls in a thread (done once at
// start-up).
void InstallMethodExecutionThread();
void UninstallMethodExecutionThread();

#include "scripting/MethodExecutionThread.h"

#include "core/QuilExceptionHandler.h"
#include "platform/rtl/MainThread.h"
#include "scripting/QuilAOHooks.h"

#include <future>
#include <memory>

#include <sys/syscall.h>
#include <unistd.h>

TExecuteMethodWrapper::TExecuteMethodWrapper(TQuilAO* target) : FTarget(target)
{
    ++FLiveCount;
}

TExecuteMethodWrapper::~TExecuteMethodWrapper()
{
    --FLiveCount;
}

namespace {

// The thread id is handed over through state that both sides own, since a finished worker may be
// freed before Start reads it.
using ThreadIdPromise = std::shared_ptr<std::promise<std::int32_t>>;

} // namespace

std::int32_t TExecuteMethodWrapper::Start(const QString& name, const TQuilAOVariantList& params,
                                          ICallBack* callback, std::int32_t callKind)
{
    FName = name;
    FParams = params;
    FCallKind = callKind;
    FCallback = callback;
    auto started = std::make_shared<std::promise<std::int32_t>>();
    std::future<std::int32_t> threadId = started->get_future();
    // The worker takes the promise over first thing, before anything can free this object.
    FStarted = started;
    start();
    return threadId.get();
}

void TExecuteMethodWrapper::run()
{
    FThreadId = static_cast<std::int32_t>(::syscall(SYS_gettid));
    ThreadIdPromise started = std::move(FStarted);
    started->set_value(FThreadId);
    started.reset();

    // The call kind goes along with the call, which treats functions and procedures alike.
    try {
        QuilAOVariant result;
        FTarget->InvokeMember(FName, FParams, result);
        FResult = result;
        FFailed = false;
    } catch (...) {
        // The outcome says that the call failed; the error itself ends here.
        FFailed = true;
    }

    try {
        rtl::Synchronize([this] { NotifyCallback(); });
    } catch (...) {
        // NotifyCallback reports its own failures; nothing else can raise here.
    }

    // Freed on the main thread, where the target and the copied parameters are released too.
    rtl::Queue([this] {
        wait();
        delete this;
    });
}

void TExecuteMethodWrapper::NotifyCallback()
{
    const com::Ptr<ICallBack> callback = std::move(FCallback);
    if (!callback) return;
    try {
        callback->OnCallBack(FResult, FFailed);
    } catch (std::exception& e) {
        // A failing receiver is reported like any error of the main thread; the worker ends as usual.
        GlobalExceptionHandler.HandleException(nullptr, e);
    }
}

namespace {

std::int32_t StartMethodThread(TQuilAO* target, const QString& name, const TQuilAOVariantList& params,
                               ICallBack* callback, std::int32_t callKind)
{
    auto* worker = new TExecuteMethodWrapper(target);
    return worker->Start(name, params, callback, callKind);
}

} // namespace

void InstallMethodExecutionThread()
{
    QuilAOHooks().StartMethodThread = &StartMethodThread;
}

void UninstallMethodExecutionThread()
{
    QuilAOHooks().StartMethodThread = nullptr;
}

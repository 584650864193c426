#include "scripting/QuilThreatedScriptEngine.h"

#include "core/QuilInterfacedObject.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "platform/rtl/MainThread.h"
#include "scripting/ActiveScriptsPool.h"
#include "scripting/ArgumentMarshalling.h"
#include "scripting/ConstantProxy.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilEnginesPool.h"
#include "scripting/QuilScriptEngine.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/ScriptExecutor.h"

namespace {

// Runs fn once more when the thread answered a failure of an earlier item with its one-time abort.
template <class Fn> void RunDespiteAbort(Fn&& fn)
{
    try {
        fn();
    } catch (const rtl::EAbort&) {
        fn();
    }
}

} // namespace

TQuilThreatedScriptEngine::TQuilThreatedScriptEngine(TQuilEnginesPool* pool, const CLSID& languageId)
    : FPool(pool), FLanguageId(languageId), FInstanceId(com::CreateGuid())
{
    FInstanceKey = com::GuidToString(FInstanceId);
    FSerial = NextObjectSerial();
    GetThread()->RunOnThread(this, [this](TThreadProcInfo&) { CreateEngine(); });
}

TQuilThreatedScriptEngine::~TQuilThreatedScriptEngine()
{
    FDestroying = true;
    FreeDispParams(FOwnedArguments, false);
    if (FPool) FPool->RemoveEngine(this);
    if (FThread) {
        // The wrapped engine and the engines pooled on the thread are freed on their own thread.
        const auto work = [this](TThreadProcInfo&) {
            if (FEngine) {
                if (FEngine->ScriptConnected()) DoReset();
                FEngine->DetachOwner();
            }
            FEngine = nullptr;
            FEngineRef = nullptr;
            if (TActiveScriptsPool* pool = GlobalActiveScriptsPool()) pool->ReleaseThreadItems();
        };
        try {
            RunDespiteAbort([&] { FThread->RunWaited(this, tThreadParams(), work); });
        } catch (...) {
        }
        if (TScriptThreadManager* manager = GlobalScriptThreadManager()) manager->ReleaseThread(FThread);
        FThread = nullptr;
    }
    FEngine = nullptr;
    FEngineRef = nullptr;
    FDetached.Set();
}

TScriptThread* TQuilThreatedScriptEngine::GetThread()
{
    if (FThread) return FThread;
    TScriptThreadManager* manager = GlobalScriptThreadManager();
    if (!manager) throw QuilAO_Exception(QStringLiteral("The script thread manager has not been created."));
    FThread = manager->GetThreadForCaller();
    return FThread;
}

TThreadProcInfo* TQuilThreatedScriptEngine::CurrentWorkItem()
{
    return FThread ? FThread->CurrentItem() : nullptr;
}

TQuilScriptEngine* TQuilThreatedScriptEngine::Wrapped()
{
    WaitCreated();
    return FEngine;
}

void TQuilThreatedScriptEngine::WaitCreated()
{
    FEngineCreated.Wait();
}

void TQuilThreatedScriptEngine::CreateEngine()
{
    try {
        FEngineRef = Create<TQuilScriptEngine>(this, FLanguageId);
        FEngine = FEngineRef.get();
    } catch (...) {
        FEngineCreated.Set();
        throw;
    }
    FEngineCreated.Set();
}

void TQuilThreatedScriptEngine::SetScriptDispatch(const com::Ptr<IDispatch>& dispatch)
{
    QMutexLocker lock(&FDispatchLock);
    FScriptDispatch = dispatch;
}

com::Ptr<IDispatch> TQuilThreatedScriptEngine::ScriptDispatch()
{
    QMutexLocker lock(&FDispatchLock);
    return FScriptDispatch;
}

bool TQuilThreatedScriptEngine::HasScriptDispatch()
{
    QMutexLocker lock(&FDispatchLock);
    return static_cast<bool>(FScriptDispatch);
}

void TQuilThreatedScriptEngine::LoadWork(const QString& text, const GUID& scriptId)
{
    SetScriptDispatch(nullptr);
    FLoadError.clear();
    try {
        if (!FEngine || !FEngine->LoadScript(text, scriptId)) return;
    } catch (const std::exception& e) {
        // Handed to the caller with the next waited operation, which asks for the script dispatch.
        FLoadError = ExceptionMessage(e);
        return;
    }
    com::Ptr<IDispatch> dispatch;
    if (Succeeded(FEngine->GetScriptDispatch(dispatch))) SetScriptDispatch(dispatch);
}

void TQuilThreatedScriptEngine::AddScriptText(const QString& text, const GUID& scriptId)
{
    GetThread()->RunOnThread(this, [this, text, scriptId](TThreadProcInfo&) { LoadWork(text, scriptId); });
}

void TQuilThreatedScriptEngine::AddScriptById(const GUID& scriptId)
{
    GetThread()->RunOnThread(this, [this, scriptId](TThreadProcInfo&) { LoadWork(QString(), scriptId); });
}

QString TQuilThreatedScriptEngine::TakeLoadError()
{
    WaitCreated();
    QString error;
    // Written by the load on the script thread before the caller's waited operation ran there.
    GetThread()->RunWaited(this, tThreadParams(),
                           [this, &error](TThreadProcInfo&) { error.swap(FLoadError); });
    return error;
}

void TQuilThreatedScriptEngine::AddNamedItems()
{
    WaitCreated();
    std::vector<TAddInterfaceItem> items;
    if (FExecutor) {
        const TInterfacesList& named = FExecutor->NamedItemList();
        for (int i = 0; i < named.Count(); ++i) {
            const TInterfaceItem& item = named.Item(i);
            items.push_back({QString::fromLatin1(item.Name), item.Intf, item.Value != 0});
        }
        const com::Ptr<IDispatch> system = FExecutor->GetSystemObject();
        items.push_back({QStringLiteral("System"), com::Ptr<IUnknown>(system.get()), false});
        if (const com::Ptr<IQuilAOSystem> systemItems =
                system ? com::Query<IQuilAOSystem>(system) : nullptr) {
            const std::int32_t count = systemItems->GetNamedItemCount();
            for (std::int32_t i = 0; i < count; ++i) {
                TAddInterfaceItem item;
                systemItems->GetNamedItem(i, item.Name, item.Intf, item.Global);
                if (!item.Name.isEmpty()) items.push_back(std::move(item));
            }
        }
    }
    com::Ptr<IUnknown> self(static_cast<IUnknown*>(com::Query<IDispatch>(FEngineRef).get()));
    items.push_back({QStringLiteral("ScriptEngine"), self, true});
    items.push_back({QStringLiteral("Scripting"), self, true});
    GetThread()->RunOnThread(this, [this, items](TThreadProcInfo&) {
        if (!FEngine) return;
        for (const TAddInterfaceItem& item : items)
            FEngine->AddNamedItem(item.Name.toLatin1(), item.Intf.get(), item.Global);
    });
}

void TQuilThreatedScriptEngine::RefreshScriptDispatch()
{
    GetThread()->RunOnThread(this, [this](TThreadProcInfo&) {
        com::Ptr<IDispatch> dispatch;
        if (FEngine && Succeeded(FEngine->GetScriptDispatch(dispatch))) SetScriptDispatch(dispatch);
    });
}

bool TQuilThreatedScriptEngine::PrepareScriptDispatch()
{
    WaitCreated();
    GetThread()->RunWaited(this, tThreadParams(), [this](TThreadProcInfo& item) {
        if (!HasScriptDispatch() && FEngine) {
            com::Ptr<IDispatch> dispatch;
            if (Succeeded(FEngine->GetScriptDispatch(dispatch))) SetScriptDispatch(dispatch);
        }
        item.Outputs[0].Intf = ScriptDispatch();
    });
    return HasScriptDispatch();
}

DISPID TQuilThreatedScriptEngine::FindFunction(IDispatch* dispatch, const QString& name)
{
    WaitCreated();
    tThreadParams in;
    in[0].Intf = dispatch;
    in[1].Text = name;
    const tThreadParams out = GetThread()->RunWaited(this, in, [this](TThreadProcInfo& item) {
        DISPID id = -1;
        if (!FEngine ||
            Failed(FEngine->GetDispatchFunctionId(item.Inputs[0].Intf.get(), item.Inputs[1].Text, id)))
            id = -1;
        item.Outputs[0].Value = id;
    });
    return out[0].Value;
}

HRESULT TQuilThreatedScriptEngine::GetIdOfName(const QString& name, DISPID& id)
{
    WaitCreated();
    tThreadParams in;
    in[0].Text = name;
    const tThreadParams out = GetThread()->RunWaited(this, in, [this](TThreadProcInfo& item) {
        DISPID found = -1;
        item.Outputs[0].Value =
            FEngine ? FEngine->GetOwnFunctionId(item.Inputs[0].Text, found) : E_UNEXPECTED;
        item.Outputs[1].Value = found;
    });
    id = out[1].Value;
    return out[0].Value;
}

HRESULT TQuilThreatedScriptEngine::RunCall(IDispatch* dispatch, DISPID id, VARIANT* result,
                                           DISPPARAMS* arguments)
{
    if (FEngine && FEngine->SiteObject() && FEngine->SiteObject()->GetInterrupted()) {
        FCallFinished.Set();
        return 0;
    }
    AddUse();
    FResult.Clear();
    // A script that calls a function of its own script runs a call inside a call.
    const bool outer = !FBusy.exchange(true);
    const QString scriptKey = FEngine ? com::GuidToString(FEngine->ScriptId()) : QString();
    ICallStack* stack = FCallStack.get();
    if (stack) stack->PushCall(scriptKey);
    HRESULT code = 1;
    VARIANT temporary;
    VARIANT* target = result ? result : &temporary;
    try {
        if (FEngine)
            code = FEngine->InvokeFunction(dispatch, id, target, arguments ? arguments : &FArguments);
    } catch (const std::exception& e) {
        GlobalLog->AddMessage(ExceptionMessage(e), QString(), 1005, 4, 0, false);
        code = E_FAIL;
    }
    FLastResult = code;
    FResult = *target;
    if (stack && FCallStack.get() == stack) stack->PopCall();
    if (FCallback) {
        try {
            rtl::Synchronize([this] { NotifyCallback(); });
        } catch (const std::exception& e) {
            GlobalLog->AddMessage(ExceptionMessage(e), QString(), 1005, 4, 0, false);
        }
    }
    if (outer) {
        FBusy = false;
        if (FResetPending.exchange(false)) DoReset();
    }
    FCallFinished.Set();
    // The pool may destroy the engine here: nothing of it is touched afterwards.
    DropUse();
    return code;
}

void TQuilThreatedScriptEngine::NotifyCallback()
{
    FArguments.rgvarg = nullptr;
    FArguments.cArgs = 0;
    com::Ptr<IScriptCallBack> callback = std::move(FCallback);
    if (callback) callback->OnFinished(FResult, FLastResult.load());
}

HRESULT TQuilThreatedScriptEngine::CallFunction(IDispatch* dispatch, DISPID id, VARIANT* result,
                                                DISPPARAMS* arguments)
{
    WaitCreated();
    com::Ptr<IDispatch> target(dispatch);
    const tThreadParams out = GetThread()->RunWaited(
        this, tThreadParams(), [this, target, id, result, arguments](TThreadProcInfo& item) {
            item.Outputs[0].Value = RunCall(target.get(), id, result, arguments);
        });
    return out[0].Value;
}

void TQuilThreatedScriptEngine::CallFunctionAsync(IDispatch* dispatch, DISPID id)
{
    WaitCreated();
    com::Ptr<IDispatch> target(dispatch);
    GetThread()->RunOnThread(
        this, [this, target, id](TThreadProcInfo&) { RunCall(target.get(), id, nullptr, nullptr); });
}

void TQuilThreatedScriptEngine::DoReset()
{
    FResetting = true;
    FCallback = nullptr;
    FCallStack = nullptr;
    if (FEngine) {
        FEngine->ClearNamedItems();
        FEngine->CloseScript();
    }
    SetScriptDispatch(nullptr);
    FResetting = false;
}

void TQuilThreatedScriptEngine::Reset()
{
    WaitCreated();
    GetThread()->RunWaited(this, tThreadParams(), [this](TThreadProcInfo&) { DoReset(); });
}

void TQuilThreatedScriptEngine::ReleasePoolItems()
{
    GetThread()->RunWaited(this, tThreadParams(), [](TThreadProcInfo&) {
        if (TActiveScriptsPool* pool = GlobalActiveScriptsPool()) pool->ReleaseThreadItems();
    });
}

void TQuilThreatedScriptEngine::DetachWork()
{
    FreeDispParams(FOwnedArguments, false);
    BindExecutor(nullptr);
    // The use is dropped before the waiter wakes, so that when Detach returns the pool has filed
    // the engine. A waiter holds a use of its own, so the engine outlives this.
    if (!DropUse()) FDetached.Set();
}

void TQuilThreatedScriptEngine::Detach(bool wait)
{
    GetThread()->RunOnThread(this, [this](TThreadProcInfo&) { DetachWork(); });
    if (!wait) return;
    FDetached.Wait();
    FDetached.Reset();
}

void TQuilThreatedScriptEngine::SetScriptName(const QByteArray& name)
{
    WaitCreated();
    if (!FEngine) return;
    FEngine->SetScriptName(name);
    FEngine->SetScriptId(FScriptId);
}

void TQuilThreatedScriptEngine::SetFunctionName(const QByteArray& name)
{
    WaitCreated();
    if (FEngine) FEngine->SetFunctionName(name);
}

com::Ptr<IDispatch> TQuilThreatedScriptEngine::GetEngineObject()
{
    WaitCreated();
    return com::Query<IDispatch>(FEngineRef);
}

bool TQuilThreatedScriptEngine::IsScriptLoaded()
{
    return FEngine && FEngine->ScriptLoaded();
}

bool TQuilThreatedScriptEngine::HasSite()
{
    return FEngine && FEngine->HasSite();
}

void TQuilThreatedScriptEngine::BindExecutor(TScriptExecutorAbstract* executor)
{
    FExecutor = executor;
    FCallStack = executor ? com::Ptr<ICallStack>(static_cast<ICallStack*>(executor)) : nullptr;
}

void TQuilThreatedScriptEngine::AddUse()
{
    QMutexLocker lock(&FUseLock);
    ++FUseCount;
}

bool TQuilThreatedScriptEngine::DropUse()
{
    {
        QMutexLocker lock(&FUseLock);
        if (--FUseCount > 0) return false;
    }
    // The pool may destroy this engine: nothing of it is touched afterwards.
    return FPool ? FPool->ReleaseEngine(this) : false;
}

std::int32_t TQuilThreatedScriptEngine::UseCount()
{
    QMutexLocker lock(&FUseLock);
    return FUseCount;
}

void TQuilThreatedScriptEngine::Release()
{
    if (FBusy.load()) {
        FResetPending = true;
        return;
    }
    Reset();
}

void TQuilThreatedScriptEngine::Interrupt()
{
    if (FEngine) FEngine->Interrupt();
}

QString TQuilThreatedScriptEngine::GetLanguageCode()
{
    return FExecutor ? FExecutor->GetLanguageCode() : QString();
}

void TQuilThreatedScriptEngine::SetLanguageCode(const QString& code)
{
    if (FExecutor) FExecutor->SetLanguageCode(code);
}

com::Ptr<IConstantProxy> TQuilThreatedScriptEngine::GetConstantProxy()
{
    return FExecutor ? FExecutor->ConstantTable() : nullptr;
}

#pragma once
// A script engine that lives on a script worker thread. It owns one TQuilScriptEngine, created and
// used on that thread only; each operation on it (create, load, look up, call, reset) is a work
// item run on the thread, and most are waited for by the caller. The engines pool makes and files
// these engines; executors drive them.

#include "platform/activescript/ActiveScript.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "scripting/ScriptCallBack.h"
#include "scripting/ScriptThread.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>

class TQuilEnginesPool;
class TQuilScriptEngine;
class TScriptExecutorAbstract;
struct IConstantProxy;

class TQuilThreatedScriptEngine {
public:
    // Queues the making of the wrapped engine on the script thread (at once when the caller is one).
    TQuilThreatedScriptEngine(TQuilEnginesPool* pool, const CLSID& languageId);
    ~TQuilThreatedScriptEngine();
    TQuilThreatedScriptEngine(const TQuilThreatedScriptEngine&) = delete;
    TQuilThreatedScriptEngine& operator=(const TQuilThreatedScriptEngine&) = delete;

    // --- work on the script thread ---
    // Loads the text under the id (by the id alone when the text is empty); raises what loading
    // raises (a language without engine).
    void AddScriptText(const QString& text, const GUID& scriptId);
    void AddScriptById(const GUID& scriptId);
    // Why the last load raised (a language without engine), once; empty when it did not.
    QString TakeLoadError();
    void AddNamedItems();
    void RefreshScriptDispatch();
    // True when there is a script dispatch.
    bool PrepareScriptDispatch();
    // The dispatch id of the function, or -1.
    DISPID FindFunction(IDispatch* dispatch, const QString& name);
    HRESULT GetIdOfName(const QString& name, DISPID& id);
    // Calls the function with the argument block (the engine's own when none is given) and waits.
    HRESULT CallFunction(IDispatch* dispatch, DISPID id, VARIANT* result, DISPPARAMS* arguments = nullptr);
    // The end comes through the stored callback on the GUI thread.
    void CallFunctionAsync(IDispatch* dispatch, DISPID id);
    void Reset();
    void ReleasePoolItems();
    void Detach(bool wait);

    // --- on the caller's thread ---
    void SetScriptName(const QByteArray& name);
    void SetFunctionName(const QByteArray& name);
    com::Ptr<IDispatch> GetEngineObject();
    bool IsScriptLoaded();
    const GUID& GetId() const { return FScriptId; }
    void SetId(const GUID& id) { FScriptId = id; }
    const GUID& GetInstanceId() const { return FInstanceId; }
    // The instance id in registry text form: the engine's key in the pool lists.
    const QString& InstanceKey() const { return FInstanceKey; }
    TScriptThread* GetThread();
    TThreadProcInfo* CurrentWorkItem();
    void BindExecutor(TScriptExecutorAbstract* executor);
    TScriptExecutorAbstract* Executor() const { return FExecutor; }
    ICallStack* CallStack() const { return FCallStack.get(); }
    void AddUse();
    // At no use left the pool files the engine as idle or destroys it; answers whether it did.
    bool DropUse();
    std::int32_t UseCount();
    void SetBusy(bool busy) { FBusy = busy; }
    bool IsBusy() const { return FBusy.load(); }
    // True from the start of the destructor: an executor released by it must not detach it again.
    bool IsDestroying() const { return FDestroying.load(); }
    // Resets now, or after the running call when one runs.
    void Release();
    void Interrupt();
    QString GetLanguageCode();
    void SetLanguageCode(const QString& code);
    com::Ptr<IConstantProxy> GetConstantProxy();
    void SetCallback(IScriptCallBack* callback) { FCallback = callback; }

    DISPPARAMS& Arguments() { return FArguments; }
    HRESULT LastResult() const { return FLastResult.load(); }
    const VARIANT& ResultValue() const { return FResult; }
    com::Ptr<IDispatch> ScriptDispatch();
    bool HasScriptDispatch();
    bool HasSite();
    std::int32_t Serial() const { return FSerial; }
    const CLSID& LanguageId() const { return FLanguageId; }
    TQuilScriptEngine* Wrapped();

private:
    void WaitCreated();
    void CreateEngine();
    void LoadWork(const QString& text, const GUID& scriptId);
    HRESULT RunCall(IDispatch* dispatch, DISPID id, VARIANT* result, DISPPARAMS* arguments);
    void NotifyCallback();
    void DoReset();
    void DetachWork();
    void SetScriptDispatch(const com::Ptr<IDispatch>& dispatch);

    DISPPARAMS FArguments;
    DISPPARAMS FOwnedArguments; // copies of the arguments of calls from other scripts
    std::atomic<HRESULT> FLastResult{0};
    VARIANT FResult;
    TScriptThread* FThread = nullptr;
    QMutex FDispatchLock;
    com::Ptr<IDispatch> FScriptDispatch;
    com::Ptr<TQuilScriptEngine> FEngineRef;
    TScriptExecutorAbstract* FExecutor = nullptr;
    com::Ptr<ICallStack> FCallStack;
    TQuilEnginesPool* FPool;
    CLSID FLanguageId;
    std::atomic<bool> FBusy{false};
    std::atomic<bool> FResetPending{false};
    GUID FScriptId;
    GUID FInstanceId;
    QString FInstanceKey;
    QMutex FUseLock;
    std::int32_t FUseCount = 0;
    TQuilEvent FCallFinished{false, false};
    TQuilEvent FEngineCreated{true, false};
    TQuilEvent FDetached{false, false};
    std::int32_t FSerial;
    std::atomic<bool> FResetting{false};
    std::atomic<bool> FDestroying{false};
    com::Ptr<IScriptCallBack> FCallback;
    TQuilScriptEngine* FEngine = nullptr;
    QString FLoadError;
};

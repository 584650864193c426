#pragma once
// The go-between that user forms, reports, translation dictionaries and the form designer put in
// front of a script executor: it makes and prepares the executor, runs a function synchronously
// or asynchronously and receives the end of an asynchronous run (on the GUI thread).

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "scripting/ScriptCallBack.h"
#include "scripting/ScriptThread.h"

#include <QString>

#include <cstdint>

struct IScriptExecutor;

struct IScriptExecutorAgent : virtual IUnknown {
    ZMR_INTERFACE("{A6F2AB99-69C5-40D8-9C20-15F1E8E8AB6E}")
    virtual void InterruptAndWait() = 0;
    virtual void Prepare() = 0;
    virtual void ReleaseExecutor() = 0;
    virtual void Run() = 0;
    virtual void Stop(bool wait) = 0;
    virtual void ExecuteFunction(const QString& name) = 0;
    // values[0..lastIndex]: integers, booleans, dispatch objects and texts become parameters in
    // order; other values are passed over.
    virtual void ExecuteWithArguments(const QString& name, const VARIANT* values, std::int32_t lastIndex) = 0;
    virtual void SetScriptName(const QString& name) = 0;
    virtual void SetScriptId(const GUID& id) = 0;
    virtual void SetExecutor(IScriptExecutor* executor) = 0;
    virtual void SetContext(IUnknown* context) = 0;
    virtual void SetSynchronous(bool synchronous) = 0;
    virtual QString GetScriptName() = 0;
    virtual GUID GetScriptId() = 0;
    virtual com::Ptr<IScriptExecutor> GetExecutor() = 0;
    virtual com::Ptr<IUnknown> GetContext() = 0;
    virtual bool GetSynchronous() = 0;
    virtual bool IsRunning() = 0;
    virtual QString GetLanguageCode() = 0;
    virtual void SetLanguageCode(const QString& code) = 0;
};

class TScriptExecutorAgent : public com::Object<IScriptExecutorAgent, IScriptCallBack> {
public:
    TScriptExecutorAgent();
    ~TScriptExecutorAgent() override;

    // What subclasses answer or add.
    virtual com::Ptr<IUnknown> GetCreationObject() { return nullptr; }
    virtual std::int32_t GetKind() { return 0; }
    virtual void AfterPrepare() {}
    virtual void AfterRun() {}
    // The end of an asynchronous run that no one waited for.
    virtual void OnResult(const VARIANT& result, HRESULT code) {}

    // IScriptExecutorAgent
    void InterruptAndWait() override;
    void Prepare() override;
    void ReleaseExecutor() override;
    void Run() override;
    void Stop(bool wait) override;
    void ExecuteFunction(const QString& name) override;
    void ExecuteWithArguments(const QString& name, const VARIANT* values, std::int32_t lastIndex) override;
    void SetScriptName(const QString& name) override;
    void SetScriptId(const GUID& id) override;
    void SetExecutor(IScriptExecutor* executor) override;
    void SetContext(IUnknown* context) override;
    void SetSynchronous(bool synchronous) override;
    QString GetScriptName() override { return FScriptName; }
    GUID GetScriptId() override { return FScriptId; }
    com::Ptr<IScriptExecutor> GetExecutor() override;
    com::Ptr<IUnknown> GetContext() override { return FContext; }
    bool GetSynchronous() override { return FSynchronous; }
    bool IsRunning() override;
    QString GetLanguageCode() override { return FLanguageCode; }
    void SetLanguageCode(const QString& code) override { FLanguageCode = code; }

    // IScriptCallBack
    void OnFinished(const VARIANT& result, HRESULT code) override;

private:
    TQuilEvent FFinished{true, true};
    com::Ptr<IScriptExecutor> FExecutor;
    com::Ptr<IUnknown> FContext;
    QString FScriptName;
    GUID FScriptId;
    bool FWaiting = false;
    bool FSynchronous = false;
    QString FLanguageCode = QStringLiteral("---");
};

#include "scripting/ScriptExecutorAgent.h"

#include "platform/com/Dispatch.h"
#include "platform/rtl/MainThread.h"
#include "scripting/QuilAO.h"
#include "scripting/ScriptEngineManager.h"
#include "scripting/ScriptExecutor.h"

TScriptExecutorAgent::TScriptExecutorAgent() = default;

TScriptExecutorAgent::~TScriptExecutorAgent()
{
    if (FExecutor && FExecutor->IsActive()) {
        try {
            FExecutor->SetCallback(nullptr);
            FExecutor->Deactivate(false);
        } catch (...) {
        }
    }
}

com::Ptr<IScriptExecutor> TScriptExecutorAgent::GetExecutor()
{
    return FExecutor;
}

void TScriptExecutorAgent::SetExecutor(IScriptExecutor* executor)
{
    FExecutor = executor;
}

void TScriptExecutorAgent::SetContext(IUnknown* context)
{
    FContext = context;
}

void TScriptExecutorAgent::SetScriptName(const QString& name)
{
    FScriptName = name;
    if (!name.isEmpty()) FScriptId = GUID();
}

void TScriptExecutorAgent::SetScriptId(const GUID& id)
{
    FScriptId = id;
    if (!id.isNull()) FScriptName.clear();
}

bool TScriptExecutorAgent::IsRunning()
{
    return FExecutor && FExecutor->IsRunning();
}

void TScriptExecutorAgent::Prepare()
{
    IScriptEngineManager* manager = GlobalScriptEngineManager();
    if (!manager) throw QuilAO_Exception(QStringLiteral("The script engine manager has not been created."));
    FExecutor = manager->CreateExecutor(GetCreationObject().get(), GetKind());
    if (!FExecutor) return;
    FExecutor->SetContext(FContext.get());
    AfterPrepare();
    if (const com::Ptr<IScriptScriptExecutor> script = com::Query<IScriptScriptExecutor>(FExecutor)) {
        script->SetScriptName(FScriptName);
        script->SetScriptId(FScriptId);
    }
}

void TScriptExecutorAgent::Run()
{
    if (!FExecutor) return;
    FExecutor->SetCallback(FSynchronous ? nullptr : static_cast<IScriptCallBack*>(this));
    FExecutor->Activate();
}

void TScriptExecutorAgent::Stop(bool wait)
{
    if (!FExecutor) return;
    FExecutor->SetCallback(nullptr);
    FExecutor->Deactivate(wait);
}

void TScriptExecutorAgent::ReleaseExecutor()
{
    Stop(false);
    FExecutor = nullptr;
}

void TScriptExecutorAgent::ExecuteFunction(const QString& name)
{
    if (!FExecutor) return;
    // Held for the run: an asynchronous end may release the executor.
    const com::Ptr<IScriptExecutor> executor = FExecutor;
    if (executor->GetFunction().compare(name, Qt::CaseInsensitive) != 0) executor->SetFunction(name);
    if (executor->IsActive()) Stop(true);
    try {
        Run();
        executor->SetLanguageCode(FLanguageCode);
        VARIANT result;
        executor->Execute(result);
    } catch (...) {
        if (FSynchronous) Stop(true);
        AfterRun();
        throw;
    }
    if (FSynchronous) Stop(true);
    AfterRun();
}

void TScriptExecutorAgent::ExecuteWithArguments(const QString& name, const VARIANT* values,
                                                std::int32_t lastIndex)
{
    if (!FExecutor) return;
    FExecutor->ResetParams();
    FExecutor->SetParamCount(lastIndex + 1);
    for (std::int32_t i = 0; values && i <= lastIndex; ++i) {
        const VARIANT& value = values[i];
        switch (value.vt) {
        case VT_I1:
        case VT_I2:
        case VT_I4:
        case VT_INT:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_UINT:
            FExecutor->AddParamInteger(com::VariantToInt32(value));
            break;
        case VT_BOOL:
            FExecutor->AddParamBoolean(value.boolVal != 0);
            break;
        case VT_BSTR:
            FExecutor->AddParamString(value.bstrVal);
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN: {
            const com::Ptr<IDispatch> dispatch =
                value.vt == VT_DISPATCH ? value.pdispVal : com::Query<IDispatch>(value.punkVal);
            if (dispatch) FExecutor->AddParamDispatch(dispatch.get());
            break;
        }
        default:
            break;
        }
    }
    ExecuteFunction(name);
}

void TScriptExecutorAgent::OnFinished(const VARIANT& result, HRESULT code)
{
    // Kept alive through Stop, which lets the executor drop its callback (this agent).
    const com::Ptr<IScriptCallBack> self(static_cast<IScriptCallBack*>(this));
    if (FWaiting)
        FFinished.Set();
    else
        OnResult(result, code);
    Stop(false);
}

void TScriptExecutorAgent::InterruptAndWait()
{
    if (!FExecutor || !FExecutor->IsRunning()) return;
    const com::Ptr<IScriptExecutor> executor = FExecutor;
    executor->Interrupt();
    FWaiting = true;
    FFinished.Reset();
    const auto done = [&] { return FFinished.WaitFor(0) || !executor->IsRunning(); };
    if (rtl::IsMainThread()) {
        rtl::WaitServing(done, 25);
    } else {
        while (!done())
            FFinished.WaitFor(25);
    }
    FWaiting = false;
}

void TScriptExecutorAgent::SetSynchronous(bool synchronous)
{
    if (FSynchronous == synchronous) return;
    FSynchronous = synchronous;
    if (FExecutor && FExecutor->IsActive()) {
        Stop(true);
        Run();
    }
}

#include "scripting/ScriptExecutor.h"

#include "core/QuilBaseCore.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MainThread.h"
#include "scripting/ConstantProxy.h"
#include "scripting/InternalScriptPool.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilEnginesPool.h"
#include "scripting/QuilScriptEngine.h"
#include "scripting/QuilThreatedScriptEngine.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/ScriptExecutorExtPool.h"
#include "scripting/ScriptProxy.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<std::int32_t> g_extSerial{0};

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

void RaiseOperationAborted()
{
    rtl::EAbort abort;
    abort.SetMessage(QStringLiteral("Operation has been aborted."));
    throw abort;
}

com::Ptr<IPackageScript> FindListScript(const GUID& id)
{
    return FindPackageScriptById(QStringLiteral("ScriptList"), id);
}

// --- TScriptDef ---

TScriptDef::TScriptDef() : Serial(NextObjectSerial()) {}

void TScriptDef::SetEngine(TQuilThreatedScriptEngine* engine)
{
    FEngine = engine;
    EngineSerial = engine ? engine->Serial() : -1;
}

bool TScriptDef::HasFunction(const QString& name)
{
    if (!FEngine) return false;
    DISPID id = -1;
    try {
        id = FEngine->FindFunction(FEngine->ScriptDispatch().get(), name);
    } catch (const std::exception&) {
        id = FEngine->FindFunction(FEngine->ScriptDispatch().get(), name);
    }
    return id != -1;
}

// --- TScriptExecutorAbstract ---

TScriptExecutorAbstract::TScriptExecutorAbstract(IUnknown* creationObject)
    : FExecutorId(com::CreateGuid()), FThisProxy(com::NewAuto<TThisScriptingProxy>(nullptr)),
      FCreationObject(creationObject)
{
    AdoptParentOfCallingScript();
    FSerial = NextObjectSerial();
}

TScriptExecutorAbstract::~TScriptExecutorAbstract()
{
    FCallback = nullptr;
    try {
        if (FActivated) TScriptExecutorAbstract::Deactivate(false);
        for (const auto& def : FDefs)
            if (def->Engine()) ReleaseDefEngine(*def, false);
    } catch (...) {
    }
    FDefs.clear();
    SetParent(nullptr);
    FreeParams();
}

void* TScriptExecutorAbstract::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICallStack, IScriptExecutor>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

HRESULT TScriptExecutorAbstract::QueryInterface(const IID& iid, void** object)
{
    // The executor answers for its constant table.
    if (iid == IID_OF(IConstantProxy)) {
        com::Ptr<IConstantProxy> constants = ConstantTable();
        if (!object) return E_POINTER;
        *object = nullptr;
        return constants ? constants->QueryInterface(iid, object) : E_NOINTERFACE;
    }
    return TQuilInterfacedObject::QueryInterface(iid, object);
}

TQuilThreatedScriptEngine* TScriptExecutorAbstract::CurrentThreadEngine()
{
    if (rtl::IsMainThread()) return nullptr;
    if (TScriptThreadManager* manager = GlobalScriptThreadManager()) {
        if (TScriptThread* thread = manager->CurrentScriptThread()) {
            if (TThreadProcInfo* item = thread->CurrentItem(); item && item->Engine) return item->Engine;
        }
    }
    const TScriptThreadId self = CurrentScriptThreadId();
    if (TQuilEnginesPool* pool = GlobalEnginesPool())
        if (TQuilThreatedScriptEngine* engine = pool->FindByThread(self)) return engine;
    if (TScriptExecutorExtPool* pool = GlobalScriptExecutorExtPool()) return pool->FindInUseByThread(self);
    return nullptr;
}

void TScriptExecutorAbstract::AdoptParentOfCallingScript()
{
    TQuilThreatedScriptEngine* engine = CurrentThreadEngine();
    TScriptExecutorAbstract* parent = engine ? engine->Executor() : nullptr;
    if (parent && parent != this) SetParent(parent);
    if (!FParent && !FConstants) FConstants = com::Ptr<IConstantProxy>(com::NewAuto<TConstantProxy>());
}

void TScriptExecutorAbstract::SetParent(TScriptExecutorAbstract* parent)
{
    if (FParent.get() == parent) return;
    if (FParent) {
        auto& list = FParent->FSubExecutors;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    if (parent) parent->FSubExecutors.push_back(this);
    FParent = parent;
}

com::Ptr<IConstantProxy> TScriptExecutorAbstract::ConstantTable()
{
    return FParent ? FParent->ConstantTable() : FConstants;
}

void TScriptExecutorAbstract::PushCall(const QString& scriptId)
{
    if (FParent) return FParent->PushCall(scriptId);
    FCallStack.append(scriptId);
}

void TScriptExecutorAbstract::PopCall()
{
    if (FParent) return FParent->PopCall();
    if (!FCallStack.isEmpty()) FCallStack.removeLast();
}

std::int32_t TScriptExecutorAbstract::CallCount()
{
    return FParent ? FParent->CallCount() : static_cast<std::int32_t>(FCallStack.size());
}

QString TScriptExecutorAbstract::GetCall(std::int32_t index)
{
    if (FParent) return FParent->GetCall(index);
    if (index < 0 || index >= FCallStack.size()) throw rtl::EListError::IndexOutOfBounds(index);
    return FCallStack.at(index);
}

QString TScriptExecutorAbstract::GetLanguageCode()
{
    return FParent ? FParent->GetLanguageCode() : FLanguageCode;
}

void TScriptExecutorAbstract::SetLanguageCode(const QString& code)
{
    if (FParent) return FParent->SetLanguageCode(code);
    FLanguageCode = code.left(8);
}

com::Ptr<IPackageScript> TScriptExecutorAbstract::FindScript(const QString& name)
{
    const auto find = ScriptEngineServices().FindPackageScript;
    return find ? find(name, FContext.get(), GetLanguageCode()) : nullptr;
}

void TScriptExecutorAbstract::AddNamedItem(const QByteArray& name, IUnknown* item, bool global)
{
    FNamedItems.AddOrReplace(name, item, global ? 1 : 0);
}

void TScriptExecutorAbstract::CopyNamedItems(IScriptExecutor* other)
{
    if (!other) return;
    const TInterfacesList& items = other->NamedItems();
    for (int i = 0; i < items.Count(); ++i)
        AddNamedItem(items.Item(i).Name, items.Item(i).Intf.get(), items.Item(i).Value != 0);
}

void TScriptExecutorAbstract::SetCallerEngineOfFirst(IDispatch* callerEngine)
{
    TScriptDef* def = FirstDef();
    if (def && def->Engine())
        if (TQuilScriptEngine* engine = def->Engine()->Wrapped()) engine->SetCallerEngine(callerEngine);
}

TScriptDef* TScriptExecutorAbstract::FirstDef()
{
    return FDefs.empty() ? nullptr : FDefs.front().get();
}

bool TScriptExecutorAbstract::IsRunning()
{
    TScriptDef* def = FirstDef();
    return def && def->Engine() && def->Engine()->IsBusy();
}

bool TScriptExecutorAbstract::Activate()
{
    if (!FParent) AdoptParentOfCallingScript();
    SetLanguageCode(QStringLiteral("---"));
    if (!FActivated) {
        TScriptDef* failed = nullptr;
        for (const auto& def : FDefs) {
            TQuilThreatedScriptEngine* engine = def->Engine();
            if (engine && engine->HasScriptDispatch()) continue;
            if (!LoadDef(*def)) {
                failed = def.get();
                break;
            }
        }
        FActivated = !failed;
        if (failed)
            throw QuilAO_Exception(
                QStringLiteral("Script engine activation error in script \"%1\".").arg(failed->ScriptName));
    }
    return FActivated;
}

TQuilThreatedScriptEngine* TScriptExecutorAbstract::GetEngineFor(const QString& language,
                                                                 const GUID& engineKey)
{
    TQuilEnginesPool* pool = GlobalEnginesPool();
    return pool ? pool->GetEngine(language, engineKey) : nullptr;
}

void TScriptExecutorAbstract::AddDefaultItems()
{
    AddNamedItem("This", static_cast<IDispatch*>(FThisProxy.get()), true);
    SetupEngine(nullptr);
    AddNamedItem("Owner", nullptr, false);
}

void TScriptExecutorAbstract::SetupEngine(TQuilThreatedScriptEngine*)
{
    if (FSystemObject) return;
    if (const auto create = ScriptEngineServices().CreateSystemObject) FSystemObject = create();
}

bool TScriptExecutorAbstract::LoadDefIntoEngine(TScriptDef& def, const QString& text)
{
    QString language;
    QString code = text;
    if (def.Kind == 2) {
        GetInternalScriptCode(def.ScriptId, language, code);
    } else {
        language = ScriptLanguageName(def.Kind);
    }
    if (def.EngineKey.isNull()) def.EngineKey = com::CreateGuid();

    TQuilThreatedScriptEngine* engine = def.Engine();
    if (engine && engine->GetId() == def.EngineKey) {
        if (TQuilEnginesPool* pool = GlobalEnginesPool()) pool->ActivateIdle(engine);
        FSystemObject = nullptr;
        SetupEngine(engine);
        engine->RefreshScriptDispatch();
    } else {
        if (engine) ReleaseDefEngine(def, true);
        engine = GetEngineFor(language, def.EngineKey);
        if (!engine)
            throw QuilAO_Exception::CreateDetailed2(
                QStringLiteral("Script engine for language %1 is not available.").arg(Quoted(language)),
                QStringLiteral("Script Name: %1").arg(def.ScriptName));
        def.SetEngine(engine);
        engine->SetScriptName(rtl::ToAnsi(def.ScriptName));
        AddDefaultItems();
    }
    engine->BindExecutor(this);
    if (!engine->HasScriptDispatch() && !engine->PrepareScriptDispatch()) {
        if (code.isEmpty())
            throw QuilAO_Exception(
                QStringLiteral("Error during script execution. Script %1 is empty.").arg(def.ScriptName));
        if (def.Kind == 2 || def.ScriptId.isNull())
            engine->AddScriptText(code, def.ScriptId);
        else
            engine->AddScriptById(def.ScriptId);
        engine->PrepareScriptDispatch();
        // A language whose engine cannot be made is named to the caller.
        const QString loadError = engine->TakeLoadError();
        if (!loadError.isEmpty())
            throw QuilAO_Exception::CreateDetailed2(
                QStringLiteral("Script engine for language %1 is not available.").arg(Quoted(language)),
                QStringLiteral("Script Name: %1\r\n%2").arg(def.ScriptName, loadError));
    }
    engine->AddNamedItems();
    return engine->HasScriptDispatch();
}

void TScriptExecutorAbstract::ReleaseDefEngine(TScriptDef& def, bool wait)
{
    TQuilThreatedScriptEngine* engine = def.Engine();
    if (!engine) return;
    def.SetEngine(nullptr);
    // The engine's destructor releases the call stack that may be this executor's last reference.
    if (engine->IsDestroying()) return;
    engine->AddUse();
    try {
        engine->Detach(wait);
    } catch (...) {
        engine->DropUse();
        throw;
    }
    engine->DropUse();
}

void TScriptExecutorAbstract::RunDef(TScriptDef& def, VARIANT& result)
{
    result.Clear();
    TQuilThreatedScriptEngine* engine = def.Engine();
    if (!engine) return;
    if (!engine->HasScriptDispatch() && !engine->PrepareScriptDispatch()) return;
    com::Ptr<IDispatch> dispatch = engine->ScriptDispatch();
    const DISPID id = engine->FindFunction(dispatch.get(), FFunctionName);
    if (id == -1) {
        QString details = QStringLiteral("Function Name: %1\r\n").arg(FFunctionName);
        if (com::Ptr<IPackageScript> script = FindListScript(def.ScriptId)) {
            details += QStringLiteral("Script Name: %1\r\nPackage:     %2\r\n")
                           .arg(script->GetName(), script->GetPackageName());
        } else if (!def.ScriptName.isEmpty()) {
            details += QStringLiteral("Script Name: %1\r\n").arg(def.ScriptName);
        }
        const QString text = QStringLiteral("Function %1 has not been found").arg(FFunctionName);
        GlobalLog->AddMessage(text, details, 1005, 4, static_cast<std::int32_t>(CurrentScriptThreadId()),
                              false);
        if (FCallback) {
            FCallback->OnFinished(VARIANT::I4(0), 1);
            return;
        }
        // The caller asked for a result that cannot come: tell it instead of answering nothing.
        throw QuilAO_Exception::CreateDetailed2(text, details);
    }
    engine->SetFunctionName(rtl::ToAnsi(FFunctionName));
    DISPPARAMS& args = engine->Arguments();
    args.rgvarg = FParams;
    args.rgdispidNamedArgs = nullptr;
    args.cArgs = static_cast<std::uint32_t>(FParamCount);
    args.cNamedArgs = 0;
    if (FCallback) {
        engine->SetCallback(FCallback.get());
        engine->CallFunctionAsync(dispatch.get(), id);
        return;
    }
    HRESULT code = 0;
    try {
        code = engine->CallFunction(dispatch.get(), id, &result);
    } catch (...) {
        args.rgvarg = nullptr;
        args.cArgs = 0;
        throw;
    }
    args.rgvarg = nullptr;
    args.cArgs = 0;
    if (code != 0) RaiseOperationAborted();
}

void TScriptExecutorAbstract::ExecuteWithThis(IDispatch* thisObject, VARIANT& result)
{
    FThisProxy->SetTarget(thisObject);
    try {
        Execute(result);
    } catch (...) {
        if (!FCallback) FThisProxy->SetTarget(nullptr);
        throw;
    }
    if (!FCallback) FThisProxy->SetTarget(nullptr);
}

void TScriptExecutorAbstract::Deactivate(bool wait)
{
    for (const auto& def : FDefs) {
        TQuilThreatedScriptEngine* engine = def->Engine();
        if (!engine) continue;
        if (!engine->IsDestroying()) engine->Release();
        ReleaseDefEngine(*def, wait);
    }
    SetParent(nullptr);
    FSystemObject = nullptr;
    FActivated = false;
}

void TScriptExecutorAbstract::Interrupt()
{
    for (const auto& def : FDefs)
        if (def->Engine() && def->Engine()->IsBusy()) def->Engine()->Interrupt();
    for (std::size_t i = FSubExecutors.size(); i-- > 0;)
        FSubExecutors[i]->Interrupt();
}

void TScriptExecutorAbstract::FreeParams()
{
    if (FParamsOwned) delete[] FParams;
    FParams = nullptr;
    FParamsOwned = false;
    FParamCount = 0;
    FFillPosition = 0;
}

void TScriptExecutorAbstract::SetParamCount(std::int32_t count)
{
    FreeParams();
    if (count <= 0) return;
    // Room for two more than asked, as every argument array has.
    FParams = new VARIANT[static_cast<std::size_t>(count) + 2];
    FParamsOwned = true;
    FParamCount = count;
}

VARIANT* TScriptExecutorAbstract::NextParamSlot()
{
    if (FFillPosition >= FParamCount) throw rtl::EListError::IndexOutOfBounds(FFillPosition);
    return &FParams[FParamCount - 1 - FFillPosition++];
}

void TScriptExecutorAbstract::AddParamInteger(std::int32_t value)
{
    *NextParamSlot() = VARIANT::I4(value);
}

void TScriptExecutorAbstract::AddParamBoolean(bool value)
{
    *NextParamSlot() = VARIANT::Bool(value);
}

void TScriptExecutorAbstract::AddParamString(const QString& value)
{
    *NextParamSlot() = VARIANT::Bstr(value.isEmpty() ? QString() : value);
}

void TScriptExecutorAbstract::AddParamDispatch(IDispatch* value)
{
    *NextParamSlot() = VARIANT::Dispatch(value);
}

void TScriptExecutorAbstract::AddParamDouble(double value)
{
    *NextParamSlot() = VARIANT::R8(value);
}

void TScriptExecutorAbstract::AddParamDate(double value)
{
    *NextParamSlot() = VARIANT::Date(value);
}

// --- TScriptExecutorSingle ---

TScriptExecutorSingle::TScriptExecutorSingle(IUnknown* creationObject)
    : TScriptExecutorAbstract(creationObject)
{
    FDefs.push_back(std::make_unique<TScriptDef>());
}

void* TScriptExecutorSingle::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IScriptExecutorSingle>(this, iid)) return p;
    return TScriptExecutorAbstract::GetInterface(iid);
}

void TScriptExecutorSingle::Execute(VARIANT& result)
{
    RunDef(*FDefs.front(), result);
}

bool TScriptExecutorSingle::HasFunction(const QString& name)
{
    return FirstDef()->HasFunction(name);
}

// --- TScriptExecutorSingleScript ---

TScriptExecutorSingleScript::~TScriptExecutorSingleScript()
{
    if (FMacro) FMacro->SetRunning(false);
}

void* TScriptExecutorSingleScript::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IScriptScriptExecutor>(this, iid)) return p;
    return TScriptExecutorSingle::GetInterface(iid);
}

bool TScriptExecutorSingleScript::LoadDef(TScriptDef& def)
{
    com::Ptr<IPackageScript> script;
    if (def.ScriptId.isNull()) {
        script = FindScript(def.ScriptName);
        const auto byName = ScriptEngineServices().FindScriptByName;
        if (!script && byName) script = byName(QStringLiteral("MacroList"), def.ScriptName);
    } else {
        script = FindScriptOrMacroById(def.ScriptId);
    }
    if (!script) {
        if (def.ScriptId.isNull())
            throw QuilAO_Exception(QStringLiteral("Script %1 has not been found.").arg(def.ScriptName));
        throw QuilAO_Exception(
            QStringLiteral("Script with ID=%1 has not been found.").arg(com::GuidToString(def.ScriptId)));
    }
    if (com::Ptr<IMacro> macro = com::Query<IMacro>(script)) {
        FMacro = macro;
        FMacro->SetRunning(true);
    }
    script->LoadContents();
    def.ScriptId = script->GetId();
    def.EngineKey = def.ScriptId;
    def.ScriptName = script->GetName();
    def.Kind = script->GetKind();
    return LoadDefIntoEngine(def, script->GetText());
}

void TScriptExecutorSingleScript::Deactivate(bool wait)
{
    TScriptExecutorSingle::Deactivate(wait);
    if (FMacro) FMacro->SetRunning(false);
    FMacro = nullptr;
}

QString TScriptExecutorSingleScript::GetQualifiedFunctionName()
{
    com::Ptr<IPackageScript> script = FindListScript(FirstDef()->ScriptId);
    return (script ? script->GetName() : QString()) + QLatin1Char('.') + GetFunction();
}

// --- TScriptExecutorSingleSource ---

void* TScriptExecutorSingleSource::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ISourceScriptExecutor>(this, iid)) return p;
    return TScriptExecutorSingle::GetInterface(iid);
}

bool TScriptExecutorSingleSource::LoadDef(TScriptDef& def)
{
    return LoadDefIntoEngine(def, FSource);
}

// --- TScriptExecutorExtFunction ---

TScriptExecutorExtFunction::TScriptExecutorExtFunction(IUnknown* creationObject)
    : TScriptExecutorSingleScript(creationObject), FExtSerial(++g_extSerial)
{
    FInstanceProxy = com::NewAuto<TInstanceScriptingProxy>(nullptr);
}

TScriptExecutorExtFunction::~TScriptExecutorExtFunction()
{
    for (const auto& def : FDefs) {
        try {
            if (def->Engine()) ReleaseDefEngine(*def, false);
        } catch (...) {
        }
    }
    FParams = nullptr;
    FParamsOwned = false;
}

void* TScriptExecutorExtFunction::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IScriptExecutorExtFunction>(this, iid)) return p;
    return TScriptExecutorSingleScript::GetInterface(iid);
}

TQuilThreatedScriptEngine* TScriptExecutorExtFunction::GetEngineFor(const QString& language,
                                                                    const GUID& engineKey)
{
    CLSID classId;
    TQuilEnginesPool* pool = GlobalEnginesPool();
    if (!pool || Failed(LanguageToClassId(language, classId))) return nullptr;
    TQuilThreatedScriptEngine* engine = pool->ObtainEngine(classId, engineKey);
    engine->SetId(engineKey);
    SetupEngine(engine);
    return engine;
}

void TScriptExecutorExtFunction::AddDefaultItems()
{
    TScriptExecutorSingleScript::AddDefaultItems();
    AddNamedItem("Instance", static_cast<IDispatch*>(FInstanceProxy.get()), true);
}

void TScriptExecutorExtFunction::SetupEngine(TQuilThreatedScriptEngine* engine)
{
    TQuilThreatedScriptEngine* running = CurrentThreadEngine();
    if (engine && running && running != engine) {
        if (TQuilScriptEngine* wrapped = engine->Wrapped())
            wrapped->SetCallerEngine(running->GetEngineObject().get());
        if (TScriptExecutorAbstract* executor = running->Executor())
            SetSystemObject(executor->GetSystemObject().get());
    }
    TScriptExecutorSingleScript::SetupEngine(engine);
}

void TScriptExecutorExtFunction::ExecuteExt(IDispatch* thisObject, IDispatch* instanceObject, VARIANT& result)
{
    FInstanceProxy->SetTarget(instanceObject);
    FInstanceProxy->SetMemberName(FMemberName);
    FInstanceProxy->SetLevel(FLevel);
    try {
        TScriptExecutorAbstract::ExecuteWithThis(thisObject, result);
    } catch (...) {
        FInstanceProxy->SetTarget(nullptr);
        throw;
    }
    FInstanceProxy->SetTarget(nullptr);
}

void TScriptExecutorExtFunction::SetParamArray(VARIANT* arguments, std::int32_t count)
{
    FreeParams();
    FParams = arguments;
    FParamCount = arguments ? count : 0;
    FParamsOwned = false;
}

TScriptThreadId TScriptExecutorExtFunction::GetThreadId()
{
    TScriptDef* def = FirstDef();
    return def && def->Engine() ? def->Engine()->GetThread()->ThreadId() : 0;
}

TScriptThreadId TScriptExecutorExtFunction::GetCreatorThreadId()
{
    TScriptDef* def = FirstDef();
    return def && def->Engine() ? def->Engine()->GetThread()->CreatorThreadId() : 0;
}

// --- TScriptExecutorMulti, the event executors ---

void TScriptExecutorMulti::Execute(VARIANT&)
{
    for (const auto& def : FDefs) {
        TQuilThreatedScriptEngine* engine = def->Engine();
        if (!engine || !engine->HasScriptDispatch() || !def->HasFunction(GetFunction())) continue;
        VARIANT own;
        RunDef(*def, own);
    }
}

void* TScriptExecutorEvents::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IScriptExecutorEvents>(this, iid)) return p;
    return TScriptExecutorMulti::GetInterface(iid);
}

bool TScriptExecutorEvents::LoadDef(TScriptDef& def)
{
    com::Ptr<IPackageScript> script = FindListScript(def.ScriptId);
    if (!script) return false;
    script->LoadContents();
    def.EngineKey = def.ScriptId;
    def.ScriptName = script->GetName();
    def.Kind = script->GetKind();
    return LoadDefIntoEngine(def, script->GetText());
}

void TScriptExecutorEvents::CollectScripts()
{
    const auto find = ScriptEngineServices().FindEventScripts;
    if (!find) return;
    for (const com::Ptr<IPackageScript>& script : find(GetEventsName(), GetContext().get())) {
        auto def = std::make_unique<TScriptDef>();
        def->ScriptId = script->GetId();
        FDefs.push_back(std::move(def));
    }
}

TScriptExecutorFormEvents::TScriptExecutorFormEvents(IUnknown* creationObject)
    : TScriptExecutorEvents(creationObject)
{
    const auto proxy = ScriptEngineServices().CreateComponentProxy;
    ThisProxy()->SetTarget(proxy ? proxy(creationObject).get() : com::Query<IDispatch>(creationObject).get());
}

void* TScriptExecutorFormEvents::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IScriptExecutorFormEvents>(this, iid)) return p;
    return TScriptExecutorEvents::GetInterface(iid);
}

QString TScriptExecutorFormEvents::GetEventsName()
{
    const com::Ptr<IQuilBaseCore> component = com::Query<IQuilBaseCore>(CreationObject());
    return component ? component->GetName() : QString();
}

void TScriptExecutorFormEvents::SetContext(IUnknown* context)
{
    TScriptExecutorEvents::SetContext(context);
    CollectScripts();
}

bool TScriptExecutorFormEvents::IsRunning()
{
    for (const auto& def : FDefs)
        if (def->Engine() && def->Engine()->IsBusy()) return true;
    return false;
}

void TScriptExecutorFormEvents::RunEvent(const QString& functionName)
{
    SetFunction(functionName);
    VARIANT own;
    Execute(own);
}

TScriptExecutorQuilBasic::TScriptExecutorQuilBasic(IUnknown* creationObject)
    : TScriptExecutorEvents(creationObject)
{
    ThisProxy()->SetTarget(com::Query<IDispatch>(creationObject).get());
    CollectScripts();
}

void* TScriptExecutorQuilBasic::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IScriptExecutorQuilBasic>(this, iid)) return p;
    return TScriptExecutorEvents::GetInterface(iid);
}

QString TScriptExecutorQuilBasic::GetEventsName()
{
    const com::Ptr<IQuilAO> object = com::Query<IQuilAO>(CreationObject());
    return object ? object->GetScriptClassName() : QString();
}

// --- engines for the script proxies ---

namespace {

// The code of a package script and the language it is written in; internal scripts give their
// generated code.
void ScriptCodeAndLanguage(IPackageScript& script, QString& code, QString& language)
{
    if (script.GetKind() == 2) {
        GetInternalScriptCode(script.GetId(), language, code);
        return;
    }
    language = ScriptLanguageName(script.GetKind());
    code = script.GetText();
}

// Detaches the engine while holding a use of it, so the pool files it only once the detach is over.
void DetachHoldingUse(TQuilThreatedScriptEngine* engine)
{
    engine->AddUse();
    try {
        engine->Detach(false);
    } catch (...) {
        engine->DropUse();
        throw;
    }
    engine->DropUse();
}

} // namespace

void GiveBackScriptEngine(TQuilThreatedScriptEngine* engine)
{
    if (!engine) return;
    try {
        engine->Release();
    } catch (...) {
        try {
            DetachHoldingUse(engine);
        } catch (...) {
        }
        throw;
    }
    DetachHoldingUse(engine);
}

HRESULT OpenEngineForScript(const GUID& scriptId, TScriptExecutorAbstract* executor,
                            TQuilThreatedScriptEngine*& engine)
{
    engine = nullptr;
    TQuilEnginesPool* pool = GlobalEnginesPool();
    com::Ptr<IPackageScript> script = FindScriptOrMacroById(scriptId);
    if (!pool || !script) return DISP_E_EXCEPTION;
    script->LoadContents();
    QString code;
    QString language;
    // The script's own language: a script found through its language must not be parsed by another.
    ScriptCodeAndLanguage(*script, code, language);
    TQuilThreatedScriptEngine* opened = pool->GetEngine(language, scriptId);
    if (!opened) return DISP_E_EXCEPTION;
    bool loaded = false;
    try {
        opened->BindExecutor(executor);
        opened->SetScriptName(rtl::ToAnsi(script->GetName()));
        if (!opened->IsScriptLoaded()) {
            if (script->GetKind() == 2)
                opened->AddScriptText(code, scriptId);
            else
                opened->AddScriptById(scriptId);
            // Waits for the load on the engine's thread.
            opened->TakeLoadError();
        }
        loaded = opened->IsScriptLoaded();
        if (loaded) {
            opened->AddNamedItems();
            loaded = opened->PrepareScriptDispatch();
        }
    } catch (...) {
        try {
            DetachHoldingUse(opened);
        } catch (...) {
        }
        throw;
    }
    if (!loaded) {
        GiveBackScriptEngine(opened);
        return DISP_E_EXCEPTION;
    }
    engine = opened;
    return S_OK;
}

com::Ptr<IPackageScript> GetCallingScript()
{
    TQuilThreatedScriptEngine* engine = TScriptExecutorAbstract::CurrentThreadEngine();
    TScriptExecutorAbstract* executor = engine ? engine->Executor() : nullptr;
    if (!executor) return nullptr;
    // The call stack is the parent's when there is one.
    const std::int32_t count = executor->CallCount();
    if (count <= 0) return nullptr;
    GUID id;
    if (!com::TryParseGuid(executor->GetCall(count - 1), id)) return nullptr;
    return FindListScript(id);
}

#include "scripting/ScriptProxy.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOHooks.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOMember.h"
#include "scripting/QuilAOParamDef.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/QuilAOWrapper.h"
#include "scripting/ThreadSaveDialogs.h"

#include <algorithm>
#include <optional>

namespace {

void ClearDispIds(DISPID* dispIds, std::uint32_t count)
{
    if (dispIds)
        for (std::uint32_t i = 0; i < count; ++i)
            dispIds[i] = DISPID_UNKNOWN;
}

} // namespace

// --- TQuilAOScriptingProxy ---

TQuilAOScriptingProxy::TQuilAOScriptingProxy(IDispatch* target) : FTarget(target) {}

TQuilAOScriptingProxy::~TQuilAOScriptingProxy() = default;

void* TQuilAOScriptingProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOScriptingProxy>(this, iid)) return p;
    return com::AutoObject::GetInterface(iid);
}

HRESULT TQuilAOScriptingProxy::ObjQueryInterface(const IID& iid, void** object)
{
    const HRESULT own = com::AutoObject::ObjQueryInterface(iid, object);
    if (own != E_NOINTERFACE) return own;
    const com::Ptr<IDispatch> target = GetTarget();
    return target ? target->QueryInterface(iid, object) : own;
}

com::Ptr<IDispatch> TQuilAOScriptingProxy::GetTarget()
{
    std::lock_guard lock(FLock);
    return FTarget;
}

void TQuilAOScriptingProxy::SetTarget(IDispatch* target)
{
    com::Ptr<IDispatch> old;
    {
        std::lock_guard lock(FLock);
        old = std::move(FTarget);
        FTarget = target;
    }
    // The old target is released outside the lock: its destruction may call back into scripts.
}

HRESULT TQuilAOScriptingProxy::GetTypeInfoCount(std::uint32_t* count)
{
    const com::Ptr<IDispatch> target = GetTarget();
    return target ? target->GetTypeInfoCount(count) : DISP_E_EXCEPTION;
}

HRESULT TQuilAOScriptingProxy::GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info)
{
    const com::Ptr<IDispatch> target = GetTarget();
    return target ? target->GetTypeInfo(index, lcid, info) : DISP_E_EXCEPTION;
}

HRESULT TQuilAOScriptingProxy::GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count,
                                             LCID lcid, DISPID* dispIds)
{
    const com::Ptr<IDispatch> target = GetTarget();
    return target ? target->GetIDsOfNames(iid, names, count, lcid, dispIds) : DISP_E_EXCEPTION;
}

HRESULT TQuilAOScriptingProxy::Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                                      DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                      std::uint32_t* argErr)
{
    const com::Ptr<IDispatch> target = GetTarget();
    return target ? target->Invoke(dispId, iid, lcid, flags, params, result, excepInfo, argErr)
                  : DISP_E_EXCEPTION;
}

// --- TThisScriptingProxy ---

HRESULT TThisScriptingProxy::GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count,
                                           LCID lcid, DISPID* dispIds)
{
    if (!GetTarget()) {
        ClearDispIds(dispIds, count);
        return DISP_E_MEMBERNOTFOUND;
    }
    return TQuilAOScriptingProxy::GetIDsOfNames(iid, names, count, lcid, dispIds);
}

// --- TInstanceScriptingProxy ---

void* TInstanceScriptingProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IInstanceScriptingProxy>(this, iid)) return p;
    return TThisScriptingProxy::GetInterface(iid);
}

QByteArray TInstanceScriptingProxy::GetMemberName()
{
    std::lock_guard lock(FStateLock);
    return FMemberName;
}

std::int32_t TInstanceScriptingProxy::GetLevel()
{
    std::lock_guard lock(FStateLock);
    return FLevel;
}

void TInstanceScriptingProxy::SetMemberName(const QByteArray& name)
{
    std::lock_guard lock(FStateLock);
    FMemberName = name;
    FMemberDispId = DISPID_UNKNOWN;
}

void TInstanceScriptingProxy::SetLevel(std::int32_t level)
{
    std::lock_guard lock(FStateLock);
    FLevel = level;
    FMemberDispId = DISPID_UNKNOWN;
}

void TInstanceScriptingProxy::SetTarget(IDispatch* target)
{
    {
        std::lock_guard lock(FStateLock);
        FMemberDispId = DISPID_UNKNOWN;
    }
    TThisScriptingProxy::SetTarget(target);
}

QByteArray TInstanceScriptingProxy::GetLastName()
{
    std::lock_guard lock(FStateLock);
    return FLastName;
}

HRESULT TInstanceScriptingProxy::GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count,
                                               LCID lcid, DISPID* dispIds)
{
    const com::Ptr<IDispatch> target = GetTarget();
    if (!target || !names || count == 0) {
        ClearDispIds(dispIds, count);
        return DISP_E_MEMBERNOTFOUND;
    }
    const QByteArray name = rtl::ToAnsi(names[0]);
    std::int32_t level;
    bool isMember;
    {
        std::lock_guard lock(FStateLock);
        FLastName = name;
        level = FLevel;
        isMember = rtl::AnsiAsciiUpper(name) == rtl::AnsiAsciiUpper(FMemberName);
    }
    if (!isMember) return target->GetIDsOfNames(iid, names, count, lcid, dispIds);

    const com::Ptr<IQuilAOLevelDispatch> levels = com::Query<IQuilAOLevelDispatch>(target);
    if (!levels) {
        ClearDispIds(dispIds, count);
        return DISP_E_MEMBERNOTFOUND;
    }
    const HRESULT answer = levels->GetIDsOfNamesAtLevel(iid, names, count, lcid, dispIds, level + 1);
    if (answer == S_OK && dispIds) {
        std::lock_guard lock(FStateLock);
        FMemberDispId = dispIds[0];
    }
    return answer;
}

HRESULT TInstanceScriptingProxy::Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                                        DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                        std::uint32_t* argErr)
{
    const com::Ptr<IDispatch> target = GetTarget();
    if (!target) return DISP_E_EXCEPTION;
    std::int32_t level;
    bool isMember;
    {
        std::lock_guard lock(FStateLock);
        level = FLevel;
        isMember = FMemberDispId != DISPID_UNKNOWN && dispId == FMemberDispId;
    }
    const com::Ptr<IQuilAOLevelDispatch> levels =
        isMember ? com::Query<IQuilAOLevelDispatch>(target) : nullptr;
    if (!levels) return target->Invoke(dispId, iid, lcid, flags, params, result, excepInfo, argErr);
    return InvokeWithExceptionInfo(excepInfo, [&] {
        return levels->InvokeAtLevel(dispId, iid, lcid, flags, params, result, excepInfo, argErr, level + 1);
    });
}

// --- the services of the script proxies ---

namespace {

std::mutex ServicesLock;
com::Ptr<IScriptProxyServices>& ServicesSlot()
{
    static com::Ptr<IScriptProxyServices> services;
    return services;
}

} // namespace

void SetScriptProxyServices(IScriptProxyServices* services)
{
    com::Ptr<IScriptProxyServices> old;
    std::lock_guard lock(ServicesLock);
    old = std::move(ServicesSlot());
    ServicesSlot() = services;
}

com::Ptr<IScriptProxyServices> ScriptProxyServices()
{
    std::lock_guard lock(ServicesLock);
    return ServicesSlot();
}

// --- TOtherScriptProxy ---

TOtherScriptProxy::~TOtherScriptProxy()
{
    // The executor may be gone before the script lets go of its proxies.
    if (GetTarget()) FExecutor = nullptr;
    DropEngine();
    SetTarget(nullptr);
}

void* TOtherScriptProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IOtherScriptProxy>(this, iid)) return p;
    return TQuilAOScriptingProxy::GetInterface(iid);
}

com::Ptr<IUnknown> TOtherScriptProxy::GetPackage()
{
    std::lock_guard lock(FStateLock);
    return FPackage;
}

com::Ptr<IUnknown> TOtherScriptProxy::GetModelDef()
{
    std::lock_guard lock(FStateLock);
    return FModelDef;
}

IScriptProxyExecutor* TOtherScriptProxy::GetExecutor()
{
    std::lock_guard lock(FStateLock);
    return FExecutor;
}

void TOtherScriptProxy::SetPackage(IUnknown* package)
{
    std::lock_guard lock(FStateLock);
    FPackage = package;
}

void TOtherScriptProxy::SetModelDef(IUnknown* modelDef)
{
    std::lock_guard lock(FStateLock);
    FModelDef = modelDef;
}

void TOtherScriptProxy::SetExecutor(IScriptProxyExecutor* executor)
{
    std::lock_guard lock(FStateLock);
    FExecutor = executor;
}

com::Ptr<IUnknown> TOtherScriptProxy::GetScript()
{
    std::lock_guard lock(FStateLock);
    return FScript;
}

void TOtherScriptProxy::SetScript(IUnknown* script)
{
    std::lock_guard lock(FStateLock);
    FScript = script;
}

QByteArray TOtherScriptProxy::GetLastName()
{
    std::lock_guard lock(FStateLock);
    return FLastName;
}

QByteArray TOtherScriptProxy::LanguageCode()
{
    IScriptProxyExecutor* executor = GetExecutor();
    return executor ? executor->GetLanguageCode() : QByteArray();
}

int TOtherScriptProxy::StartPosition(IScriptProxyServices&, const std::vector<com::Ptr<IUnknown>>& candidates)
{
    return static_cast<int>(candidates.size()) - 1;
}

void TOtherScriptProxy::DropEngine()
{
    com::Ptr<IScriptProxyEngine> engine;
    {
        std::lock_guard lock(FStateLock);
        engine = std::move(FEngine);
        FEngineScriptId = GUID();
        ++FGeneration;
    }
    if (engine) engine->ReleaseEngine();
}

void TOtherScriptProxy::Reset()
{
    SetTarget(nullptr);
    DropEngine();
}

std::uint64_t TOtherScriptProxy::BringUp(IScriptProxyServices& services, const GUID& scriptId)
{
    const com::Ptr<IScriptProxyEngine> engine = services.OpenEngineForScript(scriptId, GetExecutor());
    const com::Ptr<IDispatch> target = engine ? engine->GetScriptDispatch() : nullptr;
    DropEngine();
    std::uint64_t generation;
    {
        std::lock_guard lock(FStateLock);
        FEngine = engine;
        FEngineScriptId = engine ? scriptId : GUID();
        generation = ++FGeneration;
    }
    SetTarget(target.get());
    return generation;
}

HRESULT TOtherScriptProxy::GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                                         DISPID* dispIds)
{
    if (!dispIds) return E_POINTER;
    ClearDispIds(dispIds, count);
    if (!names || count == 0) return DISP_E_MEMBERNOTFOUND;
    {
        std::lock_guard lock(FStateLock);
        FLastName = rtl::ToAnsi(names[0]);
    }
    const com::Ptr<IScriptProxyServices> services = ScriptProxyServices();
    if (!services) return DISP_E_MEMBERNOTFOUND;

    const std::vector<com::Ptr<IUnknown>> candidates = Candidates(*services);
    com::Ptr<IUnknown> taken;
    for (int i = std::min(StartPosition(*services, candidates), static_cast<int>(candidates.size()) - 1);
         i >= 0 && !taken; --i) {
        IUnknown* candidate = candidates[static_cast<std::size_t>(i)].get();
        if (!candidate) continue;
        services->LoadScript(candidate);
        switch (services->ScriptDefines(candidate, names[0], GetExecutor())) {
        case TScriptNameCheck::Defined:
            taken = candidate;
            break;
        case TScriptNameCheck::NotLoadable:
            if (ILog* log = GlobalLog.get())
                log->AddMessage(QStringLiteral("Error during parse script %1, so as to find ParentScript")
                                    .arg(services->GetScriptName(candidate)),
                                QString(), 1005, 2, 0, false);
            break;
        case TScriptNameCheck::NotDefined:
            break;
        }
    }
    if (!taken) return DISP_E_MEMBERNOTFOUND;

    Taken(*services, taken.get());
    const GUID scriptId = services->GetScriptId(taken.get());
    const std::uint64_t generation = BringUp(*services, scriptId);
    const com::Ptr<IDispatch> target = GetTarget();
    if (!target) return DISP_E_MEMBERNOTFOUND;
    DISPID targetId = DISPID_UNKNOWN;
    const HRESULT answer = target->GetIDsOfNames(iid, names, 1, lcid, &targetId);
    if (Failed(answer)) return answer;

    const com::Ptr<IUnknown> stackScript = GetScript();
    Entry entry{
        names[0], taken,
        scriptId, com::GuidToString(stackScript ? services->GetScriptId(stackScript.get()) : scriptId),
        targetId, generation};
    std::lock_guard lock(FStateLock);
    std::size_t index = 0;
    while (index < FEntries.size() && FEntries[index].Name != names[0])
        ++index;
    if (index == FEntries.size())
        FEntries.push_back(std::move(entry));
    else
        FEntries[index] = std::move(entry);
    dispIds[0] = FirstDispId + static_cast<DISPID>(index);
    return S_OK;
}

HRESULT TOtherScriptProxy::Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                                  DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                  std::uint32_t* argErr)
{
    std::optional<Entry> entry;
    // The entry's script is up (its engine may be newer than the entry's id), and the id is valid.
    bool scriptUp = false;
    bool current = false;
    QString stackText;
    {
        std::lock_guard lock(FStateLock);
        const DISPID index = dispId - FirstDispId;
        if (dispId >= FirstDispId && index < static_cast<DISPID>(FEntries.size())) {
            entry = FEntries[static_cast<std::size_t>(index)];
            scriptUp = FEngine && FEngineScriptId == entry->ScriptId;
            current = scriptUp && entry->Generation == FGeneration;
        }
        if (entry) stackText = entry->StackText;
    }
    const com::Ptr<IScriptProxyServices> services = ScriptProxyServices();
    if (!entry && services) {
        const com::Ptr<IUnknown> script = GetScript();
        if (script) stackText = com::GuidToString(services->GetScriptId(script.get()));
    }

    IScriptProxyExecutor* executor = GetExecutor();
    if (executor) executor->PushCall(stackText);
    struct PopGuard {
        IScriptProxyExecutor* Executor;
        ~PopGuard()
        {
            if (Executor) Executor->PopCall();
        }
    } pop{executor};

    return InvokeWithExceptionInfo(excepInfo, [&]() -> HRESULT {
        if (!entry)
            return TQuilAOScriptingProxy::Invoke(dispId, iid, lcid, flags, params, result, excepInfo, argErr);
        DISPID targetId = entry->TargetId;
        if (!current) {
            // Another version of the script runs this name: bring it up again and ask for its id there.
            if (!scriptUp) {
                if (!services) return DISP_E_EXCEPTION;
                BringUp(*services, entry->ScriptId);
            }
            const com::Ptr<IDispatch> target = GetTarget();
            if (!target) return DISP_E_EXCEPTION;
            targetId = DISPID_UNKNOWN;
            const HRESULT found = target->GetIDsOfNames(iid, &entry->Name, 1, lcid, &targetId);
            if (Failed(found)) return found;
            std::lock_guard lock(FStateLock);
            const std::size_t index = static_cast<std::size_t>(dispId - FirstDispId);
            FEntries[index].TargetId = targetId;
            FEntries[index].Generation = FGeneration;
        }
        return TQuilAOScriptingProxy::Invoke(targetId, iid, lcid, flags, params, result, excepInfo, argErr);
    });
}

// --- TForeignScriptProxy, TParentScriptProxy, TQuilAOVTProxy ---

void* TForeignScriptProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IForeignScriptProxy>(this, iid)) return p;
    return TOtherScriptProxy::GetInterface(iid);
}

std::vector<com::Ptr<IUnknown>> TForeignScriptProxy::Candidates(IScriptProxyServices& services)
{
    const com::Ptr<IUnknown> script = GetScript();
    if (!script) return {};
    return services.FindPackageScripts(services.GetScriptName(script.get()), GetModelDef().get(),
                                       LanguageCode());
}

void* TParentScriptProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IParentScriptProxy>(this, iid)) return p;
    return TOtherScriptProxy::GetInterface(iid);
}

com::Ptr<IUnknown> TParentScriptProxy::GetOwnScript()
{
    std::lock_guard lock(FStateLock);
    return FOwnScript;
}

void TParentScriptProxy::SetOwnScript(IUnknown* script)
{
    std::lock_guard lock(FStateLock);
    FOwnScript = script;
}

std::vector<com::Ptr<IUnknown>> TParentScriptProxy::Candidates(IScriptProxyServices& services)
{
    const com::Ptr<IUnknown> own = GetOwnScript();
    if (!own) return {};
    if (const com::Ptr<IUnknown> modelDef = GetModelDef())
        return services.FindPackageScripts(services.GetScriptName(own.get()), modelDef.get(), LanguageCode());
    return services.FindPackageScriptsLike(own.get(), LanguageCode());
}

int TParentScriptProxy::StartPosition(IScriptProxyServices& services,
                                      const std::vector<com::Ptr<IUnknown>>& candidates)
{
    const com::Ptr<IUnknown> own = GetOwnScript();
    if (!own) return -1;
    const GUID ownId = services.GetScriptId(own.get());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i] && services.GetScriptId(candidates[i].get()) == ownId)
            return static_cast<int>(i) - 1;
    return -1;
}

void TParentScriptProxy::Taken(IScriptProxyServices& services, IUnknown* script)
{
    const com::Ptr<IUnknown> package = services.GetScriptPackage(script);
    std::lock_guard lock(FStateLock);
    FScript = script;
    FPackage = package;
}

void* TQuilAOVTProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOVTProxy>(this, iid)) return p;
    return TOtherScriptProxy::GetInterface(iid);
}

std::vector<com::Ptr<IUnknown>> TQuilAOVTProxy::Candidates(IScriptProxyServices& services)
{
    const com::Ptr<IUnknown> script = GetScript();
    if (!script) return {};
    return services.FindPackageScripts(services.GetScriptName(script.get()), GetModelDef().get(),
                                       LanguageCode());
}

// --- TWrapperScriptingProxy ---

namespace {

// The arguments of a native function or procedure checked against its parameters and stored in
// the call frame, parameter 1 first (the arguments come last first).
void CheckArguments(rScriptingParams& frame, const DISPPARAMS& args)
{
    const com::Ptr<IQuilAOInvokeMember> invokable = com::Query<IQuilAOInvokeMember>(frame.Member);
    if (!invokable) return;
    const com::Ptr<IQuilAOParamDefList> params = invokable->GetParams();
    const int expected = std::min(params ? params->GetCount() : 0, static_cast<int>(frame.Params.size()));
    const int obtained = static_cast<int>(args.cArgs);
    if (obtained < expected || (expected > 0 && !args.rgvarg))
        throw EQuilException(QStringLiteral("Incorrect number of parameters"), QString(), 1012, 4, 0);
    for (int i = 0; i < expected; ++i) {
        const VARIANT& arg = args.rgvarg[obtained - 1 - i];
        if (!params->GetParam(i)->AcceptsVarType(arg.vt))
            throw EQuilException(QStringLiteral("incorrect type of parameters"), QString(), 1012, 4, 0);
        ArgToQuilAOVariant(arg, frame.Params[static_cast<std::size_t>(i)]);
    }
}

} // namespace

TWrapperScriptingProxy::TWrapperScriptingProxy(TQuilAO* object) : FObject(object)
{
    // The wrapper owns the proxy; when it goes first, the link is cleared instead of left dangling.
    if (FObject) FObject->SetCompanion(&FObject);
}

TWrapperScriptingProxy::~TWrapperScriptingProxy()
{
    if (FObject) FObject->SetCompanion(nullptr);
}

HRESULT TWrapperScriptingProxy::ObjQueryInterface(const IID& iid, void** object)
{
    const HRESULT own = com::AutoObject::ObjQueryInterface(iid, object);
    if (own != E_NOINTERFACE || !FObject) return own;
    return FObject->QueryInterface(iid, object);
}

QByteArray TWrapperScriptingProxy::GetLastName()
{
    std::lock_guard lock(FLock);
    return FLastName;
}

HRESULT TWrapperScriptingProxy::GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count,
                                              LCID lcid, DISPID* dispIds)
{
    return GetIDsOfNamesLast(iid, names, count, lcid, dispIds);
}

HRESULT TWrapperScriptingProxy::GetIDsOfNamesLast(const IID&, const QString* names, std::uint32_t count, LCID,
                                                  DISPID* dispIds)
{
    if (!dispIds) return E_POINTER;
    ClearDispIds(dispIds, count);
    if (count != 1 || !names || !FObject) return DISP_E_MEMBERNOTFOUND;
    {
        std::lock_guard lock(FLock);
        FLastName = rtl::ToAnsi(names[0]);
    }
    try {
        TQuilAOManager* manager = GlobalQuilAOManager;
        if (!manager)
            throw EQuilInternalException(QStringLiteral("The QuilAO manager does not exist"), QString(), 1002,
                                         0);
        const int id = manager->FindMemberIdByName(FObject, names[0], 0);
        if (id < 0) return DISP_E_MEMBERNOTFOUND;
        dispIds[0] = id + QuilAOFirstMemberDispId;
        return S_OK;
    } catch (const std::exception& e) {
        ThreadSafeMessageDlg(ExceptionMessage(e), rtl::MsgDlgType::Error, rtl::mbOK, 0);
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT TWrapperScriptingProxy::Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                       std::uint32_t* argErr)
{
    if (dispId < 0 || (dispId >= 1 && dispId < QuilAOFirstMemberDispId))
        return com::AutoObject::Invoke(dispId, iid, lcid, flags, params, result, excepInfo, argErr);
    return InvokeWithExceptionInfo(
        excepInfo, [&] { return InvokeLast(dispId, iid, lcid, flags, params, result, excepInfo, argErr); },
        true);
}

HRESULT TWrapperScriptingProxy::InvokeLast(DISPID dispId, const IID&, LCID, std::uint16_t flags,
                                           DISPPARAMS* params, VARIANT* result, EXCEPINFO*, std::uint32_t*)
{
    TQuilAO* object = FObject;
    TQuilAOManager* manager = GlobalQuilAOManager;
    if (!object || !manager) return DISP_E_EXCEPTION;
    const QString key = object->GetScriptClassName();
    const com::Ptr<IQuilAOClassDef> classDef = manager->FindClassDef(key);
    if (!classDef) return S_FALSE;

    // The name comes from the dispatch id, not from the last look-up: a call runs the member it
    // was resolved for even when look-ups of other names came in between.
    const com::Ptr<IMemberList> members = classDef->GetMemberList();
    const int memberIndex = dispId - QuilAOFirstMemberDispId;
    if (dispId < QuilAOFirstMemberDispId || !members || memberIndex >= members->GetCount())
        return DISP_E_MEMBERNOTFOUND;
    const com::Ptr<IQuilAOMember> named = members->GetMember(memberIndex);
    if (!named) return DISP_E_MEMBERNOTFOUND;
    const QString name = named->GetName();

    DISPPARAMS none;
    DISPPARAMS& args = params ? *params : none;
    try {
        const int id = manager->FindMemberIdForCall(object, name, 0, flags, &args);
        if (id < 0) RaiseMemberError(id, name, ClassName());

        const com::Ptr<IQuilAOMember> member = members->GetMember(id);
        rScriptingParams frame{object, member, {}};
        VARIANT value;
        switch (member->GetKind() & 0x7F) {
        case QuilAOMemberKind::Function:
        case QuilAOMemberKind::Procedure:
            CheckArguments(frame, args);
            TQuilAOScripting::RunNativeHandler(frame, value);
            break;
        case QuilAOMemberKind::Property:
        case QuilAOMemberKind::ExtProperty: {
            const com::Ptr<IQuilAOProperty> property = com::Query<IQuilAOProperty>(member);
            if (!property) break;
            if (flags & DISPATCH_PROPERTYGET) {
                if (property->GetWriteOnly())
                    throw QuilAO_Exception(QStringLiteral("Property is write-only"));
                QuilAOVariant native;
                object->ReadNativeProperty(property.get(), native);
                TQuilAOScripting::ToScriptResult(native, value);
                break;
            }
            if (!(flags & DISPATCH_PROPERTYPUT))
                throw QuilAO_Exception::CreateDetailed2(
                    QStringLiteral("C: 100"),
                    QStringLiteral(
                        "INVOKE_PROPERTYGET and INVOKE_PROPERTYSET flag is not set up in property."));
            if (property->GetReadOnly()) throw QuilAO_Exception(QStringLiteral("Property is read-only"));
            // A put without a value has nothing to write; it must not read past the arguments.
            if (args.cArgs == 0 || !args.rgvarg) RaiseMemberError(-2, name, ClassName());
            QuilAOVariant written;
            ArgToQuilAOVariant(args.rgvarg[0], written);
            object->WriteNativeProperty(property.get(), written);
            break;
        }
        default:
            // Package-defined functions and procedures need script code, which a wrapper has none of.
            break;
        }
        if (result) *result = value;
        return S_OK;
    } catch (QuilAO_Exception& e) {
        if (e.ErrorCode == DISP_E_EXCEPTION) {
            e.MemberName = rtl::ToAnsi(name);
            e.ErrorClassName = rtl::ToAnsi(key);
        }
        throw;
    }
}

// --- the hook ---

namespace {

com::Ptr<IDispatch> CreateWrapperProxy(TQuilAOWrapper* wrapper)
{
    return com::Ptr<IDispatch>(com::NewAuto<TWrapperScriptingProxy>(wrapper));
}

} // namespace

void InstallScriptProxies()
{
    QuilAOHooks().CreateWrapperProxy = &CreateWrapperProxy;
}

void UninstallScriptProxies()
{
    QuilAOHooks().CreateWrapperProxy = nullptr;
}

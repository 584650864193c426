#include "scripting/ScriptProxy.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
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

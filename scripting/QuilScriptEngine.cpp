#include "scripting/QuilScriptEngine.h"

#include "core/QuilInterfacedObject.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "scripting/ArgumentMarshalling.h"
#include "scripting/ConstantProxy.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilThreatedScriptEngine.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/ScriptExecutor.h"

#include <atomic>

namespace {

std::atomic<std::int32_t> g_quilEngineSerial{0};

using namespace QuilScriptDispId;

bool InRange(DISPID id, DISPID first, int size)
{
    return id >= first && id < first + size;
}

// The argument of a dispatch call at its source position (0 = first).
const VARIANT* Argument(const DISPPARAMS* params, std::uint32_t position)
{
    if (!params || position >= params->cArgs || !params->rgvarg) return nullptr;
    const VARIANT* arg = &params->rgvarg[params->cArgs - 1 - position];
    while (arg && arg->vt == (VT_BYREF | VT_VARIANT))
        arg = arg->pvarVal;
    return arg;
}

} // namespace

const char* const ScriptLanguageNames[3] = {"JScript", "VBScript", "Internal Script"};

int ScriptLanguageIndex(const QString& name)
{
    const QString upper = rtl::AnsiAsciiUpper(name);
    for (int i = 0; i < 3; ++i)
        if (rtl::AnsiAsciiUpper(QString::fromLatin1(ScriptLanguageNames[i])) == upper) return i;
    return -1;
}

QString ScriptLanguageName(int index)
{
    if (index < 0 || index > 2) return QStringLiteral("Unknown type of script");
    return QString::fromLatin1(ScriptLanguageNames[index]);
}

TQuilScriptProxyFactories& QuilScriptProxyFactories()
{
    static TQuilScriptProxyFactories factories;
    return factories;
}

// --- TQuilActiveScriptPoolItem ---

HRESULT TQuilActiveScriptPoolItem::QueryInterface(const IID& iid, void** object)
{
    if (object && iid == IID_OF(IQuilActiveScriptPoolItem)) {
        *object = static_cast<IQuilActiveScriptPoolItem*>(this);
        AddRef();
        return S_OK;
    }
    return TActiveScriptPoolItem::QueryInterface(iid, object);
}

com::Ptr<IActiveScriptPoolItem> CreateQuilPoolItem()
{
    return com::Ptr<IActiveScriptPoolItem>(new TQuilActiveScriptPoolItem);
}

// --- TQuilScriptEngine ---

TQuilScriptEngine::TQuilScriptEngine(TQuilThreatedScriptEngine* owner, const CLSID& languageId)
    : TScriptEngine(languageId), FOwner(owner), FEngineSerial(++g_quilEngineSerial),
      FObjectSerial(NextObjectSerial())
{
}

TQuilScriptEngine::~TQuilScriptEngine() = default;

bool TQuilScriptEngine::IsSourceExecutor()
{
    TScriptExecutorAbstract* executor = FOwner ? FOwner->Executor() : nullptr;
    return executor && executor->GetKind() == 1;
}

com::Ptr<IPackageScript> TQuilScriptEngine::OwnScript()
{
    return FOwner ? FindScriptOrMacroById(FOwner->GetId()) : nullptr;
}

HRESULT TQuilScriptEngine::ResolveOwnFunction(const QString& name, DISPID& id)
{
    // The script's global object may ask the global-members items, this one among them, for a name
    // it lacks; that question must not come back here.
    if (FResolvingOwn || !FOwner) return DISP_E_MEMBERNOTFOUND;
    FResolvingOwn = true;
    HRESULT hr = DISP_E_MEMBERNOTFOUND;
    id = -1;
    try {
        TScriptThread* thread = FOwner->GetThread();
        if (thread && thread->IsCurrent()) {
            hr = GetOwnFunctionId(name, id);
            if (Succeeded(hr) && id != -1) SetFunctionName(rtl::ToAnsi(name));
        } else {
            hr = FOwner->GetIdOfName(name, id);
            FOwner->SetFunctionName(rtl::ToAnsi(name));
        }
    } catch (...) {
        FResolvingOwn = false;
        throw;
    }
    FResolvingOwn = false;
    return hr;
}

HRESULT TQuilScriptEngine::GetIDsOfNamesAtLevel(const IID& iid, const QString* names, std::uint32_t count,
                                                LCID lcid, DISPID* dispIds, std::int32_t level)
{
    const HRESULT inherited = TQuilAOScripting::GetIDsOfNamesAtLevel(iid, names, count, lcid, dispIds, level);
    if (inherited != DISP_E_MEMBERNOTFOUND) return inherited;
    if (!names || !dispIds || count == 0) return E_POINTER;
    const QString& name = names[0];
    dispIds[0] = -1;

    if (name == QLatin1String("ParentScript")) return dispIds[0] = ParentScript, S_OK;
    if (name == QLatin1String("VT")) return dispIds[0] = VT, S_OK;
    if (name == QLatin1String("DefConst")) return dispIds[0] = DefConst, S_OK;

    TScriptExecutorAbstract* executor = FOwner ? FOwner->Executor() : nullptr;
    if (com::Ptr<IConstantProxy> constants = FOwner ? FOwner->GetConstantProxy() : nullptr) {
        const std::int32_t constantId = constants->GetId(name);
        if (constantId >= 0 && constantId <= ConstantLast - ConstantFirst) {
            FLastConstantName = name;
            dispIds[0] = ConstantFirst + constantId;
            return S_OK;
        }
    }

    DISPID ownId = -1;
    const HRESULT ownCode = ResolveOwnFunction(name, ownId);
    if (Succeeded(ownCode) && ownId != -1) {
        int index = -1;
        for (std::size_t i = 0; i < FOwnFunctions.size(); ++i)
            if (FOwnFunctions[i].Name == name) index = static_cast<int>(i);
        if (index < 0) {
            if (FOwnFunctions.size() >= static_cast<std::size_t>(OwnFunctionLast - OwnFunctionFirst))
                return DISP_E_MEMBERNOTFOUND;
            FOwnFunctions.push_back({name, ownId});
            index = static_cast<int>(FOwnFunctions.size()) - 1;
        }
        FOwnFunctions[static_cast<std::size_t>(index)].ScriptId = ownId;
        dispIds[0] = OwnFunctionFirst + index;
        return ownCode;
    }

    if (FCallerEngine) {
        if (com::Ptr<IScriptEngineHost> host = com::Query<IScriptEngineHost>(FCallerEngine)) {
            com::Ptr<IActiveScriptSite> site = host->GetScriptSite();
            com::Ptr<IUnknown> item;
            if (site && Succeeded(site->GetItemInfo(name, SCRIPTINFO_IUNKNOWN, item.put(), nullptr)) &&
                item) {
                // One entry per name keeps the caller items inside their range.
                int index = FCallerItemNames.indexOf(name);
                if (index < 0 && FCallerItemNames.size() < RangeSize) {
                    FCallerItemNames.append(name);
                    index = static_cast<int>(FCallerItemNames.size()) - 1;
                }
                if (index >= 0) {
                    dispIds[0] = CallerItemFirst + index;
                    return S_OK;
                }
            }
        }
    }

    HRESULT parentCode = S_OK;
    if (com::Ptr<IDispatch> parent = GetParentScript(parentCode)) {
        FParentDispatch = parent;
        DISPID parentId = -1;
        if (Succeeded(parent->GetIDsOfNames(iid, &name, 1, lcid, &parentId))) {
            const int index = AddParentMember(name, lcid, iid);
            if (index < RangeSize) {
                dispIds[0] = ParentMemberFirst + index;
                return S_OK;
            }
        }
    }

    if (executor) {
        if (com::Ptr<IPackageScript> script = executor->FindScript(name)) {
            const QString key = com::GuidToString(script->GetId());
            std::int32_t id = FMemberMap.GetDispId(key, level);
            if (id == -1) {
                if (FMemberMap.Count() >= RangeSize) return DISP_E_MEMBERNOTFOUND;
                id = ForeignScriptFirst + FMemberMap.Count();
                FMemberMap.Add(key, level, id);
            }
            dispIds[0] = id;
            return S_OK;
        }
    }
    dispIds[0] = -1;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT TQuilScriptEngine::InvokeAtLevel(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                                         DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                         std::uint32_t* argErr, std::int32_t level)
{
    if (InRange(dispId, ForeignScriptFirst, RangeSize)) return GetForeignScript(dispId, result);
    if (dispId >= OwnFunctionFirst && dispId < OwnFunctionLast)
        return CallOwnFunction(dispId - OwnFunctionFirst, params, result);
    if (dispId == ParentScript) {
        HRESULT code = S_OK;
        com::Ptr<IDispatch> parent = GetParentScript(code);
        if (result && parent) *result = VARIANT::Dispatch(parent.get());
        return code;
    }
    if (InRange(dispId, ParentMemberFirst, RangeSize))
        return InvokeParentMember(dispId - ParentMemberFirst, flags, params, result, excepInfo);
    if (dispId == VT) {
        if (IsSourceExecutor() || !QuilScriptProxyFactories().CreateVTProxy || !FOwner) return 1;
        com::Ptr<IPackageScript> own = OwnScript();
        com::Ptr<IDispatch> proxy = QuilScriptProxyFactories().CreateVTProxy(FOwner->Executor(), own.get());
        if (result && proxy) *result = VARIANT::Dispatch(proxy.get());
        return proxy ? S_OK : 1;
    }
    if (dispId == DefConst) return DefineConstant(params);
    if (InRange(dispId, CallerItemFirst, RangeSize)) return GetCallerItem(dispId - CallerItemFirst, result);
    if (dispId >= ConstantFirst && dispId <= ConstantLast) return GetConstant(dispId - ConstantFirst, result);
    return TQuilAOScripting::InvokeAtLevel(dispId, iid, lcid, flags, params, result, excepInfo, argErr,
                                           level);
}

HRESULT TQuilScriptEngine::CallOwnFunction(int index, DISPPARAMS* params, VARIANT* result)
{
    if (!FOwner || index < 0 || index >= static_cast<int>(FOwnFunctions.size())) return DISP_E_MEMBERNOTFOUND;
    TQuilThreatedScriptEngine* owner = FOwner;
    // A call from this engine's own running script must not detach the engine from its run.
    const bool nested = owner->IsBusy();
    HRESULT code = E_ABORT;
    try {
        if (owner->PrepareScriptDispatch()) {
            DISPPARAMS copy;
            if (params) CopyDispParams(*params, copy);
            VARIANT local;
            code = owner->CallFunction(owner->ScriptDispatch().get(),
                                       FOwnFunctions[static_cast<std::size_t>(index)].ScriptId,
                                       result ? result : &local, &copy);
            FreeDispParams(copy, false);
        }
    } catch (...) {
        if (!nested) {
            owner->Detach(false);
            owner->Release();
        }
        throw;
    }
    if (!nested) {
        owner->Detach(false);
        owner->Release();
    }
    return code;
}

HRESULT TQuilScriptEngine::DefineConstant(DISPPARAMS* params)
{
    const VARIANT* name = Argument(params, 0);
    const VARIANT* value = Argument(params, 1);
    com::Ptr<IConstantProxy> constants = FOwner ? FOwner->GetConstantProxy() : nullptr;
    if (!name || !value || !constants) return S_OK;
    const QString constantName = name->vt == VT_BSTR ? name->bstrVal : QString();
    switch (value->vt) {
    case VT_I4:
    case VT_INT:
        constants->AddInteger(constantName, value->lVal);
        break;
    case VT_BSTR:
        constants->AddText(constantName, value->bstrVal);
        break;
    default:
        break;
    }
    return S_OK;
}

HRESULT TQuilScriptEngine::GetConstant(std::int32_t constantId, VARIANT* result)
{
    com::Ptr<IConstantProxy> constants = FOwner ? FOwner->GetConstantProxy() : nullptr;
    if (!constants) return DISP_E_EXCEPTION;
    if (constants->IsIntegerId(constantId)) {
        if (result) *result = VARIANT::I4(constants->GetIntegerValueById(constantId));
        return S_OK;
    }
    if (constants->IsTextId(constantId)) {
        if (result) *result = VARIANT::Bstr(constants->GetTextValueById(constantId));
        return S_OK;
    }
    return DISP_E_EXCEPTION;
}

HRESULT TQuilScriptEngine::GetCallerItem(int index, VARIANT* result)
{
    if (index < 0 || index >= FCallerItemNames.size() || !FCallerEngine) return DISP_E_MEMBERNOTFOUND;
    com::Ptr<IScriptEngineHost> host = com::Query<IScriptEngineHost>(FCallerEngine);
    com::Ptr<IActiveScriptSite> site = host ? host->GetScriptSite() : nullptr;
    com::Ptr<IUnknown> item;
    if (!site ||
        Failed(site->GetItemInfo(FCallerItemNames.at(index), SCRIPTINFO_IUNKNOWN, item.put(), nullptr)))
        return DISP_E_MEMBERNOTFOUND;
    if (result) *result = VARIANT::Dispatch(com::Query<IDispatch>(item).get());
    return S_OK;
}

com::Ptr<IDispatch> TQuilScriptEngine::GetParentScript(HRESULT& code)
{
    code = 1;
    if (!FOwner || IsSourceExecutor() || !QuilScriptProxyFactories().CreateParentScriptProxy) return nullptr;
    com::Ptr<IPackageScript> own = OwnScript();
    com::Ptr<IDispatch> proxy =
        QuilScriptProxyFactories().CreateParentScriptProxy(FOwner->Executor(), own.get());
    if (!proxy) return nullptr;
    FParentProxies.push_back(proxy);
    code = S_OK;
    return proxy;
}

int TQuilScriptEngine::AddParentMember(const QString& name, LCID lcid, const IID& iid)
{
    const QString upper = name.toUpper();
    for (const TMapSPSERecord& record : FParentMembers)
        if (record.Name.toUpper() == upper) return record.Index;
    TMapSPSERecord record;
    record.Name = name;
    record.Index = static_cast<std::int32_t>(FParentMembers.size());
    record.InterfaceId = iid;
    record.Locale = lcid;
    FParentMembers.push_back(record);
    return record.Index;
}

HRESULT TQuilScriptEngine::InvokeParentMember(int index, std::uint16_t flags, DISPPARAMS* params,
                                              VARIANT* result, EXCEPINFO* excepInfo)
{
    if (!FParentDispatch) {
        HRESULT code = S_OK;
        FParentDispatch = GetParentScript(code);
    }
    if (!FParentDispatch)
        throw QuilAO_Exception(QStringLiteral(
            "Error during searching method in Parent Script. Parent Script has not been found."));
    if (index < 0 || index >= static_cast<int>(FParentMembers.size())) return DISP_E_MEMBERNOTFOUND;
    const TMapSPSERecord& record = FParentMembers[static_cast<std::size_t>(index)];
    com::Ptr<IDispatch> parent = std::move(FParentDispatch);
    DISPID id = -1;
    HRESULT hr = parent->GetIDsOfNames(record.InterfaceId, &record.Name, 1, record.Locale, &id);
    if (Failed(hr)) return hr;
    DISPPARAMS none;
    return parent->Invoke(id, record.InterfaceId, record.Locale, flags, params ? params : &none, result,
                          excepInfo, nullptr);
}

HRESULT TQuilScriptEngine::GetForeignScript(DISPID id, VARIANT* result)
{
    const QString key = FMemberMap.GetName(id);
    GUID scriptId;
    if (key.isEmpty() || !com::TryParseGuid(key, scriptId)) return DISP_E_MEMBERNOTFOUND;
    for (const auto& kept : FForeignByScript) {
        if (kept.first == key) {
            if (result) *result = VARIANT::Dispatch(kept.second.get());
            return S_OK;
        }
    }
    if (!FOwner || !QuilScriptProxyFactories().CreateForeignScriptProxy) return 1;
    com::Ptr<IPackageScript> own = OwnScript();
    com::Ptr<IPackageScript> target = FindScriptOrMacroById(scriptId);
    com::Ptr<IDispatch> proxy =
        QuilScriptProxyFactories().CreateForeignScriptProxy(FOwner->Executor(), own.get(), target.get());
    if (!proxy) return 1;
    FForeignByScript.emplace_back(key, proxy);
    FForeignProxies.push_back(proxy);
    if (result) *result = VARIANT::Dispatch(proxy.get());
    return S_OK;
}

QString TQuilScriptEngine::DescribeCallEntry(const QString& scriptIdText)
{
    GUID id;
    if (!com::TryParseGuid(scriptIdText, id)) return QString();
    com::Ptr<IPackageScript> script = FindPackageScriptById(QStringLiteral("ScriptList"), id);
    if (!script) return QString();
    return QLatin1Char('"') + script->GetName() + QStringLiteral("\" from package \"") +
           script->GetPackageName() + QLatin1Char('"');
}

QString TQuilScriptEngine::GetErrorDetails()
{
    QString details = TScriptEngine::GetErrorDetails();
    if (!ErrorCallStack().isEmpty())
        details += QStringLiteral("Script call stack:\r\n") + ErrorCallStack() + QStringLiteral("\r\n");
    ICallStack* stack = FOwner ? FOwner->CallStack() : nullptr;
    if (!stack) return details;
    details += QStringLiteral("\r\nCallstack:\r\n");
    const std::int32_t count = stack->CallCount();
    for (std::int32_t i = 0; i < count; ++i)
        details += QStringLiteral("  ") + DescribeCallEntry(stack->GetCall(i)) + QStringLiteral("\r\n");
    return details;
}

void TQuilScriptEngine::SaveMembers(IActiveScriptPoolItem* item)
{
    if (com::Ptr<IQuilActiveScriptPoolItem> quilItem = com::Query<IQuilActiveScriptPoolItem>(item))
        quilItem->Members().Assign(FMemberMap);
}

void TQuilScriptEngine::LoadMembers(IActiveScriptPoolItem* item)
{
    if (com::Ptr<IQuilActiveScriptPoolItem> quilItem = com::Query<IQuilActiveScriptPoolItem>(item))
        FMemberMap.Assign(quilItem->Members());
}

void TQuilScriptEngine::CloseScript()
{
    TScriptEngine::CloseScript();
    for (const auto& list : {&FForeignProxies, &FParentProxies})
        for (const com::Ptr<IDispatch>& proxy : *list)
            if (com::Ptr<IScriptReleasable> releasable = com::Query<IScriptReleasable>(proxy))
                releasable->ReleaseScript();
    FForeignProxies.clear();
    FForeignByScript.clear();
    FParentProxies.clear();
    FParentDispatch = nullptr;
}

QString TQuilScriptEngine::GetLanguageCode()
{
    return FOwner ? FOwner->GetLanguageCode() : QString();
}

void TQuilScriptEngine::SetLanguageCode(const QString& code)
{
    if (FOwner) FOwner->SetLanguageCode(code.left(8));
}

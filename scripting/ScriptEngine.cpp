#include "scripting/ScriptEngine.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "platform/activescript/ScriptEngineFactory.h"
#include "platform/com/Guid.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/ThreadSaveDialogs.h"

#include <atomic>

namespace {

std::atomic<std::int32_t> g_engineSerial{0};

// The system's text for the result codes an engine creation answers.
QString ResultCodeText(HRESULT code)
{
    switch (code) {
    case REGDB_E_CLASSNOTREG:
        return QStringLiteral("Class not registered");
    case CO_E_CLASSSTRING:
        return QStringLiteral("Invalid class string");
    case E_NOINTERFACE:
        return QStringLiteral("Interface not supported");
    default:
        return QStringLiteral("Unspecified error (%1)")
            .arg(static_cast<std::uint32_t>(code), 8, 16, QLatin1Char('0'));
    }
}

TScriptEngine& EngineOf(TQuilAO* object)
{
    return *dynamic_cast<TScriptEngine*>(object);
}

void CallTemplate(TQuilAOFactory*, rScriptingParams&, QuilAOVariant&) {}

void LanguageGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value.Type = QuilAOType::WideString;
    value.WideValue = EngineOf(object).GetLanguageCode();
}

void LanguageSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    EngineOf(object).SetLanguageCode(QuilAOVariantText(value).left(255));
}

} // namespace

HRESULT LanguageToClassId(const QString& language, CLSID& classId)
{
    return activescript::CLSIDFromProgID(language.left(25), &classId);
}

// --- TScriptEngine ---

TScriptEngine::TScriptEngine(const CLSID& languageId) : FLanguageId(languageId), FSerial(++g_engineSerial) {}

TScriptEngine::~TScriptEngine()
{
    if (FScriptConnected) {
        try {
            CloseScript();
        } catch (...) {
        }
    }
    if (FSiteObject) FSiteObject->ClearErrorHandler(this);
    FPoolItem = nullptr;
    FNamedItems = nullptr;
    FSiteObject = nullptr;
    FSite = nullptr;
    FSiteProxy = nullptr;
    FParser = nullptr;
    FEngine = nullptr;
}

const TQuilAOFactoryClass* TScriptEngine::GetQuilAOFactoryClass() const
{
    return &TScriptEngineFactory::StaticClass();
}

void* TScriptEngine::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IScriptEngineHost>(this, iid)) return p;
    return TQuilAOScripting::GetInterface(iid);
}

void TScriptEngine::AttachSite()
{
    FSiteObject = FSiteProxy->GetSiteObject();
    FSiteObject->SetErrorHandler(
        [this](TActiveScriptSite*, const QString& source, std::int32_t column, std::int32_t row,
               const QString& description, const QString& callStack) {
            FErrorCallStack = callStack;
            OnScriptError(source, column, row, description);
        },
        this);
}

bool TScriptEngine::SetUpEngine(const QString& scriptText, const GUID& scriptId, bool& isNew)
{
    isNew = false;
    TActiveScriptsPool* pool = GlobalActiveScriptsPool();
    com::Ptr<IActiveScriptPoolItem> pooled = pool ? pool->Find(scriptText, scriptId) : nullptr;
    if (pooled) {
        FPoolItem = pooled;
        FEngine = pooled->GetEngine();
        FSite = pooled->GetSite();
        FNamedItems = pooled->GetNamedItems();
        FScriptLoaded = true;
        LoadMembers(pooled.get());
    } else {
        com::Ptr<IActiveScript> engine;
        const HRESULT hr = activescript::CreateScriptEngine(FLanguageId, engine.put());
        if (Failed(hr) || !engine)
            throw EQuilException::CreateDetailed(
                ResultCodeText(hr),
                QStringLiteral("Script language class %1").arg(com::GuidToString(FLanguageId)), hr, 4, 0);
        FEngine = engine;
        FNamedItems = com::Ptr<IRegInterfaceProxy>(Create<TRegInterfaceProxy>().get());
        isNew = true;
    }
    FParser = com::Query<IActiveScriptParse32>(FEngine);
    if (!FParser) return false;
    if (isNew) FSite = com::Ptr<IActiveScriptSite>(new TActiveScriptSite);
    FSiteProxy = com::Query<IScriptProxy>(FSite);
    if (!FSiteProxy) return false;
    AttachSite();
    if (isNew) {
        if (Failed(FEngine->SetScriptSite(FSite.get()))) return false;
        if (Failed(FParser->InitNew())) return false;
    }
    return Succeeded(FEngine->SetScriptState(SCRIPTSTATE_CONNECTED));
}

bool TScriptEngine::LoadScript(const QString& scriptText, const GUID& scriptId)
{
    bool isNew = false;
    FScriptConnected = SetUpEngine(scriptText, scriptId, isNew);
    if (!isNew) {
        if (FScriptConnected) return true;
        // A pooled engine that cannot be connected again holds no usable script: give its entry back
        // and report the failure.
        if (TActiveScriptsPool* pool = GlobalActiveScriptsPool()) pool->Release(FEngine.get());
        FScriptLoaded = false;
        return false;
    }
    FScriptLoaded = false;
    if (!FParser) {
        FEngine = nullptr;
        return false;
    }
    QString code = scriptText;
    if (code.isEmpty()) {
        if (com::Ptr<IPackageScript> script = FindScriptOrMacroById(scriptId)) {
            script->LoadContents();
            code = script->GetText();
        }
    }
    bool parsed = true;
    if (!code.isEmpty())
        parsed = Succeeded(FParser->ParseScriptText(code, QString(), nullptr, QString(), 0, 0,
                                                    SCRIPTTEXT_ISPERSISTENT, nullptr, nullptr));
    AddNamedItem("SELF", nullptr, true);
    // An engine whose code did not parse is of no use to a later run of the script: it is not pooled.
    if (parsed) {
        if (TActiveScriptsPool* pool = GlobalActiveScriptsPool())
            FPoolItem = pool->Add(FEngine.get(), scriptText, FNamedItems.get(), FSite.get(), scriptId);
    }
    FScriptLoaded = parsed;
    return parsed;
}

void TScriptEngine::AddNamedItem(const QByteArray& name, IUnknown* item, bool global)
{
    if (!FNamedItems || !FEngine) return;
    com::Ptr<IDispatch> dispatch;
    if (name == "SELF")
        dispatch = com::Query<IDispatch>(FNamedItems);
    else
        dispatch = FNamedItems->Register(QString::fromLatin1(name), item, global);
    if (!global) return;
    if (FSiteObject) FSiteObject->SiteNamedItems().AddOrReplace(name, dispatch.get(), 0);
    FEngine->AddNamedItem(QString::fromLatin1(name), SCRIPTITEM_ISVISIBLE | SCRIPTITEM_GLOBALMEMBERS);
}

void TScriptEngine::ClearNamedItems()
{
    if (FNamedItems) FNamedItems->Clear(false);
}

HRESULT TScriptEngine::GetScriptDispatch(com::Ptr<IDispatch>& dispatch)
{
    dispatch = nullptr;
    if (!FScriptLoaded || !FEngine) return DISP_E_UNKNOWNINTERFACE;
    return FEngine->GetScriptDispatch(QString(), dispatch.put());
}

HRESULT TScriptEngine::GetDispatchFunctionId(IDispatch* dispatch, const QString& name, DISPID& id)
{
    if (!dispatch) return E_POINTER;
    return dispatch->GetIDsOfNames(IID(), &name, 1, LOCALE_USER_DEFAULT, &id);
}

HRESULT TScriptEngine::GetOwnFunctionId(const QString& name, DISPID& id)
{
    id = -1;
    com::Ptr<IDispatch> dispatch;
    const HRESULT hr = GetScriptDispatch(dispatch);
    if (Failed(hr)) return hr;
    return GetDispatchFunctionId(dispatch.get(), name, id);
}

HRESULT TScriptEngine::InvokeFunction(IDispatch* dispatch, DISPID id, VARIANT* result, DISPPARAMS* params)
{
    if (!dispatch) return E_POINTER;
    EXCEPINFO info;
    DISPPARAMS none;
    return dispatch->Invoke(id, IID(), 0, DISPATCH_METHOD, params ? params : &none, result, &info, nullptr);
}

void TScriptEngine::Interrupt()
{
    if (FSiteObject) FSiteObject->Interrupt();
}

com::Ptr<IActiveScriptSite> TScriptEngine::GetScriptSite()
{
    return FSite;
}

QString TScriptEngine::GetErrorDetails()
{
    return QString();
}

void TScriptEngine::OnScriptError(const QString& source, std::int32_t column, std::int32_t row,
                                  const QString& description)
{
    FErrorSource = source;
    FErrorDescription = description;
    FErrorRow = row;
    FErrorColumn = column;
    if (OnError) {
        OnError(this, source, column, row, description);
    } else {
        QString report = QStringLiteral("Source: %1\r\n").arg(source) +
                         QStringLiteral("Script: %1\r\n").arg(QString::fromLatin1(FScriptName)) +
                         QStringLiteral("Description: %1\r\n").arg(description) +
                         QStringLiteral("Row: %1\r\n").arg(row + 1) +
                         QStringLiteral("Column: %1").arg(column + 1);
        report += QStringLiteral("\r\n\r\n") + GetErrorDetails();
        GlobalLog->AddMessage(source, report, 1005, 4, 0, false);
        ThreadSafeMessageDlg(report, rtl::MsgDlgType::Error, rtl::mbOK, 0);
    }
    const TScriptEngineServices& services = ScriptEngineServices();
    if (services.ShowErrorPosition && services.PostErrorPosition && services.ShowErrorPosition())
        services.PostErrorPosition(row, column, FScriptId);
}

void TScriptEngine::CloseScript()
{
    if (!FScriptConnected) return;
    FEngine->SetScriptState(SCRIPTSTATE_DISCONNECTED);
    if (FPoolItem) SaveMembers(FPoolItem.get());
    if (TActiveScriptsPool* pool = GlobalActiveScriptsPool()) pool->Release(FEngine.get());
    FScriptConnected = false;
}

// --- TScriptEngineFactory ---

void TScriptEngineFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Function("CallTemplate", "{5B4836D3-D3F4-4287-B90E-0C9E4C3723FC}", &CallTemplate)
        .Param("TemplateName", String)
        .Param("FunctionName", String)
        .Param("Param1", String);
    r.Property("Language", "{B980C81F-4EF8-465C-9952-6E24177240B9}", WideString, &LanguageGetter,
               &LanguageSetter)
        .Caption("Language");
}

#include "ScriptEngineFixture.h"

#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/MainThread.h"

#include <QFile>

namespace enginetest {

namespace {

TTestScripts* g_scripts = nullptr;

com::Ptr<IPackageScript> HookById(const QString&, const GUID& id)
{
    return g_scripts ? g_scripts->FindById(id) : nullptr;
}

com::Ptr<IPackageScript> HookByName(const QString&, const QString& name)
{
    return g_scripts ? g_scripts->FindByName(name) : nullptr;
}

std::vector<com::Ptr<IPackageScript>> HookPackageScripts(const QString& name, IUnknown*, const QString&)
{
    return g_scripts ? g_scripts->FindAllByName(name) : std::vector<com::Ptr<IPackageScript>>();
}

std::vector<com::Ptr<IPackageScript>> HookPackageScriptsLike(IPackageScript* script, const QString&)
{
    return g_scripts && script ? g_scripts->FindAllByName(script->GetName())
                               : std::vector<com::Ptr<IPackageScript>>();
}

com::Ptr<IPackageScript> HookPackageScript(const QString& name, IUnknown*, const QString&)
{
    return g_scripts ? g_scripts->FindByName(name) : nullptr;
}

std::vector<com::Ptr<IPackageScript>> HookEventScripts(const QString& name, IUnknown*)
{
    std::vector<com::Ptr<IPackageScript>> found;
    if (!g_scripts) return found;
    for (auto& script : g_scripts->FindAllByName(name))
        if (script->GetName() == name) found.push_back(std::move(script));
    return found;
}

enum : DISPID { IdWrite = 1, IdName, IdSum, IdAskGui };

} // namespace

void TTestScript::LoadContents()
{
    ++Loads;
    if (FileName.isEmpty()) return;
    QFile file(FileName);
    if (file.open(QIODevice::ReadOnly)) FText = QString::fromUtf8(file.readAll());
}

TTestScripts::TTestScripts()
{
    g_scripts = this;
    TScriptEngineServices& services = ScriptEngineServices();
    services.FindScriptById = &HookById;
    services.FindScriptByName = &HookByName;
    services.FindPackageScript = &HookPackageScript;
    services.FindPackageScripts = &HookPackageScripts;
    services.FindPackageScriptsLike = &HookPackageScriptsLike;
    services.FindEventScripts = &HookEventScripts;
}

TTestScripts::~TTestScripts()
{
    ScriptEngineServices() = TScriptEngineServices();
    g_scripts = nullptr;
}

com::Ptr<TTestScript> TTestScripts::Add(const QString& name, const QString& text, int kind)
{
    com::Ptr<TTestScript> script(new TTestScript(com::CreateGuid(), name, text, kind));
    QMutexLocker lock(&FLock);
    FScripts.push_back(script);
    return script;
}

com::Ptr<IPackageScript> TTestScripts::FindById(const GUID& id)
{
    QMutexLocker lock(&FLock);
    for (const auto& script : FScripts)
        if (script->GetId() == id) return com::Ptr<IPackageScript>(script.get());
    return nullptr;
}

std::vector<com::Ptr<IPackageScript>> TTestScripts::FindAllByName(const QString& name)
{
    QMutexLocker lock(&FLock);
    std::vector<com::Ptr<IPackageScript>> found;
    for (const auto& script : FScripts)
        if (script->GetName().compare(name, Qt::CaseInsensitive) == 0)
            found.emplace_back(static_cast<IPackageScript*>(script.get()));
    return found;
}

com::Ptr<IPackageScript> TTestScripts::FindByName(const QString& name)
{
    QMutexLocker lock(&FLock);
    for (const auto& script : FScripts)
        if (script->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return com::Ptr<IPackageScript>(script.get());
    return nullptr;
}

HRESULT TTestItem::GetIDsOfNames(const IID&, const QString* names, std::uint32_t count, LCID, DISPID* dispIds)
{
    ++Lookups;
    static const std::map<QString, DISPID> ids = {{QStringLiteral("Write"), IdWrite},
                                                  {QStringLiteral("Name"), IdName},
                                                  {QStringLiteral("Sum"), IdSum},
                                                  {QStringLiteral("AskGui"), IdAskGui}};
    for (std::uint32_t i = 0; i < count; ++i)
        dispIds[i] = DISPID_UNKNOWN;
    const auto it = ids.find(names[0]);
    if (it == ids.end()) return DISP_E_UNKNOWNNAME;
    dispIds[0] = it->second;
    return S_OK;
}

HRESULT TTestItem::Invoke(DISPID dispId, const IID&, LCID, std::uint16_t flags, DISPPARAMS* params,
                          VARIANT* result, EXCEPINFO*, std::uint32_t*)
{
    const auto arg = [&](std::uint32_t position) -> const VARIANT& {
        return params->rgvarg[params->cArgs - 1 - position];
    };
    switch (dispId) {
    case IdWrite: {
        if (!params || params->cArgs < 1) return DISP_E_BADPARAMCOUNT;
        QMutexLocker lock(&FLock);
        FWritten.append(arg(0).vt == VT_BSTR ? arg(0).bstrVal : QString::number(com::VariantToInt32(arg(0))));
        if (!rtl::IsMainThread()) WroteOffMainThread = true;
        ++Writes;
        return S_OK;
    }
    case IdName:
        if (flags & DISPATCH_PROPERTYPUT) {
            Name = arg(0).bstrVal;
            return S_OK;
        }
        if (result) *result = VARIANT::Bstr(Name);
        return S_OK;
    case IdSum: {
        std::int32_t sum = 0;
        for (std::uint32_t i = 0; params && i < params->cArgs; ++i)
            sum += com::VariantToInt32(params->rgvarg[i]);
        if (result) *result = VARIANT::I4(sum);
        return S_OK;
    }
    case IdAskGui: {
        QString answer;
        rtl::Synchronize(
            [&] { answer = rtl::IsMainThread() ? QStringLiteral("served") : QStringLiteral("wrong"); });
        if (result) *result = VARIANT::Bstr(answer);
        return S_OK;
    }
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

QStringList TTestItem::Written()
{
    QMutexLocker lock(&FLock);
    return FWritten;
}

void ScriptEnginesTest::SetUp()
{
    CreateGlobalQuilAOManager();
    Port = new rtl::ScriptedUiPort;
    FOldPort = rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(Port));
    Scripts = std::make_unique<TTestScripts>();
    CreateScriptEngineServices();
    Log = com::Ptr<TTestItem>(new TTestItem);
    Application = com::Ptr<TTestItem>(new TTestItem);
    LogStart = GlobalLog->GetCount();
}

void ScriptEnginesTest::TearDown()
{
    DestroyScriptEngineServices();
    Scripts.reset();
    // Dialogs that script threads handed over are answered before the port goes.
    rtl::CheckSynchronize(0);
    rtl::SetUiPort(std::move(FOldPort));
    Port = nullptr;
}

QStringList ScriptEnginesTest::LogTexts()
{
    QStringList texts;
    const int count = GlobalLog->GetCount();
    for (int i = LogStart; i < count; ++i)
        texts.append(GlobalLog->GetShortText(i) + QStringLiteral(" | ") + GlobalLog->GetLongText(i));
    return texts;
}

com::Ptr<IScriptExecutor> ScriptEnginesTest::ScriptExecutor(const com::Ptr<TTestScript>& script,
                                                            const QString& function)
{
    com::Ptr<IScriptExecutor> executor = GlobalScriptEngineManager()->CreateExecutor(nullptr, 0);
    com::Query<IScriptScriptExecutor>(executor)->SetScriptName(script->GetName());
    executor->SetFunction(function);
    executor->AddNamedItem("Log", static_cast<IDispatch*>(Log.get()), false);
    executor->AddNamedItem("Application", static_cast<IDispatch*>(Application.get()), false);
    return executor;
}

} // namespace enginetest

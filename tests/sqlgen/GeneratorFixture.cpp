#include "tests/sqlgen/GeneratorFixture.h"

#include "physical/PERMembers.h"
#include "platform/com/Guid.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UiPort.h"
#include "scripting/ExtFunctionExecutorPool.h"
#include "scripting/QuilAOExternalSource.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOMemberWrapper.h"
#include "scripting/QuilAOParamDef.h"
#include "scripting/ScriptEngineManager.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/ScriptProxy.h"
#include "scripting/ScriptProxyWiring.h"

#include <map>

namespace sqlgentest {

namespace {

class TGenScript : public com::Object<IPackageScript> {
public:
    TGenScript(QString name, QString text)
        : FId(com::CreateGuid()), FName(std::move(name)), FText(std::move(text))
    {
    }
    GUID GetId() override { return FId; }
    QString GetName() override { return FName; }
    QString GetText() override { return FText; }
    std::int32_t GetKind() override { return 0; }
    QString GetPackageName() override { return QStringLiteral("Generator Test Package"); }
    void LoadContents() override {}

private:
    GUID FId;
    QString FName;
    QString FText;
};

std::map<QString, com::Ptr<IPackageScript>> g_genScripts;

com::Ptr<IPackageScript> GenScriptNamed(const QString& name)
{
    const auto found = g_genScripts.find(name);
    return found == g_genScripts.end() ? nullptr : found->second;
}

} // namespace

void StartScriptServices()
{
    TScriptEngineServices& services = ScriptEngineServices();
    services.FindScriptByName = [](const QString&, const QString& name) { return GenScriptNamed(name); };
    services.FindPackageScript = [](const QString& name, IUnknown*, const QString&) {
        return GenScriptNamed(name);
    };
    services.FindScriptById = [](const QString&, const GUID& id) -> com::Ptr<IPackageScript> {
        for (const auto& [name, script] : g_genScripts)
            if (script->GetId() == id) return script;
        return nullptr;
    };
    services.FindPackageScripts = [](const QString& name, IUnknown*, const QString&) {
        std::vector<com::Ptr<IPackageScript>> found;
        if (const auto script = GenScriptNamed(name)) found.push_back(script);
        return found;
    };
    RegisterMemberWrapperClasses();
    InstallScriptProxies();
    InstallScriptProxyWiring();
    InstallExternalSources();
    CreateScriptEngineServices();
    InstallExtFunctionExecutorPool();
}

void StopScriptServices()
{
    UninstallExtFunctionExecutorPool();
    DestroyScriptEngineServices();
    rtl::CheckSynchronize(0);
    UninstallExternalSources();
    UninstallScriptProxyWiring();
    UninstallScriptProxies();
    ScriptEngineServices() = TScriptEngineServices();
    g_genScripts.clear();
}

void ScriptedGeneratorTest::SetUp()
{
    GeneratorTest::SetUp();
    RegisterCodeGeneratorClass(phystest::kTestPlatformId, &BaseClassOf<TScriptedCodeGenerator>());
    FScriptUi = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
    StartScriptServices();
}

void ScriptedGeneratorTest::TearDown()
{
    GeneratorTest::TearDown();
    StopScriptServices();
    rtl::SetUiPort(std::move(FScriptUi));
}

void AddPackageFunction(TQuilAO& object, const QString& name,
                        std::initializer_list<std::pair<const char*, std::uint8_t>> params,
                        const QString& scriptText)
{
    const QString scriptName = QStringLiteral("Script%1").arg(g_genScripts.size());
    g_genScripts[scriptName] = new TGenScript(scriptName, scriptText);
    const GUID id = com::CreateGuid();
    const com::Ptr<IMemberList> members = object.GetMemberList();
    com::Ptr<IQuilAOExtFunction> function = members->NewExtFunction();
    auto& member = dynamic_cast<TQuilAOExtFunction&>(*function);
    member.SetName(name);
    member.SetId(id);
    for (const auto& [param, type] : params)
        member.AddParam(QString::fromLatin1(param))->SetDataType(type);
    function->SetResult(Create<TQuilAOFunctionResult>().get());
    const com::Ptr<IUnknown> body = member.CreateChild(407);
    const auto source = com::Query<IQuilAOExternalSource>(body);
    source->SetLanguage("JScript");
    source->SetSource((scriptName + QStringLiteral(".Method")).toUtf8());
    member.AddChild(body.get());
}

QString TTestCodeGenerator::CodeObject(IQuilBase* object, std::int32_t mode)
{
    const char* member = nullptr;
    switch (object->GetObjectType()) {
    case PERObjectType::Entity:
        member = "CodeEntity";
        break;
    case PERObjectType::UserDataType:
        member = "CodeUserDataType";
        break;
    case PERObjectType::View:
        member = "CodeView";
        break;
    default:
        break;
    }
    if (member) {
        TQuilAOVariantList params;
        params[0] = permembers::DispatchOf(object);
        params[1] = QuilAOIntegerValue(mode);
        QuilAOVariant text;
        CallFunction(QString::fromLatin1(member), params, text);
        const QString scripted = QuilAOVariantText(text);
        if (!scripted.isEmpty()) return scripted;
    }
    return QStringLiteral("%1 %2").arg(object->GetName()).arg(mode);
}

void GeneratorTest::SetUp()
{
    PhysicalTest::SetUp();
    RegisterCodeGeneratorClass(phystest::kTestPlatformId, &BaseClassOf<TTestCodeGenerator>());
}

void GeneratorTest::TearDown()
{
    PhysicalTest::TearDown();
    RegisterCodeGeneratorClass(phystest::kTestPlatformId, nullptr);
}

com::Ptr<TPERModel> GeneratorTest::NewGeneratorModel()
{
    return NewModel();
}

TPERCodeGenerator* GeneratorTest::GeneratorOf(TPERModel* model)
{
    const auto generator = model->GetDefaultCodeGenerator();
    return generator ? dynamic_cast<TPERCodeGenerator*>(generator->AsObject()) : nullptr;
}

com::Ptr<IQuilBase> GeneratorTest::Add(TPERModel* model, std::int32_t objectType, const QString& name)
{
    const auto object = phystest::AsBase(model)->CreateNewObjectInternal(objectType, false, true);
    object->SetName(name);
    return object;
}

} // namespace sqlgentest

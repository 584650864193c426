// Call support: a model object verifies itself and generates its code by calling package scripts
// by name. The scripts here are package-defined members run by the JScript engine through the
// script engine services: the owner's "VerifyInternal" and (for one owner class) an override of
// "CodeFunctionCall", the verificator's "VerifyEntity" and the code generator's "CodeEntity".

#include "ModelRootFixtures.h"

#include "model/CallSupport.h"
#include "platform/com/Guid.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UiPort.h"
#include "scripting/ExtFunctionExecutorPool.h"
#include "scripting/InvalidCast.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOExternalSource.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOMemberWrapper.h"
#include "scripting/QuilAOParamDef.h"
#include "scripting/ScriptEngineManager.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/ScriptProxy.h"
#include "scripting/ScriptProxyWiring.h"

#include <map>
#include <memory>

using namespace modelroottest;

namespace {

// ---- the package side ---------------------------------------------------------------------------

class TCSScript : public com::Object<IPackageScript> {
public:
    TCSScript(QString name, QString text)
        : FId(com::CreateGuid()), FName(std::move(name)), FText(std::move(text))
    {
    }
    GUID GetId() override { return FId; }
    QString GetName() override { return FName; }
    QString GetText() override { return FText; }
    std::int32_t GetKind() override { return 0; }
    QString GetPackageName() override { return QStringLiteral("Call Support Package"); }
    void LoadContents() override {}

private:
    GUID FId;
    QString FName;
    QString FText;
};

std::map<QString, com::Ptr<IPackageScript>>* g_scripts = nullptr;

com::Ptr<IPackageScript> ScriptNamed(const QString& name)
{
    if (!g_scripts) return nullptr;
    const auto found = g_scripts->find(name);
    return found == g_scripts->end() ? nullptr : found->second;
}

// A package function of the object's class, coded in script.function; added once per class.
void AddPackageFunction(TQuilAO& object, const char* guid, const QString& name,
                        std::initializer_list<std::pair<const char*, std::uint8_t>> params,
                        const char* method)
{
    GUID id;
    com::TryParseGuid(QString::fromLatin1(guid), id);
    const com::Ptr<IMemberList> members = object.GetMemberList();
    if (members->IndexOfId(id) >= 0) return;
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
    source->SetSource(method);
    member.AddChild(body.get());
}

// ---- the objects --------------------------------------------------------------------------------

// A first-generation verificator: the engine checks record what they are asked and answer as set;
// its scripts write what they saw into "Seen".
class TCSVerificatorFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TCSVerificatorFactory, TModelObjectFactory, "CSVerificator")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TCSVerificator : public TModelObject, public virtual IVerificatorChecks {
public:
    using TModelObject::TModelObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCSVerificatorFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return ModelObjectType::Verificator; }
    QString GetObjectTypeName() override { return QStringLiteral("Verificator"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    bool CheckName(IQuilBase* object) override
    {
        Asked << QStringLiteral("name");
        return !object->GetName().isEmpty();
    }
    bool CheckCaption(IQuilBase*) override
    {
        Asked << QStringLiteral("caption");
        return CaptionAnswer;
    }
    bool VerifyObject(IQuilBase* withObject, IQuilBase* object, std::int32_t direction) override
    {
        Asked
            << QStringLiteral("object %1 %2 %3").arg(withObject->GetName(), object->GetName()).arg(direction);
        return ObjectAnswer;
    }

    QStringList Asked;
    bool CaptionAnswer = true;
    bool ObjectAnswer = true;
    QString Seen;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IVerificatorChecks>(this, iid)) return p;
        return TModelObject::GetInterface(iid);
    }
};

void TCSVerificatorFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
        "Seen", "{6A7C0000-0000-0000-0000-000000000001}", QuilAOType::WideString,
        [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOWideStringValue(dynamic_cast<TCSVerificator*>(object)->Seen);
        },
        [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
            dynamic_cast<TCSVerificator*>(object)->Seen = QuilAOVariantText(value);
        });
}

class TCSGeneratorFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TCSGeneratorFactory, TModelObjectFactory, "CSGenerator")
};

class TCSGenerator : public TModelObject {
public:
    using TModelObject::TModelObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCSGeneratorFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return ModelObjectType::CodeGenerator; }
    QString GetObjectTypeName() override { return QStringLiteral("Code Generator"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

// An owner as the model kinds build them: both supports, created once, and the script functions
// "VerifyFunctionCall" (offered to a script class before the native call) and "CodeFunctionCall".
class TCSEntityFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TCSEntityFactory, TModelObjectFactory, "CSEntity")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TCSEntity : public TModelObject,
                  public virtual IVerificationCallSupportOwner,
                  public virtual IGenerateCodeCallSupportOwner {
public:
    TCSEntity(IQuilBase* owner, const QByteArray& scriptClassName) : TModelObject(owner, scriptClassName)
    {
        CreateCallSupport();
    }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCSEntityFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return 6720; }
    QString GetObjectTypeName() override { return QStringLiteral("Entity"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    void CreateCallSupport() override
    {
        if (!FVerification) FVerification = Create<TVerificationCallSupport>(Self());
        if (!FCode) FCode = Create<TGenerateCodeCallSupport>(Self());
    }
    // The basic support, as foreign keys use.
    void UseBasicVerification() { FVerification = Create<TBasicVerificationCallSupport>(Self()); }
    QString GetVerifyFunctionName() override { return VerifyFunction; }
    QString GetCodeFunctionName() override { return CodeFunction; }
    bool GetGenerateCode() override { return GenerateCode; }
    void SetGenerateCode(bool generate) override { GenerateCode = generate; }

    IVerificationSupport* Verification() { return FVerification.get(); }
    IGenerateCodeSupport* CodeSupport() { return FCode.get(); }

    QString VerifyFunction = QStringLiteral("VerifyEntity");
    QString CodeFunction = QStringLiteral("CodeEntity");
    bool GenerateCode = true;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p =
                com::FindInterface<IVerificationCallSupportOwner, IGenerateCodeCallSupportOwner>(this, iid))
            return p;
        return TModelObject::GetInterface(iid);
    }

private:
    com::Ptr<IVerificationSupport> FVerification;
    com::Ptr<IGenerateCodeSupport> FCode;
};

TCSEntity* EntityOf(TQuilAO* object)
{
    return dynamic_cast<TCSEntity*>(object);
}

void TCSEntityFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Function("VerifyFunctionCall", "{6A7C0000-0000-0000-0000-000000000011}",
               [](TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result) {
                   const QString name = QStringLiteral("VerifyFunctionCall");
                   if (!factory->RunningMethodNames().contains(name)) {
                       TQuilAO::InvokeScriptMethod(factory, name, call, result);
                       return;
                   }
                   result = QuilAOBooleanValue(EntityOf(call.Object)
                                                   ->Verification()
                                                   ->CallVerifyFunction(call.Params[0].DispatchValue.get(),
                                                                        call.Params[1].DispatchValue.get(),
                                                                        call.Params[3].IntValue,
                                                                        call.Params[2].DispatchValue.get()));
               })
        .Param("Verificator", Dispatch)
        .Param("WithObj", Dispatch)
        .Param("OnObj", Dispatch)
        .Param("Direction", Integer);
    r.Function("CodeFunctionCall", "{6A7C0000-0000-0000-0000-000000000012}",
               // A package member of the same name replaces this one; its script reaches it again
               // through Instance.
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   QString text;
                   EntityOf(call.Object)
                       ->CodeSupport()
                       ->CallCodeFunction(call.Params[0].DispatchValue.get(),
                                          call.Params[1].DispatchValue.get(), text, call.Params[2].IntValue);
                   result = QuilAOWideStringValue(text);
               })
        .Param("CodeGenerator", Dispatch)
        .Param("Obj", Dispatch)
        .Param("Flag", Integer);
}

// An owner class whose package overrides "CodeFunctionCall".
class TCSScriptedEntityFactory : public TCSEntityFactory {
    ZMR_QUILAO_FACTORY(TCSScriptedEntityFactory, TCSEntityFactory, "CSScriptedEntity")
};

class TCSScriptedEntity : public TCSEntity {
public:
    using TCSEntity::TCSEntity;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCSScriptedEntityFactory::StaticClass();
    }
};

// ---- the fixture --------------------------------------------------------------------------------

const char* const kVerifierScript =
    "function VerifyEntity(WithObj, OnObj, Direction) {\n"
    "  Instance.Seen = Instance.Seen + WithObj.Name + '/' + OnObj.Name + '/' + Direction + ';';\n"
    "  return OnObj.Name != 'Bad';\n"
    "}\n";
const char* const kOwnerScript =
    "function VerifyInternal(Verificator, WithObj, OnObj, Direction) {\n"
    "  return Instance.VerifyFunctionCall(Verificator, WithObj, OnObj, Direction + 2);\n"
    "}\n"
    "function CodeFunctionCall(Generator, Obj, Flag) {\n"
    "  return 'scripted: ' + Instance.CodeFunctionCall(Generator, Obj, Flag + 1);\n"
    "}\n";
const char* const kGeneratorScript =
    "function CodeEntity(Obj, Flag) { return 'CREATE TABLE ' + Obj.Name + ' -- ' + Flag; }\n"
    "function CodeNothing(Obj, Flag) { }\n";

class CallSupportTest : public ModelRootTest {
protected:
    void SetUp() override
    {
        ModelRootTest::SetUp();
        FOldUi = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
        g_scripts = &FScripts;
        FScripts[QStringLiteral("Verifier")] = new TCSScript(QStringLiteral("Verifier"), kVerifierScript);
        FScripts[QStringLiteral("OwnerScripts")] =
            new TCSScript(QStringLiteral("OwnerScripts"), kOwnerScript);
        FScripts[QStringLiteral("Generator")] = new TCSScript(QStringLiteral("Generator"), kGeneratorScript);
        TScriptEngineServices& services = ScriptEngineServices();
        services.FindScriptByName = [](const QString&, const QString& name) { return ScriptNamed(name); };
        services.FindPackageScript = [](const QString& name, IUnknown*, const QString&) {
            return ScriptNamed(name);
        };
        services.FindScriptById = [](const QString&, const GUID& id) -> com::Ptr<IPackageScript> {
            for (const auto& [name, script] : *g_scripts)
                if (script->GetId() == id) return script;
            return nullptr;
        };
        services.FindPackageScripts = [](const QString& name, IUnknown*, const QString&) {
            std::vector<com::Ptr<IPackageScript>> found;
            if (const auto script = ScriptNamed(name)) found.push_back(script);
            return found;
        };
        RegisterMemberWrapperClasses();
        InstallScriptProxies();
        InstallScriptProxyWiring();
        InstallExternalSources();
        CreateScriptEngineServices();
        InstallExtFunctionExecutorPool();
        Model = NewModel();
    }

    void TearDown() override
    {
        for (const auto& object : FObjects) {
            const auto internal = com::Query<_IQuilBaseInternal>(object);
            internal->SetOwner(nullptr);
            internal->ReleaseTree();
        }
        FObjects.clear();
        Model = nullptr;
        UninstallExtFunctionExecutorPool();
        DestroyScriptEngineServices();
        rtl::CheckSynchronize(0);
        UninstallExternalSources();
        UninstallScriptProxyWiring();
        UninstallScriptProxies();
        for (const char* name :
             {"TQuilAOPropertyWrapper", "TQuilAOExtPropertyWrapper", "TQuilAOExtFunctionWrapper",
              "TQuilAOExtProcedureWrapper", "TQuilAOParamDefWrapper"})
            RegisterQuilAOWrapperClass(QString::fromLatin1(name), nullptr);
        ScriptEngineServices() = TScriptEngineServices();
        g_scripts = nullptr;
        FScripts.clear();
        rtl::SetUiPort(std::move(FOldUi));
        ModelRootTest::TearDown();
    }

    template <class T> com::Ptr<T> Make(IQuilBase* owner, const QString& name)
    {
        com::Ptr<T> object = Create<T>(owner, QByteArray());
        object->SetName(name);
        FObjects.push_back(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(object.get())));
        return object;
    }
    // An owner in the model whose class has the package's "VerifyInternal".
    template <class T = TCSEntity> com::Ptr<T> NewEntity(const QString& name)
    {
        auto entity = Make<T>(static_cast<IQuilBase*>(Model.get()), name);
        AddPackageFunction(*entity, "{6A7C0000-0000-0000-0000-000000000021}",
                           QStringLiteral("VerifyInternal"),
                           {{"Verificator", QuilAOType::Dispatch},
                            {"WithObj", QuilAOType::Dispatch},
                            {"OnObj", QuilAOType::Dispatch},
                            {"Direction", QuilAOType::Integer}},
                           "OwnerScripts.VerifyInternal");
        return entity;
    }
    com::Ptr<TCSVerificator> NewVerificator()
    {
        auto verificator = Make<TCSVerificator>(nullptr, QStringLiteral("Checker"));
        AddPackageFunction(*verificator, "{6A7C0000-0000-0000-0000-000000000022}",
                           QStringLiteral("VerifyEntity"),
                           {{"WithObj", QuilAOType::Dispatch},
                            {"OnObj", QuilAOType::Dispatch},
                            {"Direction", QuilAOType::Integer}},
                           "Verifier.VerifyEntity");
        return verificator;
    }
    com::Ptr<TCSGenerator> NewGenerator(const QString& name)
    {
        auto generator = Make<TCSGenerator>(nullptr, name);
        AddPackageFunction(*generator, "{6A7C0000-0000-0000-0000-000000000023}", QStringLiteral("CodeEntity"),
                           {{"Obj", QuilAOType::Dispatch}, {"Flag", QuilAOType::Integer}},
                           "Generator.CodeEntity");
        AddPackageFunction(
            *generator, "{6A7C0000-0000-0000-0000-000000000024}", QStringLiteral("CodeNothing"),
            {{"Obj", QuilAOType::Dispatch}, {"Flag", QuilAOType::Integer}}, "Generator.CodeNothing");
        return generator;
    }

    com::Ptr<TRTModel> Model;

private:
    std::map<QString, com::Ptr<IPackageScript>> FScripts;
    std::vector<com::Ptr<IQuilBase>> FObjects;
    std::unique_ptr<rtl::UiPort> FOldUi;
};

IUnknown* Unknown(IQuilBase* object)
{
    return object;
}

// ---- verification -------------------------------------------------------------------------------

TEST_F(CallSupportTest, VerifyingRunsTheOwnersScriptAndTheVerificatorsFunctionForItsKind)
{
    const auto customer = NewEntity(QStringLiteral("Customer"));
    const auto verificator = NewVerificator();
    // "VerifyInternal" (JScript) calls the owner's VerifyFunctionCall with direction 0 + 2, which
    // calls the verificator's "VerifyEntity" (JScript) with (owner, owner, 2).
    EXPECT_TRUE(customer->Verification()->VerifyWithVerificator(Unknown(verificator.get())));
    EXPECT_EQ(verificator->Seen, QStringLiteral("Customer/Customer/2;"));

    // The default verificator of the owner's model is used the same way.
    Model->SetDefaultVerificator(verificator.get());
    const auto bad = NewEntity(QStringLiteral("Bad"));
    EXPECT_FALSE(bad->Verification()->VerifyWithDefault()) << "the script's answer is the result";
    EXPECT_EQ(verificator->Seen, QStringLiteral("Customer/Customer/2;Bad/Bad/2;"));
}

TEST_F(CallSupportTest, CallVerifyFunctionPassesWithOnAndDirection)
{
    const auto customer = NewEntity(QStringLiteral("Customer"));
    const auto orders = NewEntity(QStringLiteral("Orders"));
    const auto verificator = NewVerificator();
    IVerificationSupport* support = orders->Verification();
    EXPECT_TRUE(support->CallVerifyFunction(Unknown(verificator.get()), Unknown(customer.get()), 1,
                                            Unknown(orders.get())));
    EXPECT_EQ(verificator->Seen, QStringLiteral("Customer/Orders/1;"));

    // A kind without a function is verified without a call.
    orders->VerifyFunction.clear();
    EXPECT_TRUE(support->CallVerifyFunction(Unknown(verificator.get()), Unknown(customer.get()), 1,
                                            Unknown(orders.get())));
    EXPECT_EQ(verificator->Seen, QStringLiteral("Customer/Orders/1;"));

    // A function the verificator's class does not define is the scripting model's error.
    orders->VerifyFunction = QStringLiteral("VerifyDomain");
    EXPECT_ANY_THROW(support->CallVerifyFunction(Unknown(verificator.get()), Unknown(customer.get()), 1,
                                                 Unknown(orders.get())));
}

TEST_F(CallSupportTest, WithoutAVerifyInternalScriptVerifyingFails)
{
    const auto plain = Make<TCSEntity>(static_cast<IQuilBase*>(Model.get()), QStringLiteral("Plain"));
    const auto verificator = Make<TCSVerificator>(nullptr, QStringLiteral("Bare"));
    EXPECT_ANY_THROW(plain->Verification()->VerifyWithVerificator(Unknown(verificator.get())));
}

TEST_F(CallSupportTest, VerifyWithRunsTheEngineChecksByDirection)
{
    struct Case {
        const char* Name;
        bool Basic;
        std::int32_t Direction;
        const char* OwnerName;
        bool CaptionAnswer;
        bool ObjectAnswer;
        bool Expected;
        QStringList Asked;
    };
    const Case cases[] = {
        {"up: only the object check", false, 1, "", true, true, true, {"object With  1"}},
        {"down, empty name: false, yet every check runs",
         false,
         2,
         "",
         true,
         true,
         false,
         {"name", "caption", "object With  2"}},
        {"down, all pass", false, 2, "Orders", true, true, true, {"name", "caption", "object With Orders 2"}},
        {"both ways, caption fails",
         false,
         0,
         "Orders",
         false,
         true,
         false,
         {"name", "caption", "object With Orders 0"}},
        {"object check fails", false, 1, "Orders", true, false, false, {"object With Orders 1"}},
        {"basic: never name nor caption", true, 2, "", false, true, true, {"object With  2"}},
        {"basic: the object check's answer", true, 0, "Orders", true, false, false, {"object With Orders 0"}},
    };
    const auto with = Make<TCSEntity>(static_cast<IQuilBase*>(Model.get()), QStringLiteral("With"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto owner =
            Make<TCSEntity>(static_cast<IQuilBase*>(Model.get()), QString::fromLatin1(c.OwnerName));
        if (c.Basic) owner->UseBasicVerification();
        const auto verificator = Make<TCSVerificator>(nullptr, QStringLiteral("Engine"));
        verificator->CaptionAnswer = c.CaptionAnswer;
        verificator->ObjectAnswer = c.ObjectAnswer;
        EXPECT_EQ(owner->Verification()->VerifyWith(verificator.get(), with.get(), c.Direction), c.Expected);
        EXPECT_EQ(verificator->Asked, c.Asked);
    }
}

// ---- code generation ----------------------------------------------------------------------------

TEST_F(CallSupportTest, CodeRunsTheGeneratorsFunctionForTheOwnersKind)
{
    const auto customer = NewEntity(QStringLiteral("Customer"));
    const auto generator = NewGenerator(QStringLiteral("Default"));
    Model->SetDefaultCodeGenerator(generator.get());
    IGenerateCodeSupport* code = customer->CodeSupport();
    EXPECT_EQ(code->Code(), QStringLiteral("CREATE TABLE Customer -- 0"));
    EXPECT_EQ(code->CodeWithFlag(3), QStringLiteral("CREATE TABLE Customer -- 3"));
    const auto other = NewGenerator(QStringLiteral("Other"));
    EXPECT_EQ(code->CodeWithGenerator(Unknown(other.get()), 5), QStringLiteral("CREATE TABLE Customer -- 5"));

    // CallCodeFunction generates the given object.
    const auto orders = NewEntity(QStringLiteral("Orders"));
    QString output = QStringLiteral("stale");
    code->CallCodeFunction(Unknown(generator.get()), Unknown(orders.get()), output, 7);
    EXPECT_EQ(output, QStringLiteral("CREATE TABLE Orders -- 7"));
}

TEST_F(CallSupportTest, NoFunctionOrNoValueGivesTheEmptyText)
{
    const auto customer = NewEntity(QStringLiteral("Customer"));
    const auto generator = NewGenerator(QStringLiteral("Default"));
    Model->SetDefaultCodeGenerator(generator.get());
    customer->CodeFunction.clear();
    QString output = QStringLiteral("stale");
    customer->CodeSupport()->CallCodeFunction(Unknown(generator.get()), Unknown(customer.get()), output, 0);
    EXPECT_EQ(output, QString());
    EXPECT_EQ(customer->CodeSupport()->Code(), QString());

    customer->CodeFunction = QStringLiteral("CodeNothing");
    EXPECT_EQ(customer->CodeSupport()->Code(), QString()) << "the script returned nothing";
}

TEST_F(CallSupportTest, AScriptDefinedCodeFunctionCallComesFirst)
{
    const auto orders = NewEntity<TCSScriptedEntity>(QStringLiteral("Orders"));
    AddPackageFunction(*orders, "{6A7C0000-0000-0000-0000-000000000025}", QStringLiteral("CodeFunctionCall"),
                       {{"CodeGenerator", QuilAOType::Dispatch},
                        {"Obj", QuilAOType::Dispatch},
                        {"Flag", QuilAOType::Integer}},
                       "OwnerScripts.CodeFunctionCall");
    const auto generator = NewGenerator(QStringLiteral("Default"));
    Model->SetDefaultCodeGenerator(generator.get());
    // The script's nested call reaches the native function, which calls "CodeEntity".
    EXPECT_EQ(orders->CodeSupport()->Code().toStdString(), "scripted: CREATE TABLE Orders -- 1");
}

TEST_F(CallSupportTest, GenerateCodeLivesInTheOwner)
{
    const auto customer = NewEntity(QStringLiteral("Customer"));
    IGenerateCodeSupport* code = customer->CodeSupport();
    EXPECT_TRUE(code->GetGenerateCode());
    code->SetGenerateCode(false);
    EXPECT_FALSE(customer->GenerateCode);
    customer->GenerateCode = true;
    EXPECT_TRUE(code->GetGenerateCode());
}

TEST_F(CallSupportTest, OutsideAModelThereIsNoDefaultToAsk)
{
    const auto loose = Make<TCSEntity>(nullptr, QStringLiteral("Loose"));
    EXPECT_FALSE(loose->Verification()->VerifyWithDefault());
    EXPECT_EQ(loose->CodeSupport()->Code(), QString());
}

} // namespace

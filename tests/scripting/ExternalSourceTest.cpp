// External sources: the names they carry, their script object, what running one hands the executor
// pool, and package members of a scripting class run end to end in JScript through "Instance".

#include "tests/support/JScriptHost.h"
#include "QuilAOTestClasses.h"
#include "ScriptCall.h"

#include "core/QuilException.h"
#include "platform/rtl/UiPort.h"
#include "scripting/QuilAOExternalSource.h"
#include "scripting/QuilAOHooks.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOLoader.h"
#include "scripting/QuilAOMemberWrapper.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/RegInterfaceProxy.h"
#include "scripting/ScriptProxy.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace quilaotest;
using namespace scriptcall;

namespace {

// --- doubles of the script engines ---

struct ExecutorRequest {
    QString ClassName;
    QByteArray MemberName;
    IUnknown* Context = nullptr;
    bool Accessor = false;
    std::int32_t Level = -1;
    QByteArray FunctionName;
    QByteArray ScriptName;
};

// Runs the package function in a JScript engine whose "Instance" is the object of the call, as the
// external-function executors do.
class TJScriptExecutor final : public com::Object<IExtFunctionExecutor> {
public:
    TJScriptExecutor(const ExecutorRequest& request, const QString& source) : FRequest(request)
    {
        FInstance = com::NewAuto<TInstanceScriptingProxy>(nullptr);
        FEngine = std::make_unique<jscripthost::Engine>(std::map<QString, com::Ptr<IUnknown>>{
            {QStringLiteral("Instance"), com::Ptr<IUnknown>(static_cast<IDispatch*>(FInstance.get()))}});
        EXPECT_EQ(FEngine->Parse(source), S_OK);
    }

    void SetParamArray(DISPPARAMS* arguments) override { Arguments = arguments; }
    void ExecuteExt(IDispatch* owner, IDispatch* object, VARIANT& result) override
    {
        EXPECT_TRUE(owner) << "the member as IDispatch";
        FInstance->SetTarget(object);
        FInstance->SetMemberName(FRequest.MemberName);
        FInstance->SetLevel(FRequest.Level);
        std::vector<VARIANT> args;
        if (Arguments)
            for (std::uint32_t i = Arguments->cArgs; i > 0; --i)
                args.push_back(Arguments->rgvarg[i - 1]);
        const HRESULT hr = FEngine->Call(QString::fromLatin1(FRequest.FunctionName), args, &result);
        FInstance->SetTarget(nullptr);
        if (Failed(hr)) throw std::runtime_error("script failed");
    }

    DISPPARAMS* Arguments = nullptr;

private:
    ExecutorRequest FRequest;
    com::Ptr<TInstanceScriptingProxy> FInstance;
    std::unique_ptr<jscripthost::Engine> FEngine;
};

// A pool of JScript executors over the package scripts by name; records what it is asked.
class TJScriptPool final : public com::Object<IExtFunctionExecutorPool> {
public:
    std::map<QByteArray, QString> Scripts;
    std::vector<ExecutorRequest> Requests;
    int Returned = 0;
    bool ArgumentsClearedOnReturn = true;

    com::Ptr<IExtFunctionExecutor> GetExtFunctionExecutor(const QString& className,
                                                          const QByteArray& memberName, IUnknown* context,
                                                          bool accessor, std::int32_t level,
                                                          const QByteArray& functionName,
                                                          const QByteArray& scriptName) override
    {
        Requests.push_back({className, memberName, context, accessor, level, functionName, scriptName});
        return com::Ptr<IExtFunctionExecutor>(new TJScriptExecutor(Requests.back(), Scripts[scriptName]));
    }
    void ReturnExecutor(IExtFunctionExecutor* executor) override
    {
        ++Returned;
        if (static_cast<TJScriptExecutor*>(executor)->Arguments) ArgumentsClearedOnReturn = false;
    }
};

// A pool whose executor answers a given result or raises.
class TScriptedExecutor final : public com::Object<IExtFunctionExecutor> {
public:
    VARIANT Answer;
    bool Raise = false;
    DISPPARAMS* Arguments = nullptr;
    DISPPARAMS* ArgumentsDuringRun = nullptr;
    IDispatch* Object = nullptr;

    void SetParamArray(DISPPARAMS* arguments) override { Arguments = arguments; }
    void ExecuteExt(IDispatch*, IDispatch* object, VARIANT& result) override
    {
        ArgumentsDuringRun = Arguments;
        Object = object;
        result = Answer;
        if (Raise) throw EQuilException(QStringLiteral("Script error"), QString(), 1005, 4, 0);
    }
};

class TScriptedPool final : public com::Object<IExtFunctionExecutorPool> {
public:
    com::Ptr<TScriptedExecutor> Executor{new TScriptedExecutor};
    std::vector<ExecutorRequest> Requests;
    int Returned = 0;

    com::Ptr<IExtFunctionExecutor> GetExtFunctionExecutor(const QString& className,
                                                          const QByteArray& memberName, IUnknown* context,
                                                          bool accessor, std::int32_t level,
                                                          const QByteArray& functionName,
                                                          const QByteArray& scriptName) override
    {
        Requests.push_back({className, memberName, context, accessor, level, functionName, scriptName});
        return com::Ptr<IExtFunctionExecutor>(Executor.get());
    }
    void ReturnExecutor(IExtFunctionExecutor* executor) override
    {
        EXPECT_EQ(executor, static_cast<IExtFunctionExecutor*>(Executor.get()));
        ++Returned;
    }
};

com::Ptr<TQuilAOExternalSource> NewSource(std::int32_t kind, IQuilBaseCore* owner = nullptr)
{
    com::Ptr<IQuilAOExternalSource> source = CreateQuilAOExternalSource(kind, owner);
    return com::Ptr<TQuilAOExternalSource>(dynamic_cast<TQuilAOExternalSource*>(source.get()));
}

class ExternalSourceTest : public QuilAOTest {
protected:
    void SetUp() override
    {
        QuilAOTest::SetUp();
        InstallScriptProxies();
        InstallExternalSources();
        FObject = Create<TTestObject>(QStringLiteral("SourceOwners"));
    }
    void TearDown() override
    {
        SetExtFunctionExecutorPool(nullptr);
        for (auto rule : {TExternalSourceContextRule::ModelObject, TExternalSourceContextRule::DataMigrator,
                          TExternalSourceContextRule::ConvertorRule})
            SetExternalSourceContextFinder(rule, nullptr);
        UninstallExternalSources();
        UninstallScriptProxies();
    }
    IAbstractQuilAOClassDef* ClassDef() const { return FObject->GetClassDef().get(); }

    com::Ptr<TTestObject> FObject;
};

} // namespace

// --- names ---

TEST_F(ExternalSourceTest, SourceTextsSetScriptAndFunction)
{
    struct Case {
        const char* text;
        const char* script;
        const char* function;
    } const cases[] = {
        {"Lib.Run", "Lib", "Run"},
        {"Run", "Old", "Run"},
        {"A.B.C", "A", "B.C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        com::Ptr<TQuilAOExternalSource> source = NewSource(407);
        source->SetScriptName("Old");
        source->SetSource(c.text);
        EXPECT_EQ(source->GetScriptName(), QByteArray(c.script));
        EXPECT_EQ(source->GetFunctionName(), QByteArray(c.function));
    }
}

TEST_F(ExternalSourceTest, TheScriptObjectReadsAndWritesMethodAndLanguage)
{
    struct Case {
        const char* method;
        const char* script;
        const char* function;
        const char* readBack;
    } const cases[] = {
        {"Lib.GetName", "Lib", "GetName", "Lib.GetName"},
        {"A.B.C", "A", "C", "A.C"},
        {"Run", "Old", "Run", "Old.Run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        com::Ptr<TQuilAOExternalSource> source = NewSource(405);
        source->SetScriptName("Old");
        // Asked for IDispatch, a source answers its script object.
        com::Ptr<IDispatch> wrapper =
            com::Query<IDispatch>(static_cast<IQuilAOExternalSource*>(source.get()));
        ASSERT_TRUE(wrapper);
        EXPECT_TRUE(com::Query<IQuilAOExternalSourceWrapper>(wrapper));
        EXPECT_EQ(
            Put(wrapper.get(), QStringLiteral("Method"), VARIANT::Bstr(QString::fromLatin1(c.method))).Code,
            S_OK);
        EXPECT_EQ(
            Put(wrapper.get(), QStringLiteral("Language"), VARIANT::Bstr(QStringLiteral("JScript"))).Code,
            S_OK);
        EXPECT_EQ(source->GetScriptName(), QByteArray(c.script));
        EXPECT_EQ(source->GetFunctionName(), QByteArray(c.function));
        EXPECT_EQ(source->GetLanguage(), QByteArray("JScript"));
        EXPECT_EQ(TextOf(Get(wrapper.get(), QStringLiteral("Method"))), QString::fromLatin1(c.readBack));
        EXPECT_EQ(TextOf(Get(wrapper.get(), QStringLiteral("Language"))), QStringLiteral("JScript"));
    }
}

TEST_F(ExternalSourceTest, EachPlaceInAMemberHasItsKind)
{
    struct Case {
        std::int32_t kind;
        const char* serialName;
        bool accessor;
    } const cases[] = {{405, "IGetMethod", true}, {406, "ISetMethod", false}, {407, "IMethod", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        com::Ptr<TQuilAOExternalSource> source = NewSource(c.kind);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->GetSerializationKind(), c.kind);
        EXPECT_EQ(source->GetSerialName(), QString::fromLatin1(c.serialName));
        EXPECT_EQ(source->GetAccessorFlag(), c.accessor);
        EXPECT_EQ(source->GetWrapperClass(), QStringLiteral("TQuilAOExternalSourceWrapper"));
    }
    EXPECT_FALSE(CreateQuilAOExternalSource(408, nullptr));
}

TEST_F(ExternalSourceTest, CopiesOfAPackagePropertyTakeItsSources)
{
    com::Ptr<TQuilAOExtProperty> property(New<TQuilAOExtProperty>(ClassDef()));
    property->SetName(QStringLiteral("Shade"));
    // Package files file sources through the member's children.
    com::Ptr<IUnknown> getter = property->CreateChild(405);
    com::Ptr<IUnknown> setter = property->CreateChild(406);
    ASSERT_TRUE(getter && setter);
    for (auto& [child, method] :
         {std::pair{getter, "Colours.GetShade"}, std::pair{setter, "Colours.SetShade"}}) {
        com::Ptr<IQuilAOExternalSource> source = com::Query<IQuilAOExternalSource>(child);
        source->SetLanguage("JScript");
        source->SetSource(method);
        property->AddChild(child.get());
    }
    EXPECT_EQ(dynamic_cast<TQuilAOExternalSource*>(com::Query<IQuilAOExternalSource>(getter).get())
                  ->GetOwner()
                  .get(),
              static_cast<IQuilBaseCore*>(property.get()));

    com::Ptr<TQuilAOExtProperty> copy(New<TQuilAOExtProperty>(ClassDef()));
    property->CopyTo(static_cast<IQuilAOMember*>(copy.get()));
    for (auto [copied, original] : {std::pair{copy->GetGetterSource(), property->GetGetterSource()},
                                    std::pair{copy->GetSetterSource(), property->GetSetterSource()}}) {
        com::Ptr<IQuilAOExternalSource> a = com::Query<IQuilAOExternalSource>(copied);
        com::Ptr<IQuilAOExternalSource> b = com::Query<IQuilAOExternalSource>(original);
        ASSERT_TRUE(a && b);
        EXPECT_NE(com::Identity(a.get()), com::Identity(b.get()));
        EXPECT_EQ(a->GetLanguage(), b->GetLanguage());
        EXPECT_EQ(a->GetScriptName(), QByteArray("Colours"));
        EXPECT_EQ(a->GetFunctionName(), b->GetFunctionName());
        EXPECT_EQ(dynamic_cast<TQuilAOSerializableWrappableObject*>(a.get())->GetSerializationKind(),
                  dynamic_cast<TQuilAOSerializableWrappableObject*>(b.get())->GetSerializationKind());
    }
    property->ReleaseReferences();
    copy->ReleaseReferences();
}

TEST_F(ExternalSourceTest, MemberWrappersHandScriptsTheSourcesToEdit)
{
    RegisterMemberWrapperClasses();
    com::Ptr<TQuilAOExtFunction> function(New<TQuilAOExtFunction>(ClassDef()));
    function->SetName(QStringLiteral("Paint"));
    function->AddChild(function->CreateChild(407).get());
    com::Ptr<TQuilAOExtProperty> property(New<TQuilAOExtProperty>(ClassDef()));
    property->SetName(QStringLiteral("Shade"));
    property->AddChild(property->CreateChild(405).get());
    {
        com::Ptr<IDispatch> functionWrapper =
            com::Query<IDispatch>(static_cast<IQuilAOMember*>(function.get()));
        ASSERT_TRUE(functionWrapper);
        // function.Method.Method = "Painter.PaintIt"; function.Method.Language = "JScript"
        const Outcome body = Get(functionWrapper.get(), QStringLiteral("Method"));
        IDispatch* bodyWrapper = DispatchOf(body);
        ASSERT_TRUE(bodyWrapper);
        EXPECT_EQ(
            Put(bodyWrapper, QStringLiteral("Method"), VARIANT::Bstr(QStringLiteral("Painter.PaintIt"))).Code,
            S_OK);
        EXPECT_EQ(Put(bodyWrapper, QStringLiteral("Language"), VARIANT::Bstr(QStringLiteral("JScript"))).Code,
                  S_OK);
        const com::Ptr<IQuilAOExternalSource> source =
            com::Query<IQuilAOExternalSource>(function->GetSource());
        EXPECT_EQ(source->GetScriptName(), QByteArray("Painter"));
        EXPECT_EQ(source->GetFunctionName(), QByteArray("PaintIt"));
        EXPECT_EQ(source->GetLanguage(), QByteArray("JScript"));
        // "AddInterface" fills the body's interface names, each once.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Call(functionWrapper.get(), QStringLiteral("AddInterface"),
                           {VARIANT::Bstr(QStringLiteral("IPaint"))})
                          .Code,
                      S_OK);
        EXPECT_EQ(source->GetInterfaceNames(), QStringList{QStringLiteral("IPaint")});

        com::Ptr<IDispatch> propertyWrapper =
            com::Query<IDispatch>(static_cast<IQuilAOMember*>(property.get()));
        ASSERT_TRUE(propertyWrapper);
        const Outcome getter = Get(propertyWrapper.get(), QStringLiteral("GetMethod"));
        ASSERT_TRUE(DispatchOf(getter));
        EXPECT_EQ(Put(DispatchOf(getter), QStringLiteral("Method"),
                      VARIANT::Bstr(QStringLiteral("Colours.GetShade")))
                      .Code,
                  S_OK);
        EXPECT_EQ(com::Query<IQuilAOExternalSource>(property->GetGetterSource())->GetFunctionName(),
                  QByteArray("GetShade"));
        const Outcome setter = Get(propertyWrapper.get(), QStringLiteral("SetMethod"));
        EXPECT_EQ(setter.Result.vt, VT_DISPATCH);
        EXPECT_FALSE(setter.Result.pdispVal) << "no setter";
    }
    for (const char* name :
         {"TQuilAOPropertyWrapper", "TQuilAOExtPropertyWrapper", "TQuilAOExtFunctionWrapper",
          "TQuilAOExtProcedureWrapper", "TQuilAOParamDefWrapper"})
        RegisterQuilAOWrapperClass(QString::fromLatin1(name), nullptr);
    function->ReleaseReferences();
    property->ReleaseReferences();
}

// --- running ---

TEST_F(ExternalSourceTest, ExecuteHandsTheExecutorTheCallAndGivesItBack)
{
    com::Ptr<TScriptedPool> pool{new TScriptedPool};
    SetExtFunctionExecutorPool(pool.get());
    com::Ptr<TQuilAOExtFunction> member(New<TQuilAOExtFunction>(ClassDef()));
    member->SetName(QStringLiteral("Paint"));
    com::Ptr<TQuilAOExternalSource> body = NewSource(407, static_cast<IQuilBaseCore*>(member.get()));
    body->SetSource("Painter.PaintIt");

    pool->Executor->Answer = VARIANT::I4(7);
    VARIANT arguments[2] = {VARIANT::I4(2), VARIANT::Bstr(QStringLiteral("first"))};
    DISPPARAMS block;
    block.rgvarg = arguments;
    block.cArgs = 2;
    VARIANT result;
    body->Execute(FObject->GetDispatch().get(), 3, result, block);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 7);
    ASSERT_EQ(pool->Requests.size(), 1u);
    const ExecutorRequest& asked = pool->Requests[0];
    EXPECT_EQ(asked.ClassName, QStringLiteral("SourceOwners"));
    EXPECT_EQ(asked.MemberName, QByteArray("Paint"));
    EXPECT_EQ(asked.Context, nullptr) << "no rule knows the object";
    EXPECT_TRUE(asked.Accessor);
    EXPECT_EQ(asked.Level, 3);
    EXPECT_EQ(asked.FunctionName, QByteArray("PaintIt"));
    EXPECT_EQ(asked.ScriptName, QByteArray("Painter"));
    EXPECT_EQ(pool->Executor->ArgumentsDuringRun, &block) << "the arguments as they come";
    EXPECT_EQ(pool->Executor->Object, FObject->GetDispatch().get());
    EXPECT_EQ(pool->Executor->Arguments, nullptr) << "cleared afterwards";
    EXPECT_EQ(pool->Returned, 1);

    // A failed run gives the executor back too and passes the error on.
    pool->Executor->Raise = true;
    EXPECT_THROW(body->Execute(FObject->GetDispatch().get(), 0, result, block), EQuilException);
    EXPECT_EQ(pool->Returned, 2);
    EXPECT_EQ(pool->Executor->Arguments, nullptr);
    member->ReleaseReferences();
}

TEST_F(ExternalSourceTest, ARegisteredObjectsWrapperComesBackAsTheObject)
{
    com::Ptr<TScriptedPool> pool{new TScriptedPool};
    SetExtFunctionExecutorPool(pool.get());
    com::Ptr<TQuilAOExternalSource> getter = NewSource(405);
    getter->SetSource("Lib.Get");
    com::Ptr<IDispatch> object = FObject->GetDispatch();
    com::Ptr<TRegInterfaceMemberWrapper> wrapper(
        com::NewAuto<TRegInterfaceMemberWrapper>(QStringLiteral("Item"), object.get()));
    pool->Executor->Answer = VARIANT::Dispatch(wrapper.get());
    DISPPARAMS none;
    VARIANT result;
    getter->Execute(object.get(), 0, result, none);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    EXPECT_EQ(result.pdispVal.get(), object.get());

    // Also when the run fails after it set the result.
    pool->Executor->Raise = true;
    VARIANT failed;
    EXPECT_THROW(getter->Execute(object.get(), 0, failed, none), EQuilException);
    EXPECT_EQ(failed.pdispVal.get(), object.get());
}

TEST_F(ExternalSourceTest, TheContextIsTheLastRuleThatApplies)
{
    auto modelA = Create<TNamedObject>();
    auto modelB = Create<TNamedObject>();
    using Finder = TExternalSourceContextFinder;
    const Finder none = [](IDispatch*, const DISPPARAMS&) -> std::optional<com::Ptr<IUnknown>> { return {}; };
    const Finder a = [&](IDispatch*, const DISPPARAMS&) -> std::optional<com::Ptr<IUnknown>> {
        return com::Ptr<IUnknown>(modelA.get());
    };
    const Finder b = [&](IDispatch*, const DISPPARAMS&) -> std::optional<com::Ptr<IUnknown>> {
        return com::Ptr<IUnknown>(modelB.get());
    };
    const Finder nil = [](IDispatch*, const DISPPARAMS&) -> std::optional<com::Ptr<IUnknown>> {
        return com::Ptr<IUnknown>();
    };
    struct Case {
        const char* name;
        Finder model, migrator, convertor;
        IUnknown* expected;
    } const cases[] = {
        {"no rule", nullptr, nullptr, nullptr, nullptr},
        {"a model object", a, none, none, modelA.get()},
        {"a migrator", none, b, none, modelB.get()},
        {"the later rule wins", a, b, none, modelB.get()},
        {"a convertor rule without a shared model", a, none, nil, nullptr},
    };
    com::Ptr<TScriptedPool> pool{new TScriptedPool};
    SetExtFunctionExecutorPool(pool.get());
    com::Ptr<TQuilAOExternalSource> body = NewSource(407);
    body->SetSource("Lib.Run");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetExternalSourceContextFinder(TExternalSourceContextRule::ModelObject, c.model);
        SetExternalSourceContextFinder(TExternalSourceContextRule::DataMigrator, c.migrator);
        SetExternalSourceContextFinder(TExternalSourceContextRule::ConvertorRule, c.convertor);
        DISPPARAMS none;
        VARIANT result;
        body->Execute(FObject->GetDispatch().get(), 0, result, none);
        EXPECT_EQ(pool->Requests.back().Context, c.expected);
    }
}

TEST_F(ExternalSourceTest, WithoutExecutorsASourceRefusesToRun)
{
    com::Ptr<TQuilAOExternalSource> body = NewSource(407);
    body->SetSource("Lib.Run");
    DISPPARAMS none;
    VARIANT result;
    EXPECT_THROW(body->Execute(FObject->GetDispatch().get(), 0, result, none), EQuilInternalException);
}

// --- package members run in JScript ---

namespace {

class TExtHost : public TQuilAOScripting {
public:
    using TQuilAOScripting::TQuilAOScripting;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    QString Title = QStringLiteral("first");
};

TExtHost& Host(TQuilAO* object)
{
    return *dynamic_cast<TExtHost*>(object);
}

// Key "ExtSourceHost": Title (String), Greet (function).
class TExtHostFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TExtHostFactory, TQuilAOScriptingFactory, "ExtSourceHost")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        using namespace QuilAOType;
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property(
            "Title", "{3B7C2E51-9A0D-4F1B-8C6E-5D4A3B2C1E01}", String,
            [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) { v = Str(Host(o).Title); },
            [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
                Host(o).Title = QuilAOVariantText(v);
            });
        r.Function("Greet", "{3B7C2E51-9A0D-4F1B-8C6E-5D4A3B2C1E02}",
                   [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                       result = Str(QStringLiteral("native ") + Host(call.Object).Title);
                   });
    }
};

const TQuilAOFactoryClass* TExtHost::GetQuilAOFactoryClass() const
{
    return &TExtHostFactory::StaticClass();
}

// The package manager: overrides Greet and adds the property Shout, both coded in "Greeter".
class TGreeterPackage : public TQuilInterfacedObject, public IQuilAOLoader {
public:
    bool LoadExtensions(IQuilAOFactory* factory) override
    {
        if (factory->GetClassDefKey() != QStringLiteral("ExtSourceHost")) return false;
        const com::Ptr<IMemberList> members =
            GlobalQuilAOManager->FindClassDefByFactory(factory)->GetMemberList();

        com::Ptr<IQuilAOExtFunction> greet = members->NewExtFunction();
        greet->SetName(QStringLiteral("Greet"));
        greet->SetResult(Create<TQuilAOFunctionResult>().get());
        com::Ptr<IUnknown> body = dynamic_cast<TQuilAOExtFunction&>(*greet).CreateChild(407);
        Method(body, "Greeter.Greet");
        dynamic_cast<TQuilAOExtFunction&>(*greet).AddChild(body.get());

        com::Ptr<IQuilAOExtFunction> describe = members->NewExtFunction();
        describe->SetName(QStringLiteral("Describe"));
        com::Ptr<IUnknown> describeBody = dynamic_cast<TQuilAOExtFunction&>(*describe).CreateChild(407);
        Method(describeBody, "Greeter.Describe");
        dynamic_cast<TQuilAOExtFunction&>(*describe).AddChild(describeBody.get());

        com::Ptr<IQuilAOExtProperty> shout = members->NewExtProperty();
        shout->SetName(QStringLiteral("Shout"));
        auto& property = dynamic_cast<TQuilAOExtProperty&>(*shout);
        property.SetDataType(QuilAOType::String);
        for (auto [kind, method] : {std::pair{405, "Greeter.GetShout"}, std::pair{406, "Greeter.SetShout"}}) {
            com::Ptr<IUnknown> source = property.CreateChild(kind);
            Method(source, method);
            property.AddChild(source.get());
        }
        return true;
    }

    static void Method(const com::Ptr<IUnknown>& source, const char* method)
    {
        com::Ptr<IQuilAOExternalSourceWrapper> wrapper =
            com::Query<IQuilAOExternalSourceWrapper>(com::Query<IDispatch>(source));
        ASSERT_TRUE(wrapper);
        wrapper->SetLanguage("JScript");
        wrapper->SetMethod(method);
    }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilAOLoader>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }
};

class PackageMemberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FManager.emplace();
        FOldPort = rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(new rtl::ScriptedUiPort));
        InstallScriptProxies();
        InstallExternalSources();
        // The member hands itself to the executor as its script object.
        RegisterMemberWrapperClasses();
        GlobalQuilAOManager->SetPackageManager(static_cast<IQuilAOLoader*>(FPackages.get()));
        FPool->Scripts["Greeter"] = QStringLiteral(
            "function Greet() { return 'package ' + Instance.Greet() + ' / ' + Instance.Title; }\n"
            "function GetShout() { return Instance.Title.toUpperCase(); }\n"
            "function SetShout(value) { Instance.Title = value.toLowerCase(); }\n"
            "function Describe() { return Instance.Shout + ':' + Instance.Greet(); }\n");
        SetExtFunctionExecutorPool(FPool.get());
    }
    void TearDown() override
    {
        SetExtFunctionExecutorPool(nullptr);
        for (const char* name :
             {"TQuilAOPropertyWrapper", "TQuilAOExtPropertyWrapper", "TQuilAOExtFunctionWrapper",
              "TQuilAOExtProcedureWrapper", "TQuilAOParamDefWrapper"})
            RegisterQuilAOWrapperClass(QString::fromLatin1(name), nullptr);
        UninstallExternalSources();
        UninstallScriptProxies();
        rtl::SetUiPort(std::move(FOldPort));
        FManager.reset();
    }

    com::Ptr<TGreeterPackage> FPackages = Create<TGreeterPackage>();
    com::Ptr<TJScriptPool> FPool{new TJScriptPool};

private:
    std::optional<TOwnQuilAOManager> FManager;
    std::unique_ptr<rtl::UiPort> FOldPort;
};

} // namespace

TEST_F(PackageMemberTest, APackageFunctionReachesTheMemberItOverridesThroughInstance)
{
    com::Ptr<TExtHost> host = Create<TExtHost>();
    const com::Ptr<IDispatch> dispatch = host->GetDispatch();
    EXPECT_EQ(TextOf(Call(dispatch.get(), QStringLiteral("Greet"))),
              QStringLiteral("package native first / first"));
    ASSERT_EQ(FPool->Requests.size(), 1u);
    EXPECT_EQ(FPool->Requests[0].ClassName, QStringLiteral("ExtSourceHost"));
    EXPECT_EQ(FPool->Requests[0].MemberName, QByteArray("Greet"));
    EXPECT_EQ(FPool->Requests[0].ScriptName, QByteArray("Greeter"));
    EXPECT_EQ(FPool->Requests[0].Level, 0);
    EXPECT_EQ(FPool->Returned, 1);
    EXPECT_TRUE(FPool->ArgumentsClearedOnReturn);
}

TEST_F(PackageMemberTest, APackagePropertyRunsItsGetterAndSetter)
{
    com::Ptr<TExtHost> host = Create<TExtHost>();
    const com::Ptr<IDispatch> dispatch = host->GetDispatch();
    EXPECT_EQ(TextOf(Get(dispatch.get(), QStringLiteral("Shout"))), QStringLiteral("FIRST"));
    EXPECT_EQ(Put(dispatch.get(), QStringLiteral("Shout"), VARIANT::Bstr(QStringLiteral("LOUD"))).Code, S_OK);
    EXPECT_EQ(host->Title, QStringLiteral("loud"));
    ASSERT_EQ(FPool->Requests.size(), 2u);
    EXPECT_TRUE(FPool->Requests[0].Accessor) << "the getter";
    EXPECT_FALSE(FPool->Requests[1].Accessor) << "the setter";
    EXPECT_EQ(FPool->Requests[1].FunctionName, QByteArray("SetShout"));
    EXPECT_EQ(FPool->Returned, 2);
}

TEST_F(PackageMemberTest, OtherNamesThroughInstanceReachTheObjectsCurrentMembers)
{
    com::Ptr<TExtHost> host = Create<TExtHost>();
    // Greet named from another member's script is the package's Greet, not the native one.
    EXPECT_EQ(TextOf(Call(host->GetDispatch().get(), QStringLiteral("Describe"))),
              QStringLiteral("FIRST:package native first / first"));
    ASSERT_EQ(FPool->Requests.size(), 3u);
    EXPECT_EQ(FPool->Requests[1].MemberName, QByteArray("Shout"));
    EXPECT_EQ(FPool->Requests[2].MemberName, QByteArray("Greet"));
    EXPECT_EQ(FPool->Returned, 3);
}

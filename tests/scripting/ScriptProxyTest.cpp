// The dispatch proxies that scripts see: forwarding to a target ("This"), the overridden member
// through "Instance", other package scripts ("ParentScript", "VT", scripts by name) run in real
// JScript engines, and the dispatch of wrapper objects.

#include "tests/support/JScriptHost.h"
#include "QuilAOTestClasses.h"
#include "ScriptCall.h"

#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOHooks.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/ScriptProxy.h"

#include <algorithm>
#include <type_traits>

using namespace quilaotest;
using namespace scriptcall;

namespace {

// --- a scripting class with an overridden member ---

class TProxyObject : public TQuilAOScripting {
public:
    using TQuilAOScripting::TQuilAOScripting;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

    QString Name = QStringLiteral("first");
    QString Secret;
    int Touched = 0;
    QString LastCall;
};

TProxyObject& ScriptProxySelf(TQuilAO* object)
{
    return *dynamic_cast<TProxyObject*>(object);
}

// Key "ProxyBase": Name, Counter (read-only), Secret (write-only), Minus(A, B: Integer),
// Find(AName: String), Find(AIndex: Integer), Touch.
class TProxyBaseFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TProxyBaseFactory, TQuilAOScriptingFactory, "ProxyBase")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        using namespace QuilAOType;
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property(
            "Name", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7001}", String,
            [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) { v = Str(ScriptProxySelf(o).Name); },
            [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
                ScriptProxySelf(o).Name = QuilAOVariantText(v);
            });
        r.Property("Counter", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7002}", Integer,
                   [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) { v = Int(ScriptProxySelf(o).Touched); })
            .ReadOnly();
        r.Property("Secret", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7003}", String, nullptr,
                   [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
                       ScriptProxySelf(o).Secret = QuilAOVariantText(v);
                   })
            .WriteOnly();
        r.Function("Minus", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7004}",
                   [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                       ScriptProxySelf(call.Object).LastCall = QStringLiteral("Minus");
                       result = Int(call.Params[0].IntValue - call.Params[1].IntValue);
                   })
            .Param("A", Integer)
            .Param("B", Integer);
        r.Function("Find", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7005}",
                   [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                       ScriptProxySelf(call.Object).LastCall = QStringLiteral("Find(AName)");
                       result = Str(QStringLiteral("found ") + QuilAOVariantText(call.Params[0]));
                   })
            .Param("AName", String);
        r.Function("Find", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7006}",
                   [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                       ScriptProxySelf(call.Object).LastCall = QStringLiteral("Find(AIndex)");
                       result = Int(call.Params[0].IntValue * 10);
                   })
            .Param("AIndex", Integer);
        r.Procedure("Touch", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7007}",
                    [](TQuilAOFactory*, rScriptingParams& call) {
                        ScriptProxySelf(call.Object).LastCall = QStringLiteral("Touch");
                        ++ScriptProxySelf(call.Object).Touched;
                    });
    }
};

const TQuilAOFactoryClass* TProxyObject::GetQuilAOFactoryClass() const
{
    return &TProxyBaseFactory::StaticClass();
}

// Key "ProxyLeaf": "Name" once more, answering the name in upper case.
class TProxyLeafFactory : public TProxyBaseFactory {
    ZMR_QUILAO_FACTORY(TProxyLeafFactory, TProxyBaseFactory, "ProxyLeaf")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property("Name", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7011}", QuilAOType::String,
                   [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
                       v = Str(ScriptProxySelf(o).Name.toUpper());
                   });
    }
};

class TProxyLeaf : public TProxyObject {
public:
    using TProxyObject::TProxyObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TProxyLeafFactory::StaticClass();
    }
};

DISPID ProxyIdOf(IDispatch& object, const QString& name, HRESULT expected = S_OK)
{
    DISPID id = 12345;
    EXPECT_EQ(object.GetIDsOfNames(IID(), &name, 1, 0, &id), expected) << name.toStdString();
    return id;
}

Outcome InvokeId(IDispatch& object, DISPID id, std::uint16_t flags, std::vector<VARIANT> lastFirst = {})
{
    Outcome out;
    DISPPARAMS block;
    block.rgvarg = lastFirst.empty() ? nullptr : lastFirst.data();
    block.cArgs = static_cast<std::uint32_t>(lastFirst.size());
    out.Code = object.Invoke(id, IID(), 0, flags, &block, &out.Result, &out.Info, nullptr);
    return out;
}

template <class T> com::Ptr<T> NewProxy(IDispatch* target = nullptr)
{
    return com::Ptr<T>(com::NewAuto<T>(target));
}

class ScriptProxyTest : public QuilAOTest {};

// --- forwarding proxies ---

TEST_F(ScriptProxyTest, WithoutTargetLookUpsAndCallsFail)
{
    const auto plain = NewProxy<TQuilAOScriptingProxy>();
    const auto self = NewProxy<TThisScriptingProxy>();
    const auto instance = NewProxy<TInstanceScriptingProxy>();
    instance->SetMemberName("Name");
    const QString name = QStringLiteral("Name");
    std::uint32_t count = 0;
    ITypeInfo* info = nullptr;

    EXPECT_EQ(ProxyIdOf(*plain, name, DISP_E_EXCEPTION), 12345);
    EXPECT_EQ(plain->GetTypeInfoCount(&count), DISP_E_EXCEPTION);
    EXPECT_EQ(plain->GetTypeInfo(0, 0, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(ProxyIdOf(*self, name, DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);
    EXPECT_EQ(ProxyIdOf(*instance, name, DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);
    for (IDispatch* proxy : {static_cast<IDispatch*>(plain.get()), static_cast<IDispatch*>(self.get()),
                             static_cast<IDispatch*>(instance.get())})
        EXPECT_EQ(InvokeId(*proxy, 1002, DISPATCH_METHOD).Code, DISP_E_EXCEPTION);
}

TEST_F(ScriptProxyTest, TheThisProxyForwardsToItsTargetAndItsInterfaces)
{
    const auto object = Create<TProxyLeaf>();
    object->Name = QStringLiteral("mixed");
    const auto proxy = NewProxy<TThisScriptingProxy>(object->GetDispatch().get());

    EXPECT_EQ(TextOf(Get(proxy.get(), QStringLiteral("Name"))), QStringLiteral("MIXED"));
    EXPECT_EQ(IntOf(Call(proxy.get(), QStringLiteral("Minus"), {VARIANT::I4(7), VARIANT::I4(2)})), 5);
    EXPECT_EQ(object->LastCall, QStringLiteral("Minus"));

    // Its own interface first, the target's for everything else.
    EXPECT_EQ(com::Query<IQuilAOScriptingProxy>(static_cast<IDispatch*>(proxy.get())).get(),
              static_cast<IQuilAOScriptingProxy*>(proxy.get()));
    EXPECT_EQ(com::Identity(com::Query<IQuilAO>(static_cast<IDispatch*>(proxy.get())).get()),
              com::Identity(static_cast<IQuilAO*>(object.get())));

    const std::int32_t before = object->RefCount();
    proxy->SetTarget(nullptr);
    EXPECT_EQ(object->RefCount(), before - 1) << "the proxy lets go of its target";
    EXPECT_FALSE(proxy->GetTarget());
    EXPECT_FALSE(com::Query<IQuilAO>(static_cast<IDispatch*>(proxy.get())));
}

// The running member "Name" is the leaf's; through "Instance" it reaches the base's definition.
class InstanceProxyTest : public ScriptProxyTest {
protected:
    void SetUp() override
    {
        ScriptProxyTest::SetUp();
        Object = Create<TProxyLeaf>();
        Object->Name = QStringLiteral("mixed");
        Proxy = NewProxy<TInstanceScriptingProxy>(Object->GetDispatch().get());
        Proxy->SetMemberName("Name");
        Proxy->SetLevel(0);
    }

    com::Ptr<TProxyLeaf> Object;
    com::Ptr<TInstanceScriptingProxy> Proxy;
};

TEST_F(InstanceProxyTest, TheMembersOwnNameReachesTheDefinitionItOverrides)
{
    for (const char* spelling : {"Name", "NAME", "name"}) {
        const DISPID id = ProxyIdOf(*Proxy, QString::fromLatin1(spelling));
        EXPECT_EQ(Proxy->GetLastName(), QByteArray(spelling));
        EXPECT_EQ(TextOf(InvokeId(*Proxy, id, DISPATCH_PROPERTYGET)), QStringLiteral("mixed")) << spelling;
    }
    // The object itself answers with its newest definition.
    EXPECT_EQ(TextOf(Get(Object->GetDispatch().get(), QStringLiteral("Name"))), QStringLiteral("MIXED"));
    // Other names reach the object's current members.
    EXPECT_EQ(IntOf(Call(Proxy.get(), QStringLiteral("Minus"), {VARIANT::I4(9), VARIANT::I4(4)})), 5);
}

TEST_F(InstanceProxyTest, NothingBelowTheLowestDefinitionIsFound)
{
    Proxy->SetLevel(1);
    EXPECT_EQ(ProxyIdOf(*Proxy, QStringLiteral("Name"), DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);
}

TEST_F(InstanceProxyTest, ACallActsOnItsDispatchIdNotOnTheNameLookedUpLast)
{
    // f(g()): the script looks up the member, then evaluates an argument that looks up another
    // name, then calls the member with the id it got first.
    const DISPID member = ProxyIdOf(*Proxy, QStringLiteral("Name"));
    const DISPID other = ProxyIdOf(*Proxy, QStringLiteral("Minus"));
    EXPECT_EQ(Proxy->GetLastName(), QByteArray("Minus"));
    EXPECT_EQ(TextOf(InvokeId(*Proxy, member, DISPATCH_PROPERTYGET)), QStringLiteral("mixed"));

    // And the other way round: the member's name asked last does not capture a call of another id.
    ProxyIdOf(*Proxy, QStringLiteral("Name"));
    EXPECT_EQ(IntOf(InvokeId(*Proxy, other, DISPATCH_METHOD, {VARIANT::I4(1), VARIANT::I4(3)})), 2);
}

TEST_F(InstanceProxyTest, ANewTargetOrMemberForgetsTheIdsOfTheOldOne)
{
    const DISPID member = ProxyIdOf(*Proxy, QStringLiteral("Name"));
    Proxy->SetMemberName("Touch");
    // The id now goes to the object as it is: its newest "Name" is another member, so this id
    // reaches whatever the object's own dispatch gives it, not the older definition.
    EXPECT_NE(InvokeId(*Proxy, member, DISPATCH_PROPERTYGET).Result.bstrVal, QStringLiteral("mixed"));

    Proxy->SetMemberName("Name");
    ProxyIdOf(*Proxy, QStringLiteral("Name"));
    Proxy->SetTarget(nullptr);
    EXPECT_EQ(InvokeId(*Proxy, member, DISPATCH_PROPERTYGET).Code, DISP_E_EXCEPTION);
    EXPECT_EQ(ProxyIdOf(*Proxy, QStringLiteral("Name"), DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);
}

TEST_F(InstanceProxyTest, AMemberWithoutAnOlderDefinitionIsNotFound)
{
    Proxy->SetMemberName("Counter");
    const DISPID id = ProxyIdOf(*Proxy, QStringLiteral("Counter"), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(id, DISPID_UNKNOWN) << "Counter has no older definition";

    Proxy->SetMemberName("Minus");
    const DISPID minus = ProxyIdOf(*Proxy, QStringLiteral("Minus"), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(minus, DISPID_UNKNOWN);
}

// --- the wrapper proxy ---

class WrapperProxyTest : public ScriptProxyTest {
protected:
    void SetUp() override
    {
        ScriptProxyTest::SetUp();
        Object = Create<TProxyLeaf>();
        Proxy = com::Ptr<TWrapperScriptingProxy>(com::NewAuto<TWrapperScriptingProxy>(Object.get()));
    }

    com::Ptr<TProxyLeaf> Object;
    com::Ptr<TWrapperScriptingProxy> Proxy;
};

TEST_F(WrapperProxyTest, NamesBecomeMemberIdsOfTheObjectsClass)
{
    EXPECT_EQ(ProxyIdOf(*Proxy, QStringLiteral("Name")), ProxyIdOf(*Object, QStringLiteral("Name")));
    EXPECT_EQ(Proxy->GetLastName(), QByteArray("Name"));
    EXPECT_EQ(ProxyIdOf(*Proxy, QStringLiteral("Nothing"), DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);

    const QString two[] = {QStringLiteral("Name"), QStringLiteral("Value")};
    DISPID ids[2] = {0, 0};
    EXPECT_EQ(Proxy->GetIDsOfNames(IID(), two, 2, 0, ids), DISP_E_MEMBERNOTFOUND);
}

TEST_F(WrapperProxyTest, MembersRunByKind)
{
    Object->Name = QStringLiteral("mixed");
    EXPECT_EQ(TextOf(Get(Proxy.get(), QStringLiteral("Name"))), QStringLiteral("MIXED"));
    EXPECT_EQ(IntOf(Call(Proxy.get(), QStringLiteral("Minus"), {VARIANT::I4(10), VARIANT::I4(3)})), 7);
    EXPECT_EQ(TextOf(Call(Proxy.get(), QStringLiteral("Find"), {VARIANT::Bstr(QStringLiteral("x"))})),
              QStringLiteral("found x"));
    EXPECT_EQ(IntOf(Call(Proxy.get(), QStringLiteral("Find"), {VARIANT::I4(4)})), 40);
    EXPECT_EQ(Call(Proxy.get(), QStringLiteral("Touch")).Code, S_OK);
    EXPECT_EQ(Object->Touched, 1);
    EXPECT_EQ(Put(Proxy.get(), QStringLiteral("Secret"), VARIANT::Bstr(QStringLiteral("hush"))).Code, S_OK);
    EXPECT_EQ(Object->Secret, QStringLiteral("hush"));
    EXPECT_EQ(IntOf(Get(Proxy.get(), QStringLiteral("Counter"))), 1);
}

TEST_F(WrapperProxyTest, RefusedCallsAnswerTheirErrors)
{
    struct Case {
        const char* Name;
        std::uint16_t Flags;
        std::vector<VARIANT> LastFirst;
        const char* Text;
    };
    const Case cases[] = {
        {"Secret", DISPATCH_PROPERTYGET, {}, "Property is write-only"},
        {"Counter", DISPATCH_PROPERTYPUT, {VARIANT::I4(1)}, "Property is read-only"},
        // A method call of a property is refused by the look-up already.
        {"Secret", DISPATCH_METHOD, {VARIANT::I4(1)}, "Invalid number or type of parameters!"},
        {"Minus", DISPATCH_METHOD, {VARIANT::I4(1)}, "Invalid number or type of parameters!"},
    };
    for (const Case& c : cases) {
        const DISPID id = ProxyIdOf(*Proxy, QString::fromLatin1(c.Name));
        const Outcome out = InvokeId(*Proxy, id, c.Flags, c.LastFirst);
        EXPECT_EQ(out.Code, DISP_E_EXCEPTION) << c.Name;
        EXPECT_TRUE(out.Info.bstrDescription.contains(QLatin1String(c.Text)))
            << c.Name << ": " << out.Info.bstrDescription.toStdString();
        EXPECT_TRUE(out.Info.bstrDescription.contains(QStringLiteral("ProxyLeaf.") + QLatin1String(c.Name)))
            << out.Info.bstrDescription.toStdString();
    }
    // A put without a value is refused instead of reading past the arguments.
    const Outcome empty = InvokeId(*Proxy, ProxyIdOf(*Proxy, QStringLiteral("Name")), DISPATCH_PROPERTYPUT);
    EXPECT_EQ(empty.Code, DISP_E_EXCEPTION);
    EXPECT_EQ(Object->Name, QStringLiteral("first"));
}

TEST_F(WrapperProxyTest, ACallActsOnItsDispatchIdNotOnTheNameLookedUpLast)
{
    const DISPID minus = ProxyIdOf(*Proxy, QStringLiteral("Minus"));
    ProxyIdOf(*Proxy, QStringLiteral("Touch"));
    EXPECT_EQ(IntOf(InvokeId(*Proxy, minus, DISPATCH_METHOD, {VARIANT::I4(1), VARIANT::I4(8)})), 7);
    EXPECT_EQ(Object->Touched, 0);

    // Ids that name no member run nothing.
    EXPECT_EQ(InvokeId(*Proxy, 0, DISPATCH_METHOD).Code, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(InvokeId(*Proxy, 1002 + 5000, DISPATCH_METHOD).Code, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Object->Touched, 0);
}

TEST_F(WrapperProxyTest, OutlivingItsObjectTheProxyAnswersNothing)
{
    Object = nullptr;
    EXPECT_EQ(Proxy->GetObject(), nullptr);
    EXPECT_EQ(ProxyIdOf(*Proxy, QStringLiteral("Name"), DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);
    EXPECT_EQ(InvokeId(*Proxy, 1002, DISPATCH_PROPERTYGET).Code, DISP_E_EXCEPTION);
}

TEST_F(WrapperProxyTest, WrappersMadeWithTheProxyAnswerThroughIt)
{
    InstallScriptProxies();
    const auto wrapper = CreateWithProxy<TTestWrapper>(nullptr, nullptr);
    UninstallScriptProxies();
    ASSERT_TRUE(wrapper->GetDispatchProxy());
    auto* proxy = dynamic_cast<TWrapperScriptingProxy*>(wrapper->GetDispatchProxy().get());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetObject(), static_cast<TQuilAO*>(wrapper.get()));

    const DISPID id = ProxyIdOf(*wrapper, QStringLiteral("Name"));
    EXPECT_EQ(proxy->GetLastName(), QByteArray("Name"));
    EXPECT_EQ(InvokeId(*wrapper, id, DISPATCH_PROPERTYGET).Code, S_OK);
    // The proxy answers the wrapper's interfaces.
    EXPECT_TRUE(com::Query<IQuilAOWrapper>(static_cast<IDispatch*>(proxy)));

    const auto plain = CreateWithProxy<TTestWrapper>(nullptr, nullptr);
    EXPECT_FALSE(plain->GetDispatchProxy()) << "without the hook a wrapper has no proxy";
}

} // namespace

// --- proxies of other package scripts ---

namespace {

// A package script of the doubles: name, id, package and source text; visible for the model
// definitions listed (all when none).
class TFakeScript : public TQuilInterfacedObject {
public:
    TFakeScript(QString name, const GUID& id, IUnknown* package, QString source)
        : Name(std::move(name)), Id(id), Package(package), Source(std::move(source))
    {
    }
    QString Name;
    GUID Id;
    com::Ptr<IUnknown> Package;
    QString Source;
    std::vector<IUnknown*> VisibleFor;
    int Loads = 0;
};

TFakeScript* AsScript(IUnknown* script)
{
    return dynamic_cast<TFakeScript*>(script);
}

// An engine running one script in a JScript engine of its own.
class TFakeEngine final : public com::Object<IScriptProxyEngine> {
public:
    TFakeEngine(const QString& source, int& released) : FReleased(released) { FEngine.Parse(source); }
    com::Ptr<IDispatch> GetScriptDispatch() override { return FEngine.Namespace(); }
    void ReleaseEngine() override
    {
        EXPECT_FALSE(FGivenBack) << "an engine is given back once";
        FGivenBack = true;
        ++FReleased;
    }

private:
    jscripthost::Engine FEngine;
    int& FReleased;
    bool FGivenBack = false;
};

// The package manager and engine pool of the tests: the scripts in package order.
class TScriptProxyFakeServices final : public com::Object<IScriptProxyServices> {
public:
    std::vector<com::Ptr<TFakeScript>> Scripts;
    int Opened = 0;
    int Released = 0;
    QString LastFind;
    IUnknown* LastModelDef = nullptr;
    QByteArray LastLanguage;

    std::vector<com::Ptr<IUnknown>> FindPackageScripts(const QString& name, IUnknown* modelDef,
                                                       const QByteArray& languageCode) override
    {
        LastFind = QStringLiteral("scripts");
        LastModelDef = modelDef;
        LastLanguage = languageCode;
        std::vector<com::Ptr<IUnknown>> found;
        for (const com::Ptr<TFakeScript>& script : Scripts) {
            const auto& visible = script->VisibleFor;
            if (script->Name == name &&
                (!modelDef || visible.empty() ||
                 std::find(visible.begin(), visible.end(), modelDef) != visible.end()))
                found.emplace_back(script.get());
        }
        return found;
    }
    std::vector<com::Ptr<IUnknown>> FindPackageScriptsLike(IUnknown* script,
                                                           const QByteArray& languageCode) override
    {
        std::vector<com::Ptr<IUnknown>> found =
            FindPackageScripts(AsScript(script)->Name, nullptr, languageCode);
        LastFind = QStringLiteral("like");
        return found;
    }
    GUID GetScriptId(IUnknown* script) override { return AsScript(script)->Id; }
    QString GetScriptName(IUnknown* script) override { return AsScript(script)->Name; }
    com::Ptr<IUnknown> GetScriptPackage(IUnknown* script) override { return AsScript(script)->Package; }
    void LoadScript(IUnknown* script) override { ++AsScript(script)->Loads; }
    TScriptNameCheck ScriptDefines(IUnknown* script, const QString& name, IScriptProxyExecutor*) override
    {
        jscripthost::Engine engine;
        if (Failed(engine.Parse(AsScript(script)->Source))) return TScriptNameCheck::NotLoadable;
        DISPID id = DISPID_UNKNOWN;
        return Succeeded(engine.Namespace()->GetIDsOfNames(IID(), &name, 1, 0, &id))
                   ? TScriptNameCheck::Defined
                   : TScriptNameCheck::NotDefined;
    }
    com::Ptr<IScriptProxyEngine> OpenEngineForScript(const GUID& scriptId, IScriptProxyExecutor*) override
    {
        for (const com::Ptr<TFakeScript>& script : Scripts)
            if (script->Id == scriptId) {
                ++Opened;
                return com::Ptr<IScriptProxyEngine>(new TFakeEngine(script->Source, Released));
            }
        return nullptr;
    }
};

// The calling executor: its call stack, and what the stack held at each push.
class TFakeExecutor final : public com::Object<IScriptProxyExecutor> {
public:
    std::vector<QString> Stack;
    std::vector<QString> Pushed;
    void PushCall(const QString& text) override
    {
        Stack.push_back(text);
        Pushed.push_back(text);
    }
    void PopCall() override
    {
        ASSERT_FALSE(Stack.empty());
        Stack.pop_back();
    }
    QByteArray GetLanguageCode() override { return "JScript"; }
};

// Three versions of the script "Lib", oldest first: v2 lacks F, v3 calls its parent.
class OtherScriptProxyTest : public ScriptProxyTest {
protected:
    void SetUp() override
    {
        ScriptProxyTest::SetUp();
        Services->Scripts = {
            Script(com::Guid("{5C1E0A10-0000-4000-8000-000000000001}"), PackageA.get(),
                   "function F() { return 'F1'; } function G() { return 'G1'; }"),
            Script(com::Guid("{5C1E0A10-0000-4000-8000-000000000002}"), PackageB.get(),
                   "function G() { return 'G2'; } function Boom() { throw new Error('boom'); }"),
            Script(com::Guid("{5C1E0A10-0000-4000-8000-000000000003}"), PackageC.get(),
                   "function H() { return 'H3:' + ParentScript.F() + ',' + ParentScript.G(); }"),
        };
        SetScriptProxyServices(Services.get());
    }
    void TearDown() override
    {
        SetScriptProxyServices(nullptr);
        ScriptProxyTest::TearDown();
    }

    com::Ptr<TFakeScript> Script(const GUID& id, IUnknown* package, const char* source)
    {
        return Create<TFakeScript>(QStringLiteral("Lib"), id, package, QString::fromLatin1(source));
    }
    IUnknown* V(int version) { return Services->Scripts[static_cast<std::size_t>(version - 1)].get(); }
    QString IdText(int version) { return com::GuidToString(AsScript(V(version))->Id); }

    // A proxy as the script engine makes it: on the executor's "This" proxy, with the executor.
    template <class T> com::Ptr<T> MakeProxy(IUnknown* script)
    {
        com::Ptr<T> proxy = NewProxy<T>(This.get());
        proxy->SetExecutor(Executor.get());
        if constexpr (std::is_same_v<T, TParentScriptProxy>) {
            proxy->SetOwnScript(script);
        } else {
            proxy->SetScript(script);
            proxy->SetPackage(AsScript(script)->Package.get());
        }
        return proxy;
    }

    // The script of the given version run in an engine whose named item name is the proxy.
    QString Run(int version, const QString& item, IDispatch* proxy, const QString& function)
    {
        jscripthost::Engine engine({{item, com::Ptr<IUnknown>(static_cast<IUnknown*>(proxy))}});
        EXPECT_EQ(
            engine.Parse(
                AsScript(V(version))->Source +
                QStringLiteral("\nfunction Try(f) { try { return f(); } catch (e) { return 'error'; } }")),
            S_OK);
        return engine.CallText(function);
    }

    com::Ptr<TNamedObject> PackageA = Create<TNamedObject>();
    com::Ptr<TNamedObject> PackageB = Create<TNamedObject>();
    com::Ptr<TNamedObject> PackageC = Create<TNamedObject>();
    com::Ptr<TScriptProxyFakeServices> Services{new TScriptProxyFakeServices};
    com::Ptr<TFakeExecutor> Executor{new TFakeExecutor};
    com::Ptr<TThisScriptingProxy> This = NewProxy<TThisScriptingProxy>();
};

Outcome CallId(IDispatch& object, DISPID id)
{
    Outcome out;
    DISPPARAMS none;
    out.Code = object.Invoke(id, IID(), 0, DISPATCH_METHOD, &none, &out.Result, &out.Info, nullptr);
    return out;
}

} // namespace

TEST_F(OtherScriptProxyTest, ParentScriptReachesTheNearestOlderVersionThatDefinesTheName)
{
    com::Ptr<TParentScriptProxy> parent = MakeProxy<TParentScriptProxy>(V(3));
    EXPECT_EQ(Run(3, QStringLiteral("ParentScript"), parent.get(), QStringLiteral("H")),
              QStringLiteral("H3:F1,G2"))
        << "F skips v2, which lacks it";
    EXPECT_EQ(parent->GetScript().get(), V(2)) << "the script taken last";
    EXPECT_EQ(parent->GetPackage().get(), static_cast<IUnknown*>(PackageB.get()));
    EXPECT_EQ(parent->GetLastName(), QByteArray("G"));
    EXPECT_EQ(Services->LastFind, QStringLiteral("like")) << "without a model definition";
    EXPECT_EQ(Services->LastLanguage, QByteArray("JScript"));
    EXPECT_GE(AsScript(V(1))->Loads, 1) << "candidates are loaded before they are asked";
    EXPECT_TRUE(Executor->Stack.empty());
}

TEST_F(OtherScriptProxyTest, TheFirstScriptOfItsNameHasNoParent)
{
    com::Ptr<TParentScriptProxy> parent = MakeProxy<TParentScriptProxy>(V(1));
    const QString name = QStringLiteral("F");
    DISPID id = 0;
    EXPECT_EQ(parent->GetIDsOfNames(IID(), &name, 1, 0, &id), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    EXPECT_EQ(Services->Opened, 0);

    // A script that is not among the candidates finds nothing either.
    auto stranger =
        Create<TFakeScript>(QStringLiteral("Lib"), com::Guid("{5C1E0A10-0000-4000-8000-0000000000FF}"),
                            PackageA.get(), QString());
    com::Ptr<TParentScriptProxy> lost = MakeProxy<TParentScriptProxy>(stranger.get());
    EXPECT_EQ(lost->GetIDsOfNames(IID(), &name, 1, 0, &id), DISP_E_MEMBERNOTFOUND);
}

TEST_F(OtherScriptProxyTest, WithAModelDefinitionOnlyTheScriptsVisibleForItAreCandidates)
{
    auto model = Create<TNamedObject>();
    auto other = Create<TNamedObject>();
    AsScript(V(2))->VisibleFor = {other.get()};
    com::Ptr<TParentScriptProxy> parent = MakeProxy<TParentScriptProxy>(V(3));
    parent->SetModelDef(model.get());
    EXPECT_EQ(Run(3, QStringLiteral("ParentScript"), parent.get(), QStringLiteral("H")),
              QStringLiteral("H3:F1,G1"))
        << "v2 is not visible for the model";
    EXPECT_EQ(Services->LastFind, QStringLiteral("scripts"));
    EXPECT_EQ(Services->LastModelDef, static_cast<IUnknown*>(model.get()));
}

TEST_F(OtherScriptProxyTest, VTRunsTheMostDerivedVersionThatDefinesTheName)
{
    com::Ptr<TQuilAOVTProxy> vt = MakeProxy<TQuilAOVTProxy>(V(1));
    EXPECT_EQ(vt->GetOwnScript().get(), V(1));
    jscripthost::Engine engine(
        {{QStringLiteral("VT"), com::Ptr<IUnknown>(static_cast<IDispatch*>(vt.get()))}});
    ASSERT_EQ(engine.Parse(QStringLiteral("function T() { return VT.G() + VT.F(); }")), S_OK);
    EXPECT_EQ(engine.CallText(QStringLiteral("T")), QStringLiteral("G2F1"));
    EXPECT_EQ(vt->GetScript().get(), V(1)) << "VT keeps the calling script";
}

TEST_F(OtherScriptProxyTest, AForeignScriptRunsTheLatestVersionThatHasTheFunction)
{
    com::Ptr<TForeignScriptProxy> lib = MakeProxy<TForeignScriptProxy>(V(3));
    jscripthost::Engine engine(
        {{QStringLiteral("Lib"), com::Ptr<IUnknown>(static_cast<IDispatch*>(lib.get()))}});
    ASSERT_EQ(engine.Parse(QStringLiteral(
                  "function T() { return Lib.F() + Lib.G(); }\n"
                  "function U() { try { return Lib.Nothing(); } catch (e) { return 'unknown'; } }\n"
                  "function V() { return Lib.F(Lib.G()); }")),
              S_OK);
    EXPECT_EQ(engine.CallText(QStringLiteral("T")), QStringLiteral("F1G2"));
    EXPECT_EQ(engine.CallText(QStringLiteral("U")), QStringLiteral("unknown"));
    // The argument brings up v2 between F's look-up and its call; F still runs in v1.
    EXPECT_EQ(engine.CallText(QStringLiteral("V")), QStringLiteral("F1"));
    EXPECT_EQ(lib->GetScript().get(), V(3)) << "the named script stays";
    // Each call ran with the named script on the call stack, and left it again.
    ASSERT_FALSE(Executor->Pushed.empty());
    for (const QString& pushed : Executor->Pushed)
        EXPECT_EQ(pushed, IdText(3));
    EXPECT_TRUE(Executor->Stack.empty());
}

TEST_F(OtherScriptProxyTest, ACallActsOnItsDispatchIdNotOnTheScriptBroughtUpLast)
{
    com::Ptr<TForeignScriptProxy> lib = MakeProxy<TForeignScriptProxy>(V(3));
    const QString f = QStringLiteral("F");
    const QString g = QStringLiteral("G");
    DISPID idF = DISPID_UNKNOWN;
    DISPID idG = DISPID_UNKNOWN;
    ASSERT_EQ(lib->GetIDsOfNames(IID(), &f, 1, 0, &idF), S_OK);
    ASSERT_EQ(lib->GetIDsOfNames(IID(), &g, 1, 0, &idG), S_OK);
    EXPECT_NE(idF, idG);
    EXPECT_EQ(lib->GetLastName(), QByteArray("G"));
    // v2 is up now; F lives in v1 only.
    EXPECT_EQ(TextOf(CallId(*lib, idF)), QStringLiteral("F1"));
    EXPECT_EQ(TextOf(CallId(*lib, idG)), QStringLiteral("G2"));
    EXPECT_EQ(TextOf(CallId(*lib, idF)), QStringLiteral("F1"));
    // Asking again for a name keeps its id.
    DISPID again = DISPID_UNKNOWN;
    ASSERT_EQ(lib->GetIDsOfNames(IID(), &f, 1, 0, &again), S_OK);
    EXPECT_EQ(again, idF);
    // One engine at a time: every engine but the current one was given back.
    EXPECT_EQ(Services->Opened - Services->Released, 1);
    // A call whose script is up already needs no other engine.
    const int opened = Services->Opened;
    const QString boom = QStringLiteral("Boom");
    DISPID idBoom = DISPID_UNKNOWN;
    ASSERT_EQ(lib->GetIDsOfNames(IID(), &boom, 1, 0, &idBoom), S_OK);
    EXPECT_EQ(TextOf(CallId(*lib, idG)), QStringLiteral("G2"));
    EXPECT_EQ(Services->Opened, opened + 1);
}

TEST_F(OtherScriptProxyTest, TheCallStackIsLeftAlsoWhenTheCallFails)
{
    com::Ptr<TForeignScriptProxy> lib = MakeProxy<TForeignScriptProxy>(V(1));
    const QString boom = QStringLiteral("Boom");
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(lib->GetIDsOfNames(IID(), &boom, 1, 0, &id), S_OK);
    const Outcome out = CallId(*lib, id);
    EXPECT_TRUE(Failed(out.Code));
    EXPECT_EQ(Executor->Pushed, std::vector<QString>{IdText(1)});
    EXPECT_TRUE(Executor->Stack.empty());
}

TEST_F(OtherScriptProxyTest, AScriptThatCannotBeLoadedIsReportedAndPassedOver)
{
    Services->Scripts.push_back(
        Script(com::Guid("{5C1E0A10-0000-4000-8000-000000000004}"), PackageC.get(), "function ("));
    const int logged = GlobalLog->GetCount();
    com::Ptr<TForeignScriptProxy> lib = MakeProxy<TForeignScriptProxy>(V(1));
    const QString f = QStringLiteral("F");
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(lib->GetIDsOfNames(IID(), &f, 1, 0, &id), S_OK);
    EXPECT_EQ(TextOf(CallId(*lib, id)), QStringLiteral("F1"));
    ASSERT_EQ(GlobalLog->GetCount(), logged + 1);
    EXPECT_EQ(GlobalLog->GetShortText(logged),
              QStringLiteral("Error during parse script Lib, so as to find ParentScript"));
    EXPECT_EQ(GlobalLog->GetCategory(logged), 1005);
    EXPECT_EQ(GlobalLog->GetMessageType(logged), 2);
}

TEST_F(OtherScriptProxyTest, EnginesGoBackOnResetAndWithTheProxy)
{
    const QString f = QStringLiteral("F");
    DISPID id = DISPID_UNKNOWN;
    {
        com::Ptr<TForeignScriptProxy> lib = MakeProxy<TForeignScriptProxy>(V(3));
        ASSERT_EQ(lib->GetIDsOfNames(IID(), &f, 1, 0, &id), S_OK);
        com::Query<IForeignScriptProxy>(lib)->Reset();
        EXPECT_EQ(Services->Released, Services->Opened);
        EXPECT_FALSE(lib->GetTarget());
        // After a reset the id still calls its script, brought up again.
        EXPECT_EQ(TextOf(CallId(*lib, id)), QStringLiteral("F1"));
        EXPECT_EQ(Services->Opened - Services->Released, 1);
    }
    EXPECT_EQ(Services->Released, Services->Opened);
}

TEST_F(OtherScriptProxyTest, WithoutServicesOrTargetNothingIsFound)
{
    SetScriptProxyServices(nullptr);
    com::Ptr<TForeignScriptProxy> lib = MakeProxy<TForeignScriptProxy>(V(1));
    const QString f = QStringLiteral("F");
    DISPID id = 0;
    EXPECT_EQ(lib->GetIDsOfNames(IID(), &f, 1, 0, &id), DISP_E_MEMBERNOTFOUND);
    com::Ptr<TQuilAOVTProxy> bare = NewProxy<TQuilAOVTProxy>();
    EXPECT_EQ(CallId(*bare, 1).Code, DISP_E_EXCEPTION);
    // The proxies answer their interfaces, the engine's needs them.
    EXPECT_TRUE(com::Query<IOtherScriptProxy>(static_cast<IDispatch*>(lib.get())));
    EXPECT_TRUE(com::Query<IForeignScriptProxy>(static_cast<IDispatch*>(lib.get())));
    EXPECT_TRUE(com::Query<IQuilAOVTProxy>(static_cast<IDispatch*>(bare.get())));
    EXPECT_TRUE(
        com::Query<IParentScriptProxy>(static_cast<IDispatch*>(NewProxy<TParentScriptProxy>().get())));
}

// The dispatch proxies that scripts see: forwarding to a target ("This"), the overridden member
// through "Instance", and the dispatch of wrapper objects.

#include "QuilAOTestClasses.h"
#include "ScriptCall.h"

#include "scripting/QuilAOHooks.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/ScriptProxy.h"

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

TProxyObject& Self(TQuilAO* object)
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
            [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) { v = Str(Self(o).Name); },
            [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) { Self(o).Name = QuilAOVariantText(v); });
        r.Property("Counter", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7002}", Integer,
                   [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) { v = Int(Self(o).Touched); })
            .ReadOnly();
        r.Property("Secret", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7003}", String, nullptr,
                   [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
                       Self(o).Secret = QuilAOVariantText(v);
                   })
            .WriteOnly();
        r.Function("Minus", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7004}",
                   [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                       Self(call.Object).LastCall = QStringLiteral("Minus");
                       result = Int(call.Params[0].IntValue - call.Params[1].IntValue);
                   })
            .Param("A", Integer)
            .Param("B", Integer);
        r.Function("Find", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7005}",
                   [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                       Self(call.Object).LastCall = QStringLiteral("Find(AName)");
                       result = Str(QStringLiteral("found ") + QuilAOVariantText(call.Params[0]));
                   })
            .Param("AName", String);
        r.Function("Find", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7006}",
                   [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                       Self(call.Object).LastCall = QStringLiteral("Find(AIndex)");
                       result = Int(call.Params[0].IntValue * 10);
                   })
            .Param("AIndex", Integer);
        r.Procedure("Touch", "{7A3E2C10-0B1D-4E6F-8A21-3C4D5E6F7007}",
                    [](TQuilAOFactory*, rScriptingParams& call) {
                        Self(call.Object).LastCall = QStringLiteral("Touch");
                        ++Self(call.Object).Touched;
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
                   [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) { v = Str(Self(o).Name.toUpper()); });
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

DISPID IdOf(IDispatch& object, const QString& name, HRESULT expected = S_OK)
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

    EXPECT_EQ(IdOf(*plain, name, DISP_E_EXCEPTION), 12345);
    EXPECT_EQ(plain->GetTypeInfoCount(&count), DISP_E_EXCEPTION);
    EXPECT_EQ(plain->GetTypeInfo(0, 0, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(IdOf(*self, name, DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);
    EXPECT_EQ(IdOf(*instance, name, DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);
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
        const DISPID id = IdOf(*Proxy, QString::fromLatin1(spelling));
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
    EXPECT_EQ(IdOf(*Proxy, QStringLiteral("Name"), DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);
}

TEST_F(InstanceProxyTest, ACallActsOnItsDispatchIdNotOnTheNameLookedUpLast)
{
    // f(g()): the script looks up the member, then evaluates an argument that looks up another
    // name, then calls the member with the id it got first.
    const DISPID member = IdOf(*Proxy, QStringLiteral("Name"));
    const DISPID other = IdOf(*Proxy, QStringLiteral("Minus"));
    EXPECT_EQ(Proxy->GetLastName(), QByteArray("Minus"));
    EXPECT_EQ(TextOf(InvokeId(*Proxy, member, DISPATCH_PROPERTYGET)), QStringLiteral("mixed"));

    // And the other way round: the member's name asked last does not capture a call of another id.
    IdOf(*Proxy, QStringLiteral("Name"));
    EXPECT_EQ(IntOf(InvokeId(*Proxy, other, DISPATCH_METHOD, {VARIANT::I4(1), VARIANT::I4(3)})), 2);
}

TEST_F(InstanceProxyTest, ANewTargetOrMemberForgetsTheIdsOfTheOldOne)
{
    const DISPID member = IdOf(*Proxy, QStringLiteral("Name"));
    Proxy->SetMemberName("Touch");
    // The id now goes to the object as it is: its newest "Name" is another member, so this id
    // reaches whatever the object's own dispatch gives it, not the older definition.
    EXPECT_NE(InvokeId(*Proxy, member, DISPATCH_PROPERTYGET).Result.bstrVal, QStringLiteral("mixed"));

    Proxy->SetMemberName("Name");
    IdOf(*Proxy, QStringLiteral("Name"));
    Proxy->SetTarget(nullptr);
    EXPECT_EQ(InvokeId(*Proxy, member, DISPATCH_PROPERTYGET).Code, DISP_E_EXCEPTION);
    EXPECT_EQ(IdOf(*Proxy, QStringLiteral("Name"), DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);
}

TEST_F(InstanceProxyTest, AMemberWithoutAnOlderDefinitionIsNotFound)
{
    Proxy->SetMemberName("Counter");
    const DISPID id = IdOf(*Proxy, QStringLiteral("Counter"), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(id, DISPID_UNKNOWN) << "Counter has no older definition";

    Proxy->SetMemberName("Minus");
    const DISPID minus = IdOf(*Proxy, QStringLiteral("Minus"), DISP_E_MEMBERNOTFOUND);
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
    EXPECT_EQ(IdOf(*Proxy, QStringLiteral("Name")), IdOf(*Object, QStringLiteral("Name")));
    EXPECT_EQ(Proxy->GetLastName(), QByteArray("Name"));
    EXPECT_EQ(IdOf(*Proxy, QStringLiteral("Nothing"), DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);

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
        const DISPID id = IdOf(*Proxy, QString::fromLatin1(c.Name));
        const Outcome out = InvokeId(*Proxy, id, c.Flags, c.LastFirst);
        EXPECT_EQ(out.Code, DISP_E_EXCEPTION) << c.Name;
        EXPECT_TRUE(out.Info.bstrDescription.contains(QLatin1String(c.Text)))
            << c.Name << ": " << out.Info.bstrDescription.toStdString();
        EXPECT_TRUE(out.Info.bstrDescription.contains(QStringLiteral("ProxyLeaf.") + QLatin1String(c.Name)))
            << out.Info.bstrDescription.toStdString();
    }
    // A put without a value is refused instead of reading past the arguments.
    const Outcome empty = InvokeId(*Proxy, IdOf(*Proxy, QStringLiteral("Name")), DISPATCH_PROPERTYPUT);
    EXPECT_EQ(empty.Code, DISP_E_EXCEPTION);
    EXPECT_EQ(Object->Name, QStringLiteral("first"));
}

TEST_F(WrapperProxyTest, ACallActsOnItsDispatchIdNotOnTheNameLookedUpLast)
{
    const DISPID minus = IdOf(*Proxy, QStringLiteral("Minus"));
    IdOf(*Proxy, QStringLiteral("Touch"));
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
    EXPECT_EQ(IdOf(*Proxy, QStringLiteral("Name"), DISP_E_MEMBERNOTFOUND), DISPID_UNKNOWN);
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

    const DISPID id = IdOf(*wrapper, QStringLiteral("Name"));
    EXPECT_EQ(proxy->GetLastName(), QByteArray("Name"));
    EXPECT_EQ(InvokeId(*wrapper, id, DISPATCH_PROPERTYGET).Code, S_OK);
    // The proxy answers the wrapper's interfaces.
    EXPECT_TRUE(com::Query<IQuilAOWrapper>(static_cast<IDispatch*>(proxy)));

    const auto plain = CreateWithProxy<TTestWrapper>(nullptr, nullptr);
    EXPECT_FALSE(plain->GetDispatchProxy()) << "without the hook a wrapper has no proxy";
}

} // namespace

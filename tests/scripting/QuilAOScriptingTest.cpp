// The scripting base object: names to dispatch ids, calls through IDispatch at a level, package
// members, the exception information of failed calls, and the stored scripting objects.

#include "QuilAOTestClasses.h"

#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"
#include "scripting/QuilAOLoader.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/QuilAOScriptingSerializable.h"

#include <atomic>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace quilaotest;

namespace {

// --- test classes ---

class TScriptObject : public TQuilAOScripting {
public:
    using TQuilAOScripting::CheckNativeArguments;
    using TQuilAOScripting::TQuilAOScripting;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

    QString Name = QStringLiteral("first");
    int Counter = 0;
    QString Secret;
    QString LastCall;
    TQuilAOVariantList LastParams;
};

TScriptObject& QuilAOScriptingSelf(TQuilAO* object)
{
    return *dynamic_cast<TScriptObject*>(object);
}

void Record(rScriptingParams& call, const char* what)
{
    QuilAOScriptingSelf(call.Object).LastCall = QString::fromLatin1(what);
    QuilAOScriptingSelf(call.Object).LastParams = call.Params;
}

// Key "ScriptBase"; after the 9 members of every scripting class: Name 9, Counter 10 (read-only),
// Secret 11 (write-only), Find(AName: String) 12, Find(AIndex: Integer) 13, Minus(A, B: Integer) 14,
// Touch 15, Fail(AKind: Integer) 16, Today 17 (a Date), Memo 18 (dynamic).
class TScriptBaseFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TScriptBaseFactory, TQuilAOScriptingFactory, "ScriptBase")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        using namespace QuilAOType;
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property(
             "Name", "{5E0F61A2-7C1B-4D3E-9A10-2B3C4D5E6F01}", String,
             [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) { v = Str(QuilAOScriptingSelf(o).Name); },
             [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
                 QuilAOScriptingSelf(o).Name = QuilAOVariantText(v);
             })
            .Attributes({1});
        r.Property(
             "Counter", "{5E0F61A2-7C1B-4D3E-9A10-2B3C4D5E6F02}", Integer,
             [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) { v = Int(QuilAOScriptingSelf(o).Counter); })
            .ReadOnly();
        r.Property("Secret", "{5E0F61A2-7C1B-4D3E-9A10-2B3C4D5E6F03}", String, nullptr,
                   [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
                       QuilAOScriptingSelf(o).Secret = QuilAOVariantText(v);
                   })
            .WriteOnly();
        r.Function("Find", "{5E0F61A2-7C1B-4D3E-9A10-2B3C4D5E6F04}",
                   [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                       Record(call, "Find(AName)");
                       result = Str(QStringLiteral("found ") + QuilAOVariantText(call.Params[0]));
                   })
            .Param("AName", String);
        r.Function("Find", "{5E0F61A2-7C1B-4D3E-9A10-2B3C4D5E6F05}",
                   [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                       Record(call, "Find(AIndex)");
                       result = Int(call.Params[0].IntValue * 10);
                   })
            .Param("AIndex", Integer);
        r.Function("Minus", "{5E0F61A2-7C1B-4D3E-9A10-2B3C4D5E6F06}",
                   [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                       Record(call, "Minus");
                       result = Int(call.Params[0].IntValue - call.Params[1].IntValue);
                   })
            .Param("A", Integer)
            .Param("B", Integer);
        r.Procedure("Touch", "{5E0F61A2-7C1B-4D3E-9A10-2B3C4D5E6F07}",
                    [](TQuilAOFactory*, rScriptingParams& call) {
                        Record(call, "Touch");
                        ++QuilAOScriptingSelf(call.Object).Counter;
                    });
        r.Procedure("Fail", "{5E0F61A2-7C1B-4D3E-9A10-2B3C4D5E6F08}", &Fail).Param("AKind", Integer);
        r.Function("Today", "{5E0F61A2-7C1B-4D3E-9A10-2B3C4D5E6F09}",
                   [](TQuilAOFactory*, rScriptingParams&, QuilAOVariant& result) {
                       result.Type = QuilAOType::Date;
                       result.FloatValue = 45000.25;
                   });
        r.Property("Memo", "{5E0F61A2-7C1B-4D3E-9A10-2B3C4D5E6F0A}", String).Dynamic();
    }

    // Raises by kind: 1 a member error, 2 a member error of another code, 3 the program's own
    // exception, 4 a foreign exception, 5 the silent abort.
    static void Fail(TQuilAOFactory*, rScriptingParams& call)
    {
        switch (call.Params[0].IntValue) {
        case 1:
            throw QuilAO_Exception(QStringLiteral("went wrong"));
        case 2: {
            QuilAO_Exception error(QStringLiteral("coded"));
            error.ErrorCode = E_FAIL;
            throw error;
        }
        case 3:
            throw EQuilException::CreateDetailed(QStringLiteral("boom"), QStringLiteral("more"), 1000, 4, 0);
        case 4:
            throw std::runtime_error("bad");
        default:
            throw rtl::EAbort();
        }
    }
};

const TQuilAOFactoryClass* TScriptObject::GetQuilAOFactoryClass() const
{
    return &TScriptBaseFactory::StaticClass();
}

// Key "ScriptLeaf": "Name" once more (member 19), answering the name in upper case.
class TScriptLeafFactory : public TScriptBaseFactory {
    ZMR_QUILAO_FACTORY(TScriptLeafFactory, TScriptBaseFactory, "ScriptLeaf")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property("Name", "{5E0F61A2-7C1B-4D3E-9A10-2B3C4D5E6F11}", QuilAOType::String,
                   [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
                       v = Str(QuilAOScriptingSelf(o).Name.toUpper());
                   });
    }
};

class TScriptLeaf : public TScriptObject {
public:
    using TScriptObject::TScriptObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TScriptLeafFactory::StaticClass();
    }
};

// Key "ScriptWide": 40 dynamic Integer properties "P0".."P39" after the 9 base members.
class TScriptWideFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TScriptWideFactory, TQuilAOScriptingFactory, "ScriptWide")
public:
    static constexpr int Count = 40;
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        for (int i = 0; i < Count; ++i)
            r.Property(QStringLiteral("P%1").arg(i), QStringLiteral("ScriptWide%1").arg(i),
                       QuilAOType::Integer)
                .Dynamic();
    }
};

class TScriptWide : public TQuilAOScripting {
public:
    using TQuilAOScripting::TQuilAOScripting;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TScriptWideFactory::StaticClass();
    }
};

// --- doubles of the package side ---

// Package script code: records each run and answers a fixed result.
class TRecordingSource : public TQuilInterfacedObject, public IQuilAOExternalSource {
public:
    explicit TRecordingSource(QByteArray function = "Run") : FFunction(std::move(function)) {}

    void AssignTo(IExternalSource*) override {}
    void Prepare() override {}
    QStringList& GetInterfaceNames() override { return FInterfaceNames; }
    void Execute(IDispatch* object, std::int32_t level, VARIANT& result, DISPPARAMS& arguments) override
    {
        ++Calls;
        LastObject = object;
        LastLevel = level;
        LastArguments.assign(arguments.rgvarg, arguments.rgvarg + arguments.cArgs);
        result = Answer;
    }
    void SetLanguage(const QByteArray&) override {}
    QByteArray GetLanguage() override { return "JScript"; }
    void SetSource(const QByteArray& text) override { FFunction = text; }
    QByteArray GetFunctionName() override { return FFunction; }
    void SetScriptName(const QByteArray&) override {}
    QByteArray GetScriptName() override { return "Script"; }

    VARIANT Answer;
    int Calls = 0;
    IDispatch* LastObject = nullptr;
    int LastLevel = -1;
    std::vector<VARIANT> LastArguments;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IExternalSource, IQuilAOExternalSource>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

private:
    QByteArray FFunction;
    QStringList FInterfaceNames;
};

// The package manager: records every class it is asked for and gives "ScriptBase" the package
// members "FromPackage" (function of one WideString), "Shade" (String property with getter and
// setter code), "Touch" (procedure that overrides the native one) and "Idle" (procedure whose code
// names no function).
class TTestPackageManager : public TQuilInterfacedObject, public IQuilAOLoader {
public:
    bool LoadExtensions(IQuilAOFactory* factory) override
    {
        Asked.append(factory->GetClassDefKey());
        if (factory->GetClassDefKey() != QStringLiteral("ScriptBase")) return false;
        const com::Ptr<IMemberList> members =
            GlobalQuilAOManager->FindClassDefByFactory(factory)->GetMemberList();

        com::Ptr<IQuilAOExtFunction> function = members->NewExtFunction();
        function->SetName(QStringLiteral("FromPackage"));
        dynamic_cast<TQuilAOInvokeMember&>(*function)
            .AddParam(QStringLiteral("AText"))
            ->SetDataType(QuilAOType::WideString);
        com::Query<_IQuilAOExtInvokeMember>(function)->SetSource(Body.get());

        com::Ptr<IQuilAOExtProperty> property = members->NewExtProperty();
        property->SetName(QStringLiteral("Shade"));
        com::Ptr<_IQuilAOExtProperty> own = com::Query<_IQuilAOExtProperty>(property);
        own->SetDataType(QuilAOType::String);
        own->SetGetterSource(Getter.get());
        own->SetSetterSource(Setter.get());

        com::Ptr<IQuilAOExtProcedure> touch = members->NewExtProcedure();
        touch->SetName(QStringLiteral("Touch"));
        com::Query<_IQuilAOExtInvokeMember>(touch)->SetSource(TouchBody.get());

        com::Ptr<IQuilAOExtProcedure> idle = members->NewExtProcedure();
        idle->SetName(QStringLiteral("Idle"));
        com::Query<_IQuilAOExtInvokeMember>(idle)->SetSource(IdleBody.get());
        return true;
    }

    QStringList Asked;
    com::Ptr<TRecordingSource> Body = Create<TRecordingSource>();
    com::Ptr<TRecordingSource> Getter = Create<TRecordingSource>();
    com::Ptr<TRecordingSource> Setter = Create<TRecordingSource>();
    com::Ptr<TRecordingSource> TouchBody = Create<TRecordingSource>();
    com::Ptr<TRecordingSource> IdleBody = Create<TRecordingSource>(QByteArray());

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilAOLoader>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }
};

// --- calls ---

// An argument block given in source order and kept last first; a put passes its value as the
// named argument DISPID_PROPERTYPUT.
class Arguments {
public:
    explicit Arguments(std::initializer_list<VARIANT> sourceOrder = {}, bool put = false)
        : FArgs(std::rbegin(sourceOrder), std::rend(sourceOrder))
    {
        FBlock.rgvarg = FArgs.empty() ? nullptr : FArgs.data();
        FBlock.cArgs = static_cast<std::uint32_t>(FArgs.size());
        if (put) {
            FBlock.rgdispidNamedArgs = &FNamed;
            FBlock.cNamedArgs = 1;
        }
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    DISPPARAMS* get() { return &FBlock; }

private:
    std::vector<VARIANT> FArgs;
    DISPID FNamed = DISPID_PROPERTYPUT;
    DISPPARAMS FBlock;
};

struct QuilAOScriptingOutcome {
    HRESULT Code = S_OK;
    VARIANT Result;
    EXCEPINFO Info;
};

DISPID IdOf(IDispatch& object, const QString& name)
{
    DISPID id = 0;
    EXPECT_EQ(object.GetIDsOfNames(IID(), &name, 1, 0, &id), S_OK) << name.toStdString();
    return id;
}

QuilAOScriptingOutcome InvokeId(IDispatch& object, DISPID id, std::uint16_t flags, Arguments& args,
                                bool withInfo = true)
{
    QuilAOScriptingOutcome out;
    out.Code =
        object.Invoke(id, IID(), 0, flags, args.get(), &out.Result, withInfo ? &out.Info : nullptr, nullptr);
    return out;
}

QuilAOScriptingOutcome ScriptingCall(IDispatch& object, const QString& name,
                                     std::initializer_list<VARIANT> args = {}, bool withInfo = true)
{
    Arguments block(args);
    return InvokeId(object, IdOf(object, name), DISPATCH_METHOD, block, withInfo);
}

QuilAOScriptingOutcome ScriptingGet(IDispatch& object, const QString& name)
{
    Arguments none;
    return InvokeId(object, IdOf(object, name), DISPATCH_METHOD | DISPATCH_PROPERTYGET, none);
}

QuilAOScriptingOutcome ScriptingPut(IDispatch& object, const QString& name, const VARIANT& value)
{
    Arguments block({value}, true);
    return InvokeId(object, IdOf(object, name), DISPATCH_PROPERTYPUT, block);
}

const QString kSource = QStringLiteral("Brinn Data Voruriz - Internal error");

// Every test has a QuilAO manager of its own (so its package manager is the test's) and answers
// dialogs from a script.
class QuilAOScriptingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FManager.emplace();
        Port = new rtl::ScriptedUiPort;
        FOldPort = rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(Port));
    }
    void TearDown() override
    {
        rtl::SetUiPort(std::move(FOldPort));
        FManager.reset();
    }

    com::Ptr<TTestPackageManager> InstallPackages()
    {
        com::Ptr<TTestPackageManager> packages = Create<TTestPackageManager>();
        GlobalQuilAOManager->SetPackageManager(static_cast<IQuilAOLoader*>(packages.get()));
        return packages;
    }

    rtl::ScriptedUiPort* Port = nullptr;

private:
    std::optional<TOwnQuilAOManager> FManager;
    std::unique_ptr<rtl::UiPort> FOldPort;
};

} // namespace

// --- the dispatch-id cache ---

TEST(QuilAOScriptingMembers, KeepsOneDispatchIdPerNameAndLevel)
{
    TMembers members;
    members.Add(QStringLiteral("Name"), 0, 1011);
    members.Add(QStringLiteral("Name"), 1, 1002);
    members.Add(QStringLiteral("NAME"), 0, 1011);

    EXPECT_EQ(members.GetDispId(QStringLiteral("Name"), 1), 1002);
    EXPECT_EQ(members.GetDispId(QStringLiteral("name"), 0), -1) << "names compare with their case";
    EXPECT_EQ(members.GetDispId(QStringLiteral("Name"), 2), -1) << "levels must be equal";
    EXPECT_EQ(members.IndexOf(QStringLiteral("NAME"), 0), 2);
    EXPECT_TRUE(members.Exists(QStringLiteral("Name"), 1));
    EXPECT_EQ(members.GetName(1011), QStringLiteral("Name")) << "the first item of the id";
    EXPECT_EQ(members.GetName(4711), QString());

    members.Put(QStringLiteral("Name"), 0, 1012);
    EXPECT_EQ(members.Count(), 3);
    EXPECT_EQ(members.Item(2).Name, QStringLiteral("Name")) << "a replaced item moves to the end";
    EXPECT_EQ(members.Item(2).DispId, 1012);
    EXPECT_THROW(members.Item(3), rtl::EListError);

    TMembers copy;
    copy.Add(QStringLiteral("Old"), 0, 1);
    copy.Assign(members);
    ASSERT_EQ(copy.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.Item(i).Name, members.Item(i).Name);
        EXPECT_EQ(copy.Item(i).Level, members.Item(i).Level);
        EXPECT_EQ(copy.Item(i).DispId, members.Item(i).DispId);
    }

    members.Remove(QStringLiteral("Name"), 1);
    members.Remove(QStringLiteral("Absent"), 0);
    EXPECT_EQ(members.Count(), 2);
    members.Clear();
    EXPECT_EQ(members.Count(), 0);
}

// --- classes and factories ---

TEST_F(QuilAOScriptingTest, ScriptingClassesTakeTheirFactorysKeyAndName)
{
    auto plain = Create<TQuilAOScripting>();
    EXPECT_EQ(plain->GetScriptClassName(), QStringLiteral("QuilAOScripting"));
    EXPECT_EQ(plain->GetClassDef()->GetFactoryName(), QStringLiteral("TQuilAOScriptingFactory"));
    EXPECT_EQ(plain->GetMemberList()->GetCount(), 9) << "no members of its own";

    auto leaf = Create<TScriptLeaf>();
    EXPECT_EQ(leaf->GetScriptClassName(), QStringLiteral("ScriptLeaf"));
    EXPECT_EQ(leaf->GetClassDef()->GetFactoryName(), QStringLiteral("TScriptLeafFactory"));

    com::Ptr<IUnknown> unknown(static_cast<IQuilAO*>(leaf.get()));
    EXPECT_TRUE(com::Query<IQuilAOLevelDispatch>(unknown));
    EXPECT_TRUE(com::Query<IQuilAOLevelInvoke>(unknown));
    EXPECT_TRUE(com::Query<IQuilAO>(unknown));
}

// --- names ---

TEST_F(QuilAOScriptingTest, NamesBecomeTheMemberIdPlus1002)
{
    auto object = Create<TScriptObject>();
    struct Case {
        const char* name;
        DISPID id;
    } cases[] = {{"RegisterFunction", 1002},
                 {"ClassName", 1008},
                 {"Name", 1011},
                 {"Find", 1015},
                 {"Touch", 1017},
                 {"Memo", 1020}};
    for (const Case& c : cases)
        EXPECT_EQ(IdOf(*object, QString::fromLatin1(c.name)), c.id) << c.name;

    // Asked again, a name keeps its id and its one item, which moves to the end.
    const int count = object->Members().Count();
    EXPECT_EQ(IdOf(*object, QStringLiteral("Name")), 1011);
    EXPECT_EQ(object->Members().Count(), count);
    EXPECT_EQ(object->Members().Item(count - 1).Name, QStringLiteral("Name"));

    // Another letter case finds the same member and adds an item of its own.
    EXPECT_EQ(IdOf(*object, QStringLiteral("NAME")), 1011);
    EXPECT_EQ(object->Members().Count(), count + 1);
    EXPECT_EQ(ScriptingGet(*object, QStringLiteral("nAmE")).Result.bstrVal, QStringLiteral("first"));
}

TEST_F(QuilAOScriptingTest, UnknownNamesAndNamedArgumentsAreNotFound)
{
    auto object = Create<TScriptObject>();
    DISPID id = 0;
    const QString unknown = QStringLiteral("NoSuchMember");
    EXPECT_EQ(object->GetIDsOfNames(IID(), &unknown, 1, 0, &id), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(object->Members().Exists(unknown, 0));

    const QString withArgument[] = {QStringLiteral("Find"), QStringLiteral("AName")};
    DISPID ids[2] = {0, 0};
    EXPECT_EQ(object->GetIDsOfNames(IID(), withArgument, 2, 0, ids), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object->Members().Count(), 0);
    EXPECT_TRUE(Port->Asked().empty()) << "no message for an unknown name";
}

// --- dispatch ids outside the members ---

TEST_F(QuilAOScriptingTest, IdZeroDoesNothingAndLowIdsGoToTheAutomationBase)
{
    auto object = Create<TScriptObject>();
    Arguments none;
    VARIANT result = VARIANT::I4(7);
    EXPECT_EQ(object->Invoke(0, IID(), 0, DISPATCH_METHOD, none.get(), &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_I4) << "the result is left as it was";
    EXPECT_EQ(result.lVal, 7);

    for (DISPID id : {1, 1001, -1, DISPID_NEWENUM})
        EXPECT_EQ(object->Invoke(id, IID(), 0, DISPATCH_METHOD, none.get(), &result, nullptr, nullptr),
                  DISP_E_MEMBERNOTFOUND)
            << id;
    EXPECT_EQ(object->Counter, 0);
}

// --- calls ---

TEST_F(QuilAOScriptingTest, PropertiesAreReadAndWrittenThroughDispatch)
{
    auto object = Create<TScriptObject>();
    object->Counter = 3;

    QuilAOScriptingOutcome counter = ScriptingGet(*object, QStringLiteral("Counter"));
    EXPECT_EQ(counter.Code, S_OK);
    EXPECT_EQ(counter.Result.vt, VT_I4);
    EXPECT_EQ(counter.Result.lVal, 3);

    EXPECT_EQ(ScriptingPut(*object, QStringLiteral("Name"), VARIANT::Bstr(QStringLiteral("second"))).Code,
              S_OK);
    EXPECT_EQ(object->Name, QStringLiteral("second"));
    Arguments none;
    QuilAOScriptingOutcome name =
        InvokeId(*object, IdOf(*object, QStringLiteral("Name")), DISPATCH_PROPERTYGET, none);
    EXPECT_EQ(name.Result.vt, VT_BSTR);
    EXPECT_EQ(name.Result.bstrVal, QStringLiteral("second"));

    EXPECT_EQ(ScriptingPut(*object, QStringLiteral("Secret"), VARIANT::Bstr(QStringLiteral("hush"))).Code,
              S_OK);
    EXPECT_EQ(object->Secret, QStringLiteral("hush"));
}

TEST_F(QuilAOScriptingTest, AnOverloadIsChosenByTheArgumentTypes)
{
    auto object = Create<TScriptObject>();
    QuilAOScriptingOutcome byName =
        ScriptingCall(*object, QStringLiteral("Find"), {VARIANT::Bstr(QStringLiteral("x"))});
    EXPECT_EQ(byName.Code, S_OK);
    EXPECT_EQ(object->LastCall, QStringLiteral("Find(AName)"));
    EXPECT_EQ(byName.Result.bstrVal, QStringLiteral("found x"));

    QuilAOScriptingOutcome byIndex = ScriptingCall(*object, QStringLiteral("Find"), {VARIANT::I4(4)});
    EXPECT_EQ(object->LastCall, QStringLiteral("Find(AIndex)"));
    EXPECT_EQ(byIndex.Result.vt, VT_I4);
    EXPECT_EQ(byIndex.Result.lVal, 40);

    // A variable passed by reference fits every parameter: the newest overload takes it.
    VARIANT variable = VARIANT::I4(5);
    QuilAOScriptingOutcome byReference =
        ScriptingCall(*object, QStringLiteral("Find"), {VARIANT::ByRef(VT_VARIANT, &variable)});
    EXPECT_EQ(object->LastCall, QStringLiteral("Find(AIndex)"));
    EXPECT_EQ(byReference.Result.lVal, 50);
}

TEST_F(QuilAOScriptingTest, ArgumentsReachTheHandlerInSourceOrderAndResultsKeepTheirKind)
{
    auto object = Create<TScriptObject>();
    QuilAOScriptingOutcome minus =
        ScriptingCall(*object, QStringLiteral("Minus"), {VARIANT::I4(10), VARIANT::I4(3)});
    EXPECT_EQ(minus.Code, S_OK);
    EXPECT_EQ(minus.Result.lVal, 7);
    EXPECT_EQ(object->LastParams[0].IntValue, 10);
    EXPECT_EQ(object->LastParams[1].IntValue, 3);
    EXPECT_EQ(object->LastParams[2].Type, QuilAOType::Empty);

    QuilAOScriptingOutcome touch = ScriptingCall(*object, QStringLiteral("Touch"));
    EXPECT_EQ(touch.Code, S_OK);
    EXPECT_EQ(touch.Result.vt, VT_EMPTY) << "a procedure answers nothing";
    EXPECT_EQ(object->Counter, 1);

    QuilAOScriptingOutcome today = ScriptingCall(*object, QStringLiteral("Today"));
    EXPECT_EQ(today.Result.vt, VT_DATE);
    EXPECT_DOUBLE_EQ(today.Result.date, 45000.25);
}

TEST_F(QuilAOScriptingTest, LevelsReachTheRegistrationsANameOverrides)
{
    auto leaf = Create<TScriptLeaf>();
    leaf->Name = QStringLiteral("mixed");
    com::Ptr<IQuilAOLevelDispatch> levels =
        com::Query<IQuilAOLevelDispatch>(static_cast<IQuilAO*>(leaf.get()));
    ASSERT_TRUE(levels);

    const QString name = QStringLiteral("Name");
    DISPID newest = 0, older = 0, none = 0;
    EXPECT_EQ(levels->GetIDsOfNamesAtLevel(IID(), &name, 1, 0, &newest, 0), S_OK);
    EXPECT_EQ(levels->GetIDsOfNamesAtLevel(IID(), &name, 1, 0, &older, 1), S_OK);
    EXPECT_EQ(levels->GetIDsOfNamesAtLevel(IID(), &name, 1, 0, &none, 2), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(newest, 1002 + 19);
    EXPECT_EQ(older, 1002 + 9);
    EXPECT_EQ(none, -1);
    EXPECT_EQ(leaf->Members().Count(), 2) << "one item per name and level";

    Arguments args;
    VARIANT result;
    EXPECT_EQ(levels->InvokeAtLevel(older, IID(), 0, DISPATCH_PROPERTYGET, args.get(), &result, nullptr,
                                    nullptr, 1),
              S_OK);
    EXPECT_EQ(result.bstrVal, QStringLiteral("mixed"));
    EXPECT_EQ(ScriptingGet(*leaf, name).Result.bstrVal, QStringLiteral("MIXED")) << "level 0: the newest";

    // The other interface offers the same two operations.
    com::Ptr<IQuilAOLevelInvoke> invoke = com::Query<IQuilAOLevelInvoke>(levels);
    ASSERT_TRUE(invoke);
    DISPID again = 0;
    EXPECT_EQ(invoke->GetIDsOfNamesAtLevel(IID(), &name, 1, 0, &again, 1), S_OK);
    EXPECT_EQ(again, older);
    VARIANT second;
    EXPECT_EQ(invoke->InvokeAtLevel(again, IID(), 0, DISPATCH_PROPERTYGET, args.get(), &second, nullptr,
                                    nullptr, 1),
              S_OK);
    EXPECT_EQ(second.bstrVal, QStringLiteral("mixed"));
}

TEST_F(QuilAOScriptingTest, LargeClassesAnswerThroughTheirNameIndex)
{
    auto object = Create<TScriptWide>();
    com::Ptr<IMemberNameIndex> index = com::Query<IMemberNameIndex>(object->GetMemberList());
    ASSERT_TRUE(index && index->IsNameIndexed());

    for (int i : {0, 17, TScriptWideFactory::Count - 1}) {
        const QString name = QStringLiteral("P%1").arg(i);
        EXPECT_EQ(IdOf(*object, name), 1002 + 9 + i) << i;
        EXPECT_EQ(ScriptingPut(*object, name.toLower(), VARIANT::I4(i * 3)).Code, S_OK);
        QuilAOScriptingOutcome read = ScriptingGet(*object, name);
        EXPECT_EQ(read.Result.vt, VT_I4);
        EXPECT_EQ(read.Result.lVal, i * 3);
    }
    EXPECT_EQ(IdOf(*object, QStringLiteral("ClassName")), 1008);
    DISPID id = 0;
    const QString absent = QStringLiteral("P40");
    EXPECT_EQ(object->GetIDsOfNames(IID(), &absent, 1, 0, &id), DISP_E_MEMBERNOTFOUND);
}

TEST_F(QuilAOScriptingTest, DynamicPropertiesKeepTheirValuesPerObject)
{
    auto first = Create<TScriptObject>();
    auto second = Create<TScriptObject>();
    EXPECT_EQ(ScriptingPut(*first, QStringLiteral("Memo"), VARIANT::Bstr(QStringLiteral("a note"))).Code,
              S_OK);

    QuilAOScriptingOutcome read = ScriptingGet(*first, QStringLiteral("Memo"));
    EXPECT_EQ(read.Result.vt, VT_BSTR);
    EXPECT_EQ(read.Result.bstrVal, QStringLiteral("a note"));
    EXPECT_EQ(ScriptingGet(*second, QStringLiteral("Memo")).Result.bstrVal, QString());

    QuilAOVariant stored;
    first->GetPropertyValueByName(QStringLiteral("Memo"), stored);
    EXPECT_EQ(stored.Type, QuilAOType::String) << "the value keeps the declared type";
}

// --- failures ---

TEST_F(QuilAOScriptingTest, RefusedCallsReportTheMemberErrorsWithTheMember)
{
    auto object = Create<TScriptObject>();
    struct Case {
        const char* what;
        std::function<QuilAOScriptingOutcome()> call;
        QString description;
    } cases[] = {
        {"no overload takes a Boolean",
         [&] { return ScriptingCall(*object, QStringLiteral("Find"), {VARIANT::Bool(true)}); },
         QStringLiteral("Invalid number or type of parameters!\r\nMember   : ScriptBase.Find")},
        {"too few arguments",
         [&] { return ScriptingCall(*object, QStringLiteral("Minus"), {VARIANT::I4(1)}); },
         QStringLiteral("Invalid number or type of parameters!\r\nMember   : ScriptBase.Minus")},
        {"a property called as a method", [&] { return ScriptingCall(*object, QStringLiteral("Counter")); },
         QStringLiteral("Invalid number or type of parameters!\r\nMember   : ScriptBase.Counter")},
        {"a put without a value",
         [&] {
             Arguments none;
             return InvokeId(*object, IdOf(*object, QStringLiteral("Name")), DISPATCH_PROPERTYPUT, none);
         },
         QStringLiteral("Invalid number or type of parameters!\r\nMember   : ScriptBase.Name")},
        {"an id never handed out",
         [&] {
             Arguments none;
             return InvokeId(*object, 5000, DISPATCH_METHOD, none);
         },
         QStringLiteral("Member of Class has not been found!\r\nMember   : ScriptBase.")},
        {"writing a read-only property",
         [&] { return ScriptingPut(*object, QStringLiteral("Counter"), VARIANT::I4(1)); },
         QStringLiteral("Property is read-only!\r\nMember   : ScriptBase.Counter")},
        {"reading a write-only property", [&] { return ScriptingGet(*object, QStringLiteral("Secret")); },
         QStringLiteral("Property is write-only!\r\nMember   : ScriptBase.Secret")},
    };
    for (const Case& c : cases) {
        QuilAOScriptingOutcome out = c.call();
        EXPECT_EQ(out.Code, DISP_E_EXCEPTION) << c.what;
        EXPECT_EQ(out.Info.bstrDescription, c.description) << c.what;
        EXPECT_EQ(out.Info.bstrSource, kSource) << c.what;
        EXPECT_EQ(out.Info.scode, DISP_E_EXCEPTION) << c.what;
    }
    EXPECT_EQ(object->Name, QStringLiteral("first"));
    EXPECT_EQ(object->Counter, 0);
    EXPECT_TRUE(Port->Asked().empty()) << "with exception information nothing is shown";
}

TEST_F(QuilAOScriptingTest, ExceptionsOfAMemberBecomeTheExceptionInformation)
{
    auto object = Create<TScriptObject>();
    struct Case {
        int kind;
        HRESULT code;
        QString description;
        QString source;
    } cases[] = {
        {1, DISP_E_EXCEPTION, QStringLiteral("went wrong\r\nMember   : ScriptBase.Fail"), kSource},
        {2, E_FAIL, QString(), QString()},
        {3, DISP_E_EXCEPTION, QStringLiteral("boom\r\nmore"), QStringLiteral("boom")},
        {4, DISP_E_EXCEPTION, QStringLiteral("bad"), kSource},
    };
    for (const Case& c : cases) {
        QuilAOScriptingOutcome out = ScriptingCall(*object, QStringLiteral("Fail"), {VARIANT::I4(c.kind)});
        EXPECT_EQ(out.Code, c.code) << c.kind;
        EXPECT_EQ(out.Info.bstrDescription, c.description) << c.kind;
        EXPECT_EQ(out.Info.bstrSource, c.source) << c.kind;
        EXPECT_EQ(out.Info.scode, c.description.isEmpty() ? 0 : DISP_E_EXCEPTION) << c.kind;
    }
    EXPECT_THROW(ScriptingCall(*object, QStringLiteral("Fail"), {VARIANT::I4(5)}), rtl::EAbort)
        << "the silent abort";
    EXPECT_TRUE(Port->Asked().empty());
}

TEST_F(QuilAOScriptingTest, WithoutExceptionInformationErrorsAreShownOrPassedOn)
{
    auto object = Create<TScriptObject>();
    EXPECT_EQ(ScriptingCall(*object, QStringLiteral("Fail"), {VARIANT::I4(1)}, false).Code, DISP_E_EXCEPTION);
    EXPECT_EQ(ScriptingCall(*object, QStringLiteral("Fail"), {VARIANT::I4(4)}, false).Code, DISP_E_EXCEPTION);
    EXPECT_EQ(ScriptingCall(*object, QStringLiteral("Fail"), {VARIANT::I4(2)}, false).Code, E_FAIL);
    EXPECT_THROW(ScriptingCall(*object, QStringLiteral("Fail"), {VARIANT::I4(3)}, false), EQuilException);

    const std::vector<rtl::MessageRequest> asked = Port->Asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Description : went wrong\r\nSource : ") + kSource +
                                 QStringLiteral("\r\nMember  : ScriptBase.Fail"));
    EXPECT_EQ(asked[1].text, QStringLiteral("Description : bad\r\nSource : ") + kSource);
    for (const rtl::MessageRequest& r : asked) {
        EXPECT_EQ(r.type, rtl::MsgDlgType::Error);
        EXPECT_EQ(r.buttons, rtl::mbOK);
    }
}

TEST_F(QuilAOScriptingTest, NativeArgumentsAreCheckedAgainstTheParameters)
{
    auto object = Create<TScriptObject>();
    const com::Ptr<IQuilAOMember> minus = object->GetMemberList()->GetMember(14);
    ASSERT_EQ(minus->GetName(), QStringLiteral("Minus"));

    auto check = [&](std::initializer_list<VARIANT> args) -> QString {
        Arguments block(args);
        rScriptingParams frame{object.get(), minus, {}};
        try {
            TScriptObject::CheckNativeArguments(frame, *block.get());
        } catch (const EQuilException& e) {
            EXPECT_EQ(e.Code, 1012);
            EXPECT_EQ(e.Level, 4);
            return e.ErrorText;
        }
        EXPECT_EQ(frame.Params[0].IntValue, 8);
        EXPECT_EQ(frame.Params[1].IntValue, 2);
        return QString();
    };
    EXPECT_EQ(check({VARIANT::I4(8), VARIANT::I4(2)}), QString());
    EXPECT_EQ(check({VARIANT::I4(8)}), QStringLiteral("Incorrect number of parameters\r\n\r\nMinus\r\n"
                                                      "Expected number of parameters: 2\r\n"
                                                      "Obtained number of parameters: 1"));
    EXPECT_EQ(check({VARIANT::I4(8), VARIANT::Bstr(QStringLiteral("2"))}),
              QStringLiteral("Incorrect type of 2. parameter.\r\n\r\nMinus\r\n"
                             "Expected parameter type: Integer\r\nObtained parameter type: WideString"));
}

TEST_F(QuilAOScriptingTest, WithoutTheManagerAnObjectShowsTheErrorAndRunsNothing)
{
    auto object = Create<TScriptObject>();
    const DISPID touch = IdOf(*object, QStringLiteral("Touch"));

    // The object holds the class definition it was made with; without the manager nothing answers
    // for it.
    TQuilAOManager* own = GlobalQuilAOManager;
    GlobalQuilAOManager = nullptr;
    DISPID id = 0;
    const QString name = QStringLiteral("Touch");
    const HRESULT looked = object->GetIDsOfNames(IID(), &name, 1, 0, &id);
    Arguments none;
    VARIANT result;
    const HRESULT invoked =
        object->Invoke(touch, IID(), 0, DISPATCH_METHOD, none.get(), &result, nullptr, nullptr);
    GlobalQuilAOManager = own;

    EXPECT_TRUE(Failed(looked));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(invoked, S_FALSE) << "answer 1, nothing run";
    EXPECT_EQ(object->Counter, 0);
    const std::vector<rtl::MessageRequest> asked = Port->Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("The QuilAO manager does not exist"));
    EXPECT_EQ(asked[0].type, rtl::MsgDlgType::Error);
    EXPECT_EQ(asked[0].buttons, rtl::mbOK);
}

// --- package members ---

TEST_F(QuilAOScriptingTest, EveryScriptingClassAsksThePackageManagerForItsMembers)
{
    com::Ptr<TTestPackageManager> packages = InstallPackages();
    auto leaf = Create<TScriptLeaf>();
    auto object = Create<TScriptObject>();
    auto plain = Create<TQuilAOScripting>();
    EXPECT_EQ(packages->Asked, (QStringList{QStringLiteral("ScriptLeaf"), QStringLiteral("ScriptBase"),
                                            QStringLiteral("QuilAOScripting")}));
    EXPECT_EQ(object->GetMemberList()->GetCount(), 19 + 4) << "the package members follow the native ones";
    EXPECT_EQ(leaf->GetMemberList()->GetCount(), 20);
}

TEST_F(QuilAOScriptingTest, PackageMembersRunTheirScriptCodeAndOverrideNativeOnes)
{
    com::Ptr<TTestPackageManager> packages = InstallPackages();
    auto object = Create<TScriptObject>();
    IDispatch* self = object->GetDispatch().get();

    packages->Body->Answer = VARIANT::Bstr(QStringLiteral("from script"));
    QuilAOScriptingOutcome function =
        ScriptingCall(*object, QStringLiteral("FromPackage"), {VARIANT::Bstr(QStringLiteral("arg"))});
    EXPECT_EQ(function.Code, S_OK);
    EXPECT_EQ(function.Result.bstrVal, QStringLiteral("from script"));
    EXPECT_EQ(packages->Body->LastObject, self);
    EXPECT_EQ(packages->Body->LastLevel, 0);
    ASSERT_EQ(packages->Body->LastArguments.size(), 1u);
    EXPECT_EQ(packages->Body->LastArguments[0].bstrVal, QStringLiteral("arg"));

    // The package's "Touch" wins; one level deeper the native one runs.
    EXPECT_EQ(ScriptingCall(*object, QStringLiteral("Touch")).Code, S_OK);
    EXPECT_EQ(packages->TouchBody->Calls, 1);
    EXPECT_EQ(object->Counter, 0);
    const QString touch = QStringLiteral("Touch");
    DISPID older = 0;
    ASSERT_EQ(object->GetIDsOfNamesAtLevel(IID(), &touch, 1, 0, &older, 1), S_OK);
    EXPECT_EQ(older, 1002 + 15);
    Arguments none;
    EXPECT_EQ(
        object->InvokeAtLevel(older, IID(), 0, DISPATCH_METHOD, none.get(), nullptr, nullptr, nullptr, 1),
        S_OK);
    EXPECT_EQ(object->Counter, 1);
    EXPECT_EQ(packages->TouchBody->Calls, 1);

    // Code that names no function does nothing.
    EXPECT_EQ(ScriptingCall(*object, QStringLiteral("Idle")).Code, S_OK);
    EXPECT_EQ(packages->IdleBody->Calls, 0);
}

TEST_F(QuilAOScriptingTest, PackagePropertiesRunTheirCodeAndFallBackToTheStoredValue)
{
    com::Ptr<TTestPackageManager> packages = InstallPackages();
    auto object = Create<TScriptObject>();
    const int shade = object->GetPropertyList()->IndexOfName("Shade");
    ASSERT_GE(shade, 0);
    object->SetDynamicValue(shade, Str(QStringLiteral("stored")));

    // The getter code answers nothing: the stored value is read.
    QuilAOScriptingOutcome read = ScriptingGet(*object, QStringLiteral("Shade"));
    EXPECT_EQ(packages->Getter->Calls, 1);
    EXPECT_EQ(read.Result.bstrVal, QStringLiteral("stored"));

    packages->Getter->Answer = VARIANT::Bstr(QStringLiteral("computed"));
    EXPECT_EQ(ScriptingGet(*object, QStringLiteral("Shade")).Result.bstrVal, QStringLiteral("computed"));

    // The setter code takes the value; the stored one stays.
    EXPECT_EQ(ScriptingPut(*object, QStringLiteral("Shade"), VARIANT::Bstr(QStringLiteral("new"))).Code,
              S_OK);
    EXPECT_EQ(packages->Setter->Calls, 1);
    ASSERT_EQ(packages->Setter->LastArguments.size(), 1u);
    EXPECT_EQ(packages->Setter->LastArguments[0].bstrVal, QStringLiteral("new"));
    QuilAOVariant stored;
    object->GetDynamicValue(shade, stored);
    EXPECT_EQ(QuilAOVariantText(stored), QStringLiteral("stored"));
}

// --- threads ---

TEST_F(QuilAOScriptingTest, LookUpsFromTwoThreadsKeepOneItemPerName)
{
    auto object = Create<TScriptObject>();
    const QString names[] = {QStringLiteral("Name"), QStringLiteral("Touch"), QStringLiteral("Memo")};
    std::atomic<int> wrong{0};
    auto work = [&] {
        for (int round = 0; round < 300; ++round)
            for (const QString& name : names) {
                DISPID id = 0;
                if (object->GetIDsOfNames(IID(), &name, 1, 0, &id) != S_OK || id < 1002) ++wrong;
            }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(object->Members().Count(), 3);
}

// --- stored scripting objects ---

TEST_F(QuilAOScriptingTest, StoredObjectsOfferIdNameAndObjectType)
{
    auto object = Create<TQuilAOScriptingSerializable>();
    EXPECT_EQ(object->GetScriptClassName(), QStringLiteral("QuilAOScriptingSerializable"));
    EXPECT_EQ(object->GetSerialClassName(), QStringLiteral("QuilAOScriptingSerializable"));
    EXPECT_EQ(object->GetScriptClassNameA(), QByteArray("QuilAOScriptingSerializable"));
    EXPECT_EQ(object->GetClassDef()->GetFactoryName(), QStringLiteral("TQuilAOScriptingSerializableFactory"));
    EXPECT_EQ(object->GetMemberList()->GetCount(), 12);
    EXPECT_TRUE(object->GetId().isNull());
    EXPECT_EQ(object->GetObjectType(), 0);

    const QString id = QStringLiteral("{0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0}");
    EXPECT_EQ(ScriptingPut(*object, QStringLiteral("Id"), VARIANT::Bstr(id)).Code, S_OK);
    EXPECT_EQ(com::GuidToString(object->GetId()), id);
    EXPECT_EQ(ScriptingGet(*object, QStringLiteral("Id")).Result.bstrVal, id);

    QuilAOScriptingOutcome badId =
        ScriptingPut(*object, QStringLiteral("Id"), VARIANT::Bstr(QStringLiteral("nonsense")));
    EXPECT_EQ(badId.Code, DISP_E_EXCEPTION);
    EXPECT_EQ(badId.Info.bstrDescription, QStringLiteral("'nonsense' is not a valid GUID value"));
    EXPECT_EQ(com::GuidToString(object->GetId()), id) << "the identity stays";

    // Scripts read the name and the object type only; loading writes the name.
    for (const char* name : {"Name", "ObjectType"}) {
        QuilAOScriptingOutcome write =
            ScriptingPut(*object, QString::fromLatin1(name), VARIANT::Bstr(QStringLiteral("x")));
        EXPECT_EQ(write.Code, DISP_E_EXCEPTION) << name;
        EXPECT_EQ(write.Info.bstrDescription, QStringLiteral("Property is read-only!\r\nMember   : "
                                                             "QuilAOScriptingSerializable.") +
                                                  QString::fromLatin1(name));
    }
    object->SetStringByName(QStringLiteral("Name"), QStringLiteral("Loaded"));
    EXPECT_EQ(object->GetName(), QStringLiteral("Loaded"));
    EXPECT_EQ(ScriptingGet(*object, QStringLiteral("Name")).Result.bstrVal, QStringLiteral("Loaded"));
    QuilAOScriptingOutcome type = ScriptingGet(*object, QStringLiteral("ObjectType"));
    EXPECT_EQ(type.Result.vt, VT_I4);
    EXPECT_EQ(type.Result.lVal, 0);

    com::Ptr<IQuilAOScriptingSerializable> named =
        com::Query<IQuilAOScriptingSerializable>(static_cast<IQuilAO*>(object.get()));
    ASSERT_TRUE(named);
    named->SetName(QStringLiteral("Renamed"));
    EXPECT_EQ(named->GetName(), QStringLiteral("Renamed"));

    const com::Ptr<IQuilAOPropertyList> properties = object->GetPropertyList();
    struct Case {
        const char* name;
        bool stored;
    } cases[] = {{"Id", true}, {"Name", true}, {"ObjectType", false}, {"ClassName", false}};
    for (const Case& c : cases)
        EXPECT_EQ(object->IsStoredProperty(properties->Get(properties->IndexOfName(c.name)).get()), c.stored)
            << c.name;
    EXPECT_FALSE(object->CreateObjectForLoading(1, QStringLiteral("X")));
}

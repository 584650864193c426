#include "scripting/QuilAOClassDefinition.h"

#include "QuilAOTestClasses.h"
#include "platform/rtl/CodePage.h"
#include "scripting/QuilAOHooks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quilaotest;

namespace {

// --- a scripting class to describe ---

class TDescribed : public TQuilAOScripting {
public:
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

    QString Name = QStringLiteral("first");
    int Touches = 0;
    int Sums = 0;
};

TDescribed& Self(TQuilAO* object)
{
    return *dynamic_cast<TDescribed*>(object);
}

void NameGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = Str(Self(object).Name);
}

void NameSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    Self(object).Name = QuilAOVariantText(value);
}

void Sum(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    ++Self(call.Object).Sums;
    result = Int(call.Params[0].IntValue + call.Params[1].IntValue);
}

void Touch(TQuilAOFactory*, rScriptingParams& call)
{
    ++Self(call.Object).Touches;
}

// Key "ClassDefinitionTest": "Name" (String, stored, caption "Object Name"), "Sum" (A, B: Integer),
// "Touch" (procedure).
class TDescribedFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TDescribedFactory, TQuilAOScriptingFactory, "ClassDefinitionTest")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        using namespace QuilAOType;
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property("Name", "{5C0F3E61-8A2B-4D7C-9E11-3B6A0D2C4F01}", String, &NameGetter, &NameSetter)
            .Caption("Object Name")
            .Attributes({1});
        r.Function("Sum", "{5C0F3E61-8A2B-4D7C-9E11-3B6A0D2C4F02}", &Sum)
            .Param("A", Integer)
            .Param("B", Integer);
        r.Procedure("Touch", "{5C0F3E61-8A2B-4D7C-9E11-3B6A0D2C4F03}", &Touch);
    }
};

const TQuilAOFactoryClass* TDescribed::GetQuilAOFactoryClass() const
{
    return &TDescribedFactory::StaticClass();
}

// --- wrappers that tell which wrapper class was asked for ---

class TRecordingWrapper : public TQuilAOWrapper {
public:
    TRecordingWrapper(IUnknown* wrapped, QString wrapperClass)
        : TQuilAOWrapper(wrapped), WrapperClass(std::move(wrapperClass))
    {
    }
    QString WrapperClass;
};

const char* const kWrapperClasses[] = {"TQuilAOPropertyWrapper", "TQuilAOExtPropertyWrapper",
                                       "TQuilAOExtFunctionWrapper", "TQuilAOExtProcedureWrapper"};

template <int I> com::Ptr<IDispatch> MakeWrapper(IUnknown* wrapped, TQuilAO*)
{
    return Create<TRecordingWrapper>(wrapped, QString::fromLatin1(kWrapperClasses[I]))->GetDispatch();
}

// --- dispatch calls as a script makes them ---

struct LevelOutcome {
    HRESULT Answer = E_FAIL;
    VARIANT Result;
    EXCEPINFO Info;
};

LevelOutcome CallAtLevel(IDispatch* object, const QString& name, std::uint16_t flags,
                         std::vector<VARIANT> argsInSourceOrder = {}, int level = 0)
{
    LevelOutcome out;
    DISPID id = -1;
    const com::Ptr<IQuilAOLevelDispatch> levels = com::Query<IQuilAOLevelDispatch>(object);
    out.Answer = levels->GetIDsOfNamesAtLevel(IID(), &name, 1, 0, &id, level);
    if (Failed(out.Answer)) return out;
    std::vector<VARIANT> args(argsInSourceOrder.rbegin(), argsInSourceOrder.rend());
    DISPPARAMS params;
    params.rgvarg = args.data();
    params.cArgs = static_cast<std::uint32_t>(args.size());
    if (level == 0)
        out.Answer = object->Invoke(id, IID(), 0, flags, &params, &out.Result, &out.Info, nullptr);
    else
        out.Answer =
            levels->InvokeAtLevel(id, IID(), 0, flags, &params, &out.Result, &out.Info, nullptr, level);
    return out;
}

LevelOutcome LevelCall(IDispatch* object, const QString& name, std::vector<VARIANT> argsInSourceOrder = {})
{
    return CallAtLevel(object, name, DISPATCH_METHOD, std::move(argsInSourceOrder));
}

LevelOutcome LevelGet(IDispatch* object, const QString& name)
{
    return CallAtLevel(object, name, DISPATCH_PROPERTYGET);
}

VARIANT ClassDefinitionText(const QString& text)
{
    return VARIANT::Bstr(text);
}

class ClassDefinitionTest : public QuilAOTest {
protected:
    void SetUp() override
    {
        QuilAOTest::SetUp();
        FOldHook = QuilAOHooks().CreateClassDefinition;
        InstallQuilAOClassDefinitions();
        RegisterQuilAOWrapperClass(QString::fromLatin1(kWrapperClasses[0]), &MakeWrapper<0>);
        RegisterQuilAOWrapperClass(QString::fromLatin1(kWrapperClasses[1]), &MakeWrapper<1>);
        RegisterQuilAOWrapperClass(QString::fromLatin1(kWrapperClasses[2]), &MakeWrapper<2>);
        RegisterQuilAOWrapperClass(QString::fromLatin1(kWrapperClasses[3]), &MakeWrapper<3>);
        FObject = Create<TDescribed>();
        FDefinition =
            LevelGet(FObject->GetDispatch().get(), QStringLiteral("ClassDefinition")).Result.pdispVal;
    }

    void TearDown() override
    {
        FDefinition = nullptr;
        FObject = nullptr;
        for (const char* name : kWrapperClasses)
            RegisterQuilAOWrapperClass(QString::fromLatin1(name), nullptr);
        QuilAOHooks().CreateClassDefinition = FOldHook;
    }

    static TMemberList& MembersOf(TQuilAO& object)
    {
        return *dynamic_cast<TMemberList*>(object.GetClassDef()->GetMemberList().get());
    }
    TMemberList& Members() { return MembersOf(*FObject); }

    // The member that an answer wraps, and the wrapper class it was wrapped in.
    static com::Ptr<IQuilAOMember> Wrapped(const VARIANT& answer, QString* wrapperClass = nullptr)
    {
        auto* wrapper = dynamic_cast<TRecordingWrapper*>(answer.pdispVal.get());
        if (!wrapper) return nullptr;
        if (wrapperClass) *wrapperClass = wrapper->WrapperClass;
        return com::Query<IQuilAOMember>(wrapper->GetWrapped());
    }

    decltype(QuilAOHooks().CreateClassDefinition) FOldHook = nullptr;
    com::Ptr<TDescribed> FObject;
    com::Ptr<IDispatch> FDefinition;
};

// --- the object and its class ---

TEST_F(ClassDefinitionTest, EveryClassHasAClassDefinitionObjectNamedWithItsKey)
{
    ASSERT_TRUE(FDefinition);
    const com::Ptr<IQuilAOClassDefinition> definition = com::Query<IQuilAOClassDefinition>(FDefinition);
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->GetName(), QStringLiteral("ClassDefinitionTest"));
    // Every object of the class answers the same object: the factory's.
    auto other = Create<TDescribed>();
    EXPECT_EQ(LevelGet(other->GetDispatch().get(), QStringLiteral("ClassDefinition")).Result.pdispVal.get(),
              FDefinition.get());

    const LevelOutcome className = LevelGet(FDefinition.get(), QStringLiteral("ClassName"));
    ASSERT_EQ(className.Answer, S_OK);
    EXPECT_EQ(className.Result.bstrVal, QStringLiteral("QuilAOClassDefinition"));
    // Its own class has no class-definition object.
    const LevelOutcome own = LevelGet(FDefinition.get(), QStringLiteral("ClassDefinition"));
    ASSERT_EQ(own.Answer, S_OK);
    EXPECT_FALSE(own.Result.pdispVal);
}

TEST_F(ClassDefinitionTest, TheClassOfClassDefinitionObjectsRegistersItsMembersAfterTheInheritedOnes)
{
    auto* definition = dynamic_cast<TQuilAOClassDefinition*>(FDefinition.get());
    ASSERT_TRUE(definition);
    const com::Ptr<IQuilAOClassDef> classDef = definition->GetClassDef();
    EXPECT_EQ(classDef->GetName(), QStringLiteral("QuilAOClassDefinition"));
    EXPECT_EQ(classDef->GetFactoryName(), QStringLiteral("TQuilAOClassDefinitionFactory"));

    struct Expected {
        const char* Name;
        const char* Id;
        std::int32_t Kind;
        const char* Param;
        std::uint8_t ParamType;
    };
    using namespace QuilAOType;
    const Expected expected[] = {
        {"OverridePropertyDef", "{D7F5B73C-6F1C-4035-8267-2B65547F6D6B}", 1, "APropertyName", String},
        {"OverrideFunctionDef", "{B2117C55-3055-47B4-8FD3-5907F9D2CDD1}", 1, "AFunctionName", String},
        {"OverrideProcedureDef", "{255CD9AE-3C44-4C3B-A874-4E0C01B7F1EB}", 1, "AProcedureName", String},
        {"ExistProperty", "{59448657-C2E2-47CD-B0F3-0A13BF686EA7}", 1, "PropertyName", WideString},
        {"GetProperty", "{9610810E-D2FC-4E04-968B-702A41BCAB0C}", 1, "PropertyName", String},
        {"UnRegisterMember", "{6CCC09FD-0A88-475C-9136-8529A9A67AD2}", 2, "AMember", Dispatch},
    };
    TMemberList& members = MembersOf(*definition);
    const int first = members.GetCount() - static_cast<int>(std::size(expected));
    // The members every object has come first.
    EXPECT_EQ(members.GetMember(0)->GetName(), QStringLiteral("RegisterFunction"));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].Name);
        const com::Ptr<IQuilAOMember> member = members.GetMember(first + static_cast<int>(i));
        EXPECT_EQ(member->GetName(), QString::fromLatin1(expected[i].Name));
        EXPECT_EQ(member->GetId(), QUuid::fromString(QLatin1String(expected[i].Id)));
        EXPECT_EQ(member->GetKind(), expected[i].Kind);
        EXPECT_FALSE(member->GetInherited());
        const com::Ptr<IQuilAOParamDefList> params = com::Query<IQuilAOInvokeMember>(member)->GetParams();
        ASSERT_EQ(params->GetCount(), 1);
        EXPECT_EQ(params->GetParam(0)->GetName(), QString::fromLatin1(expected[i].Param));
        EXPECT_EQ(params->GetParam(0)->GetDataType(), expected[i].ParamType);
    }
}

TEST_F(ClassDefinitionTest, TheHookMakesNoObjectForTheClassOfClassDefinitionObjects)
{
    EXPECT_FALSE(CreateQuilAOClassDefinition(nullptr));
    const com::Ptr<TQuilAOFactory> own =
        TQuilAOClassDefinitionFactory::StaticClass().Create(QStringLiteral("QuilAOClassDefinition"));
    EXPECT_FALSE(own->GetClassDefinition());
    const com::Ptr<TQuilAOFactory> other = TDescribedFactory::StaticClass().Create(QStringLiteral("Other"));
    const com::Ptr<IQuilAOClassDefinition> definition =
        com::Query<IQuilAOClassDefinition>(other->GetClassDefinition());
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->GetName(), QStringLiteral("Other"));
}

// --- what a script asks ---

TEST_F(ClassDefinitionTest, ExistPropertyIgnoresTheCaseOfTheNameAndSeesOnlyProperties)
{
    const struct {
        const char* Name;
        bool Exists;
    } cases[] = {{"Name", true}, {"NAME", true},   {"name", true},  {"ClassName", true},
                 {"Sum", false}, {"Touch", false}, {"Nope", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const LevelOutcome out = LevelCall(FDefinition.get(), QStringLiteral("ExistProperty"),
                                           {ClassDefinitionText(QLatin1String(c.Name))});
        ASSERT_EQ(out.Answer, S_OK);
        ASSERT_EQ(out.Result.vt, VT_BOOL);
        EXPECT_EQ(out.Result.boolVal != 0, c.Exists);
    }
}

TEST_F(ClassDefinitionTest, GetPropertyAnswersThePropertyThroughItsWrapper)
{
    const LevelOutcome out = LevelCall(FDefinition.get(), QStringLiteral("GetProperty"),
                                       {ClassDefinitionText(QStringLiteral("name"))});
    ASSERT_EQ(out.Answer, S_OK);
    QString wrapperClass;
    const com::Ptr<IQuilAOMember> member = Wrapped(out.Result, &wrapperClass);
    ASSERT_TRUE(member);
    EXPECT_EQ(wrapperClass, QStringLiteral("TQuilAOPropertyWrapper"));
    EXPECT_EQ(member->GetName(), QStringLiteral("Name"));
    EXPECT_EQ(com::Query<IQuilAOProperty>(member)->GetCaption(), QStringLiteral("Object Name"));

    for (const char* name : {"Sum", "Nope"}) {
        const LevelOutcome none = LevelCall(FDefinition.get(), QStringLiteral("GetProperty"),
                                            {ClassDefinitionText(QLatin1String(name))});
        ASSERT_EQ(none.Answer, S_OK) << name;
        EXPECT_FALSE(none.Result.pdispVal) << name;
    }
}

// --- overrides ---

TEST_F(ClassDefinitionTest, TheNewDefinitionFollowsTheKindOfTheFoundMemberAndTheWrapperTheOperation)
{
    const struct {
        const char* Operation;
        const char* Name;
        std::int32_t Kind;
        const char* WrapperClass;
    } cases[] = {
        {"OverridePropertyDef", "Name", QuilAOMemberKind::ExtProperty, "TQuilAOExtPropertyWrapper"},
        {"OverrideFunctionDef", "Sum", QuilAOMemberKind::ExtFunction, "TQuilAOExtFunctionWrapper"},
        {"OverrideProcedureDef", "Touch", QuilAOMemberKind::ExtProcedure, "TQuilAOExtProcedureWrapper"},
        // The operation chooses the wrapper only.
        {"OverridePropertyDef", "Sum", QuilAOMemberKind::ExtFunction, "TQuilAOExtPropertyWrapper"},
        {"OverrideFunctionDef", "Touch", QuilAOMemberKind::ExtProcedure, "TQuilAOExtFunctionWrapper"},
        {"OverrideProcedureDef", "name", QuilAOMemberKind::ExtProperty, "TQuilAOExtProcedureWrapper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1(%2)").arg(QLatin1String(c.Operation), QLatin1String(c.Name)).toStdString());
        const int count = Members().GetCount();
        const LevelOutcome out = LevelCall(FDefinition.get(), QLatin1String(c.Operation),
                                           {ClassDefinitionText(QLatin1String(c.Name))});
        ASSERT_EQ(out.Answer, S_OK);
        QString wrapperClass;
        const com::Ptr<IQuilAOMember> created = Wrapped(out.Result, &wrapperClass);
        ASSERT_TRUE(created);
        EXPECT_EQ(wrapperClass, QLatin1String(c.WrapperClass));
        EXPECT_EQ(created->GetKind(), c.Kind);
        // Appended to the class, with the found member's name and identity.
        ASSERT_EQ(Members().GetCount(), count + 1);
        EXPECT_EQ(com::Identity(Members().GetMember(count).get()), com::Identity(created.get()));
        const int found = Members().TNamedList::IndexOfName(rtl::ToAnsi(QLatin1String(c.Name)));
        EXPECT_EQ(created->GetName(), Members().GetMember(found)->GetName());
        EXPECT_EQ(created->GetId(), Members().GetMember(found)->GetId());
    }
}

TEST_F(ClassDefinitionTest, AnOverriddenFunctionKeepsItsParametersAndCallsReachTheNewDefinition)
{
    const LevelOutcome out = LevelCall(FDefinition.get(), QStringLiteral("OverrideFunctionDef"),
                                       {ClassDefinitionText(QStringLiteral("Sum"))});
    ASSERT_EQ(out.Answer, S_OK);
    const com::Ptr<IQuilAOMember> created = Wrapped(out.Result);
    ASSERT_TRUE(created);
    const com::Ptr<IQuilAOParamDefList> params = com::Query<IQuilAOInvokeMember>(created)->GetParams();
    ASSERT_EQ(params->GetCount(), 2);
    EXPECT_EQ(params->GetParam(0)->GetName(), QStringLiteral("A"));
    EXPECT_EQ(params->GetParam(1)->GetName(), QStringLiteral("B"));
    EXPECT_EQ(params->GetParam(1)->GetDataType(), QuilAOType::Integer);

    // The script fills the body; every object of the class now runs it.
    auto body = Create<TTestSource>(407);
    body->Answer = VARIANT::I4(99);
    com::Query<_IQuilAOExtInvokeMember>(created)->SetSource(body.get());
    auto other = Create<TDescribed>();
    const LevelOutcome call =
        LevelCall(other->GetDispatch().get(), QStringLiteral("Sum"), {VARIANT::I4(2), VARIANT::I4(3)});
    ASSERT_EQ(call.Answer, S_OK);
    EXPECT_EQ(call.Result.lVal, 99);
    EXPECT_EQ(body->Calls, 1);
    EXPECT_EQ(body->LastArgumentTypes, (std::vector<VARTYPE>{VT_I4, VT_I4}));
    EXPECT_EQ(other->Sums, 0);

    // One level deeper the overridden native function still answers.
    const LevelOutcome native = CallAtLevel(other->GetDispatch().get(), QStringLiteral("Sum"),
                                            DISPATCH_METHOD, {VARIANT::I4(2), VARIANT::I4(3)}, 1);
    ASSERT_EQ(native.Answer, S_OK);
    EXPECT_EQ(native.Result.lVal, 5);
    EXPECT_EQ(other->Sums, 1);
}

TEST_F(ClassDefinitionTest, AnOverriddenPropertyKeepsItsDefinitionUntilTheScriptFillsIt)
{
    const LevelOutcome out = LevelCall(FDefinition.get(), QStringLiteral("OverridePropertyDef"),
                                       {ClassDefinitionText(QStringLiteral("Name"))});
    ASSERT_EQ(out.Answer, S_OK);
    const com::Ptr<IQuilAOProperty> created = com::Query<IQuilAOProperty>(Wrapped(out.Result));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetCaption(), QStringLiteral("Object Name"));
    EXPECT_TRUE(created->HasAttribute(1));
    EXPECT_EQ(created->GetDataType(), QuilAOType::String);
    // Without getter code the copied native getter reads the value.
    FObject->Name = QStringLiteral("orders");
    const LevelOutcome read = LevelGet(FObject->GetDispatch().get(), QStringLiteral("Name"));
    ASSERT_EQ(read.Answer, S_OK);
    EXPECT_EQ(QuilAOVariantText([&] {
                  QuilAOVariant v;
                  VariantToQuilAOVariant(read.Result, v);
                  return v;
              }()),
              QStringLiteral("orders"));
}

TEST_F(ClassDefinitionTest, OverridingAnUnknownNameFailsAndChangesNothing)
{
    const int count = Members().GetCount();
    for (const char* operation : {"OverridePropertyDef", "OverrideFunctionDef", "OverrideProcedureDef"}) {
        SCOPED_TRACE(operation);
        const LevelOutcome out = LevelCall(FDefinition.get(), QLatin1String(operation),
                                           {ClassDefinitionText(QStringLiteral("Nope"))});
        EXPECT_EQ(out.Answer, DISP_E_EXCEPTION);
        EXPECT_TRUE(out.Info.bstrDescription.startsWith(QStringLiteral("Invalid name of property \"Nope\".")))
            << out.Info.bstrDescription.toStdString();
        EXPECT_EQ(Members().GetCount(), count);
    }
}

// --- removing members ---

TEST_F(ClassDefinitionTest, AfterUnregisteringAnOverrideTheOverriddenMemberAnswersAgain)
{
    const LevelOutcome out = LevelCall(FDefinition.get(), QStringLiteral("OverrideFunctionDef"),
                                       {ClassDefinitionText(QStringLiteral("Sum"))});
    const com::Ptr<IQuilAOMember> created = Wrapped(out.Result);
    ASSERT_TRUE(created);
    auto body = Create<TTestSource>(407);
    body->Answer = VARIANT::I4(99);
    com::Query<_IQuilAOExtInvokeMember>(created)->SetSource(body.get());
    const int count = Members().GetCount();

    ASSERT_EQ(LevelCall(FDefinition.get(), QStringLiteral("UnRegisterMember"),
                        {VARIANT::Dispatch(out.Result.pdispVal.get())})
                  .Answer,
              S_OK);
    EXPECT_EQ(Members().GetCount(), count - 1);
    EXPECT_EQ(Members().IndexOf(created.get()), -1);
    const LevelOutcome call =
        LevelCall(FObject->GetDispatch().get(), QStringLiteral("Sum"), {VARIANT::I4(2), VARIANT::I4(3)});
    ASSERT_EQ(call.Answer, S_OK);
    EXPECT_EQ(call.Result.lVal, 5);
    EXPECT_EQ(body->Calls, 0);
}

TEST_F(ClassDefinitionTest, UnregisteringTakesTheNewestMemberOfTheExactName)
{
    const int native = Members().TNamedList::IndexOfName("NAME");
    const com::Ptr<IQuilAOMember> nativeName = Members().GetMember(native);
    const auto wrap = [](IQuilAOMember* member) {
        return VARIANT::Dispatch(
            Create<TRecordingWrapper>(member, QStringLiteral("any"))->GetDispatch().get());
    };
    const LevelOutcome out = LevelCall(FDefinition.get(), QStringLiteral("OverridePropertyDef"),
                                       {ClassDefinitionText(QStringLiteral("Name"))});
    const com::Ptr<IQuilAOMember> created = Wrapped(out.Result);
    ASSERT_TRUE(created);
    const int count = Members().GetCount();

    // Names compare exactly.
    auto lowerCase = Create<TQuilAOFunction>(nullptr);
    lowerCase->SetName(QStringLiteral("name"));
    ASSERT_EQ(
        LevelCall(FDefinition.get(), QStringLiteral("UnRegisterMember"), {wrap(lowerCase.get())}).Answer,
        S_OK);
    EXPECT_EQ(Members().GetCount(), count);

    // A wrapper of the native member names it; the newest member of the name goes.
    ASSERT_EQ(
        LevelCall(FDefinition.get(), QStringLiteral("UnRegisterMember"), {wrap(nativeName.get())}).Answer,
        S_OK);
    EXPECT_EQ(Members().GetCount(), count - 1);
    EXPECT_EQ(Members().IndexOf(created.get()), -1);
    EXPECT_EQ(Members().IndexOf(nativeName.get()), native);

    // Then the native one; the member ids behind it shift down and calls still find them by name.
    ASSERT_EQ(
        LevelCall(FDefinition.get(), QStringLiteral("UnRegisterMember"), {wrap(nativeName.get())}).Answer,
        S_OK);
    EXPECT_EQ(Members().TNamedList::IndexOfName("NAME"), -1);
    EXPECT_EQ(LevelGet(FObject->GetDispatch().get(), QStringLiteral("Name")).Answer, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(LevelCall(FObject->GetDispatch().get(), QStringLiteral("Touch")).Answer, S_OK);
    EXPECT_EQ(FObject->Touches, 1);
    EXPECT_EQ(LevelCall(FObject->GetDispatch().get(), QStringLiteral("Sum"), {VARIANT::I4(1), VARIANT::I4(1)})
                  .Result.lVal,
              2);
}

TEST_F(ClassDefinitionTest, UnregisteringSomethingThatIsNoMemberDoesNothing)
{
    const int count = Members().GetCount();
    for (IDispatch* member : {static_cast<IDispatch*>(nullptr), FDefinition.get()}) {
        EXPECT_EQ(
            LevelCall(FDefinition.get(), QStringLiteral("UnRegisterMember"), {VARIANT::Dispatch(member)})
                .Answer,
            S_OK);
        EXPECT_EQ(Members().GetCount(), count);
    }
}

// --- a class that is gone ---

TEST_F(ClassDefinitionTest, AnObjectHeldAfterItsClassWentFindsNothing)
{
    FObject = nullptr;
    ASSERT_FALSE(GlobalQuilAOManager->FindClassDef(QStringLiteral("ClassDefinitionTest")));
    const LevelOutcome exists = LevelCall(FDefinition.get(), QStringLiteral("ExistProperty"),
                                          {ClassDefinitionText(QStringLiteral("Name"))});
    ASSERT_EQ(exists.Answer, S_OK);
    EXPECT_EQ(exists.Result.boolVal, VARIANT_FALSE);
    EXPECT_EQ(LevelCall(FDefinition.get(), QStringLiteral("OverrideFunctionDef"),
                        {ClassDefinitionText(QStringLiteral("Sum"))})
                  .Answer,
              DISP_E_EXCEPTION);
}

} // namespace

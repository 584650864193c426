// The scripting automation object: properties, dynamic values, calls, the members every object has,
// package code behind members, wrappers and the construction guard.

#include "QuilAOTestClasses.h"

#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"
#include "scripting/QuilAOHooks.h"

using namespace quilaotest;

namespace {

QuilAOVariant Read(TQuilAO& object, const QString& name)
{
    QuilAOVariant value;
    object.GetPropertyValueByName(name, value);
    return value;
}

int PropertyIndex(TQuilAO& object, const char* name)
{
    return object.GetPropertyList()->IndexOfName(name);
}

// Runs fn and answers the QuilAO_Exception it raises.
template <class Fn> QuilAO_Exception Raised(Fn fn)
{
    try {
        fn();
    } catch (const QuilAO_Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no QuilAO_Exception";
    return QuilAO_Exception(QString());
}

} // namespace

// --- properties ---

TEST_F(QuilAOTest, PropertiesAreReadAndWrittenThroughTheirHandlers)
{
    auto object = Create<TTestObject>();
    object->Name = QStringLiteral("Alpha");
    EXPECT_EQ(object->GetStringByName(QStringLiteral("name")), QStringLiteral("Alpha"));
    object->SetStringByName(QStringLiteral("Name"), QStringLiteral("Beta"));
    EXPECT_EQ(object->Name, QStringLiteral("Beta"));

    QuilAOVariant counter;
    object->Counter = 7;
    object->GetPropertyValueByIndex(PropertyIndex(*object, "Counter"), counter);
    EXPECT_EQ(counter.Type, QuilAOType::Integer);
    EXPECT_EQ(counter.IntValue, 7);

    // The members every object has.
    EXPECT_EQ(object->GetStringByName(QStringLiteral("ClassName")), QStringLiteral("TestBase"));
    QuilAOVariant owner = Read(*object, QStringLiteral("Owner"));
    EXPECT_EQ(owner.Type, QuilAOType::Dispatch);
    EXPECT_FALSE(owner.DispatchValue);
    EXPECT_EQ(Read(*object, QStringLiteral("ClassDefinition")).Type, QuilAOType::Dispatch);
}

TEST_F(QuilAOTest, AnUnknownPropertyNameReadsTypeZeroOnlyAndWritesNothing)
{
    auto object = Create<TTestObject>();
    QuilAOVariant value = Int(42);
    object->GetPropertyValueByName(QStringLiteral("Nothing"), value);
    EXPECT_EQ(value.Type, QuilAOType::Empty);
    EXPECT_EQ(value.IntValue, 42) << "only the type changes";
    object->SetPropertyValueByName(QStringLiteral("Nothing"), Int(1));
    EXPECT_EQ(object->GetStringByName(QStringLiteral("Nothing")), QString());

    // A property index outside the list reads nothing.
    value = Int(5);
    object->GetPropertyValue(1000, true, value);
    EXPECT_EQ(value.Type, QuilAOType::Integer);
    EXPECT_EQ(value.IntValue, 5);
}

TEST_F(QuilAOTest, WritingAndReadingPropertiesWithoutHandlersFailsWithTheirTexts)
{
    auto object = Create<TTestObject>();
    QuilAO_Exception readOnly =
        Raised([&] { object->SetStringByName(QStringLiteral("Fixed"), QStringLiteral("x")); });
    EXPECT_EQ(readOnly.ErrorText,
              QStringLiteral("Property 'Fixed' of class 'TestBase' is read-only. It can't be assigned."));
    EXPECT_EQ(readOnly.Code, 1002);
    EXPECT_EQ(readOnly.Level, 6);
    EXPECT_EQ(readOnly.ErrorCode, DISP_E_EXCEPTION);

    QuilAO_Exception notDynamic =
        Raised([&] { object->SetStringByName(QStringLiteral("Plain"), QStringLiteral("x")); });
    EXPECT_EQ(notDynamic.ErrorText,
              QStringLiteral("Property 'Plain' Class 'TestBase' is not dynamic [I:0002]"));

    QuilAO_Exception notReadable = Raised([&] { Read(*object, QStringLiteral("Plain")); });
    EXPECT_EQ(notReadable.ErrorText,
              QStringLiteral("Property 'Plain' Class 'TestBase' is not dynamic [I:0001]"));
}

TEST_F(QuilAOTest, AFailingSetterReachesTheCaller)
{
    auto object = Create<TTestObject>();
    try {
        object->SetPropertyValueByName(QStringLiteral("Broken"), Int(1));
        FAIL() << "the failed write was reported as done";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("cannot write"));
    }
}

TEST_F(QuilAOTest, AFailingGetterIsReportedWithTheClassAndTheProperty)
{
    auto object = Create<TTestObject>();
    QuilAO_Exception e = Raised([&] { Read(*object, QStringLiteral("Broken")); });
    EXPECT_EQ(e.ErrorText,
              QStringLiteral("Error during evaluation of method GetPropertyMethod in property "
                             "'TestBase.Broken'\r\nName of Class: TTestObject\r\nName of Factory: "
                             "TestBase\r\n\r\nMessage: cannot read"));
}

TEST_F(QuilAOTest, BoundPropertyMethodsComeBeforeTheGetterAndAfterTheSetter)
{
    auto object = Create<TTestObject>(QStringLiteral("TestMethods"));
    com::Ptr<IQuilAOProperty> name = object->GetMemberList()->GetProperty(PropertyIndex(*object, "Name"));
    auto* property = dynamic_cast<TQuilAOProperty*>(name.get());
    QString written;
    property->SetGetPropertyMethod([](TQuilAO*, QuilAOVariant& value) { value = Str("from method"); });
    property->SetSetPropertyMethod(
        [&](TQuilAO*, const QuilAOVariant& value) { written = QuilAOVariantText(value); });
    EXPECT_EQ(object->GetStringByName(QStringLiteral("Name")), QStringLiteral("from method"));
    object->SetStringByName(QStringLiteral("Name"), QStringLiteral("x"));
    EXPECT_EQ(object->Name, QStringLiteral("x")) << "the setter handler wins";
    EXPECT_TRUE(written.isEmpty());
    property->SetSetter(nullptr, nullptr);
    object->SetStringByName(QStringLiteral("Name"), QStringLiteral("y"));
    EXPECT_EQ(written, QStringLiteral("y"));
}

// --- dynamic values ---

TEST_F(QuilAOTest, DynamicPropertiesKeepTheirValuesPerObject)
{
    auto a = Create<TTestObject>();
    auto b = Create<TTestObject>();

    // Never written: the declared type with an empty value.
    QuilAOVariant memo = Read(*a, QStringLiteral("Memo"));
    EXPECT_EQ(memo.Type, QuilAOType::String);
    EXPECT_TRUE(memo.AnsiValue.isEmpty());
    EXPECT_EQ(Read(*a, QStringLiteral("Flag")).Type, QuilAOType::Boolean);

    a->SetStringByName(QStringLiteral("Memo"), QStringLiteral("note"));
    a->SetBooleanByName(QStringLiteral("Flag"), true);
    EXPECT_EQ(a->GetStringByName(QStringLiteral("Memo")), QStringLiteral("note"));
    EXPECT_TRUE(a->GetBooleanByName(QStringLiteral("Flag")));
    EXPECT_EQ(b->GetStringByName(QStringLiteral("Memo")), QString());
    EXPECT_FALSE(b->GetBooleanByName(QStringLiteral("Flag")));

    // The stored record keeps its declared type; a wide text given to a String keeps its text.
    a->SetPropertyValueByName(QStringLiteral("Memo"), Wide(QStringLiteral("wide")));
    QuilAOVariant stored;
    a->GetDynamicValue(PropertyIndex(*a, "Memo"), stored);
    EXPECT_EQ(stored.Type, QuilAOType::String);
    EXPECT_EQ(a->GetStringByName(QStringLiteral("Memo")), QStringLiteral("wide"));

    QuilAOVariant byDynamicIndex;
    a->GetDynamicValueByDynamicIndex(1, byDynamicIndex);
    EXPECT_EQ(byDynamicIndex.Type, QuilAOType::Boolean);
    EXPECT_TRUE(byDynamicIndex.BooleanValue());
}

TEST_F(QuilAOTest, DynamicValuesOutsideTheDynamicListAreRefused)
{
    auto object = Create<TTestObject>();
    QuilAOVariant value;
    QuilAO_Exception notDynamic =
        Raised([&] { object->GetDynamicValue(PropertyIndex(*object, "Plain"), value); });
    EXPECT_EQ(notDynamic.ErrorText, QStringLiteral("Id override property is out of range!"));
    EXPECT_EQ(notDynamic.Details, QStringLiteral("Override property with ID -1 doesn't exist"));

    object->GetMemberList()->GetProperty(PropertyIndex(*object, "Memo"))->Remove();
    QuilAO_Exception deleted = Raised([&] { object->GetDynamicValue(8, value); });
    EXPECT_EQ(deleted.ErrorText, QStringLiteral("Index out of bounds"));
    EXPECT_EQ(deleted.Details, QStringLiteral("Dynamic property is out of bounds"));
}

TEST_F(QuilAOTest, PackagePropertiesStartWithTheirDefaultValueInTheDeclaredType)
{
    auto object = Create<TTestObject>(QStringLiteral("TestDefaults"));
    com::Ptr<IQuilAOExtProperty> property = object->GetMemberList()->NewExtProperty();
    property->SetName(QStringLiteral("Size"));
    com::Query<_IQuilAOProperty>(property)->SetDataType(QuilAOType::Integer);
    property->SetDefaultValue(VARIANT::Bstr(QStringLiteral("12")));
    EXPECT_EQ(property->GetDynamicIndex(), 2);

    QuilAOVariant size = Read(*object, QStringLiteral("Size"));
    EXPECT_EQ(size.Type, QuilAOType::Integer) << "the type goes back to the declared one";
    EXPECT_EQ(size.WideValue, QStringLiteral("12")) << "the converted value fields stay";
}

TEST_F(QuilAOTest, ClassesWithMoreThan255PropertiesReachEveryProperty)
{
    TTestWideFactory::Count = 300;
    auto object = Create<TTestWide>(QStringLiteral("TestWide300"));
    ASSERT_EQ(object->GetPropertyCount(), 303);
    const int last = PropertyIndex(*object, "P299");
    EXPECT_EQ(last, 302);
    object->SetIntegerValue(last, 299);
    object->SetIntegerValue(PropertyIndex(*object, "P43"), 43); // 46 = 302 - 256: the byte-wide index
    QuilAOVariant value;
    object->GetPropertyValueByIndex(last, value);
    EXPECT_EQ(value.IntValue, 299);
    object->GetPropertyValueByIndex(PropertyIndex(*object, "P43"), value);
    EXPECT_EQ(value.IntValue, 43);
    EXPECT_EQ(object->GetMemberList()->GetProperty(last)->GetDynamicIndex(), 299);
}

// --- calls ---

TEST_F(QuilAOTest, CallsRunTheMemberThatFitsTheParameters)
{
    auto leaf = Create<TTestLeaf>();
    TQuilAOVariantList params;
    QuilAOVariant result;

    params[0] = Str("x");
    leaf->CallFunction(QStringLiteral("find"), params, result);
    EXPECT_EQ(leaf->LastCall, QStringLiteral("Find(AName)"));
    EXPECT_EQ(QuilAOVariantText(result), QStringLiteral("found x"));

    params[0] = Int(4);
    leaf->CallFunction(QStringLiteral("Find"), params, result);
    EXPECT_EQ(leaf->LastCall, QStringLiteral("Find(AIndex)"));
    EXPECT_EQ(result.IntValue, 40);

    params[0] = Int(2);
    params[1] = Int(3);
    leaf->CallFunction(QStringLiteral("Sum"), params, result);
    EXPECT_EQ(result.IntValue, 5);

    // A first record that is Empty passes no arguments, whatever follows.
    TQuilAOVariantList none;
    none[1] = Int(9);
    leaf->CallProcedure(QStringLiteral("Touch"), none);
    EXPECT_EQ(leaf->LastCall, QStringLiteral("Touch"));
    EXPECT_EQ(leaf->Counter, 1);
    EXPECT_EQ(leaf->LastParams[1].IntValue, 9) << "the handler gets a copy of the records as given";

    // A Dispatch parameter takes Null.
    TQuilAOVariantList null;
    null[0].Type = QuilAOType::Null;
    leaf->CallFunction(QStringLiteral("Describe"), null, result);
    EXPECT_EQ(QuilAOVariantText(result), QStringLiteral("nothing"));
}

TEST_F(QuilAOTest, CallsThatFindNoMemberRaiseTheMemberErrors)
{
    auto leaf = Create<TTestLeaf>();
    TQuilAOVariantList params;
    QuilAOVariant result;
    QuilAO_Exception missing = Raised([&] { leaf->CallFunction(QStringLiteral("Missing"), params, result); });
    EXPECT_EQ(missing.ErrorText, QStringLiteral("Member of Class has not been found!"));
    EXPECT_EQ(missing.Details,
              QStringLiteral("Member Missing has not been found in QuilAO Class TTestLeaf."));

    params[0] = Int(1);
    QuilAO_Exception count = Raised([&] { leaf->CallFunction(QStringLiteral("Sum"), params, result); });
    EXPECT_EQ(count.ErrorText, QStringLiteral("Invalid number or type of parameters!"));
    EXPECT_EQ(count.Details,
              QStringLiteral("When calling member Sum of the QuilAO class TTestLeaf, number or "
                             "parameter type does not match."));

    QuilAO_Exception property =
        Raised([&] { leaf->CallFunction(QStringLiteral("Name"), TQuilAOVariantList{}, result); });
    EXPECT_EQ(property.ErrorText, QStringLiteral("Invalid number or type of parameters!"));

    QuilAO_Exception other =
        Raised([] { RaiseMemberError(-7, QStringLiteral("X"), QStringLiteral("TFoo")); });
    EXPECT_EQ(other.ErrorText, QStringLiteral("Uknown error!"));
    EXPECT_EQ(other.Details, QStringLiteral("Unknown error during calling the X member of class TFoo."));
}

TEST_F(QuilAOTest, SupportsPropertyAndPropertyValueByNameAnswerFromTheProperties)
{
    auto object = Create<TTestObject>();
    struct Case {
        const char* name;
        bool supported;
    };
    for (const Case& c : {Case{"name", true}, Case{"COUNTER", true}, Case{"Owner", true}, Case{"Find", false},
                          Case{"Touch", false}, Case{"Nothing", false}}) {
        TQuilAOVariantList params;
        params[0] = Wide(QString::fromLatin1(c.name));
        QuilAOVariant result;
        object->CallFunction(QStringLiteral("SupportsProperty"), params, result);
        EXPECT_EQ(result.Type, QuilAOType::Boolean);
        EXPECT_EQ(result.BooleanValue(), c.supported) << c.name;
    }

    object->Name = QStringLiteral("Gamma");
    TQuilAOVariantList params;
    params[0] = Str("Name");
    QuilAOVariant result;
    object->CallFunction(QStringLiteral("PropertyValueByName"), params, result);
    EXPECT_EQ(QuilAOVariantText(result), QStringLiteral("Gamma"));
}

TEST_F(QuilAOTest, ScriptsAddMembersToTheWholeClass)
{
    TestWrappers wrappers;
    auto a = Create<TTestObject>();
    auto b = Create<TTestObject>();
    TQuilAOVariantList params;
    QuilAOVariant result;

    params[0] = Str("Added");
    a->CallFunction(QStringLiteral("RegisterFunction"), params, result);
    auto* wrapper = dynamic_cast<TTestWrapper*>(result.DispatchValue.get());
    ASSERT_TRUE(wrapper);
    com::Ptr<IQuilAOMember> function = com::Query<IQuilAOMember>(wrapper->GetWrapped());
    EXPECT_EQ(function->GetKind(), QuilAOMemberKind::ExtFunction);
    EXPECT_EQ(function->GetName(), QStringLiteral("Added"));
    EXPECT_GE(GlobalQuilAOManager->FindMemberIdByName(b.get(), QStringLiteral("Added"), 0), 0)
        << "every object of the class sees it";

    params[0] = Str("Extra");
    a->CallFunction(QStringLiteral("RegisterProperty"), params, result);
    wrapper = dynamic_cast<TTestWrapper*>(result.DispatchValue.get());
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->Instance, a.get());
    auto* property = dynamic_cast<TQuilAOExtProperty*>(wrapper->GetWrapped().get());
    ASSERT_TRUE(property);
    EXPECT_TRUE(property->GetExtraFlag());
    b->SetPropertyValueByName(QStringLiteral("Extra"), Str("b's"));
    // Declared with no data type yet: the value the object keeps has type 0 and reads as no text.
    EXPECT_EQ(b->GetStringByName(QStringLiteral("Extra")), QString());

    // Overriding a function's name answers a wrapper of nothing.
    params[0] = Str("Find");
    a->CallFunction(QStringLiteral("OverrideProperty"), params, result);
    wrapper = dynamic_cast<TTestWrapper*>(result.DispatchValue.get());
    ASSERT_TRUE(wrapper);
    EXPECT_FALSE(wrapper->GetWrapped());

    params[0] = Str("Nothing");
    QuilAO_Exception unknown =
        Raised([&] { a->CallFunction(QStringLiteral("OverrideProperty"), params, result); });
    EXPECT_EQ(unknown.ErrorText, QStringLiteral("Invalid name of property \"Nothing\"."));
    EXPECT_EQ(unknown.MemberName, QByteArray("Nothing"));
    EXPECT_EQ(unknown.ErrorClassName, QByteArray("TestBase"));
}

TEST_F(QuilAOTest, AnOverrideByScriptCopiesTheNativePropertyAndWinsTheLookUp)
{
    TestWrappers wrappers;
    auto object = Create<TTestObject>(QStringLiteral("TestScriptOverride"));
    TQuilAOVariantList params;
    params[0] = Str("counter");
    QuilAOVariant result;
    object->CallFunction(QStringLiteral("OverrideProperty"), params, result);
    const int id = GlobalQuilAOManager->FindMemberIdByName(object.get(), QStringLiteral("Counter"), 0);
    com::Ptr<IQuilAOMember> member = object->GetMemberList()->GetMember(id);
    EXPECT_EQ(member->GetKind(), QuilAOMemberKind::ExtProperty);
    com::Ptr<IQuilAOProperty> copy = com::Query<IQuilAOProperty>(member);
    EXPECT_TRUE(copy->GetReadOnly());
    EXPECT_EQ(copy->GetCaption(), QStringLiteral("Counter")) << "an empty caption copies the name";
    EXPECT_EQ(copy->GetDataType(), QuilAOType::Integer);

    // Without script code, the copy reads through the native getter it took over.
    object->Counter = 3;
    QuilAOVariant value;
    object->GetPropertyValueByIndex(copy->GetPropertyIndex(), value);
    EXPECT_EQ(value.IntValue, 3);
}

// --- package code behind members ---

TEST_F(QuilAOTest, PackagePropertiesRunTheirGetterAndSetterCode)
{
    auto object = Create<TTestObject>(QStringLiteral("TestExtCode"));
    com::Ptr<IQuilAOExtProperty> property = object->GetMemberList()->NewExtProperty();
    property->SetName(QStringLiteral("Computed"));
    com::Query<_IQuilAOProperty>(property)->SetDataType(QuilAOType::Integer);
    com::Ptr<TTestSource> getter = Create<TTestSource>(405);
    getter->Answer = VARIANT::I4(21);
    com::Ptr<TTestSource> setter = Create<TTestSource>(406);
    auto* own = dynamic_cast<TQuilAOExtProperty*>(property.get());
    own->SetGetterSource(getter.get());
    own->SetSetterSource(setter.get());

    QuilAOVariant value = Read(*object, QStringLiteral("Computed"));
    EXPECT_EQ(getter->Calls, 1);
    EXPECT_EQ(getter->LastObject, object->GetDispatch().get());
    EXPECT_EQ(value.Type, QuilAOType::Integer);
    EXPECT_EQ(value.IntValue, 21);

    object->SetPropertyValueByName(QStringLiteral("Computed"), Int(5));
    EXPECT_EQ(setter->Calls, 1);
    ASSERT_EQ(setter->LastArgumentTypes, std::vector<VARTYPE>{VT_I4});
    EXPECT_EQ(setter->LastFirstArgument.IntValue, 5);

    // Without external code allowed, the value that the object keeps is used.
    object->SetPropertyValue(property->GetPropertyIndex(), Int(8), false);
    EXPECT_EQ(setter->Calls, 1);
    object->GetPropertyValue(property->GetPropertyIndex(), false, value);
    EXPECT_EQ(getter->Calls, 1);
    EXPECT_EQ(value.IntValue, 8);

    // A source that names no function is not run.
    getter->SetSource(QByteArray());
    value = Read(*object, QStringLiteral("Computed"));
    EXPECT_EQ(getter->Calls, 1);
    EXPECT_EQ(value.IntValue, 8);
}

TEST_F(QuilAOTest, PackageFunctionsRunTheirBodyWithTheArguments)
{
    auto object = Create<TTestObject>(QStringLiteral("TestExtBody"));
    com::Ptr<IQuilAOExtFunction> function = object->GetMemberList()->NewExtFunction();
    function->SetName(QStringLiteral("Twice"));
    dynamic_cast<TQuilAOInvokeMember*>(function.get())
        ->AddParam(QStringLiteral("A"))
        ->SetDataType(QuilAOType::Integer);
    com::Ptr<TTestSource> body = Create<TTestSource>(407);
    body->Answer = VARIANT::Bstr(QStringLiteral("done"));
    com::Query<_IQuilAOExtInvokeMember>(function)->SetSource(body.get());

    TQuilAOVariantList params;
    params[0] = Int(6);
    QuilAOVariant result;
    object->CallFunction(QStringLiteral("Twice"), params, result);
    EXPECT_EQ(body->Calls, 1);
    EXPECT_EQ(body->LastFirstArgument.IntValue, 6);
    EXPECT_EQ(result.Type, QuilAOType::WideString);
    EXPECT_EQ(result.WideValue, QStringLiteral("done"));
}

namespace {

// Answers "Scripted" through its own dispatch, as a package member of that name would.
class TScriptedObject : public TTestObject {
public:
    using TTestObject::TTestObject;
    HRESULT GetIDsOfNames(const IID&, const QString* names, std::uint32_t, LCID, DISPID* ids) override
    {
        *ids = names[0] == QStringLiteral("Scripted") ? 1002 : DISPID_UNKNOWN;
        return *ids == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    HRESULT Invoke(DISPID, const IID&, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* info, std::uint32_t*) override
    {
        RunningDuringCall = FactoryOf(this)->RunningMethodNames();
        for (std::uint32_t i = 0; i < params->cArgs; ++i)
            ArgumentTypes.push_back(params->rgvarg[i].vt);
        if (Fail) {
            info->bstrSource = QStringLiteral("Package X");
            info->bstrDescription = QStringLiteral("it broke");
            return DISP_E_EXCEPTION;
        }
        *result = VARIANT::I4(77);
        return S_OK;
    }
    static TQuilAOFactory* FactoryOf(TQuilAO* object)
    {
        return dynamic_cast<TQuilAOFactory*>(object->GetClassDef()->GetFactory().get());
    }
    bool Fail = false;
    QStringList RunningDuringCall;
    std::vector<VARTYPE> ArgumentTypes;
};

} // namespace

TEST_F(QuilAOTest, ANativeCallIsOfferedToAScriptOfTheSameName)
{
    auto object = Create<TScriptedObject>(QStringLiteral("TestScripted"));
    TQuilAOFactory* factory = TScriptedObject::FactoryOf(object.get());
    rScriptingParams call;
    call.Object = object.get();
    call.Params[0] = Int(1);
    call.Params[1] = Str("two");
    QuilAOVariant result;

    TQuilAO::InvokeScriptMethod(factory, QStringLiteral("Scripted"), call, result);
    EXPECT_EQ(object->RunningDuringCall, QStringList{QStringLiteral("Scripted")});
    EXPECT_TRUE(factory->RunningMethodNames().isEmpty());
    EXPECT_EQ(object->ArgumentTypes, (std::vector<VARTYPE>{VT_BSTR, VT_I4})) << "last argument first";
    EXPECT_EQ(result.Type, QuilAOType::Integer);
    EXPECT_EQ(result.IntValue, 77);

    // No script of the name: nothing runs, the result is Empty.
    result = Int(3);
    TQuilAO::InvokeScriptMethod(factory, QStringLiteral("Other"), call, result);
    EXPECT_EQ(result.Type, QuilAOType::Empty);

    // A failing script is logged and shown; the handler gets an empty result.
    auto* port = new rtl::ScriptedUiPort;
    auto old = rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(port));
    const int logged = GlobalLog->GetCount();
    object->Fail = true;
    TQuilAO::InvokeScriptMethod(factory, QStringLiteral("Scripted"), call, result);
    EXPECT_EQ(result.Type, QuilAOType::Empty);
    ASSERT_EQ(GlobalLog->GetCount(), logged + 1);
    EXPECT_EQ(GlobalLog->GetShortText(logged), QStringLiteral("Package X\n\rit broke"));
    EXPECT_EQ(GlobalLog->GetLongText(logged), QStringLiteral("it broke"));
    EXPECT_EQ(GlobalLog->GetCategory(logged), 1005);
    EXPECT_EQ(GlobalLog->GetMessageType(logged), 4);
    ASSERT_EQ(port->Asked().size(), 1u);
    EXPECT_EQ(port->Asked()[0].text, QStringLiteral("Description : it broke\r\nSource : Package X"));
    EXPECT_TRUE(factory->RunningMethodNames().isEmpty());
    rtl::SetUiPort(std::move(old));
}

// --- calls in a thread ---

namespace {

struct ThreadCall {
    TQuilAO* target = nullptr;
    QString name;
    int callKind = -1;
};
ThreadCall g_threadCall;

std::int32_t RecordThreadCall(TQuilAO* target, const QString& name, const TQuilAOVariantList&, ICallBack*,
                              std::int32_t callKind)
{
    g_threadCall = {target, name, callKind};
    return 4242;
}

} // namespace

TEST_F(QuilAOTest, CallsInAThreadGoToTheMethodThread)
{
    auto object = Create<TTestObject>();
    QuilAOHooks().StartMethodThread = nullptr;
    EXPECT_THROW(object->CallFunctionInThread(QStringLiteral("Find"), {}, nullptr), EQuilInternalException);

    QuilAOHooks().StartMethodThread = &RecordThreadCall;
    EXPECT_EQ(object->CallProcedureInThread(QStringLiteral("Touch"), {}, nullptr), 4242);
    EXPECT_EQ(g_threadCall.target, object.get());
    EXPECT_EQ(g_threadCall.name, QStringLiteral("Touch"));
    EXPECT_EQ(g_threadCall.callKind, 1);
    object->CallFunctionInThread(QStringLiteral("Find"), {}, nullptr);
    EXPECT_EQ(g_threadCall.callKind, 0);
    QuilAOHooks().StartMethodThread = nullptr;
}

// --- the object itself ---

namespace {

// Takes a reference to itself and gives it back while it is being made.
class TSelfReferencing : public TTestObject {
public:
    TSelfReferencing()
    {
        com::Ptr<IQuilAO> self(static_cast<IQuilAO*>(this));
        CountInside = RefCount();
    }
    void Initialize() override
    {
        TTestObject::Initialize();
        com::Ptr<IQuilAO> self(static_cast<IQuilAO*>(this));
    }
    ~TSelfReferencing() override { *Destroyed = true; }
    int CountInside = 0;
    bool* Destroyed = &g_destroyed;
    static inline bool g_destroyed = false;
};

} // namespace

TEST_F(QuilAOTest, ReferencesTakenWhileTheObjectIsMadeCannotDestroyIt)
{
    TSelfReferencing::g_destroyed = false;
    {
        com::Ptr<TSelfReferencing> object = Create<TSelfReferencing>();
        EXPECT_FALSE(TSelfReferencing::g_destroyed);
        EXPECT_EQ(object->RefCount(), 1);
        com::Ptr<IQuilAO> second(static_cast<IQuilAO*>(object.get()));
        EXPECT_EQ(object->RefCount(), 2);
    }
    EXPECT_TRUE(TSelfReferencing::g_destroyed);
}

TEST_F(QuilAOTest, TheObjectAnswersItsClassDefinitionAndItsInterfaces)
{
    auto object = Create<TTestObject>();
    com::Ptr<IQuilAOClassDef> classDef = com::Query<IQuilAOClassDef>(static_cast<IQuilAO*>(object.get()));
    EXPECT_EQ(classDef, object->GetClassDef());
    EXPECT_TRUE(com::Query<IDispatch>(static_cast<IQuilAO*>(object.get())));
    EXPECT_TRUE(com::Query<IQuilAOExt>(static_cast<IQuilAO*>(object.get())));
    EXPECT_TRUE(com::Query<IPropertyList>(static_cast<IQuilAO*>(object.get())));
    EXPECT_TRUE(com::Query<ISupportErrorInfo>(static_cast<IQuilAO*>(object.get())));
    EXPECT_EQ(object->GetClassNameVariant().bstrVal, QStringLiteral("TestBase"));
    EXPECT_FALSE(object->CreateClassDefStruct()) << "no structures without their builder";

    TQuilAO* companionLink = object.get();
    object->SetCompanion(&companionLink);
    object = nullptr;
    EXPECT_EQ(companionLink, nullptr);
}

// --- wrappers ---

namespace {

struct IUnrelated : virtual IUnknown {
    ZMR_INTERFACE("{6F0C2B1E-93A4-4D57-8E21-B0C4D6E8F135}")
};

class TNamedThing : public TQuilAOSerializableWrappableObject {
public:
    QString GetWrapperClass() const override { return QStringLiteral("TQuilAOParamDefWrapper"); }
};

} // namespace

TEST_F(QuilAOTest, WrappersReachTheWrappedObject)
{
    com::Ptr<TNamedThing> thing = Create<TNamedThing>();
    thing->SetName(QStringLiteral("Thing"));
    thing->SetId(com::Guid("{11111111-2222-3333-4444-555555555555}"));

    auto wrapper = Create<TQuilAOSerializableWrapper>(static_cast<IQuilBaseCore*>(thing.get()));
    EXPECT_EQ(wrapper->GetScriptClassName(), QStringLiteral("SerializableQuilAO"));
    EXPECT_EQ(wrapper->GetStringByName(QStringLiteral("Name")), QStringLiteral("Thing"));
    EXPECT_EQ(wrapper->GetStringByName(QStringLiteral("Id")),
              QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    wrapper->SetStringByName(QStringLiteral("Name"), QStringLiteral("Renamed"));
    EXPECT_EQ(thing->GetName(), QStringLiteral("Renamed"));
    wrapper->SetStringByName(QStringLiteral("Id"), QStringLiteral("{AAAAAAAA-2222-3333-4444-555555555555}"));
    EXPECT_EQ(thing->GetId(), com::Guid("{AAAAAAAA-2222-3333-4444-555555555555}"));
    EXPECT_THROW(wrapper->SetStringByName(QStringLiteral("Id"), QStringLiteral("no guid")),
                 rtl::EConvertError);
    EXPECT_EQ(wrapper->GetWrappedSerializationKind(), -1);

    // Interfaces the wrapper lacks come from the wrapped object.
    com::Ptr<INamedObject> named = com::Query<INamedObject>(static_cast<IQuilAO*>(wrapper.get()));
    EXPECT_EQ(com::Identity(named.get()), com::Identity(static_cast<IQuilBaseCore*>(thing.get())));
    com::Ptr<IQuilAOWrapper> asWrapper = com::Query<IQuilAOWrapper>(static_cast<IQuilAO*>(wrapper.get()));
    EXPECT_EQ(com::Identity(asWrapper->GetWrapped().get()),
              com::Identity(static_cast<IQuilBaseCore*>(thing.get())));
}

TEST_F(QuilAOTest, DefinitionsWrapThemselvesForInterfacesTheyLack)
{
    com::Ptr<TNamedThing> thing = Create<TNamedThing>();
    EXPECT_FALSE(com::Query<IDispatch>(static_cast<IQuilBaseCore*>(thing.get())))
        << "no wrapper class registered";
    {
        TestWrappers wrappers;
        com::Ptr<IDispatch> dispatch = com::Query<IDispatch>(static_cast<IQuilBaseCore*>(thing.get()));
        ASSERT_TRUE(dispatch);
        auto* wrapper = dynamic_cast<TTestWrapper*>(dispatch.get());
        ASSERT_TRUE(wrapper);
        EXPECT_EQ(com::Identity(wrapper->GetWrapped().get()),
                  com::Identity(static_cast<IQuilBaseCore*>(thing.get())));
        // An interface neither has: the wrapper asks the object, which must not wrap itself again.
        EXPECT_FALSE(com::Query<IUnrelated>(static_cast<IQuilBaseCore*>(thing.get())));
    }
    EXPECT_EQ(thing->RefCount(), 1) << "the wrappers have gone";
}

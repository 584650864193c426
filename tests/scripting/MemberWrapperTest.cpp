// The wrappers that show member, property and parameter definitions to scripts, and the live list
// of a property's attribute codes.

#include "QuilAOTestClasses.h"
#include "ScriptCall.h"

#include "core/QuilException.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/AttributeList.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAOExtInvokeMemberWrapper.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOMemberWrapper.h"
#include "scripting/QuilAOParamDefWrapper.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/QuilDispInterfacedListProxy.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

using quilaotest::Int;
using quilaotest::Str;
using quilaotest::TTestSource;
using scriptcall::MessageOf;

namespace {

const char* const kWrapperClassNames[] = {"TQuilAOPropertyWrapper",    "TQuilAOExtPropertyWrapper",
                                          "TQuilAOExtFunctionWrapper", "TQuilAOExtProcedureWrapper",
                                          "TQuilAOParamDefWrapper",    "TQuilAOExternalSourceWrapper"};

// --- the host class whose members the tests wrap ---

class THost : public TQuilAOScripting {
public:
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    QString Title = QStringLiteral("first");
};

void TitleGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = Str(dynamic_cast<THost&>(*object).Title);
}

void TitleSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    dynamic_cast<THost&>(*object).Title = QuilAOVariantText(value);
}

void RunHandler(TQuilAOFactory*, rScriptingParams&, QuilAOVariant& result)
{
    result = Int(1);
}

// Key "WrapperTestHost": "Title" (String, stored, attributes 1 and 18), "Memo" (WideString,
// dynamic), "Run" (function of A: String, B: Integer).
class THostFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(THostFactory, TQuilAOScriptingFactory, "WrapperTestHost")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        using namespace QuilAOType;
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property("Title", "{7E1A1C52-0B9E-4C55-9F36-2C0D6B0A1001}", String, &TitleGetter, &TitleSetter)
            .Caption("Heading")
            .Attributes({1, 18});
        r.Property("Memo", "{7E1A1C52-0B9E-4C55-9F36-2C0D6B0A1002}", WideString).Dynamic();
        r.Function("Run", "{7E1A1C52-0B9E-4C55-9F36-2C0D6B0A1003}", &RunHandler)
            .Param("A", String)
            .Param("B", Integer);
    }
};

const TQuilAOFactoryClass* THost::GetQuilAOFactoryClass() const
{
    return &THostFactory::StaticClass();
}

// A source that names the wrapper class of external sources, and a stand-in for that wrapper.
class TNamedSource : public TTestSource {
public:
    using TTestSource::TTestSource;
    QString GetWrapperClass() const override { return QStringLiteral("TQuilAOExternalSourceWrapper"); }
};

com::Ptr<IDispatch> MakeSourceWrapper(IUnknown* wrapped, TQuilAO*)
{
    return com::Ptr<IDispatch>(Create<TQuilAOSerializableWrapper>(wrapped).get());
}

class MemberWrapperTest : public quilaotest::QuilAOTest {
protected:
    void SetUp() override
    {
        QuilAOTest::SetUp();
        RegisterMemberWrapperClasses();
        RegisterQuilAOListProxy();
        host = Create<THost>();
    }

    void TearDown() override
    {
        for (const char* name : kWrapperClassNames)
            RegisterQuilAOWrapperClass(QString::fromLatin1(name), nullptr);
        SetListProxyFactory(nullptr);
        SetFullNameREReader(nullptr);
    }

    com::Ptr<IQuilAOMember> Member(const QString& name)
    {
        com::Ptr<IMemberList> members = host->GetMemberList();
        for (int i = members->GetCount() - 1; i >= 0; --i)
            if (members->GetMember(i)->GetName() == name) return members->GetMember(i);
        ADD_FAILURE() << "no member " << name.toStdString();
        return nullptr;
    }

    // The wrapper a definition makes of itself when it is asked for IDispatch.
    template <class W> com::Ptr<W> WrapperOf(IUnknown* definition)
    {
        com::Ptr<IDispatch> dispatch = com::Query<IDispatch>(definition);
        com::Ptr<W> wrapper(dynamic_cast<W*>(dispatch.get()));
        EXPECT_TRUE(wrapper);
        return wrapper;
    }

    // The wrapper a script gets from a member-adding function of the host.
    template <class W> com::Ptr<W> Registered(const char* function, const QString& name)
    {
        QuilAOVariant result;
        host->CallFunction(QString::fromLatin1(function), {Str(name)}, result);
        EXPECT_EQ(result.Type, QuilAOType::Dispatch);
        com::Ptr<W> wrapper(dynamic_cast<W*>(result.DispatchValue.get()));
        EXPECT_TRUE(wrapper) << function;
        return wrapper;
    }

    com::Ptr<THost> host;
};

std::vector<int> CodesOf(IInterfacedIntegerList* list)
{
    std::vector<int> codes;
    for (int i = 0; i < list->GetCount(); ++i)
        codes.push_back(list->Get(i));
    return codes;
}

} // namespace

TEST_F(MemberWrapperTest, EveryWrapperClassHasItsKeyAndFactoryName)
{
    struct Case {
        com::Ptr<TQuilAO> wrapper;
        const char* key;
        const char* factoryName;
    };
    const Case cases[] = {
        {Create<TQuilAOMemberWrapper>(nullptr), "Member", "TQuilAOMemberWrapperFactory"},
        {Create<TQuilAOPropertyWrapper>(nullptr), "IQuilAOPropertyWrapper", "IQuilAOPropertyWrapper"},
        {Create<TQuilAOExtPropertyWrapper>(nullptr), "ExternalProperty", "TQuilAOExtPropertyWrapperFactory"},
        {Create<TQuilAOExtInvokeMemberWrapper>(nullptr), "ExtInvokeMember",
         "TQuilAOExtInvokeMemberWrapperFactory"},
        {Create<TQuilAOExtMethodWrapper>(nullptr), "ExternalMethod", "TQuilAOExtMethodWrapperFactory"},
        {Create<TQuilAOExtProcedureWrapper>(nullptr), "ExternalProcedure",
         "TQuilAOExtProcedureWrapperFactory"},
        {Create<TQuilAOExtFunctionWrapper>(nullptr), "ExternalFunction", "TQuilAOExtFunctionWrapperFactory"},
        {Create<TQuilAOParamDefWrapper>(nullptr), "ParamDef", "TQuilAOParamDefWrapperFactory"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.wrapper->GetScriptClassName(), QString::fromLatin1(c.key));
        com::Ptr<IQuilAOClassDef> classDef = c.wrapper->GetClassDef();
        EXPECT_EQ(classDef->GetFactoryName(), QString::fromLatin1(c.factoryName)) << c.key;
        EXPECT_TRUE(dynamic_cast<TQuilAOPermanentClassDef*>(classDef.get())) << c.key;
    }
}

TEST_F(MemberWrapperTest, APropertyWrapperAnswersItsDefinition)
{
    const com::Ptr<IQuilAOMember> title = Member("Title");
    auto wrapper = WrapperOf<TQuilAOPropertyWrapper>(title.get());
    ASSERT_TRUE(wrapper);

    EXPECT_EQ(wrapper->GetStringByName("Name"), QStringLiteral("Title"));
    EXPECT_EQ(wrapper->GetStringByName("Id"), QStringLiteral("{7E1A1C52-0B9E-4C55-9F36-2C0D6B0A1001}"));
    EXPECT_EQ(wrapper->GetStringByName("DataType"), QStringLiteral("String"));
    QuilAOVariant caption;
    wrapper->GetPropertyValueByName("Caption", caption);
    EXPECT_EQ(caption.Type, QuilAOType::WideString);
    EXPECT_EQ(caption.WideValue, QStringLiteral("Heading"));
    EXPECT_EQ(wrapper->GetKind(), QuilAOMemberKind::Property);

    QuilAOVariant answer;
    wrapper->CallFunction("IsAttributeSet", {Int(1)}, answer);
    EXPECT_TRUE(answer.BooleanValue());
    wrapper->CallFunction("IsAttributeSet", {Int(2)}, answer);
    EXPECT_FALSE(answer.BooleanValue());

    QuilAOVariant attributes;
    wrapper->GetPropertyValueByName("Attributes", attributes);
    ASSERT_EQ(attributes.Type, QuilAOType::List);
    com::Ptr<IInterfacedIntegerList> codes = com::Query<IInterfacedIntegerList>(attributes.ListValue);
    ASSERT_TRUE(codes);
    EXPECT_EQ(CodesOf(codes.get()), (std::vector<int>{1, 18}));

    // The caption of a native property belongs to its registration.
    EXPECT_EQ(MessageOf<EInvalidCast>([&] { wrapper->SetStringByName("Caption", "Other"); }),
              "Invalid class typecast");
    EXPECT_EQ(com::Query<IQuilAOProperty>(title)->GetCaption(), QStringLiteral("Heading"));
}

TEST_F(MemberWrapperTest, WrapperMembersAreRegisteredWithTheirFixedIds)
{
    auto wrapper = WrapperOf<TQuilAOPropertyWrapper>(Member("Title").get());
    ASSERT_TRUE(wrapper);
    com::Ptr<IMemberList> members = wrapper->GetMemberList();
    struct Case {
        const char* name;
        const char* id;
        bool inherited;
    };
    for (const Case& c : {Case{"UnRegister", "{EE919963-95A5-4877-BFD0-857A2AD8525D}", true},
                          Case{"GetValue", "{1BC91F5E-A208-423A-A75D-0C80EA114B89}", false},
                          Case{"Attributes", "{51C26544-73B5-467D-8747-C23A36BF665B}", false}}) {
        const int index = members->IndexOfId(MemberGuid(QString::fromLatin1(c.id)));
        ASSERT_GE(index, 0) << c.name;
        EXPECT_EQ(members->GetMember(index)->GetName(), QString::fromLatin1(c.name));
        EXPECT_EQ(members->GetMember(index)->GetInherited(), c.inherited) << c.name;
    }
    // The id given for "IsAttributeSet" is no GUID text: its name-based GUID stands for it.
    const int isSet =
        members->IndexOfId(com::NameGuid(QStringLiteral("{338D43DE-7F4B-4067-B05F-D7572715VUZ1}")));
    ASSERT_GE(isSet, 0);
    EXPECT_EQ(members->GetMember(isSet)->GetName(), QStringLiteral("IsAttributeSet"));
    // "Id" is read-only for scripts and stored.
    const com::Ptr<IQuilAOProperty> id = com::Query<IQuilAOProperty>(
        members->GetMember(members->IndexOfId(MemberGuid("{8AE4AA0A-4EF3-42D7-BBDE-0358551F8375}"))));
    ASSERT_TRUE(id);
    EXPECT_TRUE(id->GetReadOnly());
    EXPECT_TRUE(id->HasAttribute(1));
}

TEST_F(MemberWrapperTest, NameAndIdWriteThroughToTheMember)
{
    const com::Ptr<IQuilAOMember> memo = Member("Memo");
    auto wrapper = WrapperOf<TQuilAOPropertyWrapper>(memo.get());
    ASSERT_TRUE(wrapper);
    wrapper->SetStringByName("Name", "Note");
    EXPECT_EQ(memo->GetName(), QStringLiteral("Note"));
    EXPECT_TRUE(host->SupportsProperty("note"));

    // The loader writes the stored id through the read-only property's handler.
    const GUID fresh = com::CreateGuid();
    wrapper->SetStringByName("Id", com::GuidToString(fresh));
    EXPECT_EQ(memo->GetId(), fresh);
    EXPECT_EQ(MessageOf<rtl::EConvertError>([&] { wrapper->SetStringByName("Id", "{not a guid}"); }),
              "'{not a guid}' is not a valid GUID value");
    EXPECT_EQ(memo->GetId(), fresh);

    // "UnRegister" leaves the member where it is.
    wrapper->CallProcedure("UnRegister", {});
    EXPECT_TRUE(host->SupportsProperty("Note"));
}

TEST_F(MemberWrapperTest, GetValueReadsTheValueAnObjectKeepsForADynamicProperty)
{
    host->SetStringByName("Memo", "kept by the host");
    auto other = Create<THost>();
    auto memo = WrapperOf<TQuilAOPropertyWrapper>(Member("Memo").get());
    ASSERT_TRUE(memo);
    QuilAOVariant value;
    memo->CallFunction("GetValue", {QuilAODispatchValue(host.get())}, value);
    EXPECT_EQ(value.Type, QuilAOType::WideString);
    EXPECT_EQ(value.WideValue, QStringLiteral("kept by the host"));
    memo->CallFunction("GetValue", {QuilAODispatchValue(other.get())}, value);
    EXPECT_EQ(value.WideValue, QString());

    auto title = WrapperOf<TQuilAOPropertyWrapper>(Member("Title").get());
    ASSERT_TRUE(title);
    EXPECT_EQ(MessageOf<QuilAO_Exception>(
                  [&] { title->CallFunction("GetValue", {QuilAODispatchValue(host.get())}, value); }),
              "Function 'GetValue' can be called only on dynamic variables!");
}

TEST_F(MemberWrapperTest, TheAttributeListIsALiveViewOfThePropertysCodes)
{
    const com::Ptr<IQuilAOProperty> title = com::Query<IQuilAOProperty>(Member("Title"));
    auto wrapper = WrapperOf<TQuilAOPropertyWrapper>(title.get());
    ASSERT_TRUE(wrapper);
    com::Ptr<IInterfacedIntegerList> codes = wrapper->GetAttributes();
    com::Ptr<IQuilSerializableList> texts = com::Query<IQuilSerializableList>(codes);
    ASSERT_TRUE(texts);

    EXPECT_EQ(codes->Add(4), 2);
    EXPECT_EQ(codes->Add(1), -1); // present already
    EXPECT_TRUE(title->HasAttribute(4));
    EXPECT_EQ(texts->AddText("34"), 3);
    EXPECT_EQ(texts->GetItemText(3), QStringLiteral("34"));
    EXPECT_EQ(codes->IndexOf(18), 1);
    EXPECT_EQ(MessageOf<rtl::EListError>([&] { codes->Get(4); }), "List index out of bounds (4)");
    // The codes belong to the property: the list cannot take them away.
    codes->Clear();
    codes->Delete(0);
    codes->Exchange(0, 1);
    EXPECT_EQ(CodesOf(codes.get()), (std::vector<int>{1, 18, 4, 34}));
    // A second view sees the same codes.
    EXPECT_EQ(CodesOf(wrapper->GetAttributes().get()), (std::vector<int>{1, 18, 4, 34}));

    // Scripts see it through an integer-list proxy.
    com::Ptr<IDispatch> proxy = com::Query<IDispatch>(codes);
    ASSERT_TRUE(dynamic_cast<TInterfacedIntegerListProxy*>(proxy.get()));
    EXPECT_EQ(scriptcall::IntOf(scriptcall::Call(proxy.get(), "GetCount")), 4);
    EXPECT_EQ(scriptcall::IntOf(scriptcall::Call(proxy.get(), "IndexOf", {VARIANT::I4(4)})), 2);
}

TEST_F(MemberWrapperTest, AnExternalPropertyWrapperEditsWhatAScriptRegistered)
{
    auto wrapper = Registered<TQuilAOExtPropertyWrapper>("RegisterProperty", "Extra");
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->Instance, host.get());
    EXPECT_EQ(wrapper->GetParentDispatch().get(), host->GetDispatch().get());
    const com::Ptr<IQuilAOExtProperty> extra = com::Query<IQuilAOExtProperty>(wrapper->GetWrapped());
    ASSERT_TRUE(extra);
    EXPECT_EQ(wrapper->GetKind(), QuilAOMemberKind::ExtProperty);

    wrapper->SetStringByName("Caption", "Extra Caption");
    EXPECT_EQ(extra->GetCaption(), QStringLiteral("Extra Caption"));
    wrapper->SetStringByName("DataType", "Integer");
    EXPECT_EQ(extra->GetDataType(), QuilAOType::Integer);
    EXPECT_THROW(wrapper->SetStringByName("DataType", "Number"), EQuilInternalException);
    EXPECT_EQ(extra->GetDataType(), QuilAOType::Integer);

    wrapper->SetPropertyValueByName("DefaultValue", Int(7));
    EXPECT_EQ(extra->GetDefaultValue().vt, VT_I4);
    QuilAOVariant defaultValue;
    wrapper->GetPropertyValueByName("DefaultValue", defaultValue);
    EXPECT_EQ(defaultValue.Type, QuilAOType::Integer);
    EXPECT_EQ(defaultValue.IntValue, 7);

    const GUID links = com::CreateGuid();
    wrapper->SetStringByName("TemplateLinksId", com::GuidToString(links));
    EXPECT_EQ(extra->GetReferenceId(), links);
    EXPECT_EQ(wrapper->GetStringByName("TemplateLinksId"), com::GuidToString(links));
    EXPECT_THROW(wrapper->SetStringByName("TemplateLinksId", "links"), rtl::EConvertError);

    auto package = Create<quilaotest::TTestSource>();
    wrapper->SetPackage(package.get());
    EXPECT_EQ(com::Identity(wrapper->GetPackage().get()), com::Identity(package.get()));

    // Every object of the class sees the new property.
    EXPECT_TRUE(Create<THost>()->SupportsProperty("Extra"));
}

TEST_F(MemberWrapperTest, GetterAndSetterScriptsRunForTheInstance)
{
    auto wrapper = Registered<TQuilAOExtPropertyWrapper>("RegisterProperty", "Scripted");
    ASSERT_TRUE(wrapper);
    QuilAOVariant value = Str("untouched");
    wrapper->RunGetter(value); // no getter yet: nothing runs
    EXPECT_EQ(QuilAOVariantText(value), QStringLiteral("untouched"));

    auto getter = Create<TNamedSource>(405);
    getter->Answer = VARIANT::I4(42);
    auto setter = Create<TNamedSource>(406);
    wrapper->GetPropertyValueByName("GetMethod", value);
    EXPECT_EQ(value.Type, QuilAOType::Dispatch);
    EXPECT_FALSE(value.DispatchValue);
    // Scripts hand sources over as their wrappers.
    wrapper->SetPropertyValueByName("GetMethod",
                                    QuilAODispatchValue(Create<TQuilAOWrapper>(getter.get()).get()));
    wrapper->SetPropertyValueByName("SetMethod",
                                    QuilAODispatchValue(Create<TQuilAOWrapper>(setter.get()).get()));
    EXPECT_EQ(com::Identity(wrapper->GetGetterSource().get()), com::Identity(getter.get()));
    EXPECT_EQ(com::Identity(wrapper->GetSetterSource().get()), com::Identity(setter.get()));
    // A dispatch that is no source is refused.
    EXPECT_THROW(wrapper->SetPropertyValueByName("GetMethod", QuilAODispatchValue(host.get())),
                 rtl::EIntfCastError);

    // Read back, a source is its own wrapper (made by the class the source names).
    RegisterQuilAOWrapperClass("TQuilAOExternalSourceWrapper", &MakeSourceWrapper);
    wrapper->GetPropertyValueByName("GetMethod", value);
    auto* sourceWrapper = dynamic_cast<TQuilAOWrapper*>(value.DispatchValue.get());
    ASSERT_TRUE(sourceWrapper);
    EXPECT_EQ(com::Identity(sourceWrapper->GetWrapped().get()), com::Identity(getter.get()));

    wrapper->RunGetter(value);
    EXPECT_EQ(getter->Calls, 1);
    EXPECT_EQ(getter->LastObject, host->GetDispatch().get());
    EXPECT_TRUE(getter->LastArgumentTypes.empty());
    EXPECT_EQ(value.Type, QuilAOType::Integer);
    EXPECT_EQ(value.IntValue, 42);

    wrapper->RunSetter(Str("new text"));
    EXPECT_EQ(setter->Calls, 1);
    EXPECT_EQ(setter->LastObject, host->GetDispatch().get());
    EXPECT_EQ(setter->LastArgumentTypes, std::vector<VARTYPE>{VT_BSTR});
    EXPECT_EQ(QuilAOVariantText(setter->LastFirstArgument), QStringLiteral("new text"));

    // A source that names no function runs nothing.
    setter->SetSource(QByteArray());
    wrapper->RunSetter(Str("again"));
    EXPECT_EQ(setter->Calls, 1);
}

TEST_F(MemberWrapperTest, AFunctionWrapperBuildsParametersResultAndBody)
{
    auto wrapper = Registered<TQuilAOExtFunctionWrapper>("RegisterFunction", "Calc");
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->GetKind(), QuilAOMemberKind::ExtFunction);
    EXPECT_EQ(wrapper->GetName(), QStringLiteral("Calc"));

    QuilAOVariant added;
    wrapper->CallFunction("AddParam", {Str("A")}, added);
    auto* paramA = dynamic_cast<TQuilAOParamDefWrapper*>(added.DispatchValue.get());
    ASSERT_TRUE(paramA);
    paramA->SetStringByName("DataType", "Integer");
    EXPECT_EQ(paramA->GetStringByName("DataType"), QStringLiteral("Integer"));
    EXPECT_EQ(paramA->GetStringByName("Name"), QStringLiteral("A"));
    EXPECT_THROW(paramA->SetStringByName("DataType", "Whole"), EQuilInternalException);
    wrapper->CallFunction("AddParam", {Str("B")}, added);
    EXPECT_EQ(MessageOf<EQuilException>([&] { wrapper->CallFunction("AddParam", {Str("A")}, added); }),
              "Duplicity of parameter!");

    // "Parameters" is the parameter list as scripts see lists, in the order of adding.
    QuilAOVariant parameters;
    wrapper->GetPropertyValueByName("Parameters", parameters);
    auto* list = dynamic_cast<TQuilAOListProxy*>(parameters.DispatchValue.get());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItem(0)->GetName(), QStringLiteral("A"));
    EXPECT_EQ(list->GetItem(1)->GetName(), QStringLiteral("B"));
    const com::Ptr<IQuilAOExtFunction> calc = com::Query<IQuilAOExtFunction>(wrapper->GetWrapped());
    EXPECT_EQ(com::Query<IQuilAOParamDef>(calc->GetParams()->Get(0))->GetDataType(), QuilAOType::Integer);

    // The result: nothing at first, then the definition of the wrapper given.
    QuilAOVariant result;
    wrapper->GetPropertyValueByName("Result", result);
    EXPECT_FALSE(result.DispatchValue);
    auto definition = Create<TQuilAOFunctionResult>();
    definition->SetDataType(QuilAOType::String);
    wrapper->SetPropertyValueByName("Result",
                                    QuilAODispatchValue(WrapperValue(definition.get()).DispatchValue.get()));
    EXPECT_EQ(com::Identity(calc->GetResult().get()),
              com::Identity(static_cast<IQuilAOParamDef*>(definition.get())));
    wrapper->GetPropertyValueByName("Result", result);
    auto* resultWrapper = dynamic_cast<TQuilAOParamDefWrapper*>(result.DispatchValue.get());
    ASSERT_TRUE(resultWrapper);
    EXPECT_EQ(resultWrapper->GetStringByName("DataType"), QStringLiteral("String"));

    // "AddInterface" needs the body; a name is added once.
    EXPECT_THROW(wrapper->CallProcedure("AddInterface", {Str("IFoo")}), QuilAO_Exception);
    auto body = Create<TNamedSource>(407);
    wrapper->SetPropertyValueByName("Method", QuilAODispatchValue(Create<TQuilAOWrapper>(body.get()).get()));
    EXPECT_EQ(com::Identity(calc->GetSource().get()), com::Identity(body.get()));
    wrapper->CallProcedure("AddInterface", {Str("IFoo")});
    wrapper->CallProcedure("AddInterface", {Str("IFoo")});
    wrapper->CallProcedure("AddInterface", {Str("IBar")});
    EXPECT_EQ(body->GetInterfaceNames(), QStringList({"IFoo", "IBar"}));
}

TEST_F(MemberWrapperTest, AProcedureWrapperHasNoResult)
{
    auto wrapper = Registered<TQuilAOExtProcedureWrapper>("RegisterProcedure", "Act");
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->GetKind(), QuilAOMemberKind::ExtProcedure);
    EXPECT_TRUE(wrapper->SupportsProperty("Method"));
    EXPECT_TRUE(wrapper->SupportsProperty("Parameters"));
    EXPECT_FALSE(wrapper->SupportsProperty("Result"));
    EXPECT_TRUE(com::Query<IQuilAOExtMethodWrapper>(static_cast<TQuilAO*>(wrapper.get())));
    EXPECT_FALSE(com::Query<IQuilAOExtFunctionWrapper>(static_cast<TQuilAO*>(wrapper.get())));
}

TEST_F(MemberWrapperTest, OverridingANonPropertyAnswersAWrapperOfNothing)
{
    auto wrapper = Registered<TQuilAOExtPropertyWrapper>("OverrideProperty", "Run");
    ASSERT_TRUE(wrapper);
    EXPECT_FALSE(wrapper->GetWrapped());
    EXPECT_EQ(wrapper->GetKind(), 0);
    EXPECT_EQ(wrapper->GetName(), QString());
    EXPECT_EQ(wrapper->GetId(), GUID());
    EXPECT_THROW(wrapper->SetName("Other"), rtl::EIntfCastError);
    EXPECT_THROW(wrapper->GetCaption(), rtl::EIntfCastError);
    QuilAOVariant answer;
    EXPECT_THROW(wrapper->CallFunction("IsAttributeSet", {Int(1)}, answer), rtl::EIntfCastError);
}

TEST_F(MemberWrapperTest, OverridingAPropertyWrapsACopyThatWinsTheLookUps)
{
    auto wrapper = Registered<TQuilAOExtPropertyWrapper>("OverrideProperty", "Title");
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->GetStringByName("Name"), QStringLiteral("Title"));
    EXPECT_EQ(CodesOf(wrapper->GetAttributes().get()), (std::vector<int>{1, 18}));
    wrapper->SetStringByName("Caption", "Overridden");
    EXPECT_EQ(com::Query<IQuilAOProperty>(Member("Title"))->GetCaption(), QStringLiteral("Overridden"));
}

TEST_F(MemberWrapperTest, WrappersOverNativeMembersAnswerNameKindAndParameters)
{
    const com::Ptr<IQuilAOMember> run = Member("Run");
    auto member = Create<TQuilAOMemberWrapper>(run.get());
    EXPECT_EQ(member->GetName(), QStringLiteral("Run"));
    EXPECT_EQ(member->GetKind(), QuilAOMemberKind::Function);
    EXPECT_EQ(member->GetStringByName("Id"), QStringLiteral("{7E1A1C52-0B9E-4C55-9F36-2C0D6B0A1003}"));
    EXPECT_EQ(com::Identity(com::Query<IQuilBaseCore>(static_cast<TQuilAO*>(member.get())).get()),
              com::Identity(static_cast<IQuilBaseCore*>(member.get())));

    // The parameter list of any invokable member, as scripts see lists.
    auto invoke = Create<TQuilAOExtInvokeMemberWrapper>(run.get());
    QuilAOVariant parameters;
    invoke->GetPropertyValueByName("Parameters", parameters);
    com::Ptr<IDispatch> list = parameters.DispatchValue;
    ASSERT_TRUE(list);
    EXPECT_EQ(scriptcall::IntOf(scriptcall::Get(list.get(), "Count")), 2);
    const scriptcall::Outcome second = scriptcall::Call(list.get(), "GetObject", {VARIANT::I4(1)});
    auto* paramB = dynamic_cast<TQuilAOParamDefWrapper*>(scriptcall::DispatchOf(second));
    ASSERT_TRUE(paramB);
    EXPECT_EQ(paramB->GetStringByName("Name"), QStringLiteral("B"));
    EXPECT_EQ(paramB->GetStringByName("DataType"), QStringLiteral("Integer"));
    // Native members have no package and no body.
    EXPECT_THROW(invoke->GetPackage(), rtl::EIntfCastError);
    QuilAOVariant method;
    EXPECT_THROW(invoke->GetPropertyValueByName("Method", method), QuilAO_Exception);
}

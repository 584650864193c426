// Member and parameter definitions: descriptions, accepted argument types, copies and the hooks
// through which package files store external members.

#include "QuilAOTestClasses.h"

#include "core/QuilException.h"
#include "scripting/QuilAOHooks.h"

using namespace quilaotest;

namespace {

// Members are made for a class definition; these tests need one that stays while they run.
class QuilAOMemberTest : public QuilAOTest {
protected:
    void SetUp() override
    {
        QuilAOTest::SetUp();
        FObject = Create<TTestObject>(QStringLiteral("TestMembers"));
    }
    IAbstractQuilAOClassDef* ClassDef() const { return FObject->GetClassDef().get(); }

    com::Ptr<TQuilAOProperty> NewProperty(const QString& name, std::uint8_t type)
    {
        com::Ptr<TQuilAOProperty> property(New<TQuilAOProperty>(ClassDef()));
        property->SetName(name);
        property->SetDataType(type);
        return property;
    }

    com::Ptr<TTestObject> FObject;
};

com::Ptr<IQuilAOExternalSource> MakeTestSource(std::int32_t kind, IQuilBaseCore*)
{
    return com::Ptr<IQuilAOExternalSource>(Create<TTestSource>(kind, "").get());
}

} // namespace

TEST_F(QuilAOMemberTest, DescriptionsNameKindSignatureAndAccess)
{
    com::Ptr<TQuilAOProperty> readOnly = NewProperty(QStringLiteral("Name"), QuilAOType::String);
    readOnly->SetReadOnly(true);
    EXPECT_EQ(readOnly->GetDescription(), QStringLiteral("Property Name: string  read only"));

    com::Ptr<TQuilAOProperty> writable = NewProperty(QStringLiteral("Size"), QuilAOType::Integer);
    EXPECT_EQ(writable->GetDescription(), QStringLiteral("Property Size: integer "));
    writable->SetWriteOnly(true);
    EXPECT_EQ(writable->GetDescription(), QStringLiteral("Property Size: integer  write only"));
    writable->SetReadOnly(true);
    EXPECT_EQ(writable->GetDescription(), QStringLiteral("Property Size: integer  read only"));

    com::Ptr<TQuilAOExtProperty> external(New<TQuilAOExtProperty>(ClassDef()));
    external->SetName(QStringLiteral("Colour"));
    external->SetDataType(QuilAOType::WideString);
    EXPECT_EQ(external->GetDescription(), QStringLiteral("External Property Colour: widestring "));

    com::Ptr<TQuilAOFunction> function(New<TQuilAOFunction>(ClassDef()));
    function->SetName(QStringLiteral("Find"));
    EXPECT_EQ(function->GetDescription(), QStringLiteral("Function Find"));
    function->AddParam(QStringLiteral("AName"))->SetDataType(QuilAOType::String);
    function->AddParam(QStringLiteral("AFrom"))->SetDataType(QuilAOType::Date);
    EXPECT_EQ(function->GetDescription(), QStringLiteral("Function Find(AName: string, AFrom: date)"));

    com::Ptr<TQuilAOProcedure> procedure(New<TQuilAOProcedure>(ClassDef()));
    procedure->SetName(QStringLiteral("Run"));
    EXPECT_EQ(procedure->GetDescription(), QStringLiteral("Procedure Run"));

    com::Ptr<TQuilAOExtFunction> extFunction(New<TQuilAOExtFunction>(ClassDef()));
    extFunction->SetName(QStringLiteral("Paint"));
    extFunction->AddParam(QStringLiteral("AWhat"))->SetDataType(QuilAOType::Variant);
    EXPECT_EQ(extFunction->GetDescription(), QStringLiteral("External Function  Paint(AWhat: variant)"));
    com::Ptr<TQuilAOExtProcedure> extProcedure(New<TQuilAOExtProcedure>(ClassDef()));
    extProcedure->SetName(QStringLiteral("Clean"));
    EXPECT_EQ(extProcedure->GetDescription(), QStringLiteral("External Procedure  Clean"));
    EXPECT_EQ(extFunction->GetTypeName(), QByteArray("FUNCTION"));
    EXPECT_EQ(extProcedure->GetTypeName(), QByteArray("PROCEDURE"));
}

TEST_F(QuilAOMemberTest, ParametersAcceptArgumentsByTheirDeclaredType)
{
    const VARTYPE byRefVariant = VT_VARIANT | VT_BYREF;
    struct Case {
        std::uint8_t declared;
        VARTYPE argument;
        bool accepted;
    };
    const Case cases[] = {
        {QuilAOType::Integer, VT_I4, true},
        {QuilAOType::Integer, VT_I2, true},
        {QuilAOType::Integer, VT_I8, false},
        {QuilAOType::Integer, VT_R8, false},
        {QuilAOType::Real, VT_R4, true},
        {QuilAOType::Real, VT_DECIMAL, true},
        {QuilAOType::Date, VT_DATE, true},
        {QuilAOType::Boolean, VT_BOOL, true},
        {QuilAOType::String, VT_BSTR, true},
        {QuilAOType::WideString, VT_BSTR, true},
        {QuilAOType::String, VT_I4, false},
        {QuilAOType::Dispatch, VT_DISPATCH, true},
        {QuilAOType::Dispatch, VT_NULL, true},
        {QuilAOType::String, VT_NULL, false},
        {QuilAOType::Variant, VT_I4, false},
        {QuilAOType::Variant, VT_VARIANT, true},
        {QuilAOType::Variant, byRefVariant, true},
        {QuilAOType::Integer, byRefVariant, true},
        {QuilAOType::Integer, VT_I4 | VT_BYREF, false},
    };
    com::Ptr<TQuilAOMethodParamDef> param(New<TQuilAOMethodParamDef>(QStringLiteral("A")));
    for (const Case& c : cases) {
        param->SetDataType(c.declared);
        EXPECT_EQ(param->AcceptsVarType(c.argument), c.accepted)
            << "declared " << int(c.declared) << ", argument " << com::VarTypeName(c.argument).toStdString();
    }
}

TEST_F(QuilAOMemberTest, AParameterNameIsTakenOnceWithItsCase)
{
    com::Ptr<TQuilAOFunction> function(New<TQuilAOFunction>(ClassDef()));
    function->AddParam(QStringLiteral("AName"));
    try {
        function->AddParam(QStringLiteral("AName"));
        FAIL();
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("Duplicity of parameter!"));
        EXPECT_EQ(e.Details, QStringLiteral("Parameter AName already exists."));
        EXPECT_EQ(e.Code, 1002);
        EXPECT_EQ(e.Level, 4);
    }
    EXPECT_NO_THROW(function->AddParam(QStringLiteral("aname")));
    EXPECT_EQ(function->ParamCount(), 2);
}

TEST_F(QuilAOMemberTest, OnlyMembersOfTheirOwnLevelAreStored)
{
    com::Ptr<TQuilAOProperty> stored = NewProperty(QStringLiteral("Stored"), QuilAOType::String);
    stored->AddAttribute(1);
    com::Ptr<TQuilAOProperty> transient = NewProperty(QStringLiteral("Transient"), QuilAOType::String);
    EXPECT_EQ(stored->AddAttribute(1), -1) << "no code twice";

    com::Ptr<TQuilAOFunction> own(New<TQuilAOFunction>(ClassDef()));
    EXPECT_TRUE(own->IsStoredProperty(static_cast<IQuilAOMember*>(stored.get())));
    EXPECT_FALSE(own->IsStoredProperty(static_cast<IQuilAOMember*>(transient.get())));
    own->SetInherited(true);
    EXPECT_FALSE(own->IsStoredProperty(static_cast<IQuilAOMember*>(stored.get())));
}

TEST_F(QuilAOMemberTest, CopiesTakeEverythingThatDefinesTheMember)
{
    QuilAOHooks().CreateExternalSource = &MakeTestSource;
    com::Ptr<TQuilAOExtProperty> source(New<TQuilAOExtProperty>(ClassDef()));
    source->SetName(QStringLiteral("Colour"));
    source->SetId(com::Guid("{21C0B7A4-6E1D-4F35-8B02-97D4E3A1C5F6}"));
    source->SetDataType(QuilAOType::String);
    source->SetReadOnly(true);
    source->AddAttribute(1);
    source->AddAttribute(53);
    source->SetDefaultValue(VARIANT::Bstr(QStringLiteral("red")));
    com::Ptr<TTestSource> getter = Create<TTestSource>(405, "Script1.GetColour");
    source->SetGetterSource(getter.get());

    com::Ptr<TQuilAOExtProperty> target(New<TQuilAOExtProperty>(ClassDef()));
    source->CopyTo(static_cast<IQuilAOMember*>(target.get()));
    EXPECT_EQ(target->GetName(), QStringLiteral("Colour"));
    EXPECT_EQ(target->GetId(), source->GetId());
    EXPECT_EQ(target->GetCaption(), QStringLiteral("Colour"));
    EXPECT_TRUE(target->GetReadOnly());
    EXPECT_EQ(target->GetDataType(), QuilAOType::String);
    EXPECT_EQ(target->GetTypeDef(), source->GetTypeDef()) << "the type definition is shared";
    EXPECT_TRUE(target->HasAttribute(53));
    EXPECT_EQ(target->GetAttributeCount(), 2);
    EXPECT_EQ(target->GetDefaultValue().bstrVal, QStringLiteral("red"));
    com::Ptr<IQuilAOExternalSource> copied = com::Query<IQuilAOExternalSource>(target->GetGetterSource());
    ASSERT_TRUE(copied);
    EXPECT_NE(com::Identity(copied.get()), com::Identity(static_cast<IQuilAOExternalSource*>(getter.get())));
    EXPECT_EQ(copied->GetFunctionName(), QByteArray("Script1.GetColour"));
    EXPECT_FALSE(target->GetSetterSource());

    com::Ptr<TQuilAOExtFunction> function(New<TQuilAOExtFunction>(ClassDef()));
    function->SetName(QStringLiteral("Paint"));
    function->AddParam(QStringLiteral("AWhat"))->SetDataType(QuilAOType::Integer);
    com::Ptr<TQuilAOFunctionResult> result = Create<TQuilAOFunctionResult>();
    result->SetDataType(QuilAOType::Boolean);
    function->SetResult(result.get());
    com::Ptr<TTestSource> body = Create<TTestSource>(407, "Body");
    function->SetSource(body.get());

    com::Ptr<TQuilAOExtFunction> functionCopy(New<TQuilAOExtFunction>(ClassDef()));
    function->CopyTo(static_cast<IQuilAOMember*>(functionCopy.get()));
    ASSERT_EQ(functionCopy->ParamCount(), 1);
    EXPECT_EQ(functionCopy->GetParams()->GetCount(), 1);
    com::Ptr<IQuilAOParamDefList> params = functionCopy->GetParams();
    EXPECT_EQ(params->GetParam(0)->GetDescription(), QStringLiteral("AWhat: integer"));
    EXPECT_NE(params->GetParam(0), function->GetParams()->GetParam(0));
    ASSERT_TRUE(functionCopy->GetResult());
    EXPECT_EQ(functionCopy->GetResult()->GetDataType(), QuilAOType::Boolean);
    EXPECT_EQ(com::Query<IQuilAOExternalSource>(functionCopy->GetSource())->GetFunctionName(),
              QByteArray("Body"));
    QuilAOHooks().CreateExternalSource = nullptr;
}

TEST_F(QuilAOMemberTest, PackageFilesFileSourcesParametersAndResultsAsChildren)
{
    QuilAOHooks().CreateExternalSource = &MakeTestSource;
    com::Ptr<TQuilAOExtProperty> property(New<TQuilAOExtProperty>(ClassDef()));
    EXPECT_EQ(property->GetSerializationKind(), 401);
    EXPECT_EQ(property->GetSerialName(), QStringLiteral("IExternalProperty"));
    com::Ptr<IUnknown> getter = property->CreateChild(405);
    com::Ptr<IUnknown> setter = property->CreateChild(406);
    ASSERT_TRUE(getter);
    ASSERT_TRUE(setter);
    EXPECT_FALSE(property->GetGetterSource()) << "made, not filed yet";
    // A child may arrive as its scripting wrapper.
    auto getterWrapper = Create<TQuilAOSerializableWrapper>(getter.get());
    property->AddChild(static_cast<IQuilAO*>(getterWrapper.get()));
    property->AddChild(setter.get());
    EXPECT_EQ(com::Identity(property->GetGetterSource().get()), com::Identity(getter.get()));
    EXPECT_EQ(com::Identity(property->GetSetterSource().get()), com::Identity(setter.get()));

    com::Ptr<TQuilAOExtFunction> function(New<TQuilAOExtFunction>(ClassDef()));
    function->AddChild(function->CreateChild(410).get());
    function->AddChild(function->CreateChild(411).get());
    function->AddChild(function->CreateChild(407).get());
    EXPECT_EQ(function->ParamCount(), 1);
    EXPECT_TRUE(function->GetResult());
    EXPECT_TRUE(function->GetSource());
    EXPECT_FALSE(function->CreateChild(405));
    QuilAOHooks().CreateExternalSource = nullptr;
}

TEST_F(QuilAOMemberTest, ExternalMembersNameWhatDefinesThemInTheReport)
{
    com::Ptr<TQuilAOExtProcedure> procedure(New<TQuilAOExtProcedure>(ClassDef()));
    procedure->SetName(QStringLiteral("Clean"));
    QStringList lines;
    procedure->WriteReport(lines);
    EXPECT_TRUE(lines.isEmpty());

    com::Ptr<TTestObject> definer = Create<TTestObject>(QStringLiteral("TestDefiner"));
    procedure->SetOwnerObject(static_cast<IQuilAO*>(definer.get()));
    QuilAOHooks().OwnerNameOf = [](IUnknown*) { return QStringLiteral("Owner Model"); };
    procedure->WriteReport(lines);
    QuilAOHooks().OwnerNameOf = nullptr;
    EXPECT_EQ(lines, QStringList{QStringLiteral("Clean;Owner Model")});

    com::Ptr<TQuilAOFunction> native(New<TQuilAOFunction>(ClassDef()));
    native->WriteReport(lines);
    EXPECT_EQ(lines.size(), 1) << "native members report nothing";
}

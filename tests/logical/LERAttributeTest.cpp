// Attributes, data types and domains: the text of a type, the kind of valid values a type gives,
// what ChangeDataType does with each kind of object, and domains that keep their attributes over
// saving and loading.

#include "LERFixtures.h"

#include "logical/LERDomain.h"
#include "model/validvalues/ValidValues.h"

#include "tests/support/TestEnvironment.h"

namespace lertest {
namespace {

using AttributeTest = LogicalTest;

std::int32_t ValuesKind(TLERAttribute* attribute)
{
    const auto values = com::Query<IQuilBase>(attribute->GetValidValues());
    return values ? values->GetObjectType() : 0;
}

com::Ptr<TLERDomain> NewDomain(TLERModel* model, const QString& caption)
{
    const auto object = model->CreateNewObject(LERObjectType::Domain, QString());
    auto domain = com::Ptr<TLERDomain>(dynamic_cast<TLERDomain*>(object->AsObject()));
    domain->SetCaption(caption);
    return domain;
}

TEST_F(AttributeTest, TheTextOfATypeFillsInItsParameters)
{
    const auto model = NewModel();
    const auto entity = NewEntity(model.get());
    const auto attribute = NewAttribute(entity.get());
    const auto numeric = Def->CreateNewObjectByFactory(LERObjectType::DataType, QByteArray(), false, true);
    numeric->SetName(QStringLiteral("Numeric(%P1,%P2)"));
    const auto twice = Def->CreateNewObjectByFactory(LERObjectType::DataType, QByteArray(), false, true);
    twice->SetName(QStringLiteral("Pair(%p1;%P1)"));
    const struct {
        const char* Type;
        const char* Param1;
        const char* Param2;
        const char* Text;
    } cases[] = {
        {"VarChar(%p1)", "20", "", "VarChar(20)"},
        {"Numeric(%P1,%P2)", "10", "2", "Numeric(10,2)"},
        {"Pair(%p1;%P1)", "7", "", "Pair(7;7)"},
        {"Integer", "5", "6", "Integer"},
        {"Float(%p1)", "", "", "Float()"},
        // A parameter is taken as written, also when it looks like a placeholder.
        {"Character(%p1)", "%P2", "x", "Character(%P2)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Type);
        ASSERT_TRUE(attribute->ChangeDataTypeByName(QString::fromLatin1(row.Type)));
        attribute->SetDataTypeParam1(QString::fromLatin1(row.Param1));
        attribute->SetDataTypeParam2(QString::fromLatin1(row.Param2));
        EXPECT_EQ(attribute->GetDataTypeAsText(0), QString::fromLatin1(row.Text));
    }
    EXPECT_FALSE(attribute->ChangeDataTypeByName(QStringLiteral("Numeric")));
    EXPECT_EQ(attribute->GetDataTypeAsText(0), QStringLiteral("Character(%P2)"));

    // Through a domain: its own type and parameters; without either, "error".
    const auto domain = NewDomain(model.get(), QStringLiteral("Money"));
    EXPECT_EQ(domain->GetDataTypeAsText(0), QStringLiteral("Bigint"));
    domain->SetDataType(nullptr);
    EXPECT_EQ(domain->GetDataTypeAsText(0), QStringLiteral("error"));
    domain->SetDataType(com::Query<ILERDataType>(numeric).get());
    domain->SetDataTypeParam1(QStringLiteral("12"));
    domain->SetDataTypeParam2(QStringLiteral("4"));
    EXPECT_EQ(domain->GetDataTypeAsText(0), QStringLiteral("Numeric(12,4)"));
    const auto other = NewAttribute(entity.get());
    other->SetDataType(nullptr);
    EXPECT_EQ(other->GetDataTypeAsText(0), QStringLiteral("error"));
    other->SetDomain(domain.get());
    EXPECT_EQ(other->GetDataTypeAsText(0), QStringLiteral("Numeric(12,4)"));
}

TEST_F(AttributeTest, EachDataTypeGivesItsKindOfValidValues)
{
    const auto model = NewModel();
    const auto entity = NewEntity(model.get());
    const auto attribute = NewAttribute(entity.get());
    // The first data type of the (sorted) definition.
    EXPECT_EQ(attribute->GetDataType()->GetName(), QStringLiteral("Bigint"));
    EXPECT_EQ(ValuesKind(attribute.get()), ValidValueObjectType::ValuesInt);
    const auto decimal = Def->CreateNewObjectByFactory(LERObjectType::DataType, QByteArray(), false, true);
    decimal->SetName(QStringLiteral("Decimal"));
    const auto lower = Def->CreateNewObjectByFactory(LERObjectType::DataType, QByteArray(), false, true);
    lower->SetName(QStringLiteral("integer"));
    const struct {
        const char* Type;
        std::int32_t Kind;
    } cases[] = {
        {"Bigint", ValidValueObjectType::ValuesInt},
        {"Byte", ValidValueObjectType::ValuesInt},
        {"Integer", ValidValueObjectType::ValuesInt},
        {"Float(%p1)", ValidValueObjectType::ValuesFloat},
        {"VarChar", ValidValueObjectType::ValuesWStr},
        {"VarChar(%p1)", ValidValueObjectType::ValuesWStr},
        {"Character(%p1)", ValidValueObjectType::ValuesWStr},
        {"Decimal", ValidValueObjectType::ValuesNULL},
        {"integer", ValidValueObjectType::ValuesNULL},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Type);
        ASSERT_TRUE(attribute->ChangeDataTypeByName(QString::fromLatin1(row.Type)));
        EXPECT_EQ(ValuesKind(attribute.get()), row.Kind);
    }
    // Between types of one kind the values stay.
    ASSERT_TRUE(attribute->ChangeDataTypeByName(QStringLiteral("Byte")));
    const auto values = attribute->GetValidValues();
    ASSERT_TRUE(attribute->ChangeDataTypeByName(QStringLiteral("Bigint")));
    EXPECT_EQ(com::Identity(attribute->GetValidValues().get()), com::Identity(values.get()));
    attribute->UpdateValidValues(nullptr);
    EXPECT_EQ(ValuesKind(attribute.get()), ValidValueObjectType::ValuesNULL);
}

TEST_F(AttributeTest, ChangeDataTypeTakesDataTypesAndDomainsOnly)
{
    const auto model = NewModel();
    const auto entity = NewEntity(model.get());
    const auto attribute = NewAttribute(entity.get());
    const auto domain = NewDomain(model.get(), QStringLiteral("Money"));
    domain->SetDataType(DataType(QStringLiteral("Float(%p1)")).get());
    EXPECT_FALSE(attribute->ChangeDataType(nullptr));
    // Another kind of object is refused and changes nothing.
    const auto integer = DataType(QStringLiteral("Integer"));
    ASSERT_TRUE(attribute->ChangeDataType(integer.get()));
    EXPECT_FALSE(attribute->ChangeDataType(entity.get()));
    EXPECT_EQ(com::Identity(attribute->GetDataType().get()), com::Identity(integer.get()));
    // Bound to a domain, the attribute takes its type from the domain.
    ASSERT_TRUE(attribute->ChangeDataType(domain.get()));
    EXPECT_EQ(com::Identity(attribute->GetDomain().get()),
              com::Identity(static_cast<ILERDomain*>(domain.get())));
    EXPECT_EQ(attribute->GetEffectiveDataType()->GetName(), QStringLiteral("Float(%p1)"));
    EXPECT_EQ(domain->GetAttributes()->GetCount(), 1);
    // A data type again leaves the domain.
    ASSERT_TRUE(attribute->ChangeDataType(integer.get()));
    EXPECT_FALSE(attribute->GetDomain());
}

TEST_F(AttributeTest, ADomainBoundByChangeDataTypeSurvivesSavingAndLoading)
{
    const auto model = NewModel();
    const auto entity = NewEntity(model.get(), QStringLiteral("Order"));
    const auto attribute = NewAttribute(entity.get(), QStringLiteral("Total"));
    const auto domain = NewDomain(model.get(), QStringLiteral("Money"));
    domain->SetDataType(DataType(QStringLiteral("Float(%p1)")).get());
    ASSERT_TRUE(attribute->ChangeDataType(domain.get()));
    const QString text = ModelText(model.get());
    const auto loaded = SaveAndLoad(model.get(), testsupport::TempPath(QStringLiteral("domain.zxl")));
    ASSERT_TRUE(loaded);
    const auto loadedEntity = com::Query<ILEREntity>(loaded->GetEntities()->Get(0));
    const auto loadedAttribute = loadedEntity->GetAttribute(0);
    // The repair of a loaded model runs the validity check: the domain stays.
    com::Query<IQuilBaseReferenceUpkeep>(loadedAttribute)->CheckValidity();
    ASSERT_TRUE(loadedAttribute->GetDomain());
    EXPECT_EQ(loadedAttribute->GetDomain()->GetName(), QStringLiteral("Money"));
    EXPECT_EQ(loadedAttribute->GetEffectiveDataType()->GetName(), QStringLiteral("Float(%p1)"));
    EXPECT_EQ(loadedAttribute->GetDomain()->GetAttributes()->GetCount(), 1);
    EXPECT_EQ(ModelText(loaded.get()).toStdString(), text.toStdString());
}

TEST_F(AttributeTest, DeletingItsDomainGivesTheAttributeTheDefaultDataType)
{
    const auto model = NewModel();
    const auto entity = NewEntity(model.get());
    const auto attribute = NewAttribute(entity.get());
    const auto domain = NewDomain(model.get(), QStringLiteral("Money"));
    domain->SetDataType(DataType(QStringLiteral("Float(%p1)")).get());
    ASSERT_TRUE(attribute->ChangeDataType(domain.get()));
    EXPECT_FALSE(attribute->GetDataType());
    domain->Delete();
    EXPECT_FALSE(attribute->GetDomain());
    ASSERT_TRUE(attribute->GetDataType());
    EXPECT_EQ(attribute->GetDataType()->GetName(), QStringLiteral("Bigint"));
    EXPECT_EQ(ValuesKind(attribute.get()), ValidValueObjectType::ValuesInt);
    EXPECT_EQ(model->GetDomains()->GetCount(), 0);
}

TEST_F(AttributeTest, SettingATypeOrADefaultClearsTheDomainSettingADomainNeither)
{
    const auto model = NewModel();
    const auto entity = NewEntity(model.get());
    const auto attribute = NewAttribute(entity.get());
    const auto domain = NewDomain(model.get(), QStringLiteral("Money"));
    const auto value = com::Query<ILERDefault>(model->CreateNewObject(LERObjectType::Default, QString()));
    attribute->SetDefault(value.get());
    attribute->SetDomain(domain.get());
    EXPECT_TRUE(attribute->GetDataType());
    EXPECT_TRUE(attribute->GetDefault());
    attribute->SetDefault(value.get());
    EXPECT_FALSE(attribute->GetDomain());
    attribute->SetDomain(domain.get());
    attribute->SetDataType(DataType(QStringLiteral("Integer")).get());
    EXPECT_FALSE(attribute->GetDomain());
}

TEST_F(AttributeTest, ADefinitionWithoutDataTypesGivesAttributesNone)
{
    const auto empty = Create<TLERModelDef>(nullptr, QByteArray());
    empty->NewId();
    empty->SetName(QStringLiteral("Logical"));
    auto model = Create<TLERModel>(nullptr, QByteArray());
    model->NewId();
    model->SetModelDef(empty.get());
    model->InitNewObject();
    Models.push_back(model);
    EXPECT_FALSE(model->GetDefaultDataType());
    const auto entity = NewEntity(model.get());
    const auto attribute = NewAttribute(entity.get(), QStringLiteral("Loose"));
    ASSERT_TRUE(attribute);
    EXPECT_EQ(entity->GetAttributeCount(), 1);
    EXPECT_FALSE(attribute->GetDataType());
    EXPECT_EQ(ValuesKind(attribute.get()), ValidValueObjectType::ValuesNULL);
    EXPECT_EQ(attribute->GetDataTypeAsText(0), QStringLiteral("error"));
    const auto domain = NewDomain(model.get(), QStringLiteral("Money"));
    EXPECT_FALSE(domain->GetDataType());
    EXPECT_EQ(domain->GetDataTypeAsText(0), QStringLiteral("error"));
    com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(model.get()))->ReleaseTree();
    Models.pop_back();
    com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(empty.get()))->ReleaseTree();
}

} // namespace
} // namespace lertest

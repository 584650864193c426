// Logical model files: every kind of object goes to .zxl and comes back to the same text.

#include "LERFixtures.h"

#include "logical/LERDomain.h"
#include "logical/LERInheritance.h"
#include "logical/LERRule.h"
#include "model/persistence/FormatterBinary.h"
#include "model/persistence/FormatterModelXML.h"

#include "tests/support/TestEnvironment.h"

namespace lertest {
namespace {

using ModelFileTest = LogicalTest;

TEST_F(ModelFileTest, InheritancesAndTheirShapesComeBackAsSaved)
{
    const auto model = NewModel();
    const auto workSpace = NewWorkSpace(model.get(), true);
    const auto parent = NewEntity(model.get(), QStringLiteral("Customer"));
    const auto child = NewEntity(model.get(), QStringLiteral("VipCustomer"));
    ASSERT_TRUE(model->CreateInheritance(parent.get(), child.get()));
    ASSERT_EQ(workSpace->GetShapes()->GetCount(), 3);
    const QString text = ModelText(model.get());
    const auto loaded = SaveAndLoad(model.get(), testsupport::TempPath(QStringLiteral("inheritance.zxl")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ModelText(loaded.get()).toStdString(), text.toStdString());
}

TEST_F(ModelFileTest, EveryKindOfObjectComesBackFromXmlAndBinaryFiles)
{
    const auto model = NewModel();
    NewWorkSpace(model.get(), true, QStringLiteral("Main"));
    const auto customer = NewEntity(model.get(), QStringLiteral("Customer"));
    const auto id = NewAttribute(customer.get(), QStringLiteral("Id"));
    ASSERT_TRUE(id->ChangeDataTypeByName(QStringLiteral("Integer")));
    id->SetMandatory(true);
    customer->GetPrimaryIdentifier()->AddAttribute(id.get());
    const auto name = NewAttribute(customer.get(), QStringLiteral("Name"));
    ASSERT_TRUE(name->ChangeDataTypeByName(QStringLiteral("VarChar(%p1)")));
    name->SetDataTypeParam1(QStringLiteral("40"));
    const auto rule = com::Query<ILERRule>(model->CreateNewObject(LERObjectType::Rule, QString()));
    rule->SetCode(QStringLiteral("length(value) > 0 && value < 'z'"));
    const auto item = name->CreateNewObject(LERObjectType::RuleItem, QString());
    com::Query<ILERRuleItem>(item)->SetRule(rule.get());
    rule->LinkObject(item.get(), QByteArray(), 0);
    const auto zero = com::Query<ILERDefault>(model->CreateNewObject(LERObjectType::Default, QString()));
    zero->SetCode(QStringLiteral("0"));
    const auto domainObject = model->CreateNewObject(LERObjectType::Domain, QString());
    const auto domain = com::Query<ILERDomain>(domainObject);
    domain->SetDataType(DataType(QStringLiteral("Float(%p1)")).get());
    domain->SetDataTypeParam1(QStringLiteral("12"));
    domain->SetDefault(zero.get());
    zero->LinkObject(domainObject.get(), QByteArray(), 0);
    const auto order = NewEntity(model.get(), QStringLiteral("Order"));
    const auto total = NewAttribute(order.get(), QStringLiteral("Total"));
    ASSERT_TRUE(total->ChangeDataType(domainObject.get()));
    NewRelation(model.get(), customer.get(), order.get());
    const auto vip = NewEntity(model.get(), QStringLiteral("Vip"));
    const auto inheritance = model->CreateInheritance(customer.get(), vip.get());
    model->CreateChildInheritance(inheritance.get(), NewEntity(model.get(), QStringLiteral("Partner")).get());
    const auto overview = NewWorkSpace(model.get(), false, QStringLiteral("Overview"));
    overview->AddAllObjects(false, com::CreateGuid());
    model->CreateNewObject(ModelObjectType::Note, QString());
    const QString text = ModelText(model.get());
    EXPECT_FALSE(text.contains(QStringLiteral("Error")));

    const auto fromXml = SaveAndLoad(model.get(), testsupport::TempPath(QStringLiteral("every.zxl")));
    ASSERT_TRUE(fromXml);
    EXPECT_EQ(ModelText(fromXml.get()).toStdString(), text.toStdString());
    const QString binary = testsupport::TempPath(QStringLiteral("every.zbl"));
    ASSERT_TRUE(SaveModelBinaryFile(
        com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(model.get())).get(), binary));
    const auto loaded = LoadModelBinaryFile(nullptr, binary);
    ASSERT_TRUE(loaded);
    const auto fromBinary = com::Ptr<TLERModel>(dynamic_cast<TLERModel*>(loaded->AsObject()));
    Models.push_back(fromBinary);
    EXPECT_EQ(ModelText(fromBinary.get()).toStdString(), text.toStdString());
    // The loaded objects know one another both ways.
    const auto loadedDomain = com::Query<ILERDomain>(fromBinary->GetDomains()->Get(0));
    EXPECT_EQ(loadedDomain->GetAttributes()->GetCount(), 1);
    EXPECT_TRUE(loadedDomain->GetDefault());
    const auto loadedCustomer = com::Query<ILEREntity>(fromBinary->GetEntities()->Get(0));
    EXPECT_EQ(loadedCustomer->GetRelations()->GetCount(), 1);
    EXPECT_EQ(loadedCustomer->GetInheritancesParent()->GetCount(), 1);
    EXPECT_EQ(loadedCustomer->GetPrimaryIdentifier()->GetItemsText(), QStringLiteral("Id"));
}

} // namespace
} // namespace lertest

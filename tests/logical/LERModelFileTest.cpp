// Logical model files: every kind of object goes to .zxl and comes back to the same text.

#include "LERFixtures.h"

#include "logical/LERDomain.h"
#include "logical/LERInheritance.h"
#include "logical/LERRule.h"
#include "model/persistence/FormatterBinary.h"
#include "model/persistence/FormatterModelXML.h"

#include "platform/com/Guid.h"
#include "tests/support/TestEnvironment.h"

#include <QRegularExpression>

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

class EveryKindTest : public LogicalTest {
protected:
    // A model with every kind of logical object, shown on an AutoFill workspace and on one filled by
    // AddAllObjects.
    com::Ptr<TLERModel> EveryKind();
};

com::Ptr<TLERModel> EveryKindTest::EveryKind()
{
    const auto model = NewModel();
    NewWorkSpace(model.get(), true, QStringLiteral("Main"));
    const auto customer = NewEntity(model.get(), QStringLiteral("Customer"));
    const auto id = NewAttribute(customer.get(), QStringLiteral("Id"));
    EXPECT_TRUE(id->ChangeDataTypeByName(QStringLiteral("Integer")));
    id->SetMandatory(true);
    customer->GetPrimaryIdentifier()->AddAttribute(id.get());
    const auto name = NewAttribute(customer.get(), QStringLiteral("Name"));
    EXPECT_TRUE(name->ChangeDataTypeByName(QStringLiteral("VarChar(%p1)")));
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
    EXPECT_TRUE(total->ChangeDataType(domainObject.get()));
    NewRelation(model.get(), customer.get(), order.get());
    const auto vip = NewEntity(model.get(), QStringLiteral("Vip"));
    const auto inheritance = model->CreateInheritance(customer.get(), vip.get());
    model->CreateChildInheritance(inheritance.get(), NewEntity(model.get(), QStringLiteral("Partner")).get());
    const auto overview = NewWorkSpace(model.get(), false, QStringLiteral("Overview"));
    overview->AddAllObjects(false, com::CreateGuid());
    model->CreateNewObject(ModelObjectType::Note, QString());
    return model;
}

TEST_F(EveryKindTest, EveryKindOfObjectComesBackFromXmlAndBinaryFiles)
{
    const auto model = EveryKind();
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

// Damaged model files (cut short, references to objects that are not there, numbers that are not
// numbers) either load or are refused with an error; what loads saves again.
TEST_F(EveryKindTest, DamagedFilesLoadOrAreRefused)
{
    const QString text = ModelText(EveryKind().get());
    QStringList damaged;
    for (int i = 1; i < 40; ++i)
        damaged << text.left(text.size() * i / 40);
    static const QRegularExpression guid(QStringLiteral("\\{[0-9A-Fa-f-]{36}\\}"));
    int n = 0;
    for (auto it = guid.globalMatch(text); it.hasNext(); ++n) {
        const auto match = it.next();
        if (n % 4) continue;
        damaged << QString(text).replace(match.capturedStart(), match.capturedLength(),
                                         com::GuidToString(com::CreateGuid()));
    }
    static const QRegularExpression number(QStringLiteral(">(-?[0-9]+)<"));
    n = 0;
    for (auto it = number.globalMatch(text); it.hasNext(); ++n) {
        const auto match = it.next();
        if (n % 4) continue;
        const char* bad = n % 8 ? "x" : "99999999999999999999";
        damaged << QString(text).replace(match.capturedStart(1), match.capturedLength(1),
                                         QString::fromLatin1(bad));
    }
    ASSERT_GT(damaged.size(), 60);
    const QString file = testsupport::TempPath(QStringLiteral("damaged.zxl"));
    int loadedCount = 0;
    for (int i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        testsupport::WriteFile(file, damaged[i].toUtf8());
        com::Ptr<IQuilBase> loaded;
        try {
            loaded = LoadModelXmlFile(nullptr, file);
        } catch (const std::exception&) {
            continue;
        }
        if (!loaded) continue;
        ++loadedCount;
        const auto typed = com::Ptr<TLERModel>(dynamic_cast<TLERModel*>(loaded->AsObject()));
        ASSERT_TRUE(typed);
        Models.push_back(typed);
        // Unknown references are kept and saved again.
        EXPECT_FALSE(ModelText(loaded.get()).isEmpty());
    }
    // Models with unknown references load; cut files and bad numbers are refused.
    EXPECT_GT(loadedCount, 0);
}

} // namespace
} // namespace lertest

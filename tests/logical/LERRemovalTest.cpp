// Removing logical objects takes along what hangs on them (key items, lines in every workspace,
// rule items) and goes back in one undo step to the same model text.

#include "LERFixtures.h"

#include "logical/LERRule.h"
#include "logical/LERUniqueIdentifier.h"
#include "model/HistoryManagerIntf.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "platform/com/Guid.h"

namespace lertest {
namespace {

class RemovalTest : public LogicalTest {
protected:
    // Customer (Id, Name; primary key on Id, a second key on Id and Name) and Order (Number) with a
    // relationship, a rule on Name and a domain with the same rule, shown on two AutoFill workspaces.
    void SetUp() override
    {
        LogicalTest::SetUp();
        Model = NewModel();
        First = NewWorkSpace(Model.get(), true, QStringLiteral("First"));
        Second = NewWorkSpace(Model.get(), true, QStringLiteral("Second"));
        Customer = NewEntity(Model.get(), QStringLiteral("Customer"));
        Id = NewAttribute(Customer.get(), QStringLiteral("Id"));
        Name = NewAttribute(Customer.get(), QStringLiteral("Name"));
        Customer->GetPrimaryIdentifier()->AddAttribute(Id.get());
        const auto second = Customer->CreateNewObject(LERObjectType::UniqueIdentifier, QString());
        Alternate = com::Query<ILERUniqueIdentifier>(second);
        Alternate->AddAttribute(Id.get());
        Alternate->AddAttribute(Name.get());
        Order = NewEntity(Model.get(), QStringLiteral("Order"));
        NewAttribute(Order.get(), QStringLiteral("Number"));
        Relation = NewRelation(Model.get(), Customer.get(), Order.get());
        Rule = Model->CreateNewObject(LERObjectType::Rule, QString());
        const auto item = Name->CreateNewObject(LERObjectType::RuleItem, QString());
        com::Query<ILERRuleItem>(item)->SetRule(com::Query<ILERRule>(Rule).get());
        Rule->LinkObject(item.get(), QByteArray(), 0);
        const auto domain = Model->CreateNewObject(LERObjectType::Domain, QString());
        const auto domainItem = domain->CreateNewObject(LERObjectType::DomainRuleItem, QString());
        com::Query<ILERRuleItem>(domainItem)->SetRule(com::Query<ILERRule>(Rule).get());
        Rule->LinkObject(domainItem.get(), QByteArray(), 0);
        History = com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(Model.get()))->GetHistoryManager();
        History->Clear();
    }

    // Deletes the object: one new undo step, whose undo gives back the text before.
    void ExpectOneStepBack(IQuilBase* object)
    {
        const QString before = ModelText(Model.get());
        const int steps = History->GetSnapshotCount();
        object->Delete();
        EXPECT_EQ(History->GetSnapshotCount(), steps + 1);
        EXPECT_NE(ModelText(Model.get()), before);
        History->Undo();
        EXPECT_EQ(ModelText(Model.get()).toStdString(), before.toStdString());
    }

    com::Ptr<TLERModel> Model;
    com::Ptr<TLERWorkSpace> First;
    com::Ptr<TLERWorkSpace> Second;
    com::Ptr<TLEREntity> Customer;
    com::Ptr<TLEREntity> Order;
    com::Ptr<TLERAttribute> Id;
    com::Ptr<TLERAttribute> Name;
    com::Ptr<ILERUniqueIdentifier> Alternate;
    com::Ptr<IQuilBase> Relation;
    com::Ptr<IQuilBase> Rule;
    com::Ptr<IHistoryManager> History;
};

TEST_F(RemovalTest, AnAttributeTakesItsKeyItemsAndComesBackWithThem)
{
    ASSERT_EQ(Customer->GetPrimaryIdentifier()->GetItems()->GetCount(), 1);
    ExpectOneStepBack(Id.get());
    Id->Delete();
    // Both keys stay, each without the attribute's item.
    EXPECT_EQ(Customer->GetPrimaryIdentifier()->GetItems()->GetCount(), 0);
    EXPECT_EQ(Alternate->GetItemsText(), QStringLiteral("Name"));
    EXPECT_EQ(Customer->GetUniqueIdentifiers()->GetCount(), 2);
}

TEST_F(RemovalTest, AnEntityTakesItsRelationshipsAndTheirLinesInEveryWorkSpace)
{
    for (const auto& workSpace : {First, Second}) {
        ASSERT_EQ(workSpace->GetShapes()->GetCount(), 2);
        ASSERT_EQ(workSpace->GetLines()->GetCount(), 1);
    }
    ExpectOneStepBack(Customer.get());
    Customer->Delete();
    EXPECT_EQ(Model->GetRelations()->GetCount(), 0);
    EXPECT_EQ(NamesOf(Model->GetEntities().get()), QStringList{QStringLiteral("Order")});
    for (const auto& workSpace : {First, Second}) {
        EXPECT_EQ(workSpace->GetShapes()->GetCount(), 1);
        EXPECT_EQ(workSpace->GetLines()->GetCount(), 0);
    }
    EXPECT_EQ(Order->GetRelations()->GetCount(), 0);
}

TEST_F(RemovalTest, ARuleTakesItsRuleItemsOfAttributesAndDomains)
{
    ExpectOneStepBack(Rule.get());
    Rule->Delete();
    EXPECT_EQ(Name->GetRuleItems()->GetCount(), 0);
    const auto domain = com::Query<ILERDomain>(Model->GetDomains()->Get(0));
    EXPECT_EQ(domain->GetDomainRuleItems()->GetCount(), 0);
}

TEST_F(RemovalTest, ARemovedKeyLeavesNoDanglingReference)
{
    // The relationship uses the alternate key of Customer, now its primary key; the key goes.
    const auto relation = com::Query<ILERRelation>(Relation);
    relation->SetForeignUniqueIdentifier(Alternate.get());
    Alternate->LinkObject(Relation.get(), "Relations", 0);
    Customer->SetPrimaryIdentifier(Alternate.get());
    ExpectOneStepBack(Alternate.get());
    const GUID keyId = Alternate->GetId();
    Alternate->Delete();
    EXPECT_FALSE(Customer->GetPrimaryIdentifier());
    // The relationship falls back on the entity's primary key, here none.
    EXPECT_FALSE(relation->GetForeignUniqueIdentifier());
    const QString text = ModelText(Model.get());
    EXPECT_FALSE(text.contains(com::GuidToString(keyId))) << text.toStdString();
}

} // namespace
} // namespace lertest

// How the logical model names what it makes: running numbers per model and per entity that never
// look back, unique names on request, captions that the name follows, and no error texts as names.

#include "LERFixtures.h"

#include "core/QuilList.h"
#include "logical/LERUniqueIdentifier.h"
#include "model/NameSuffix.h"
#include "model/RootBase.h"

#include "tests/support/TestEnvironment.h"

namespace lertest {
namespace {

using NamingTest = LogicalTest;

TEST_F(NamingTest, NewObjectsTakeTheNextNumberOfTheirKind)
{
    const auto model = NewModel();
    const struct {
        std::int32_t Type;
        const char* First;
        const char* Second;
    } cases[] = {
        {LERObjectType::Entity, "Entity1", "Entity2"},
        {LERObjectType::Rule, "Rule1", "Rule2"},
        {LERObjectType::Domain, "Domain1", "Domain2"},
        {LERObjectType::Default, "Default1", "Default2"},
        {LERObjectType::WorkSpace, "Workspace1", "Workspace2"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.First);
        const auto first = model->CreateNewObject(row.Type, QString());
        const auto second = model->CreateNewObject(row.Type, QString());
        EXPECT_EQ(first->GetName(), QLatin1String(row.First));
        EXPECT_EQ(second->GetName(), QLatin1String(row.Second));
        if (const auto caption = com::Query<ICaptionSupport>(first)) {
            EXPECT_EQ(caption->GetCaption(), QLatin1String(row.First));
        }
    }
    const auto e1 = NewEntity(model.get());
    const auto e2 = NewEntity(model.get());
    const auto relation = NewRelation(model.get(), e1.get(), e2.get());
    EXPECT_EQ(relation->GetName(), QStringLiteral("Relationship1"));
}

TEST_F(NamingTest, CountersNeverLookBack)
{
    const auto model = NewModel();
    std::vector<com::Ptr<TLEREntity>> entities;
    for (int i = 0; i < 5; ++i)
        entities.push_back(NewEntity(model.get()));
    entities[2]->Delete();
    const auto sixth = NewEntity(model.get());
    EXPECT_EQ(sixth->GetName(), QStringLiteral("Entity6"));
    sixth->Delete();
    EXPECT_EQ(NewEntity(model.get())->GetName(), QStringLiteral("Entity7"));
    const auto renamed = NewEntity(model.get());
    renamed->SetCaption(QStringLiteral("Customer"));
    EXPECT_EQ(NewEntity(model.get())->GetName(), QStringLiteral("Entity9"));

    // A loaded model counts on from the highest number its lists hold.
    const auto loaded = SaveAndLoad(model.get(), testsupport::TempPath(QStringLiteral("counters.zxl")));
    ASSERT_TRUE(loaded);
    const auto next = loaded->CreateNewObject(LERObjectType::Entity, QString());
    EXPECT_EQ(next->GetName(), QStringLiteral("Entity10"));
}

TEST_F(NamingTest, UniqueNamesOnRequest)
{
    const auto model = NewModel();
    const auto customer = NewEntity(model.get(), QStringLiteral("Customer"));
    EXPECT_EQ(model->AdjustNewName(QStringLiteral("Customer"), LERObjectType::Entity),
              QStringLiteral("Customer1"));
    EXPECT_EQ(model->AdjustNewName(QStringLiteral("Order"), LERObjectType::Entity), QStringLiteral("Order1"));
    // Attributes are the entity's: the model hands the name back unchanged.
    EXPECT_EQ(model->AdjustNewName(QStringLiteral("Street"), LERObjectType::Attribute),
              QStringLiteral("Street"));

    const struct {
        const char* Other;
        const char* Proposed;
        const char* Expected;
    } cases[] = {
        {"", "Customer", "Customer"},
        {"Customer", "Customer", "Customer1"},
        {"Order7", "Order7", "Order8"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Proposed);
        com::Ptr<TLEREntity> other;
        if (*row.Other) other = NewEntity(model.get(), QString::fromLatin1(row.Other));
        EXPECT_EQ(model->MakeUniqueObjectName(customer.get(), QString::fromLatin1(row.Proposed)),
                  QLatin1String(row.Expected));
        if (other) other->Delete();
    }
}

TEST_F(NamingTest, AttributesAndKeysAreNumbered)
{
    const auto model = NewModel();
    const auto e1 = NewEntity(model.get());
    const auto e2 = NewEntity(model.get());
    EXPECT_EQ(NewAttribute(e1.get())->GetName(), QStringLiteral("Attribute1"));
    EXPECT_EQ(NewAttribute(e1.get())->GetName(), QStringLiteral("Attribute2"));
    EXPECT_EQ(NewAttribute(e2.get())->GetName(), QStringLiteral("Attribute1"));
    EXPECT_EQ(e1->AdjustNewName(QStringLiteral("Attribute1"), LERObjectType::Attribute),
              QStringLiteral("Attribute11"));

    // Keys: the first number is taken over the whole model, later ones per entity.
    EXPECT_EQ(e1->GetPrimaryIdentifier()->GetName(), QStringLiteral("Unique_Identifier1"));
    EXPECT_EQ(e2->GetPrimaryIdentifier()->GetName(), QStringLiteral("Unique_Identifier2"));
    const auto e3 = NewEntity(model.get());
    EXPECT_EQ(e3->GetPrimaryIdentifier()->GetName(), QStringLiteral("Unique_Identifier3"));
    const auto second = e3->CreateNewObject(LERObjectType::UniqueIdentifier, QString());
    EXPECT_EQ(second->GetName(), QStringLiteral("Unique_Identifier4"));
    EXPECT_TRUE(e3->IsPrimaryIdentifier(e3->GetPrimaryIdentifier().get()));
    EXPECT_FALSE(e3->IsPrimaryIdentifier(com::Query<ILERUniqueIdentifier>(second).get()));
}

// The first key number of a new entity follows every rename, removal and copy of a name since the
// last one, as a fresh look over all the model's objects would.
TEST_F(NamingTest, FirstKeyNumberFollowsRenamesAndRemovals)
{
    const auto model = NewModel();
    NewWorkSpace(model.get(), true);
    const QString base = QStringLiteral("Unique_Identifier");
    const auto keyOf = [](TLEREntity* entity) {
        return com::Query<ICaptionSupport>(entity->GetPrimaryIdentifier());
    };
    // The next entity's primary key, checked against a look over all objects.
    const auto nextKey = [&]() {
        const std::int32_t expected = GetHighestNameSuffix(model->GetAllObjects().get(), base) + 1;
        const auto entity = NewEntity(model.get());
        const QString name = entity->GetPrimaryIdentifier()->GetName();
        EXPECT_EQ(name, base + QString::number(expected));
        return std::make_pair(entity, name);
    };
    const auto e1 = nextKey().first;
    const auto e2 = nextKey().first;
    EXPECT_EQ(e2->GetPrimaryIdentifier()->GetName(), QStringLiteral("Unique_Identifier2"));

    keyOf(e2.get())->SetCaption(QStringLiteral("Unique_Identifier10"));
    auto [e3, name3] = nextKey();
    EXPECT_EQ(name3, QStringLiteral("Unique_Identifier11"));
    // The holder of the highest number goes: the next key takes its number again.
    e3->Delete();
    auto [e4, name4] = nextKey();
    EXPECT_EQ(name4, QStringLiteral("Unique_Identifier11"));
    keyOf(e4.get())->SetCaption(QStringLiteral("Key"));
    keyOf(e2.get())->SetCaption(QStringLiteral("Other"));
    EXPECT_EQ(nextKey().second, QStringLiteral("Unique_Identifier2"));

    // A name set by hand apart from the caption counts where another object shows it (the shape).
    e1->SetName(QStringLiteral("Unique_Identifier20"));
    EXPECT_EQ(nextKey().second, QStringLiteral("Unique_Identifier21"));
    e1->SetName(QStringLiteral("Customer"));
    nextKey();

    const auto loaded = SaveAndLoad(model.get(), testsupport::TempPath(QStringLiteral("keys.zxl")));
    ASSERT_TRUE(loaded);
    const std::int32_t expected = GetHighestNameSuffix(loaded->GetAllObjects().get(), base) + 1;
    const auto next = loaded->CreateNewObject(LERObjectType::Entity, QString());
    EXPECT_EQ(com::Query<ILEREntity>(next)->GetPrimaryIdentifier()->GetName(),
              base + QString::number(expected));
}

TEST_F(NamingTest, NameFollowsCaptionUntilChangedByHand)
{
    const auto model = NewModel();
    const auto entity = NewEntity(model.get());
    EXPECT_EQ(entity->GetName(), QStringLiteral("Entity1"));
    const struct {
        const char* Name; // set before the caption; empty: left alone
        const char* Caption;
        const char* ExpectedName;
    } steps[] = {
        {"", "Customer", "Customer"},
        {"", "Client", "Client"},
        {"CUST", "Buyer", "CUST"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Caption);
        if (*step.Name) entity->SetName(QString::fromLatin1(step.Name));
        entity->SetCaption(QString::fromLatin1(step.Caption));
        EXPECT_EQ(entity->GetName(), QLatin1String(step.ExpectedName));
        EXPECT_EQ(entity->GetCaption(), QLatin1String(step.Caption));
    }
    entity->SetCaptionValue(QStringLiteral("Other"));
    EXPECT_EQ(entity->GetName(), QStringLiteral("CUST"));
}

TEST_F(NamingTest, NoObjectIsNamedWithAnErrorText)
{
    const auto model = NewModel();
    NewWorkSpace(model.get(), true);
    const auto parent = NewEntity(model.get());
    const auto child = NewEntity(model.get());
    const auto attribute = NewAttribute(parent.get());
    parent->GetPrimaryIdentifier()->AddAttribute(attribute.get());
    parent->CreateNewObject(LERObjectType::UniqueIdentifier, QString())
        ->CreateNewObject(LERObjectType::UniqueIdentifierItem, QString());
    NewRelation(model.get(), parent.get(), child.get());
    model->CreateInheritance(parent.get(), child.get());
    const auto rule = model->CreateNewObject(LERObjectType::Rule, QString());
    attribute->CreateNewObject(LERObjectType::RuleItem, QString());
    model->CreateNewObject(LERObjectType::Domain, QString())
        ->CreateNewObject(LERObjectType::DomainRuleItem, QString());
    const QString text = ModelText(model.get());
    EXPECT_FALSE(text.contains(QStringLiteral("Error "))) << text.toStdString();
    const auto all = model->GetAllObjects();
    for (int i = 0; i < all->GetCount(); ++i)
        EXPECT_FALSE(all->Get(i)->GetName().startsWith(QStringLiteral("Error")))
            << all->Get(i)->GetName().toStdString();
}

} // namespace
} // namespace lertest

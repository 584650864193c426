// Relationships and inheritances: the kind of a relationship and the direction its keys travel,
// which keys it uses, which links the model allows, and the inheritance checks that refuse cycles
// and survive hierarchies that hold one anyway.

#include "LERFixtures.h"

#include "logical/LERInheritance.h"
#include "logical/LERRelation.h"
#include "logical/LERUniqueIdentifier.h"
#include "model/persistence/FormatterModelXML.h"
#include "platform/com/Guid.h"

#include "tests/support/TestEnvironment.h"

namespace lertest {
namespace {

using RelationTest = LogicalTest;

TLERRelation* AsRelation(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? dynamic_cast<TLERRelation*>(base->AsObject()) : nullptr;
}

TEST_F(RelationTest, ANewRelationshipIsOneToManyAndUsesThePrimaryKeysOfItsEnds)
{
    const auto model = NewModel();
    const auto parent = NewEntity(model.get(), QStringLiteral("Customer"));
    const auto child = NewEntity(model.get(), QStringLiteral("Order"));
    const auto object = NewRelation(model.get(), parent.get(), child.get());
    TLERRelation* relation = AsRelation(object.get());
    EXPECT_EQ(relation->GetCard1Low(), 1);
    EXPECT_EQ(relation->GetCard1High(), 1);
    EXPECT_EQ(relation->GetCard2Low(), 0);
    // The default texts "N" and "n - 1" of the class leave the numbers that stand for many and one.
    EXPECT_EQ(relation->GetCard2High(), -1);
    EXPECT_FALSE(relation->GetDependency1());
    EXPECT_TRUE(relation->GetDependency2());
    EXPECT_FALSE(relation->GetOnlyLogical());
    EXPECT_TRUE(relation->IsOneToMany());
    EXPECT_TRUE(relation->MigratesForeignUniqueIdentifier());
    EXPECT_FALSE(relation->MigratesForeignUniqueIdentifierOpposite());

    const auto parentKey = parent->GetPrimaryIdentifier();
    const auto childKey = child->GetPrimaryIdentifier();
    EXPECT_EQ(com::Identity(relation->GetForeignUniqueIdentifier().get()), com::Identity(parentKey.get()));
    EXPECT_EQ(com::Identity(relation->GetForeignUniqueIdentifierOpposite().get()),
              com::Identity(childKey.get()));
    EXPECT_EQ(parentKey->GetRelations()->GetCount(), 1);
    EXPECT_EQ(childKey->GetRelations()->GetCount(), 1);
}

TEST_F(RelationTest, KindAndKeyDirectionFollowTheUpperBoundsDependenciesAndRoles)
{
    const auto model = NewModel();
    const auto parent = NewEntity(model.get());
    const auto child = NewEntity(model.get());
    const auto object = NewRelation(model.get(), parent.get(), child.get());
    TLERRelation* relation = AsRelation(object.get());
    const struct {
        std::int32_t High1, High2;
        bool Dependency1, Dependency2, Dominant1, Dominant2;
        const char* Kind; // mm, 11, 1m, m1 or none
        bool Migrates, MigratesOpposite;
    } cases[] = {
        {1, -1, false, true, false, false, "1m", true, false},
        {1, 7, false, false, false, false, "1m", true, false},
        {-1, 1, false, false, false, false, "m1", false, true},
        {-1, 5, false, false, false, false, "mm", true, true},
        {3, -1, true, true, false, false, "mm", true, true},
        {1, 1, false, true, false, false, "11", true, false},
        {1, 1, true, false, false, false, "11", false, true},
        {1, 1, true, true, false, false, "11", true, true},
        {1, 1, false, false, false, true, "11", false, true},
        {1, 1, false, false, true, false, "11", true, false},
        {1, 1, false, false, true, true, "11", true, true},
        {1, 1, false, false, false, false, "11", false, false},
        // An upper bound of 0 is neither one nor many.
        {1, 0, false, true, true, true, "none", false, false},
        {0, -1, false, true, true, true, "none", false, false},
        {0, 0, true, true, true, true, "none", false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.High1 << ".." << row.High2 << " " << row.Dependency1
                                        << row.Dependency2 << row.Dominant1 << row.Dominant2);
        relation->SetCard1High(row.High1);
        relation->SetCard2High(row.High2);
        relation->SetDependency1(row.Dependency1);
        relation->SetDependency2(row.Dependency2);
        relation->SetDominantRole1(row.Dominant1);
        relation->SetDominantRole2(row.Dominant2);
        const std::string kind = row.Kind;
        EXPECT_EQ(relation->IsManyToMany(), kind == "mm");
        EXPECT_EQ(relation->IsOneToOne(), kind == "11");
        EXPECT_EQ(relation->IsOneToMany(), kind == "1m");
        EXPECT_EQ(relation->IsManyToOne(), kind == "m1");
        EXPECT_EQ(relation->MigratesForeignUniqueIdentifier(), row.Migrates);
        EXPECT_EQ(relation->MigratesForeignUniqueIdentifierOpposite(), row.MigratesOpposite);
    }
}

TEST_F(RelationTest, TheLinkKindsWithoutDependencyMakeRelationshipsWithoutIt)
{
    const auto model = NewModel();
    const auto parent = NewEntity(model.get());
    const auto child = NewEntity(model.get());
    for (std::int32_t kind : {4019, 4020}) {
        const auto object = model->CreateLinkObjectNotify(parent.get(), child.get(), nullptr, kind);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetObjectType(), LERObjectType::Relation);
        EXPECT_FALSE(AsRelation(object.get())->GetDependency2());
    }
}

TEST_F(RelationTest, ResettingAKeyMovesTheRelationshipToTheNewPrimaryKey)
{
    const auto model = NewModel();
    const auto parent = NewEntity(model.get());
    const auto child = NewEntity(model.get());
    const auto object = NewRelation(model.get(), parent.get(), child.get());
    TLERRelation* relation = AsRelation(object.get());
    const auto oldKey = parent->GetPrimaryIdentifier();
    const auto childKey = relation->GetForeignUniqueIdentifierOpposite();
    const auto newKey =
        com::Query<ILERUniqueIdentifier>(parent->CreateNewObject(LERObjectType::UniqueIdentifier, QString()));
    newKey->SetPrimary(true);
    relation->ResetForeignUniqueIdentifiers(true, false);
    EXPECT_EQ(com::Identity(relation->GetForeignUniqueIdentifier().get()), com::Identity(newKey.get()));
    EXPECT_EQ(oldKey->GetRelations()->GetCount(), 0);
    EXPECT_EQ(newKey->GetRelations()->GetCount(), 1);
    EXPECT_EQ(com::Identity(relation->GetForeignUniqueIdentifierOpposite().get()),
              com::Identity(childKey.get()));
}

TEST_F(RelationTest, SetPrimaryFalseClearsOnlyItsOwnPrimaryRole)
{
    const auto model = NewModel();
    const auto entity = NewEntity(model.get());
    const auto primary = entity->GetPrimaryIdentifier();
    ASSERT_TRUE(primary);
    const auto other =
        com::Query<ILERUniqueIdentifier>(entity->CreateNewObject(LERObjectType::UniqueIdentifier, QString()));
    other->SetPrimary(false);
    EXPECT_EQ(com::Identity(entity->GetPrimaryIdentifier().get()), com::Identity(primary.get()));
    EXPECT_TRUE(primary->IsPrimary());
    primary->SetPrimary(false);
    EXPECT_FALSE(entity->GetPrimaryIdentifier());
    EXPECT_FALSE(primary->IsPrimary());
    other->SetPrimary(true);
    EXPECT_TRUE(other->IsPrimary());
}

TEST_F(RelationTest, KeyItemsShowTheirAttributesAndAreNeverNamedAsErrors)
{
    const auto model = NewModel();
    const auto entity = NewEntity(model.get());
    const auto a = NewAttribute(entity.get(), QStringLiteral("A"));
    const auto b = NewAttribute(entity.get(), QStringLiteral("B"));
    const auto key = entity->GetPrimaryIdentifier();
    EXPECT_EQ(key->GetItemsText(), QString());
    EXPECT_FALSE(key->FindAttributeById(a->GetId()));
    key->AddAttribute(a.get());
    key->AddAttribute(b.get());
    EXPECT_EQ(key->GetItemsText(), QStringLiteral("A, B"));
    a->SetCaption(QStringLiteral("C"));
    EXPECT_EQ(key->GetItemsText(), QStringLiteral("C, B"));
    EXPECT_EQ(com::Identity(key->FindAttributeById(b->GetId()).get()), com::Identity(b.get()));
    key->AddAttribute(b.get());
    EXPECT_EQ(key->GetItemsText(), QStringLiteral("C, B, B"));
    // Also a key item made by its generic creation gets no error name, nor in the file.
    const auto item = key->CreateNewObject(LERObjectType::UniqueIdentifierItem, QString());
    item->LinkObject(a.get(), QByteArray(), 0);
    EXPECT_EQ(item->GetName(), QStringLiteral("C"));
    EXPECT_FALSE(ModelText(model.get()).contains(QStringLiteral("Error")));
}

TEST_F(RelationTest, ALoadedRelationshipWithoutItsKeyTakesThePrimaryKey)
{
    const auto model = NewModel();
    const auto parent = NewEntity(model.get());
    const auto child = NewEntity(model.get());
    const auto object = NewRelation(model.get(), parent.get(), child.get());
    TLERRelation* relation = AsRelation(object.get());
    // The relationship uses a second key of the child: kept after loading.
    const auto second =
        com::Query<ILERUniqueIdentifier>(child->CreateNewObject(LERObjectType::UniqueIdentifier, QString()));
    relation->SetForeignUniqueIdentifierOpposite(second.get());
    second->LinkObject(object.get(), "Relations", 0);
    const QString path = testsupport::TempPath(QStringLiteral("keys.zxl"));
    // The stored parent key is one that the file does not hold.
    const QString storedKey = com::GuidToString(parent->GetPrimaryIdentifier()->GetId());
    QString text = ModelText(model.get());
    const auto loadedFine = SaveAndLoad(model.get(), path);
    ASSERT_TRUE(loadedFine);
    const auto fine = AsRelation(loadedFine->GetRelations()->Get(0).get());
    EXPECT_EQ(fine->GetForeignUniqueIdentifierOpposite()->GetId(), second->GetId());

    const QString missing = QStringLiteral("{0BADC0DE-0000-4000-8000-000000000001}");
    const int at = text.indexOf(QStringLiteral("<ForeignUniqueIdentifier>"));
    ASSERT_GE(at, 0);
    text.replace(text.indexOf(storedKey, at), storedKey.size(), missing);
    testsupport::WriteFile(path, text.toUtf8());
    const auto loaded = LoadModelXmlFile(nullptr, path);
    ASSERT_TRUE(loaded);
    const auto typed = com::Ptr<TLERModel>(dynamic_cast<TLERModel*>(loaded->AsObject()));
    Models.push_back(typed);
    const auto reloaded = AsRelation(typed->GetRelations()->Get(0).get());
    const auto entity = com::Query<ILEREntity>(reloaded->GetO1());
    ASSERT_TRUE(reloaded->GetForeignUniqueIdentifier());
    EXPECT_EQ(reloaded->GetForeignUniqueIdentifier()->GetId(), entity->GetPrimaryIdentifier()->GetId());
    EXPECT_EQ(reloaded->GetForeignUniqueIdentifierOpposite()->GetId(), second->GetId());
}

TEST_F(RelationTest, TheModelAllowsOnlyLinksBetweenTheRightKinds)
{
    const auto model = NewModel();
    const auto a = NewEntity(model.get());
    const auto b = NewEntity(model.get());
    const auto c = NewEntity(model.get());
    const auto inheritance = model->CreateInheritance(a.get(), b.get());
    ASSERT_TRUE(inheritance);
    const auto note = model->CreateNewObject(ModelObjectType::Note, QString());
    const GUID none = com::CreateGuid();
    const struct {
        IQuilBase* First;
        IQuilBase* Second;
        std::int32_t Type;
        bool Allowed;
    } cases[] = {
        {a.get(), b.get(), LERObjectType::Relation, true},
        {a.get(), a.get(), LERObjectType::Relation, true},
        {a.get(), b.get(), 4019, true},
        {a.get(), b.get(), 4020, true},
        {a.get(), inheritance.get(), LERObjectType::Relation, false},
        {inheritance.get(), a.get(), LERObjectType::Relation, false},
        // A parent link goes from an entity to an inheritance it is no child of.
        {c.get(), inheritance.get(), LERObjectType::InheritanceParentLink, true},
        {b.get(), inheritance.get(), LERObjectType::InheritanceParentLink, false},
        {inheritance.get(), c.get(), LERObjectType::InheritanceParentLink, false},
        // A child link either way round, not for the parent nor a present child.
        {c.get(), inheritance.get(), LERObjectType::InheritanceChildLink, true},
        {inheritance.get(), c.get(), LERObjectType::InheritanceChildLink, true},
        {a.get(), inheritance.get(), LERObjectType::InheritanceChildLink, false},
        {inheritance.get(), b.get(), LERObjectType::InheritanceChildLink, false},
        {a.get(), b.get(), LERObjectType::InheritanceChildLink, false},
        {note.get(), a.get(), ModelObjectType::NoteLine, true},
        {a.get(), b.get(), 4242, false},
        {a.get(), nullptr, LERObjectType::Relation, false},
        {c.get(), nullptr, LERObjectType::InheritanceChildLink, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << row.First->GetName().toStdString() << " - "
                     << (row.Second ? row.Second->GetName().toStdString() : "none") << " " << row.Type);
        EXPECT_EQ(
            model->CanLinkObjects(row.First->GetId(), row.Second ? row.Second->GetId() : none, row.Type),
            row.Allowed);
    }
}

TEST_F(RelationTest, AnEntityCannotBecomeAChildThatClosesACycle)
{
    const auto model = NewModel();
    const auto a = NewEntity(model.get(), QStringLiteral("A"));
    const auto b = NewEntity(model.get(), QStringLiteral("B"));
    const auto c = NewEntity(model.get(), QStringLiteral("C"));
    const auto ab = model->CreateInheritance(a.get(), b.get());
    const auto bc = model->CreateInheritance(b.get(), c.get());
    // The default text "n - 1" of the class leaves the inheritance's own default.
    EXPECT_EQ(ab->GetPhysicalImplementation(), 1);
    EXPECT_FALSE(a->CanBeChildOf(ab.get())); // its parent
    EXPECT_FALSE(b->CanBeChildOf(ab.get())); // already a child
    EXPECT_FALSE(a->CanBeChildOf(bc.get())); // B is below A
    EXPECT_TRUE(c->CanBeChildOf(ab.get()));
    EXPECT_FALSE(b->CanBeParentOf(ab.get()));
    EXPECT_TRUE(c->CanBeParentOf(ab.get()));
    EXPECT_TRUE(ab->HasDescendant(c->GetId()));
    EXPECT_TRUE(ab->HasDescendant(b->GetId()));
    EXPECT_FALSE(ab->HasDescendant(a->GetId()));
    EXPECT_FALSE(bc->HasDescendant(a->GetId()));
}

TEST_F(RelationTest, AHierarchyWithACycleStillAnswers)
{
    const auto model = NewModel();
    const auto a = NewEntity(model.get(), QStringLiteral("A"));
    const auto b = NewEntity(model.get(), QStringLiteral("B"));
    const auto c = NewEntity(model.get(), QStringLiteral("C"));
    const auto ab = model->CreateInheritance(a.get(), b.get());
    const auto bc = model->CreateInheritance(b.get(), c.get());
    // A script may close the cycle: the model's creation does not check.
    ASSERT_TRUE(model->CreateChildInheritance(bc.get(), a.get()));
    EXPECT_TRUE(ab->HasDescendant(c->GetId()));
    EXPECT_FALSE(ab->HasDescendant(com::CreateGuid()));
    EXPECT_FALSE(a->IsDependent());
    EXPECT_FALSE(c->IsDependent());
    // A dependent entity makes the children below it dependent, round the cycle.
    const auto d = NewEntity(model.get(), QStringLiteral("D"));
    NewRelation(model.get(), d.get(), a.get());
    EXPECT_TRUE(a->IsDependent());
    EXPECT_TRUE(b->IsDependent());
    EXPECT_TRUE(c->IsDependent());
    EXPECT_FALSE(d->IsDependent());
}

} // namespace
} // namespace lertest

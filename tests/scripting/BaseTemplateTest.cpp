#include "scripting/BaseTemplate.h"
#include "scripting/BaseTemplateAssociations.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOHooks.h"

#include "core/QuilException.h"
#include "platform/com/Guid.h"
#include "platform/com/Object.h"
#include "platform/rtl/Exception.h"
#include "tests/support/FixtureAssociations.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace {

// ---- Package side, fed from the fixture tables below -------------------------------------------

using testsupport::AssociationSpec;
using testsupport::FixtureClassDef;
using testsupport::FixtureClassDefOf;

// A small model: a model owns many entities, an entity owns many attributes, a relationship refers
// to a parent and a child entity, an entity has sub-entities of its own class, and a key refers to
// its attributes without a role name of its own.
const AssociationSpec kModelAssociations[] = {
    {"{11111111-0000-0000-0000-000000000001}",
     "ModelEntities",
     {"PERModel", 2001, "Model", true, false, "ModelEnd"},
     {"PEREntity", 2002, "Entities", false, true, "EntityEnd"},
     false,
     "Core"},
    {"{11111111-0000-0000-0000-000000000002}",
     "EntityAttributes",
     {"PEREntity", 2002, "Entity", true, false, ""},
     {"PERAttribute", 2003, "Attributes", false, true, ""},
     false,
     "Core"},
    {"{11111111-0000-0000-0000-000000000003}",
     "RelationshipParent",
     {"PERRelationship", 2004, "ParentRelationships", false, true, ""},
     {"PEREntity", 2002, "ParentEntity", false, false, ""},
     false,
     "Core"},
    {"{11111111-0000-0000-0000-000000000004}",
     "RelationshipChild",
     {"PERRelationship", 2004, "ChildRelationships", false, true, ""},
     {"PEREntity", 2002, "ChildEntity", false, false, ""},
     true,
     "Core"},
    {"{11111111-0000-0000-0000-000000000005}",
     "SubEntities",
     {"PEREntity", 2002, "SubEntities", false, true, ""},
     {"PEREntity", 2002, "SuperEntity", false, false, ""},
     false,
     "Core"},
    {"{11111111-0000-0000-0000-000000000006}",
     "KeyAttributes",
     {"PERKey", 2005, "", false, true, "Keys"},
     {"PERAttribute", 2003, "", false, true, "KeyAttributes"},
     false,
     "Core"},
};

// The class definition of a model class, built on a model definition.
struct FakeModelClassDef : FixtureClassDefOf<IBaseTemplateModelClassDef> {
    FakeModelClassDef(QByteArray n, IUnknown* def) : FixtureClassDefOf(std::move(n)), modelDef(def) {}
    com::Ptr<IUnknown> GetModelDef() override { return modelDef; }
    com::Ptr<IUnknown> modelDef;
};

struct FakeModelDef : com::Object<IUnknown> {};

// The package manager's side, noting the model definitions it is asked for class definitions under.
struct FixturePackages : testsupport::FixturePackages {
    std::vector<com::Ptr<IAbstractQuilAOClassDef>> FindClassDefs(const QByteArray& className,
                                                                 IUnknown* modelDef) override
    {
        askedModelDefs.push_back(modelDef);
        return testsupport::FixturePackages::FindClassDefs(className, modelDef);
    }
    std::vector<IUnknown*> askedModelDefs;
};

// One line per link: the property of the template's class that holds the objects at the other end,
// the class they are of, whether the class owns them and whether it holds one or many.
QStringList Describe(IBaseTemplate* tpl)
{
    QStringList lines;
    tpl->ForEachLink([&](IBaseTemplateLink* link, IBaseTemplate* target) {
        lines << QStringLiteral("%1 -> %2 %3 %4")
                     .arg(QString::fromLatin1(link->GetTargetPropertyName()),
                          QString::fromLatin1(target ? target->GetName() : "?"),
                          link->GetOwned() ? "owned" : "ref",
                          link->GetOpposite()->GetMany() ? "many" : "one");
    });
    return lines;
}

class BaseTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        packages = new FixturePackages;
        for (const AssociationSpec& s : kModelAssociations)
            packages->Add(s);
        packages->AddClassDefsOfEnds();
        previous = SetBaseTemplateAssociationSource(packages.get());
        manager = new TBaseTemplateManager;
    }
    void TearDown() override
    {
        manager = nullptr;
        SetBaseTemplateAssociationSource(previous.get());
    }

    // What the class definition of a model object does when it is made.
    com::Ptr<FixtureClassDef> Load(const char* className)
    {
        com::Ptr<FixtureClassDef> def(new FixtureClassDef(className));
        manager->LoadBaseTemplates(def.get(), className);
        return def;
    }
    com::Ptr<IBaseTemplate> Named(const char* name) { return manager->FindTemplateByName(name, false); }

    com::Ptr<FixturePackages> packages;
    com::Ptr<IBaseTemplateAssociationSource> previous;
    com::Ptr<IBaseTemplateManager> manager;
};

} // namespace

TEST_F(BaseTemplateTest, TemplatesTellWhichPropertyHoldsWhichObjects)
{
    Load("PEREntity");
    Load("PERModel");
    Load("PERRelationship");
    Load("PERKey");
    Load("PERAttribute");

    const struct {
        const char* className;
        std::int32_t objectType;
        QStringList links;
    } expected[] = {
        {"PEREntity",
         2002,
         {"Model -> PERModel ref one", "Attributes -> PERAttribute owned many",
          "ParentRelationships -> PERRelationship ref many", "ChildRelationships -> PERRelationship ref many",
          "SuperEntity -> PEREntity ref one", "SubEntities -> PEREntity ref many"}},
        {"PERModel", 2001, {"Entities -> PEREntity owned many"}},
        {"PERAttribute", 2003, {"Entity -> PEREntity ref one", "Keys -> PERKey ref many"}},
        {"PERRelationship", 2004, {"ParentEntity -> PEREntity ref one", "ChildEntity -> PEREntity ref one"}},
        {"PERKey", 2005, {"KeyAttributes -> PERAttribute ref many"}},
    };
    ASSERT_EQ(manager->GetTemplates()->GetCount(), 5);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.className);
        const com::Ptr<IBaseTemplate> tpl = Named(e.className);
        ASSERT_TRUE(tpl);
        EXPECT_EQ(tpl->GetObjectType(), e.objectType);
        EXPECT_EQ(Describe(tpl.get()), e.links);
        EXPECT_EQ(manager->FindTemplateByObjectType(e.objectType), tpl);
    }
}

TEST_F(BaseTemplateTest, AnAssociationGivesTwoOppositeEndsWithConsecutiveSerials)
{
    const com::Ptr<FixtureClassDef> model = Load("PERModel");
    const com::Ptr<IBaseTemplate> modelTpl = model->Template();
    ASSERT_TRUE(modelTpl);
    EXPECT_EQ(modelTpl->GetName(), "PERModel");
    ASSERT_EQ(modelTpl->GetLinkCount(), 1);

    const com::Ptr<IBaseTemplateLink> own = modelTpl->GetLink(0);
    const com::Ptr<IBaseTemplateLink> opposite = own->GetOpposite();
    ASSERT_TRUE(opposite);
    EXPECT_EQ(opposite->GetOpposite(), own);
    EXPECT_EQ(own->GetTemplate(), modelTpl);
    const com::Ptr<IBaseTemplate> entityTpl = own->GetTargetTemplate();
    ASSERT_TRUE(entityTpl);
    EXPECT_EQ(entityTpl->GetName(), "PEREntity");
    EXPECT_EQ(entityTpl->GetLinkCount(), 1);
    EXPECT_EQ(entityTpl->GetLink(0), opposite);

    EXPECT_EQ(own->GetSerial(), 1);
    EXPECT_EQ(opposite->GetSerial(), 2);
    EXPECT_EQ(manager->NextSerial(), 3);

    // Everything of the package end arrives on the template end built from it.
    EXPECT_EQ(own->GetPropertyName(), "Model");
    EXPECT_TRUE(own->GetOwned());
    EXPECT_FALSE(own->GetMany());
    EXPECT_EQ(opposite->GetPropertyName(), "Entities");
    EXPECT_TRUE(opposite->GetMany());
    for (const auto& end : {own, opposite}) {
        EXPECT_TRUE(end->GetFromPackage());
        EXPECT_FALSE(end->GetExternal());
        EXPECT_EQ(end->GetAssociationId(), packages->associations[0]->id);
        EXPECT_FALSE(end->GetFlag1() || end->GetFlag2() || end->GetFlag3());
    }

    // The target class's package class definition keeps the template it was given.
    const auto* entityDef = static_cast<FixtureClassDef*>(packages->classDefs["PEREntity"][0].get());
    EXPECT_EQ(com::Query<IBaseTemplate>(entityDef->source), entityTpl);
}

TEST_F(BaseTemplateTest, LoadingTheSameAssociationAgainAddsNothing)
{
    const com::Ptr<FixtureClassDef> model = Load("PERModel");
    const com::Ptr<IBaseTemplate> entityTpl = Named("PEREntity");
    ASSERT_TRUE(entityTpl);

    // From the other class: its six associations, the model one already present.
    const com::Ptr<FixtureClassDef> entity = Load("PEREntity");
    EXPECT_EQ(entity->Template(), entityTpl);
    EXPECT_EQ(entityTpl->GetLinkCount(), 6);
    EXPECT_EQ(model->Template()->GetLinkCount(), 1);

    // And once more from the same class: a new class definition finds the template by name.
    const int templates = manager->GetTemplates()->GetCount();
    const com::Ptr<FixtureClassDef> again = Load("PEREntity");
    EXPECT_EQ(again->Template(), entityTpl);
    EXPECT_EQ(entityTpl->GetLinkCount(), 6);
    EXPECT_EQ(manager->GetTemplates()->GetCount(), templates);
}

TEST_F(BaseTemplateTest, ASelfAssociationPutsBothEndsIntoOneTemplate)
{
    packages->associations.clear();
    packages->Add(kModelAssociations[4]);
    const com::Ptr<IBaseTemplate> tpl = Load("PEREntity")->Template();
    ASSERT_TRUE(tpl);
    ASSERT_EQ(tpl->GetLinkCount(), 2);
    EXPECT_EQ(manager->GetTemplates()->GetCount(), 1);
    // The package association's first end is the own end.
    EXPECT_EQ(tpl->GetLink(0)->GetPropertyName(), "SubEntities");
    EXPECT_EQ(tpl->GetLink(1)->GetPropertyName(), "SuperEntity");
    EXPECT_EQ(tpl->GetLink(0)->GetOpposite(), tpl->GetLink(1));
    EXPECT_EQ(tpl->GetLink(0)->GetTargetTemplate(), tpl);
}

TEST_F(BaseTemplateTest, AnEmptyRoleNameTakesTheEndsOwnName)
{
    Load("PERKey");
    const com::Ptr<IBaseTemplate> key = Named("PERKey");
    ASSERT_EQ(key->GetLinkCount(), 1);
    EXPECT_EQ(key->GetLink(0)->GetPropertyName(), "Keys");
    EXPECT_EQ(key->GetLink(0)->GetTargetPropertyName(), "KeyAttributes");
}

TEST_F(BaseTemplateTest, ExternalAssociationsMarkBothEnds)
{
    const com::Ptr<IBaseTemplate> rel = Load("PERRelationship")->Template();
    ASSERT_EQ(rel->GetLinkCount(), 2);
    EXPECT_FALSE(rel->GetLink(0)->GetExternal());
    EXPECT_TRUE(rel->GetLink(1)->GetExternal());
    EXPECT_TRUE(rel->GetLink(1)->GetOpposite()->GetExternal());
}

TEST_F(BaseTemplateTest, OwnerLinksAndReferenceLinksAreFoundApart)
{
    Load("PEREntity");
    const com::Ptr<IBaseTemplate> entity = Named("PEREntity");
    const com::Ptr<IBaseTemplate> attribute = Named("PERAttribute");
    const com::Ptr<IBaseTemplate> model = Named("PERModel");

    // Owned through the model; the model itself is owned by nothing.
    const com::Ptr<IBaseTemplateLink> ownerLink = entity->GetOwnerLink();
    ASSERT_TRUE(ownerLink);
    EXPECT_EQ(ownerLink->GetTargetTemplate(), model);
    EXPECT_EQ(entity->GetOwnerEnd(), ownerLink->GetOpposite());
    EXPECT_EQ(entity->GetOwnerEnd()->GetTemplate(), model);
    EXPECT_FALSE(model->GetOwnerLink());
    EXPECT_FALSE(model->GetOwnerEnd());
    EXPECT_EQ(attribute->GetOwnerLink()->GetTargetTemplate(), entity);

    // FindLink skips the owning associations whichever end owns.
    EXPECT_FALSE(entity->FindLink(2001, 0));
    EXPECT_FALSE(entity->FindLink(2003, 0));
    EXPECT_FALSE(model->FindLink(2002, 0));
    // The entity still knows both classes.
    EXPECT_EQ(entity->FindTargetTemplate(2001), model);
    EXPECT_EQ(entity->FindTargetTemplate(2003), attribute);
    EXPECT_FALSE(entity->FindTargetTemplate(9999));

    // Two reference associations to relationships: the first, or the one of a serial.
    const com::Ptr<IBaseTemplateLink> parent = entity->FindLink(2004, 0);
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->GetTargetPropertyName(), "ParentRelationships");
    const com::Ptr<IBaseTemplateLink> child = entity->GetLink(3);
    EXPECT_EQ(child->GetTargetPropertyName(), "ChildRelationships");
    EXPECT_EQ(entity->FindLink(2004, child->GetSerial()), child);
    EXPECT_EQ(entity->FindLink(2004, child->GetOpposite()->GetSerial()), child);
    EXPECT_FALSE(entity->FindLink(2004, 9999));

    // Walking with a position.
    int position = 0;
    EXPECT_EQ(entity->FindLinkFrom(2004, position, 0), parent);
    EXPECT_EQ(position, 2);
    ++position;
    EXPECT_EQ(entity->FindLinkFrom(2004, position, 0), child);
    EXPECT_EQ(position, 3);
    ++position;
    EXPECT_FALSE(entity->FindLinkFrom(2004, position, 0));
    EXPECT_EQ(position, 4);
}

TEST_F(BaseTemplateTest, ForEachOwnedLinkVisitsOnlyOwningEnds)
{
    Load("PEREntity");
    const com::Ptr<IBaseTemplate> entity = Named("PEREntity");
    QStringList owned, all;
    entity->ForEachOwnedLink([&](IBaseTemplateLink* link, IBaseTemplate* target) {
        owned << QString::fromLatin1(link->GetTargetPropertyName() + "/" + target->GetName());
    });
    entity->ForEachLink([&](IBaseTemplateLink*, IBaseTemplate*) { all << QString(); });
    EXPECT_EQ(owned, QStringList{QStringLiteral("Attributes/PERAttribute")});
    EXPECT_EQ(all.size(), 6);
}

TEST_F(BaseTemplateTest, FindTemplateByNameIsExactAndCreatesUnnamedOnRequest)
{
    Load("PERModel");
    EXPECT_TRUE(Named("PERModel"));
    EXPECT_FALSE(Named("PERMODEL"));
    EXPECT_FALSE(Named("permodel"));

    const int before = manager->GetTemplates()->GetCount();
    const com::Ptr<IBaseTemplate> made = manager->FindTemplateByName("PERMODEL", true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetName(), "");
    EXPECT_EQ(made->GetObjectType(), 0);
    EXPECT_EQ(made->GetLinkCount(), 0);
    EXPECT_EQ(manager->GetTemplates()->GetCount(), before + 1);
    EXPECT_EQ(manager->GetTemplate(before), made);
    EXPECT_FALSE(manager->FindTemplateByObjectType(4711));
}

TEST_F(BaseTemplateTest, IndexesOutOfRangeAreListErrors)
{
    const com::Ptr<IBaseTemplate> tpl = manager->CreateTemplate();
    try {
        tpl->GetLink(0);
        FAIL() << "no error";
    } catch (const rtl::EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (0)");
    }
    EXPECT_THROW(manager->GetTemplate(1), rtl::EListError);
    EXPECT_THROW(manager->GetTemplate(-1), rtl::EListError);
}

TEST_F(BaseTemplateTest, AClassDefinitionWithATemplateKeepsIt)
{
    const com::Ptr<IBaseTemplate> own = manager->CreateTemplate();
    own->SetName("Whatever");
    own->SetObjectType(2001);
    const com::Ptr<FixtureClassDef> def(new FixtureClassDef("PERModel"));
    def->SetDefinitionSource(own.get());
    manager->LoadBaseTemplates(def.get(), "PERModel");
    EXPECT_EQ(def->Template(), own);
    EXPECT_EQ(own->GetLinkCount(), 1);
    EXPECT_FALSE(Named("PERModel"));
    EXPECT_EQ(def->setCalls, 1);
}

TEST_F(BaseTemplateTest, NothingIsBuiltWithoutPackagesOrAssociations)
{
    const com::Ptr<FixtureClassDef> lonely = Load("PERLonely");
    EXPECT_FALSE(lonely->source);
    EXPECT_EQ(manager->GetTemplates()->GetCount(), 0);

    SetBaseTemplateAssociationSource(nullptr);
    const com::Ptr<FixtureClassDef> model = Load("PERModel");
    EXPECT_FALSE(model->source);
    EXPECT_EQ(manager->GetTemplates()->GetCount(), 0);
}

TEST_F(BaseTemplateTest, AnUnknownTargetClassIsAnErrorAfterTheLinksBeforeIt)
{
    packages->classDefs.erase("PERRelationship");
    try {
        Load("PEREntity");
        FAIL() << "no error";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.ErrorText,
                  QStringLiteral(
                      "Invalid target class \"PERRelationship\" in association \"RelationshipParent\".\""));
        EXPECT_EQ(e.Details, QStringLiteral("Package: \"Core\""));
        EXPECT_EQ(e.Code, 1047);
        EXPECT_EQ(e.Level, 4);
    }
    // The associations before the failing one stay.
    const com::Ptr<IBaseTemplate> entity = Named("PEREntity");
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->GetLinkCount(), 2);
    EXPECT_FALSE(Named("PERRelationship"));
}

TEST_F(BaseTemplateTest, TheAssociationsPackageProvidesATargetTheOthersLack)
{
    packages->classDefs.erase("PERRelationship");
    com::Ptr<FixtureClassDef> own(new FixtureClassDef("PERRelationship"));
    packages->Package("Core")->classDefs["PERRelationship"] = own;
    Load("PEREntity");
    EXPECT_EQ(Named("PEREntity")->GetLinkCount(), 6);
    EXPECT_EQ(own->Template(), Named("PERRelationship"));
}

TEST_F(BaseTemplateTest, AssociationsOfPackagesInvisibleForTheModelDefinitionAreSkipped)
{
    const com::Ptr<FakeModelDef> physical(new FakeModelDef), logical(new FakeModelDef);
    const AssociationSpec views = {"{11111111-0000-0000-0000-000000000007}",
                                   "EntityViews",
                                   {"PEREntity", 2002, "Entity", true, false, ""},
                                   {"PERView", 2006, "Views", false, true, ""},
                                   false,
                                   "Physical"};
    packages->Add(views);
    packages->classDefs["PERView"].emplace_back(new FixtureClassDef("PERView"));
    packages->Package("Physical")->visibleFor.insert(physical.get());

    com::Ptr<FakeModelClassDef> logicalEntity(new FakeModelClassDef("PEREntity", logical.get()));
    manager->LoadBaseTemplates(logicalEntity.get(), "PEREntity");
    const com::Ptr<IBaseTemplate> entity = com::Query<IBaseTemplate>(logicalEntity->source);
    EXPECT_EQ(entity->GetLinkCount(), 6);
    EXPECT_FALSE(entity->FindTargetTemplate(2006));
    ASSERT_FALSE(packages->askedModelDefs.empty());
    EXPECT_EQ(packages->askedModelDefs.back(), logical.get());

    com::Ptr<FakeModelClassDef> physicalEntity(new FakeModelClassDef("PEREntity", physical.get()));
    manager->LoadBaseTemplates(physicalEntity.get(), "PEREntity");
    EXPECT_EQ(com::Query<IBaseTemplate>(physicalEntity->source), entity);
    EXPECT_EQ(entity->GetLinkCount(), 7);
    EXPECT_TRUE(entity->FindTargetTemplate(2006));
}

TEST_F(BaseTemplateTest, AddTemplateLinksNeedsTheTargetTemplates)
{
    const com::Ptr<IBaseTemplate> entity = manager->CreateTemplate();
    entity->SetName("PEREntity");
    entity->SetObjectType(2002);
    const com::Ptr<IBaseTemplate> attribute = manager->CreateTemplate();
    attribute->SetName("PERAttribute");
    attribute->SetObjectType(2003);
    const auto internal = com::Query<IBaseTemplateInternal>(entity);
    ASSERT_TRUE(internal);

    internal->AddTemplateLinks({packages->associations[1], packages->associations[1]});
    EXPECT_EQ(Describe(entity.get()), QStringList{QStringLiteral("Attributes -> PERAttribute owned many")});
    EXPECT_EQ(Describe(attribute.get()), QStringList{QStringLiteral("Entity -> PEREntity ref one")});

    // The model has no template yet.
    try {
        internal->AddTemplateLinks({packages->associations[0]});
        FAIL() << "no error";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.Code, 1047);
        EXPECT_TRUE(e.ErrorText.startsWith(QStringLiteral("Invalid target class \"PERModel\"")));
    }
    EXPECT_EQ(entity->GetLinkCount(), 1);
}

TEST_F(BaseTemplateTest, ClearLinksBreaksTheCycles)
{
    Load("PEREntity");
    const com::Ptr<IBaseTemplate> entity = Named("PEREntity");
    const com::Ptr<IBaseTemplateLink> link = entity->GetLink(0);
    const com::Ptr<IBaseTemplateLink> opposite = link->GetOpposite();

    // Freeing the manager releases every template; the ends held here are cut loose.
    manager = nullptr;
    EXPECT_FALSE(link->GetOpposite());
    EXPECT_FALSE(link->GetTemplate());
    EXPECT_FALSE(opposite->GetTemplate());
    EXPECT_EQ(entity->GetLinkCount(), 0);
    // A template that outlives its manager still works, without serials.
    const com::Ptr<IBaseTemplate> other = Create<TBaseTemplate>(nullptr);
    EXPECT_EQ(entity->CreateAssociation(other.get())->GetSerial(), 0);
    com::Query<IBaseTemplateInternal>(entity)->ClearLinks();
    com::Query<IBaseTemplateInternal>(other)->ClearLinks();
}

TEST(BaseTemplateManager, SerialsStayUniqueAcrossThreads)
{
    const com::Ptr<IBaseTemplateManager> manager(new TBaseTemplateManager);
    constexpr int kThreads = 4, kEach = 5000;
    std::vector<std::vector<std::int32_t>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                got[t].push_back(manager->NextSerial());
        });
    for (auto& th : threads)
        th.join();
    std::vector<std::int32_t> all;
    for (const auto& g : got)
        all.insert(all.end(), g.begin(), g.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.front(), 1);
    EXPECT_EQ(all.back(), kThreads * kEach);
}

TEST_F(BaseTemplateTest, ClassDefinitionsLoadThroughTheGlobalManager)
{
    const com::Ptr<FixtureClassDef> def(new FixtureClassDef("PERModel"));
    ASSERT_FALSE(QuilAOHooks().LoadBaseTemplates);

    CreateBaseTemplateManager();
    ASSERT_TRUE(GlobalBaseTemplateManager);
    ASSERT_TRUE(QuilAOHooks().LoadBaseTemplates);
    QuilAOHooks().LoadBaseTemplates(def.get(), QStringLiteral("PERModel"));
    const com::Ptr<IBaseTemplate> tpl = def->Template();
    ASSERT_TRUE(tpl);
    EXPECT_EQ(GlobalBaseTemplateManager->FindTemplateByName("PERModel", false), tpl);
    EXPECT_EQ(tpl->GetLinkCount(), 1);

    FreeBaseTemplateManager();
    EXPECT_FALSE(GlobalBaseTemplateManager);
    EXPECT_FALSE(QuilAOHooks().LoadBaseTemplates);
    // The manager is gone: the template's links were cut.
    EXPECT_EQ(tpl->GetLinkCount(), 0);
}

// Foreign-key migration: relationships carry the parent key's columns into the child table, keep
// their foreign keys in step with the key, move the columns into and out of the child's primary key
// and pass renames down the chain of migrated columns.

#include "TableFixture.h"

#include "core/QuilException.h"
#include "physical/PERLists.h"
#include "physical/PERMigrationSettings.h"
#include "scripting/QuilAOFactory.h"

#include <functional>

using namespace phystest;

namespace {

class MigrationTest : public PhysicalTest {
public:
    // Parent P (ID, CODE, NAME) with the primary key (ID, CODE); child C (DATA).
    void MakeTables()
    {
        Model = NewModel();
        Parent = NewTable(Model.get(), QStringLiteral("P"),
                          {QStringLiteral("ID"), QStringLiteral("CODE"), QStringLiteral("NAME")});
        Child = NewTable(Model.get(), QStringLiteral("C"), {QStringLiteral("DATA")});
        AddKeyColumns(PrimaryKeyOf(Parent.get()).get(), {QStringLiteral("ID"), QStringLiteral("CODE")});
        const auto columns = Parent->GetAttributes();
        for (int i = 0; i < columns->GetCount(); ++i)
            com::Query<ICaptionSupport>(columns->Get(i))->SetCaption(columns->Get(i)->GetName());
    }

    com::Ptr<TPERModel> Model;
    com::Ptr<IPEREntity> Parent;
    com::Ptr<IPEREntity> Child;
};

} // namespace

TEST_F(MigrationTest, ATwoColumnKeyMigratesIntoAnEmptyChild)
{
    MakeTables();
    const auto relation = Relate(Model.get(), Parent.get(), Child.get(), false);
    ASSERT_TRUE(relation);
    EXPECT_EQ(PairsOf(relation.get()), (QStringList{"ID>ID", "CODE>CODE"}));
    EXPECT_EQ(NamesOf(Child->GetAttributes().get()), (QStringList{"DATA", "ID", "CODE"}));
    for (const char* name : {"ID", "CODE"}) {
        const auto column = Column(Child.get(), QLatin1String(name));
        EXPECT_TRUE(column->GetMigrated()) << name;
        EXPECT_TRUE(column->IsFK()) << name;
        EXPECT_EQ(column->GetParentAttribute(0)->GetName(), QLatin1String(name));
    }
    EXPECT_TRUE(PrimaryKeyColumns(Child.get()).isEmpty());
    EXPECT_TRUE(com::SameObject(relation->GetKey().get(), Parent->GetPK().get()));
    EXPECT_EQ(Parent->GetPK()->GetRelations()->GetCount(), 1);

    // Migrating again finds every foreign key by its parent column: nothing new.
    relation->MigrateKey(nullptr, false);
    EXPECT_EQ(PairsOf(relation.get()), (QStringList{"ID>ID", "CODE>CODE"}));
    EXPECT_EQ(Child->GetAttributes()->GetCount(), 3);
}

namespace {

TPERMigrationSettings MaskedSettings()
{
    TPERMigrationSettings settings;
    settings.RelationChildAttributeMaskName = QStringLiteral("FK_<%ParentAttributeName%>");
    settings.RelationChildAttributeMaskCaption = QStringLiteral("<%ParentAttributeCaption%> (FK)");
    settings.SelfRelationChildAttributeMaskName = QStringLiteral("UP_<%ParentAttributeName%>");
    settings.SelfRelationChildAttributeMaskCaption = QStringLiteral("Up <%ParentAttributeCaption%>");
    return settings;
}

TPERMigrationSettings NameOnlySettings()
{
    TPERMigrationSettings settings;
    settings.RelationChildAttributeMaskName = QStringLiteral("<%ParentAttributeName%>");
    return settings;
}

// Installs settings for one test.
class SettingsScope {
public:
    explicit SettingsScope(TPERMigrationSettingsProvider provider)
    {
        SetPERMigrationSettingsProvider(provider);
    }
    ~SettingsScope() { SetPERMigrationSettingsProvider(nullptr); }
};

QString CaptionOf(IUnknown* object)
{
    return com::Query<ICaptionSupport>(object)->GetCaption();
}

} // namespace

TEST_F(MigrationTest, MigrationCases)
{
    struct Case {
        const char* Name;
        std::function<void(MigrationTest&)> Run;
    };
    const Case cases[] = {
        {"the masks name and caption the child columns",
         [](MigrationTest& t) {
             SettingsScope scope(&MaskedSettings);
             t.MakeTables();
             const auto relation = Relate(t.Model.get(), t.Parent.get(), t.Child.get(), false);
             EXPECT_EQ(PairsOf(relation.get()), (QStringList{"ID>FK_ID", "CODE>FK_CODE"}));
             EXPECT_EQ(CaptionOf(Column(t.Child.get(), QStringLiteral("FK_ID")).get()),
                       QStringLiteral("ID (FK)"));
             EXPECT_FALSE(relation->GetMandatoryParent());
         }},
        {"identifying on and off moves the columns into and out of the child's primary key",
         [](MigrationTest& t) {
             t.MakeTables();
             const auto relation = Relate(t.Model.get(), t.Parent.get(), t.Child.get(), false);
             EXPECT_TRUE(PrimaryKeyColumns(t.Child.get()).isEmpty());
             relation->MigrateKey(nullptr, true);
             relation->SetIdentifying(true);
             EXPECT_EQ(PrimaryKeyColumns(t.Child.get()), (QStringList{"ID", "CODE"}));
             EXPECT_TRUE(t.Child->GetDependent());
             EXPECT_EQ(PairsOf(relation.get()), (QStringList{"ID>ID", "CODE>CODE"}));
             relation->MigrateKey(nullptr, false);
             relation->SetIdentifying(false);
             EXPECT_TRUE(PrimaryKeyColumns(t.Child.get()).isEmpty());
             EXPECT_FALSE(t.Child->GetDependent());
             EXPECT_EQ(t.Child->GetAttributes()->GetCount(), 3);
         }},
        {"an identifying relationship makes the child's key columns not null",
         [](MigrationTest& t) {
             t.MakeTables();
             const auto relation = Relate(t.Model.get(), t.Parent.get(), t.Child.get(), true);
             EXPECT_EQ(PrimaryKeyColumns(t.Child.get()), (QStringList{"ID", "CODE"}));
             // The parent columns may hold null, yet an identifying relationship keeps a mandatory
             // parent unless the definition allows null key columns.
             EXPECT_FALSE(Column(t.Child.get(), QStringLiteral("ID"))->GetNotNull());
             EXPECT_TRUE(relation->GetMandatoryParent());
             EXPECT_FALSE(t.Child->GetPK() &&
                          com::Query<IPERKeyConstraint>(t.Child->GetPK())->GetInVisible());
         }},
        {"a self-relationship uses the self masks and refuses to become identifying",
         [](MigrationTest& t) {
             SettingsScope scope(&MaskedSettings);
             t.MakeTables();
             const auto relation = Relate(t.Model.get(), t.Parent.get(), t.Parent.get(), false);
             EXPECT_TRUE(relation->IsRecursive());
             EXPECT_EQ(PairsOf(relation.get()), (QStringList{"ID>UP_ID", "CODE>UP_CODE"}));
             EXPECT_EQ(CaptionOf(Column(t.Parent.get(), QStringLiteral("UP_ID")).get()),
                       QStringLiteral("Up ID"));
             try {
                 relation->MigrateKey(nullptr, true);
                 ADD_FAILURE() << "no error";
             } catch (const EQuilInternalException& e) {
                 EXPECT_EQ(e.Message(),
                           QStringLiteral("Identifying Relationship cannot be created\r\nrecursion"));
             }
             EXPECT_FALSE(relation->GetIdentifying());
             EXPECT_EQ(PrimaryKeyColumns(t.Parent.get()), (QStringList{"ID", "CODE"}));
             // Drawn identifying, it is refused before anything is made.
             EXPECT_THROW(Relate(t.Model.get(), t.Parent.get(), t.Parent.get(), true),
                          EQuilInternalException);
         }},
        {"a preset key reuses the child's matching columns",
         [](MigrationTest& t) {
             t.MakeTables();
             t.Child->CreateNewObject(PERObjectType::Attribute, QStringLiteral("ID"));
             t.Model->SetPresetKey(t.Parent->GetPK().get());
             const auto relation = Relate(t.Model.get(), t.Parent.get(), t.Child.get(), false);
             t.Model->SetPresetKey(nullptr);
             EXPECT_EQ(PairsOf(relation.get()), (QStringList{"ID>ID", "CODE>CODE"}));
             EXPECT_EQ(NamesOf(t.Child->GetAttributes().get()), (QStringList{"DATA", "ID", "CODE"}));
             EXPECT_TRUE(Column(t.Child.get(), QStringLiteral("ID"))->GetKeepForeignKey());
             EXPECT_FALSE(relation->GetUseExistingAttributes());
         }},
        {"two relationships between the same tables keep their own foreign keys",
         [](MigrationTest& t) {
             t.MakeTables();
             const auto first = Relate(t.Model.get(), t.Parent.get(), t.Child.get(), false);
             const auto second = Relate(t.Model.get(), t.Parent.get(), t.Child.get(), false);
             EXPECT_EQ(first->GetForeignKeys()->GetCount(), 2);
             EXPECT_EQ(second->GetForeignKeys()->GetCount(), 2);
             EXPECT_EQ(t.Child->GetAttributes()->GetCount(), 5);
             const auto a = com::Query<IPERForeignKey>(first->GetForeignKeys()->Get(0))->GetChildAttribute();
             const auto b = com::Query<IPERForeignKey>(second->GetForeignKeys()->Get(0))->GetChildAttribute();
             EXPECT_FALSE(com::SameObject(a.get(), b.get()));
             EXPECT_EQ(Column(t.Parent.get(), QStringLiteral("ID"))->GetChildAttributeCount(), 2);
         }},
        {"changing the key from (ID, CODE) to (CODE, NAME) and to none",
         [](MigrationTest& t) {
             t.MakeTables();
             const auto relation = Relate(t.Model.get(), t.Parent.get(), t.Child.get(), true);
             const auto alternate =
                 t.Parent->CreateNewObject(PERObjectType::KeyConstraint, QStringLiteral("AK"));
             AddKeyColumns(alternate.get(), {QStringLiteral("CODE"), QStringLiteral("NAME")});
             const auto newKey = com::Query<IPERKeyRelation>(alternate);
             relation->ChangeKey(relation->GetKey().get(), newKey.get());
             relation->SetKey(newKey.get());
             newKey->LinkObject(relation.get(), QByteArray(), 0);
             EXPECT_EQ(PairsOf(relation.get()), (QStringList{"CODE>CODE", "NAME>NAME"}));
             EXPECT_EQ(NamesOf(t.Child->GetAttributes().get()), (QStringList{"DATA", "CODE", "NAME"}));
             EXPECT_EQ(PrimaryKeyColumns(t.Child.get()), (QStringList{"CODE", "NAME"}));
             for (int i = 0; i < 2; ++i) {
                 const auto foreignKey = com::Query<IPERForeignKey>(relation->GetForeignKeys()->Get(i));
                 EXPECT_TRUE(com::SameObject(foreignKey->GetKeyItem()->GetOwner().get(), alternate.get()));
             }
             relation->ChangeKey(newKey.get(), nullptr);
             EXPECT_EQ(relation->GetForeignKeys()->GetCount(), 0);
             EXPECT_EQ(NamesOf(t.Child->GetAttributes().get()), QStringList{"DATA"});
             EXPECT_TRUE(PrimaryKeyColumns(t.Child.get()).isEmpty());
         }},
        {"a new key column migrates at once; a removed one takes its foreign key and child column",
         [](MigrationTest& t) {
             t.MakeTables();
             const auto relation = Relate(t.Model.get(), t.Parent.get(), t.Child.get(), false);
             AddKeyColumns(PrimaryKeyOf(t.Parent.get()).get(), {QStringLiteral("NAME")});
             EXPECT_EQ(PairsOf(relation.get()), (QStringList{"ID>ID", "CODE>CODE", "NAME>NAME"}));
             com::Query<IPERKeyConstraint>(t.Parent->GetPK())
                 ->DeleteAttribute(Column(t.Parent.get(), QStringLiteral("CODE")).get());
             EXPECT_EQ(PairsOf(relation.get()), (QStringList{"ID>ID", "NAME>NAME"}));
             EXPECT_EQ(NamesOf(t.Child->GetAttributes().get()), (QStringList{"DATA", "ID", "NAME"}));
         }},
        {"removing the relationship removes its foreign keys and migrated columns",
         [](MigrationTest& t) {
             t.MakeTables();
             const auto relation = Relate(t.Model.get(), t.Parent.get(), t.Child.get(), true);
             com::Query<IQuilBase>(relation)->Delete();
             EXPECT_EQ(NamesOf(t.Child->GetAttributes().get()), QStringList{"DATA"});
             EXPECT_EQ(t.Parent->GetPK()->GetRelations()->GetCount(), 0);
             EXPECT_EQ(Column(t.Parent.get(), QStringLiteral("ID"))->GetChildAttributeCount(), 0);
             EXPECT_EQ(t.Model->GetRelations()->GetCount(), 0);
         }},
        {"a conversion migrates with a map of the child columns it wants",
         [](MigrationTest& t) {
             t.MakeTables();
             const auto relation = Relate(t.Model.get(), t.Parent.get(), t.Child.get(), false);
             relation->ChangeKey(relation->GetKey().get(), nullptr);
             ASSERT_EQ(NamesOf(t.Child->GetAttributes().get()), QStringList{"DATA"});
             const auto kept = com::Query<IPERAttribute>(
                 t.Child->CreateNewObject(PERObjectType::Attribute, QStringLiteral("PARENT_ID")));
             TPERAttributeMap map;
             map.insert(Column(t.Parent.get(), QStringLiteral("ID"))->GetId(), kept);
             relation->MigrateKeyWithMap(nullptr, false, map);
             EXPECT_EQ(PairsOf(relation.get()), (QStringList{"ID>PARENT_ID", "CODE>CODE"}));
             EXPECT_EQ(NamesOf(t.Child->GetAttributes().get()), (QStringList{"DATA", "PARENT_ID", "CODE"}));
             // The mapped column is taken as it is; the other one is made after its parent column.
             EXPECT_FALSE(kept->GetMigrated());
             EXPECT_EQ(com::Query<IPEROldNameSupport>(kept)->GetOldName(), QStringLiteral("PARENT_ID"));
             EXPECT_TRUE(Column(t.Child.get(), QStringLiteral("CODE"))->GetMigrated());
             EXPECT_TRUE(kept->IsFK());
             // Again: every foreign key is found by its parent column, nothing is made.
             relation->MigrateKeyWithMap(nullptr, false, map);
             EXPECT_EQ(t.Child->GetAttributes()->GetCount(), 3);
             EXPECT_EQ(relation->GetForeignKeys()->GetCount(), 2);
             // Becoming identifying brings the mapped and the made column into the child's key.
             relation->MigrateKeyWithMap(nullptr, true, map);
             EXPECT_EQ(PrimaryKeyColumns(t.Child.get()), (QStringList{"PARENT_ID", "CODE"}));
             // A self-relationship is refused as identifying before anything is migrated.
             const auto self = Relate(t.Model.get(), t.Parent.get(), t.Parent.get(), false);
             EXPECT_THROW(self->MigrateKeyWithMap(nullptr, true, TPERAttributeMap()), EQuilInternalException);
         }},
        {"deleting the key a relationship uses moves it to the primary key; a conversion moves only the "
         "reference",
         [](MigrationTest& t) {
             for (const bool converting : {false, true}) {
                 SCOPED_TRACE(converting ? "converting" : "editing");
                 t.MakeTables();
                 const auto relation = Relate(t.Model.get(), t.Parent.get(), t.Child.get(), false);
                 const auto alternate =
                     t.Parent->CreateNewObject(PERObjectType::KeyConstraint, QStringLiteral("AK"));
                 AddKeyColumns(alternate.get(), {QStringLiteral("NAME")});
                 const auto newKey = com::Query<IPERKeyRelation>(alternate);
                 relation->ChangeKey(relation->GetKey().get(), newKey.get());
                 relation->SetKey(newKey.get());
                 newKey->LinkObject(relation.get(), QByteArray(), 0);
                 ASSERT_EQ(PairsOf(relation.get()), QStringList{"NAME>NAME"});
                 t.Model->SetConversionFlag(converting ? 1 : 0);
                 alternate->Delete();
                 t.Model->SetConversionFlag(0);
                 EXPECT_TRUE(com::SameObject(relation->GetKey().get(), t.Parent->GetPK().get()));
                 EXPECT_EQ(t.Parent->GetPK()->GetRelations()->GetCount(), 1);
                 // The conversion migrates the new key's columns itself.
                 EXPECT_EQ(PairsOf(relation.get()),
                           converting ? QStringList() : (QStringList{"ID>ID", "CODE>CODE"}));
             }
         }},
        {"a table's keys that another table's columns can match",
         [](MigrationTest& t) {
             t.MakeTables();
             t.Parent->CreateNewObject(PERObjectType::KeyConstraint, QStringLiteral("EMPTY"));
             const auto both = NewTable(t.Model.get(), QStringLiteral("BOTH"),
                                        {QStringLiteral("ID"), QStringLiteral("CODE")});
             const auto one = NewTable(t.Model.get(), QStringLiteral("ONE"), {QStringLiteral("ID")});
             const auto keyed = NewTable(t.Model.get(), QStringLiteral("KEYED"),
                                         {QStringLiteral("ID"), QStringLiteral("CODE")});
             AddKeyColumns(PrimaryKeyOf(keyed.get()).get(), {QStringLiteral("ID")});
             struct Match {
                 IPEREntity* Other;
                 bool AllowPK;
                 QStringList Keys;
             } const matches[] = {
                 {both.get(), false, {t.Parent->GetPK()->GetName()}},
                 {one.get(), true, {}},
                 {keyed.get(), true, {t.Parent->GetPK()->GetName()}},
                 {keyed.get(), false, {}},
             };
             for (const Match& m : matches) {
                 SCOPED_TRACE(m.Other->GetName().toStdString() + (m.AllowPK ? " with" : " without"));
                 const auto found = NewPERList(QStringLiteral("Keys"));
                 t.Parent->GetMatchingKeys(m.Other, found.get(), m.AllowPK);
                 EXPECT_EQ(NamesOf(found.get()), m.Keys);
             }
         }},
        {"a migrated column cannot be deleted by itself",
         [](MigrationTest& t) {
             t.MakeTables();
             Relate(t.Model.get(), t.Parent.get(), t.Child.get(), false);
             QString reason;
             EXPECT_FALSE(Column(t.Child.get(), QStringLiteral("ID"))->CanDelete(reason));
             EXPECT_EQ(reason, QStringLiteral("Attribute is a part of Foreign Key"));
             EXPECT_TRUE(Column(t.Child.get(), QStringLiteral("DATA"))->CanDelete(reason));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Run(*this);
    }
}

TEST_F(MigrationTest, ARenameReachesChildColumnsThreeLevelsDown)
{
    SettingsScope scope(&NameOnlySettings);
    Model = NewModel();
    const auto a = NewTable(Model.get(), QStringLiteral("A"), {QStringLiteral("ID")});
    const auto b = NewTable(Model.get(), QStringLiteral("B"), {QStringLiteral("B_NO")});
    const auto c = NewTable(Model.get(), QStringLiteral("C"), {QStringLiteral("C_NO")});
    const auto d = NewTable(Model.get(), QStringLiteral("D"), {});
    const auto e = NewTable(Model.get(), QStringLiteral("E"), {});
    AddKeyColumns(PrimaryKeyOf(a.get()).get(), {QStringLiteral("ID")});
    Relate(Model.get(), a.get(), b.get(), true);
    Relate(Model.get(), b.get(), c.get(), true);
    Relate(Model.get(), c.get(), d.get(), false);
    Relate(Model.get(), a.get(), e.get(), false);
    // A child column renamed by the user keeps its name.
    Column(e.get(), QStringLiteral("ID"))->SetName(QStringLiteral("PARENT_ID"));
    ASSERT_TRUE(Column(d.get(), QStringLiteral("ID")));

    const auto id = Column(a.get(), QStringLiteral("ID"));
    id->SetName(QStringLiteral("KEY_ID"));
    id->PropagateToChildren(nullptr, 0, false);
    for (const auto& table : {b, c, d}) {
        EXPECT_TRUE(Column(table.get(), QStringLiteral("KEY_ID"))) << table->GetName().toStdString();
        EXPECT_FALSE(Column(table.get(), QStringLiteral("ID"))) << table->GetName().toStdString();
    }
    EXPECT_TRUE(Column(e.get(), QStringLiteral("PARENT_ID")));
    EXPECT_EQ(com::Query<IPEROldNameSupport>(id)->GetOldName(), QStringLiteral("KEY_ID"));
    // The old names follow: a second pass renames nothing.
    EXPECT_FALSE(com::Query<IPEROldNameSupport>(Column(c.get(), QStringLiteral("KEY_ID")))->IsRenamed());
}

TEST_F(MigrationTest, IdentifyingCyclesAreRefused)
{
    Model = NewModel();
    const auto a = NewTable(Model.get(), QStringLiteral("A"), {QStringLiteral("A_ID")});
    const auto b = NewTable(Model.get(), QStringLiteral("B"), {QStringLiteral("B_ID")});
    const auto c = NewTable(Model.get(), QStringLiteral("C"), {QStringLiteral("C_ID")});
    for (const auto& [table, column] : {std::pair{a, "A_ID"}, std::pair{b, "B_ID"}, std::pair{c, "C_ID"}})
        AddKeyColumns(PrimaryKeyOf(table.get()).get(), {QLatin1String(column)});
    Relate(Model.get(), a.get(), b.get(), true);
    Relate(Model.get(), b.get(), c.get(), true);
    EXPECT_FALSE(Model->CheckIdentifyingNoCycle(c->GetId(), a->GetId()));
    EXPECT_FALSE(Model->CheckIdentifyingNoCycle(a->GetId(), a->GetId()));
    EXPECT_TRUE(Model->CheckIdentifyingNoCycle(a->GetId(), c->GetId()));
    EXPECT_FALSE(Model->CanLinkObjects(c->GetId(), a->GetId(), PERObjectType::Relation));
    const int relations = Model->GetRelations()->GetCount();
    EXPECT_THROW(Relate(Model.get(), c.get(), a.get(), true), EQuilInternalException);
    // A non-identifying relationship closes no identifying cycle; making it identifying is refused.
    const auto back = Relate(Model.get(), c.get(), a.get(), false);
    // The refused one was never made.
    EXPECT_EQ(Model->GetRelations()->GetCount(), relations + 1);
    EXPECT_THROW(back->MigrateKey(nullptr, true), EQuilInternalException);
    EXPECT_FALSE(back->GetIdentifying());

    // Storing the flag alone is refused as well, also when a script sets it by name.
    EXPECT_THROW(back->SetIdentifying(true), EQuilInternalException);
    EXPECT_FALSE(back->GetIdentifying());
    try {
        com::Query<IQuilAO>(back)->SetPropertyValueByName(QStringLiteral("Identifying"),
                                                          QuilAOBooleanValue(true));
        ADD_FAILURE() << "Identifying was assigned";
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const rtl::Exception*>(&e);
        EXPECT_TRUE(error && error->Message().contains(QStringLiteral("recursion")));
    }
    EXPECT_FALSE(back->GetIdentifying());
}

namespace {

// Counts the checks a verification asks for.
class CountingChecks final : public com::Object<IVerificatorChecks> {
public:
    bool CheckName(IQuilBase*) override
    {
        ++Names;
        return true;
    }
    bool CheckCaption(IQuilBase*) override
    {
        ++Captions;
        return true;
    }
    bool VerifyObject(IQuilBase*, IQuilBase*, std::int32_t) override
    {
        ++Objects;
        return true;
    }
    int Names = 0;
    int Captions = 0;
    int Objects = 0;
};

} // namespace

TEST_F(MigrationTest, AForeignKeyIsVerifiedWithoutTheNameAndCaptionChecks)
{
    MakeTables();
    const auto relation = Relate(Model.get(), Parent.get(), Child.get(), false);
    const auto foreignKey = com::Query<IQuilBase>(relation->GetForeignKeys()->Get(0));
    const auto column = com::Query<IQuilBase>(Column(Child.get(), QStringLiteral("ID")));
    struct Case {
        IQuilBase* Object;
        int Names;
    } const cases[] = {{foreignKey.get(), 0}, {column.get(), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Object->GetObjectType());
        const com::Ptr<CountingChecks> checks(new CountingChecks);
        const auto support = com::Query<IVerificationSupport>(c.Object);
        ASSERT_TRUE(support);
        EXPECT_TRUE(support->VerifyWith(checks.get(), c.Object, 0));
        EXPECT_EQ(checks->Names, c.Names);
        EXPECT_EQ(checks->Captions, c.Names);
        EXPECT_EQ(checks->Objects, 1);
    }
}

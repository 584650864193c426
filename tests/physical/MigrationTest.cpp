// Foreign-key migration: relationships carry the parent key's columns into the child table, keep
// their foreign keys in step with the key, move the columns into and out of the child's primary key
// and pass renames down the chain of migrated columns.

#include "TableFixture.h"

#include "core/QuilException.h"
#include "physical/PERMigrationSettings.h"

using namespace phystest;

namespace {

class MigrationTest : public PhysicalTest {
protected:
    // Parent P (ID, CODE, NAME) with the primary key (ID, CODE); child C (DATA).
    void MakeTables()
    {
        Model = NewModel();
        Parent = NewTable(Model.get(), QStringLiteral("P"),
                          {QStringLiteral("ID"), QStringLiteral("CODE"), QStringLiteral("NAME")});
        Child = NewTable(Model.get(), QStringLiteral("C"), {QStringLiteral("DATA")});
        AddKeyColumns(PrimaryKeyOf(Parent.get()).get(), {QStringLiteral("ID"), QStringLiteral("CODE")});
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

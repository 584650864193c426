// Moving one end of a relationship onto another table: the new relationship keeps the name and the
// kind, and when the child end moves it keeps its key, so the key and the migrated columns agree.

#include "TableFixture.h"

using namespace phystest;

namespace {

QStringList ColumnNames(IPEREntity* table)
{
    return NamesOf(table->GetAttributes().get());
}

} // namespace

TEST_F(PhysicalTest, MovingTheChildEndKeepsTheKeyWithItsColumns)
{
    const auto model = NewModel();
    const auto p = NewTable(model.get(), QStringLiteral("P"), {QStringLiteral("ID"), QStringLiteral("CODE")});
    const auto c = NewTable(model.get(), QStringLiteral("C"), {QStringLiteral("X")});
    const auto d = NewTable(model.get(), QStringLiteral("D"), {QStringLiteral("Y")});
    AddKeyColumns(PrimaryKeyOf(p.get()).get(), {QStringLiteral("ID")});
    const auto alternate = p->CreateNewObject(PERObjectType::KeyConstraint, QStringLiteral("AK_CODE"));
    AddKeyColumns(alternate.get(), {QStringLiteral("CODE")});
    model->SetPresetKey(alternate.get());
    const auto relation = Relate(model.get(), p.get(), c.get(), false);
    model->SetPresetKey(nullptr);
    relation->SetName(QStringLiteral("R_CODE"));
    ASSERT_EQ(ColumnNames(c.get()), (QStringList{"X", "CODE"}));

    const auto moved = model->MoveRelation(relation->GetId(), d->GetId(), false);
    ASSERT_TRUE(moved);
    EXPECT_EQ(com::Query<IQuilBase>(moved)->GetName(), QStringLiteral("R_CODE"));
    EXPECT_FALSE(moved->GetIdentifying());
    EXPECT_TRUE(com::SameObject(moved->GetKey().get(), alternate.get()));
    EXPECT_EQ(PairsOf(moved.get()), QStringList{"CODE>CODE"});
    EXPECT_EQ(ColumnNames(d.get()), (QStringList{"Y", "CODE"}));
    // The old child's column is no foreign key any more (a column the preset key reused stays).
    EXPECT_FALSE(Column(c.get(), QStringLiteral("CODE"))->IsFK());
    EXPECT_EQ(model->GetRelations()->GetCount(), 1);

    // Moving the parent end takes the new parent's primary key.
    const auto q = NewTable(model.get(), QStringLiteral("Q"), {QStringLiteral("QID")});
    AddKeyColumns(PrimaryKeyOf(q.get()).get(), {QStringLiteral("QID")});
    const auto back = model->MoveRelation(moved->GetId(), q->GetId(), true);
    ASSERT_TRUE(back);
    EXPECT_TRUE(com::SameObject(back->GetKey().get(), q->GetPK().get()));
    EXPECT_EQ(PairsOf(back.get()), QStringList{"QID>QID"});
    EXPECT_EQ(ColumnNames(d.get()), (QStringList{"Y", "QID"}));
}

TEST_F(PhysicalTest, AMoveThatWouldCloseAnIdentifyingCycleChangesNothing)
{
    const auto model = NewModel();
    const auto a = NewTable(model.get(), QStringLiteral("A"), {QStringLiteral("A_ID")});
    const auto b = NewTable(model.get(), QStringLiteral("B"), {QStringLiteral("B_ID")});
    const auto c = NewTable(model.get(), QStringLiteral("C"), {QStringLiteral("C_ID")});
    for (const auto& [table, column] : {std::pair{a, "A_ID"}, {b, "B_ID"}, {c, "C_ID"}})
        AddKeyColumns(PrimaryKeyOf(table.get()).get(), {QLatin1String(column)});
    const auto ab = Relate(model.get(), a.get(), b.get(), true);
    Relate(model.get(), b.get(), c.get(), true);
    const QStringList before = ColumnNames(b.get());
    // C -> B would close B -> C -> B.
    EXPECT_FALSE(model->MoveRelation(ab->GetId(), c->GetId(), true));
    EXPECT_EQ(model->GetRelations()->GetCount(), 2);
    EXPECT_TRUE(com::SameObject(ab->GetParentEntity().get(), a.get()));
    EXPECT_EQ(ColumnNames(b.get()), before);
    // Onto its own end: nothing to move.
    EXPECT_FALSE(model->MoveRelation(ab->GetId(), b->GetId(), false));
    // Onto a new child the identifying relationship moves, and B lets its migrated column go.
    const auto e = NewTable(model.get(), QStringLiteral("E"), {QStringLiteral("E_ID")});
    const auto moved = model->MoveRelation(ab->GetId(), e->GetId(), false);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->GetIdentifying());
    EXPECT_EQ(PairsOf(moved.get()), QStringList{"A_ID>A_ID"});
    EXPECT_EQ(ColumnNames(b.get()), QStringList{"B_ID"});
    EXPECT_EQ(PrimaryKeyColumns(e.get()), QStringList{"A_ID"});
}

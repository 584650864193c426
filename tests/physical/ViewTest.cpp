// Views: column names from alias, source and expression; dependencies along chains of views and
// the refusal of cycles; columns that go with their source columns and view relationships; view
// relationships removed in one undo step; a materialized view's category, owner and schema slots
// let go only of what they hold.

#include "ViewFixture.h"

#include "core/QuilException.h"
#include "model/Category.h"
#include "model/HistoryManagerIntf.h"
#include "model/ModelBaseServices.h"
#include "model/persistence/FormatterModelXML.h"
#include "physical/PERMaterializedView.h"
#include "tests/support/TestEnvironment.h"

#include <functional>

using namespace phystest;

namespace {

class ViewTest : public PhysicalTest {
protected:
    void SetUp() override
    {
        PhysicalTest::SetUp();
        Model = NewModel();
        Orders =
            NewTable(Model.get(), QStringLiteral("Orders"), {QStringLiteral("ID"), QStringLiteral("Total")});
    }

    void TearDown() override
    {
        ModelBaseServices().GetUndoSteps = nullptr;
        PhysicalTest::TearDown();
    }

    com::Ptr<IHistoryManager> History()
    {
        ModelBaseServices().GetUndoSteps = [] { return 50; };
        return com::Query<_IQuilBaseInternal>(AsBase(Model.get()))->GetHistoryManager();
    }

    com::Ptr<TPERModel> Model;
    com::Ptr<IPEREntity> Orders;
};

TEST_F(ViewTest, ColumnNamesComeFromAliasSourceExpressionAndStoredName)
{
    const auto view = NewView(Model.get(), QStringLiteral("V"));
    const auto relation = SelectFrom(Model.get(), view.get(), Orders.get());
    const auto total = Column(Orders.get(), QStringLiteral("Total"));
    struct Case {
        const char* Alias;
        bool WithSource;
        const char* Expression;
        const char* Name;
        const char* ColumnName;
    };
    const Case cases[] = {
        {"Amount", true, "", "Amount", "Amount"},
        {"Amount", false, "1+1", "Amount", "Amount"},
        {"", true, "1+1", "Total", "Total"},
        {"", false, "count(*)", "count(*)", "count(*)"},
        // Neither alias, source nor expression: the stored name, but no column name.
        {"", false, "", "Kept", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto column = AddViewColumn(view.get(), relation.get(), c.WithSource ? total.get() : nullptr,
                                          QLatin1String(c.Alias), QLatin1String(c.Expression));
        if (QLatin1String(c.Name) == QLatin1String("Kept")) column->SetName(QStringLiteral("Kept"));
        EXPECT_EQ(column->GetName(), QLatin1String(c.Name));
        EXPECT_EQ(com::Query<IPERViewAttributeSource>(column)->GetColumnName(), QLatin1String(c.ColumnName));
    }
    // A column without alias follows its source's rename.
    total->SetName(QStringLiteral("Sum"));
    EXPECT_EQ(com::Query<IQuilBase>(view->GetViewAttributes()->Get(2))->GetName(), QStringLiteral("Sum"));
}

TEST_F(ViewTest, ColumnsThroughViewsTakeTheAliasAndReachTheTableColumn)
{
    const auto inner = NewView(Model.get(), QStringLiteral("Inner"));
    const auto outer = NewView(Model.get(), QStringLiteral("Outer"));
    const auto id = Column(Orders.get(), QStringLiteral("ID"));
    const auto innerColumn =
        AddViewColumn(inner.get(), SelectFrom(Model.get(), inner.get(), Orders.get()).get(), id.get(),
                      QStringLiteral("OrderId"));
    const auto outerColumn = AddViewColumn(
        outer.get(), SelectFrom(Model.get(), outer.get(), inner.get()).get(), innerColumn.get());
    EXPECT_EQ(outerColumn->GetName(), QStringLiteral("OrderId"));
    EXPECT_EQ(IdOf(outerColumn->GetBaseAttribute().get()), id->GetId());
    // GROUP BY items are named by the source, ORDER BY items by the alias.
    const auto group = AddClauseItem(inner.get(), innerColumn.get(), PERObjectType::ViewAttributeGroup);
    const auto order = AddClauseItem(inner.get(), innerColumn.get(), PERObjectType::ViewAttributeOrderBy);
    EXPECT_EQ(group->GetName(), QStringLiteral("ID"));
    EXPECT_EQ(order->GetName(), QStringLiteral("OrderId"));
    EXPECT_EQ(AddViewColumn(outer.get(), nullptr, nullptr)->GetBaseAttribute(), nullptr);
}

TEST_F(ViewTest, DependsOnFollowsChainsAndCyclesAreRefused)
{
    const auto a = NewView(Model.get(), QStringLiteral("A"));
    const auto b = NewView(Model.get(), QStringLiteral("B"));
    const auto c = NewView(Model.get(), QStringLiteral("C"));
    EXPECT_FALSE(a->DependsOn(Orders.get()));
    SelectFrom(Model.get(), a.get(), b.get());
    SelectFrom(Model.get(), b.get(), c.get());
    SelectFrom(Model.get(), c.get(), Orders.get());
    EXPECT_TRUE(a->DependsOn(b.get()));
    EXPECT_TRUE(a->DependsOn(c.get()));
    EXPECT_TRUE(a->DependsOn(Orders.get()));
    EXPECT_FALSE(c->DependsOn(a.get()));
    EXPECT_FALSE(b->DependsOn(a.get()));
    EXPECT_FALSE(Model->CheckViewNoCycle(a->GetId(), a->GetId()));
    EXPECT_FALSE(Model->CheckViewNoCycle(a->GetId(), c->GetId()));
    EXPECT_TRUE(Model->CheckViewNoCycle(c->GetId(), a->GetId()));
    // C selecting from A would close the cycle.
    EXPECT_THROW(SelectFrom(Model.get(), c.get(), a.get()), EQuilException);
    EXPECT_FALSE(c->DependsOn(a.get()));
    // A table given second becomes the source.
    const auto swapped = com::Query<IPERRelationView>(
        Model->CreateLinkObjectNotify(b.get(), Orders.get(), nullptr, PERObjectType::RelationView));
    EXPECT_EQ(IdOf(swapped->GetSource().get()), Orders->GetId());
    EXPECT_EQ(IdOf(swapped->GetView().get()), b->GetId());
}

TEST_F(ViewTest, ACycleOfViewsInAFileEndsEveryWalk)
{
    const auto a = NewView(Model.get(), QStringLiteral("A"));
    const auto b = NewView(Model.get(), QStringLiteral("B"));
    const auto ab = SelectFrom(Model.get(), a.get(), b.get());
    // Drawn past the model's check, as a damaged or hand-edited file holds it.
    const auto ba = com::Query<IPERRelationView>(
        AsBase(Model.get())->CreateLinkObject(a.get(), b.get(), nullptr, PERObjectType::RelationView));
    const auto aColumn = AddViewColumn(a.get(), ab.get(), nullptr);
    const auto bColumn = AddViewColumn(b.get(), ba.get(), aColumn.get());
    aColumn->LinkObject(bColumn.get(), QByteArray(), 0);
    bColumn->LinkObject(aColumn.get(), QByteArray("ViewAttributes"), 0);
    const QString path = testsupport::TempPath(QStringLiteral("models/cycle.zxp"));
    ASSERT_TRUE(SaveModelXmlFile(com::Query<IQuilBaseSerializable>(AsBase(Model.get())).get(), path));
    const auto loaded = AsPERModel(LoadModelXmlFile(nullptr, path).get());
    ASSERT_TRUE(loaded);
    Keep(AsBase(loaded.get()));
    for (TPERModel* model : {Model.get(), loaded.get()}) {
        const auto views = model->GetViews();
        const auto first = com::Query<IPERView>(views->Get(0));
        const auto second = com::Query<IPERView>(views->Get(1));
        EXPECT_TRUE(first->DependsOn(second.get()));
        EXPECT_TRUE(second->DependsOn(first.get()));
        EXPECT_FALSE(first->DependsOn(Orders.get()));
        const auto column = com::Query<IPERViewAttribute>(first->GetViewAttributes()->Get(0));
        EXPECT_FALSE(column->GetName().isEmpty());
        EXPECT_EQ(column->GetBaseAttribute(), nullptr);
        EXPECT_TRUE(com::Query<IPERViewAttributeSource>(column)->GetColumnName().isEmpty());
    }
    // Removing one column of the cycle takes the other with it, once.
    com::Query<IQuilBase>(aColumn)->Delete();
    EXPECT_EQ(a->GetViewAttributes()->GetCount(), 0);
    EXPECT_EQ(b->GetViewAttributes()->GetCount(), 0);
}

TEST_F(ViewTest, ATableColumnTakesTheColumnsSelectingItAndTheirClauseItems)
{
    const auto v1 = NewView(Model.get(), QStringLiteral("V1"));
    const auto v2 = NewView(Model.get(), QStringLiteral("V2"));
    const auto r1 = SelectFrom(Model.get(), v1.get(), Orders.get());
    const auto r2 = SelectFrom(Model.get(), v2.get(), v1.get());
    const auto id = AddViewColumn(v1.get(), r1.get(), Column(Orders.get(), QStringLiteral("ID")).get());
    const auto total = AddViewColumn(v1.get(), r1.get(), Column(Orders.get(), QStringLiteral("Total")).get());
    AddClauseItem(v1.get(), id.get(), PERObjectType::ViewAttributeOrderBy);
    AddClauseItem(v1.get(), id.get(), PERObjectType::ViewAttributeGroup);
    const auto outer = AddViewColumn(v2.get(), r2.get(), id.get());
    AddViewColumn(v2.get(), r2.get(), total.get());
    AddClauseItem(v2.get(), outer.get(), PERObjectType::ViewAttributeOrderBy);

    Column(Orders.get(), QStringLiteral("ID"))->Delete();
    EXPECT_EQ(NamesOf(v1->GetViewAttributes().get()), QStringList{QStringLiteral("Total")});
    EXPECT_EQ(NamesOf(v2->GetViewAttributes().get()), QStringList{QStringLiteral("Total")});
    EXPECT_EQ(v1->GetViewAttributesOrderBy()->GetCount(), 0);
    EXPECT_EQ(v1->GetViewAttributesGroup()->GetCount(), 0);
    EXPECT_EQ(v2->GetViewAttributesOrderBy()->GetCount(), 0);
    EXPECT_EQ(r1->GetViewAttributes()->GetCount(), 1);
    EXPECT_EQ(r2->GetViewAttributes()->GetCount(), 1);
    EXPECT_EQ(com::Query<IPERViewAttributeSource>(total)->GetViewAttributes()->GetCount(), 1);
}

TEST_F(ViewTest, RemovingAViewRelationshipIsOneUndoStep)
{
    const auto view = NewView(Model.get(), QStringLiteral("V"));
    const auto kept = SelectFrom(Model.get(), view.get(),
                                 NewTable(Model.get(), QStringLiteral("Lines"), {QStringLiteral("N")}).get());
    const auto relation = SelectFrom(Model.get(), view.get(), Orders.get());
    AddViewColumn(view.get(), relation.get(), Column(Orders.get(), QStringLiteral("ID")).get());
    const auto total =
        AddViewColumn(view.get(), relation.get(), Column(Orders.get(), QStringLiteral("Total")).get());
    AddClauseItem(view.get(), total.get(), PERObjectType::ViewAttributeOrderBy);
    AddViewColumn(view.get(), kept.get(), nullptr, QString(), QStringLiteral("1"));
    const auto history = History();
    history->SetBusy(false);
    history->Clear();
    const QString before = PhysicalModelText(AsBase(Model.get()));
    const int steps = history->GetSnapshotCount();
    com::Query<IQuilBase>(relation)->Delete();
    EXPECT_EQ(history->GetSnapshotCount(), steps + 1);
    EXPECT_EQ(NamesOf(view->GetViewAttributes().get()), QStringList{QStringLiteral("1")});
    EXPECT_EQ(view->GetViewAttributesOrderBy()->GetCount(), 0);
    EXPECT_EQ(Model->GetRelationViews()->GetCount(), 1);
    EXPECT_EQ(Column(Orders.get(), QStringLiteral("ID"))->GetViewAttributes()->GetCount(), 0);
    history->Undo();
    EXPECT_EQ(PhysicalModelText(AsBase(Model.get())).toStdString(), before.toStdString());
}

TEST_F(ViewTest, LoadingFilesColumnsWithTheirRelationshipAndSource)
{
    const auto view = NewView(Model.get(), QStringLiteral("V"));
    const auto relation = SelectFrom(Model.get(), view.get(), Orders.get());
    const auto other =
        SelectFrom(Model.get(), view.get(), NewTable(Model.get(), QStringLiteral("Lines"), {}).get());
    const auto id = Column(Orders.get(), QStringLiteral("ID"));
    const auto column = AddViewColumn(view.get(), relation.get(), id.get());
    const auto order = AddClauseItem(view.get(), column.get(), PERObjectType::ViewAttributeOrderBy);
    // One-sided references, as older files hold them.
    RemoveAll(relation->GetViewAttributes().get(), column.get());
    RemoveAll(id->GetViewAttributes().get(), column.get());
    other->GetViewAttributes()->Add(column.get());
    column->SetViewAttributeOrder(nullptr);
    const QString path = testsupport::TempPath(QStringLiteral("models/view.zxp"));
    ASSERT_TRUE(SaveModelXmlFile(com::Query<IQuilBaseSerializable>(AsBase(Model.get())).get(), path));
    const auto loaded = AsPERModel(LoadModelXmlFile(nullptr, path).get());
    ASSERT_TRUE(loaded);
    Keep(AsBase(loaded.get()));
    const auto loadedView = com::Query<IPERView>(loaded->GetViews()->Get(0));
    const auto loadedColumn = com::Query<IPERViewAttribute>(loadedView->GetViewAttributes()->Get(0));
    ASSERT_TRUE(loadedColumn);
    const auto loadedRelation = loadedColumn->GetRelation();
    ASSERT_TRUE(loadedRelation);
    EXPECT_EQ(loadedRelation->GetId(), relation->GetId());
    EXPECT_TRUE(loadedRelation->GetViewAttributes()->GetById(column->GetId()));
    EXPECT_TRUE(loadedColumn->GetAttribute()->GetViewAttributes()->GetById(column->GetId()));
    for (int i = 0; i < loaded->GetRelationViews()->GetCount(); ++i) {
        const auto each = com::Query<IPERRelationView>(loaded->GetRelationViews()->Get(i));
        if (each->GetId() == other->GetId()) { EXPECT_EQ(each->GetViewAttributes()->GetCount(), 0); }
    }
    EXPECT_EQ(IdOf(loadedColumn->GetViewAttributeOrder().get()), order->GetId());
}

TEST_F(ViewTest, AMaterializedViewLetsGoOnlyOfTheCategoryOwnerOrSchemaItHolds)
{
    const auto view = com::Query<IPERMaterializedView>(
        AsBase(Model.get())->CreateNewObject(PERObjectType::MaterializedView, QStringLiteral("MV")));
    struct Case {
        const char* Kind;
        std::int32_t Type;
        std::function<com::Ptr<IUnknown>()> Held;
    };
    const Case cases[] = {
        {"category", kCategoryObjectType, [&] { return com::Ptr<IUnknown>(view->GetCategory()); }},
        {"owner", PERObjectType::User, [&] { return com::Ptr<IUnknown>(view->GetDbOwner()); }},
        {"schema", PERObjectType::Schema, [&] { return com::Ptr<IUnknown>(view->GetSchema()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        const auto held = AsBase(Model.get())->CreateNewObject(c.Type, QStringLiteral("Held"));
        const auto other = AsBase(Model.get())->CreateNewObject(c.Type, QStringLiteral("Other"));
        view->LinkObject(held.get(), QByteArray(), 0);
        ASSERT_TRUE(SameObject(c.Held().get(), held.get()));
        view->DoRemoveObjectLink(other.get(), QByteArray(), 0);
        EXPECT_TRUE(SameObject(c.Held().get(), held.get())) << "another object of the kind went";
        view->DoRemoveObjectLink(held.get(), QByteArray(), 0);
        EXPECT_FALSE(c.Held());
    }
}

} // namespace

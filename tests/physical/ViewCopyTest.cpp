// Views copied with the copy manager: copied with their tables and view relationships, the copied
// columns select from the copied relationship and table column and are listed by them; copied alone,
// a column whose relationship stays behind leaves the copy, so that no copy points into the
// original view's relationships. The ORDER BY and GROUP BY items follow their columns. Copies of
// views, view relationships and materialized views are named apart from their originals and shown on
// the AutoFill diagrams.

#include "ViewFixture.h"

#include "core/QuilInterfaceList.h"
#include "core/QuilLog.h"
#include "model/QuilTestCase.h"
#include "model/copy/CopyManager.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

using namespace phystest;

namespace {

class ViewCopyTest : public PhysicalTest {
protected:
    void SetUp() override
    {
        PhysicalTest::SetUp();
        Model = NewModel();
        Orders =
            NewTable(Model.get(), QStringLiteral("Orders"), {QStringLiteral("ID"), QStringLiteral("Total")});
        View = NewView(Model.get(), QStringLiteral("V"));
        Relation = SelectFrom(Model.get(), View.get(), Orders.get());
        IdColumn =
            AddViewColumn(View.get(), Relation.get(), Column(Orders.get(), QStringLiteral("ID")).get());
        AddViewColumn(View.get(), nullptr, nullptr, QStringLiteral("One"), QStringLiteral("1"));
        AddClauseItem(View.get(), IdColumn.get(), PERObjectType::ViewAttributeOrderBy);
        AddClauseItem(View.get(), IdColumn.get(), PERObjectType::ViewAttributeGroup);
    }

    void Copy(std::initializer_list<IQuilBase*> objects)
    {
        const auto manager = Create<TCopyManager>(AsBase(Model.get()));
        for (auto* object : objects)
            manager->AddObject(object);
        manager->Paste(AsBase(Model.get()));
    }

    // The failed checks of the model's self-tests.
    QStringList SelfTestFailures()
    {
        const int before = GlobalLog->GetCount();
        const auto suite =
            com::Query<IQuilTestSuite>(com::Query<ITestSuiteSupport>(AsBase(Model.get()))->CreateTestSuite());
        suite->Run();
        QStringList failures;
        for (int i = before; i < GlobalLog->GetCount(); ++i)
            // The views' own tests: a table's copy is not this test's matter.
            if (GlobalLog->GetShortText(i).startsWith(QLatin1String("Failed test TPERView")))
                failures << GlobalLog->GetShortText(i) + QStringLiteral(": ") + GlobalLog->GetLongText(i);
        return failures;
    }

    com::Ptr<TPERModel> Model;
    com::Ptr<IPEREntity> Orders;
    com::Ptr<IPERView> View;
    com::Ptr<IPERRelationView> Relation;
    com::Ptr<IPERViewAttribute> IdColumn;
};

TEST_F(ViewCopyTest, AViewCopiedWithItsTableSelectsFromTheCopies)
{
    Copy({com::Query<IQuilBase>(Orders).get(), com::Query<IQuilBase>(View).get(),
          com::Query<IQuilBase>(Relation).get()});
    ASSERT_EQ(Model->GetViews()->GetCount(), 2);
    ASSERT_EQ(Model->GetEntities()->GetCount(), 2);
    const auto view = com::Query<IPERView>(Model->GetViews()->Get(1));
    const auto table = com::Query<IPEREntity>(Model->GetEntities()->Get(1));
    ASSERT_EQ(view->GetRelationViews()->GetCount(), 1);
    const auto relation = com::Query<IPERRelationView>(view->GetRelationViews()->Get(0));
    EXPECT_NE(IdOf(relation.get()), IdOf(Relation.get()));
    ASSERT_EQ(view->GetViewAttributes()->GetCount(), 2);
    const auto id = com::Query<IPERViewAttribute>(view->GetViewAttributes()->Get(0));
    EXPECT_EQ(IdOf(id->GetRelation().get()), IdOf(relation.get()));
    EXPECT_EQ(IdOf(id->GetAttribute().get()), IdOf(Column(table.get(), QStringLiteral("ID")).get()));
    EXPECT_TRUE(relation->GetViewAttributes()->GetById(IdOf(id.get())));
    EXPECT_TRUE(Column(table.get(), QStringLiteral("ID"))->GetViewAttributes()->GetById(IdOf(id.get())));
    // The originals list only their own columns.
    EXPECT_EQ(Relation->GetViewAttributes()->GetCount(), 1);
    EXPECT_EQ(Column(Orders.get(), QStringLiteral("ID"))->GetViewAttributes()->GetCount(), 1);
    EXPECT_EQ(IdOf(com::Query<IPERViewAttributeWrapper>(view->GetViewAttributesOrderBy()->Get(0))
                       ->GetAttribute()
                       .get()),
              IdOf(id.get()));
    EXPECT_EQ(IdOf(id->GetViewAttributeGroup().get()), IdOf(view->GetViewAttributesGroup()->Get(0).get()));
    EXPECT_EQ(SelfTestFailures().join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(ViewCopyTest, AColumnWhoseRelationshipStaysBehindLeavesTheCopy)
{
    // A view relationship is copied only with both its ends: here it stays behind.
    Copy({com::Query<IQuilBase>(View).get(), com::Query<IQuilBase>(Relation).get()});
    ASSERT_EQ(Model->GetViews()->GetCount(), 2);
    const auto view = com::Query<IPERView>(Model->GetViews()->Get(1));
    EXPECT_EQ(NamesOf(view->GetViewAttributes().get()), QStringList{QStringLiteral("One")});
    EXPECT_EQ(view->GetViewAttributesOrderBy()->GetCount(), 0);
    EXPECT_EQ(view->GetViewAttributesGroup()->GetCount(), 0);
    EXPECT_EQ(Relation->GetViewAttributes()->GetCount(), 1);
    EXPECT_EQ(Column(Orders.get(), QStringLiteral("ID"))->GetViewAttributes()->GetCount(), 1);
    EXPECT_EQ(SelfTestFailures().join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(ViewCopyTest, CopiesAreNamedApartAndShownOnAutoFillDiagrams)
{
    const auto diagram = com::Query<IWorkSpace>(Model->AddWorkSpace(QStringLiteral("Main")));
    const auto materialized =
        AsBase(Model.get())->CreateNewObject(PERObjectType::MaterializedView, QStringLiteral("MV"));
    Copy({com::Query<IQuilBase>(Orders).get(), com::Query<IQuilBase>(View).get(),
          com::Query<IQuilBase>(Relation).get(), materialized.get()});
    struct Case {
        const char* Kind;
        com::Ptr<IQuilList> List;
        QStringList Names;
        bool Line;
    };
    const Case cases[] = {
        {"views", Model->GetViews(), {QStringLiteral("V"), QStringLiteral("V1")}, false},
        {"view relationships",
         Model->GetRelationViews(),
         {QStringLiteral("View Relationship1"), QStringLiteral("View Relationship2")},
         true},
        {"materialized views",
         Model->GetMaterializedViews(),
         {QStringLiteral("MV"), QStringLiteral("MV1")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        EXPECT_EQ(NamesOf(c.List.get()), c.Names);
        ASSERT_EQ(c.List->GetCount(), 2);
        const GUID copy = c.List->Get(1)->GetId();
        // Shown once: the copy is announced once.
        const auto shown = c.Line ? diagram->GetLinesOfObject(copy) : diagram->GetShapesOfObject(copy);
        EXPECT_EQ(shown->GetCount(), 1);
    }
    EXPECT_EQ(SelfTestFailures().join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace

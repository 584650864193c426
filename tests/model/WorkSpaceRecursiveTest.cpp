// Workspaces that hold sub-workspaces: creation as one undo step, and deletion of the diagram
// objects of a model object at every level.

#include "WorkSpaceFixtures.h"

#include "core/QuilException.h"
#include "core/QuilInterfaceList.h"

using namespace wstest;

namespace {

TWSWorkSpace* AsTest(IUnknown* workSpace)
{
    return dynamic_cast<TWSWorkSpace*>(com::Query<IQuilBase>(workSpace)->AsObject());
}

} // namespace

TEST_F(WorkSpaceTest, DeletingTheShapesAndLinesOfAnObjectReachesEverySubWorkSpace)
{
    const auto model = NewModel();
    const auto outer = NewWorkSpace(model.get());
    auto* sub1 = AsTest(outer->NewSubWorkSpace(QStringLiteral("Sub1")).get());
    auto* sub2 = AsTest(outer->NewSubWorkSpace(QStringLiteral("Sub2")).get());
    auto* subSub = AsTest(sub2->NewSubWorkSpace(QStringLiteral("SubSub")).get());
    const auto a = model->NewEntity("A");
    const auto b = model->NewEntity("B");
    const auto link = model->NewLink(a.get(), b.get());
    for (TWSWorkSpace* ws : {outer.get(), sub1, sub2, subSub}) {
        ws->NewWorkSpaceShape(kShapeType, a.get());
        ws->NewWorkSpaceShape(kShapeType, b.get());
        ASSERT_TRUE(ws->CreateWorkspaceLineByParentobject(link.get(), kLineType));
    }

    Listen(model.get());
    outer->DeleteLinesOfObject(link->GetId());
    for (TWSWorkSpace* ws : {outer.get(), sub1, sub2, subSub})
        EXPECT_EQ(ws->GetLineCount(), 0) << ws->GetName().toStdString();

    Sink->Messages.clear();
    const GUID outerShape = outer->FindShapeByParentBaseId(a->GetId())->GetId();
    const GUID sub1Shape = sub1->FindShapeByParentBaseId(a->GetId())->GetId();
    outer->DeleteShapesOfObject(a->GetId());
    for (TWSWorkSpace* ws : {outer.get(), sub1, sub2, subSub}) {
        EXPECT_EQ(ws->GetShapeCount(), 1) << ws->GetName().toStdString();
        EXPECT_FALSE(ws->FindShapeByParentBaseId(a->GetId()));
    }
    // The outer workspace's shapes go first.
    std::vector<GUID> removed;
    for (const auto& m : Sink->Messages)
        if (m.Kind == ObjectMessageKind::Removing) removed.push_back(m.ObjectId);
    ASSERT_GE(removed.size(), 2u);
    EXPECT_EQ(removed[0], outerShape);
    EXPECT_EQ(removed[1], sub1Shape);
}

TEST_F(WorkSpaceTest, ASubWorkSpaceIsCreatedAsOneUndoStep)
{
    const auto model = NewModel();
    const auto outer = NewWorkSpace(model.get());
    const auto history = HistoryOf(model.get());
    const int steps = history->GetSnapshotCount();
    Listen(model.get());

    const auto sub = outer->NewSubWorkSpace(QStringLiteral("  "));
    ASSERT_TRUE(sub);
    EXPECT_FALSE(sub->GetName().trimmed().isEmpty()) << "a blank name gives a generated default name";
    EXPECT_EQ(sub->GetOwner().get(), static_cast<IQuilBase*>(outer.get()));
    ASSERT_EQ(outer->GetWorkSpaces()->GetCount(), 1);
    EXPECT_EQ(history->GetSnapshotCount(), steps + 1);
    bool announced = false;
    for (const auto& m : Sink->Messages)
        announced = announced || (m.Kind == ObjectMessageKind::Created && m.ObjectId == sub->GetId());
    EXPECT_TRUE(announced);

    const auto named = outer->NewSubWorkSpace(QStringLiteral("Detail"));
    EXPECT_EQ(named->GetName(), QStringLiteral("Detail"));
    EXPECT_EQ(history->GetSnapshotCount(), steps + 2);

    history->Undo();
    EXPECT_EQ(outer->GetWorkSpaces()->GetCount(), 1);
    history->Undo();
    EXPECT_EQ(outer->GetWorkSpaces()->GetCount(), 0);
    history->Redo();
    EXPECT_EQ(outer->GetWorkSpaces()->GetCount(), 1);
}

TEST_F(WorkSpaceTest, AFailedSubWorkSpaceCreationLeavesNoStepOpen)
{
    const auto model = NewModel();
    const auto outer = NewWorkSpace(model.get());
    const auto history = HistoryOf(model.get());
    outer->FailWork = true;
    EXPECT_THROW(outer->NewSubWorkSpace(QStringLiteral("Sub")), EQuilInternalException);
    EXPECT_EQ(outer->GetWorkSpaces()->GetCount(), 0);
    const GUID tx = model->BeginTransaction(QStringLiteral("Later"));
    model->NewEntity("A")->BeforeChange(1);
    model->EndTransaction(tx);
    EXPECT_EQ(history->GetUndoCaption(), QStringLiteral("Undo Later"));
}

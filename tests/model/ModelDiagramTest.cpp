// The model's operations on its diagrams: finding workspaces at every depth, placing shapes, drawing
// links between shapes, deleting diagram objects and their objects through the model, and the
// diagram part of the repair. Ids that scripts hand in and that find nothing are refused.

#include "tests/model/WorkSpaceFixtures.h"

#include "core/PointList.h"
#include "core/QuilList.h"
#include "model/Category.h"
#include "model/HistoryManagerIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "platform/com/Guid.h"
#include "tests/scripting/ScriptCall.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace wstest;

namespace {

class ModelDiagramTest : public WorkSpaceTest {
protected:
    // A model with the workspace "Main", its sub-workspace "Sub" and that one's "SubSub", and two
    // entities A and B shown on Main.
    void Build()
    {
        Model = NewModel();
        Main = NewWorkSpace(Model.get());
        Sub = com::Query<IWorkSpaceRecursive>(Main.get())->NewSubWorkSpace(QStringLiteral("Sub"));
        SubSub = com::Query<IWorkSpaceRecursive>(Sub)->NewSubWorkSpace(QStringLiteral("SubSub"));
        A = Model->NewEntity(QStringLiteral("A"));
        B = Model->NewEntity(QStringLiteral("B"));
        ShapeA = Model->AddShapeToWorkSpace(Main->GetId(), kShapeType, A.get(), 100, 200);
        ShapeB = Model->AddShapeToWorkSpace(Main->GetId(), kShapeType, B.get(), 900, 200);
        ASSERT_TRUE(ShapeA && ShapeB && Sub && SubSub);
    }
    GUID MainId() { return Main->GetId(); }
    void TearDown() override
    {
        A = B = ShapeA = ShapeB = nullptr;
        Sub = SubSub = nullptr;
        Main = nullptr;
        Model = nullptr;
        WorkSpaceTest::TearDown();
    }

    com::Ptr<TWSModel> Model;
    com::Ptr<TWSWorkSpace> Main;
    com::Ptr<IWorkSpace> Sub, SubSub;
    com::Ptr<IQuilBase> A, B, ShapeA, ShapeB;
};

QStringList NamesOf(const std::vector<com::Ptr<IWorkSpace>>& workSpaces)
{
    QStringList names;
    for (const auto& workSpace : workSpaces)
        names << workSpace->GetName();
    return names;
}

} // namespace

TEST_F(ModelDiagramTest, WorkspacesAreFoundAtEveryDepth)
{
    Build();
    EXPECT_EQ(Model->GetWorkSpace(0)->GetId(), MainId());
    EXPECT_FALSE(Model->GetWorkSpace(1));
    EXPECT_FALSE(Model->GetWorkSpace(-1));
    EXPECT_EQ(Model->FindWorkSpaceById(SubSub->GetId())->GetId(), SubSub->GetId());
    EXPECT_FALSE(Model->FindWorkSpaceById(A->GetId())) << "an entity is no workspace";
    EXPECT_FALSE(Model->FindWorkSpaceById(com::CreateGuid()));
    EXPECT_EQ(NamesOf(Model->AllWorkSpaces()), QStringList({"Main", "Sub", "SubSub"}));
}

TEST_F(ModelDiagramTest, AddShapeToWorkSpacePlacesAndAnnouncesTheShape)
{
    Build();
    Listen(Model.get());
    const auto image = Model->NewCommonObject(ModelObjectType::Image);
    const auto shape = com::Query<IWorkSpaceShape>(
        Model->AddShapeToWorkSpace(SubSub->GetId(), WorkSpaceObjectType::ShapeImage, image.get(), 40, 70));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetShapeLeft(), 40);
    EXPECT_EQ(shape->GetShapeTop(), 70);
    EXPECT_EQ(shape->GetParentBaseId(), image->GetId());
    EXPECT_EQ(SubSub->GetShapeCount(), 1);
    bool announced = false;
    for (const auto& m : Sink->Messages)
        announced |= m.Kind == ObjectMessageKind::Created && m.ObjectId == shape->GetId();
    EXPECT_TRUE(announced);
    EXPECT_FALSE(
        Model->AddShapeToWorkSpace(com::CreateGuid(), WorkSpaceObjectType::ShapeImage, image.get(), 0, 0))
        << "an unknown workspace gives no shape";
}

TEST_F(ModelDiagramTest, NewLinkInWorkSpaceDrawsTheLinkWithItsPointsAsOneUndoStep)
{
    Build();
    const auto history = HistoryOf(Model.get());
    const int steps = history->GetSnapshotCount();
    TPointList points;
    points.Add(QPoint(300, 250));
    points.Add(QPoint(600, 250));
    const auto line = com::Query<IWorkSpaceLine>(
        Model->NewLinkInWorkSpace(kLinkType, ShapeA->GetId(), ShapeB->GetId(), MainId(), &points, true));
    ASSERT_TRUE(line);
    EXPECT_EQ(history->GetSnapshotCount(), steps + 1) << "one undo step";
    EXPECT_FALSE(history->IsRecording());
    const auto link = com::Query<IQuilLinkObject>(line->GetParentBase());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetO1()->GetId(), A->GetId());
    EXPECT_EQ(link->GetO2()->GetId(), B->GetId());
    EXPECT_EQ(Model->GetLinks()->GetCount(), 1);
    EXPECT_EQ(line->GetWorkSpaceShape1()->GetId(), ShapeA->GetId());
    EXPECT_EQ(line->GetWorkSpaceShape2()->GetId(), ShapeB->GetId());
    EXPECT_TRUE(line->GetLockPointsInRightAngledMode());
    const int count = line->GetCountPoints();
    ASSERT_GE(count, 2);
    EXPECT_EQ(line->GetPoint(count - 2), QPoint(300, 250));
    EXPECT_EQ(line->GetPoint(count - 1), QPoint(600, 250));

    // Without points and without the lock the line keeps what it was created with.
    const auto plain = com::Query<IWorkSpaceLine>(
        Model->NewLinkInWorkSpace(kLinkType, ShapeB->GetId(), ShapeA->GetId(), MainId(), nullptr, false));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetLockPointsInRightAngledMode(), Main->GetLockPointsInRightAngledMode());
    EXPECT_EQ(Main->GetLineCount(), 2);
}

TEST_F(ModelDiagramTest, AddLinkBetweenShapesDrawsTheLinkAndAnnouncesTheLine)
{
    Build();
    Listen(Model.get());
    const auto line = com::Query<IWorkSpaceLine>(
        Model->AddLinkBetweenShapes(kLinkType, ShapeA->GetId(), ShapeB->GetId(), MainId()));
    ASSERT_TRUE(line);
    EXPECT_EQ(com::Query<IQuilLinkObject>(line->GetParentBase())->GetO1()->GetId(), A->GetId());
    bool announced = false;
    for (const auto& m : Sink->Messages)
        announced |= m.Kind == ObjectMessageKind::Created && m.ObjectId == line->GetId();
    EXPECT_TRUE(announced);
}

TEST_F(ModelDiagramTest, UnknownWorkspaceOrShapeIdsAreRefusedBeforeAnythingIsCreated)
{
    Build();
    const auto history = HistoryOf(Model.get());
    const auto blank = Model->AddShapeToWorkSpace(MainId(), kShapeType, nullptr, 0, 0);
    ASSERT_TRUE(blank);
    const GUID unknown = com::CreateGuid();
    struct Case {
        const char* What;
        GUID Shape1, Shape2, WorkSpace;
    };
    const std::vector<Case> cases = {
        {"unknown workspace", ShapeA->GetId(), ShapeB->GetId(), unknown},
        {"unknown first shape", unknown, ShapeB->GetId(), MainId()},
        {"unknown second shape", ShapeA->GetId(), unknown, MainId()},
        {"shape of another workspace", ShapeA->GetId(), ShapeB->GetId(), Sub->GetId()},
        {"shape that shows nothing", blank->GetId(), ShapeB->GetId(), MainId()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_THROW(Model->NewLinkInWorkSpace(kLinkType, c.Shape1, c.Shape2, c.WorkSpace, nullptr, false),
                     EQuilException);
        EXPECT_THROW(Model->AddLinkBetweenShapes(kLinkType, c.Shape1, c.Shape2, c.WorkSpace), EQuilException);
        EXPECT_EQ(Model->GetLinks()->GetCount(), 0);
        EXPECT_EQ(Main->GetLineCount(), 0);
        EXPECT_FALSE(history->IsRecording()) << "no undo step is left open";
    }
}

TEST_F(ModelDiagramTest, ScriptAddLinkDrawsBetweenShapesByIdText)
{
    Build();
    IDispatch* object = com::Query<IDispatch>(static_cast<IQuilBase*>(Model.get())).get();
    const scriptcall::Outcome out = scriptcall::Call(
        object, QStringLiteral("AddLink"),
        {VARIANT::I4(kLinkType), VARIANT::Bstr(com::GuidToString(ShapeA->GetId())),
         VARIANT::Bstr(com::GuidToString(ShapeB->GetId())), VARIANT::Bstr(com::GuidToString(MainId()))});
    ASSERT_EQ(out.Code, S_OK) << out.Info.bstrDescription.toStdString();
    ASSERT_EQ(out.Result.vt, VT_DISPATCH);
    EXPECT_TRUE(com::Query<IWorkSpaceLine>(out.Result.pdispVal));
    const scriptcall::Outcome bad = scriptcall::Call(
        object, QStringLiteral("AddLink"),
        {VARIANT::I4(kLinkType), VARIANT::Bstr(com::GuidToString(com::CreateGuid())),
         VARIANT::Bstr(com::GuidToString(ShapeB->GetId())), VARIANT::Bstr(com::GuidToString(MainId()))});
    EXPECT_NE(bad.Code, S_OK);
    EXPECT_TRUE(bad.Info.bstrDescription.contains(QStringLiteral("Shape")))
        << bad.Info.bstrDescription.toStdString();
    EXPECT_EQ(Model->GetLinks()->GetCount(), 1);
}

TEST_F(ModelDiagramTest, DeletingShapesAndLinesThroughTheModel)
{
    Build();
    const auto line = Model->AddLinkBetweenShapes(kLinkType, ShapeA->GetId(), ShapeB->GetId(), MainId());
    ASSERT_TRUE(line);
    const auto link = com::Query<IWorkSpaceLine>(line)->GetParentBase();

    // Ids that find nothing in a known workspace change nothing.
    Model->DeleteShape(MainId(), com::CreateGuid());
    Model->DeleteLine(MainId(), com::CreateGuid());
    Model->DeleteObjectOfShape(MainId(), com::CreateGuid());
    Model->DeleteObjectOfLine(MainId(), com::CreateGuid());
    EXPECT_EQ(Main->GetShapeCount(), 2);
    EXPECT_EQ(Main->GetLineCount(), 1);
    // An unknown workspace is refused.
    EXPECT_THROW(Model->DeleteShape(com::CreateGuid(), ShapeA->GetId()), EQuilException);
    EXPECT_THROW(Model->DeleteObjectOfLine(com::CreateGuid(), line->GetId()), EQuilException);

    // The diagram objects go; the objects they show stay.
    Model->DeleteLine(MainId(), line->GetId());
    EXPECT_EQ(Main->GetLineCount(), 0);
    EXPECT_EQ(Model->GetLinks()->GetCount(), 1);
    Model->DeleteShape(MainId(), ShapeB->GetId());
    EXPECT_EQ(Main->GetShapeCount(), 1);
    EXPECT_EQ(Model->GetEntities()->GetCount(), 2);

    // The object of a shape goes, and the shape with it.
    Model->DeleteObjectOfShape(MainId(), ShapeA->GetId());
    EXPECT_EQ(Model->GetEntities()->GetCount(), 1);
    EXPECT_EQ(Main->GetShapeCount(), 0);
}

TEST_F(ModelDiagramTest, DeleteObjectOfLineDeletesTheLinkInOneUndoStep)
{
    Build();
    const auto line = Model->AddLinkBetweenShapes(kLinkType, ShapeA->GetId(), ShapeB->GetId(), MainId());
    ASSERT_TRUE(line);
    const auto history = HistoryOf(Model.get());
    const int steps = history->GetSnapshotCount();
    Model->DeleteObjectOfLine(MainId(), line->GetId());
    EXPECT_EQ(Model->GetLinks()->GetCount(), 0);
    EXPECT_EQ(history->GetSnapshotCount(), steps + 1);
    EXPECT_FALSE(history->IsRecording());
}

TEST_F(ModelDiagramTest, ShownAnywhereLooksIntoSubWorkspaces)
{
    Build();
    const auto image = Model->NewCommonObject(ModelObjectType::Image);
    EXPECT_FALSE(Model->IsShownOnAnyWorkSpace(image->GetId()));
    Model->AddShapeToWorkSpace(SubSub->GetId(), WorkSpaceObjectType::ShapeImage, image.get(), 0, 0);
    EXPECT_TRUE(Model->IsShownOnAnyWorkSpace(image->GetId())) << "drawn only on a sub-workspace";
    EXPECT_FALSE(Model->IsShownOnAnyWorkSpace(image->GetId(), true)) << "no line shows it";

    const auto line = Model->AddLinkBetweenShapes(kLinkType, ShapeA->GetId(), ShapeB->GetId(), MainId());
    const GUID linkId = com::Query<IWorkSpaceLine>(line)->GetParentBaseId();
    EXPECT_TRUE(Model->IsShownOnAnyWorkSpace(linkId, true));
    EXPECT_FALSE(Model->IsShownOnAnyWorkSpace(linkId, false));
}

TEST_F(ModelDiagramTest, GraphicObjectsTakeTheirShapesOnEveryWorkspaceWithThem)
{
    Build();
    const auto image = Model->NewCommonObject(ModelObjectType::Image);
    Model->AddShapeToWorkSpace(MainId(), WorkSpaceObjectType::ShapeImage, image.get(), 0, 0);
    Model->AddShapeToWorkSpace(SubSub->GetId(), WorkSpaceObjectType::ShapeImage, image.get(), 0, 0);
    ASSERT_EQ(Main->GetShapeCount(), 3);
    image->Delete();
    EXPECT_EQ(Main->GetShapeCount(), 2);
    EXPECT_EQ(SubSub->GetShapeCount(), 0);
}

TEST_F(ModelDiagramTest, RepairRemovesDiagramObjectsThatShowNothingAtEveryDepthAndKeepsTheOthers)
{
    Build();
    const auto image = Model->NewCommonObject(ModelObjectType::Image);
    Model->AddShapeToWorkSpace(SubSub->GetId(), WorkSpaceObjectType::ShapeImage, image.get(), 0, 0);
    Model->AddShapeToWorkSpace(SubSub->GetId(), kShapeType, nullptr, 0, 0);
    Model->AddShapeToWorkSpace(MainId(), kShapeType, nullptr, 0, 0);
    Sub->NewWorkSpaceLineOfType(kLineType, nullptr, nullptr);
    ASSERT_EQ(SubSub->GetShapeCount(), 2);
    ASSERT_EQ(Sub->GetLineCount(), 1);
    Model->Repair();
    EXPECT_EQ(Main->GetShapeCount(), 2);
    EXPECT_EQ(SubSub->GetShapeCount(), 1);
    EXPECT_EQ(Sub->GetLineCount(), 0);
    EXPECT_EQ(Model->GetImages()->GetCount(), 1) << "an object drawn only on a sub-workspace stays";
    EXPECT_TRUE(Model->IsShownOnAnyWorkSpace(image->GetId()));
}

TEST_F(ModelDiagramTest, ShapesAndLinesOfAnObjectGoFromEveryWorkspaceLevel)
{
    Build();
    Model->AddShapeToWorkSpace(SubSub->GetId(), kShapeType, A.get(), 0, 0);
    Model->DeleteShapesOfObjectInWorkSpaces(A->GetId());
    EXPECT_EQ(Main->GetShapeCount(), 1);
    EXPECT_EQ(SubSub->GetShapeCount(), 0);
    const auto line = Model->AddLinkBetweenShapes(kLinkType, ShapeB->GetId(), ShapeB->GetId(), MainId());
    ASSERT_TRUE(line);
    Model->DeleteLinesOfObjectInWorkSpaces(com::Query<IWorkSpaceLine>(line)->GetParentBaseId());
    EXPECT_EQ(Main->GetLineCount(), 0);
}

TEST_F(ModelDiagramTest, AChangedCategoryRefreshesTheDiagramObjectsOfItsObjectsAtEveryDepth)
{
    Build();
    const auto category = com::Query<ICategory>(
        Model->CreateNewObjectByFactory(ModelObjectType::Category, QByteArray(), false, true));
    ASSERT_TRUE(category);
    const auto deep = Model->AddShapeToWorkSpace(SubSub->GetId(), kShapeType, A.get(), 0, 0);
    category->GetObjects()->Add(A.get());
    Listen(Model.get());
    category->NotifyRootKind(ObjectMessageKind::Changed);
    std::vector<GUID> refreshed;
    for (const auto& m : Sink->Messages)
        if (m.Kind == ObjectMessageKind::Changed) refreshed.push_back(m.ObjectId);
    const auto has = [&](const GUID& id) {
        return std::find(refreshed.begin(), refreshed.end(), id) != refreshed.end();
    };
    EXPECT_TRUE(has(ShapeA->GetId()));
    EXPECT_TRUE(has(deep->GetId())) << "the shape on the sub-workspace too";
    EXPECT_FALSE(has(ShapeB->GetId()));
    category->GetObjects()->Clear();
}

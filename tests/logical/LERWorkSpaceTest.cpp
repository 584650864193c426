// Logical workspaces: AutoFill diagrams that follow the model, filling a workspace with all or with
// the related objects, inheritance shapes on demand, and the shapes' and lines' own behaviour.

#include "LERFixtures.h"

#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "logical/LERInheritance.h"
#include "logical/LERWorkSpaceLines.h"
#include "logical/LERWorkSpaceShapes.h"
#include "model/HistoryManagerIntf.h"
#include "model/workspace/AutoLayoutIntf.h"
#include "tests/support/RowLayoutEngine.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceTypes.h"

namespace lertest {
namespace {

using WorkSpaceTest = LogicalTest;

// The shapes (or lines) of the list that show the object.
std::vector<com::Ptr<IWorkSpaceObject>> Showing(IQuilList* list, IQuilBase* object)
{
    std::vector<com::Ptr<IWorkSpaceObject>> found;
    for (int i = 0; i < list->GetCount(); ++i) {
        const auto item = com::Query<IWorkSpaceObject>(list->Get(i));
        const auto shown = item ? item->GetParentBase() : nullptr;
        if (shown && object && shown->GetId() == object->GetId()) found.push_back(item);
    }
    return found;
}

com::Ptr<IWorkSpaceShape> ShapeOf(TLERWorkSpace* workSpace, IQuilBase* object)
{
    const auto found = Showing(workSpace->GetShapes().get(), object);
    return found.empty() ? nullptr : com::Query<IWorkSpaceShape>(found.front());
}

TEST_F(WorkSpaceTest, AutoFillWorkSpacesShowNewObjectsAtOnce)
{
    const auto model = NewModel();
    const auto filled = NewWorkSpace(model.get(), true);
    const auto plain = NewWorkSpace(model.get(), false);
    const auto customer = NewEntity(model.get(), QStringLiteral("Customer"));
    const auto order = NewEntity(model.get(), QStringLiteral("Order"));
    const auto relation = NewRelation(model.get(), customer.get(), order.get());
    const auto inheritance = model->CreateInheritance(customer.get(), NewEntity(model.get()).get());
    EXPECT_EQ(filled->GetShapes()->GetCount(), 4);
    EXPECT_EQ(filled->GetLines()->GetCount(), 3);
    EXPECT_EQ(plain->GetShapes()->GetCount(), 0);
    EXPECT_EQ(Showing(filled->GetLines().get(), relation.get()).size(), 1u);
    for (const auto& entity : {customer, order}) {
        const auto shape = ShapeOf(filled.get(), entity.get());
        ASSERT_TRUE(shape);
        EXPECT_GE(shape->GetShapeLeft(), 0);
        EXPECT_LE(shape->GetShapeLeft(), 999);
        EXPECT_GE(shape->GetShapeTop(), 0);
        EXPECT_LE(shape->GetShapeTop(), 999);
    }
    EXPECT_TRUE(ShapeOf(filled.get(), inheritance.get()));

    // Placed on a diagram: there at the point, elsewhere at random; the tag object is gone.
    const auto placed = model->NewObjectInWorkSpace(LERObjectType::Entity, plain->GetId(), 1234, 567);
    const auto shape = com::Query<IWorkSpaceShape>(placed);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetShapeLeft(), 1234);
    EXPECT_EQ(shape->GetShapeTop(), 567);
    const auto entity = com::Query<IWorkSpaceObject>(placed)->GetParentBase();
    EXPECT_EQ(Showing(filled->GetShapes().get(), entity.get()).size(), 1u);
    EXPECT_EQ(Showing(plain->GetShapes().get(), entity.get()).size(), 1u);
    EXPECT_FALSE(entity->GetTagObject());
}

TEST_F(WorkSpaceTest, AddAllObjectsAddsWhatIsMissingOrReplacesEverything)
{
    const auto model = NewModel();
    const auto a = NewEntity(model.get(), QStringLiteral("A"));
    const auto b = NewEntity(model.get(), QStringLiteral("B"));
    const auto c = NewEntity(model.get(), QStringLiteral("C"));
    NewRelation(model.get(), a.get(), b.get());
    NewRelation(model.get(), b.get(), c.get());
    model->CreateInheritance(a.get(), c.get());
    const auto workSpace = NewWorkSpace(model.get(), false);
    workSpace->NewWorkSpaceShape(LERObjectType::ShapeEntity, a.get());
    const auto history =
        com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(model.get()))->GetHistoryManager();
    history->Clear();
    workSpace->AddAllObjects(false, com::CreateGuid());
    EXPECT_EQ(history->GetSnapshotCount(), 1);
    // One shape per entity and inheritance, one line per relationship and inheritance link.
    EXPECT_EQ(workSpace->GetShapes()->GetCount(), 4);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 4);
    EXPECT_EQ(Showing(workSpace->GetShapes().get(), a.get()).size(), 1u);
    for (const auto& entity : {b, c}) {
        const auto shape = ShapeOf(workSpace.get(), entity.get());
        EXPECT_GE(shape->GetShapeLeft(), 10);
        EXPECT_LE(shape->GetShapeLeft(), 1009);
        EXPECT_GE(shape->GetShapeTop(), 10);
        EXPECT_LE(shape->GetShapeTop(), 109);
    }
    workSpace->AddAllObjects(false, com::CreateGuid());
    EXPECT_EQ(workSpace->GetShapes()->GetCount(), 4);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 4);

    workSpace->NewWorkSpaceShape(LERObjectType::ShapeEntity, a.get());
    workSpace->NewWorkSpaceShape(WorkSpaceObjectType::ShapeNote,
                                 model->CreateNewObject(ModelObjectType::Note, QString()).get());
    EXPECT_EQ(workSpace->GetShapes()->GetCount(), 6);
    workSpace->AddAllObjects(true, com::CreateGuid());
    EXPECT_EQ(workSpace->GetShapes()->GetCount(), 4);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 4);
    history->Undo();
    EXPECT_EQ(workSpace->GetShapes()->GetCount(), 6);
}

TEST_F(WorkSpaceTest, FillRelationshipsBringsTheLinksOfTheNewShapes)
{
    const auto model = NewModel();
    const auto a = NewEntity(model.get(), QStringLiteral("A"));
    const auto b = NewEntity(model.get(), QStringLiteral("B"));
    const auto c = NewEntity(model.get(), QStringLiteral("C"));
    const auto ab = NewRelation(model.get(), a.get(), b.get());
    const auto bc = NewRelation(model.get(), b.get(), c.get());
    const auto inheritance = model->CreateInheritance(a.get(), c.get());
    const auto workSpace = NewWorkSpace(model.get(), false);
    const auto shapeA = workSpace->NewWorkSpaceShape(LERObjectType::ShapeEntity, a.get());
    shapeA->SetShapeLeft(400);
    shapeA->SetShapeTop(300);
    shapeA->SetHeight(120);
    workSpace->NewWorkSpaceShape(LERObjectType::ShapeEntity, b.get());
    workSpace->FillRelationships(com::CreateGuid(), nullptr);
    EXPECT_EQ(Showing(workSpace->GetLines().get(), ab.get()).size(), 1u);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 1);
    // C comes: its relationship, the inheritance's shape under A and its links follow.
    const auto shapeC = workSpace->NewWorkSpaceShape(LERObjectType::ShapeEntity, c.get());
    const com::Ptr<IQuilList> added(Create<TQuilList>().get());
    added->Add(shapeC.get());
    workSpace->FillRelationships(com::CreateGuid(), added.get());
    EXPECT_EQ(Showing(workSpace->GetLines().get(), bc.get()).size(), 1u);
    const auto inheritanceShape = ShapeOf(workSpace.get(), inheritance.get());
    ASSERT_TRUE(inheritanceShape);
    EXPECT_EQ(inheritanceShape->GetShapeLeft(), 400);
    EXPECT_EQ(inheritanceShape->GetShapeTop(), 300 + 2 * 120);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 4);
}

TEST_F(WorkSpaceTest, CompletingASelectionBringsTheLinksOfItsInheritances)
{
    const auto model = NewModel();
    const auto a = NewEntity(model.get(), QStringLiteral("A"));
    const auto b = NewEntity(model.get(), QStringLiteral("B"));
    const auto inheritance = model->CreateInheritance(a.get(), b.get());
    const auto workSpace = NewWorkSpace(model.get(), false);
    const com::Ptr<IQuilList> objects(Create<TQuilList>().get());
    objects->Add(a.get());
    objects->Add(b.get());
    objects->Add(inheritance.get());
    workSpace->CompleteWorkSpace(objects.get(), TWorkSpaceArea{0, 0, 2000, 2000});
    EXPECT_EQ(objects->GetCount(), 5);
    EXPECT_EQ(workSpace->GetShapes()->GetCount(), 3);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 2);
}

TEST_F(WorkSpaceTest, AnInheritanceShapeOnDemandSitsBetweenItsEnds)
{
    const auto model = NewModel();
    const auto workSpace = NewWorkSpace(model.get(), false);
    const auto parent = NewEntity(model.get());
    const auto child = NewEntity(model.get());
    const auto inheritance = model->CreateInheritance(parent.get(), child.get());
    const auto parentShape = workSpace->NewWorkSpaceShape(LERObjectType::ShapeEntity, parent.get());
    const auto childShape = workSpace->NewWorkSpaceShape(LERObjectType::ShapeEntity, child.get());
    parentShape->SetShapeLeft(101);
    parentShape->SetShapeTop(100);
    childShape->SetShapeLeft(300);
    childShape->SetShapeTop(501);
    const auto shape = workSpace->CreateInheritanceShape(inheritance.get());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetShapeLeft(), 200);
    EXPECT_EQ(shape->GetShapeTop(), 300);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 2);

    // An inheritance without links, or whose ends have no shapes, gets a shape and no lines.
    const auto bare =
        com::Query<ILERInheritance>(model->CreateNewObject(LERObjectType::Inheritance, QString()));
    const auto bareShape = workSpace->CreateInheritanceShape(bare.get());
    ASSERT_TRUE(bareShape);
    const auto other = NewWorkSpace(model.get(), false);
    ASSERT_TRUE(other->CreateInheritanceShape(inheritance.get()));
    EXPECT_EQ(other->GetLines()->GetCount(), 0);
    EXPECT_EQ(workSpace->GetLines()->GetCount(), 2);
}

TEST_F(WorkSpaceTest, RelationshipAndParentLinesKeepTheirNameLabel)
{
    const auto model = NewModel();
    const auto workSpace = NewWorkSpace(model.get(), true);
    const auto parent = NewEntity(model.get());
    const auto child = NewEntity(model.get());
    const auto relation = NewRelation(model.get(), parent.get(), child.get());
    const auto inheritance = model->CreateInheritance(parent.get(), child.get());
    const auto parentLink = com::Query<IQuilBase>(inheritance->GetParentLink());
    for (const auto& shown : {relation, parentLink}) {
        SCOPED_TRACE(shown->GetObjectType());
        const auto found = Showing(workSpace->GetLines().get(), shown.get());
        ASSERT_EQ(found.size(), 1u);
        const auto line = com::Query<IWorkSpaceLine>(found.front());
        const auto label = com::Query<IWorkSpaceLineNamePositionSupport>(line);
        ASSERT_TRUE(label);
        label->SetNamePosition(QPoint(70, 80));
        line->MoveBy(5, -5);
        EXPECT_EQ(label->GetNamePosition(), QPoint(75, 75));
        // A copy takes the label's place along.
        const auto copy = workSpace->NewWorkSpaceLineOfType(
            line->GetObjectType(), line->GetWorkSpaceShape1().get(), line->GetWorkSpaceShape2().get());
        com::Query<_IQuilBaseInternal>(copy)->CopyAllProperties(line.get());
        EXPECT_EQ(com::Query<IWorkSpaceLineNamePositionSupport>(copy)->GetNamePosition(), QPoint(75, 75));
        line->ClearPoints();
        EXPECT_EQ(label->GetNamePosition(), QPoint(0, 0));
    }
}

TEST_F(WorkSpaceTest, EntityShapesFollowTheWorkSpaceFormatUnlessTheyDiffer)
{
    const auto model = NewModel();
    const auto workSpace = NewWorkSpace(model.get(), true);
    const auto first = NewEntity(model.get());
    const auto second = NewEntity(model.get());
    const auto shape1 =
        dynamic_cast<TLERWorkSpaceShapeEntity*>(ShapeOf(workSpace.get(), first.get())->AsObject());
    const auto shape2 =
        dynamic_cast<TLERWorkSpaceShapeEntity*>(ShapeOf(workSpace.get(), second.get())->AsObject());
    ASSERT_TRUE(shape1 && shape2);
    EXPECT_TRUE(shape1->GetDisplayMandatoryMark());
    shape2->SetDisplayDataType(true);
    const auto format = NewWorkSpace(model.get(), false);
    format->SetDisplayDataType(true);
    format->SetDisplayMandatoryMark(false);
    format->SetDisplayMode(3);
    for (auto* shape : {shape1, shape2})
        shape->ApplyWorkSpaceFormatChange(format.get());
    EXPECT_TRUE(shape1->GetDisplayDataType());
    EXPECT_FALSE(shape1->GetDisplayMandatoryMark());
    EXPECT_EQ(shape1->GetDisplayMode(), 3);
    EXPECT_TRUE(shape2->GetDisplayDataType());
    EXPECT_FALSE(shape2->GetDisplayMandatoryMark());
}

TEST_F(WorkSpaceTest, ClearingTheMarkSettingsSetsThem)
{
    const auto model = NewModel();
    const auto workSpace = NewWorkSpace(model.get(), true);
    const auto entity = NewEntity(model.get());
    auto* shape = dynamic_cast<TLERWorkSpaceShapeEntity*>(ShapeOf(workSpace.get(), entity.get())->AsObject());
    const auto property = [](TQuilAO& object, const char* name) {
        return object.GetPropertyDef(object.GetPropertyList()->IndexOfName(QByteArray(name)));
    };
    workSpace->SetDisplayMandatoryMark(false);
    workSpace->SetDisplayUniqueIdentifierMark(false);
    workSpace->SetAlign(true);
    workSpace->ClearPropertyValue(property(*workSpace, "DisplayMandatoryMark").get());
    workSpace->ClearPropertyValue(property(*workSpace, "DisplayUniqueIdentifierMark").get());
    workSpace->ClearPropertyValue(property(*workSpace, "Align").get());
    EXPECT_TRUE(workSpace->GetDisplayMandatoryMark());
    EXPECT_TRUE(workSpace->GetDisplayUniqueIdentifierMark());
    EXPECT_FALSE(workSpace->GetAlign());
    shape->SetDisplayMandatoryMark(false);
    shape->SetGradient(true);
    shape->ClearPropertyValue(property(*shape, "DisplayMandatoryMark").get());
    shape->ClearPropertyValue(property(*shape, "Gradient").get());
    EXPECT_TRUE(shape->GetDisplayMandatoryMark());
    EXPECT_FALSE(shape->GetGradient());
}

TEST_F(WorkSpaceTest, AWorkSpaceWithInheritanceShapesGoesAndComesBack)
{
    const auto model = NewModel();
    const auto workSpace = NewWorkSpace(model.get(), true);
    const auto parent = NewEntity(model.get(), QStringLiteral("Parent"));
    const auto child = NewEntity(model.get(), QStringLiteral("Child"));
    model->CreateInheritance(parent.get(), child.get());
    // The inheritance shape is not the last: the removal moves it to the end first.
    NewEntity(model.get(), QStringLiteral("Late"));
    ASSERT_EQ(workSpace->GetShapes()->GetCount(), 4);
    const auto history =
        com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(model.get()))->GetHistoryManager();
    history->Clear();
    const QString before = ModelText(model.get());
    workSpace->Delete();
    EXPECT_EQ(model->GetWorkSpaces()->GetCount(), 0);
    EXPECT_EQ(model->GetInheritances()->GetCount(), 1);
    history->Undo();
    EXPECT_EQ(ModelText(model.get()).toStdString(), before.toStdString());
    EXPECT_TRUE(workSpace->GetPage());
}

TEST_F(WorkSpaceTest, ShapesAndLinesAnswerTheCaptionOfWhatTheyShow)
{
    const auto model = NewModel();
    const auto workSpace = NewWorkSpace(model.get(), true);
    const auto parent = NewEntity(model.get(), QStringLiteral("Customer"));
    const auto child = NewEntity(model.get(), QStringLiteral("Order"));
    const auto relation = NewRelation(model.get(), parent.get(), child.get());
    com::Query<ICaptionSupport>(relation)->SetCaption(QStringLiteral("places"));
    const auto shape = com::Query<ICaptionSupport>(ShapeOf(workSpace.get(), parent.get()));
    EXPECT_EQ(shape->GetCaption(), QStringLiteral("Customer"));
    shape->SetCaption(QStringLiteral("ignored"));
    EXPECT_EQ(shape->GetCaption(), QStringLiteral("Customer"));
    const auto line =
        com::Query<ICaptionSupport>(Showing(workSpace->GetLines().get(), relation.get()).front());
    EXPECT_EQ(line->GetCaption(), QStringLiteral("places"));
}

TEST_F(WorkSpaceTest, AutoLayoutPlacesEveryShapeInOneStepOnlyForAKnownKind)
{
    const testsupport::TRowLayoutHook hook(500);
    const auto model = NewModel();
    const auto workSpace = NewWorkSpace(model.get(), true);
    const auto customer = NewEntity(model.get(), QStringLiteral("Customer"));
    const auto order = NewEntity(model.get(), QStringLiteral("Order"));
    NewRelation(model.get(), customer.get(), order.get());
    const auto history =
        com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(model.get()))->GetHistoryManager();
    const QString before = ModelText(model.get());

    // Kinds without an engine here (1 and 2 are not built) and unknown kinds leave the diagram.
    const int steps = history->GetSnapshotCount();
    for (const std::int32_t kind : {AutoLayoutKind::Clustering, AutoLayoutKind::Grid, 7})
        workSpace->AutoLayout(kind, 5000, 5000, 2);
    EXPECT_EQ(history->GetSnapshotCount(), steps);
    EXPECT_EQ(ModelText(model.get()), before);

    testsupport::TRowLayoutEngine::Relations = 0;
    workSpace->AutoLayout(AutoLayoutKind::Tree, 5000, 5000, 2);
    EXPECT_EQ(testsupport::TRowLayoutEngine::Relations, 1);
    EXPECT_EQ(history->GetSnapshotCount(), steps + 1);
    std::vector<std::int32_t> lefts;
    for (int i = 0; i < workSpace->GetShapes()->GetCount(); ++i) {
        const auto shape = com::Query<IWorkSpaceShape>(workSpace->GetShapes()->Get(i));
        EXPECT_EQ(shape->GetShapeTop(), 500);
        lefts.push_back(shape->GetShapeLeft());
    }
    EXPECT_EQ(lefts, (std::vector<std::int32_t>{0, 1000}));
    history->Undo();
    EXPECT_EQ(ModelText(model.get()).toStdString(), before.toStdString());
}

} // namespace
} // namespace lertest

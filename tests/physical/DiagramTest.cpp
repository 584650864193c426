// Physical diagrams: AutoFill workspaces that follow the model, new tables placed on a diagram,
// completion with parents and children, relationship lines among shapes, the row placement of
// completed shapes, the entity shape's display options, the named lines, the layout, moving a
// relationship end and the relationship inference.

#include "TableFixture.h"

#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "model/HistoryManagerIntf.h"
#include "model/HistorySnapShot.h"
#include "model/ModelBaseServices.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/workspace/AutoLayoutIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "physical/PERInferRelations.h"
#include "physical/PERWorkSpace.h"
#include "physical/PERWorkSpaceLines.h"
#include "physical/PERWorkSpaceShapes.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOVariant.h"
#include "tests/support/RowLayoutEngine.h"

using namespace phystest;

namespace {

class PhysicalDiagramTest : public PhysicalTest {
protected:
    void SetUp() override
    {
        PhysicalTest::SetUp();
        ModelBaseServices().GetUndoSteps = [] { return 50; };
    }

    void TearDown() override
    {
        ModelBaseServices().GetUndoSteps = nullptr;
        PhysicalTest::TearDown();
    }

    com::Ptr<TPERWorkSpace> NewDiagram(TPERModel* model, bool autoFill)
    {
        const auto object = autoFill ? model->AddWorkSpace(QString()) : model->NewWorkSpace(QString());
        return com::Ptr<TPERWorkSpace>(dynamic_cast<TPERWorkSpace*>(object->AsObject()));
    }

    static com::Ptr<IHistoryManager> History(TPERModel* model)
    {
        const auto history =
            BaseInternal(static_cast<IQuilBase*>(static_cast<TModel*>(model)))->GetHistoryManager();
        history->SetBusy(false);
        history->Clear();
        return history;
    }

    static QString ModelText(TPERModel* model)
    {
        const auto formatter = Create<TFormatterModelXML>();
        formatter->SetIndentedOutput(true);
        formatter->Serialize(
            com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(static_cast<TModel*>(model))).get());
        return formatter->GetIndentedText();
    }

    // The shapes (or lines) of the list that show the object.
    static std::vector<com::Ptr<IWorkSpaceObject>> Showing(IQuilList* list, IQuilBase* object)
    {
        std::vector<com::Ptr<IWorkSpaceObject>> found;
        for (int i = 0; i < list->GetCount(); ++i) {
            const auto item = com::Query<IWorkSpaceObject>(list->Get(i));
            const auto shown = item ? item->GetParentBase() : nullptr;
            if (shown && object && shown->GetId() == object->GetId()) found.push_back(item);
        }
        return found;
    }

    static com::Ptr<IWorkSpaceShape> ShapeOf(IWorkSpace* workSpace, IQuilBase* object)
    {
        return object ? workSpace->FindShapeByParentBaseId(object->GetId()) : nullptr;
    }

    static com::Ptr<IWorkSpaceShape> ShapeAt(IWorkSpace* workSpace, IQuilBase* object, std::int32_t left,
                                             std::int32_t top)
    {
        const auto shape = workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, object);
        shape->SetShapeLeft(left);
        shape->SetShapeTop(top);
        return shape;
    }

    // Parent P (primary key ID) and child C with a relationship P -> C.
    struct TPair {
        com::Ptr<IPEREntity> Parent;
        com::Ptr<IPEREntity> Child;
        com::Ptr<IPERRelation> Relation;
    };
    TPair NewPair(TPERModel* model, const QString& parent, const QString& child)
    {
        TPair pair;
        pair.Parent = NewTable(model, parent, {QStringLiteral("ID")});
        AddKeyColumns(PrimaryKeyOf(pair.Parent.get()).get(), {QStringLiteral("ID")});
        pair.Child = NewTable(model, child, {QStringLiteral("NO")});
        pair.Relation = Relate(model, pair.Parent.get(), pair.Child.get(), false);
        return pair;
    }
};

TEST_F(PhysicalDiagramTest, AutoFillWorkSpacesShowNewTablesAndTheirRelationships)
{
    const auto model = NewModel();
    const auto filled = NewDiagram(model.get(), true);
    const auto other = NewDiagram(model.get(), true);
    const auto plain = NewDiagram(model.get(), false);
    EXPECT_TRUE(filled->GetAutoFill());
    EXPECT_FALSE(plain->GetAutoFill());
    const auto pair = NewPair(model.get(), QStringLiteral("CUSTOMER"), QStringLiteral("ORDERS"));
    for (const auto& workSpace : {filled, other}) {
        EXPECT_EQ(workSpace->GetShapeCount(), 2);
        ASSERT_EQ(workSpace->GetLineCount(), 1);
        const auto line = workSpace->GetLine(0);
        EXPECT_EQ(line->GetObjectType(), PERObjectType::LineRelation);
        EXPECT_EQ(line->GetWorkSpaceShape1()->GetParentBaseId(), pair.Parent->GetId());
        EXPECT_EQ(line->GetWorkSpaceShape2()->GetParentBaseId(), pair.Child->GetId());
        for (const auto& table : {pair.Parent, pair.Child}) {
            const auto shape = ShapeOf(workSpace.get(), table.get());
            ASSERT_TRUE(shape);
            EXPECT_GE(shape->GetShapeLeft(), 0);
            EXPECT_LE(shape->GetShapeLeft(), 999);
        }
    }
    EXPECT_EQ(plain->GetShapeCount(), 0);
    EXPECT_EQ(plain->GetLineCount(), 0);

    // A relationship to a table one AutoFill workspace does not show gets no line there.
    other->DeleteShapesOfObject(pair.Parent->GetId());
    const auto third = NewTable(model.get(), QStringLiteral("ITEM"), {});
    Relate(model.get(), pair.Parent.get(), third.get(), false);
    EXPECT_EQ(filled->GetLineCount(), 2);
    EXPECT_EQ(other->GetLineCount(), 0);

    // A table that goes takes its shapes and its relationships' lines along.
    com::Query<IQuilBase>(pair.Parent)->Delete();
    EXPECT_EQ(filled->GetShapeCount(), 2);
    EXPECT_EQ(filled->GetLineCount(), 0);
}

TEST_F(PhysicalDiagramTest, ATablePlacedOnADiagramAppearsOnEveryAutoFillDiagramInOneUndoStep)
{
    const auto model = NewModel();
    const auto plain = NewDiagram(model.get(), false);
    const auto filled = NewDiagram(model.get(), true);
    const auto second = NewDiagram(model.get(), true);
    const auto unfilled = NewDiagram(model.get(), false);
    const auto history = History(model.get());
    ASSERT_TRUE(history);
    const int steps = history->GetSnapshotCount();
    const QString before = ModelText(model.get());

    const auto placed = model->NewObjectInWorkSpace(PERObjectType::Entity, plain->GetId(), 1234, 567);
    const auto shape = com::Query<IWorkSpaceShape>(placed);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetShapeLeft(), 1234);
    EXPECT_EQ(shape->GetShapeTop(), 567);
    const auto table = shape->GetParentBase();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetObjectType(), PERObjectType::Entity);
    EXPECT_EQ(table->GetName(), QStringLiteral("Entity1"));
    for (const auto& workSpace : {plain, filled, second}) {
        const auto shown = Showing(workSpace->GetShapes().get(), table.get());
        ASSERT_EQ(shown.size(), 1u);
        const auto other = com::Query<IWorkSpaceShape>(shown.front());
        EXPECT_EQ(other->GetShapeLeft(), 1234);
        EXPECT_EQ(other->GetShapeTop(), 567);
    }
    EXPECT_EQ(unfilled->GetShapeCount(), 0);
    EXPECT_EQ(history->GetSnapshotCount(), steps + 1);
    EXPECT_EQ(history->GetUndoCaption().contains(QStringLiteral("adding Entity1")), true)
        << history->GetUndoCaption().toStdString();

    history->Undo();
    EXPECT_EQ(model->GetEntities()->GetCount(), 0);
    for (const auto& workSpace : {plain, filled, second})
        EXPECT_EQ(workSpace->GetShapeCount(), 0);
    EXPECT_EQ(ModelText(model.get()).toStdString(), before.toStdString());

    // Types without a shape here create nothing.
    EXPECT_FALSE(model->NewObjectInWorkSpace(PERObjectType::Domain, plain->GetId(), 0, 0));
    EXPECT_EQ(model->GetDomains()->GetCount(), 0);
}

TEST_F(PhysicalDiagramTest, TheCommonObjectsArePlacedOnADiagramOrASubDiagramInOneUndoStep)
{
    const auto model = NewModel();
    const auto diagram = NewDiagram(model.get(), false);
    const auto sub = diagram->NewSubWorkSpace(QStringLiteral("Detail"));
    ASSERT_TRUE(sub);
    const auto history = History(model.get());
    ASSERT_TRUE(history);
    const GUID titleId = model->TModel::GetModelTitle()->GetId();
    // Each placing is undone before the next, whose step replaces the undone one.
    const int steps = history->GetSnapshotCount();
    struct Case {
        const char* Name;
        std::int32_t ObjectType;
        std::int32_t ShapeType;
        bool NewObject;
    };
    using namespace WorkSpaceObjectType;
    const Case cases[] = {
        {"note", ModelObjectType::Note, ShapeNote, true},
        {"image", ModelObjectType::Image, ShapeImage, true},
        {"title", ModelObjectType::ModelTitle, ShapeModelTitle, false},
        {"categories", ModelObjectType::Categories, ShapeCategories, false},
        {"rectangle", ModelObjectType::Rectangle, ShapeRectangle, true},
        {"ellipse", ModelObjectType::Ellipse, ShapeEllipse, true},
        {"text", ModelObjectType::SimpleText, ShapeSimpleText, true},
        {"label", ModelObjectType::LabelQuadrangle, ShapeLabelQuadrangle, true},
        {"round label", ModelObjectType::LabelEllipse, ShapeLabelEllipse, true},
    };
    for (const auto& workSpace : {com::Query<IWorkSpace>(diagram), sub}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            const int shapes = workSpace->GetShapeCount();
            const auto placed = com::Query<IWorkSpaceShape>(
                model->NewObjectInWorkSpace(c.ObjectType, workSpace->GetId(), 40, 50));
            ASSERT_TRUE(placed);
            EXPECT_EQ(placed->GetObjectType(), c.ShapeType);
            EXPECT_EQ(placed->GetShapeLeft(), 40);
            EXPECT_EQ(placed->GetShapeTop(), 50);
            EXPECT_EQ(workSpace->GetShapeCount(), shapes + 1);
            const auto shown = placed->GetParentBase();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->GetObjectType(), c.ObjectType);
            const GUID shownId = shown->GetId();
            EXPECT_EQ(history->GetSnapshotCount(), steps + 1);

            history->Undo();
            EXPECT_EQ(workSpace->GetShapeCount(), shapes);
            // Undoing a placed drawing takes the drawing away; the model's own title and
            // categories stay.
            EXPECT_EQ(model->FindObjectById(shownId) == nullptr, c.NewObject);
        }
    }
    ASSERT_TRUE(model->TModel::GetModelTitle());
    EXPECT_EQ(model->TModel::GetModelTitle()->GetId(), titleId);

    // An unknown diagram places nothing and creates nothing.
    const int notes = model->TModel::GetNotes()->GetCount();
    EXPECT_FALSE(model->NewObjectInWorkSpace(ModelObjectType::Note, com::CreateGuid(), 0, 0));
    EXPECT_EQ(model->TModel::GetNotes()->GetCount(), notes);
}

TEST_F(PhysicalDiagramTest, ShapesAnswerTheNameQualifierOfTheirObject)
{
    const auto model = NewModel();
    const auto diagram = NewDiagram(model.get(), false);
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("A")});
    const auto view = model->CreateNewObject(PERObjectType::View, QStringLiteral("V"));
    for (const auto& object : {com::Query<IQuilBase>(table), view})
        com::Query<IQuilAO>(object)->SetPropertyValueByName(
            QStringLiteral("Schema"), QuilAODispatchValue(com::Query<IDispatch>(schema).get()));
    const auto tableShape = diagram->NewWorkSpaceShape(PERObjectType::ShapeEntity, table.get());
    const auto viewShape = diagram->NewWorkSpaceShape(PERObjectType::ShapeView, view.get());
    const std::int32_t mode = Definition()->GetFullNameMode();
    Definition()->SetFullNameMode(2);
    for (const auto& shape : {com::Query<IUnknown>(tableShape), com::Query<IUnknown>(viewShape)}) {
        const auto qualified = com::Query<INameQualifierSupport>(shape);
        ASSERT_TRUE(qualified);
        EXPECT_EQ(com::Identity(qualified->GetNameQualifier().get()), com::Identity(schema.get()));
    }
    EXPECT_EQ(com::Identity(com::Query<INameQualifierSupport>(table)->GetNameQualifier().get()),
              com::Identity(schema.get()));
    // Qualified by owner, the tables have none.
    Definition()->SetFullNameMode(1);
    EXPECT_FALSE(com::Query<INameQualifierSupport>(tableShape)->GetNameQualifier());
    Definition()->SetFullNameMode(mode);
}

TEST_F(PhysicalDiagramTest, CompletionRowsArePlacedAroundTheAnchor)
{
    const auto model = NewModel();
    const auto workSpace = NewDiagram(model.get(), false);
    const std::int32_t maxX = TPERWorkSpace::DiagramExtentX();
    const std::int32_t maxY = TPERWorkSpace::DiagramExtentY();
    EXPECT_EQ(maxX, 66146); // 25000 pixels at 96 DPI
    EXPECT_EQ(maxY, 66146);
    struct Case {
        const char* Name;
        std::int32_t Left, Top; // the anchor, 200 wide and 300 high
        int Count;
        bool Above, Nested;
        std::int32_t X, Y; // the first shape; the others follow 400 apart
    };
    const Case cases[] = {
        {"below, centred", 1000, 1000, 1, false, false, 1000, 1600},
        {"above, centred", 1000, 1000, 1, true, false, 1000, 400},
        {"three below, centred on the anchor", 1000, 1000, 3, false, false, 600, 1600},
        {"left edge clamps to 0", 100, 1000, 3, false, false, 0, 1600},
        {"above the top edge goes to 0", 1000, 500, 1, true, false, 1000, 0},
        {"less than a height from the top goes below", 1000, 200, 1, true, false, 1000, 800},
        {"nested goes twice as far below", 1000, 200, 1, true, true, 1000, 1400},
        {"a row past the right edge ends there", 65800, 1000, 3, false, false, maxX - 1000, 1600},
        {"a row wider than the area starts left of it", 1000, 1000, 200, false, false, maxX - 79800, 1600},
        {"below the bottom edge goes above", 1000, maxY - 500, 1, false, false, 1000, maxY - 1100},
        {"nested below the bottom edge goes twice as far above", 1000, maxY - 500, 1, false, true, 1000,
         maxY - 1700},
        {"room below the anchor puts the row at the bottom edge", 1000, maxY - 700, 1, false, false, 1000,
         maxY - 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto anchor = ShapeAt(workSpace.get(), nullptr, c.Left, c.Top);
        ASSERT_EQ(anchor->GetWidth(), 200);
        ASSERT_EQ(anchor->GetHeight(), 300);
        QList<com::Ptr<IWorkSpaceShape>> keep;
        QList<IWorkSpaceShape*> row;
        for (int i = 0; i < c.Count; ++i) {
            keep << ShapeAt(workSpace.get(), nullptr, -1, -1);
            row << keep.back().get();
        }
        TPERWorkSpace::PlaceCompletionRow(anchor.get(), row, c.Above, c.Nested);
        for (int i = 0; i < c.Count; ++i) {
            EXPECT_EQ(row[i]->GetShapeLeft(), c.X + 400 * i) << i;
            EXPECT_EQ(row[i]->GetShapeTop(), c.Y) << i;
        }
    }
}

TEST_F(PhysicalDiagramTest, CompletingAnEntityAddsItsParentsAndChildrenWithTheirLines)
{
    const auto model = NewModel();
    const auto pair = NewPair(model.get(), QStringLiteral("P"), QStringLiteral("C"));
    // A second relationship from the same parent, and a child of the child.
    const auto second = Relate(model.get(), pair.Parent.get(), pair.Child.get(), false);
    const auto grandChild = NewTable(model.get(), QStringLiteral("G"), {});
    AddKeyColumns(PrimaryKeyOf(pair.Child.get()).get(), {QStringLiteral("NO")});
    const auto third = Relate(model.get(), pair.Child.get(), grandChild.get(), false);
    const auto workSpace = NewDiagram(model.get(), false);
    const auto anchor = ShapeAt(workSpace.get(), pair.Child.get(), 3000, 3000);
    const auto history = History(model.get());
    const int steps = history->GetSnapshotCount();

    workSpace->CompleteParentEntities(anchor.get(), false, false);
    EXPECT_EQ(history->GetSnapshotCount(), steps + 1);
    EXPECT_EQ(history->GetUndoCaption().toStdString(), "Undo Complete Parent Entity to Entity \"C\"");
    const auto parentShape = ShapeOf(workSpace.get(), pair.Parent.get());
    ASSERT_TRUE(parentShape);
    EXPECT_EQ(Showing(workSpace->GetShapes().get(), pair.Parent.get()).size(), 1u);
    EXPECT_EQ(parentShape->GetShapeLeft(), 3000);
    EXPECT_EQ(parentShape->GetShapeTop(), 2400);
    EXPECT_EQ(workSpace->GetLineCount(), 2);
    for (const auto& relation : {com::Query<IQuilBase>(pair.Relation), com::Query<IQuilBase>(second)}) {
        const auto line = workSpace->FindLineByParentBaseId(relation->GetId());
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetWorkSpaceShape1()->GetId(), parentShape->GetId());
        EXPECT_EQ(line->GetWorkSpaceShape2()->GetId(), anchor->GetId());
    }

    // Children below; a second completion finds everything shown and adds nothing.
    workSpace->CompleteChildEntities(anchor.get(), false, false);
    const auto childShape = ShapeOf(workSpace.get(), grandChild.get());
    ASSERT_TRUE(childShape);
    EXPECT_EQ(childShape->GetShapeTop(), 3600);
    EXPECT_EQ(workSpace->FindLineByParentBaseId(third->GetId())->GetWorkSpaceShape1()->GetId(),
              anchor->GetId());
    const int shapes = workSpace->GetShapeCount();
    const int lines = workSpace->GetLineCount();
    workSpace->CompleteChildAndParentEntities(anchor.get());
    EXPECT_EQ(workSpace->GetShapeCount(), shapes);
    EXPECT_EQ(workSpace->GetLineCount(), lines);

    // Both completions undone leave the anchor alone.
    history->Undo();
    history->Undo();
    EXPECT_EQ(workSpace->GetShapeCount(), 1);
    EXPECT_EQ(workSpace->GetLineCount(), 0);
}

TEST_F(PhysicalDiagramTest, FillRelationshipsDrawsTheLinesOfTheGivenShapes)
{
    const auto model = NewModel();
    const auto pair = NewPair(model.get(), QStringLiteral("P"), QStringLiteral("C"));
    const auto unshown = NewTable(model.get(), QStringLiteral("U"), {});
    const auto toUnshown = Relate(model.get(), pair.Parent.get(), unshown.get(), false);
    const auto lonely = NewTable(model.get(), QStringLiteral("L"), {});
    const auto workSpace = NewDiagram(model.get(), false);
    const auto parent = ShapeAt(workSpace.get(), pair.Parent.get(), 100, 100);
    const auto child = ShapeAt(workSpace.get(), pair.Child.get(), 5000, 5000);
    const auto other = ShapeAt(workSpace.get(), lonely.get(), 9000, 9000);

    // One given shape that is no end of the relationship: nothing.
    const auto given = Create<TQuilList>();
    given->Add(other.get());
    workSpace->FillRelationships(com::CreateGuid(), given.get());
    EXPECT_EQ(workSpace->GetLineCount(), 0);
    // One given end: the line, and no layout of a single shape.
    given->Clear();
    given->Add(child.get());
    workSpace->FillRelationships(com::CreateGuid(), given.get());
    ASSERT_EQ(workSpace->GetLineCount(), 1);
    EXPECT_EQ(workSpace->GetLine(0)->GetParentBaseId(), pair.Relation->GetId());
    EXPECT_EQ(child->GetShapeLeft(), 5000);
    EXPECT_FALSE(workSpace->FindLineByParentBaseId(toUnshown->GetId()));
    // Drawn lines are not drawn twice.
    workSpace->FillRelationships(com::CreateGuid(), nullptr);
    EXPECT_EQ(workSpace->GetLineCount(), 1);
    EXPECT_EQ(parent->GetShapeLeft(), 100);

    // Adding all model objects brings the unshown table and its line, at random places.
    workSpace->AddAllObjects(false, com::CreateGuid());
    EXPECT_EQ(workSpace->GetShapeCount(), 4);
    EXPECT_EQ(workSpace->GetLineCount(), 2);
    const auto added = ShapeOf(workSpace.get(), unshown.get());
    ASSERT_TRUE(added);
    EXPECT_GE(added->GetShapeLeft(), 30);
    EXPECT_LT(added->GetShapeLeft(), 2030);
    EXPECT_GE(added->GetShapeTop(), 30);
    EXPECT_LT(added->GetShapeTop(), 1030);
}

TEST_F(PhysicalDiagramTest, TheEntityShapeKeepsItsOwnDisplayOptions)
{
    const auto model = NewModel();
    const auto workSpace = NewDiagram(model.get(), false);
    EXPECT_TRUE(workSpace->GetDisplayKeyMark());
    EXPECT_TRUE(workSpace->GetDisplayNotNullMark());
    workSpace->SetDisplayKeyMark(false);
    workSpace->SetDisplayMode(5);
    const auto first = NewTable(model.get(), QStringLiteral("A"), {});
    const auto second = NewTable(model.get(), QStringLiteral("B"), {});
    const auto shape1 = ShapeAt(workSpace.get(), first.get(), 0, 0);
    const auto shape2 = ShapeAt(workSpace.get(), second.get(), 0, 0);
    auto* entity1 = dynamic_cast<TWorkSpaceShapePEREntity*>(shape1->AsObject());
    auto* entity2 = dynamic_cast<TWorkSpaceShapePEREntity*>(shape2->AsObject());
    ASSERT_TRUE(entity1 && entity2);
    // A new shape starts with the workspace's options, not its own initial ones.
    EXPECT_FALSE(entity1->GetDisplayKeyMark());
    EXPECT_TRUE(entity1->GetDisplayNotNullMark());
    EXPECT_EQ(entity1->GetDisplayMode(), 5);

    // The user's own choice on one shape survives a change of the workspace.
    entity2->SetDisplayTypes(true);
    const auto format = NewDiagram(model.get(), false);
    format->SetDisplayTypes(true);
    format->SetDisplayKeyMark(true);
    format->SetDisplayMode(5);
    format->SetDisplayDictTypesAsDataTypes(true);
    format->SetGradient(true);
    workSpace->SetDisplayTypes(false);
    for (auto* shape : {entity1, entity2})
        shape->ApplyWorkSpaceFormatChange(format.get());
    EXPECT_TRUE(entity1->GetDisplayTypes());
    EXPECT_TRUE(entity1->GetDisplayKeyMark());
    EXPECT_TRUE(entity1->GetGradient());
    EXPECT_FALSE(entity1->GetDisplayDictTypesAsDataTypes()); // does not follow the workspace
    entity2->SetDisplayTypes(false);
    format->SetDisplayTypes(true);
    workSpace->SetDisplayTypes(true);
    entity2->ApplyWorkSpaceFormatChange(format.get());
    EXPECT_FALSE(entity2->GetDisplayTypes());

    // Taking the format of another shape carries the dictionary option but not the marks.
    entity1->SetDisplayDictTypesAsDataTypes(true);
    entity1->SetDisplayNotNullMark(false);
    entity2->SetDisplayKeyMark(false);
    entity2->TakeFormatFromObject(entity1);
    EXPECT_TRUE(entity2->GetDisplayDictTypesAsDataTypes());
    EXPECT_TRUE(entity2->GetDisplayNotNullMark());
    EXPECT_FALSE(entity2->GetDisplayKeyMark());

    // Clearing a mark sets it; clearing another option takes the shared reset.
    const auto property = [](TQuilAO& object, const char* name) {
        return object.GetPropertyDef(object.GetPropertyList()->IndexOfName(QByteArray(name)));
    };
    entity2->ClearPropertyValue(property(*entity2, "DisplayKeyMark").get());
    EXPECT_TRUE(entity2->GetDisplayKeyMark());
    workSpace->ClearPropertyValue(property(*workSpace, "DisplayKeyMark").get());
    EXPECT_TRUE(workSpace->GetDisplayKeyMark());
    workSpace->SetAlignInColumns(true);
    workSpace->ClearPropertyValue(property(*workSpace, "AlignInColumns").get());
    EXPECT_FALSE(workSpace->GetAlignInColumns());
}

TEST_F(PhysicalDiagramTest, ShapesAnswerTheNamesAndCategoryOfWhatTheyShow)
{
    const auto model = NewModel();
    const auto workSpace = NewDiagram(model.get(), false);
    const auto table = NewTable(model.get(), QStringLiteral("ORDERS"), {});
    com::Query<ICaptionSupport>(table)->SetCaption(QStringLiteral("Orders"));
    const auto shape = ShapeAt(workSpace.get(), table.get(), 0, 0);
    const auto names = com::Query<IWorkSpaceShapeFullNameSupport>(shape);
    const auto caption = com::Query<ICaptionSupport>(shape);
    ASSERT_TRUE(names && caption);
    EXPECT_EQ(names->GetFullNameText(), com::Query<IPERBase>(table)->GetFullName());
    EXPECT_EQ(caption->GetCaption(), com::Query<ICaptionSupport>(table)->GetCaption());
    caption->SetCaption(QStringLiteral("ignored"));
    EXPECT_EQ(caption->GetCaption(), QStringLiteral("Orders"));
    const auto twice = ShapeAt(workSpace.get(), table.get(), 500, 0);
    EXPECT_EQ(com::Query<IWorkSpaceShapeFullNameSupport>(twice)->GetFullNameText(),
              com::Query<IPERBase>(table)->GetFullName() + QStringLiteral(" : 2"));
    EXPECT_EQ(com::Query<IWorkSpaceShapePEREntity>(shape)->GetCaptionWithSuffix(QStringLiteral("x")),
              QStringLiteral("Orders : x"));

    // No category: the null id and the shape's own colour; with one, the category's colour.
    const auto categoryId = com::Query<IWorkSpaceShapeCategory>(shape);
    ASSERT_TRUE(categoryId);
    EXPECT_TRUE(categoryId->GetCategoryId().isNull());
    const std::int32_t own = shape->GetBrushColor();
    const auto categories = model->GetCategories();
    const auto category =
        com::Query<ICategory>(model->CreateNewObject(kCategoryObjectType, QStringLiteral("Red")));
    ASSERT_TRUE(category);
    category->SetColor(0x0000FF);
    table->SetCategory(category.get());
    EXPECT_EQ(shape->GetBrushColor(), 0x0000FF);
    EXPECT_EQ(categoryId->GetCategoryId(), category->GetId());
    table->SetCategory(nullptr);
    EXPECT_EQ(shape->GetBrushColor(), own);

    // A shape whose object is gone has an empty caption.
    const auto empty = ShapeAt(workSpace.get(), nullptr, 0, 0);
    EXPECT_TRUE(com::Query<ICaptionSupport>(empty)->GetCaption().isEmpty());
    EXPECT_TRUE(categories);
}

TEST_F(PhysicalDiagramTest, ARelationshipLineKeepsItsLabelAndGoesWithItsRelationship)
{
    const auto model = NewModel();
    const auto workSpace = NewDiagram(model.get(), true);
    const auto pair = NewPair(model.get(), QStringLiteral("P"), QStringLiteral("C"));
    ASSERT_EQ(workSpace->GetLineCount(), 1);
    const auto line = workSpace->GetLine(0);
    auto* named = dynamic_cast<TWorkSpaceLinePERRelation*>(line->AsObject());
    ASSERT_TRUE(named);
    line->AddPoint(QPoint(500, 600));
    line->AddPoint(QPoint(900, 1000));
    named->SetNamePosition(QPoint(700, 800));
    EXPECT_EQ(named->GetMinX(), 500);
    named->MoveBy(-300, 50);
    EXPECT_EQ(named->GetNamePosition(), QPoint(400, 850));
    // The label left of every point widens the extent.
    EXPECT_EQ(named->GetMinX(), 400);
    named->ClearPoints();
    EXPECT_EQ(named->GetNamePosition(), QPoint(0, 0));

    // The caption is the relationship's; setting it does nothing.
    const auto caption = com::Query<ICaptionSupport>(line);
    EXPECT_EQ(caption->GetCaption(), com::Query<ICaptionSupport>(pair.Relation)->GetCaption());
    caption->SetCaption(QStringLiteral("other"));
    EXPECT_EQ(caption->GetCaption(), com::Query<ICaptionSupport>(pair.Relation)->GetCaption());
    EXPECT_TRUE(com::Query<IWorkSpaceLineCategory>(line)->GetCategoryId().isNull());

    // A line whose relationship the model no longer holds goes in the validity pass.
    model->GetRelations()->Remove(pair.Relation.get());
    EXPECT_FALSE(com::Query<IQuilBaseReferenceUpkeep>(line)->CheckValidity());
    EXPECT_EQ(workSpace->GetLineCount(), 0);
    model->GetRelations()->Add(pair.Relation.get());
}

TEST_F(PhysicalDiagramTest, AutoLayoutMovesTheShapesInOneStepOnlyForAKindWithAnEngine)
{
    const testsupport::TRowLayoutHook hook(700);
    const auto model = NewModel();
    const auto workSpace = NewDiagram(model.get(), true);
    NewPair(model.get(), QStringLiteral("P"), QStringLiteral("C"));
    const auto history = History(model.get());
    const QString before = ModelText(model.get());
    const int steps = history->GetSnapshotCount();

    // Kinds 1 and 2 have no engine here, and unknown kinds none at all: nothing moves, no step.
    for (const std::int32_t kind : {AutoLayoutKind::Clustering, AutoLayoutKind::Grid, 0, 7, -1})
        workSpace->AutoLayout(kind, 5000, 5000, 2);
    EXPECT_EQ(history->GetSnapshotCount(), steps);
    EXPECT_EQ(ModelText(model.get()).toStdString(), before.toStdString());

    testsupport::TRowLayoutEngine::Relations = 0;
    workSpace->AutoLayout(AutoLayoutKind::Tree, 5000, 5000, 2);
    EXPECT_EQ(testsupport::TRowLayoutEngine::Relations, 1);
    EXPECT_EQ(history->GetSnapshotCount(), steps + 1);
    EXPECT_EQ(history->GetUndoCaption().toStdString(), "Undo Autolayout");
    for (int i = 0; i < workSpace->GetShapeCount(); ++i) {
        EXPECT_EQ(workSpace->GetShape(i)->GetShapeTop(), 700);
        EXPECT_EQ(workSpace->GetShape(i)->GetShapeLeft(), 1000 * i);
    }
    history->Undo();
    EXPECT_EQ(ModelText(model.get()).toStdString(), before.toStdString());
}

TEST_F(PhysicalDiagramTest, MovingALineEndMovesTheRelationship)
{
    const auto model = NewModel();
    const auto workSpace = NewDiagram(model.get(), false);
    const auto pair = NewPair(model.get(), QStringLiteral("P"), QStringLiteral("C"));
    const auto target = NewTable(model.get(), QStringLiteral("T"), {});
    const auto parentShape = ShapeAt(workSpace.get(), pair.Parent.get(), 0, 0);
    const auto childShape = ShapeAt(workSpace.get(), pair.Child.get(), 1000, 0);
    const auto targetShape = ShapeAt(workSpace.get(), target.get(), 2000, 0);
    workSpace->FillRelationships(com::CreateGuid(), nullptr);
    ASSERT_EQ(workSpace->GetLineCount(), 1);
    const GUID lineId = workSpace->GetLine(0)->GetId();

    // Onto the end it already has, or onto no entity shape: nothing.
    workSpace->MoveRelationEnd(lineId, childShape->GetId(), 0);
    workSpace->MoveRelationEnd(lineId, com::CreateGuid(), 0);
    EXPECT_EQ(workSpace->GetLine(0)->GetId(), lineId);

    workSpace->MoveRelationEnd(lineId, targetShape->GetId(), 0);
    ASSERT_EQ(model->GetRelations()->GetCount(), 1);
    const auto moved = com::Query<IPERRelation>(model->GetRelations()->Get(0));
    EXPECT_EQ(moved->GetChildEntity()->GetId(), target->GetId());
    ASSERT_EQ(workSpace->GetLineCount(), 1);
    const auto line = workSpace->GetLine(0);
    EXPECT_EQ(line->GetParentBaseId(), moved->GetId());
    EXPECT_EQ(line->GetWorkSpaceShape1()->GetId(), parentShape->GetId());
    EXPECT_EQ(line->GetWorkSpaceShape2()->GetId(), targetShape->GetId());
}

TEST_F(PhysicalDiagramTest, InferenceRelatesAKeyToMatchingPlainColumnsOnce)
{
    const auto model = NewModel();
    const auto customer = NewTable(model.get(), QStringLiteral("CUSTOMER"), {QStringLiteral("CUST_ID")});
    AddKeyColumns(PrimaryKeyOf(customer.get()).get(), {QStringLiteral("CUST_ID")});
    const auto orders = NewTable(model.get(), QStringLiteral("ORDERS"),
                                 {QStringLiteral("ORDER_ID"), QStringLiteral("CUST_ID")});
    AddKeyColumns(PrimaryKeyOf(orders.get()).get(), {QStringLiteral("ORDER_ID")});
    // Not shown: not considered.
    NewTable(model.get(), QStringLiteral("HIDDEN"), {QStringLiteral("CUST_ID")});
    const auto workSpace = NewDiagram(model.get(), false);
    ShapeAt(workSpace.get(), customer.get(), 0, 0);
    ShapeAt(workSpace.get(), orders.get(), 1000, 0);
    ShapeAt(workSpace.get(), orders.get(), 2000, 0); // shown twice, considered once
    const int columns = orders->GetAttributes()->GetCount();
    const auto history = History(model.get());
    const int steps = history->GetSnapshotCount();

    model->InferRelationships(workSpace.get());
    ASSERT_EQ(model->GetRelations()->GetCount(), 1);
    const auto relation = com::Query<IPERRelation>(model->GetRelations()->Get(0));
    EXPECT_FALSE(relation->GetIdentifying());
    EXPECT_EQ(relation->GetParentEntity()->GetId(), customer->GetId());
    EXPECT_EQ(relation->GetChildEntity()->GetId(), orders->GetId());
    EXPECT_EQ(PairsOf(relation.get()), QStringList{QStringLiteral("CUST_ID>CUST_ID")});
    EXPECT_EQ(com::Query<IPERForeignKey>(relation->GetForeignKeys()->Get(0))->GetChildAttribute()->GetId(),
              Column(orders.get(), QStringLiteral("CUST_ID"))->GetId());
    EXPECT_EQ(orders->GetAttributes()->GetCount(), columns);
    EXPECT_EQ(history->GetSnapshotCount(), steps + 1);
    EXPECT_EQ(history->GetUndoCaption().toStdString(), "Undo Infer Relationships");
    // The workspace drew the line for the run and keeps its own AutoFill.
    EXPECT_FALSE(workSpace->GetAutoFill());
    EXPECT_EQ(workSpace->GetLineCount(), 1);

    model->InferRelationships(workSpace.get());
    EXPECT_EQ(model->GetRelations()->GetCount(), 1);
    EXPECT_EQ(history->GetSnapshotCount(), steps + 1);
}

TEST_F(PhysicalDiagramTest, InferenceTakesOnlyPlainColumnsOfAFittingType)
{
    const auto model = NewModel();
    const auto parent =
        NewTable(model.get(), QStringLiteral("P"), {QStringLiteral("ID"), QStringLiteral("CODE")});
    AddKeyColumns(PrimaryKeyOf(parent.get()).get(), {QStringLiteral("ID")});
    const auto empty = parent->CreateNewObject(PERObjectType::KeyConstraint, QStringLiteral("EMPTY"));
    const auto types = Definition()->GetDataTypes();
    const auto otherType = com::Query<IPERDataType>(types->Get(types->GetCount() - 1));
    ASSERT_NE(otherType->GetId(), Column(parent.get(), QStringLiteral("ID"))->GetDataType()->GetId());
    struct Case {
        const char* Name;
        const char* Column; // the child's column
        const char* Key;    // "" plain, "PK" or "AK": the child's key that holds the column
        bool OtherType;     // the column has another data type than the parent's
        bool Expected;
    };
    const Case cases[] = {
        {"a plain column of the same name and type", "ID", "", false, true},
        {"a column of the child's primary key", "ID", "PK", false, false},
        {"a column of one of the child's alternate keys", "ID", "AK", false, false},
        {"a column of another type", "ID", "", true, false},
        {"a column of another name", "PARENT_ID", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto child =
            NewTable(model.get(), QStringLiteral("C"), {QStringLiteral("OTHER"), QLatin1String(c.Column)});
        if (c.OtherType) Column(child.get(), QLatin1String(c.Column))->SetDataType(otherType.get());
        if (QLatin1String(c.Key) == QLatin1String("PK"))
            AddKeyColumns(PrimaryKeyOf(child.get()).get(), {QLatin1String(c.Column)});
        if (QLatin1String(c.Key) == QLatin1String("AK"))
            AddKeyColumns(child->CreateNewObject(PERObjectType::KeyConstraint, QStringLiteral("AK")).get(),
                          {QLatin1String(c.Column)});
        EXPECT_EQ(TInterferRelationsManager::Covers(child.get(), PrimaryKeyOf(parent.get()).get()),
                  c.Expected);
        // A key without items is never a candidate.
        EXPECT_FALSE(TInterferRelationsManager::Covers(child.get(), empty.get()));
        com::Query<IQuilBase>(child)->Delete();
    }
}

} // namespace

// Workspaces: children by type, lines that keep the diagram consistent with the model, the diagram
// objects of a model object, the extent of the drawing, copies, work in change transactions and
// the cleanup of diagram-only objects when a workspace goes.

#include "WorkSpaceFixtures.h"

#include "core/QuilException.h"
#include "core/QuilInterfaceList.h"
#include "model/workspace/WorkSpacePageIntf.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"

#include <QRect>
#include <QStringList>

#include <limits>

using namespace wstest;

namespace {

com::Ptr<IWorkSpaceShape> ShapeOf(TWorkSpace* ws, IQuilBase* object, std::int32_t left = 0,
                                  std::int32_t top = 0, std::int32_t width = 100, std::int32_t height = 100)
{
    const auto shape = ws->NewWorkSpaceShape(
        object ? ws->WorkSpaceTypeForObjectType(object->GetObjectType()) : kShapeType, object);
    shape->SetShapeLeft(left);
    shape->SetShapeTop(top);
    shape->SetWidth(width);
    shape->SetHeight(height);
    return shape;
}

QStringList WorkSpaceNamesOf(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

} // namespace

// ---- construction and format ----------------------------------------------------------------------

TEST_F(WorkSpaceTest, NewWorkSpaceTakesTheDefaultsAndTheApplicationGrid)
{
    WorkSpaceServices().GetGridSettings = [](std::int32_t& size, bool& on, bool& visible) {
        size = 25;
        on = true;
        visible = true;
    };
    // The model configuration of the application may set other defaults.
    WorkSpaceServices().ApplyModelConfig = [](IWorkSpace* workSpace, IModel*) {
        workSpace->SetFontColor(0x123456);
    };
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    EXPECT_EQ(ws->GetFontColor(), 0x123456);
    EXPECT_TRUE(ws->GetShadow());
    EXPECT_FALSE(ws->GetRightAngledLines());
    EXPECT_EQ(ws->GetFontName(), QByteArray("Arial"));
    EXPECT_EQ(ws->GetFontHeight(), -28);
    EXPECT_EQ(ws->GetFontCharset(), 238);
    EXPECT_EQ(ws->GetBrushColor(), 0xFFFFFF);
    EXPECT_EQ(ws->GetPenColor(), 0);
    EXPECT_EQ(ws->GetPenWidth(), 1);
    EXPECT_EQ(static_cast<std::uint32_t>(ws->GetBackgroundColor()), 0xFF00000Fu);
    EXPECT_TRUE(ws->GetDescription().isEmpty());
    EXPECT_EQ(ws->GetEndType1(), 0);
    EXPECT_EQ(ws->GetEndType2(), 0);
    EXPECT_EQ(ws->GetGridSize(), 25);
    EXPECT_TRUE(ws->GetGrid());
    EXPECT_TRUE(ws->GetGridVisible());
    EXPECT_EQ(ws->GetShapeCount(), 0);
    EXPECT_EQ(ws->GetLineCount(), 0);
    EXPECT_EQ(ws->GetShapes()->GetName(), QStringLiteral("ShapeList"));
    EXPECT_EQ(ws->GetLines()->GetName(), QStringLiteral("LineList"));
    EXPECT_EQ(ws->GetWorkSpaces()->GetCount(), 0);

    const auto page = com::Query<IWorkSpacePage>(ws->GetPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetPageWidth(), 2100);
    EXPECT_FALSE(page->GetId().isNull());
    // The page is in no list, so the model indexes it itself.
    EXPECT_EQ(model->FindObjectById(page->GetId()).get(), com::Query<IQuilBase>(page).get());
}

TEST_F(WorkSpaceTest, AWorkSpaceOnlyConstructedHasNoShadow)
{
    const auto model = NewModel();
    const auto ws = model->CreateNewObjectInternal(wstest::kWorkSpaceType, false, false);
    EXPECT_FALSE(com::Query<IWorkSpace>(ws)->GetShadow());
}

TEST_F(WorkSpaceTest, FontFlagsSetAndClearSingleBits)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    ws->SetFontBold(true);
    ws->SetFontItalic(true);
    EXPECT_EQ(ws->GetFontStyle(), 3u);
    ws->SetFontStrikeOut(false);
    EXPECT_EQ(ws->GetFontStyle(), 3u);
    ws->SetFontUnderline(true);
    ws->SetFontBold(false);
    EXPECT_EQ(ws->GetFontStyle(), 6u);
    EXPECT_TRUE(ws->GetFontUnderline());
    EXPECT_FALSE(ws->GetFontBold());
}

TEST_F(WorkSpaceTest, RandomPositionStaysInsideTheStartArea)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    WorkSpaceServices().Random = [](std::int32_t) { return 0; };
    EXPECT_EQ(ws->GetRandomPosition(), QPoint(10, 10));
    WorkSpaceServices().Random = [](std::int32_t bound) { return bound - 1; };
    EXPECT_EQ(ws->GetRandomPosition(), QPoint(1009, 809));
    WorkSpaceServices().Random = nullptr;
    SeedWorkSpaceRandom(7);
    for (int i = 0; i < 200; ++i) {
        const QPoint p = ws->GetRandomPosition();
        ASSERT_TRUE(p.x() >= 10 && p.x() <= 1009 && p.y() >= 10 && p.y() <= 809) << p.x() << "," << p.y();
    }
}

// ---- children by type -----------------------------------------------------------------------------

TEST_F(WorkSpaceTest, ChildrenAreCreatedAndFiledByType)
{
    struct Case {
        std::int32_t Type;
        bool Created;
        int Shapes;
        int Lines;
    };
    const Case cases[] = {
        {WorkSpaceObjectType::ShapeImage, true, 1, 0},
        {WorkSpaceObjectType::ShapeRectangle, true, 1, 0},
        {WorkSpaceObjectType::LineNote, true, 0, 1},
        // The page is made but filed in no list.
        {WorkSpaceObjectType::Page, true, 0, 0},
        // A common shape whose class the kind leaves to the model layer.
        {WorkSpaceObjectType::ShapeNote, true, 1, 0},
        // Types no workspace knows.
        {wstest::kEntityType, false, 0, 0},
        {4711, false, 0, 0},
        // The kind's own types.
        {kShapeType, true, 1, 0},
        {kLineType, true, 0, 1},
    };
    const auto model = NewModel();
    for (const auto& c : cases) {
        const auto ws = NewWorkSpace(model.get());
        const auto child = ws->CreateNewObjectInternal(c.Type, false, true);
        EXPECT_EQ(static_cast<bool>(child), c.Created) << c.Type;
        if (child) EXPECT_EQ(child->GetObjectType(), c.Type);
        EXPECT_EQ(ws->GetShapeCount(), c.Shapes) << c.Type;
        EXPECT_EQ(ws->GetLineCount(), c.Lines) << c.Type;
    }
}

TEST_F(WorkSpaceTest, ADeletedWorkSpaceComesBackWithItsPageInOneUndoStep)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto history = HistoryOf(model.get());
    const int steps = history->GetSnapshotCount();
    const auto page = ws->GetPage();
    ASSERT_TRUE(page);
    ws->Delete();
    EXPECT_FALSE(ws->GetPage());
    EXPECT_EQ(history->GetSnapshotCount(), steps + 1);
    history->Undo();
    ASSERT_TRUE(ws->GetPage());
    EXPECT_EQ(ws->GetPage()->GetId(), page->GetId());
    EXPECT_EQ(com::Identity(ws->GetPage()->GetOwner().get()),
              com::Identity(static_cast<IQuilBase*>(ws.get())));
}

TEST_F(WorkSpaceTest, ModelTypesMapToTheTypesThatShowThem)
{
    const std::pair<std::int32_t, std::int32_t> cases[] = {{1001, 1501},
                                                           {1501, 1501},
                                                           {1002, 1502},
                                                           {1502, 1502},
                                                           {1003, 1503},
                                                           {1503, 1503},
                                                           {1011, 1504},
                                                           {1504, 1504},
                                                           {1012, 1505},
                                                           {1505, 1505},
                                                           {1073, 1506},
                                                           {1506, 1506},
                                                           {1074, 1507},
                                                           {1507, 1507},
                                                           {1075, 1508},
                                                           {1508, 1508},
                                                           {1076, 1509},
                                                           {1509, 1509},
                                                           {1077, 1510},
                                                           {1510, 1510},
                                                           {1078, 1512},
                                                           {1512, 1512},
                                                           {1511, 0},
                                                           {1006, 0},
                                                           {0, 0},
                                                           {wstest::kEntityType, kShapeType},
                                                           {kLinkType, kLineType}};
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    for (const auto& [modelType, shownBy] : cases)
        EXPECT_EQ(ws->WorkSpaceTypeForObjectType(modelType), shownBy) << modelType;
}

TEST_F(WorkSpaceTest, ANewShapeShowsItsObjectAndTakesTheWorkSpaceFormat)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    ws->SetPenWidth(3);
    ws->SetFontName("Courier");
    const auto entity = model->NewEntity("A");
    const auto shape = ws->NewWorkSpaceShape(kShapeType, entity.get());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetParentBaseId(), entity->GetId());
    EXPECT_EQ(shape->GetPenWidth(), 3);
    EXPECT_EQ(shape->GetFontName(), QByteArray("Courier"));
    EXPECT_EQ(ws->GetShape(0).get(), shape.get());
    EXPECT_EQ(ws->FindShapeById(shape->GetId()).get(), shape.get());
    EXPECT_EQ(ws->FindShapeByParentBaseId(entity->GetId()).get(), shape.get());
    // The shape list's index by shown object has it too.
    EXPECT_EQ(com::Query<IQuilDoubleHashList>(ws->GetShapes())->IndexOfParentId(entity->GetId()), 0);
    EXPECT_FALSE(ws->NewWorkSpaceShape(4711, entity.get()));
    EXPECT_THROW(ws->GetShape(5), rtl::EListError);
}

TEST_F(WorkSpaceTest, AddShapeForObjectAtPlacesAndAnnouncesTheShape)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto entity = model->NewEntity("A");
    Listen(model.get());
    const auto shape = ws->AddShapeForObjectAt(120, 340, kShapeType, entity->GetId());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetShapeLeft(), 120);
    EXPECT_EQ(shape->GetShapeTop(), 340);
    EXPECT_EQ(shape->GetParentBase().get(), entity.get());
    ASSERT_FALSE(Sink->Messages.empty());
    EXPECT_EQ(Sink->Messages.back().Kind, ObjectMessageKind::Created);
    EXPECT_EQ(Sink->Messages.back().ObjectId, shape->GetId());
}

// ---- lines ----------------------------------------------------------------------------------------

TEST_F(WorkSpaceTest, ALineIsOnlyMadeBetweenTheShapesOfTheLinksEndsInTheirOrder)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto a = model->NewEntity("A");
    const auto b = model->NewEntity("B");
    const auto c = model->NewEntity("C");
    const auto link = model->NewLink(a.get(), b.get());
    const auto sa = ShapeOf(ws.get(), a.get());
    const auto sb = ShapeOf(ws.get(), b.get());
    const auto sc = ShapeOf(ws.get(), c.get());
    const auto empty = ShapeOf(ws.get(), nullptr);

    struct Case {
        IQuilBase* Shape1;
        IQuilBase* Shape2;
    };
    const Case refused[] = {{sb.get(), sa.get()},
                            {sa.get(), sc.get()},
                            {sc.get(), sb.get()},
                            {empty.get(), sb.get()},
                            {sa.get(), empty.get()}};
    for (const auto& r : refused) {
        try {
            ws->NewWorkSpaceLineInternal(link.get(), kLineType, r.Shape1, r.Shape2);
            ADD_FAILURE() << "a line was made between shapes that do not show the link's ends";
        } catch (const EQuilInternalException& e) {
            EXPECT_EQ(e.ErrorText, QStringLiteral("Line can't be created!"));
            EXPECT_EQ(
                e.Details,
                QStringLiteral("Linking objects on WorkSpace does not correspond to objects in model."));
            EXPECT_EQ(e.Code, 1000);
        }
    }
    EXPECT_EQ(ws->GetLineCount(), 0);
    // Something that is not a link, or not a shape, is a cast error.
    EXPECT_THROW(ws->NewWorkSpaceLineInternal(a.get(), kLineType, sa.get(), sb.get()), rtl::EIntfCastError);
    EXPECT_THROW(ws->NewWorkSpaceLineInternal(link.get(), kLineType, a.get(), sb.get()), rtl::EIntfCastError);

    const auto line = ws->NewWorkSpaceLine(link.get(), kLineType, sa.get(), sb.get());
    ASSERT_TRUE(line);
    EXPECT_EQ(ws->GetLineCount(), 1);
    EXPECT_EQ(line->GetParentBaseId(), link->GetId());
    EXPECT_EQ(line->GetWorkSpaceShape1().get(), sa.get());
    EXPECT_EQ(line->GetWorkSpaceShape2().get(), sb.get());
    EXPECT_GE(com::Query<IInterfaceList>(sa->GetLineList())->IndexOf(line.get()), 0);
    EXPECT_GE(com::Query<IInterfaceList>(sb->GetLineList())->IndexOf(line.get()), 0);
    EXPECT_EQ(ws->FindLineById(line->GetId()).get(), line.get());
    EXPECT_EQ(ws->FindLineByParentBaseId(link->GetId()).get(), line.get());
}

TEST_F(WorkSpaceTest, ALinkIsDrawnOnceBetweenTwoShapesButTwoLinksGetTwoLines)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto a = model->NewEntity("A");
    const auto b = model->NewEntity("B");
    const auto link1 = model->NewLink(a.get(), b.get());
    const auto link2 = model->NewLink(a.get(), b.get());
    ShapeOf(ws.get(), a.get());
    ShapeOf(ws.get(), b.get());

    EXPECT_TRUE(ws->CreateWorkspaceLineByParentobject(link1.get(), kLineType));
    EXPECT_FALSE(ws->CreateWorkspaceLineByParentobject(link1.get(), kLineType));
    EXPECT_TRUE(ws->CreateWorkspaceLineByLinkInterface(com::Query<IQuilLinkObject>(link2).get(), kLineType));
    EXPECT_FALSE(ws->CreateWorkspaceLineByLinkInterface(com::Query<IQuilLinkObject>(link2).get(), kLineType));
    EXPECT_EQ(ws->GetLineCount(), 2);
}

TEST_F(WorkSpaceTest, ALinkWithAMissingOrUnshownEndIsNotDrawn)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto a = model->NewEntity("A");
    const auto b = model->NewEntity("B");
    const auto unshown = model->NewEntity("C");
    ShapeOf(ws.get(), a.get());
    ShapeOf(ws.get(), b.get());
    const auto halfLink = model->NewLink(a.get(), nullptr);
    const auto toUnshown = model->NewLink(a.get(), unshown.get());

    EXPECT_FALSE(ws->CreateWorkspaceLineByParentobject(nullptr, kLineType));
    EXPECT_FALSE(ws->CreateWorkspaceLineByParentobject(halfLink.get(), kLineType));
    EXPECT_FALSE(ws->CreateWorkspaceLineByParentobject(toUnshown.get(), kLineType));
    EXPECT_FALSE(ws->CreateWorkspaceLineByLinkInterface(nullptr, kLineType));
    EXPECT_EQ(ws->GetLineCount(), 0);
}

TEST_F(WorkSpaceTest, LinesAttachToTheEarlierOfTwoShapesOfOneObject)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto a = model->NewEntity("A");
    const auto b = model->NewEntity("B");
    const auto first = ShapeOf(ws.get(), a.get());
    ShapeOf(ws.get(), a.get());
    ShapeOf(ws.get(), b.get());
    EXPECT_EQ(ws->FindShapeByParentBaseId(a->GetId()).get(), first.get());
    const auto line =
        ws->CreateWorkspaceLineByParentobject(model->NewLink(a.get(), b.get()).get(), kLineType);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetWorkSpaceShape1().get(), first.get());
}

TEST_F(WorkSpaceTest, LinesOfAKindComeFromItsLinkTypes)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto sa = ShapeOf(ws.get(), model->NewEntity("A").get());
    const auto sb = ShapeOf(ws.get(), model->NewEntity("B").get());
    const auto line = ws->NewWorkSpaceLineForLinkType(kLinkType, sa.get(), sb.get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetObjectType(), kLineType);
    EXPECT_FALSE(line->GetParentBase());
    EXPECT_EQ(line->GetWorkSpaceShape2().get(), sb.get());
    EXPECT_GE(com::Query<IInterfaceList>(sa->GetLineList())->IndexOf(line.get()), 0);
    const auto loose = ws->NewWorkSpaceLineOfType(kLineType, nullptr, nullptr);
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->GetWorkSpaceShape1());
}

// ---- the diagram objects of a model object --------------------------------------------------------

TEST_F(WorkSpaceTest, TheShapesAndLinesOfAnObjectAreFoundCountedNotifiedAndDeleted)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto a = model->NewEntity("A");
    const auto b = model->NewEntity("B");
    const auto link = model->NewLink(a.get(), b.get());
    std::vector<com::Ptr<IWorkSpaceShape>> shapesOfA;
    for (int i = 0; i < 3; ++i)
        shapesOfA.push_back(ShapeOf(ws.get(), a.get(), i * 200));
    const auto shapeOfB = ShapeOf(ws.get(), b.get());
    const auto showsNothing = ShapeOf(ws.get(), nullptr);
    ws->NewWorkSpaceLine(link.get(), kLineType, shapesOfA[0].get(), shapeOfB.get());
    ws->NewWorkSpaceLine(link.get(), kLineType, shapesOfA[1].get(), shapeOfB.get());

    const auto found = ws->GetShapesOfObject(a->GetId());
    ASSERT_EQ(found->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(com::Query<IWorkSpaceShape>(found->Get(i)).get(), shapesOfA[i].get());
    EXPECT_EQ(ws->GetLinesOfObject(link->GetId())->GetCount(), 2);
    EXPECT_EQ(ws->GetShapesOfObject(com::NullGuid)->GetCount(), 0);
    EXPECT_EQ(ws->CountShapesById(shapesOfA[1]->GetId()), 1);
    EXPECT_EQ(ws->CountShapesById(a->GetId()), 0);
    EXPECT_EQ(ws->CountLinesById(ws->GetLine(1)->GetId()), 1);

    Listen(model.get());
    ws->NotifyShapesOfObject(a->GetId(), ObjectMessageKind::Changed);
    ws->NotifyLinesOfObject(link->GetId(), ObjectMessageKind::Changed);
    ASSERT_EQ(Sink->Messages.size(), 5u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Sink->Messages[i].ObjectId, shapesOfA[i]->GetId());

    ws->DeleteLinesOfObject(link->GetId());
    EXPECT_EQ(ws->GetLineCount(), 0);
    ws->DeleteShapesOfObject(a->GetId());
    EXPECT_EQ(ws->GetShapeCount(), 2);
    ws->DeleteShapesOfObject(com::NullGuid);
    EXPECT_EQ(ws->GetShapeCount(), 2) << "shapes that show nothing are never deleted by object";
    EXPECT_EQ(ws->GetShape(1).get(), showsNothing.get());
}

TEST_F(WorkSpaceTest, ClearingAndReanchoringReachEveryLine)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto a = model->NewEntity("A");
    const auto b = model->NewEntity("B");
    const auto sa = ShapeOf(ws.get(), a.get(), 0, 0);
    const auto sb = ShapeOf(ws.get(), b.get(), 1000, 0);
    const auto line =
        ws->CreateWorkspaceLineByParentobject(model->NewLink(a.get(), b.get()).get(), kLineType);
    line->AddPoint(QPoint(100, 50));
    line->AddPoint(QPoint(1000, 50));
    sb->SetShapeLeft(2000);
    ws->ReanchorAllLines();
    EXPECT_EQ(line->GetPoint(line->GetCountPoints() - 1).x(), 2000);
    ws->ClearAllLinePoints();
    EXPECT_EQ(line->GetCountPoints(), 0);
}

// ---- extent ---------------------------------------------------------------------------------------

struct ExtentCase {
    const char* Name;
    std::vector<QRect> Shapes; // left, top, width, height
    std::vector<std::vector<QPoint>> Lines;
    std::int32_t MinLeft;
    std::int32_t MinTop;
    bool Accepted;
};

TEST_F(WorkSpaceTest, TheExtentOfTheDrawing)
{
    constexpr std::int32_t big = 2000000000;
    const ExtentCase cases[] = {
        {"empty", {}, {}, 0, 0, true},
        {"only lines", {}, {{QPoint(-100, -200), QPoint(900000, 900000)}}, -100, -200, true},
        {"two shapes", {QRect(500, 700, 100, 100), QRect(300, 900, 100, 100)}, {}, 300, 700, true},
        // A line without points has no position and does not pull the minimum to 0.
        {"line without points", {QRect(500, 700, 100, 100), QRect(300, 900, 100, 100)}, {{}}, 300, 700, true},
        {"line with points",
         {QRect(500, 700, 100, 100)},
         {{QPoint(100, 800), QPoint(600, 650)}},
         100,
         650,
         true},
        {"199 x 199 cm", {QRect(0, 0, 19999, 19999)}, {}, 0, 0, true},
        {"500 x 700 cm", {QRect(0, 0, 100, 100), QRect(49900, 69900, 100, 100)}, {}, 0, 0, false},
        {"lines widen the box", {QRect(0, 0, 100, 100)}, {{QPoint(0, 0), QPoint(50000, 70000)}}, 0, 0, false},
        // Spread over the whole coordinate range: 32-bit arithmetic would wrap around.
        {"whole range", {QRect(-big, -big, 10, 10), QRect(big, big, 10, 10)}, {}, -big, -big, false},
    };
    const auto model = NewModel();
    for (const auto& c : cases) {
        const auto ws = NewWorkSpace(model.get(), QString::fromLatin1(c.Name));
        for (const auto& r : c.Shapes)
            ShapeOf(ws.get(), nullptr, r.x(), r.y(), r.width(), r.height());
        for (const auto& points : c.Lines) {
            const auto line = ws->NewWorkSpaceLineOfType(kLineType, nullptr, nullptr);
            for (const auto& p : points)
                line->AddPoint(p);
        }
        EXPECT_EQ(ws->GetMinLeft(), c.MinLeft) << c.Name;
        EXPECT_EQ(ws->GetMinTop(), c.MinTop) << c.Name;
        EXPECT_EQ(ws->AcceptSizeForGenerateERD(), c.Accepted) << c.Name;
        EXPECT_EQ(ws->GetMinLeftPx(), TWorkSpaceObject::LoMetricToPixelsX(c.MinLeft)) << c.Name;
    }
}

// ---- transactions ---------------------------------------------------------------------------------

TEST_F(WorkSpaceTest, WorkRunsInOneTransactionThatClosesAlsoOnFailure)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    model->NewEntity("A");
    model->NewEntity("B");
    Listen(model.get());

    ws->AddAllObjectsInTransaction(false);
    EXPECT_EQ(ws->GetShapeCount(), 2);
    ASSERT_GE(Sink->Messages.size(), 2u);
    EXPECT_EQ(Sink->Messages.front().Kind, ObjectMessageKind::BeginTransaction);
    EXPECT_EQ(Sink->Messages.back().Kind, ObjectMessageKind::EndTransaction);
    EXPECT_EQ(Sink->Messages.front().TransactionId, ws->WorkTransactions.back());
    EXPECT_EQ(Sink->Messages.back().TransactionId, ws->WorkTransactions.back());

    Sink->Messages.clear();
    ws->FailWork = true;
    EXPECT_THROW(ws->FillRelationshipsInTransaction(nullptr), EQuilInternalException);
    EXPECT_EQ(Sink->Kinds(), (std::vector<std::uint8_t>{ObjectMessageKind::BeginTransaction,
                                                        ObjectMessageKind::EndTransaction}));
    EXPECT_THROW(ws->AddAllObjectsInTransaction(true), EQuilInternalException);
    EXPECT_EQ(Sink->Messages.back().Kind, ObjectMessageKind::EndTransaction);
}

TEST_F(WorkSpaceTest, FillingRelationshipsIsRecordedOnlyWhenTheUserAllowsIt)
{
    static QStringList recorded;
    static bool allowed;
    recorded.clear();
    WorkSpaceServices().UsageStatisticsAllowed = [] { return allowed; };
    WorkSpaceServices().RecordFeatureUse = [](const QString& feature) { recorded << feature; };
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto a = model->NewEntity("A");
    const auto b = model->NewEntity("B");
    model->NewLink(a.get(), b.get());
    ShapeOf(ws.get(), a.get());
    ShapeOf(ws.get(), b.get());
    allowed = false;
    ws->FillRelationshipsInTransaction(nullptr);
    EXPECT_TRUE(recorded.isEmpty());
    EXPECT_EQ(ws->GetLineCount(), 1);
    allowed = true;
    ws->FillRelationshipsInTransaction(nullptr);
    EXPECT_EQ(recorded, QStringList{QStringLiteral("Fill Relationships")});
    EXPECT_EQ(ws->GetLineCount(), 1) << "a drawn link is not drawn again";
}

// ---- copies ---------------------------------------------------------------------------------------

TEST_F(WorkSpaceTest, ACopyHasTheFormatTheShapesAndTheConnectedLinesInOneUndoStep)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get(), QStringLiteral("Main"));
    ws->SetPenWidth(4);
    ws->SetDescription(QStringLiteral("about"));
    com::Query<IWorkSpacePage>(ws->GetPage())->SetPageWidth(4200);
    const auto a = model->NewEntity("A");
    const auto b = model->NewEntity("B");
    const auto link = model->NewLink(a.get(), b.get());
    const auto sa = ShapeOf(ws.get(), a.get(), 10, 20);
    const auto sb = ShapeOf(ws.get(), b.get(), 800, 20);
    ws->CreateWorkspaceLineByParentobject(link.get(), kLineType);
    // A second line of the same link between the same shapes has no counterpart in the copy.
    ws->NewWorkSpaceLine(link.get(), kLineType, sa.get(), sb.get());
    const auto history = HistoryOf(model.get());
    const int stepsBefore = history->GetSnapshotCount();
    Listen(model.get());

    const auto copy = ws->CreateCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), QStringLiteral("Main Copy"));
    EXPECT_NE(copy->GetId(), ws->GetId());
    EXPECT_EQ(copy->GetPenWidth(), 4);
    EXPECT_EQ(copy->GetDescription(), QStringLiteral("about"));
    EXPECT_EQ(com::Query<IWorkSpacePage>(copy->GetPage())->GetPageWidth(), 2100);
    EXPECT_NE(copy->GetPage().get(), ws->GetPage().get());
    ASSERT_EQ(copy->GetShapeCount(), 2);
    EXPECT_EQ(copy->GetShape(1)->GetShapeLeft(), 800);
    EXPECT_EQ(copy->GetShape(0)->GetParentBase().get(), a.get());
    EXPECT_NE(copy->GetShape(0)->GetId(), sa->GetId());
    ASSERT_EQ(copy->GetLineCount(), 1);
    EXPECT_EQ(copy->GetLine(0)->GetWorkSpaceShape1().get(), copy->GetShape(0).get());
    EXPECT_EQ(copy->GetLine(0)->GetWorkSpaceShape2().get(), copy->GetShape(1).get());
    EXPECT_EQ(WorkSpaceNamesOf(model->GetWorkSpaces().get()), (QStringList{"Main", "Main Copy"}));
    EXPECT_EQ(com::Query<IWorkSpace>(ws->CreateCopy())->GetName(), QStringLiteral("Main Copy"));
    EXPECT_EQ(copy->CreateCopy()->GetName(), QStringLiteral("Main Copy Copy"));

    ASSERT_FALSE(Sink->Messages.empty());
    EXPECT_EQ(Sink->Messages.front().Kind, ObjectMessageKind::BeginTransaction);
    EXPECT_EQ(history->GetSnapshotCount(), stepsBefore + 3);
    EXPECT_EQ(history->GetUndoCaption(), QStringLiteral("Undo Create Copy of Workspace \"Main Copy\""));
    history->Undo();
    history->Undo();
    history->Undo();
    EXPECT_EQ(WorkSpaceNamesOf(model->GetWorkSpaces().get()), (QStringList{"Main"}));
}

TEST_F(WorkSpaceTest, AFailedCopyClosesItsUndoStepAndTransaction)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    Listen(model.get());
    model->FailWorkSpaceCreation = true;
    EXPECT_THROW(ws->CreateCopy(), EQuilInternalException);
    EXPECT_EQ(Sink->Kinds(), (std::vector<std::uint8_t>{ObjectMessageKind::BeginTransaction,
                                                        ObjectMessageKind::EndTransaction}));
    EXPECT_EQ(Sink->Messages.front().TransactionId, Sink->Messages.back().TransactionId);
    // A later step is a step of its own, not part of a step left open.
    model->FailWorkSpaceCreation = false;
    const auto history = HistoryOf(model.get());
    const GUID tx = model->BeginTransaction(QStringLiteral("Later"));
    model->NewEntity("A")->BeforeChange(1);
    model->EndTransaction(tx);
    EXPECT_EQ(history->GetUndoCaption(), QStringLiteral("Undo Later"));
}

TEST_F(WorkSpaceTest, AssigningTheOwnedListsCopiesShapesAndUnconnectedLines)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto a = model->NewEntity("A");
    const auto b = model->NewEntity("B");
    const auto link = model->NewLink(a.get(), b.get());
    ShapeOf(ws.get(), a.get(), 70, 80);
    ShapeOf(ws.get(), b.get());
    ws->CreateWorkspaceLineByParentobject(link.get(), kLineType);
    const auto target = NewWorkSpace(model.get(), QStringLiteral("Target"));
    target->AssignOwnedLists(ws.get());
    ASSERT_EQ(target->GetShapeCount(), 2);
    EXPECT_EQ(target->GetShape(0)->GetShapeLeft(), 70);
    EXPECT_EQ(target->GetShape(0)->GetParentBase().get(), a.get());
    ASSERT_EQ(target->GetLineCount(), 1);
    EXPECT_EQ(target->GetLine(0)->GetParentBase().get(), link.get());
    EXPECT_FALSE(target->GetLine(0)->GetWorkSpaceShape1());
}

// ---- removal --------------------------------------------------------------------------------------

TEST_F(WorkSpaceTest, RemovingAWorkSpaceRemovesTheDiagramObjectsNoOtherWorkSpaceShows)
{
    const auto model = NewModel();
    const auto ws1 = NewWorkSpace(model.get(), QStringLiteral("One"));
    const auto ws2 = NewWorkSpace(model.get(), QStringLiteral("Two"));
    const auto sub = ws2->NewSubWorkSpace(QStringLiteral("Sub"));
    const auto onlyOnOne = model->NewCommonObject(ModelObjectType::Image);
    const auto onBoth = model->NewCommonObject(ModelObjectType::Image);
    const auto onlyOnSub = model->NewCommonObject(ModelObjectType::Rectangle);
    const auto unshown = model->NewCommonObject(ModelObjectType::Rectangle);
    ShapeOf(ws1.get(), onlyOnOne.get());
    ShapeOf(ws1.get(), onBoth.get());
    ShapeOf(ws2.get(), onBoth.get());
    ShapeOf(ws1.get(), onlyOnSub.get());
    ShapeOf(dynamic_cast<TWorkSpace*>(sub->AsObject()), onlyOnSub.get());
    const auto a = model->NewEntity("A");
    const auto b = model->NewEntity("B");
    const auto noteLine = model->NewLink(a.get(), b.get(), ModelObjectType::NoteLine);
    ShapeOf(ws1.get(), a.get());
    ShapeOf(ws1.get(), b.get());
    ws1->CreateWorkspaceLineByParentobject(noteLine.get(), WorkSpaceObjectType::LineNote);
    ASSERT_EQ(model->GetNoteLines()->GetCount(), 1);

    ws1->Remove(ws1.get());
    EXPECT_EQ(WorkSpaceNamesOf(model->GetWorkSpaces().get()), QStringList{"Two"});
    const auto images = model->GetImages();
    ASSERT_EQ(images->GetCount(), 1);
    EXPECT_EQ(images->Get(0)->GetId(), onBoth->GetId());
    // Shown only on a sub-workspace of the remaining workspace: kept. Shown nowhere: removed too.
    const auto rectangles = model->GetRectangles();
    ASSERT_EQ(rectangles->GetCount(), 1);
    EXPECT_EQ(rectangles->Get(0)->GetId(), onlyOnSub->GetId());
    EXPECT_EQ(model->GetNoteLines()->GetCount(), 0);
    EXPECT_EQ(model->GetEntities()->GetCount(), 2) << "model objects are not diagram-only objects";

    // Removing a sub-workspace sweeps the model it belongs to.
    sub->Remove(sub.get());
    EXPECT_EQ(ws2->GetWorkSpaces()->GetCount(), 0);
    EXPECT_EQ(model->GetRectangles()->GetCount(), 0);
    EXPECT_EQ(model->GetImages()->GetCount(), 1);

    // The last workspace leaves everything in place.
    ws2->Remove(ws2.get());
    EXPECT_EQ(model->GetWorkSpaces()->GetCount(), 0);
    EXPECT_EQ(model->GetImages()->GetCount(), 1);
}

TEST_F(WorkSpaceTest, AssignedDefaultsReachTheObjectsThatStillCarryTheOldOnes)
{
    const auto model = NewModel();
    const auto ws = NewWorkSpace(model.get());
    const auto keeps = ShapeOf(ws.get(), model->NewEntity("A").get());
    const auto follows = ShapeOf(ws.get(), model->NewEntity("B").get());
    keeps->SetPenWidth(7);
    const auto other = NewWorkSpace(model.get(), QStringLiteral("Other"));
    other->SetPenWidth(5);
    com::Query<IQuilBaseEditable>(ws)->AssignFrom(other.get());
    EXPECT_EQ(ws->GetPenWidth(), 5);
    EXPECT_EQ(follows->GetPenWidth(), 5);
    EXPECT_EQ(keeps->GetPenWidth(), 7);
}

// Workspace shapes: bounds, containment, nesting, the edge a point lies on and snapping onto an
// edge (tables of cases), the numbered names of shapes that show the same object, the nested
// z-order, the attached lines, assignment and the placing of pasted copies.

#include "WorkSpaceFixtures.h"

#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceShape.h"

#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "tests/support/NullCopyManager.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <map>
#include <ostream>
#include <utility>
#include <vector>

using namespace wstest;

namespace {

// A shape that records the undo kinds it announces instead of recording them.
class TRecordingShape : public TWorkSpaceShape {
public:
    using TWorkSpaceShape::TWorkSpaceShape;
    std::int32_t GetObjectType() override { return 7803; }
    QString GetObjectTypeName() override { return QStringLiteral("Recording Shape"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    void BeforeChange(std::uint8_t kind) override { Kinds.push_back(kind); }
    std::vector<std::uint8_t> Kinds;
};

struct WorkSpaceShapeRect {
    std::int32_t Left, Top, Width, Height;
};

// The application's paste counters: one per original and workspace.
std::map<std::pair<GUID, GUID>, int>& PasteCounters()
{
    static std::map<std::pair<GUID, GUID>, int> counters;
    return counters;
}

QPoint CountingPastePosition(IWorkSpaceShape* original, const GUID& workSpaceId)
{
    const int count = ++PasteCounters()[{original->GetId(), workSpaceId}];
    return {original->GetShapeLeft() + 30 * count, original->GetShapeTop() + 30 * count};
}

class WorkSpaceShapeTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
        Model = NewModel();
        Space = NewWorkSpace(Model.get());
        PasteCounters().clear();
    }
    void TearDown() override
    {
        WorkSpaceShapeServices() = TWorkSpaceShapeServices();
        Space = nullptr;
        Model = nullptr;
        WorkSpaceTest::TearDown();
    }

    com::Ptr<IWorkSpaceShape> NewShape(const WorkSpaceShapeRect& r, IQuilBase* shown = nullptr)
    {
        auto shape = Space->NewWorkSpaceShape(kShapeType, shown);
        Place(shape.get(), r);
        return shape;
    }
    static void Place(IWorkSpaceShape* shape, const WorkSpaceShapeRect& r)
    {
        shape->SetShapeLeft(r.Left);
        shape->SetShapeTop(r.Top);
        shape->SetWidth(r.Width);
        shape->SetHeight(r.Height);
    }
    com::Ptr<IWorkSpaceLine> NewLine(IWorkSpaceShape* from, IWorkSpaceShape* to,
                                     const std::vector<QPoint>& points)
    {
        auto line = Space->NewWorkSpaceLineOfType(kLineType, from, to);
        for (const auto& point : points)
            line->AddPoint(point);
        return line;
    }
    static std::vector<QPoint> PointsOf(IWorkSpaceLine* line)
    {
        std::vector<QPoint> points;
        for (int i = 0; i < line->GetCountPoints(); ++i)
            points.push_back(line->GetPoint(i));
        return points;
    }
    int IndexedUnder(const GUID& id)
    {
        return com::Query<IQuilDoubleHashList>(Space->GetShapes())->GetAllByParentId(id)->GetCount();
    }

    com::Ptr<TWSModel> Model;
    com::Ptr<TWSWorkSpace> Space;
};

// ---- geometry ---------------------------------------------------------------------------------------------

TEST_F(WorkSpaceShapeTest, BoundsAndSmallestPosition)
{
    struct Case {
        WorkSpaceShapeRect R;
        std::int32_t Right, Bottom;
    };
    // Geometry is not validated: negative sizes are used as they are.
    const std::vector<Case> cases = {{{10, 20, 100, 50}, 110, 70},
                                     {{0, 0, 0, 0}, 0, 0},
                                     {{-30, -40, 10, 5}, -20, -35},
                                     {{50, 60, -20, -10}, 30, 50}};
    const auto shape = NewShape({0, 0, 0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.R.Left << "," << c.R.Top << " " << c.R.Width << "x" << c.R.Height);
        Place(shape.get(), c.R);
        EXPECT_EQ(shape->GetLeft(), c.R.Left);
        EXPECT_EQ(shape->GetTop(), c.R.Top);
        EXPECT_EQ(shape->GetRight(), c.Right);
        EXPECT_EQ(shape->GetBottom(), c.Bottom);
        const auto min = com::Query<IWorkSpaceMinPosition>(shape);
        ASSERT_TRUE(min);
        EXPECT_EQ(min->GetMinX(), c.R.Left);
        EXPECT_EQ(min->GetMinY(), c.R.Top);
    }
}

TEST_F(WorkSpaceShapeTest, ContainmentIsStrict)
{
    const auto shape = NewShape({10, 20, 100, 50});
    struct Case {
        std::int32_t X, Y;
        bool Inside;
    };
    const std::vector<Case> cases = {{60, 45, true},   {11, 45, true},  {109, 45, true}, {60, 21, true},
                                     {60, 69, true},   {11, 21, true},  {109, 69, true}, {10, 45, false},
                                     {110, 45, false}, {60, 20, false}, {60, 70, false}, {10, 20, false},
                                     {110, 70, false}, {9, 45, false},  {60, 71, false}, {-60, -45, false}};
    for (const auto& c : cases)
        EXPECT_EQ(shape->ContainsPoint(c.X, c.Y), c.Inside) << "(" << c.X << ", " << c.Y << ")";
    // A shape without area contains nothing, not even its own corner.
    const auto empty = NewShape({10, 20, 0, 0});
    EXPECT_FALSE(empty->ContainsPoint(10, 20));
}

TEST_F(WorkSpaceShapeTest, NestingNeedsAllFourCornersStrictlyInside)
{
    const auto outer = NewShape({0, 0, 100, 100});
    const auto inner = NewShape({0, 0, 0, 0});
    struct Case {
        const char* Name;
        WorkSpaceShapeRect R;
        bool Inside;
    };
    const std::vector<Case> cases = {
        {"same rectangle", {0, 0, 100, 100}, false},
        {"one unit smaller on every side", {1, 1, 98, 98}, true},
        {"on the left edge", {0, 10, 50, 50}, false},
        {"on the top edge", {10, 0, 50, 50}, false},
        {"reaching the right edge", {10, 10, 90, 50}, false},
        {"reaching the bottom edge", {10, 10, 50, 90}, false},
        {"larger", {-10, -10, 120, 120}, false},
        {"overlapping", {50, 50, 100, 100}, false},
        {"far away", {500, 500, 10, 10}, false},
        {"a point well inside", {50, 50, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Place(inner.get(), c.R);
        EXPECT_EQ(inner->IsInsideShape(outer.get()), c.Inside);
    }
    EXPECT_FALSE(outer->IsInsideShape(outer.get()));
}

TEST_F(WorkSpaceShapeTest, TheEdgeOfAPointComparesOneCoordinate)
{
    const auto shape = NewShape({10, 20, 100, 50});
    struct Case {
        QPoint P;
        std::int32_t Edge;
    };
    const std::vector<Case> cases = {{{10, 20}, kEdgeLeft}, {{110, 70}, kEdgeRight}, {{110, 20}, kEdgeRight},
                                     {{10, 70}, kEdgeLeft}, {{50, 20}, kEdgeTop},    {{50, 70}, kEdgeBottom},
                                     {{10, 45}, kEdgeLeft}, {{110, 45}, kEdgeRight}, {{10, 500}, kEdgeLeft},
                                     {{500, 20}, kEdgeTop}, {{-3, 70}, kEdgeBottom}, {{50, 45}, kEdgeNone},
                                     {{0, 0}, kEdgeNone}};
    for (const auto& c : cases)
        EXPECT_EQ(shape->GetEdgeOfPoint(c.P), c.Edge) << c.P.x() << ", " << c.P.y();
}

TEST_F(WorkSpaceShapeTest, SnappingMovesOnlyTheCoordinateTheEdgeFixes)
{
    const auto shape = NewShape({10, 0, 20, 40});
    struct Case {
        std::int32_t Edge;
        QPoint In;
        bool AlreadyThere;
        QPoint Out;
    };
    const std::vector<Case> cases = {{kEdgeRight, {5, 7}, false, {30, 7}},
                                     {kEdgeRight, {30, 7}, true, {30, 7}},
                                     {kEdgeLeft, {5, 7}, false, {10, 7}},
                                     {kEdgeLeft, {10, 99}, true, {10, 99}},
                                     {kEdgeTop, {5, 7}, false, {5, 0}},
                                     {kEdgeTop, {-8, 0}, true, {-8, 0}},
                                     {kEdgeBottom, {5, 7}, false, {5, 40}},
                                     {kEdgeBottom, {5, 40}, true, {5, 40}},
                                     // Not clamped to the edge's extent.
                                     {kEdgeLeft, {100, 1000}, false, {10, 1000}},
                                     {kEdgeNone, {5, 7}, true, {5, 7}},
                                     {-1, {5, 7}, true, {5, 7}},
                                     {17, {5, 7}, true, {5, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.Edge << " at " << c.In.x() << ", " << c.In.y());
        QPoint point = c.In;
        EXPECT_EQ(shape->SnapPointToEdge(c.Edge, point), c.AlreadyThere);
        EXPECT_EQ(point, c.Out);
    }
    // Snapped once, the point is there.
    QPoint point(5, 7);
    EXPECT_FALSE(shape->SnapPointToEdge(kEdgeRight, point));
    EXPECT_TRUE(shape->SnapPointToEdge(kEdgeRight, point));
}

// ---- names ----------------------------------------------------------------------------------------------

TEST_F(WorkSpaceShapeTest, ShapesOfTheSameObjectAreNumberedInTheOrderTheyEnteredTheIndex)
{
    const auto customer = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto order = Model->NewEntity(QStringLiteral("ORDER"));
    const auto first = NewShape({0, 0, 10, 10}, customer.get());
    const auto alone = NewShape({0, 0, 10, 10}, order.get());
    EXPECT_EQ(first->GetName(), QStringLiteral("CUSTOMER"));
    EXPECT_EQ(first->GetShapeText(), QString());

    const auto second = NewShape({0, 0, 10, 10}, customer.get());
    const auto third = NewShape({0, 0, 10, 10}, customer.get());
    EXPECT_EQ(first->GetName(), QStringLiteral("CUSTOMER : 1"));
    EXPECT_EQ(second->GetName(), QStringLiteral("CUSTOMER : 2"));
    EXPECT_EQ(third->GetName(), QStringLiteral("CUSTOMER : 3"));
    EXPECT_EQ(third->GetFormattedName(), QStringLiteral("CUSTOMER : 3"));
    EXPECT_EQ(alone->GetName(), QStringLiteral("ORDER"));

    // A shape whose deletion state is set no longer counts.
    com::Query<_IQuilBaseInternal>(second)->SetDeleteState(1);
    EXPECT_EQ(first->GetName(), QStringLiteral("CUSTOMER : 1"));
    EXPECT_EQ(third->GetName(), QStringLiteral("CUSTOMER : 2"));
    com::Query<_IQuilBaseInternal>(second)->SetDeleteState(0);

    second->Delete();
    EXPECT_EQ(first->GetName(), QStringLiteral("CUSTOMER : 1"));
    EXPECT_EQ(third->GetName(), QStringLiteral("CUSTOMER : 2"));
}

TEST_F(WorkSpaceShapeTest, AShapeThatShowsNothingHasNoName)
{
    const auto shape = NewShape({0, 0, 10, 10});
    EXPECT_EQ(shape->GetName(), QString());
    EXPECT_EQ(shape->GetFormattedName(), QString());
    EXPECT_EQ(shape->FormatNameWithText(QStringLiteral("2")), QString());
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto shown = NewShape({0, 0, 10, 10}, entity.get());
    EXPECT_EQ(shown->FormatNameWithText(QStringLiteral("x")), QStringLiteral("CUSTOMER : x"));
    EXPECT_EQ(shown->FormatNameWithText(QString()), QStringLiteral("CUSTOMER"));
}

TEST_F(WorkSpaceShapeTest, RepeatedConsolidationNumbersAShapeOnce)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto first = NewShape({0, 0, 10, 10}, entity.get());
    const auto second = NewShape({0, 0, 10, 10}, entity.get());
    for (int i = 0; i < 2; ++i)
        com::Query<IQuilBaseSerializableExtended>(second)->ConsolidateReferences();
    EXPECT_EQ(IndexedUnder(entity->GetId()), 2);
    EXPECT_EQ(second->GetName(), QStringLiteral("CUSTOMER : 2"));
}

// ---- nested z-order -------------------------------------------------------------------------------------

TEST_F(WorkSpaceShapeTest, ANestedShapeLiesAboveTheLastShapeThatContainsIt)
{
    const auto outer = NewShape({0, 0, 1000, 1000});
    outer->SetZOrder(5);
    const auto inner = NewShape({100, 100, 100, 100});
    inner->AssignNestedZOrder();
    EXPECT_EQ(inner->GetZOrder(), 6);
    EXPECT_TRUE(inner->IsZOrderAssigned());
    // Only the first call has an effect.
    inner->SetZOrder(0);
    inner->AssignNestedZOrder();
    EXPECT_EQ(inner->GetZOrder(), 0);

    const auto middle = NewShape({50, 50, 500, 500});
    middle->SetZOrder(8);
    const auto deepest = NewShape({120, 120, 10, 10});
    deepest->AssignNestedZOrder();
    // Inside all three; the middle one comes last in the list.
    EXPECT_EQ(deepest->GetZOrder(), 9);
    const auto free = NewShape({2000, 2000, 10, 10});
    free->SetZOrder(3);
    free->AssignNestedZOrder();
    EXPECT_EQ(free->GetZOrder(), 3);
}

TEST_F(WorkSpaceShapeTest, TheLastContainerInListOrderWins)
{
    const auto big = NewShape({0, 0, 1000, 1000});
    big->SetZOrder(5);
    const auto inner = NewShape({100, 100, 100, 100});
    const auto middle = NewShape({50, 50, 500, 500});
    middle->SetZOrder(2);
    inner->AssignNestedZOrder();
    EXPECT_EQ(inner->GetZOrder(), 3);
}

// ---- lines ----------------------------------------------------------------------------------------------

TEST_F(WorkSpaceShapeTest, LinesAreListedAndUnlinkedWithOneUndoRecord)
{
    const auto other = NewShape({500, 0, 100, 100});
    const auto shape = Create<TRecordingShape>(static_cast<IQuilBase*>(Space.get()), QByteArray());
    const auto line = NewLine(shape.get(), other.get(), {});
    const auto list = shape->GetLineList();
    EXPECT_EQ(list->GetName(), QStringLiteral("LinesList"));
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(com::Identity(list->Get(0).get()), com::Identity(line.get()));
    // No check for duplicates.
    shape->LinkObject(line.get(), QByteArray(), 0);
    EXPECT_EQ(list->GetCount(), 2);

    shape->Kinds.clear();
    shape->UnlinkObject(line.get());
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(shape->Kinds, std::vector<std::uint8_t>{2});
    // A line that is not there records nothing.
    shape->UnlinkObject(line.get());
    EXPECT_EQ(shape->Kinds, std::vector<std::uint8_t>{2});
    // The shape's lines are references: the line lives on in the workspace.
    EXPECT_EQ(Space->GetLineCount(), 1);
}

// ---- life cycle -----------------------------------------------------------------------------------------

TEST_F(WorkSpaceShapeTest, DefaultsSwitchRecalculationOnAndTheZOrderUnassigned)
{
    const auto shape = NewShape({0, 0, 10, 10});
    shape->SetRecalculateSize(false);
    shape->SetZOrderAssigned(true);
    shape->ApplyDefaultValues();
    EXPECT_TRUE(shape->GetRecalculateSize());
    EXPECT_FALSE(shape->IsZOrderAssigned());
}

TEST_F(WorkSpaceShapeTest, ANewShapeFollowsTheWorkspaceSwitches)
{
    Space->SetShadow(true);
    Space->SetFullBackground(true);
    Space->SetRecalculateSize(false);
    const auto shape = NewShape({0, 0, 10, 10});
    EXPECT_TRUE(shape->GetShadow());
    EXPECT_TRUE(shape->GetFullBackground());
    EXPECT_FALSE(shape->GetRecalculateSize());
}

TEST_F(WorkSpaceShapeTest, AssignTakesPositionSizeAndTheShownIdOnly)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto source = NewShape({10, 20, 30, 40}, entity.get());
    source->SetZ(5);
    source->SetDz(6);
    source->SetShadow(true);
    const auto target = NewShape({0, 0, 0, 0});
    target->SetShadow(false);
    target->Assign(source.get());
    EXPECT_EQ(target->GetShapeLeft(), 10);
    EXPECT_EQ(target->GetShapeTop(), 20);
    EXPECT_EQ(target->GetWidth(), 30);
    EXPECT_EQ(target->GetHeight(), 40);
    EXPECT_EQ(target->GetZ(), 5);
    EXPECT_EQ(target->GetDz(), 6);
    EXPECT_FALSE(target->GetShadow());
    EXPECT_FALSE(target->GetParentBase());
    EXPECT_EQ(com::Query<IStoredParentBaseId>(target)->GetStoredParentBaseId(), entity->GetId());

    const auto line = NewLine(nullptr, nullptr, {});
    EXPECT_THROW(target->Assign(line.get()), rtl::EIntfCastError);
}

// ---- copying --------------------------------------------------------------------------------------------

TEST_F(WorkSpaceShapeTest, CopiesTakePartInCopying)
{
    const auto shape = NewShape({0, 0, 10, 10});
    const auto copy = com::Query<ICopyExtended>(shape);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->CanBeCopied());
}

TEST_F(WorkSpaceShapeTest, PastedCopiesLandThirtyFurtherEachAndTakeTheirLinePointsAlong)
{
    WorkSpaceShapeServices().GetPastePosition = &CountingPastePosition;
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto neighbour = NewShape({1000, 1000, 100, 100});
    const auto original = NewShape({100, 200, 50, 50}, entity.get());
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const auto copy = NewShape({0, 0, 0, 0}, entity.get());
        copy->Assign(original.get());
        // One line leaves the copy, one arrives at it.
        const auto leaving =
            NewLine(copy.get(), neighbour.get(), {{150, 225}, {300, 225}, {300, 1050}, {1000, 1050}});
        const auto arriving = NewLine(neighbour.get(), copy.get(), {{1000, 1020}, {120, 1020}, {120, 250}});
        com::Query<ICopyExtended>(copy)->AfterCopy(original.get(), copy.get(), nullptr);
        EXPECT_EQ(copy->GetShapeLeft(), 100 + 30 * n);
        EXPECT_EQ(copy->GetShapeTop(), 200 + 30 * n);
        const QPoint d(30 * n, 30 * n);
        EXPECT_EQ(
            PointsOf(leaving.get()),
            (std::vector<QPoint>{QPoint(150, 225) + d, QPoint(300, 225) + d, {300, 1050}, {1000, 1050}}));
        EXPECT_EQ(PointsOf(arriving.get()),
                  (std::vector<QPoint>{{1000, 1020}, QPoint(120, 1020) + d, QPoint(120, 250) + d}));
    }
    EXPECT_EQ(original->GetShapeLeft(), 100);
}

TEST_F(WorkSpaceShapeTest, ALineOfOnePointStaysWhereItIs)
{
    WorkSpaceShapeServices().GetPastePosition = &CountingPastePosition;
    const auto original = NewShape({100, 200, 50, 50});
    const auto copy = NewShape({100, 200, 50, 50});
    const auto line = NewLine(copy.get(), nullptr, {{150, 225}});
    com::Query<ICopyExtended>(copy)->AfterCopy(original.get(), copy.get(), nullptr);
    EXPECT_EQ(copy->GetShapeLeft(), 130);
    EXPECT_EQ(PointsOf(line.get()), (std::vector<QPoint>{{150, 225}}));
}

TEST_F(WorkSpaceShapeTest, ACopyIsIndexedByItsObjectUnlessTheCopyGoesOutside)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto original = NewShape({100, 200, 50, 50}, entity.get());
    struct Case {
        const char* Name;
        bool HasManager;
        bool External;
        int Indexed;
    };
    for (const auto& c : std::vector<Case>{
             {"no manager", false, false, 2}, {"inside", true, false, 2}, {"external", true, true, 1}}) {
        SCOPED_TRACE(c.Name);
        const com::Ptr<testsupport::TNullCopyManager> manager(new testsupport::TNullCopyManager);
        manager->External = c.External;
        // Filed while it showed nothing, as a copy is, so not indexed by its object yet.
        const auto copy = NewShape({0, 0, 0, 0});
        copy->SetParentBase(entity.get());
        ASSERT_EQ(IndexedUnder(entity->GetId()), 1);
        com::Query<ICopyExtended>(copy)->AfterCopy(original.get(), copy.get(),
                                                   c.HasManager ? manager.get() : nullptr);
        EXPECT_EQ(IndexedUnder(entity->GetId()), c.Indexed);
        // Without a paste position the copy stays where it was put.
        EXPECT_EQ(copy->GetShapeLeft(), 0);
        Space->GetShapes()->Remove(copy.get());
        ASSERT_EQ(IndexedUnder(entity->GetId()), 1);
    }
}

TEST_F(WorkSpaceShapeTest, OnlyShapesAreOriginalsOfShapes)
{
    const auto copy = NewShape({0, 0, 0, 0});
    const auto line = NewLine(nullptr, nullptr, {});
    EXPECT_THROW(com::Query<ICopyExtended>(copy)->AfterCopy(line.get(), copy.get(), nullptr),
                 rtl::EIntfCastError);
}

} // namespace

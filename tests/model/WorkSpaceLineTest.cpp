// Diagram lines: their points and bounds, the right-angle geometry and re-anchoring on the shapes'
// edges (tables of cases), attaching to and detaching from shapes, copying, storing the points as
// extra data, and the script members of the line class.

#include "ModelTestClasses.h"
#include "WorkSpaceFixtures.h"

#include "model/QuilSerializer.h"
#include "model/QuilXMLDeserializer.h"
#include "model/workspace/WorkSpaceLine.h"
#include "model/workspace/WorkSpaceShape.h"

#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/InvalidCast.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOParamDef.h"
#include "scripting/QuilAOProperty.h"
#include "tests/scripting/ScriptCall.h"
#include "tests/support/MemberTables.h"
#include "tests/support/QtPrinters.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <QPoint>
#include <QStringList>

#include <optional>
#include <ostream>
#include <vector>

using namespace modeltest;
using namespace scriptcall;
using namespace testsupport;

namespace {

constexpr std::int32_t kTestShapeType = 7701;
constexpr std::int32_t kTestLineType = 7702;

// A concrete shape and line of a diagram kind of their own; their factories register nothing, so
// their class definitions show exactly what the workspace object classes register.
class TWSLTestShapeFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWSLTestShapeFactory, TWorkSpaceShapeFactory, "WSLTestShape")
};

class TWSLTestLineFactory : public TWorkSpaceLineFactory {
    ZMR_QUILAO_FACTORY(TWSLTestLineFactory, TWorkSpaceLineFactory, "WSLTestLine")
};

class TTestShape : public TWorkSpaceShape {
public:
    using TWorkSpaceShape::TWorkSpaceShape;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWSLTestShapeFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kTestShapeType; }
    QString GetObjectTypeName() override { return QStringLiteral("Test Shape"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

class TTestLine : public TWorkSpaceLine {
public:
    using TWorkSpaceLine::TWorkSpaceLine;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWSLTestLineFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kTestLineType; }
    QString GetObjectTypeName() override { return QStringLiteral("Test Line"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

using Points = std::vector<QPoint>;

struct Rect {
    std::int32_t Left, Top, Width, Height;
};

Points PointsOf(IWorkSpaceLine& line)
{
    Points points;
    for (int i = 0; i < line.GetCountPoints(); ++i)
        points.push_back(line.GetPoint(i));
    return points;
}

void SetPoints(IWorkSpaceLine& line, const Points& points)
{
    line.ClearPoints();
    for (const QPoint& point : points)
        line.AddPoint(point);
}

class WorkSpaceLineTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Model = NewModel();
    }
    void TearDown() override
    {
        for (const auto& object : Made)
            object->ReleaseReferences();
        Made.clear();
        Model->ReleaseTree();
        Model = nullptr;
        ModelTest::TearDown();
    }

    com::Ptr<TTestShape> NewShape(const Rect& rect, const QString& shownName = QString())
    {
        auto shape = Create<TTestShape>(Model.get(), QByteArray());
        shape->SetShapeLeft(rect.Left);
        shape->SetShapeTop(rect.Top);
        shape->SetWidth(rect.Width);
        shape->SetHeight(rect.Height);
        if (!shownName.isEmpty())
            shape->SetParentBase(Model->CreateNewObject(modeltest::kEntityType, shownName).get());
        Made.push_back(shape.get());
        return shape;
    }
    com::Ptr<TTestLine> NewLine(const Points& points = {})
    {
        auto line = Create<TTestLine>(Model.get(), QByteArray());
        SetPoints(*line, points);
        Made.push_back(line.get());
        return line;
    }
    // A line between two shapes that hold it in their line lists, as the workspace makes them.
    com::Ptr<TTestLine> NewLinkedLine(TTestShape* shape1, TTestShape* shape2, const Points& points = {})
    {
        auto line = NewLine(points);
        line->AssignWorkSpaceShape1(static_cast<IWorkSpaceShape*>(shape1));
        line->AssignWorkSpaceShape2(static_cast<IWorkSpaceShape*>(shape2));
        shape1->LinkObject(line.get(), QByteArray(), 0);
        shape2->LinkObject(line.get(), QByteArray(), 0);
        return line;
    }
    static bool HoldsLine(TTestShape& shape, TTestLine& line)
    {
        const auto lines = shape.GetLineList();
        for (int i = 0; i < lines->GetCount(); ++i)
            if (com::Identity(lines->Get(i).get()) == com::Identity(static_cast<IWorkSpaceLine*>(&line)))
                return true;
        return false;
    }

    com::Ptr<TTestModel> Model;
    std::vector<com::Ptr<TBase>> Made;
};

// ---- bounds ----------------------------------------------------------------------------------------

TEST_F(WorkSpaceLineTest, BoundsSpanAllPointsAndAnEmptyLineAnswersMinusOne)
{
    struct Case {
        const char* Name;
        Points In;
        std::int32_t Left, Right, Top, Bottom, MinX, MinY;
    };
    const std::vector<Case> cases = {
        {"three points", {{10, 50}, {80, 20}, {40, 90}}, 10, 80, 20, 90, 10, 20},
        {"one point", {{7, -3}}, 7, 7, -3, -3, 7, -3},
        {"negative coordinates", {{-10, -20}, {-30, 5}}, -30, -10, -20, 5, -30, -20},
        {"no points", {}, -1, -1, -1, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto line = NewLine(c.In);
        EXPECT_EQ(line->GetLeft(), c.Left);
        EXPECT_EQ(line->GetRight(), c.Right);
        EXPECT_EQ(line->GetTop(), c.Top);
        EXPECT_EQ(line->GetBottom(), c.Bottom);
        const auto minPosition = com::Query<IWorkSpaceMinPosition>(static_cast<IWorkSpaceLine*>(line.get()));
        ASSERT_TRUE(minPosition);
        EXPECT_EQ(minPosition->GetMinX(), c.MinX);
        EXPECT_EQ(minPosition->GetMinY(), c.MinY);
    }
}

TEST_F(WorkSpaceLineTest, PointIndexesOutsideTheListRaiseTheListIndexError)
{
    const auto line = NewLine({{1, 2}, {3, 4}});
    EXPECT_EQ(MessageOf<rtl::EListError>([&] { line->GetPoint(2); }), "List index out of bounds (2)");
    EXPECT_EQ(MessageOf<rtl::EListError>([&] { line->SetPoint(-1, {}); }), "List index out of bounds (-1)");
    EXPECT_EQ(MessageOf<rtl::EListError>([&] { line->InsertPoint(3, {}); }), "List index out of bounds (3)");
    line->InsertPoint(2, {5, 6}); // the count itself appends
    line->InsertPoint(0, {0, 0});
    EXPECT_EQ(PointsOf(*line), (Points{{0, 0}, {1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(line->AddPoint({9, 9}), 4);
}

// ---- geometry --------------------------------------------------------------------------------------

TEST_F(WorkSpaceLineTest, TheSideTowardsTheNeighbourFollowsItsDirection)
{
    struct Case {
        QPoint End, Neighbour;
        std::int32_t Edge;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {0, -5}, kEdgeTop},  {{0, 0}, {0, 5}, kEdgeBottom}, {{0, 0}, {0, 0}, kEdgeBottom},
        {{0, 0}, {-5, 9}, kEdgeLeft}, {{0, 0}, {5, -9}, kEdgeRight}, {{3, 3}, {4, 3}, kEdgeRight},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TWorkSpaceLine::EdgeTowardsNeighbour(c.End, c.Neighbour), c.Edge)
            << c.End.x() << "," << c.End.y() << " -> " << c.Neighbour.x() << "," << c.Neighbour.y();
}

enum class Operation { RightAngles, Reanchor, RemoveRedundant, RemoveInner };

struct GeometryCase {
    const char* Name;
    Operation Op;
    std::optional<Rect> Shape1;
    std::optional<Rect> Shape2;
    Points In;
    Points Expected;
};

// Shapes whose edges the cases put points on.
constexpr Rect kRightEdgeAt0{-100, -50, 100, 100};   // right edge x = 0
constexpr Rect kLeftEdgeAt0{0, -50, 100, 100};       // left edge x = 0
constexpr Rect kBottomEdgeAt0{-50, -100, 100, 100};  // bottom edge y = 0
constexpr Rect kLeftEdgeAt100{100, 0, 100, 100};     // left edge x = 100
constexpr Rect kRightEdgeAtM101{-201, 0, 100, 100};  // right edge x = -101
constexpr Rect kTopEdgeAt60{50, 60, 100, 100};       // top edge y = 60
constexpr Rect kBottomEdgeAt0X50{0, -100, 100, 100}; // bottom edge y = 0, x 0..100

const std::vector<GeometryCase> kGeometryCases = {
    // Two points.
    {"right to left edge: two corners in the middle",
     Operation::RightAngles,
     kRightEdgeAt0,
     kLeftEdgeAt100,
     {{0, 0}, {100, 60}},
     {{0, 0}, {50, 0}, {50, 60}, {100, 60}}},
    {"left to right edge: the middle truncates towards zero",
     Operation::RightAngles,
     kLeftEdgeAt0,
     kRightEdgeAtM101,
     {{0, 0}, {-101, 60}},
     {{0, 0}, {-50, 0}, {-50, 60}, {-101, 60}}},
    {"same x stays straight",
     Operation::RightAngles,
     kBottomEdgeAt0,
     kTopEdgeAt60,
     {{0, 0}, {0, 60}},
     {{0, 0}, {0, 60}}},
    {"same y stays straight",
     Operation::RightAngles,
     kRightEdgeAt0,
     kLeftEdgeAt100,
     {{0, 30}, {100, 30}},
     {{0, 30}, {100, 30}}},
    {"side to top: one corner",
     Operation::RightAngles,
     kRightEdgeAt0,
     kTopEdgeAt60,
     {{0, 0}, {100, 60}},
     {{0, 0}, {100, 0}, {100, 60}}},
    {"bottom to side: one corner",
     Operation::RightAngles,
     kBottomEdgeAt0,
     kLeftEdgeAt100,
     {{0, 0}, {100, 60}},
     {{0, 0}, {0, 60}, {100, 60}}},
    {"bottom to top: two corners in the middle",
     Operation::RightAngles,
     kBottomEdgeAt0,
     kTopEdgeAt60,
     {{0, 0}, {100, 60}},
     {{0, 0}, {0, 30}, {100, 30}, {100, 60}}},
    {"an end on no edge: unchanged",
     Operation::RightAngles,
     kRightEdgeAt0,
     Rect{500, 500, 10, 10},
     {{0, 0}, {100, 60}},
     {{0, 0}, {100, 60}}},
    {"no end shapes: unchanged",
     Operation::RightAngles,
     std::nullopt,
     std::nullopt,
     {{0, 0}, {100, 60}},
     {{0, 0}, {100, 60}}},
    // Three points and more.
    {"a break point 15 to the side is pulled into line",
     Operation::RightAngles,
     kBottomEdgeAt0X50,
     Rect{200, 50, 100, 100},
     {{50, 0}, {65, 100}, {200, 100}},
     {{50, 0}, {50, 100}, {200, 100}}},
    {"a break point 25 away both ways gets a corner, leaving horizontally",
     Operation::RightAngles,
     kRightEdgeAt0,
     Rect{200, 0, 100, 100},
     {{0, 0}, {25, 25}, {200, 25}},
     {{0, 0}, {25, 0}, {25, 25}, {200, 25}}},
    {"from a bottom edge the corner leaves vertically",
     Operation::RightAngles,
     kBottomEdgeAt0X50,
     Rect{300, 50, 100, 100},
     {{50, 0}, {100, 100}, {300, 100}},
     {{50, 0}, {50, 100}, {300, 100}}},
    {"after a vertical segment the corner leaves horizontally",
     Operation::RightAngles,
     std::nullopt,
     std::nullopt,
     {{0, 0}, {0, 100}, {100, 200}, {100, 300}},
     {{0, 0}, {0, 100}, {100, 100}, {100, 300}}},
    {"one point: unchanged", Operation::RightAngles, kRightEdgeAt0, kLeftEdgeAt100, {{0, 0}}, {{0, 0}}},
    {"no points: unchanged", Operation::RightAngles, kRightEdgeAt0, kLeftEdgeAt100, {}, {}},
    // Redundant points.
    {"a point on a vertical run goes",
     Operation::RemoveRedundant,
     std::nullopt,
     std::nullopt,
     {{0, 0}, {0, 10}, {0, 20}, {5, 20}},
     {{0, 0}, {0, 20}, {5, 20}}},
    {"points on a horizontal run go, the ends stay",
     Operation::RemoveRedundant,
     std::nullopt,
     std::nullopt,
     {{0, 0}, {10, 0}, {20, 0}, {30, 0}},
     {{0, 0}, {30, 0}}},
    {"a repeated point goes when the line goes on straight",
     Operation::RemoveRedundant,
     std::nullopt,
     std::nullopt,
     {{0, 0}, {0, 10}, {0, 10}, {0, 20}},
     {{0, 0}, {0, 20}}},
    {"a repeated corner stays when the line turns",
     Operation::RemoveRedundant,
     std::nullopt,
     std::nullopt,
     {{0, 0}, {10, 10}, {10, 10}, {20, 0}},
     {{0, 0}, {10, 10}, {10, 10}, {20, 0}}},
    {"corners stay",
     Operation::RemoveRedundant,
     std::nullopt,
     std::nullopt,
     {{0, 0}, {0, 10}, {10, 10}},
     {{0, 0}, {0, 10}, {10, 10}}},
    // Inner points.
    {"seven points keep two at each end",
     Operation::RemoveInner,
     std::nullopt,
     std::nullopt,
     {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}},
     {{0, 0}, {1, 1}, {5, 5}, {6, 6}}},
    {"five points lose the middle one",
     Operation::RemoveInner,
     std::nullopt,
     std::nullopt,
     {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}},
     {{0, 0}, {1, 1}, {3, 3}, {4, 4}}},
    {"four points stay",
     Operation::RemoveInner,
     std::nullopt,
     std::nullopt,
     {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
     {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"one point stays", Operation::RemoveInner, std::nullopt, std::nullopt, {{0, 0}}, {{0, 0}}},
    // Re-anchoring.
    {"three points: the middle goes, the ends snap towards each other",
     Operation::Reanchor,
     Rect{0, 0, 100, 100},
     Rect{250, 0, 100, 100},
     {{97, 20}, {200, 20}, {300, 20}},
     {{100, 20}, {250, 20}}},
    {"two points snap to the facing sides, then get right angles",
     Operation::Reanchor,
     Rect{0, 0, 100, 100},
     Rect{300, 200, 100, 100},
     {{80, 50}, {320, 250}},
     {{100, 50}, {200, 50}, {200, 250}, {300, 250}}},
    {"five points keep the middle one",
     Operation::Reanchor,
     Rect{0, 0, 100, 100},
     Rect{300, 200, 100, 100},
     {{97, 50}, {120, 50}, {200, 150}, {280, 250}, {303, 250}},
     {{100, 50}, {200, 50}, {200, 250}, {300, 250}}},
    {"points already on the edges stay",
     Operation::Reanchor,
     Rect{0, 0, 100, 100},
     Rect{250, 0, 100, 100},
     {{100, 20}, {250, 20}},
     {{100, 20}, {250, 20}}},
    {"without end shapes nothing snaps",
     Operation::Reanchor,
     std::nullopt,
     std::nullopt,
     {{80, 50}, {320, 250}},
     {{80, 50}, {320, 250}}},
    {"one point: nothing to anchor",
     Operation::Reanchor,
     Rect{0, 0, 100, 100},
     Rect{250, 0, 100, 100},
     {{50, 50}},
     {{50, 50}}},
    {"no points", Operation::Reanchor, Rect{0, 0, 100, 100}, Rect{250, 0, 100, 100}, {}, {}},
};

TEST_F(WorkSpaceLineTest, GeometryCases)
{
    for (const auto& c : kGeometryCases) {
        SCOPED_TRACE(c.Name);
        const auto line = NewLine(c.In);
        if (c.Shape1) line->AssignWorkSpaceShape1(static_cast<IWorkSpaceShape*>(NewShape(*c.Shape1).get()));
        if (c.Shape2) line->AssignWorkSpaceShape2(static_cast<IWorkSpaceShape*>(NewShape(*c.Shape2).get()));
        switch (c.Op) {
        case Operation::RightAngles:
            line->RebuildRightAngles();
            break;
        case Operation::Reanchor:
            line->ReanchorEndPoints();
            break;
        case Operation::RemoveRedundant:
            line->RemoveRedundantPoints();
            break;
        case Operation::RemoveInner:
            line->RemoveInnerPoints();
            break;
        }
        EXPECT_EQ(PointsOf(*line), c.Expected);
    }
}

TEST_F(WorkSpaceLineTest, ReanchoringAOnePointLineReadsNothingOutsideThePoints)
{
    const auto shape = NewShape({0, 0, 100, 100});
    const auto line = NewLinkedLine(shape.get(), shape.get(), {{50, 50}});
    EXPECT_NO_THROW(line->ReanchorEndPoints());
    EXPECT_EQ(PointsOf(*line), (Points{{50, 50}}));
}

// ---- end shapes, attaching and detaching ------------------------------------------------------------

TEST_F(WorkSpaceLineTest, EndShapesMustBeShapesAndNilClearsThem)
{
    const auto shape = NewShape({0, 0, 10, 10});
    const auto line = NewLine();
    line->AssignWorkSpaceShape1(static_cast<IWorkSpaceShape*>(shape.get()));
    line->AssignWorkSpaceShape2(static_cast<IWorkSpaceShape*>(shape.get()));
    EXPECT_EQ(com::Identity(line->GetWorkSpaceShape1().get()), com::Identity(shape.get()));

    const auto entity = Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
    EXPECT_THROW(line->AssignWorkSpaceShape1(entity.get()), rtl::EIntfCastError);
    EXPECT_THROW(line->AssignWorkSpaceShape2(entity.get()), rtl::EIntfCastError);
    EXPECT_EQ(com::Identity(line->GetWorkSpaceShape1().get()), com::Identity(shape.get()));

    line->AssignWorkSpaceShape1(nullptr);
    line->AssignWorkSpaceShape2(nullptr);
    EXPECT_FALSE(line->GetWorkSpaceShape1());
    EXPECT_FALSE(line->GetWorkSpaceShape2());
}

TEST_F(WorkSpaceLineTest, RemovingALineDetachesItFromBothShapesInOneUndoStep)
{
    const auto shape1 = NewShape({0, 0, 100, 100}, QStringLiteral("Customer"));
    const auto shape2 = NewShape({300, 0, 100, 100}, QStringLiteral("Order"));
    const auto line = NewLinkedLine(shape1.get(), shape2.get(), {{100, 50}, {300, 50}});
    line->SetParentBase(Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Places")).get());
    ASSERT_TRUE(HoldsLine(*shape1, *line));
    History->Calls.clear();

    line->Remove(nullptr);

    EXPECT_FALSE(HoldsLine(*shape1, *line));
    EXPECT_FALSE(HoldsLine(*shape2, *line));
    EXPECT_FALSE(line->GetWorkSpaceShape1());
    EXPECT_FALSE(line->GetWorkSpaceShape2());
    ASSERT_GE(History->Calls.size(), 3);
    // The line's own step comes first: opened under its id, the line recorded, closed.
    EXPECT_EQ(History->Calls.mid(0, 3),
              (QStringList{QStringLiteral("BeginStep "), QStringLiteral("RecordChange Places"),
                           QStringLiteral("EndStep")}));
    // Each shape records itself before it lets the line go.
    EXPECT_TRUE(History->Calls.contains(QStringLiteral("RecordChange Customer")));
    EXPECT_TRUE(History->Calls.contains(QStringLiteral("RecordChange Order")));
    EXPECT_NE(line->GetDeleteState(), 0);
}

TEST_F(WorkSpaceLineTest, ALineWithoutAHistoryIsRemovedWithoutRecording)
{
    Model->SetHistoryManager(nullptr);
    const auto shape1 = NewShape({0, 0, 100, 100});
    const auto shape2 = NewShape({300, 0, 100, 100});
    const auto line = NewLinkedLine(shape1.get(), shape2.get());
    line->SetHistoryManager(nullptr);
    History->Calls.clear();
    line->Remove(nullptr);
    EXPECT_FALSE(HoldsLine(*shape1, *line));
    EXPECT_FALSE(HoldsLine(*shape2, *line));
    EXPECT_FALSE(History->Calls.contains(QStringLiteral("BeginStep ")));
}

TEST_F(WorkSpaceLineTest, ALineRemovesItselfWhenAnEndShapeGoes)
{
    const auto shape1 = NewShape({0, 0, 100, 100});
    const auto shape2 = NewShape({300, 0, 100, 100});
    const auto line = NewLinkedLine(shape1.get(), shape2.get(), {{100, 50}, {300, 50}});

    line->UnlinkObject(shape1.get());

    EXPECT_NE(line->GetDeleteState(), 0);
    EXPECT_FALSE(HoldsLine(*shape1, *line));
    EXPECT_FALSE(HoldsLine(*shape2, *line));
    // Told again while it goes, the line only forgets the end.
    EXPECT_NO_THROW(line->UnlinkObject(shape2.get()));
}

// ---- copying ---------------------------------------------------------------------------------------

TEST_F(WorkSpaceLineTest, CopyingTakesThePointsAndTheEndShapes)
{
    const auto shape1 = NewShape({0, 0, 100, 100});
    const auto shape2 = NewShape({300, 0, 100, 100});
    const auto source = NewLinkedLine(shape1.get(), shape2.get(), {{100, 50}, {200, 50}, {300, 50}});
    source->SetRightAngledLine(true);
    source->SetLockPointsInRightAngledMode(true);
    const auto copy = NewLine({{1, 1}});

    copy->CopyAllProperties(source.get());

    EXPECT_EQ(PointsOf(*copy), PointsOf(*source));
    EXPECT_EQ(com::Identity(copy->GetWorkSpaceShape1().get()), com::Identity(shape1.get()));
    EXPECT_EQ(com::Identity(copy->GetWorkSpaceShape2().get()), com::Identity(shape2.get()));
    EXPECT_TRUE(copy->GetRightAngledLine());
    EXPECT_TRUE(copy->GetLockPointsInRightAngledMode());
    // Copying does not link the copy into the shapes' line lists.
    EXPECT_FALSE(HoldsLine(*shape1, *copy));

    const auto entity = Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
    EXPECT_THROW(copy->CopyAllProperties(entity.get()), rtl::EIntfCastError);
}

TEST_F(WorkSpaceLineTest, AfterACopyThePointsMoveAsFarAsTheFirstEndShapeMoved)
{
    const auto original1 = NewShape({0, 0, 100, 100});
    const auto original2 = NewShape({300, 0, 100, 100});
    const auto original = NewLinkedLine(original1.get(), original2.get(), {{100, 50}, {200, 50}, {300, 50}});
    const auto copy1 = NewShape({30, 60, 100, 100});
    const auto copy2 = NewShape({330, 60, 100, 100});
    const auto copy = NewLinkedLine(copy1.get(), copy2.get(), {{100, 50}, {300, 50}});
    const auto extended = com::Query<ICopyExtended>(static_cast<IWorkSpaceLine*>(copy.get()));
    ASSERT_TRUE(extended);
    EXPECT_TRUE(extended->CanBeCopied());

    extended->AfterCopy(original.get(), copy.get(), nullptr);
    EXPECT_EQ(PointsOf(*copy), (Points{{130, 110}, {230, 110}, {330, 110}}));

    // A copy without a first end shape keeps its points; so does one whose original has none.
    const auto loose = NewLine({{1, 2}});
    loose->AfterCopy(original.get(), loose.get(), nullptr);
    EXPECT_EQ(PointsOf(*loose), (Points{{1, 2}}));
    const auto unanchored = NewLine({{5, 5}});
    copy->AfterCopy(unanchored.get(), copy.get(), nullptr);
    EXPECT_EQ(PointsOf(*copy), (Points{{130, 110}, {230, 110}, {330, 110}}));
}

// ---- storing the points ------------------------------------------------------------------------------

// Records the calls as text.
class TWorkSpaceLineRecordingSerializer : public com::Object<IQuilSerializer> {
public:
    void BeginElement(const QString& name) override { Calls << "<" + name; }
    void EndElement() override { Calls << ">"; }
    void WriteString(const QString& name, const QByteArray& value) override
    {
        Calls << name + "=" + QString::fromLatin1(value);
    }
    void WriteWideString(const QString& name, const QString& value) override { Calls << name + "=" + value; }
    void WriteInteger(const QString& name, std::int32_t value) override
    {
        Calls << name + "=" + QString::number(value);
    }
    void WriteBoolean(const QString& name, bool value) override
    {
        Calls << name + "=" + (value ? "true" : "false");
    }
    QStringList Calls;
};

TEST_F(WorkSpaceLineTest, SavingWritesOnePointSectionPerPointInsidePoints)
{
    struct Case {
        const char* Name;
        Points In;
        QStringList Expected;
    };
    const std::vector<Case> cases = {
        {"two points",
         {{10, 50}, {-80, 20}},
         {"<Points", "<Point", "x=10", "y=50", ">", "<Point", "x=-80", "y=20", ">", ">"}},
        {"no points: an empty section", {}, {"<Points", ">"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto line = NewLine(c.In);
        const com::Ptr<TWorkSpaceLineRecordingSerializer> serializer(new TWorkSpaceLineRecordingSerializer);
        line->SaveExtraData(static_cast<IQuilSerializer*>(serializer.get()));
        EXPECT_EQ(serializer->Calls, c.Expected);
    }
}

// Loads the points of a line from the XML of its object element.
class XmlPointsReader {
public:
    explicit XmlPointsReader(const QByteArray& xml)
    {
        FDoc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, "UTF-8",
                             XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        Reader = Create<TQuilXMLDeserializer>();
        Reader->SetNode(xmlDocGetRootElement(FDoc));
    }
    ~XmlPointsReader() { xmlFreeDoc(FDoc); }
    com::Ptr<TQuilXMLDeserializer> Reader;

private:
    xmlDocPtr FDoc = nullptr;
};

TEST_F(WorkSpaceLineTest, LoadingAppendsTheStoredPoints)
{
    struct Case {
        const char* Name;
        QByteArray Xml;
        Points Present;
        Points Expected;
    };
    const std::vector<Case> cases = {
        {"two points",
         "<Line><Id>x</Id><Points><Point><x>10</x><y>50</y></Point><Point><x>-80</x><y>20</y></Point>"
         "</Points><PenWidth>1</PenWidth></Line>",
         {},
         {{10, 50}, {-80, 20}}},
        {"an empty section", "<Line><Points/></Line>", {}, {}},
        {"a missing value reads as 0", "<Line><Points><Point><y>7</y></Point></Points></Line>", {}, {{0, 7}}},
        {"appended after the points present",
         "<Line><Points><Point><x>3</x><y>4</y></Point></Points></Line>",
         {{1, 2}},
         {{1, 2}, {3, 4}}},
        {"no section: no points, and the properties are not read as points",
         "<Line><Id>x</Id><PenWidth>1</PenWidth><ZOrder>-10</ZOrder></Line>",
         {},
         {}},
        {"comments between points are skipped",
         "<Line><Points><!-- first --><Point><x>1</x><y>2</y></Point></Points></Line>",
         {},
         {{1, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto line = NewLine(c.Present);
        XmlPointsReader xml(c.Xml);
        line->LoadExtraData(static_cast<IQuilDeserializer*>(xml.Reader.get()));
        EXPECT_EQ(PointsOf(*line), c.Expected);
        // The reader is back on the line's element.
        EXPECT_TRUE(xml.Reader->GetXML().startsWith(QStringLiteral("<Line")));
    }
}

TEST_F(WorkSpaceLineTest, ACoordinateThatIsNoIntegerFailsTheLoad)
{
    const auto line = NewLine();
    XmlPointsReader xml("<Line><Points><Point><x>ten</x><y>5</y></Point></Points></Line>");
    EXPECT_THROW(line->LoadExtraData(static_cast<IQuilDeserializer*>(xml.Reader.get())), rtl::EConvertError);
}

TEST_F(WorkSpaceLineTest, SavedPointsLoadBackThroughXml)
{
    // Writes what the serializer is told as elements, as the model writers do.
    class TXmlSerializer : public com::Object<IQuilSerializer> {
    public:
        void BeginElement(const QString& name) override
        {
            Xml += "<" + name + ">";
            Open << name;
        }
        void EndElement() override { Xml += "</" + Open.takeLast() + ">"; }
        void WriteString(const QString&, const QByteArray&) override {}
        void WriteWideString(const QString&, const QString&) override {}
        void WriteInteger(const QString& name, std::int32_t value) override
        {
            Xml += "<" + name + ">" + QString::number(value) + "</" + name + ">";
        }
        void WriteBoolean(const QString&, bool) override {}
        QString Xml;
        QStringList Open;
    };
    const Points points = {{0, 0}, {-5, 2147483647}, {-2147483647 - 1, 12}};
    const auto source = NewLine(points);
    const com::Ptr<TXmlSerializer> writer(new TXmlSerializer);
    source->SaveExtraData(static_cast<IQuilSerializer*>(writer.get()));

    const auto target = NewLine();
    XmlPointsReader xml(("<Line>" + writer->Xml + "</Line>").toUtf8());
    target->LoadExtraData(static_cast<IQuilDeserializer*>(xml.Reader.get()));
    EXPECT_EQ(PointsOf(*target), points);
}

// ---- creation and script members -------------------------------------------------------------------

TEST_F(WorkSpaceLineTest, ANewLineHasBothSwitchesOffAndLiesBelowTheShapes)
{
    const auto line = NewLine();
    line->ApplyDefaultValues();
    EXPECT_FALSE(line->GetLockPointsInRightAngledMode());
    EXPECT_FALSE(line->GetRightAngledLine());
    EXPECT_EQ(line->GetZOrder(), 0);
    line->InitNewObject();
    EXPECT_EQ(line->GetZOrder(), -10);
    EXPECT_EQ(line->GetCountPoints(), 0);
}

TEST_F(WorkSpaceLineTest, TheNameIsThatOfTheShownObject)
{
    const auto line = NewLine();
    EXPECT_EQ(line->GetName(), QString());
    line->SetParentBase(Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Places")).get());
    EXPECT_EQ(line->GetName(), QStringLiteral("Places"));
}

TEST_F(WorkSpaceLineTest, RegistersFiveFunctionsThenFourPropertiesUnderTheLineCaption)
{
    using namespace QuilAOType;
    constexpr auto F = QuilAOMemberKind::Function;
    constexpr auto R = QuilAOMemberKind::Property;
    struct Row {
        const char* Name;
        std::int32_t Kind;
        const char* Guid;
        std::uint8_t Type; // of a property
        const char* Caption;
        const char* Default;
        std::vector<std::int32_t> Attributes;
    };
    const std::vector<Row> expected = {
        {"CountPoints", F, "{72371629-0C78-4B0B-B7E7-211BADE4220C}", 0, "", "", {}},
        {"PointLeft", F, "{9A821CCB-B2CC-4E2D-9AB8-C1C2713B5D41}", 0, "", "", {}},
        {"PointTop", F, "{3F48151E-427A-4A8F-AC25-8561FC182806}", 0, "", "", {}},
        {"pointLeftPx", F, "{8C48389E-7FE7-44D7-B057-EEDABF7A9E0D}", 0, "", "", {}},
        {"PointTopPx", F, "{BF550949-531F-4085-B5F3-DE263E98C543}", 0, "", "", {}},
        {"LockPointsInRightAngledMode",
         R,
         "{27D3B51B-A17B-44AD-930E-F04F9B9A5497}",
         Boolean,
         "Lock Points in Right Angled Mode",
         "False",
         {1, 3}},
        {"RightAngledLine",
         R,
         "{2F4B772C-AA50-4B96-82BA-9EB213C5EBC6}",
         Boolean,
         "Right Angled Line",
         "False",
         {1, 3}},
        {"WorkSpaceShape1",
         R,
         "{A11FA623-E14E-4530-8818-765844F9E781}",
         Dispatch,
         "Workspace Shape1",
         "",
         {1, 4, 33, 51}},
        {"WorkSpaceShape2",
         R,
         "{3BC0A6AE-D400-49A6-8CA3-5A4F1826EFFA}",
         Dispatch,
         "Workspace Shape2",
         "",
         {1, 4, 33, 51}},
    };
    const auto line = NewLine();
    EXPECT_EQ(line->GetClassDef()->GetFactoryName(), QStringLiteral("Line Shortcut"));
    const auto members = MembersOf(*line);
    const size_t first = IndexOfMember(members, QStringLiteral("CountPoints"));
    ASSERT_EQ(first + expected.size(), members.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& row = expected[i];
        const auto& member = members[first + i];
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(member->GetName(), QString::fromLatin1(row.Name));
        EXPECT_EQ(member->GetKind(), row.Kind);
        EXPECT_EQ(com::GuidToString(member->GetId()), QString::fromLatin1(row.Guid));
        if (row.Kind == F) {
            // Every function but the first takes the point's index.
            const std::vector<ParamRow> index = {{QStringLiteral("AIndex"), Integer}};
            EXPECT_EQ(ParamsOf(member.get()), i > 0 ? index : std::vector<ParamRow>());
            continue;
        }
        const auto property = com::Query<IQuilAOProperty>(member);
        ASSERT_TRUE(property);
        EXPECT_EQ(property->GetDataType(), row.Type);
        EXPECT_EQ(property->GetCaption(), QString::fromLatin1(row.Caption));
        EXPECT_FALSE(property->GetReadOnly());
        EXPECT_EQ(property->GetDefaultValueText(), QString::fromLatin1(row.Default));
        EXPECT_EQ(AttributesOf(property.get()), row.Attributes);
    }
}

TEST_F(WorkSpaceLineTest, LineAccessorsRefuseObjectsOfAnotherClass)
{
    const auto line = NewLine();
    const auto shape = NewShape({0, 0, 10, 10});
    for (const auto& member : MembersOf(*line)) {
        const QString name = member->GetName();
        if (name != QStringLiteral("RightAngledLine") && name != QStringLiteral("WorkSpaceShape1")) continue;
        SCOPED_TRACE(name.toStdString());
        const auto property = com::Query<_IQuilAOProperty>(member);
        ASSERT_TRUE(property);
        QuilAOVariant value;
        EXPECT_THROW(property->GetGetter()(nullptr, shape.get(), value), EInvalidCast);
        EXPECT_THROW(property->GetSetter()(nullptr, shape.get(), QuilAOBooleanValue(true)), EInvalidCast);
    }
}

TEST_F(WorkSpaceLineTest, ScriptsReadThePointsAndTheSwitches)
{
    const auto line = NewLine({{10, 50}, {-80, 20}});
    IDispatch* object = com::Query<IDispatch>(static_cast<IWorkSpaceLine*>(line.get())).get();
    ASSERT_TRUE(object);

    EXPECT_EQ(IntOf(Call(object, QStringLiteral("CountPoints"))), 2);
    EXPECT_EQ(IntOf(Call(object, QStringLiteral("PointLeft"), {VARIANT::I4(1)})), -80);
    EXPECT_EQ(IntOf(Call(object, QStringLiteral("PointTop"), {VARIANT::I4(0)})), 50);
    EXPECT_EQ(IntOf(Call(object, QStringLiteral("pointLeftPx"), {VARIANT::I4(0)})),
              TWorkSpaceObject::LoMetricToPixelsX(10));
    EXPECT_EQ(IntOf(Call(object, QStringLiteral("PointTopPx"), {VARIANT::I4(1)})),
              TWorkSpaceObject::LoMetricToPixelsY(20));
    const Outcome outside = Call(object, QStringLiteral("PointLeft"), {VARIANT::I4(2)});
    EXPECT_NE(outside.Code, S_OK);
    EXPECT_TRUE(outside.Info.bstrDescription.contains(QStringLiteral("List index out of bounds (2)")))
        << outside.Info.bstrDescription.toStdString();

    EXPECT_EQ(Put(object, QStringLiteral("RightAngledLine"), VARIANT::Bool(true)).Code, S_OK);
    EXPECT_TRUE(line->GetRightAngledLine());
    EXPECT_TRUE(BoolOf(Get(object, QStringLiteral("RightAngledLine"))));
    EXPECT_EQ(Put(object, QStringLiteral("LockPointsInRightAngledMode"), VARIANT::Bool(true)).Code, S_OK);
    EXPECT_TRUE(line->GetLockPointsInRightAngledMode());
}

TEST_F(WorkSpaceLineTest, ScriptsSetEndShapesWithoutLinkingAndOnlyShapesAreTaken)
{
    const auto shape = NewShape({0, 0, 10, 10});
    const auto line = NewLine();
    IDispatch* object = com::Query<IDispatch>(static_cast<IWorkSpaceLine*>(line.get())).get();
    IDispatch* shapeObject = com::Query<IDispatch>(static_cast<IWorkSpaceShape*>(shape.get())).get();

    EXPECT_EQ(Put(object, QStringLiteral("WorkSpaceShape1"), VARIANT::Dispatch(shapeObject)).Code, S_OK);
    EXPECT_EQ(com::Identity(line->GetWorkSpaceShape1().get()), com::Identity(shape.get()));
    EXPECT_EQ(com::Identity(DispatchOf(Get(object, QStringLiteral("WorkSpaceShape1")))),
              com::Identity(shape.get()));
    EXPECT_EQ(shape->GetLineList()->GetCount(), 0);

    const auto entity = Model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
    IDispatch* entityObject = com::Query<IDispatch>(entity.get()).get();
    const Outcome wrong = Put(object, QStringLiteral("WorkSpaceShape2"), VARIANT::Dispatch(entityObject));
    EXPECT_NE(wrong.Code, S_OK);
    EXPECT_TRUE(wrong.Info.bstrDescription.contains(QStringLiteral("Interface not supported")))
        << wrong.Info.bstrDescription.toStdString();
    EXPECT_FALSE(line->GetWorkSpaceShape2());

    EXPECT_EQ(Put(object, QStringLiteral("WorkSpaceShape1"), VARIANT::Dispatch(nullptr)).Code, S_OK);
    EXPECT_FALSE(line->GetWorkSpaceShape1());
}

} // namespace

// ---- on a workspace -----------------------------------------------------------------------------------

namespace {

class WorkSpaceLineOnWorkSpaceTest : public wstest::WorkSpaceTest {
protected:
    void SetUp() override
    {
        wstest::WorkSpaceTest::SetUp();
        Model = NewModel();
        Ws = NewWorkSpace(Model.get());
    }
    // The base checks that the released trees went completely.
    void TearDown() override
    {
        Ws = nullptr;
        Model = nullptr;
        wstest::WorkSpaceTest::TearDown();
    }
    com::Ptr<IWorkSpaceShape> NewShape(const Rect& rect, const QString& entityName)
    {
        const auto shape = Ws->NewWorkSpaceShape(wstest::kShapeType, Model->NewEntity(entityName).get());
        shape->SetShapeLeft(rect.Left);
        shape->SetShapeTop(rect.Top);
        shape->SetWidth(rect.Width);
        shape->SetHeight(rect.Height);
        return shape;
    }
    com::Ptr<IWorkSpaceLine> NewLine(IWorkSpaceShape* shape1, IWorkSpaceShape* shape2, const Points& points)
    {
        const auto line = Ws->NewWorkSpaceLineOfType(wstest::kLineType, shape1, shape2);
        SetPoints(*line, points);
        return line;
    }
    // Every format value of the base differs from the workspace's, so only the line's own switch
    // can make it record a format change.
    void FormatAwayFrom(IWorkSpaceLine& line, IWorkSpace& ws)
    {
        line.SetPenWidth(ws.GetPenWidth() + 1);
        line.SetPenColor(ws.GetPenColor() + 1);
        line.SetBrushColor(ws.GetBrushColor() + 1);
        line.SetFontCharset(ws.GetFontCharset() + 1);
        line.SetFontColor(ws.GetFontColor() + 1);
        line.SetFontHeight(ws.GetFontHeight() + 1);
        line.SetFontName(ws.GetFontName() + "X");
        line.SetFontStyle(ws.GetFontStyle() ^ 0xF);
    }

    com::Ptr<wstest::TWSModel> Model;
    com::Ptr<wstest::TWSWorkSpace> Ws;
};

bool Holds(IWorkSpaceShape& shape, IWorkSpaceLine& line)
{
    const auto lines = shape.GetLineList();
    for (int i = 0; i < lines->GetCount(); ++i)
        if (com::Identity(lines->Get(i).get()) == com::Identity(&line)) return true;
    return false;
}

} // namespace

TEST_F(WorkSpaceLineOnWorkSpaceTest, ANewLineTakesTheWorkSpaceSwitchOfLockedPointsButNotRightAngles)
{
    Ws->SetLockPointsInRightAngledMode(true);
    Ws->SetRightAngledLines(true);
    const auto shape1 = NewShape({0, 0, 100, 100}, QStringLiteral("Customer"));
    const auto shape2 = NewShape({300, 0, 100, 100}, QStringLiteral("Order"));
    const auto line = NewLine(shape1.get(), shape2.get(), {});
    EXPECT_TRUE(line->GetLockPointsInRightAngledMode());
    EXPECT_FALSE(line->GetRightAngledLine());
    EXPECT_EQ(line->GetZOrder(), -10);
    EXPECT_EQ(line->GetPenWidth(), Ws->GetPenWidth());
    EXPECT_TRUE(Holds(*shape1, *line));
    EXPECT_TRUE(Holds(*shape2, *line));
}

TEST_F(WorkSpaceLineOnWorkSpaceTest, TheLockedPointsSwitchFollowsAFormatChangeOnlyWhileItHasTheOldDefault)
{
    struct Case {
        const char* Name;
        bool Locked;
        bool Value, OldDefault, NewDefault;
        bool Expected;
        bool Recorded;
    };
    const std::vector<Case> cases = {
        {"equal to the old default: takes the new one", false, false, false, true, true, true},
        {"equal, both defaults the same: recorded all the same", false, true, true, true, true, true},
        {"changed by the user: stays, nothing recorded", false, true, false, false, true, false},
        {"format locked: stays, nothing recorded", true, false, false, true, false, false},
    };
    const auto other = NewWorkSpace(Model.get(), QStringLiteral("Other"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto line = NewLine(nullptr, nullptr, {});
        FormatAwayFrom(*line, *Ws);
        Ws->SetLockPointsInRightAngledMode(c.OldDefault);
        other->SetLockPointsInRightAngledMode(c.NewDefault);
        line->SetLockPointsInRightAngledMode(c.Value);
        line->SetFormatLocked(c.Locked);
        line->SetModifiedFlag(false);

        line->BeforeWorkSpaceFormatChange(other.get(), false);
        EXPECT_EQ(line->GetModifiedFlag(), c.Recorded);
        line->ApplyWorkSpaceFormatChange(other.get());
        EXPECT_EQ(line->GetLockPointsInRightAngledMode(), c.Expected);
    }
}

TEST_F(WorkSpaceLineOnWorkSpaceTest, RightAnglesNeverFollowTheWorkSpace)
{
    const auto line = NewLine(nullptr, nullptr, {});
    line->SetRightAngledLine(true);
    Ws->SetRightAngledLines(false);
    const auto other = NewWorkSpace(Model.get(), QStringLiteral("Other"));
    other->SetRightAngledLines(false);
    line->BeforeWorkSpaceFormatChange(other.get(), false);
    line->ApplyWorkSpaceFormatChange(other.get());
    line->TakeWorkSpaceFormat();
    EXPECT_TRUE(line->GetRightAngledLine());
}

TEST_F(WorkSpaceLineOnWorkSpaceTest, RemovingAShapeRemovesItsLinesFromTheWorkSpace)
{
    const auto shape1 = NewShape({0, 0, 100, 100}, QStringLiteral("Customer"));
    const auto shape2 = NewShape({300, 0, 100, 100}, QStringLiteral("Order"));
    const auto line = NewLine(shape1.get(), shape2.get(), {{100, 50}, {300, 50}});
    ASSERT_EQ(Ws->GetLineCount(), 1);

    shape1->Remove(nullptr);

    EXPECT_EQ(Ws->GetLineCount(), 0);
    EXPECT_NE(line->AsObject()->GetDeleteState(), 0);
    EXPECT_FALSE(Holds(*shape2, *line));
    EXPECT_FALSE(line->GetWorkSpaceShape1());
    EXPECT_FALSE(line->GetWorkSpaceShape2());
}

TEST_F(WorkSpaceLineOnWorkSpaceTest, TheWorkSpaceReanchorsItsLinesAfterAShapeMoved)
{
    const auto shape1 = NewShape({0, 0, 100, 100}, QStringLiteral("Customer"));
    const auto shape2 = NewShape({300, 0, 100, 100}, QStringLiteral("Order"));
    const auto line = NewLine(shape1.get(), shape2.get(), {{100, 50}, {300, 50}});
    const auto single = NewLine(shape1.get(), shape2.get(), {{100, 20}});
    shape2->SetShapeLeft(350);
    shape2->SetWidth(50);

    Ws->ReanchorAllLines();

    // The end snaps to the moved left edge; its y stays, so the line stays straight.
    EXPECT_EQ(PointsOf(*line), (Points{{100, 50}, {350, 50}}));
    EXPECT_EQ(PointsOf(*single), (Points{{100, 20}}));
}

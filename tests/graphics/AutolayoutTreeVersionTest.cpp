#include "graphics/layout/AutolayoutTreeVersion.h"
#include "core/QuilInterfaceList.h"
#include "tests/graphics/AutoLayoutTestSupport.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRandomGenerator>

#include <limits>

namespace {

struct Placed {
    std::int32_t Left, Top, Width, Height;
};

class TreeLayoutTest : public layouttest::LayoutSettingsTest {
protected:
    // The area every test uses unless it sets its own; its corner becomes (200, 200), the tree gap.
    void SetUp() override
    {
        LayoutSettingsTest::SetUp();
        FEngine = Create<TAutolayoutTreeVersion>();
    }

    void Entity(const QString& id, std::int32_t width = 100, std::int32_t height = 50)
    {
        FEngine->AddEntity(id, width, height);
    }
    void Relation(const QString& id1, const QString& id2) { FEngine->AddRelation(id1, id2); }

    // Runs in the direction over a large area and answers the results by id (and in order).
    QHash<QString, Placed> Run(std::int32_t direction = AutoLayoutDirection::TopDown,
                               TAutoLayoutRect area = {0, 0, 25000, 25000})
    {
        FEngine->SetArea(area);
        FEngine->SetDirection(direction);
        EXPECT_TRUE(FEngine->Execute());
        auto results = FEngine->GetResults();
        QHash<QString, Placed> byId;
        FOrder.clear();
        for (int i = 0; i < results->GetCount(); ++i) {
            auto item = com::Query<IAutoLayoutItem>(results->Get(i));
            QString id;
            item->GetId(id);
            FOrder << id;
            if (!byId.contains(id))
                byId.insert(id, {item->GetLeft(), item->GetTop(), item->GetWidth(), item->GetHeight()});
        }
        return byId;
    }

    com::Ptr<TAutolayoutTreeVersion> FEngine;
    QStringList FOrder;
};

std::int32_t CentreX(const Placed& p)
{
    return p.Left + p.Width / 2;
}

std::int32_t CentreY(const Placed& p)
{
    return p.Top + p.Height / 2;
}

TEST_F(TreeLayoutTest, NoEntitiesGiveNoResults)
{
    EXPECT_TRUE(Run().isEmpty());
}

TEST_F(TreeLayoutTest, AreaCornerOfZeroBecomesTheTreeGap)
{
    FEngine->SetArea({0, 0, 500, 600});
    EXPECT_EQ(FEngine->GetArea().Left, 200);
    EXPECT_EQ(FEngine->GetArea().Top, 200);
    EXPECT_EQ(FEngine->GetArea().Right, 500);
    FEngine->SetArea({30, 40, 500, 600});
    EXPECT_EQ(FEngine->GetArea().Left, 30);
    EXPECT_EQ(FEngine->GetArea().Top, 40);
}

TEST_F(TreeLayoutTest, SpacingStartsAtTheTreeGapOfTheSettings)
{
    layouttest::VerticalCoefficient() = 150;
    EXPECT_EQ(Create<TAutolayoutTreeVersion>()->GetSpacing(), 300);
}

TEST_F(TreeLayoutTest, OneShapeLandsAtTheAreaCorner)
{
    Entity("A");
    auto placed = Run(AutoLayoutDirection::TopDown, {30, 40, 25000, 25000});
    EXPECT_EQ(placed["A"].Left, 30);
    EXPECT_EQ(placed["A"].Top, 40);
    EXPECT_EQ(placed["A"].Width, 100);
    EXPECT_EQ(placed["A"].Height, 50);
}

TEST_F(TreeLayoutTest, ResultsFollowTheOrderOfTheEntities)
{
    for (const char* id : {"C", "A", "B"})
        Entity(id);
    Relation("A", "B");
    Run();
    EXPECT_EQ(FOrder, (QStringList{"C", "A", "B"}));
}

TEST_F(TreeLayoutTest, TwoShapesStackInTheDirection)
{
    Entity("A", 100, 50);
    Entity("B", 60, 30);
    Relation("A", "B");
    FEngine->SetSpacing(70);
    auto down = Run(AutoLayoutDirection::TopDown);
    EXPECT_EQ(down["B"].Top - down["A"].Top, 50 + 2 * 70);
    EXPECT_EQ(CentreX(down["B"]), CentreX(down["A"]));

    auto right = Run(AutoLayoutDirection::LeftRight);
    EXPECT_EQ(right["B"].Left - right["A"].Left, 100 + 2 * 70);
    EXPECT_EQ(CentreY(right["B"]), CentreY(right["A"]));
}

TEST_F(TreeLayoutTest, ChainOfThreeHangsFromItsMiddle)
{
    for (const char* id : {"A", "B", "C"})
        Entity(id, 100, 50);
    Relation("A", "B");
    Relation("B", "C");
    auto placed = Run();
    EXPECT_EQ(placed["A"].Top, placed["C"].Top);
    EXPECT_EQ(placed["A"].Top - placed["B"].Top, 50 + 2 * 200);
    // Each leaf sits in a slot of 3 x its width, the slots side by side under the middle.
    EXPECT_EQ(placed["C"].Left - placed["A"].Left, 300);
    EXPECT_EQ(CentreX(placed["B"]) * 2, CentreX(placed["A"]) + CentreX(placed["C"]));
}

TEST_F(TreeLayoutTest, LeafSlotsFollowTheHorizontalCoefficient)
{
    struct Case {
        std::int32_t coefficient;
        std::int32_t slot;
    };
    for (Case c : {Case{5, 150}, Case{100, 3000}, Case{300, 9000}}) {
        layouttest::HorizontalCoefficient() = c.coefficient;
        FEngine = Create<TAutolayoutTreeVersion>();
        for (const char* id : {"A", "B", "C"})
            Entity(id, 1000, 50);
        Relation("A", "B");
        Relation("B", "C");
        auto placed = Run(AutoLayoutDirection::TopDown, {10, 10, 1000000, 1000000});
        EXPECT_EQ(placed["C"].Left - placed["A"].Left, c.slot) << c.coefficient;
    }
}

TEST_F(TreeLayoutTest, LeftOutRelationBringsItsEndsSideBySide)
{
    // R has three children X, Y, Z (each with leaves, so that R is the balanced root and the
    // relation X-Z is the one that closes a cycle). Without reordering X, Y, Z would run in that
    // order; the left-out relation makes X and Z R's last two children.
    for (const char* id : {"R", "X", "Y", "Z", "x1", "y1", "y2", "z1"})
        Entity(id, 100, 50);
    Relation("R", "X");
    Relation("R", "Y");
    Relation("R", "Z");
    Relation("X", "x1");
    Relation("Y", "y1");
    Relation("Y", "y2");
    Relation("Z", "z1");
    Relation("X", "Z");
    auto placed = Run();
    EXPECT_LT(placed["R"].Top, placed["X"].Top);
    EXPECT_EQ(placed["X"].Top, placed["Y"].Top);
    EXPECT_EQ(placed["Y"].Top, placed["Z"].Top);
    EXPECT_LT(placed["Y"].Left, placed["Z"].Left);
    EXPECT_LT(placed["Z"].Left, placed["X"].Left);
}

TEST_F(TreeLayoutTest, TriangleKeepsAllThreeShapesApart)
{
    for (const char* id : {"A", "B", "C"})
        Entity(id);
    Relation("A", "B");
    Relation("B", "C");
    Relation("C", "A");
    auto placed = Run();
    EXPECT_LT(placed["B"].Top, placed["A"].Top);
    EXPECT_EQ(placed["A"].Top, placed["C"].Top);
    EXPECT_NE(placed["A"].Left, placed["C"].Left);
}

TEST_F(TreeLayoutTest, LoneShapesPackInRowsByHeight)
{
    // Four 100 x 100 shapes: rows end once their widths pass the root of the total area (200).
    for (const char* id : {"A", "B", "C", "D"})
        Entity(id, 100, 100);
    auto placed = Run();
    EXPECT_EQ(placed["A"].Left, 200);
    EXPECT_EQ(placed["B"].Left, 200 + 300);
    EXPECT_EQ(placed["C"].Left, 200 + 600);
    EXPECT_EQ(placed["C"].Top, 200);
    EXPECT_EQ(placed["D"].Left, 200);
    EXPECT_EQ(placed["D"].Top, 200 + 100 + 200);

    FEngine = Create<TAutolayoutTreeVersion>();
    Entity("tall", 10, 30);
    Entity("short", 10, 10);
    Entity("middle", 10, 20);
    auto byHeight = Run();
    EXPECT_LT(byHeight["short"].Left, byHeight["middle"].Left);
    EXPECT_LT(byHeight["middle"].Left, byHeight["tall"].Left);
}

TEST_F(TreeLayoutTest, ConnectedPartsComeBeforeLoneShapes)
{
    Entity("lone", 100, 50);
    Entity("A");
    Entity("B");
    Relation("A", "B");
    auto placed = Run();
    EXPECT_EQ(placed["A"].Left, 200);
    EXPECT_GT(placed["lone"].Left, placed["A"].Left);
}

TEST_F(TreeLayoutTest, OtherDirectionsOnlyPackTheParts)
{
    Entity("A");
    Entity("B");
    Relation("A", "B");
    auto placed = Run(AutoLayoutDirection::Square);
    EXPECT_EQ(placed["A"].Left, placed["B"].Left);
    EXPECT_EQ(placed["A"].Top, placed["B"].Top);
}

TEST_F(TreeLayoutTest, WideLayoutShrinksPositionsTowardTheCorner)
{
    Entity("A", 100, 100);
    Entity("B", 100, 100);
    // Bounds 0..400 x 0..100 against an area 100 wide: positions shrink by 4, sizes stay.
    auto placed = Run(AutoLayoutDirection::TopDown, {10, 10, 110, 1000});
    EXPECT_EQ(placed["A"].Left, 10);
    EXPECT_EQ(placed["B"].Left, 10 + 75);
    EXPECT_EQ(placed["B"].Top, 10);
    EXPECT_EQ(placed["B"].Width, 100);
}

TEST_F(TreeLayoutTest, EmptyAreaPutsEverythingAtItsCorner)
{
    Entity("A", 0, 0);
    Entity("B", 0, 0);
    Relation("A", "B");
    FEngine->SetSpacing(0);
    layouttest::VerticalCoefficient() = 5;
    auto placed = Run(AutoLayoutDirection::TopDown, {50, 60, 50, 60});
    for (const Placed& p : placed) {
        EXPECT_EQ(p.Left, 50);
        EXPECT_EQ(p.Top, 60);
    }
}

TEST_F(TreeLayoutTest, InvertedAreaIsNeverMirrored)
{
    for (const char* id : {"A", "B", "C"})
        Entity(id);
    Relation("A", "B");
    Relation("B", "C");
    auto placed = Run(AutoLayoutDirection::TopDown, {1000, 1000, 10, 10});
    for (const Placed& p : placed) {
        EXPECT_GE(p.Left, 1000);
        EXPECT_GE(p.Top, 1000);
    }
}

TEST_F(TreeLayoutTest, OddGraphsStillGiveOneResultPerEntity)
{
    struct Case {
        const char* name;
        QStringList entities;
        QList<QStringList> relations;
    };
    const Case cases[] = {
        {"self relation", {"A"}, {{"A", "A"}}},
        {"two relations between two shapes", {"A", "B"}, {{"A", "B"}, {"B", "A"}, {"A", "B"}}},
        {"unknown ids", {"A"}, {{"A", "nowhere"}, {"nowhere", "A"}}},
        {"repeated entity id", {"A", "A", "B"}, {{"A", "B"}}},
        {"two cycles sharing an edge",
         {"A", "B", "C", "D"},
         {{"A", "B"}, {"B", "C"}, {"C", "A"}, {"C", "D"}, {"D", "B"}}},
    };
    for (const Case& c : cases) {
        FEngine = Create<TAutolayoutTreeVersion>();
        for (const QString& id : c.entities)
            Entity(id);
        for (const QStringList& r : c.relations)
            Relation(r[0], r[1]);
        Run();
        EXPECT_EQ(FOrder, c.entities) << c.name;
    }
}

TEST_F(TreeLayoutTest, RepeatedIdsShareTheirPlace)
{
    Entity("A", 100, 50);
    Entity("A", 100, 50);
    Entity("B", 100, 50);
    Relation("A", "B");
    FEngine->SetArea({0, 0, 25000, 25000});
    FEngine->Execute();
    auto results = FEngine->GetResults();
    auto first = com::Query<IAutoLayoutItem>(results->Get(0));
    auto second = com::Query<IAutoLayoutItem>(results->Get(1));
    EXPECT_EQ(first->GetLeft(), second->GetLeft());
    EXPECT_EQ(first->GetTop(), second->GetTop());
}

TEST_F(TreeLayoutTest, ExtremeSizesStayInsideTheStoredRange)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    for (const char* id : {"A", "B", "C", "D"})
        Entity(id, kMax, kMax);
    Entity("negative", -100, -5);
    Relation("A", "B");
    Relation("A", "C");
    Relation("A", "D");
    FEngine->SetSpacing(kMax);
    auto placed = Run(AutoLayoutDirection::TopDown, {kMax - 10, kMax - 10, kMax, kMax});
    EXPECT_EQ(placed["negative"].Width, 0);
    EXPECT_EQ(placed["negative"].Height, 0);
    EXPECT_EQ(placed["A"].Width, kMax);

    FEngine = Create<TAutolayoutTreeVersion>();
    for (const char* id : {"A", "B"})
        Entity(id, kMax, kMax);
    Relation("A", "B");
    FEngine->SetSpacing(std::numeric_limits<std::int32_t>::min());
    Run(AutoLayoutDirection::LeftRight,
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(), kMax, kMax});
}

TEST_F(TreeLayoutTest, LargeGraphsFinish)
{
    // A long chain (deep trees must not exhaust the stack) and a dense random graph with many cycles.
    constexpr int kChain = 20000;
    for (int i = 0; i < kChain; ++i)
        Entity(QString::number(i), 10, 10);
    for (int i = 1; i < kChain; ++i)
        Relation(QString::number(i - 1), QString::number(i));
    EXPECT_EQ(Run().size(), kChain);

    FEngine = Create<TAutolayoutTreeVersion>();
    QRandomGenerator random(7);
    constexpr int kNodes = 400;
    for (int i = 0; i < kNodes; ++i)
        Entity(QString::number(i), random.bounded(1, 300), random.bounded(1, 300));
    for (int i = 0; i < 3000; ++i)
        Relation(QString::number(random.bounded(kNodes)), QString::number(random.bounded(kNodes)));
    auto placed = Run(AutoLayoutDirection::TopDown, {10, 10, 30000, 20000});
    EXPECT_EQ(placed.size(), kNodes);
    for (const Placed& p : placed) {
        EXPECT_GE(p.Left, 10);
        EXPECT_LE(p.Left, 30000);
        EXPECT_GE(p.Top, 10);
        EXPECT_LE(p.Top, 20000);
    }
}

TEST_F(TreeLayoutTest, ExecutingTwiceGivesTheSameLayout)
{
    for (const char* id : {"A", "B", "C", "D"})
        Entity(id);
    Relation("A", "B");
    Relation("B", "C");
    Relation("B", "D");
    auto first = Run();
    auto second = Run();
    for (const QString& id : first.keys()) {
        EXPECT_EQ(first[id].Left, second[id].Left) << id.toStdString();
        EXPECT_EQ(first[id].Top, second[id].Top) << id.toStdString();
    }
}

} // namespace

#include "graphics/layout/AutolayoutLinesTree.h"
#include "core/QuilList.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <chrono>
#include <limits>
#include <utility>

namespace {

using Points = std::vector<std::pair<std::int64_t, std::int64_t>>;

struct SceneBuilder {
    TLinesTreeScene Scene;

    int Shape(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
    {
        TLinesTreeShape shape;
        shape.Id = QUuid::createUuid();
        shape.Left = left;
        shape.Top = top;
        shape.Width = width;
        shape.Height = height;
        Scene.Shapes.push_back(shape);
        Scene.Arranged.push_back(static_cast<int>(Scene.Shapes.size()) - 1);
        return static_cast<int>(Scene.Shapes.size()) - 1;
    }
    // A line of the workspace from shape1 to shape2, attached to both.
    int Line(int shape1, int shape2, const Points& points = {})
    {
        TLinesTreeLine line;
        line.Id = QUuid::createUuid();
        line.Shape1 = shape1;
        line.Shape2 = shape2;
        for (auto [x, y] : points)
            line.Points.push_back({x, y});
        Scene.Lines.push_back(line);
        const int index = static_cast<int>(Scene.Lines.size()) - 1;
        auto valid = [this](int shape) {
            return shape >= 0 && shape < static_cast<int>(Scene.Shapes.size());
        };
        if (valid(shape1)) Scene.Shapes[shape1].Lines.push_back(index);
        if (valid(shape2) && shape2 != shape1) Scene.Shapes[shape2].Lines.push_back(index);
        Scene.WorkSpaceLines.push_back(index);
        return index;
    }
    void RunTopDown() { Create<TAutolayoutLinesTreeTopDown>()->RunScene(Scene); }
    void RunLeftRight() { Create<TAutolayoutLinesTreeLeftRight>()->RunScene(Scene); }
    Points PointsOf(int line) const
    {
        Points result;
        for (const auto& p : Scene.Lines[line].Points)
            result.emplace_back(p.x, p.y);
        return result;
    }
};

TEST(LinesTree, ParentWithThreeChildrenBelowUsesEvenPorts)
{
    SceneBuilder b;
    int parent = b.Shape(0, 0, 300, 100);
    int l1 = b.Line(parent, b.Shape(0, 300, 60, 100));
    int l2 = b.Line(parent, b.Shape(120, 300, 60, 100));
    int l3 = b.Line(parent, b.Shape(240, 300, 60, 100));
    b.RunTopDown();
    // Ports at a quarter, half and three quarters of the bottom; each child's port mid-top.
    EXPECT_EQ(b.PointsOf(l1), (Points{{75, 100}, {75, 200}, {30, 200}, {30, 300}}));
    EXPECT_EQ(b.PointsOf(l2), (Points{{150, 100}, {150, 200}, {150, 200}, {150, 300}}));
    EXPECT_EQ(b.PointsOf(l3), (Points{{225, 100}, {225, 200}, {270, 200}, {270, 300}}));
}

TEST(LinesTree, LineFromTheLowerShapeRunsUpwards)
{
    SceneBuilder b;
    int parent = b.Shape(0, 0, 300, 100);
    int child = b.Shape(200, 300, 60, 100);
    int line = b.Line(child, parent);
    b.RunTopDown();
    EXPECT_EQ(b.PointsOf(line), (Points{{230, 300}, {230, 200}, {150, 200}, {150, 100}}));
}

TEST(LinesTree, NeighboursBesideTheShapeLeaveFromItsSides)
{
    SceneBuilder b;
    int parent = b.Shape(1000, 0, 200, 100);
    int left = b.Line(parent, b.Shape(0, 300, 100, 100));
    int right = b.Line(parent, b.Shape(2000, 300, 100, 100));
    b.RunTopDown();
    EXPECT_EQ(b.PointsOf(left), (Points{{1000, 50}, {50, 50}, {50, 300}}));
    EXPECT_EQ(b.PointsOf(right), (Points{{1200, 50}, {2050, 50}, {2050, 300}}));
}

TEST(LinesTree, TwoLinesBetweenTheSameShapesAreRoutedOnce)
{
    SceneBuilder b;
    int parent = b.Shape(0, 0, 300, 100);
    int child = b.Shape(0, 300, 300, 100);
    int first = b.Line(parent, child);
    int second = b.Line(parent, child);
    b.RunTopDown();
    // The later-attached line is met first and takes the first third.
    EXPECT_EQ(b.PointsOf(second), (Points{{100, 100}, {100, 200}, {100, 200}, {100, 300}}));
    EXPECT_EQ(b.PointsOf(first), (Points{{200, 100}, {200, 200}, {200, 200}, {200, 300}}));
}

TEST(LinesTree, LinesTheLevelsDoNotCoverGetDefaultRoutes)
{
    struct Case {
        const char* name;
        std::int64_t bLeft, bTop;
        Points expected;
    };
    const Case cases[] = {
        // Tops within the first band: one level, so a horizontal default route.
        {"same level, B to the right", 300, 50, {{100, 50}, {200, 50}, {200, 100}, {300, 100}}},
        {"same level, B to the left", -300, 50, {{0, 50}, {-100, 50}, {-100, 100}, {-200, 100}}},
        {"B two levels below", 0, 600, {{50, 100}, {50, 350}, {50, 350}, {50, 600}}},
        {"overlapping shapes", 20, 20, {{50, 100}, {50, 60}, {70, 60}, {70, 20}}},
    };
    for (const Case& c : cases) {
        SceneBuilder b;
        int a = b.Shape(0, 0, 100, 100);
        int shapeB = b.Shape(c.bLeft, c.bTop, 100, 100);
        if (c.bTop == 600) b.Shape(500, 300, 100, 100);
        int line = b.Line(a, shapeB);
        b.RunTopDown();
        EXPECT_EQ(b.PointsOf(line), c.expected) << c.name;
    }
}

TEST(LinesTree, BLevelAboveGetsTheUpwardDefaultRoute)
{
    // The line runs from the lower shape to a shape two levels up.
    SceneBuilder b;
    int top = b.Shape(0, 0, 100, 100);
    b.Shape(500, 300, 100, 100);
    int bottom = b.Shape(200, 600, 100, 100);
    int line = b.Line(bottom, top);
    b.RunTopDown();
    EXPECT_EQ(b.PointsOf(line), (Points{{250, 600}, {250, 350}, {50, 350}, {50, 100}}));
}

TEST(LinesTree, SelfLoopsNestAroundTheBottomRightCorner)
{
    SceneBuilder b;
    int shape = b.Shape(0, 0, 400, 400);
    int loops[3];
    for (int& loop : loops)
        loop = b.Line(shape, shape);
    b.RunTopDown();
    EXPECT_EQ(b.PointsOf(loops[0]), (Points{{400, 100}, {520, 100}, {520, 520}, {100, 520}, {100, 400}}));
    EXPECT_EQ(b.PointsOf(loops[1]), (Points{{400, 200}, {480, 200}, {480, 480}, {200, 480}, {200, 400}}));
    EXPECT_EQ(b.PointsOf(loops[2]), (Points{{400, 300}, {440, 300}, {440, 440}, {300, 440}, {300, 400}}));
}

TEST(LinesTree, SelfLoopsStayClearOfLinesOnTheCornerSides)
{
    SceneBuilder b;
    int shape = b.Shape(0, 0, 400, 400);
    int other = b.Shape(1000, 0, 100, 100);
    b.Line(shape, other, {{400, 200}, {1000, 50}});
    int loop = b.Line(shape, shape);
    b.RunTopDown();
    // The other line leaves the right edge at 200: the loop keeps below it.
    EXPECT_EQ(b.PointsOf(loop), (Points{{400, 300}, {440, 300}, {440, 440}, {200, 440}, {200, 400}}));
}

TEST(LinesTree, OverlappingSegmentsMoveApartWithinTheShape)
{
    struct Case {
        const char* name;
        std::int64_t firstWidth, firstHeight;
        std::int64_t bLeft, bTop;
        Points route, moved;
    };
    const Case cases[] = {
        {"vertical", 100, 100, 0, 300, {{50, 100}, {50, 300}}, {{60, 100}, {60, 300}}},
        {"vertical, cut at the right edge", 55, 100, 0, 300, {{50, 100}, {50, 300}}, {{55, 100}, {55, 300}}},
        {"horizontal", 100, 100, 300, 0, {{100, 50}, {300, 50}}, {{100, 60}, {300, 60}}},
        {"horizontal, cut at the bottom edge",
         100,
         52,
         300,
         0,
         {{100, 50}, {300, 50}},
         {{100, 52}, {300, 52}}},
    };
    for (const Case& c : cases) {
        SceneBuilder b;
        int a = b.Shape(0, 0, c.firstWidth, c.firstHeight);
        int other = b.Shape(c.bLeft, c.bTop, 100, 100);
        int first = b.Line(a, other, c.route);
        int second = b.Line(a, other, c.route);
        b.RunTopDown();
        EXPECT_EQ(b.PointsOf(first), c.route) << c.name;
        EXPECT_EQ(b.PointsOf(second), c.moved) << c.name;
    }
}

TEST(LinesTree, LeftRightRoutesMirrorTopDown)
{
    SceneBuilder b;
    int parent = b.Shape(0, 0, 100, 300);
    int straight = b.Line(parent, b.Shape(300, 200, 100, 100));
    int above = b.Line(parent, b.Shape(300, -500, 100, 100));
    int below = b.Line(parent, b.Shape(300, 900, 100, 100));
    b.RunLeftRight();
    EXPECT_EQ(b.PointsOf(straight), (Points{{100, 150}, {200, 150}, {200, 250}, {300, 250}}));
    EXPECT_EQ(b.PointsOf(above), (Points{{50, 0}, {50, -450}, {300, -450}}));
    EXPECT_EQ(b.PointsOf(below), (Points{{50, 300}, {50, 950}, {300, 950}}));
}

TEST(LinesTree, NothingToArrangeRoutesNothing)
{
    SceneBuilder b;
    int a = b.Shape(0, 0, 100, 100);
    int c = b.Shape(0, 300, 100, 100);
    int line = b.Line(a, c);
    b.Scene.Arranged.clear();
    b.RunTopDown();
    b.RunLeftRight();
    EXPECT_TRUE(b.PointsOf(line).empty());

    auto tree = Create<TAutolayoutLinesTreeTopDown>();
    tree->Run(nullptr);
    tree->Run(Create<TQuilList>().get());
}

TEST(LinesTree, DamagedScenesAreSafe)
{
    SceneBuilder b;
    int a = b.Shape(0, 0, 100, 100);
    int c = b.Shape(0, 300, 0, 0);
    b.Line(a, -1);
    b.Line(-1, -1);
    b.Line(a, c);
    b.Line(a, 99);
    b.Scene.Shapes[a].Lines.push_back(1234);
    b.Scene.WorkSpaceLines.push_back(-7);
    b.Scene.Arranged.push_back(55);
    b.Scene.Arranged.push_back(a);
    b.RunTopDown();
    b.RunLeftRight();
    // A negative size and extreme positions must not overflow.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    SceneBuilder far;
    int p = far.Shape(kMax - 10, kMax - 10, kMax, kMax);
    int q = far.Shape(-kMax, -kMax, -50, -50);
    for (int i = 0; i < 5; ++i)
        far.Line(p, q);
    for (int i = 0; i < 5; ++i)
        far.Line(p, p);
    far.RunTopDown();
    far.RunLeftRight();
}

TEST(LinesTree, DenseLevelsFinishQuickly)
{
    // Thirty levels of two shapes, each joined to both shapes of the next level: the paths through
    // the levels double at every level, so nothing may walk them one by one.
    SceneBuilder b;
    std::vector<int> previous;
    for (int level = 0; level < 30; ++level) {
        std::vector<int> current{b.Shape(0, level * 300, 100, 100), b.Shape(400, level * 300, 100, 100)};
        for (int from : previous)
            for (int to : current)
                b.Line(from, to);
        previous = current;
    }
    QRandomGenerator random(3);
    for (int i = 0; i < 300; ++i) {
        int s = b.Shape(random.bounded(-5000, 5000), random.bounded(-5000, 5000), random.bounded(0, 400),
                        random.bounded(0, 400));
        b.Line(s, random.bounded(s + 1));
    }
    const auto start = std::chrono::steady_clock::now();
    b.RunTopDown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    for (const auto& line : b.Scene.Lines)
        EXPECT_FALSE(line.Points.empty());
}

} // namespace

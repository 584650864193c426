// The geometry of the diagram self-tests: a relationship line's end point must lie on the outline of
// its shape, on an edge between the corners, never on an edge's extension.

#include "physical/PERTestGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ShapeEdgeGeometry, APointLiesOnAnEdgeOnlyBetweenTheCorners)
{
    const TShapeBounds bounds{100, 50, 80, 40}; // right 180, bottom 90
    struct Case {
        int X;
        int Y;
        bool OnEdge;
        const char* Where;
    };
    const Case cases[] = {
        {100, 70, true, "left edge"},
        {180, 70, true, "right edge"},
        {140, 50, true, "top edge"},
        {140, 90, true, "bottom edge"},
        {100, 50, true, "top-left corner"},
        {180, 90, true, "bottom-right corner"},
        {140, 70, false, "inside"},
        {100, 20, false, "left edge's extension above"},
        {100, 300, false, "left edge's extension below"},
        {400, 50, false, "top edge's extension to the right"},
        {60, 90, false, "bottom edge's extension to the left"},
        {181, 70, false, "one past the right edge"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOnShapeEdge(QPoint(c.X, c.Y), bounds), c.OnEdge) << c.Where;
    // An empty rectangle is a single point.
    EXPECT_TRUE(IsOnShapeEdge(QPoint(5, 5), TShapeBounds{5, 5, 0, 0}));
    EXPECT_FALSE(IsOnShapeEdge(QPoint(5, 6), TShapeBounds{5, 5, 0, 0}));
}

TEST(ShapeEdgeGeometry, TheMessageNamesThePointAndTheRectangle)
{
    EXPECT_EQ(LineNotOnEdgeMessage(QStringLiteral("R1"), QStringLiteral("Orders"), QPoint(100, 20),
                                   TShapeBounds{100, 50, 80, 40})
                  .toStdString(),
              "Relation R1 is not on edge of Entity Orders. Pt = [100,20]; R = [100,50,180,90]");
}

} // namespace

// The geometry of diagram lines as tables of cases: rectangle hits, lengths, the middle point of
// straight, reversed and diagonal lines, and the caption point nearest to a click.

#include "editing/forms/PolylineGeometry.h"

#include "core/PointList.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

TPointList Line(std::initializer_list<QPoint> points)
{
    TPointList list;
    for (const QPoint& point : points)
        list.Add(point);
    return list;
}

QRect Rect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST(PolylineGeometry, OutCodesNameTheSidesAPointLiesBeyond)
{
    const QRect rect = Rect(0, 0, 10, 10);
    struct Case {
        QPoint Point;
        std::int32_t Code;
    } cases[] = {{{5, 5}, 0},  {{0, 10}, 0}, {{-1, 5}, 1},  {{11, 5}, 2},
                 {{5, -1}, 8}, {{5, 11}, 4}, {{-1, -1}, 9}, {{11, 11}, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(OutCode(c.Point, rect), c.Code) << c.Point.x() << "," << c.Point.y();
}

TEST(PolylineGeometry, SegmentsHitRectanglesTheyCross)
{
    struct Case {
        QRect Rect;
        QPoint A;
        QPoint B;
        bool Hits;
    } cases[] = {
        {Rect(4, -1, 6, 1), {0, 0}, {10, 0}, true},         // through, neither end inside
        {Rect(4, -1, 6, 1), {10, 0}, {0, 0}, true},         // the same, reversed
        {Rect(10, 10, 20, 20), {0, 0}, {5, 1000}, false},   // both ends left of it
        {Rect(10, 10, 20, 20), {15, 15}, {100, 100}, true}, // one end inside
        {Rect(10, 10, 20, 20), {0, 30}, {30, 0}, true},     // diagonal through the middle
        {Rect(10, 10, 20, 20), {0, 12}, {12, 0}, false},    // diagonal past the corner
        {Rect(10, 10, 20, 20), {9, 0}, {9, 100}, false},    // just left of it
    };
    for (const auto& c : cases)
        EXPECT_EQ(SegmentIntersectsRect(c.Rect, c.A, c.B), c.Hits)
            << c.A.x() << "," << c.A.y() << " - " << c.B.x() << "," << c.B.y();
}

TEST(PolylineGeometry, LengthsAndDistances)
{
    EXPECT_EQ(PolylineLength(Line({{0, 0}, {0, 100}, {100, 100}})), 200);
    EXPECT_EQ(PolylineLength(Line({{0, 0}})), 0);
    EXPECT_EQ(PolylineLength(Line({{0, 0}, {3, -4}})), 7);
    EXPECT_EQ(PointDistance({0, 0}, {1, 1}), 1);
    EXPECT_EQ(PointDistance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(Sqr(-3), 9);
    EXPECT_TRUE(PointsEqual({2, 3}, 2, 3));
    EXPECT_FALSE(PointsEqual({2, 3}, 3, 2));
}

TEST(PolylineGeometry, TheMiddleIsHalfwayAlongTheLineInItsDirection)
{
    struct Case {
        const char* Name;
        TPointList Line;
        QPoint Middle;
    } cases[] = {
        {"the first segment exactly half", Line({{0, 0}, {0, 100}, {100, 100}}), {0, 100}},
        {"horizontal", Line({{0, 0}, {100, 0}}), {50, 0}},
        {"reversed horizontal", Line({{100, 0}, {0, 0}}), {50, 0}},
        {"vertical then more", Line({{0, 100}, {0, 0}, {40, 0}}), {0, 30}},
        {"reversed, measured from its start", Line({{40, 0}, {0, 0}, {0, 100}}), {0, 30}},
        {"upwards", Line({{0, 100}, {0, 0}, {0, -40}}), {0, 30}},
        {"diagonal", Line({{0, 0}, {100, 100}}), {50, 50}},
        {"diagonal against the axes", Line({{100, 0}, {0, 100}}), {50, 50}},
        {"diagonal after a bend", Line({{0, 0}, {0, 20}, {40, 60}}), {15, 35}},
    };
    for (auto& c : cases) {
        QPoint middle(-1, -1);
        PolylineMiddle(c.Line, middle);
        EXPECT_EQ(middle, c.Middle) << c.Name;
    }
    QPoint untouched(7, 7);
    PolylineMiddle(Line({{1, 1}}), untouched);
    EXPECT_EQ(untouched, QPoint(7, 7));
}

TEST(PolylineGeometry, CaptionPoints)
{
    const TPointList line = Line({{0, 0}, {100, 0}});
    QPoint point(-1, -1);
    GetPointListPoint(line, PointKind::First, point);
    EXPECT_EQ(point, QPoint(0, 0));
    GetPointListPoint(line, PointKind::Last, point);
    EXPECT_EQ(point, QPoint(100, 0));
    GetPointListPoint(line, PointKind::Middle, point);
    EXPECT_EQ(point, QPoint(50, 0));
    GetPointListPoint(line, 9, point);
    EXPECT_EQ(point, QPoint(50, 0)) << "an unknown kind leaves the point";

    struct Case {
        QPoint Click;
        std::int32_t Kind;
    } cases[] = {{{48, 3}, PointKind::Middle},
                 {{3, 2}, PointKind::First},
                 {{97, 1}, PointKind::Last},
                 {{25, 0}, PointKind::Middle}, // as far from the middle as from the first point
                 {{75, 0}, PointKind::Middle}};
    for (const auto& c : cases)
        EXPECT_EQ(NearestLinePointKind(line, c.Click), c.Kind) << c.Click.x() << "," << c.Click.y();
}

} // namespace

#pragma once
// Integer geometry over the bend points of diagram lines: whether a line passes through a rectangle
// (rubber-band selection, hit tests) and where its caption sits (its first point, its last point or
// the point halfway along it). Rectangles are inclusive: Left, Top, Right, Bottom belong to them.

#include <QPoint>
#include <QRect>

#include <cstdint>

class TPointList;

// Where a line's caption sits.
namespace PointKind {
constexpr std::int32_t Middle = 0;
constexpr std::int32_t First = 1;
constexpr std::int32_t Last = 2;
} // namespace PointKind

double Sqr(double x);
// The Euclidean distance, truncated.
std::int32_t PointDistance(const QPoint& a, const QPoint& b);
// 1 left of the rectangle, 2 right of it, 8 above, 4 below; 0 inside or on its border.
std::int32_t OutCode(const QPoint& point, const QRect& rect);
bool SegmentIntersectsRect(const QRect& rect, const QPoint& a, const QPoint& b);
bool PointsEqual(const QPoint& point, std::int32_t x, std::int32_t y);
// The sum of |dx| + |dy| over the segments; 0 for fewer than two points.
std::int64_t PolylineLength(const TPointList& list);
// The point halfway along the line, measured from its first point along each segment in its own
// direction; point stays as it is for fewer than two points.
void PolylineMiddle(const TPointList& list, QPoint& point);
// The middle, first or last point; other kinds leave point as it is.
void GetPointListPoint(const TPointList& list, std::int32_t kind, QPoint& point);
// Which of the middle, first and last points lies nearest to point (the middle wins a tie).
std::int32_t NearestLinePointKind(const TPointList& list, const QPoint& point);

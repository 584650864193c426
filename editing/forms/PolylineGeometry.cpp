#include "editing/forms/PolylineGeometry.h"

#include "core/PointList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::int64_t ManhattanLength(const QPoint& a, const QPoint& b)
{
    return std::llabs(std::int64_t(b.x()) - a.x()) + std::llabs(std::int64_t(b.y()) - a.y());
}

} // namespace

double Sqr(double x)
{
    return x * x;
}

std::int32_t PointDistance(const QPoint& a, const QPoint& b)
{
    return static_cast<std::int32_t>(
        std::trunc(std::sqrt(Sqr(double(a.x()) - b.x()) + Sqr(double(a.y()) - b.y()))));
}

std::int32_t OutCode(const QPoint& point, const QRect& rect)
{
    std::int32_t code = 0;
    if (point.x() > rect.right())
        code |= 2;
    else if (point.x() < rect.left())
        code |= 1;
    if (point.y() < rect.top())
        code |= 8;
    else if (point.y() > rect.bottom())
        code |= 4;
    return code;
}

bool SegmentIntersectsRect(const QRect& rect, const QPoint& a, const QPoint& b)
{
    const std::int32_t c1 = OutCode(a, rect);
    const std::int32_t c2 = OutCode(b, rect);
    if ((c1 & c2) != 0) return false;
    if (c1 == 0 || c2 == 0) return true;
    // Halving until a half lies inside or beyond one edge; the halves shrink to single points.
    const QPoint middle(std::min(a.x(), b.x()) + std::abs(a.x() - b.x()) / 2,
                        std::min(a.y(), b.y()) + std::abs(a.y() - b.y()) / 2);
    if (middle == a || middle == b) return false;
    return SegmentIntersectsRect(rect, a, middle) || SegmentIntersectsRect(rect, middle, b);
}

bool PointsEqual(const QPoint& point, std::int32_t x, std::int32_t y)
{
    return point.x() == x && point.y() == y;
}

std::int64_t PolylineLength(const TPointList& list)
{
    std::int64_t length = 0;
    for (int i = 0; i + 1 < list.Count(); ++i)
        length += ManhattanLength(list.GetPoint(i), list.GetPoint(i + 1));
    return length;
}

void PolylineMiddle(const TPointList& list, QPoint& point)
{
    if (list.Count() < 2) return;
    std::int64_t half = PolylineLength(list) / 2;
    for (int i = 0; i + 1 < list.Count(); ++i) {
        const QPoint from = list.GetPoint(i);
        const QPoint to = list.GetPoint(i + 1);
        const std::int64_t length = ManhattanLength(from, to);
        if (length >= half) {
            // The same share of the way on both axes: exact on straight segments, on the segment
            // itself on diagonal ones.
            const std::int64_t dx = length == 0 ? 0 : (std::int64_t(to.x()) - from.x()) * half / length;
            const std::int64_t dy = length == 0 ? 0 : (std::int64_t(to.y()) - from.y()) * half / length;
            point = QPoint(static_cast<int>(from.x() + dx), static_cast<int>(from.y() + dy));
            return;
        }
        half -= length;
    }
}

void GetPointListPoint(const TPointList& list, std::int32_t kind, QPoint& point)
{
    switch (kind) {
    case PointKind::Middle:
        PolylineMiddle(list, point);
        break;
    case PointKind::First:
        if (list.Count() > 0) point = list.GetPoint(0);
        break;
    case PointKind::Last:
        if (list.Count() > 0) point = list.GetPoint(list.Count() - 1);
        break;
    default:
        break;
    }
}

std::int32_t NearestLinePointKind(const TPointList& list, const QPoint& point)
{
    QPoint middle;
    QPoint first;
    QPoint last;
    GetPointListPoint(list, PointKind::Middle, middle);
    GetPointListPoint(list, PointKind::First, first);
    GetPointListPoint(list, PointKind::Last, last);
    const std::int32_t dm = PointDistance(point, middle);
    const std::int32_t df = PointDistance(point, first);
    const std::int32_t dl = PointDistance(point, last);
    if (df >= dm && dl >= dm) return PointKind::Middle;
    return dl < df ? PointKind::Last : PointKind::First;
}

#include "physical/PERTestGeometry.h"

bool IsOnShapeEdge(const QPoint& point, const TShapeBounds& bounds)
{
    const int x = point.x();
    const int y = point.y();
    const bool withinX = x >= bounds.Left && x <= bounds.Right();
    const bool withinY = y >= bounds.Top && y <= bounds.Bottom();
    const bool onVertical = (x == bounds.Left || x == bounds.Right()) && withinY;
    const bool onHorizontal = (y == bounds.Top || y == bounds.Bottom()) && withinX;
    return onVertical || onHorizontal;
}

QString LineNotOnEdgeMessage(const QString& lineName, const QString& shapeName, const QPoint& point,
                             const TShapeBounds& bounds)
{
    return QStringLiteral("Relation %1 is not on edge of Entity %2. Pt = [%3,%4]; R = [%5,%6,%7,%8]")
        .arg(lineName, shapeName)
        .arg(point.x())
        .arg(point.y())
        .arg(bounds.Left)
        .arg(bounds.Top)
        .arg(bounds.Right())
        .arg(bounds.Bottom());
}

#pragma once
// The geometry the diagram self-tests check: whether the end point of a relationship line lies on
// the outline of the shape it ends at.

#include <QPoint>
#include <QRect>
#include <QString>

// A shape's rectangle as the diagrams keep it: left, top, width and height; right is left plus
// width and bottom top plus height (one past the last pixel, as the shapes draw their border).
struct TShapeBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
};

// The point lies on one of the four edges of the rectangle: on the left or right edge between top
// and bottom, or on the top or bottom edge between left and right. A point on an edge's extension
// beyond a corner lies on no edge.
bool IsOnShapeEdge(const QPoint& point, const TShapeBounds& bounds);

// "Relation %s is not on edge of Entity %s. Pt = [%d,%d]; R = [%d,%d,%d,%d]".
QString LineNotOnEdgeMessage(const QString& lineName, const QString& shapeName, const QPoint& point,
                             const TShapeBounds& bounds);

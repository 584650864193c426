#pragma once
// An ordered list of points (X, Y as 32-bit integers), such as the bend points of a diagram line.

#include <QPoint>

#include <vector>

class TPointList {
public:
    // Answers the index.
    int Add(const QPoint& point);
    void Insert(int index, const QPoint& point);
    QPoint GetPoint(int index) const;
    void SetPoint(int index, const QPoint& point);
    void Delete(int index);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<QPoint> FItems;
};

#pragma once
// A diagram line between two shapes: its ordered points (x, y in 0.1 mm, y growing downwards), its
// two end shapes and its two right-angle switches. Point 0 lies on the first end shape, the last
// point on the second; the points between are the break points.

#include "model/workspace/WorkSpaceObjectIntf.h"

#include <QPoint>

#include <cstdint>

struct IWorkSpaceLine : virtual IWorkSpaceObject {
    ZMR_INTERFACE("{191505FD-4B80-44CC-8EA4-6EC1C77F15AC}")
    // Index outside 0 .. count - 1: the point list's "List index out of bounds (%d)".
    virtual QPoint GetPoint(int index) = 0;
    virtual void SetPoint(int index, const QPoint& point) = 0;
    virtual com::Ptr<IWorkSpaceShape> GetWorkSpaceShape1() = 0;
    // The object must be a shape (rtl::EIntfCastError otherwise); nil clears the end.
    virtual void AssignWorkSpaceShape1(IUnknown* object) = 0;
    virtual com::Ptr<IWorkSpaceShape> GetWorkSpaceShape2() = 0;
    virtual void AssignWorkSpaceShape2(IUnknown* object) = 0;
    virtual int GetCountPoints() = 0;
    virtual void ClearPoints() = 0;
    // Keeps at most the two points at each end; lines of four points or fewer stay as they are.
    virtual void RemoveInnerPoints() = 0;
    // Answers the index of the new point.
    virtual int AddPoint(const QPoint& point) = 0;
    // Before index; index may be the count.
    virtual void InsertPoint(int index, const QPoint& point) = 0;
    // Told when the whole line was moved by an offset (the points are moved by the caller).
    virtual void MoveBy(std::int32_t dx, std::int32_t dy) = 0;
    virtual bool GetLockPointsInRightAngledMode() = 0;
    virtual void SetLockPointsInRightAngledMode(bool value) = 0;
    virtual bool GetRightAngledLine() = 0;
    virtual void SetRightAngledLine(bool value) = 0;
    // Puts the end points back on the edges of the end shapes after these moved or changed size,
    // then redraws the line right-angled.
    virtual void ReanchorEndPoints() = 0;
};

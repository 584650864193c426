#pragma once
// A diagram line on a workspace that joins two shapes: the drawing of a relationship, an
// inheritance, an association or a note's link. It keeps its points itself (they are written as
// extra data, not as properties) and the geometry that keeps it attached to its shapes:
// re-anchoring the end points on the shapes' edges, turning it into horizontal and vertical
// segments and dropping points that add nothing.
//
// The end shapes hold the line in their line lists; the line holds the shapes as references that
// it drops when it is removed or released.

#include "core/PointList.h"
#include "model/CopyManagerIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObject.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>

// Script class "WorkSpaceLine", caption "Line Shortcut".
class TWorkSpaceLineFactory : public TWorkSpaceObjectFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceLineFactory, TWorkSpaceObjectFactory, "WorkSpaceLine")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkSpaceLine : public TWorkSpaceObject,
                       public virtual IWorkSpaceLine,
                       public virtual ICopyExtended,
                       public virtual IWorkSpaceMinPosition {
public:
    TWorkSpaceLine(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TWorkSpaceLine() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceLineFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceLine); }

    // --- virtual operations of lines, in slot order ---
    // Nothing here; line kinds with a name label move the label.
    void MoveBy(std::int32_t dx, std::int32_t dy) override {}
    void ClearPoints() override;
    void RemoveInnerPoints() override;
    // The smallest x (y) over the points; 0 without points.
    std::int32_t GetMinX() override;
    std::int32_t GetMinY() override;

    // --- bounds over the points; -1 without points ---
    std::int32_t GetLeft() override;
    std::int32_t GetRight() override;
    std::int32_t GetTop() override;
    std::int32_t GetBottom() override;

    // --- IWorkSpaceLine ---
    QPoint GetPoint(int index) override { return FPoints->GetPoint(index); }
    void SetPoint(int index, const QPoint& point) override { FPoints->SetPoint(index, point); }
    com::Ptr<IWorkSpaceShape> GetWorkSpaceShape1() override { return FWorkSpaceShape1; }
    void AssignWorkSpaceShape1(IUnknown* object) override;
    com::Ptr<IWorkSpaceShape> GetWorkSpaceShape2() override { return FWorkSpaceShape2; }
    void AssignWorkSpaceShape2(IUnknown* object) override;
    int GetCountPoints() override { return FPoints->Count(); }
    int AddPoint(const QPoint& point) override { return FPoints->Add(point); }
    void InsertPoint(int index, const QPoint& point) override { FPoints->Insert(index, point); }
    bool GetLockPointsInRightAngledMode() override { return FLockPointsInRightAngledMode; }
    void SetLockPointsInRightAngledMode(bool value) override { FLockPointsInRightAngledMode = value; }
    bool GetRightAngledLine() override { return FRightAngledLine; }
    void SetRightAngledLine(bool value) override { FRightAngledLine = value; }
    // A line with fewer than two points has nothing to anchor and stays as it is.
    void ReanchorEndPoints() override;

    // --- what the script members use ---
    // Plain stores of an end shape: the shape's line list is not touched.
    void SetWorkSpaceShape1(IWorkSpaceShape* shape) { FWorkSpaceShape1 = shape; }
    void SetWorkSpaceShape2(IWorkSpaceShape* shape) { FWorkSpaceShape2 = shape; }
    std::int32_t GetPointLeftPx(int index) { return LoMetricToPixelsX(GetPoint(index).x()); }
    std::int32_t GetPointTopPx(int index) { return LoMetricToPixelsY(GetPoint(index).y()); }

    // --- geometry ---
    // The edge of the end shape at end through which the line leaves towards neighbour.
    static std::int32_t EdgeTowardsNeighbour(const QPoint& end, const QPoint& neighbour);
    // Turns the line into horizontal and vertical segments, adding corners where needed.
    void RebuildRightAngles();
    // Whether the corner before point index leaves point index - 1 horizontally (index >= 1).
    bool StartsHorizontally(int index);
    // Drops inner points that lie on the straight horizontal or vertical line through their
    // neighbours; the end points stay.
    void RemoveRedundantPoints();

    // --- ICopyExtended (run on the copy) ---
    // After a top-level copy: the original's points, moved as far as the first end shape moved.
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    bool CanBeCopied() override { return true; }

    // --- overrides ---
    // The shown object's name; empty when none is shown.
    QString GetName() override;
    // Workspace format, then ZOrder -10 so that lines lie below new shapes.
    void InitNewObject() override;
    // Detaches the line from both end shapes within one undo step, then the inherited removal.
    void Remove(IQuilBase* sender) override;
    // An object the line is linked to goes away: the line removes itself.
    void UnlinkObject(IQuilBase* object) override;
    // The source line's points and end shapes, then the base copy.
    void CopyAllProperties(IQuilBase* source) override;
    // Section "Points" with one section "Point" (integers "x", "y") per point.
    void SaveExtraData(IUnknown* writer) override;
    // Appends the stored points; a stored line without a "Points" section loads none.
    void LoadExtraData(IUnknown* reader) override;
    void BeforeWorkSpaceFormatChange(IWorkSpace* newWorkSpace, bool force) override;
    void ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace) override;
    void TakeWorkSpaceFormat() override;

protected:
    void* GetInterface(const IID& iid) override;

    bool FLockPointsInRightAngledMode = false;
    std::unique_ptr<TPointList> FPoints;
    com::Ptr<IWorkSpaceShape> FWorkSpaceShape1;
    com::Ptr<IWorkSpaceShape> FWorkSpaceShape2;
    bool FRightAngledLine = false;

private:
    // Two points: one corner or two around the middle, by the edges the ends lie on.
    void RebuildTwoPointRightAngles();
    // The smallest or largest coordinate over the points; none without points.
    std::int32_t PointExtreme(int (QPoint::*coordinate)() const, bool smallest, std::int32_t none) const;
};

#pragma once
// The interfaces of the objects drawn on a workspace: every diagram object (IWorkSpaceObject), the
// rectangular shapes (IWorkSpaceShape), the smallest position of a shape or line
// (IWorkSpaceMinPosition) and the stored id of the shown object (IStoredParentBaseId).
//
// Coordinates and sizes are 32-bit integers in tenths of a millimetre, y growing downwards. Colour
// values are 0x00BBGGRR integers that are only stored, compared and handed to the drawing layer.

#include "model/Base.h"
#include "model/QuilHashList.h"
#include "model/workspace/WorkSpaceIntf.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <cstdint>

// Edge codes of a shape, shared by shapes, lines and the diagram engine.
enum : std::int32_t {
    kEdgeLeft = 0,
    kEdgeTop = 1,
    kEdgeRight = 2,
    kEdgeBottom = 3,
    kEdgeNone = 4,
};

// The id of the shown object as last attached or as read from a file, before it is resolved.
struct IStoredParentBaseId : virtual IUnknown {
    ZMR_INTERFACE("{2394F4BD-0C1F-4361-ABB0-E14AA1275F25}")
    virtual GUID GetStoredParentBaseId() = 0;
};

struct IWorkSpaceObject : virtual IQuilBase, virtual IWorkSpaceObjectParentId {
    ZMR_INTERFACE("{F0C18360-1D69-4675-8CC2-5A47A790BBA9}")
    // The model object this diagram object shows; nil when none.
    virtual com::Ptr<IQuilBase> GetParentBase() = 0;
    // Attaches the shown object and records its identity as the stored id.
    virtual void SetParentBase(IQuilBase* object) = 0;
    // The identity of the attached object, the null GUID when none is attached (whatever is stored).
    GUID GetParentBaseId() override = 0;
    // Stores the id only; the object is attached later by ConsolidateReferences.
    virtual void SetParentBaseId(const GUID& id) = 0;
    virtual std::int32_t GetPenWidth() = 0;
    virtual void SetPenWidth(std::int32_t value) = 0;
    virtual std::int32_t GetPenColor() = 0;
    virtual void SetPenColor(std::int32_t value) = 0;
    virtual std::int32_t GetBrushColor() = 0;
    virtual void SetBrushColor(std::int32_t value) = 0;
    virtual std::int32_t GetFontCharset() = 0;
    virtual void SetFontCharset(std::int32_t value) = 0;
    virtual std::int32_t GetFontColor() = 0;
    virtual void SetFontColor(std::int32_t value) = 0;
    virtual QByteArray GetFontName() = 0;
    virtual void SetFontName(const QByteArray& value) = 0;
    // The whole set of WorkSpaceFontStyle flags.
    virtual std::uint32_t GetFontStyle() = 0;
    virtual void SetFontStyle(std::uint32_t value) = 0;
    virtual bool GetFontBold() = 0;
    virtual void SetFontBold(bool value) = 0;
    virtual bool GetFontItalic() = 0;
    virtual void SetFontItalic(bool value) = 0;
    virtual bool GetFontUnderline() = 0;
    virtual void SetFontUnderline(bool value) = 0;
    virtual bool GetFontStrikeOut() = 0;
    virtual void SetFontStrikeOut(bool value) = 0;
    virtual bool IsFormatLocked() = 0;
    virtual void SetFormatLocked(bool value) = 0;
    // In 0.1 mm; negative for the character height.
    virtual std::int32_t GetFontHeight() = 0;
    virtual void SetFontHeight(std::int32_t value) = 0;
    // The object type of the shown object; 0 when none is shown.
    virtual std::int32_t GetParentBaseObjectType() = 0;
    // Whether deleting this diagram object through the model deletes the shown object instead.
    virtual bool DeletesShownObject() = 0;
    // Records the object for undo when a change of the workspace defaults will touch it.
    virtual void BeforeWorkSpaceFormatChange(IWorkSpace* newWorkSpace, bool force) = 0;
    // Every format value that still equals the current workspace's default takes newWorkSpace's.
    virtual void ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace) = 0;
    // Every format value from the owning workspace's defaults.
    virtual void TakeWorkSpaceFormat() = 0;
    // Every format value and the z-order from another diagram object.
    virtual void TakeFormatFromObject(IWorkSpaceObject* other) = 0;
    virtual std::int32_t GetZOrder() = 0;
    virtual void SetZOrder(std::int32_t value) = 0;
    // Bounds in 0.1 mm.
    virtual std::int32_t GetLeft() = 0;
    virtual std::int32_t GetRight() = 0;
    virtual std::int32_t GetTop() = 0;
    virtual std::int32_t GetBottom() = 0;
};

// The smallest x and y a shape or line occupies; the workspace takes the minimum over its objects.
struct IWorkSpaceMinPosition : virtual IUnknown {
    ZMR_INTERFACE("{13070760-9716-44A3-BCBC-409ABF4B9B27}")
    virtual std::int32_t GetMinX() = 0;
    virtual std::int32_t GetMinY() = 0;
};

struct IWorkSpaceShape : virtual IWorkSpaceObject {
    ZMR_INTERFACE("{B91151BC-281B-424F-BD1E-580ED037C1B0}")
    virtual std::int32_t GetShapeLeft() = 0;
    virtual std::int32_t GetShapeTop() = 0;
    virtual std::int32_t GetWidth() = 0;
    virtual std::int32_t GetHeight() = 0;
    virtual std::int32_t GetZ() = 0;
    virtual std::int32_t GetDz() = 0;
    // The lines that end at this shape (references only).
    virtual com::Ptr<IQuilList> GetLineList() = 0;
    // Plain stores: no undo recording, no notification.
    virtual void SetShapeLeft(std::int32_t value) = 0;
    virtual void SetShapeTop(std::int32_t value) = 0;
    virtual void SetWidth(std::int32_t value) = 0;
    virtual void SetHeight(std::int32_t value) = 0;
    virtual void SetZ(std::int32_t value) = 0;
    virtual void SetDz(std::int32_t value) = 0;
    virtual bool GetRecalculateSize() = 0;
    virtual void SetRecalculateSize(bool value) = 0;
    // Screen pixels of Left, Top, Width and Height.
    virtual std::int32_t GetLeftPx() = 0;
    virtual std::int32_t GetTopPx() = 0;
    virtual std::int32_t GetWidthPx() = 0;
    virtual std::int32_t GetHeightPx() = 0;
    // The shape's number among the live shapes of its workspace that show the same object ("2");
    // empty when it is the only one.
    virtual QString GetShapeText() = 0;
    // "<shown object's name> : <text>", or only the name when text is empty; empty when nothing is
    // shown.
    virtual QString FormatNameWithText(const QString& text) = 0;
    virtual bool GetShadow() = 0;
    virtual void SetShadow(bool value) = 0;
    virtual bool GetFullBackground() = 0;
    virtual void SetFullBackground(bool value) = 0;
    // Once per shape: ZOrder one above the last shape of the workspace that contains it.
    virtual void AssignNestedZOrder() = 0;
    // Strictly inside: a point on an edge is not contained.
    virtual bool ContainsPoint(std::int32_t x, std::int32_t y) = 0;
    // All four corners of this shape are contained in other.
    virtual bool IsInsideShape(IWorkSpaceShape* other) = 0;
    virtual bool IsZOrderAssigned() = 0;
    virtual void SetZOrderAssigned(bool value) = 0;
    // Moves the one coordinate of point that the edge fixes onto the edge; true when it was already
    // there (or the edge code is not an edge), false when it was moved.
    virtual bool SnapPointToEdge(std::int32_t edge, QPoint& point) = 0;
    // kEdgeLeft, kEdgeRight, kEdgeTop or kEdgeBottom (first match in that order), else kEdgeNone.
    virtual std::int32_t GetEdgeOfPoint(const QPoint& point) = 0;
};

#pragma once
// The faces of a diagram of a model: IWorkSpace (shapes, lines, the default drawing format, the
// page and the diagram operations) and IWorkSpaceRecursive (workspaces that hold sub-workspaces).
// The order of the operations is the layout that every caller and every workspace kind shares:
// add at the end, never reorder.
//
// All coordinates are 32-bit signed integers in tenths of a millimetre, y growing downwards.

#include "model/Base.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <cstdint>

struct IInterfaceList;
struct IQuilLinkObject;
struct IWorkSpaceShape;
struct IWorkSpaceLine;

// The area of a layout: left, top, width and height.
struct TWorkSpaceArea {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// Bits of the font style of workspaces and of their objects.
namespace WorkSpaceFontStyle {
constexpr std::uint32_t Bold = 1;
constexpr std::uint32_t Italic = 2;
constexpr std::uint32_t Underline = 4;
constexpr std::uint32_t StrikeOut = 8;
} // namespace WorkSpaceFontStyle

struct IWorkSpace : virtual IQuilBase {
    ZMR_INTERFACE("{32C22053-7AF8-4A38-81D6-3467D0F8915E}")
    // Index outside the list: the list's index error.
    virtual com::Ptr<IWorkSpaceShape> GetShape(int index) = 0;
    virtual com::Ptr<IWorkSpaceLine> GetLine(int index) = 0;
    // By the diagram object's own id; nil when none.
    virtual com::Ptr<IWorkSpaceShape> FindShapeById(const GUID& id) = 0;
    virtual com::Ptr<IWorkSpaceLine> FindLineById(const GUID& id) = 0;
    // The first in list order that shows the model object with that id; nil when none.
    virtual com::Ptr<IWorkSpaceShape> FindShapeByParentBaseId(const GUID& id) = 0;
    virtual com::Ptr<IWorkSpaceLine> FindLineByParentBaseId(const GUID& id) = 0;
    // A new list of every shape (line) that shows the model object, in list order.
    virtual com::Ptr<IInterfaceList> GetShapesOfObject(const GUID& id) = 0;
    virtual com::Ptr<IInterfaceList> GetLinesOfObject(const GUID& id) = 0;
    // The workspace object type that shows model objects of the type; 0 for none.
    virtual std::int32_t WorkSpaceTypeForObjectType(std::int32_t objectType) = 0;
    virtual int GetShapeCount() = 0;
    virtual int GetLineCount() = 0;
    // A new shape of shapeType for the model object with objectId, recorded as new, placed at
    // (left, top) and announced (message 6).
    virtual com::Ptr<IWorkSpaceShape> AddShapeForObjectAt(std::int32_t left, std::int32_t top,
                                                          std::int32_t shapeType, const GUID& objectId) = 0;
    // The number of shapes (lines) whose own id is id.
    virtual int CountShapesById(const GUID& id) = 0;
    virtual int CountLinesById(const GUID& id) = 0;
    // Every shape (line) that shows the model object sends the object message kind.
    virtual void NotifyShapesOfObject(const GUID& id, std::uint8_t kind) = 0;
    virtual void NotifyLinesOfObject(const GUID& id, std::uint8_t kind) = 0;

    // The default drawing format; plain stores, no undo record and no message.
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
    virtual std::int32_t GetBackgroundColor() = 0;
    virtual void SetBackgroundColor(std::int32_t value) = 0;
    virtual bool GetRecalculateSize() = 0;
    virtual void SetRecalculateSize(bool value) = 0;
    virtual std::int32_t GetFontHeight() = 0;
    virtual void SetFontHeight(std::int32_t value) = 0;

    // A new, initialised shape of the type that shows shownObject and takes the workspace format.
    virtual com::Ptr<IWorkSpaceShape> NewWorkSpaceShape(std::int32_t objectType, IQuilBase* shownObject) = 0;
    // The line of this workspace kind for a model link type, between the two shapes.
    virtual com::Ptr<IWorkSpaceLine> NewWorkSpaceLineForLinkType(std::int32_t linkObjectType,
                                                                 IQuilBase* shape1, IQuilBase* shape2) = 0;
    // A new, initialised line of the type between the shapes (either may be nil); it shows nothing.
    virtual com::Ptr<IWorkSpaceLine> NewWorkSpaceLineOfType(std::int32_t lineType, IQuilBase* shape1,
                                                            IQuilBase* shape2) = 0;
    // The lists themselves, not copies.
    virtual com::Ptr<IQuilList> GetShapes() = 0;
    virtual com::Ptr<IQuilList> GetLines() = 0;
    // Deletes the lines (shapes) that show the model object, the last-listed first.
    virtual void DeleteLinesOfObject(const GUID& objectId) = 0;
    virtual void DeleteShapesOfObject(const GUID& objectId) = 0;
    // The full automatic layout of the workspace kind: layout kind, area width and height, orientation.
    virtual void AutoLayout(std::int32_t kind, std::int32_t width, std::int32_t height,
                            std::int32_t orientation) = 0;
    // AddAllObjects inside one change transaction (messages 14 and 15, 15 also on failure).
    virtual void AddAllObjectsInTransaction(bool replace) = 0;
    // Adds shapes for the model objects that the workspace does not show yet.
    virtual void AddAllObjects(bool replace, const GUID& transactionId) = 0;
    // FillRelationships inside one change transaction.
    virtual void FillRelationshipsInTransaction(IQuilList* shapes) = 0;
    virtual void ClearAllLinePoints() = 0;
    // X in 10..1009, Y in 10..809.
    virtual QPoint GetRandomPosition() = 0;
    // The end of a line was dropped on a shape; end 1 names the line's first end, 0 its second.
    virtual void ReconnectLineEnd(const GUID& lineId, const GUID& shapeId, std::int32_t end) = 0;
    // The page object (paper settings); SetPage replaces it, nil empties the slot.
    virtual com::Ptr<IQuilBase> GetPage() = 0;
    virtual void SetPage(IQuilBase* page) = 0;
    virtual bool GetShadow() = 0;
    virtual void SetShadow(bool value) = 0;
    virtual bool GetFullBackground() = 0;
    virtual void SetFullBackground(bool value) = 0;
    virtual bool GetDisplayLineNames() = 0;
    virtual void SetDisplayLineNames(bool value) = 0;
    virtual bool GetRightAngledLines() = 0;
    virtual void SetRightAngledLines(bool value) = 0;
    virtual bool GetLockPointsInRightAngledMode() = 0;
    virtual void SetLockPointsInRightAngledMode(bool value) = 0;
    virtual bool GetGrid() = 0;
    virtual void SetGrid(bool value) = 0;
    virtual bool GetGridVisible() = 0;
    virtual void SetGridVisible(bool value) = 0;
    virtual std::int32_t GetGridSize() = 0;
    virtual void SetGridSize(std::int32_t value) = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& value) = 0;
    // NewWorkSpaceLineInternal, then the line is initialised and announced (message 6).
    virtual com::Ptr<IWorkSpaceLine> NewWorkSpaceLine(IQuilBase* parentBase, std::int32_t lineObjectType,
                                                      IQuilBase* shape1, IQuilBase* shape2) = 0;
    // A line that shows the link parentBase between shape1 (showing its O1) and shape2 (showing its
    // O2); raises "Line can't be created!" when the shapes do not show the link's ends in that order.
    virtual com::Ptr<IWorkSpaceLine> NewWorkSpaceLineInternal(IQuilBase* parentBase,
                                                              std::int32_t lineObjectType, IQuilBase* shape1,
                                                              IQuilBase* shape2) = 0;
    // Draws the link between the shapes that show its ends; nil when an end is missing or not shown,
    // or when the link is drawn between those shapes already.
    virtual com::Ptr<IWorkSpaceLine> CreateWorkspaceLineByParentobject(IQuilBase* link,
                                                                       std::int32_t lineObjectType) = 0;
    // The smallest x (y) of the drawing; 0 for an empty workspace.
    virtual std::int32_t GetMinLeft() = 0;
    virtual std::int32_t GetMinTop() = 0;
    virtual std::int32_t GetMinLeftPx() = 0;
    virtual std::int32_t GetMinTopPx() = 0;
    virtual std::int32_t GetEndType1() = 0;
    virtual void SetEndType1(std::int32_t value) = 0;
    virtual std::int32_t GetEndType2() = 0;
    virtual void SetEndType2(std::int32_t value) = 0;
    virtual void MiniAutoLayout(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                IQuilList* shapes, std::int32_t mode) = 0;
    virtual void AlphabeticAutoLayout(std::int32_t left, std::int32_t top, std::int32_t width,
                                      std::int32_t height, IQuilList* shapes) = 0;
    // A copy of the workspace with its shapes and connected lines, as one undo step.
    virtual com::Ptr<IWorkSpace> CreateCopy() = 0;
    virtual void ReanchorAllLines() = 0;
    // Whether the drawing covers less than 333,000 square centimetres.
    virtual bool AcceptSizeForGenerateERD() = 0;
    virtual void CompleteWorkSpace(IQuilList* objects, const TWorkSpaceArea& area) = 0;
    // CreateWorkspaceLineByParentobject for a link given as its link face; the new line is
    // initialised but not announced.
    virtual com::Ptr<IWorkSpaceLine> CreateWorkspaceLineByLinkInterface(IQuilLinkObject* link,
                                                                        std::int32_t lineObjectType) = 0;
};

// A workspace that holds sub-workspaces.
struct IWorkSpaceRecursive : virtual IUnknown {
    ZMR_INTERFACE("{0A3173BD-1DB5-4052-AC0D-592E371EFF79}")
    // The list of sub-workspaces itself.
    virtual com::Ptr<IQuilList> GetWorkSpaces() = 0;
    // A new sub-workspace named name (a default name when blank), as one undo step.
    virtual com::Ptr<IWorkSpace> NewSubWorkSpace(const QString& name) = 0;
};

// The notation a diagram is drawn in (0 IE, 1 IDEF1X), answered by the logical and physical
// workspaces.
struct INotationSupport : virtual IUnknown {
    ZMR_INTERFACE("{09086859-4D5A-4F9A-A078-5810E0115DF3}")
    virtual std::int32_t GetNotation() = 0;
};

// The AutoFill switch of a model kind's diagram: with it on, the model adds a shape or line to the
// diagram for every new object of the kind that a diagram shows.
struct IAutoFillSupport : virtual IUnknown {
    ZMR_INTERFACE("{047123B1-4FF5-41D4-ADC8-7FF44359E254}")
    virtual bool GetAutoFill() = 0;
    virtual void SetAutoFill(bool value) = 0;
};

// The position of a line's name label, in 0.1 mm, in the coordinates of the line's points.
struct IWorkSpaceLineNamePositionSupport : virtual IQuilBase {
    ZMR_INTERFACE("{D85D7BA5-E303-4F5A-BCD7-318568D1DE23}")
    virtual QPoint GetNamePosition() = 0;
    virtual void SetNamePosition(const QPoint& position) = 0;
    virtual std::int32_t GetNamePositionX() = 0;
    virtual void SetNamePositionX(std::int32_t value) = 0;
    virtual std::int32_t GetNamePositionY() = 0;
    virtual void SetNamePositionY(std::int32_t value) = 0;
};

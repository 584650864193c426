#pragma once
// A rectangular diagram object on a workspace (the box that shows an entity, a note, an image...):
// position and size in 0.1 mm (y grows downwards, Top is the smaller y), three display switches,
// the lines that end at it, and the geometry lines rely on: containment, nesting, the edge a point
// lies on and snapping a point onto an edge.
//
// The line list holds references only: lines add and remove themselves, and removing a shape
// never deletes its lines through it.

#include "model/CopyManagerIntf.h"
#include "model/workspace/WorkSpaceObject.h"

#include <QPoint>

#include <cstdint>

struct IWorkSpaceShape;

// What a pasted shape needs of the application, which lives above the model.
struct TWorkSpaceShapeServices {
    // The application's paste position of original in the workspace of that id: the original's
    // Left and Top moved by 30 for every copy of it pasted into that workspace, this one included.
    // Empty: pasted shapes stay where the copy put them.
    QPoint (*GetPastePosition)(IWorkSpaceShape* original, const GUID& workSpaceId) = nullptr;
};

TWorkSpaceShapeServices& WorkSpaceShapeServices();

// Script class "WorkSpaceShape", caption "Shape Shortcut".
class TWorkSpaceShapeFactory : public TWorkSpaceObjectFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapeFactory, TWorkSpaceObjectFactory, "WorkSpaceShape")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkSpaceShape : public TWorkSpaceObject,
                        public virtual IWorkSpaceShape,
                        public virtual ICopyExtended,
                        public virtual IWorkSpaceMinPosition {
public:
    TWorkSpaceShape(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceShapeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShape); }

    // --- virtual operations of shapes, in slot order ---
    QString GetShapeText() override;
    bool ContainsPoint(std::int32_t x, std::int32_t y) override;
    bool IsInsideShape(IWorkSpaceShape* other) override;
    bool SnapPointToEdge(std::int32_t edge, QPoint& point) override;
    std::int32_t GetEdgeOfPoint(const QPoint& point) override;

    // --- bounds ---
    std::int32_t GetLeft() override { return FLeft; }
    std::int32_t GetRight() override;
    std::int32_t GetTop() override { return FTop; }
    std::int32_t GetBottom() override;

    // --- IWorkSpaceShape ---
    std::int32_t GetShapeLeft() override { return FLeft; }
    std::int32_t GetShapeTop() override { return FTop; }
    std::int32_t GetWidth() override { return FWidth; }
    std::int32_t GetHeight() override { return FHeight; }
    std::int32_t GetZ() override { return FZ; }
    std::int32_t GetDz() override { return FDz; }
    com::Ptr<IQuilList> GetLineList() override { return FLineList; }
    void SetShapeLeft(std::int32_t value) override { FLeft = value; }
    void SetShapeTop(std::int32_t value) override { FTop = value; }
    void SetWidth(std::int32_t value) override { FWidth = value; }
    void SetHeight(std::int32_t value) override { FHeight = value; }
    void SetZ(std::int32_t value) override { FZ = value; }
    void SetDz(std::int32_t value) override { FDz = value; }
    bool GetRecalculateSize() override { return FRecalculateSize; }
    void SetRecalculateSize(bool value) override { FRecalculateSize = value; }
    std::int32_t GetLeftPx() override { return LoMetricToPixelsX(FLeft); }
    std::int32_t GetTopPx() override { return LoMetricToPixelsY(FTop); }
    std::int32_t GetWidthPx() override { return LoMetricToPixelsX(FWidth); }
    std::int32_t GetHeightPx() override { return LoMetricToPixelsY(FHeight); }
    QString FormatNameWithText(const QString& text) override;
    bool GetShadow() override { return FShadow; }
    void SetShadow(bool value) override { FShadow = value; }
    bool GetFullBackground() override { return FFullBackground; }
    void SetFullBackground(bool value) override { FFullBackground = value; }
    void AssignNestedZOrder() override;
    bool IsZOrderAssigned() override { return FZOrderAssigned; }
    void SetZOrderAssigned(bool value) override { FZOrderAssigned = value; }

    // --- IWorkSpaceMinPosition ---
    std::int32_t GetMinX() override { return FLeft; }
    std::int32_t GetMinY() override { return FTop; }

    // --- ICopyExtended (run on the copy) ---
    // After a top-level copy: indexes the copy by its shown object and, in a model, moves it to the
    // application's paste position together with the two points of each attached line next to it.
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    bool CanBeCopied() override { return true; }

    // --- overrides ---
    // The base assignment, then position, size, z and dz of the source shape.
    void Assign(IQuilBase* source) override;
    // "<shown object's name> : <shape text>"; empty when nothing is shown.
    QString GetName() override { return FormatNameWithText(GetShapeText()); }
    QString GetFormattedName() override;
    void InitNewObject() override;
    void ApplyDefaultValues() override;
    // The base step, then the shape enters its workspace's index by shown object.
    void ConsolidateReferences() override;
    void SetParentBase(IQuilBase* object) override { TWorkSpaceObject::SetParentBase(object); }
    // Appends the line to the line list (no check for duplicates or kind).
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    // Takes the line out of the line list; the inherited unlinking is not run.
    void UnlinkObject(IQuilBase* object) override;
    void TakeWorkSpaceFormat() override;
    void ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace) override;
    void TakeFormatFromObject(IWorkSpaceObject* other) override;

protected:
    friend class TWorkSpaceShapeFactory;

    void* GetInterface(const IID& iid) override;
    // Enters this shape in the workspace's shape list index by shown-object id.
    void IndexByParentBaseId();

    bool FShadow = false;
    bool FFullBackground = false;
    bool FZOrderAssigned = false;
    com::Ptr<IQuilList> FLineList;
    std::int32_t FLeft = 0;
    std::int32_t FTop = 0;
    std::int32_t FZ = 0;
    std::int32_t FWidth = 0;
    std::int32_t FHeight = 0;
    std::int32_t FDz = 0;
    bool FRecalculateSize = false;
};

// The caption of a shape: the shown object's caption, joined by " : " to the shape's own text when
// it has one; empty when the shape shows nothing.
QString ShapeCaption(IWorkSpaceShape* shape);

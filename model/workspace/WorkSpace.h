#pragma once
// TWorkSpace: a diagram of a model. It belongs to a model (the model's list "WorkSpaces") or to a
// workspace that holds sub-workspaces, owns the shapes and lines that show the model's objects, a
// page object with the paper settings, and the default drawing format its shapes and lines follow.
//
// The model kinds derive their workspaces from TWorkSpaceRecursive (or directly from TWorkSpace),
// create and file their own shape and line types first and leave the common ones to TWorkSpace:
//
//     class TPERWorkSpace : public TWorkSpaceRecursive {
//     public:
//         bool IsShapeType(std::int32_t t) override { return t == 2502 || TWorkSpace::IsShapeType(t); }
//         com::Ptr<IQuilBase> CreateNewObjectByFactory(...) override; // own types, then TWorkSpace's
//         void AddChildToList(IQuilBase* object) override;             // own types, then TWorkSpace's
//         ...
//     };

#include "model/ModelObject.h"
#include "model/workspace/WorkSpaceIntf.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <cstdint>

struct IAutoLayoutEngine;
struct IModel;
class TQuilHashList;
class TQuilDoubleHashList;

// What workspaces need of the application above the model layer. Filled at start-up; while a hook
// is empty the workspace answers as noted.
struct TWorkSpaceServices {
    // The first model configuration of the application's "Configs" whose model type is the model's
    // sets the new workspace's defaults. Empty: the class defaults stay.
    void (*ApplyModelConfig)(IWorkSpace* workSpace, IModel* model) = nullptr;
    // The application settings GridSize, GridOn and GridVisible. Empty: 0, off, hidden.
    void (*GetGridSettings)(std::int32_t& gridSize, bool& gridOn, bool& gridVisible) = nullptr;
    // Whether the user allows usage statistics. Empty: no.
    bool (*UsageStatisticsAllowed)() = nullptr;
    // Records the use of a feature with the usage-statistics client. Empty: nothing is recorded.
    void (*RecordFeatureUse)(const QString& feature) = nullptr;
    // A random integer from 0 to bound - 1. Empty: the workspaces' own generator (SeedWorkSpaceRandom).
    std::int32_t (*Random)(std::int32_t bound) = nullptr;
};

TWorkSpaceServices& WorkSpaceServices();
// Restarts the workspaces' own random generator with the seed, so random placement repeats.
void SeedWorkSpaceRandom(std::uint32_t seed);
// A random integer from 0 to bound - 1 from the hook, else from the workspaces' own generator.
std::int32_t WorkSpaceRandomBelow(std::int32_t bound);

// Script class "WorkSpace"; the members are registered in WorkSpaceMembers.cpp.
class TWorkSpaceFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceFactory, TModelObjectFactory, "WorkSpace")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkSpace : public TModelObject, public virtual IWorkSpace {
public:
    TWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TWorkSpace() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpace); }
    QString GetObjectTypeName() override { return QStringLiteral("WorkSpace"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // --- the workspace's own virtual operations ---
    // Whether the object type is one of this workspace kind's shape (line) types. Every kind answers
    // for its own types; the removal of a child asks them.
    virtual bool IsShapeType(std::int32_t objectType) = 0;
    virtual bool IsLineType(std::int32_t objectType) = 0;
    // The operations marked abstract raise "Abstract Error" here; each kind implements those it uses.
    // Adds the lines of the model's relationships among the given shapes. Abstract.
    virtual void FillRelationships(const GUID& transactionId, IQuilList* shapes);
    // Abstract (IWorkSpace).
    void AddAllObjects(bool replace, const GUID& transactionId) override;
    com::Ptr<IWorkSpaceShape> NewWorkSpaceShape(std::int32_t objectType, IQuilBase* shownObject) override;
    com::Ptr<IWorkSpaceLine> NewWorkSpaceLineOfType(std::int32_t lineType, IQuilBase* shape1,
                                                    IQuilBase* shape2) override;
    // Abstract: maps the link type to the kind's line type and creates it by NewWorkSpaceLineOfType.
    com::Ptr<IWorkSpaceLine> NewWorkSpaceLineForLinkType(std::int32_t linkObjectType, IQuilBase* shape1,
                                                         IQuilBase* shape2) override;
    void DeleteShapesOfObject(const GUID& objectId) override;
    void DeleteLinesOfObject(const GUID& objectId) override;
    // Abstract.
    void AutoLayout(std::int32_t kind, std::int32_t width, std::int32_t height,
                    std::int32_t orientation) override;
    void AddAllObjectsInTransaction(bool replace) override;
    void FillRelationshipsInTransaction(IQuilList* shapes) override;
    // Nothing here; the physical workspace reattaches relationships.
    void ReconnectLineEnd(const GUID& lineId, const GUID& shapeId, std::int32_t end) override {}
    std::int32_t WorkSpaceTypeForObjectType(std::int32_t objectType) override;
    // The layout operations (WorkSpaceLayout.cpp). Each layout is one undo step and one batch of
    // diagram notices; the engines come from AutoLayoutServices(), and without one nothing moves.
    // The tree layout of the shapes in the area; mode 0 then routes their lines top-down, 1
    // left-right, anything else leaves the lines without points.
    void MiniAutoLayout(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                        IQuilList* shapes, std::int32_t mode) override;
    void AlphabeticAutoLayout(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                              IQuilList* shapes) override;
    // The layout of MiniAutoLayout with the given engine, as one undo step with the caption.
    void LayoutShapes(IAutoLayoutEngine* engine, const TWorkSpaceArea& area, IQuilList* shapes, std::int32_t mode,
                      const QString& caption);
    // Shapes and lines for the model objects, the new shapes laid out top-down in the area.
    void CompleteWorkSpace(IQuilList* objects, const TWorkSpaceArea& area) override;
    // Routes the lines of the shapes (all shapes of the workspace without a list) by the line tree
    // of that orientation; no undo step of their own, the layout that calls them has one.
    void ArrangeLinesTopDown(IQuilList* shapes);
    void ArrangeLinesTopDown();
    void ArrangeLinesLeftRight(IQuilList* shapes);
    void ArrangeLinesLeftRight();
    // The workspace object type that shows the object; 0 here, isShape untouched.
    virtual std::int32_t GetWorkSpaceObjectTypeFor(IQuilBase* object, bool& isShape);

    // --- inherited operations ---
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    void UnlinkObject(IQuilBase* object) override;
    void AssignOwnedLists(IQuilBase* source) override;
    void BeforeAssignFrom(IQuilBase* source) override;
    void InitNewObject() override;
    void BeforeChange(std::uint8_t kind) override;
    void Remove(IQuilBase* sender) override;

    // --- IWorkSpace ---
    com::Ptr<IWorkSpaceShape> GetShape(int index) override;
    com::Ptr<IWorkSpaceLine> GetLine(int index) override;
    com::Ptr<IWorkSpaceShape> FindShapeById(const GUID& id) override;
    com::Ptr<IWorkSpaceLine> FindLineById(const GUID& id) override;
    com::Ptr<IWorkSpaceShape> FindShapeByParentBaseId(const GUID& id) override;
    com::Ptr<IWorkSpaceLine> FindLineByParentBaseId(const GUID& id) override;
    com::Ptr<IInterfaceList> GetShapesOfObject(const GUID& id) override;
    com::Ptr<IInterfaceList> GetLinesOfObject(const GUID& id) override;
    int GetShapeCount() override;
    int GetLineCount() override;
    com::Ptr<IWorkSpaceShape> AddShapeForObjectAt(std::int32_t left, std::int32_t top, std::int32_t shapeType,
                                                  const GUID& objectId) override;
    int CountShapesById(const GUID& id) override;
    int CountLinesById(const GUID& id) override;
    void NotifyShapesOfObject(const GUID& id, std::uint8_t kind) override;
    void NotifyLinesOfObject(const GUID& id, std::uint8_t kind) override;

    std::int32_t GetPenWidth() override { return FPenWidth; }
    void SetPenWidth(std::int32_t value) override { FPenWidth = value; }
    std::int32_t GetPenColor() override { return FPenColor; }
    void SetPenColor(std::int32_t value) override { FPenColor = value; }
    std::int32_t GetBrushColor() override { return FBrushColor; }
    void SetBrushColor(std::int32_t value) override { FBrushColor = value; }
    std::int32_t GetFontCharset() override { return FFontCharset; }
    void SetFontCharset(std::int32_t value) override { FFontCharset = value; }
    std::int32_t GetFontColor() override { return FFontColor; }
    void SetFontColor(std::int32_t value) override { FFontColor = value; }
    QByteArray GetFontName() override { return FFontName; }
    void SetFontName(const QByteArray& value) override { FFontName = value; }
    std::uint32_t GetFontStyle() override { return FFontStyle; }
    void SetFontStyle(std::uint32_t value) override { FFontStyle = value; }
    bool GetFontBold() override { return HasStyle(WorkSpaceFontStyle::Bold); }
    void SetFontBold(bool value) override { SetStyle(WorkSpaceFontStyle::Bold, value); }
    bool GetFontItalic() override { return HasStyle(WorkSpaceFontStyle::Italic); }
    void SetFontItalic(bool value) override { SetStyle(WorkSpaceFontStyle::Italic, value); }
    bool GetFontUnderline() override { return HasStyle(WorkSpaceFontStyle::Underline); }
    void SetFontUnderline(bool value) override { SetStyle(WorkSpaceFontStyle::Underline, value); }
    bool GetFontStrikeOut() override { return HasStyle(WorkSpaceFontStyle::StrikeOut); }
    void SetFontStrikeOut(bool value) override { SetStyle(WorkSpaceFontStyle::StrikeOut, value); }
    std::int32_t GetBackgroundColor() override { return FBackgroundColor; }
    void SetBackgroundColor(std::int32_t value) override { FBackgroundColor = value; }
    bool GetRecalculateSize() override { return FRecalculateSize; }
    void SetRecalculateSize(bool value) override { FRecalculateSize = value; }
    std::int32_t GetFontHeight() override { return FFontHeight; }
    void SetFontHeight(std::int32_t value) override { FFontHeight = value; }

    com::Ptr<IQuilList> GetShapes() override;
    com::Ptr<IQuilList> GetLines() override;
    void ClearAllLinePoints() override;
    QPoint GetRandomPosition() override;
    com::Ptr<IQuilBase> GetPage() override;
    void SetPage(IQuilBase* page) override;
    bool GetShadow() override { return FShadow; }
    void SetShadow(bool value) override { FShadow = value; }
    bool GetFullBackground() override { return FFullBackground; }
    void SetFullBackground(bool value) override { FFullBackground = value; }
    bool GetDisplayLineNames() override { return FDisplayLineNames; }
    void SetDisplayLineNames(bool value) override { FDisplayLineNames = value; }
    bool GetRightAngledLines() override { return FRightAngledLines; }
    void SetRightAngledLines(bool value) override { FRightAngledLines = value; }
    bool GetLockPointsInRightAngledMode() override { return FLockPointsInRightAngledMode; }
    void SetLockPointsInRightAngledMode(bool value) override { FLockPointsInRightAngledMode = value; }
    bool GetGrid() override { return FGrid; }
    void SetGrid(bool value) override { FGrid = value; }
    bool GetGridVisible() override { return FGridVisible; }
    void SetGridVisible(bool value) override { FGridVisible = value; }
    std::int32_t GetGridSize() override { return FGridSize; }
    void SetGridSize(std::int32_t value) override { FGridSize = value; }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& value) override { FDescription = value; }
    com::Ptr<IWorkSpaceLine> NewWorkSpaceLine(IQuilBase* parentBase, std::int32_t lineObjectType,
                                              IQuilBase* shape1, IQuilBase* shape2) override;
    com::Ptr<IWorkSpaceLine> NewWorkSpaceLineInternal(IQuilBase* parentBase, std::int32_t lineObjectType,
                                                      IQuilBase* shape1, IQuilBase* shape2) override;
    com::Ptr<IWorkSpaceLine> CreateWorkspaceLineByParentobject(IQuilBase* link,
                                                               std::int32_t lineObjectType) override;
    std::int32_t GetMinLeft() override;
    std::int32_t GetMinTop() override;
    std::int32_t GetMinLeftPx() override;
    std::int32_t GetMinTopPx() override;
    std::int32_t GetEndType1() override { return FEndType1; }
    void SetEndType1(std::int32_t value) override { FEndType1 = value; }
    std::int32_t GetEndType2() override { return FEndType2; }
    void SetEndType2(std::int32_t value) override { FEndType2 = value; }
    com::Ptr<IWorkSpace> CreateCopy() override;
    void ReanchorAllLines() override;
    bool AcceptSizeForGenerateERD() override;
    com::Ptr<IWorkSpaceLine> CreateWorkspaceLineByLinkInterface(IQuilLinkObject* link,
                                                                std::int32_t lineObjectType) override;

protected:
    void* GetInterface(const IID& iid) override;

    // Copies every shape of this workspace into target, then every line (CreateCopy).
    void CopyShapesInto(IWorkSpace* target);
    void CopyLinesInto(IWorkSpace* target);
    // The shared part of the two line operations by link: the two end shapes when the link can be
    // drawn and is not drawn between them yet.
    bool FindUndrawnLinkShapes(IQuilLinkObject* link, com::Ptr<IWorkSpaceShape>& shape1,
                               com::Ptr<IWorkSpaceShape>& shape2);
    // Removes every object of list, the last first, that no workspace of the model shows (run by
    // Remove for the diagram-only common objects). Sub-workspaces are searched too.
    void RemoveUnshownDiagramObjects(IQuilList* list, IQuilBase* model);
    // The model the workspace belongs to: its root when that is a model.
    com::Ptr<IQuilBase> OwningModel();

    bool HasStyle(std::uint32_t flag) const { return (FFontStyle & flag) != 0; }
    void SetStyle(std::uint32_t flag, bool on)
    {
        FFontStyle = on ? (FFontStyle | flag) : (FFontStyle & ~flag);
    }

    int FPageSlot = -1;
    bool FDisplayLineNames = false;
    bool FLockPointsInRightAngledMode = false;
    std::int32_t FBrushColor = 0xFFFFFF;
    std::int32_t FFontColor = 0;
    std::int32_t FFontCharset = 238;
    QByteArray FFontName = "Arial";
    std::uint32_t FFontStyle = 0;
    std::int32_t FPenColor = 0;
    std::int32_t FPenWidth = 1;
    std::int32_t FBackgroundColor = static_cast<std::int32_t>(0xFF00000F);
    bool FRecalculateSize = false;
    bool FFullBackground = false;
    bool FShadow = false;
    std::int32_t FFontHeight = -28;
    bool FRightAngledLines = false;
    bool FGrid = false;
    bool FGridVisible = false;
    std::int32_t FGridSize = 0;
    QString FDescription;
    std::int32_t FEndType1 = 0;
    std::int32_t FEndType2 = 0;
    com::Ptr<TQuilDoubleHashList> FShapeList;
    com::Ptr<TQuilHashList> FLineList;
};

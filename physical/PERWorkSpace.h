#pragma once
// A diagram of a physical model (object type 2501), a workspace that holds sub-workspaces. It keeps
// the display options that its entity shapes copy, the notation and the AutoFill switch (with it
// on, the model adds a shape or line here for every new table, view, materialized view,
// relationship and view relationship); it maps the physical object types to diagram objects, fills
// itself (all model objects, the relationship lines among given shapes, the parents and children
// of an entity), lays itself out through the layout engines and moves relationship ends.

#include "model/workspace/ModelWorkSpace.h"
#include "physical/PERWorkSpaceIntf.h"

#include <QList>

// Script class "PERWorkSpace" (script class name "Workspace").
class TPERWorkSpaceFactory : public TWorkSpaceRecursiveFactory {
    ZMR_QUILAO_FACTORY(TPERWorkSpaceFactory, TWorkSpaceRecursiveFactory, "PERWorkSpace")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The physical diagram types: table, view and materialized-view shapes, relationship and
// view-relationship lines.
std::span<const TWorkSpaceDiagramType> PERDiagramTypes();

class TPERWorkSpace : public TModelWorkSpace,
                      public virtual INotationSupport,
                      public virtual IAutoFillSupport,
                      public virtual IPERWorkSpace {
public:
    TPERWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERWorkSpaceFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERWorkSpace); }
    std::int32_t GetObjectType() override { return 2501; }
    QString GetObjectTypeName() override { return QStringLiteral("Workspace"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Workspace"); }

    // --- children ---
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // "DisplayKeyMark" and "DisplayNotNullMark" clear to true.
    void ClearPropertyValue(IQuilAOProperty* property) override;

    // --- the workspace kind ---
    std::span<const TWorkSpaceDiagramType> DiagramTypes() override { return PERDiagramTypes(); }
    // Note lines, relationships (2004, 2021) and view relationships; any other link type raises
    // the cannot-create error.
    com::Ptr<IWorkSpaceLine> NewWorkSpaceLineForLinkType(std::int32_t linkObjectType, IQuilBase* shape1,
                                                         IQuilBase* shape2) override;
    // Shapes at random places for the tables, views and materialized views not shown yet, then
    // their relationship lines, as one undo step.
    void AddAllObjects(bool replace, const GUID& transactionId) override;
    // The lines of the relationships and view relationships not drawn yet whose ends are both shown
    // and one of them by a given shape (nil: any shape); two or more given shapes are laid out.
    void FillRelationships(const GUID& transactionId, IQuilList* shapes) override;
    // end 0 moves the child end, 1 the parent end, of the relationship line onto the entity shape.
    void ReconnectLineEnd(const GUID& lineId, const GUID& shapeId, std::int32_t end) override;
    void MoveRelationEnd(const GUID& lineId, const GUID& shapeId, std::int32_t end);

    // The row of new shapes next to an anchor shape: above (or below) it, centred on it, one anchor
    // width apart, kept inside the diagram area as far as it goes.
    static void PlaceCompletionRow(IWorkSpaceShape* anchor, const QList<IWorkSpaceShape*>& shapes, bool above,
                                   bool nested);
    // The width (height) of the diagram area: 25000 screen pixels in 0.1 mm.
    static std::int32_t DiagramExtentX();
    static std::int32_t DiagramExtentY();

    // --- INotationSupport, IPERWorkSpace ---
    bool GetDisplayIndexes() override { return FDisplayIndexes; }
    void SetDisplayIndexes(bool value) override { FDisplayIndexes = value; }
    bool GetAlignInColumns() override { return FAlignInColumns; }
    void SetAlignInColumns(bool value) override { FAlignInColumns = value; }
    bool GetAutoFill() override { return FAutoFill; }
    void SetAutoFill(bool value) override { FAutoFill = value; }
    bool GetDisplayTypes() override { return FDisplayTypes; }
    void SetDisplayTypes(bool value) override { FDisplayTypes = value; }
    std::int32_t GetDisplayMode() override { return FDisplayMode; }
    void SetDisplayMode(std::int32_t value) override { FDisplayMode = value; }
    std::int32_t GetNotation() override { return FNotation; }
    void SetNotation(std::int32_t value) override { FNotation = value; }
    bool GetDisplayGraphicalKeys() override { return FDisplayGraphicalKeys; }
    void SetDisplayGraphicalKeys(bool value) override { FDisplayGraphicalKeys = value; }
    bool GetDisplayDictTypesAsDataTypes() override { return FDisplayDictTypesAsDataTypes; }
    void SetDisplayDictTypesAsDataTypes(bool value) override { FDisplayDictTypesAsDataTypes = value; }
    void CompleteParentEntities(IWorkSpaceShape* shape, bool nested, bool announce) override;
    void CompleteChildEntities(IWorkSpaceShape* shape, bool nested, bool announce) override;
    void CompleteChildAndParentEntities(IWorkSpaceShape* shape) override;
    void MoveRelationEndWithKey(const GUID& lineId, const GUID& shapeId, std::int32_t end,
                                IUnknown* key) override;
    void ReconnectLineEndInModel(const GUID& lineId, const GUID& shapeId, IUnknown* context,
                                 std::int32_t end) override;
    void SetGradient(bool value) override { FGradient = value; }
    bool GetGradient() override { return FGradient; }
    bool GetDisplayNotNullMark() override { return FDisplayNotNullMark; }
    void SetDisplayNotNullMark(bool value) override { FDisplayNotNullMark = value; }
    bool GetDisplayKeyMark() override { return FDisplayKeyMark; }
    void SetDisplayKeyMark(bool value) override { FDisplayKeyMark = value; }

protected:
    void* GetInterface(const IID& iid) override;

protected:
    QString AutoLayoutCaption() override { return QStringLiteral("Autolayout"); }
    // Through the model's message sender only.
    void AnnounceInTransaction(IQuilBase* object, const GUID& transactionId) override;

private:
    // The parents (children) of the shown entity with their relationships.
    void CompleteEntities(IWorkSpaceShape* shape, bool nested, bool announce, bool parents);
    void AnnounceWorkSpaceBatch();

    bool FAlignInColumns = false;
    bool FDisplayGraphicalKeys = false;
    bool FDisplayIndexes = false;
    bool FAutoFill = false;
    bool FDisplayTypes = false;
    std::int32_t FDisplayMode = 0;
    std::int32_t FNotation = 0;
    bool FDisplayDictTypesAsDataTypes = false;
    bool FGradient = false;
    bool FDisplayNotNullMark = true;
    bool FDisplayKeyMark = true;
};

// Registers the workspace, its shapes and its lines with the physical classes by object type.
void RegisterPERWorkSpaceClasses();

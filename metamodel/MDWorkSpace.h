#pragma once
// The diagrams of a metamodel: the workspace (3501) with class shapes (3502), association lines
// (3503) and generalization lines (3504). While AutoFill is set it receives every class and link
// created elsewhere in the model; its display mode and data-type display are the defaults its class
// shapes follow until a shape has values of its own.

#include "metamodel/MDIntf.h"
#include "model/Category.h"
#include "model/workspace/WorkSpace.h"
#include "model/workspace/WorkSpaceLine.h"
#include "model/workspace/WorkSpaceShape.h"

// Script class "MDWorkSpace".
class TMDWorkSpaceFactory : public TWorkSpaceFactory {
    ZMR_QUILAO_FACTORY(TMDWorkSpaceFactory, TWorkSpaceFactory, "MDWorkSpace")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDWorkSpace : public TWorkSpace, public virtual IMDWorkSpace {
public:
    TMDWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDWorkSpaceFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDWorkSpace); }
    std::int32_t GetObjectType() override { return MDObjectType::WorkSpace; }
    QString GetObjectTypeName() override { return QStringLiteral("Workspace"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Workspace"); }

    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    bool IsShapeType(std::int32_t objectType) override;
    bool IsLineType(std::int32_t objectType) override;
    std::int32_t WorkSpaceTypeForObjectType(std::int32_t objectType) override;
    std::int32_t GetWorkSpaceObjectTypeFor(IQuilBase* object, bool& isShape) override;
    com::Ptr<IWorkSpaceLine> NewWorkSpaceLineForLinkType(std::int32_t linkObjectType, IQuilBase* shape1,
                                                         IQuilBase* shape2) override;
    // Shapes for every class (replace: after emptying the diagram) at random points from 100 to
    // 899; then the lines of every link whose two classes are shown.
    void AddAllObjects(bool replace, const GUID& transactionId) override;
    void FillRelationships(const GUID& transactionId, IQuilList* shapes) override;
    // Lines for the associations and generalizations between shown classes that have none here.
    void AddMissingLines(const GUID& transactionId);
    void AutoLayout(std::int32_t kind, std::int32_t width, std::int32_t height,
                    std::int32_t lineMode) override;

    // --- IMDWorkSpace ---
    std::int32_t GetDisplayMode() override { return FDisplayMode; }
    void SetDisplayMode(std::int32_t value) override { FDisplayMode = value; }
    bool GetDisplayDataTypes() override { return FDisplayDataTypes; }
    void SetDisplayDataTypes(bool value) override { FDisplayDataTypes = value; }
    bool GetAutoFill() override { return FAutoFill; }
    void SetAutoFill(bool value) override;
    // The flag alone, as the script member stores it.
    void StoreAutoFill(bool value) { FAutoFill = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    void AddLinkLines(IQuilList* links, std::int32_t lineType, const GUID& transactionId);

    std::int32_t FDisplayMode = 4;
    bool FDisplayDataTypes = false;
    bool FAutoFill = true;
};

// Script class "WorkSpaceShapeMDClass".
class TWorkSpaceShapeMDClassFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapeMDClassFactory, TWorkSpaceShapeFactory, "WorkSpaceShapeMDClass")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkSpaceShapeMDClass : public TWorkSpaceShape, public virtual IWorkSpaceShapeCategory {
public:
    using TWorkSpaceShape::TWorkSpaceShape;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceShapeMDClassFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapeMDClass); }
    std::int32_t GetObjectType() override { return MDObjectType::ShapeClass; }
    QString GetObjectTypeName() override { return QStringLiteral("Class Shortcut"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The class's category colour when it has a category.
    std::int32_t GetBrushColor() override;
    // A display value equal to the workspace's follows the workspace's change.
    void ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace) override;
    GUID GetCategoryId() override;

    std::int32_t GetDisplayMode() { return FDisplayMode; }
    void SetDisplayMode(std::int32_t value) { FDisplayMode = value; }
    bool GetDisplayDataTypes() { return FDisplayDataTypes; }
    void SetDisplayDataTypes(bool value) { FDisplayDataTypes = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    bool FDisplayDataTypes = false;
    std::int32_t FDisplayMode = 4;
};

// The association and generalization lines keep their parents' script class.
class TWorkSpaceLineMDAssociation : public TWorkSpaceLine {
public:
    using TWorkSpaceLine::TWorkSpaceLine;
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceLineMDAssociation); }
    std::int32_t GetObjectType() override { return MDObjectType::LineAssociation; }
    QString GetObjectTypeName() override { return QStringLiteral("Association Shortcut"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

class TWorkSpaceLineMDGeneralization : public TWorkSpaceLine {
public:
    using TWorkSpaceLine::TWorkSpaceLine;
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceLineMDGeneralization); }
    std::int32_t GetObjectType() override { return MDObjectType::LineGeneralization; }
    QString GetObjectTypeName() override { return QStringLiteral("Generalization Shortcut"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

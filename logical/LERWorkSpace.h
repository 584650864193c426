#pragma once
// A diagram of a logical model (object type 4501), a workspace that holds sub-workspaces. It keeps
// the display settings its new entity shapes copy, the notation and the AutoFill switch (with it on,
// the model adds a shape or line here for every new entity, inheritance, relationship and
// inheritance link); it maps the logical object types to diagram objects and fills itself: all
// model objects, the relationships among given shapes, a selection with its links, an inheritance
// shape on demand; and it drives the layout engines over the whole diagram.

#include "logical/LERIntf.h"
#include "model/workspace/ModelWorkSpace.h"

// Script class "LERWorkSpace", caption "Workspace".
class TLERWorkSpaceFactory : public TWorkSpaceRecursiveFactory {
    ZMR_QUILAO_FACTORY(TLERWorkSpaceFactory, TWorkSpaceRecursiveFactory, "LERWorkSpace")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The logical diagram types: entity and inheritance shapes, relationship and inheritance-link lines.
std::span<const TWorkSpaceDiagramType> LERDiagramTypes();

class TLERWorkSpace : public TModelWorkSpace,
                      public virtual INotationSupport,
                      public virtual IAutoFillSupport,
                      public virtual ILERWorkSpace {
public:
    TLERWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERWorkSpaceFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERWorkSpace); }
    std::int32_t GetObjectType() override { return LERObjectType::WorkSpace; }
    QString GetObjectTypeName() override { return QStringLiteral("Workspace"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Workspace"); }

    // --- children ---
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void ClearPropertyValue(IQuilAOProperty* property) override;
    // The inheritance shapes go last, so they are removed before the entity shapes.
    void Remove(IQuilBase* sender) override;

    // --- the workspace kind ---
    std::span<const TWorkSpaceDiagramType> DiagramTypes() override { return LERDiagramTypes(); }
    com::Ptr<IWorkSpaceLine> NewWorkSpaceLineForLinkType(std::int32_t linkObjectType, IQuilBase* shape1,
                                                         IQuilBase* shape2) override;
    // Shapes for the entities and inheritances and lines for the relationships and inheritance
    // links that the workspace does not show yet (replace: after deleting every shape and line), as
    // one undo step.
    void AddAllObjects(bool replace, const GUID& transactionId) override;
    // The lines of the relationships and links, and the inheritance shapes, that the given shapes
    // (nil: all) bring in; two or more given shapes are laid out in 300 by 300 at the first.
    void FillRelationships(const GUID& transactionId, IQuilList* shapes) override;
    // Inheritances among the objects bring their links along.
    void CompleteWorkSpace(IQuilList* objects, const TWorkSpaceArea& area) override;
    // The inheritance's shape between its parent's and its first child's shapes, with its lines.
    com::Ptr<IWorkSpaceShape> CreateInheritanceShape(ILERInheritance* inheritance);
    com::Ptr<IWorkSpaceLine> CreateChildInheritanceLine(ILERInheritanceChildLink* link);

    // --- ILERWorkSpace ---
    bool GetAlign() override { return FAlign; }
    bool GetDisplayDataType() override { return FDisplayDataType; }
    bool GetGraphicalKey() override { return FGraphicalKey; }
    std::uint8_t GetDisplayMode() override { return FDisplayMode; }
    bool GetDisplayDomainName() override { return FDisplayDomainName; }
    bool GetAutoFill() override { return FAutoFill; }
    void SetAlign(bool value) override { FAlign = value; }
    void SetDisplayDataType(bool value) override { FDisplayDataType = value; }
    void SetGraphicalKey(bool value) override { FGraphicalKey = value; }
    void SetDisplayMode(std::int32_t value) override;
    void SetDisplayDomainName(bool value) override { FDisplayDomainName = value; }
    void SetAutoFill(bool value) override { FAutoFill = value; }
    std::int32_t GetNotation() override { return FNotation; }
    void SetNotation(std::int32_t value) override { FNotation = value; }
    bool GetGradient() override { return FGradient; }
    void SetGradient(bool value) override { FGradient = value; }
    bool GetDisplayMandatoryMark() override { return FDisplayMandatoryMark; }
    void SetDisplayMandatoryMark(bool value) override { FDisplayMandatoryMark = value; }
    bool GetDisplayUniqueIdentifierMark() override { return FDisplayUniqueIdentifierMark; }
    void SetDisplayUniqueIdentifierMark(bool value) override { FDisplayUniqueIdentifierMark = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<ILERModel> Model();

    bool FAlign = false;
    bool FDisplayDataType = false;
    bool FGraphicalKey = false;
    std::uint8_t FDisplayMode = 1;
    bool FDisplayDomainName = false;
    bool FAutoFill = false;
    std::int32_t FNotation = 0;
    bool FGradient = false;
    bool FDisplayUniqueIdentifierMark = true;
    bool FDisplayMandatoryMark = true;
};

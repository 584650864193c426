#pragma once
// The shapes of a logical workspace: the entity shape (4502), which carries display settings of its
// own that start as copies of its workspace's and follow the workspace's format changes, and the
// inheritance shape (4504). Both answer their caption from the object they show; the entity shape
// answers its colour and category id from the entity's category.

#include "logical/LERIntf.h"
#include "model/Category.h"
#include "model/workspace/WorkSpaceShape.h"

// Clearing one of the two mark settings of a workspace or an entity shape sets it: true when the
// property is one of them (and the setting was set).
bool ClearMarkSetting(IQuilAOProperty* property, bool& uniqueIdentifierMark, bool& mandatoryMark);

// Script class "LERWorkSpaceShapeEntity", caption "Entity Shortcut".
class TLERWorkSpaceShapeEntityFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TLERWorkSpaceShapeEntityFactory, TWorkSpaceShapeFactory, "LERWorkSpaceShapeEntity")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERWorkSpaceShapeEntity : public TWorkSpaceShape,
                                 public virtual ICaptionSupport,
                                 public virtual IWorkSpaceShapeCategory,
                                 public virtual ILERWorkSpaceShapeEntity {
public:
    using TWorkSpaceShape::TWorkSpaceShape;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERWorkSpaceShapeEntityFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERWorkSpaceShapeEntity); }
    std::int32_t GetObjectType() override { return LERObjectType::ShapeEntity; }
    QString GetObjectTypeName() override { return QStringLiteral("Entity Shortcut"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The base step, then the display settings of the owning workspace.
    void InitNewObject() override;
    // "DisplayUniqueIdentifierMark" and "DisplayMandatoryMark" clear to true.
    void ClearPropertyValue(IQuilAOProperty* property) override;
    // The entity's category colour when it has a category.
    std::int32_t GetBrushColor() override;
    // A display value equal to the workspace's makes the shape follow the change.
    void BeforeWorkSpaceFormatChange(IWorkSpace* newWorkSpace, bool force) override;
    void ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace) override;
    // The base format and six display settings of another entity shape; the two marks stay.
    void TakeFormatFromObject(IWorkSpaceObject* other) override;

    // --- ICaptionSupport: from the shown entity; setting is ignored ---
    QString GetCaption() override;
    void SetCaption(const QString&) override {}
    // --- IWorkSpaceShapeCategory ---
    GUID GetCategoryId() override;

    // --- ILERWorkSpaceShapeEntity ---
    void SetDisplayDataType(bool value) override { FDisplayDataType = value; }
    bool GetDisplayDataType() override { return FDisplayDataType; }
    void SetGraphicalKey(bool value) override { FGraphicalKey = value; }
    bool GetGraphicalKey() override { return FGraphicalKey; }
    void SetAlign(bool value) override { FAlign = value; }
    bool GetAlign() override { return FAlign; }
    void SetDisplayMode(std::uint8_t value) override { FDisplayMode = value; }
    std::uint8_t GetDisplayMode() override { return FDisplayMode; }
    void SetDisplayDomainName(bool value) override { FDisplayDomainName = value; }
    bool GetDisplayDomainName() override { return FDisplayDomainName; }
    void SetGradient(bool value) override { FGradient = value; }
    bool GetGradient() override { return FGradient; }
    bool GetDisplayMandatoryMark() override { return FDisplayMandatoryMark; }
    void SetDisplayMandatoryMark(bool value) override { FDisplayMandatoryMark = value; }
    bool GetDisplayUniqueIdentifierMark() override { return FDisplayUniqueIdentifierMark; }
    void SetDisplayUniqueIdentifierMark(bool value) override { FDisplayUniqueIdentifierMark = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    bool FDisplayDataType = false;
    std::uint8_t FDisplayMode = 0;
    bool FAlign = false;
    bool FGraphicalKey = false;
    bool FDisplayDomainName = false;
    bool FGradient = false;
    bool FDisplayUniqueIdentifierMark = true;
    bool FDisplayMandatoryMark = true;
};

// Script class "ILERWorkSpaceShapeInheritance", caption "Inheritance Shortcut".
class TLERWorkSpaceShapeInheritanceFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TLERWorkSpaceShapeInheritanceFactory, TWorkSpaceShapeFactory,
                       "ILERWorkSpaceShapeInheritance")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERWorkSpaceShapeInheritance : public TWorkSpaceShape,
                                      public virtual ICaptionSupport,
                                      public virtual ILERWorkSpaceShapeInheritance {
public:
    using TWorkSpaceShape::TWorkSpaceShape;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERWorkSpaceShapeInheritanceFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERWorkSpaceShapeInheritance); }
    std::int32_t GetObjectType() override { return LERObjectType::ShapeInheritance; }
    QString GetObjectTypeName() override { return QStringLiteral("Inheritance Shortcut"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QString GetCaption() override;
    void SetCaption(const QString&) override {}

protected:
    void* GetInterface(const IID& iid) override;
};

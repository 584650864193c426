#pragma once
// Partial form definitions (object type 102): user-form components that a package adds to an
// existing form, which it names by the form's GUID. Only the data item lives here; the components
// come from the form designer.

#include "core/BaseList.h"
#include "packages/items/PackageLoadableItem.h"

struct IPartialFormDef : virtual IPackageLoadableItem {
    ZMR_INTERFACE("{FAB8BC1E-87C2-4811-89AE-4EB448E2A032}")
    virtual GUID GetFormId() = 0;
    virtual void SetFormId(const GUID& id) = 0;
    virtual com::Ptr<IQuilList> GetComponents() = 0;
    // Replaces the list object.
    virtual void SetComponents(IQuilList* components) = 0;
    // The GUID of the owning package; null without one.
    virtual GUID GetPackageId() = 0;
    // True when a component of that id was taken out.
    virtual bool RemoveComponent(const GUID& id) = 0;
    // A new list of the components of that name.
    virtual com::Ptr<IQuilList> FindComponentsByName(const QString& name) = 0;
};

class TPartialFormDefFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TPartialFormDefFactory, TBaseFactory, "PartialFormDefinition")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPartialFormDef : public TPackageLoadableItem, public virtual IPartialFormDef {
public:
    TPartialFormDef(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPartialFormDefFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::PartialFormDef; }
    QString GetObjectTypeName() override { return QStringLiteral("Partial Form Definition"); }
    QString GetDefaultObjectName() override { return QStringLiteral("PartialFormDefinition"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TPartialFormDef); }

    GUID GetFormId() override { return FFormId; }
    void SetFormId(const GUID& id) override { FFormId = id; }
    com::Ptr<IQuilList> GetComponents() override;
    void SetComponents(IQuilList* components) override;
    GUID GetPackageId() override;
    bool RemoveComponent(const GUID& id) override;
    com::Ptr<IQuilList> FindComponentsByName(const QString& name) override;

protected:
    void* GetInterface(const IID& iid) override;

    GUID FFormId;
    com::Ptr<IQuilList> FComponents;
};

// The class package files make for object type 102.
class TPartialFormDefXML : public TPartialFormDef {
public:
    using TPartialFormDef::TPartialFormDef;
    std::int64_t GetInstanceSize() override { return sizeof(TPartialFormDefXML); }
};

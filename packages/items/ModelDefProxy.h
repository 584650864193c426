#pragma once
// The placeholder for a model definition that no package provides: models built on a missing
// definition still open, and everything asked of the definition answers "nothing". Its creator
// names it "Unknown Model Definition [{id}]" (ModelDefProxyName).

#include "packages/items/ModelDef.h"

#include <cstdint>

class TModelDefProxyFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TModelDefProxyFactory, TBaseFactory, "ModelDefinitionProxy")
};

class TModelDefProxy : public TBase, public virtual IPackageModelDef, public virtual IModelDefInternal {
public:
    using TBase::TBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TModelDefProxyFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::ModelDefPlaceholder; }
    QString GetObjectTypeName() override { return QStringLiteral("Model Definition Placeholder"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TModelDefProxy); }

    // --- IModelDef ---
    GUID GetId() override { return TBase::GetId(); }
    QString GetName() override { return TBase::GetName(); }
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override { return TBase::FindObjectById(id); }
    QByteArray GetAbbrev() override { return QByteArray(); }

    // --- IPackageLoadableItem ---
    bool IsLoaded() override { return false; }
    void Load() override {}
    bool GetOpenedReadOnly() override { return false; }
    bool Differs(IPackageLoadableItem*) override { return false; }
    bool IsReadOnly() override { return false; }

    // --- IPackageModelDef ---
    void EnsureLoaded() override {}
    void LoadSettings() override {}
    bool IsPlaceholder() override { return true; }
    QString GetKindCaption() override { return QStringLiteral("Model proxy"); }
    com::Ptr<IQuilBase> GetDatabaseType() override { return nullptr; }
    void SetDatabaseType(IQuilBase*) override {}
    // The placeholder keeps a class structure of its own, but no selection.
    com::Ptr<IClassDefStruct> GetClassDefStruct() override { return FClassDefStruct; }
    void SetClassDefStruct(IClassDefStruct* value) override;
    com::Ptr<IClassDefStruct> GetSelectedClassDefStruct() override { return nullptr; }
    void SetSelectedClassDefStruct(IClassDefStruct*) override {}
    QString GetCaption() override { return QString(); }
    void SetCaption(const QString&) override {}
    void LoadPackages() override {}

    // --- IModelDefInternal ---
    bool IsDatabaseTypeUnresolved() override { return false; }

    void ReleaseReferences() override;

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IClassDefStruct> FClassDefStruct;
};

// "Unknown Model Definition [{id}]".
QString ModelDefProxyName(const GUID& id);
// A placeholder of that id and name, owned by owner (nobody for nil).
com::Ptr<TModelDefProxy> CreateModelDefProxy(const GUID& id, IQuilBase* owner = nullptr);

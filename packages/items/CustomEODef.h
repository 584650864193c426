#pragma once
// Custom edit-object definitions (object type 109): named package items without content of their
// own, listed by their package.

#include "packages/items/PackageLoadableItem.h"

class TCustomEODefFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TCustomEODefFactory, TBaseFactory, "CustomEODefinition")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TCustomEODef : public TPackageLoadableItem {
public:
    using TPackageLoadableItem::TPackageLoadableItem;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCustomEODefFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::CustomEODef; }
    QString GetObjectTypeName() override { return QStringLiteral("Custom Edit Object Definition"); }
    QString GetDefaultObjectName() override { return QStringLiteral("CustomEODefinition"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TCustomEODef); }
};

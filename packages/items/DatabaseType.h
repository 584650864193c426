#pragma once
// A database type: the small package item that gives a database platform its identity (name and
// id). Model definitions refer to one; the package manager keeps them all in its database-type list.

#include "packages/items/PackageLoadableItem.h"
#include "scripting/QuilAOFactory.h"

#include <cstdint>

struct IDatabaseType : virtual IUnknown {
    ZMR_INTERFACE("{2C81D4A6-5E0F-4B37-9A1D-7F63B8E2C415}")
    // The position of the type's id in the fixed table of platforms; 0 (the null id's position)
    // when the id is not in it.
    virtual std::int32_t GetIndex() = 0;
};

// The fixed table of platform ids, position 0 the null id.
constexpr int DatabaseTypeTableSize = 18;
GUID DatabaseTypeTableId(int index);

class TDatabaseTypeFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TDatabaseTypeFactory, TBaseFactory, "DatabaseType")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TDatabaseType : public TPackageLoadableItem, public virtual IDatabaseType {
public:
    using TPackageLoadableItem::TPackageLoadableItem;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TDatabaseTypeFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::DatabaseType; }
    QString GetObjectTypeName() override { return QStringLiteral("Database Type"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TDatabaseType); }

    std::int32_t GetIndex() override;

protected:
    void* GetInterface(const IID& iid) override;
};

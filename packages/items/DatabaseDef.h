#pragma once
// A database definition: the model definition of one database platform and version, with the
// connection kinds that reverse engineering offers for it (an owned connection type).

#include "packages/items/ConnectionType.h"
#include "packages/items/ModelDef.h"

#include <cstdint>

class TDatabaseDefFactory : public TModelDefFactory {
    ZMR_QUILAO_FACTORY(TDatabaseDefFactory, TModelDefFactory, "DatabaseDefinition")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TDatabaseDef : public TModelDefXML {
public:
    using TModelDefXML::TModelDefXML;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TDatabaseDefFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::DatabaseDef; }
    QString GetObjectTypeName() override { return QStringLiteral("Database Definition"); }
    std::int64_t GetInstanceSize() override { return sizeof(TDatabaseDef); }

    // Nil while there is none.
    com::Ptr<IConnectionType> GetConnectionType();
    // Owned from now on: added among the owned single objects the first time, put in place of the
    // previous one afterwards.
    void SetConnectionType(IUnknown* connectionType);

    // Makes connection types (110) only.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;

protected:
    std::int32_t FConnectionTypeIndex = -1;
};

#pragma once
// The model definition of logical models (object type 4001), read from a package: besides what every
// definition has, the logical data types (4002) that attributes and domains use, sorted by name
// once the definition is consolidated.

#include "logical/LERIntf.h"
#include "packages/ProtoTypeList.h"
#include "packages/items/ModelDef.h"

// Script class "LERModelDef", caption "LER Model Definition".
class TLERModelDefFactory : public TModelDefFactory {
    ZMR_QUILAO_FACTORY(TLERModelDefFactory, TModelDefFactory, "LERModelDef")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERModelDef : public TModelDefXML,
                     public virtual IDataTypesContainer,
                     public virtual ILERDataTypesContainer {
public:
    TLERModelDef(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERModelDefFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERModelDef); }
    std::int32_t GetObjectType() override { return LERObjectType::ModelDef; }

    // 4002 makes a data type; any other type nothing.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    // The definition's own consolidation, then the data types sorted by name.
    void ConsolidateReferences() override;
    // A definition whose contents the package reads when a model first needs them sorts its data
    // types once they are all read.
    void AfterLoad() override;

    com::Ptr<IQuilList> GetDataTypes() override { return FDataTypes; }
    // The data type of that name (exact); nil when none.
    com::Ptr<IQuilBase> FindDataTypeByName(const QString& name);
    // Bubble sort by name in the 8-bit code page, byte by byte; equal names keep their order.
    void SortDataTypes();

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FDataTypes;
};

// The prototype-list entry of the logical model definition: kind caption "Logical Model", one
// definition for the kind.
const TModelDefClass& LERModelDefClass();

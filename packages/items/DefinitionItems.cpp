#include "packages/items/DefinitionItems.h"

#include "packages/PackageFile.h"
#include "packages/items/DatabaseType.h"
#include "packages/items/ModelDef.h"

void RegisterDefinitionItemClasses()
{
    RegisterPackageItemClass(PackageObjectType::DatabaseType, &BaseClassOf<TDatabaseType>());
}

void UnregisterDefinitionItemClasses()
{
    UnregisterPackageItemClass(PackageObjectType::DatabaseType);
}

void RetryUnresolvedDatabaseTypes(IPackageManager* manager)
{
    const auto defs = manager ? manager->GetModelDefs() : nullptr;
    if (!defs) return;
    for (int i = 0; i < defs->GetCount(); ++i) {
        const auto def = com::Query<IModelDefInternal>(defs->Get(i));
        if (!def || !def->IsDatabaseTypeUnresolved()) continue;
        if (const auto serializable = com::Query<IQuilBaseSerializableExtended>(def))
            serializable->ConsolidateReferences();
    }
}

#include "packages/items/ClassDefItems.h"

#include "packages/PackageFile.h"
#include "packages/items/AvailableOTPs.h"
#include "packages/items/CustomEODef.h"
#include "packages/items/DefaultValue.h"
#include "packages/items/ExtQuilAOClassDef.h"
#include "packages/items/PartialFormDef.h"
#include "packages/items/QuilAOExtension.h"

void RegisterClassDefItemClasses()
{
    RegisterPackageItemClass(PackageObjectType::PartialFormDef, &BaseClassOf<TPartialFormDefXML>());
    RegisterPackageItemClass(PackageObjectType::ExtQuilAOClassDef, &BaseClassOf<TExtQuilAOClassDefXML>());
    RegisterPackageItemClass(PackageObjectType::CustomEODef, &BaseClassOf<TCustomEODef>());
    RegisterPackageItemClass(PackageObjectType::QuilAOExtension, &BaseClassOf<TQuilAOExtension>());
    RegisterPackageItemClass(PackageObjectType::DefaultValuesContainer,
                             &BaseClassOf<TDefaultValuesContainer>());
    RegisterPackageItemClass(PackageObjectType::AvailableOTPs, &BaseClassOf<TAvailableOTPs>());
}

void UnregisterClassDefItemClasses()
{
    for (const std::int32_t type :
         {PackageObjectType::PartialFormDef, PackageObjectType::ExtQuilAOClassDef,
          PackageObjectType::CustomEODef, PackageObjectType::QuilAOExtension,
          PackageObjectType::DefaultValuesContainer, PackageObjectType::AvailableOTPs})
        UnregisterPackageItemClass(type);
}

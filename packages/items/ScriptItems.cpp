#include "packages/items/ScriptItems.h"

#include "packages/PackageFile.h"
#include "packages/items/Macro.h"
#include "packages/items/ScriptFolder.h"
#include "packages/items/Template.h"

void RegisterScriptItemClasses()
{
    NullScriptDetails();
    RegisterPackageItemClass(PackageObjectType::ScriptFolder, &BaseClassOf<TScriptFolderXML>());
    RegisterPackageItemClass(PackageObjectType::Script, &BaseClassOf<TScript>());
    RegisterPackageItemClass(PackageObjectType::Macro, &BaseClassOf<TMacro>());
    RegisterTemplateItemClasses();
}

void UnregisterScriptItemClasses()
{
    UnregisterPackageItemClass(PackageObjectType::ScriptFolder);
    UnregisterPackageItemClass(PackageObjectType::Script);
    UnregisterPackageItemClass(PackageObjectType::Macro);
    UnregisterTemplateItemClasses();
}

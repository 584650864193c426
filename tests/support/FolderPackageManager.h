#pragma once
// The file-based package manager over a system and a user package folder of the test's choosing, and
// the services start-up makes before it reads packages.

#include "core/ObjectManager.h"
#include "packages/PackageManagerXML.h"
#include "packages/TemplateAssociations.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ScriptItems.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOMemberWrapper.h"

#include <QString>

namespace testsupport {

class TFolderPackageManager : public TPackageManagerXML {
public:
    using TPackageManagerXML::TPackageManagerXML;
    QString GetSystemPackageFolder() override { return SystemFolder; }
    QString GetUserPackageFolder() override { return UserFolder; }
    QString SystemFolder;
    QString UserFolder;
};

// The scripting object model, the base templates with the package associations, the package item
// classes and the object manager, as start-up makes them; what exists already stays.
inline void StartPackageServices()
{
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    RegisterMemberWrapperClasses();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    RegisterPackageTemplateAssociations();
    RegisterScriptItemClasses();
    RegisterClassDefItemClasses();
    RegisterDefinitionItemClasses();
    if (!GlobalObjectManager) GlobalObjectManager = Create<TObjectManager>();
}

} // namespace testsupport

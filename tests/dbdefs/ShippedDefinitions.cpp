#include "ShippedDefinitions.h"

#include "core/ObjectManager.h"
#include "core/QuilLog.h"
#include "packages/PackageManagerIntf.h"
#include "packages/TemplateAssociations.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ModelDef.h"
#include "packages/items/ScriptItems.h"
#include "physical/PERStructure.h"
#include "platform/com/Guid.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOMemberWrapper.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace dbdefstest {

namespace {

// The services start-up makes before the packages are read.
void StartShippedServices()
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

// Entries of the catalogue's "Accepting" lists that are not (yet) the privilege objects.
int UnresolvedPrivileges(TPERDatabaseDef* definition)
{
    int count = 0;
    const auto objects = definition->GetUserRightObjects();
    for (int i = 0; i < objects->GetCount(); ++i) {
        const auto object = com::Query<IUserRightObject>(objects->Get(i));
        const auto accepting = object ? object->GetAccepting() : nullptr;
        for (int j = 0; accepting && j < accepting->GetCount(); ++j)
            if (!com::Query<IUserRightObjectPrivilege>(accepting->Get(j))) ++count;
    }
    return count;
}

bool CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) return false;
    return true;
}

} // namespace

QString SourceFolder()
{
    return QDir::cleanPath(testsupport::FixturePath(QStringLiteral("../../resources/Packages/System")));
}

QStringList PackageFiles()
{
    return QDir(SourceFolder()).entryList({QStringLiteral("*.zxg")}, QDir::Files, QDir::Name);
}

Shipped& ShippedDefinitions()
{
    static Shipped* shipped = nullptr;
    if (shipped) return *shipped;
    shipped = new Shipped;
    StartShippedServices();
    // The copies stay for the whole run: definitions read their rest on demand.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zmr-dbdefs-XXXXXX"));
    const QString system = folder.path() + QStringLiteral("/System");
    const QString user = folder.path() + QStringLiteral("/User");
    if (!CopyFolder(SourceFolder(), system) ||
        !CopyFolder(QDir::cleanPath(SourceFolder() + QStringLiteral("/../User")), user))
        return *shipped;

    auto manager = Create<TShippedManager>(nullptr, QByteArray());
    manager->SystemFolder = system;
    manager->UserFolder = user;
    // Held for the whole run, like the program's package manager.
    manager->AddRef();
    shipped->Manager = manager.get();
    PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
    RegisterPhysicalStructures();
    const std::int32_t logStart = GlobalLog->GetCount();
    manager->LoadPackages();
    const auto definitions = manager->GetModelDefs();
    for (int i = 0; i < definitions->GetCount(); ++i) {
        const auto definition = com::Query<IPackageModelDef>(definitions->Get(i));
        if (!definition) continue;
        definition->EnsureLoaded();
        if (auto* physical = dynamic_cast<TPERDatabaseDef*>(com::Query<IQuilBase>(definition)->AsObject())) {
            shipped->Definitions.push_back(physical);
            shipped->UnresolvedOnDemand += UnresolvedPrivileges(physical);
        }
    }
    // As callers do before they use a definition: its package's contents too (its external classes
    // and template links).
    for (int i = 0; i < definitions->GetCount(); ++i)
        if (const auto definition = com::Query<IPackageModelDef>(definitions->Get(i)))
            definition->LoadPackages();
    for (std::int32_t i = logStart; i < GlobalLog->GetCount(); ++i)
        shipped->Messages.push_back(
            {GlobalLog->GetMessageType(i),
             GlobalLog->GetShortText(i) + QStringLiteral(" / ") + GlobalLog->GetLongText(i)});
    return *shipped;
}

TPERDatabaseDef* DefinitionWithId(const QString& id)
{
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions)
        if (com::GuidToString(definition->GetId()) == id) return definition;
    return nullptr;
}

} // namespace dbdefstest

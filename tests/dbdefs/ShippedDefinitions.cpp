#include "ShippedDefinitions.h"

#include "core/QuilLog.h"
#include "packages/PackageManagerIntf.h"
#include "packages/PackageScriptServices.h"
#include "packages/items/ModelDef.h"
#include "physical/PERStructure.h"
#include "platform/com/Guid.h"
#include "scripting/ExtFunctionExecutorPool.h"
#include "scripting/QuilAOExternalSource.h"
#include "scripting/QuilAOMemberWrapper.h"
#include "scripting/ScriptEngineManager.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/ScriptProxy.h"
#include "scripting/ScriptProxyWiring.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace dbdefstest {

namespace {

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

bool CopyFolder(const QString& from, const QString& to, const QStringList& names)
{
    QDir().mkpath(to);
    for (const QString& name : names)
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) return false;
    return true;
}

} // namespace

QString SourceFolder()
{
    return QDir::cleanPath(QStringLiteral(ZMR_FIXTURES_DIR "/../../resources/Packages/System"));
}

QStringList PackageFiles()
{
    // The logical model's and the metamodel's packages ship beside them; they are their tests' own.
    QStringList files = QDir(SourceFolder()).entryList({QStringLiteral("*.zxg")}, QDir::Files, QDir::Name);
    files.removeAll(QStringLiteral("Logical Model.zxg"));
    files.removeAll(QStringLiteral("Metamodel.zxg"));
    return files;
}

Shipped LoadShippedPackages(const QString& systemFolder, const QString& userFolder)
{
    Shipped shipped;
    shipped.Manager = Create<testsupport::TFolderPackageManager>(nullptr, QByteArray());
    shipped.Manager->SystemFolder = systemFolder;
    shipped.Manager->UserFolder = userFolder;
    PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(shipped.Manager.get()));
    RegisterPhysicalStructures();
    const std::int32_t logStart = GlobalLog->GetCount();
    shipped.Manager->LoadPackages();
    const auto definitions = shipped.Manager->GetModelDefs();
    for (int i = 0; i < definitions->GetCount(); ++i) {
        const auto definition = com::Query<IPackageModelDef>(definitions->Get(i));
        if (!definition) continue;
        definition->EnsureLoaded();
        if (auto* physical = dynamic_cast<TPERDatabaseDef*>(com::Query<IQuilBase>(definition)->AsObject())) {
            shipped.Definitions.push_back(physical);
            shipped.UnresolvedOnDemand += UnresolvedPrivileges(physical);
        }
    }
    // As callers do before they use a definition: its package's contents too (its external classes
    // and template links).
    for (int i = 0; i < definitions->GetCount(); ++i)
        if (const auto definition = com::Query<IPackageModelDef>(definitions->Get(i)))
            definition->LoadPackages();
    for (std::int32_t i = logStart; i < GlobalLog->GetCount(); ++i)
        shipped.Messages.push_back(
            {GlobalLog->GetMessageType(i),
             GlobalLog->GetShortText(i) + QStringLiteral(" / ") + GlobalLog->GetLongText(i)});
    return shipped;
}

Shipped& ShippedDefinitions()
{
    // Kept for the whole run, like the program's package manager: definitions read their rest on
    // demand from the copies.
    static Shipped* shipped = nullptr;
    if (shipped) return *shipped;
    shipped = new Shipped;
    testsupport::StartPackageServices();
    // The platform packages' generator classes have members whose bodies are package scripts, and
    // a new generator runs one ("InitDefaultGlobalOrder"): the script services as the program has them.
    InstallPackageScriptServices();
    RegisterMemberWrapperClasses();
    InstallScriptProxies();
    InstallScriptProxyWiring();
    InstallExternalSources();
    CreateScriptEngineServices();
    InstallExtFunctionExecutorPool();
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zmr-dbdefs-XXXXXX"));
    const QString system = folder.path() + QStringLiteral("/System");
    const QString user = folder.path() + QStringLiteral("/User");
    const QString userSource = QDir::cleanPath(SourceFolder() + QStringLiteral("/../User"));
    if (CopyFolder(SourceFolder(), system, PackageFiles()) &&
        CopyFolder(userSource, user, QDir(userSource).entryList(QDir::Files)))
        *shipped = LoadShippedPackages(system, user);
    return *shipped;
}

TNewModel::TNewModel(TPERDatabaseDef* definition)
{
    // No class name: a new model of a definition takes the definition's model class by itself, as
    // the program's new models do.
    const auto created = NewPERModel(nullptr, QByteArray(), definition);
    FModel = com::Ptr<TPERModel>(dynamic_cast<TPERModel*>(created->AsObject()));
    FModel->NewId();
    FModel->InitNewObject();
}

TNewModel::~TNewModel()
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(FModel.get())))
        internal->ReleaseTree();
}

TPERDatabaseDef* DefinitionWithId(const QString& id)
{
    for (TPERDatabaseDef* definition : ShippedDefinitions().Definitions)
        if (com::GuidToString(definition->GetId()) == id) return definition;
    return nullptr;
}

} // namespace dbdefstest

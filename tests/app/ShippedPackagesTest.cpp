// The packages the program ships beside bin/ load cleanly: the root package with its root script
// folder "ZMR", the logical model definition, one package per database platform family with the
// definitions of its versions and the user package, with no package message in the application log.

#include "ConfigTestSupport.h"

#include "core/ObjectManager.h"
#include "core/QuilLog.h"
#include "logical/LERRegistration.h"
#include "metamodel/MDRegistration.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerXML.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ScriptItems.h"
#include "physical/PERStructure.h"
#include "platform/com/Guid.h"
#include "tests/support/FolderPackageManager.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The shipped resources of the build tree lie beside its bin/.
QString ResourcesRoot()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

TEST(ShippedPackages, LoadWithTheRootScriptFolderAndNoMessages)
{
    configtest::EnsureScripting();
    const auto savedManager = GlobalObjectManager;
    GlobalObjectManager = Create<TObjectManager>();
    RegisterScriptItemClasses();
    RegisterClassDefItemClasses();
    RegisterDefinitionItemClasses();
    const QString userFolder = testsupport::TempPath(QStringLiteral("shipped/User"));
    QDir().mkpath(userFolder);
    ASSERT_TRUE(QFile::copy(ResourcesRoot() + QStringLiteral("/Packages/User/My Package.zxg"),
                            userFolder + QStringLiteral("/My Package.zxg")));
    const std::int32_t logCount = GlobalLog->GetCount();

    const auto manager = Create<testsupport::TFolderPackageManager>(nullptr, QByteArray());
    manager->SystemFolder = ResourcesRoot() + QStringLiteral("/Packages/System");
    manager->UserFolder = userFolder;
    PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
    RegisterPhysicalStructures();
    RegisterLogicalPrototypes(static_cast<IPackageManager*>(manager.get()));
    RegisterMetamodelPrototypes(static_cast<IPackageManager*>(manager.get()));
    manager->LoadPackages();

    // The root, the logical and the metamodel definitions, one package per platform family, which carries the
    // family's database types and the definitions of its versions, and the user package.
    const auto packages = manager->GetPackages();
    EXPECT_EQ(packages->GetCount(), 19);
    QStringList names;
    for (int i = 0; i < packages->GetCount(); ++i)
        names << packages->Get(i)->GetName();
    EXPECT_EQ(packages->GetById(RootPackageId())->GetName(), QStringLiteral("Root"));
    EXPECT_EQ(packages->GetById(UserPackageId())->GetName(), QStringLiteral("My Package"));
    EXPECT_TRUE(names.contains(QStringLiteral("Logical Model")))
        << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(manager->GetModelDefs()->GetCount(), 44);
    EXPECT_EQ(manager->GetDatabaseTypes()->GetCount(), 17);
    // The root package is a system package: read-only unless the expert mode is on.
    const auto root = com::Query<IPackage>(packages->GetById(RootPackageId()));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->GetSystem());
    EXPECT_EQ(root->GetPackageKind(), 1);
    EXPECT_TRUE(root->IsReadOnly());
    const auto user = com::Query<IPackage>(packages->GetById(UserPackageId()));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->GetPackageKind(), 3);
    EXPECT_FALSE(user->IsReadOnly());
    const auto folders = manager->GetScriptFolders();
    ASSERT_TRUE(folders);
    bool rootFolder = false;
    for (int i = 0; i < folders->GetCount(); ++i) {
        const auto folder = com::Query<IQuilBase>(folders->Get(i));
        if (folder && folder->GetId() == com::Guid("{EF8E8814-FCE5-423D-BDEA-814E9EF93456}"))
            rootFolder = folder->GetName() == QStringLiteral("ZMR");
    }
    EXPECT_TRUE(rootFolder);
    for (std::int32_t i = logCount; i < GlobalLog->GetCount(); ++i)
        ADD_FAILURE() << GlobalLog->GetShortText(i).toStdString() << " / "
                      << GlobalLog->GetLongText(i).toStdString();

    PackageManager = nullptr;
    manager->Remove(static_cast<IQuilBase*>(manager.get()));
    manager->ReleaseTree();
    UnregisterScriptItemClasses();
    UnregisterClassDefItemClasses();
    UnregisterDefinitionItemClasses();
    GlobalObjectManager->DisconnectSenders();
    GlobalObjectManager = savedManager;
}

} // namespace

// The packages the program ships beside bin/ load cleanly: the root package with its root script
// folder "ZMR" and the user package, with no package message in the application log.

#include "ConfigTestSupport.h"

#include "tests/app/AppModelFixtures.h"

#include "core/ObjectManager.h"
#include "core/QuilLog.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerXML.h"
#include "packages/items/DefinitionItems.h"
#include "packages/items/ScriptItems.h"
#include "platform/com/Guid.h"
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

using TShippedManager = apptest::TFolderPackageManager;

TEST(ShippedPackages, LoadWithTheRootScriptFolderAndNoMessages)
{
    configtest::EnsureScripting();
    const auto savedManager = GlobalObjectManager;
    GlobalObjectManager = Create<TObjectManager>();
    RegisterScriptItemClasses();
    RegisterDefinitionItemClasses();
    const QString userFolder = testsupport::TempPath(QStringLiteral("shipped/User"));
    QDir().mkpath(userFolder);
    ASSERT_TRUE(QFile::copy(ResourcesRoot() + QStringLiteral("/Packages/User/My Package.zxg"),
                            userFolder + QStringLiteral("/My Package.zxg")));
    const std::int32_t logCount = GlobalLog->GetCount();

    const auto manager = Create<TShippedManager>(nullptr, QByteArray());
    manager->SystemFolder = ResourcesRoot() + QStringLiteral("/Packages/System");
    manager->UserFolder = userFolder;
    PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
    manager->LoadPackages();

    QStringList names;
    for (int i = 0; i < manager->GetPackages()->GetCount(); ++i)
        names << manager->GetPackages()->Get(i)->GetName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Root"), QStringLiteral("My Package")}));
    EXPECT_EQ(manager->GetPackages()->Get(0)->GetId(), RootPackageId());
    EXPECT_EQ(manager->GetPackages()->Get(1)->GetId(), UserPackageId());
    // The root package is a system package: read-only unless the expert mode is on.
    const auto root = com::Query<IPackage>(manager->GetPackages()->Get(0));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->GetSystem());
    EXPECT_EQ(root->GetPackageKind(), 1);
    EXPECT_TRUE(root->IsReadOnly());
    const auto user = com::Query<IPackage>(manager->GetPackages()->Get(1));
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
    UnregisterDefinitionItemClasses();
    GlobalObjectManager->DisconnectSenders();
    GlobalObjectManager = savedManager;
}

} // namespace

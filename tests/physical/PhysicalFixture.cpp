#include "PhysicalFixture.h"

#include "core/QuilLog.h"
#include "model/persistence/ModelFileServices.h"
#include "packages/PackageManagerIntf.h"
#include "packages/items/ModelDef.h"
#include "physical/PERStructure.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace phystest {

namespace {

// Loading makes the model itself; the file brings the objects a new model gets from its definition.
com::Ptr<IQuilBase> CreateModelForFile(IUnknown*, std::int32_t objectType, const QByteArray& className,
                                       IModelDef* modelDef)
{
    if (objectType != PERObjectType::Model) return nullptr;
    const auto model = Create<TPERModel>(nullptr, className);
    model->CreateTemplateLists();
    model->AttachModelDef(modelDef);
    return com::Ptr<IQuilBase>(AsBase(model.get()));
}

} // namespace

TestPlatform& Platform()
{
    static TestPlatform* platform = nullptr;
    if (platform) return *platform;
    platform = new TestPlatform;
    testsupport::StartPackageServices();
    // The package files stay for the whole run: definitions read their rest on demand.
    static QTemporaryDir packageFolder(QDir::tempPath() + QStringLiteral("/zmr-physical-XXXXXX"));
    QTemporaryDir* folder = &packageFolder;
    const QString system = folder->path() + QStringLiteral("/System");
    const QString user = folder->path() + QStringLiteral("/User");
    QDir().mkpath(system);
    QDir().mkpath(user);
    QFile::copy(testsupport::FixturePath(QStringLiteral("physical/TestPlatform.zxg")),
                system + QStringLiteral("/TestPlatform.zxg"));
    // The root package the test platform extends: packages load their contents from it.
    QFile rootPackage(system + QStringLiteral("/Root.zxg"));
    rootPackage.open(QIODevice::WriteOnly);
    rootPackage.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>{D298A54F-70EB-4E00-A119-7E8EA5914219}</Id><Name>Root</Name></Package>)");
    rootPackage.close();
    QFile userPackage(user + QStringLiteral("/My Package.zxg"));
    userPackage.open(QIODevice::WriteOnly);
    userPackage.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>{557B2EB1-4B4F-40A8-9E75-073862035409}</Id><Name>My Package</Name></Package>)");
    userPackage.close();

    auto manager = Create<testsupport::TFolderPackageManager>(nullptr, QByteArray());
    manager->SystemFolder = system;
    manager->UserFolder = user;
    // Held for the whole run, like the program's package manager.
    manager->AddRef();
    platform->Manager = manager.get();
    InstallTestPlatformFileServices();
    manager->LoadPackages();
    const auto definition = FindPackageModelDef(kTestPlatformId);
    if (const auto packaged = com::Query<IPackageModelDef>(definition)) packaged->EnsureLoaded();
    platform->Definition = dynamic_cast<TPERDatabaseDef*>(com::Query<IQuilBase>(definition)->AsObject());
    return *platform;
}

void InstallTestPlatformFileServices()
{
    const auto& platform = Platform();
    PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(platform.Manager));
    RegisterPhysicalStructures();
    ModelFileServices().FindModelDef = &FindPackageModelDef;
    ModelFileServices().CreateModel = &CreateModelForFile;
}

com::Ptr<TPERModel> AsPERModel(IQuilBase* model)
{
    return com::Ptr<TPERModel>(model ? dynamic_cast<TPERModel*>(model->AsObject()) : nullptr);
}

void PhysicalTest::SetUp()
{
    Platform();
    ASSERT_NE(Definition(), nullptr) << "the test platform did not load";
    OldUi = rtl::SetUiPort(std::make_unique<SilentUi>());
}

void PhysicalTest::TearDown()
{
    for (const auto& model : Models)
        if (const auto internal = com::Query<_IQuilBaseInternal>(model)) internal->ReleaseTree();
    Models.clear();
    rtl::SetUiPort(std::move(OldUi));
}

com::Ptr<TPERModel> PhysicalTest::NewModel(bool onDefinition)
{
    const auto created = NewPERModel(nullptr, QByteArray(), nullptr);
    const auto model = AsPERModel(created.get());
    model->NewId();
    model->InitNewObject();
    if (onDefinition) model->SetModelDef(static_cast<IModelDef*>(Definition()));
    Keep(created.get());
    return model;
}

void PhysicalTest::Keep(IQuilBase* model)
{
    Models.emplace_back(model);
}

} // namespace phystest

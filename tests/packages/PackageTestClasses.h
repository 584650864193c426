#pragma once
// Test doubles of the package system around the real item bases: a package manager root, packages
// that read their items from an object XML text held in memory, a folder item that reads every
// stored property in each pass and a script item that splits its properties over the passes.

#include "core/BaseList.h"
#include "core/ObjectManager.h"
#include "model/HistoryManagerIntf.h"
#include "model/HistorySnapShot.h"
#include "model/RootBase.h"
#include "packages/PackageFile.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerXML.h"
#include "packages/ProtoTypeList.h"
#include "packages/items/DatabaseDef.h"
#include "packages/items/TreePackageItem.h"
#include "tests/support/FolderPackageManager.h"
#include "tests/support/NullCopyManager.h"
#include "tests/support/QuietHistoryManager.h"
#include "tests/support/SilentUi.h"

#include "platform/com/Object.h"
#include "platform/rtl/UiPort.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace packagetest {

constexpr std::int32_t kFolderType = PackageObjectType::ScriptFolder;
constexpr std::int32_t kScriptType = PackageObjectType::Script;

// Makes the scripting class manager the test classes need; once per process.
void EnsureScripting();

// A GUID from its text; the null GUID for a text that is not one.
GUID G(const QString& text);
// Test ids of one series: {<series>0000000-0000-0000-0000-<n, 12 digits>}.
QString SeriesId(char series, int n);

inline const QString kUserId = QStringLiteral("{557B2EB1-4B4F-40A8-9E75-073862035409}");
inline const QString kRootId = QStringLiteral("{D298A54F-70EB-4E00-A119-7E8EA5914219}");

// The file-based manager with its real reader; only the folders are the test's.
using TFolderManager = testsupport::TFolderPackageManager;

// The file-based manager over <folder>/System and <folder>/User of the test's home, made the global
// package manager.
com::Ptr<TFolderManager> StartFolderManager(const QString& folder);
// The user package ("My Package") the manager loaded; nil when it has none.
com::Ptr<IPackage> UserPackageOf(TFolderManager* manager);
// Lets the global package manager go and frees the manager's tree.
void StopFolderManager(const com::Ptr<TFolderManager>& manager);

struct SentMessage {
    GUID SenderId;
    GUID ObjectId;
    GUID OwnerId;
    GUID TransactionId;
    std::int32_t ObjectType;
    std::uint8_t Kind;
    std::int32_t Parameter;
};

class TRecordingSender : public com::Object<IMessageSender> {
public:
    GUID GetId() override { return {}; }
    void SetId(const GUID&) override {}
    com::Ptr<IObjectManager> GetObjectManager() override { return nullptr; }
    void SetObjectManager(const com::Ptr<IObjectManager>&) override {}
    void ObjectMessage(const GUID& senderId, const GUID& objectId, const GUID& ownerId,
                       const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                       std::int32_t parameter) override
    {
        Messages.push_back({senderId, objectId, ownerId, transactionId, objectType, kind, parameter});
    }
    void RelayMessage(const GUID&, const GUID&, const GUID&, const GUID&, const GUID&, std::int32_t,
                      std::uint8_t, std::int32_t) override
    {
    }
    void ObjectEvent(const GUID&, const GUID&, const GUID&, const GUID&, std::int32_t, std::uint8_t,
                     std::int32_t) override
    {
    }

    std::vector<SentMessage> Messages;
};

// Records which objects announce changes, by name and kind ("Modify Folder1", "Delete Script1").
class TRecordingHistory : public TQuietHistoryManager {
public:
    void RecordChange(IQuilBase* object) override;
    void RecordChangeWithId(IQuilBase* object, const GUID&) override { RecordChange(object); }
    bool IsRecording() override { return true; }
    void SetBusy(bool) override {}

    QStringList Calls;
};

class TTestCopyManager : public testsupport::TNullCopyManagerOf<IPackageCopyManager> {
public:
    bool IsMainOriginal(IQuilBase* object) override
    {
        Asked.push_back(object);
        return true;
    }
    bool GetModeFlag(int which) override { return Flags[which - 1]; }
    bool ParentIsPackage() override { return TargetIsPackage; }
    void SetParentItem(IQuilBase*) override {}

    bool Flags[3] = {true, false, false};
    bool TargetIsPackage = false;
    std::vector<IQuilBase*> Asked;
};

class TTestPackageManagerFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTestPackageManagerFactory, TBaseFactory, "TestPackageManager")
};

class TTestPackageFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTestPackageFactory, TBaseFactory, "TestPackage")
};

// Caption and Parent, both read in the first pass.
class TTestTreeItemFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTestTreeItemFactory, TBaseFactory, "TestTreeItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Adds Description, stored without a pass attribute.
class TTestFolderFactory : public TTestTreeItemFactory {
    ZMR_QUILAO_FACTORY(TTestFolderFactory, TTestTreeItemFactory, "TestFolder")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Adds Category (second pass) and Source (third pass).
class TTestScriptFactory : public TTestTreeItemFactory {
    ZMR_QUILAO_FACTORY(TTestScriptFactory, TTestTreeItemFactory, "TestScript")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TTestPackageManager : public TRootBase, public virtual IPackageManager {
public:
    TTestPackageManager();
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestPackageManagerFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::PackageManager; }
    QString GetObjectTypeName() override { return QStringLiteral("Package Manager"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    GUID GetSenderKey() override { return FBaseId; }
    com::Ptr<IMessageSender> GetMessageSender() override { return com::Ptr<IMessageSender>(Sender.get()); }
    com::Ptr<IQuilList> GetPackages() override { return com::Ptr<IQuilList>(Packages.get()); }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // Files packages; every other child is recorded as handed over.
    void AddChildToList(IQuilBase* object) override;

    class TTestPackage* AddPackage(const QString& name, const GUID& id);
    // Cuts every reference of the tree, so that it goes with the last pointer.
    void ReleaseAll();

    com::Ptr<TRecordingSender> Sender;
    com::Ptr<TRecordingHistory> History;
    com::Ptr<TBaseList> Packages;
    QStringList HandedOver;

protected:
    void* GetInterface(const IID& iid) override;
};

class TTestPackage : public TBase, public virtual IPackage, public virtual IPackageLoadableItem {
public:
    TTestPackage(IQuilBase* owner, const QByteArray& scriptClassName);
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestPackageFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::Package; }
    QString GetObjectTypeName() override { return QStringLiteral("Package"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override { Items->Add(object); }
    QString GetNewObjectBaseName(std::int32_t objectType) override
    {
        return GetName() + QStringLiteral("Base");
    }

    // IPackage: reads the item's element of Xml into it.
    bool LoadItem(IQuilBase* item) override;
    void MarkPackageModified() override { ++ModifiedMarks; }
    std::int32_t GetLoadState() override { return Saving ? -1 : LoadState; }

    // IPackageLoadableItem
    bool IsLoaded() override { return LoadState == 11; }
    void Load() override
    {
        ++PackageLoads;
        LoadState = 11;
    }
    bool GetOpenedReadOnly() override { return FileReadOnly; }
    bool Differs(IPackageLoadableItem*) override { return false; }
    bool IsReadOnly() override;

    // Reads the items of Xml the way the package reads its scripts at start-up: one pass over each.
    void ReadItems();

    com::Ptr<TBaseList> Items;
    QString Xml;
    std::int32_t LoadState = 2;
    bool Saving = false;
    bool FileReadOnly = false;
    bool System = false;
    int ModifiedMarks = 0;
    int PackageLoads = 0;
    int LoadItemCalls = 0;

protected:
    void* GetInterface(const IID& iid) override;
};

class TTestTreeItem : public TTreePackageItem {
public:
    using TTreePackageItem::TTreePackageItem;
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    bool CanCreateChild(std::int32_t, const QByteArray&) override { return true; }
    using TPackageLoadableItem::GetLoadState;
    using TPackageLoadableItem::OwnerReadsInPasses;
};

class TTestFolder : public TTestTreeItem {
public:
    using TTestTreeItem::TTestTreeItem;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestFolderFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kFolderType; }
    QString GetObjectTypeName() override { return QStringLiteral("Script Folder"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Folder"); }
};

// Reads Name, Id, Caption and Parent in the first pass, Category in the second and Source in the
// third, as long as its package reads in passes.
class TTestScript : public TTestTreeItem {
public:
    using TTestTreeItem::TTestTreeItem;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestScriptFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kScriptType; }
    QString GetObjectTypeName() override { return QStringLiteral("Script"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Script"); }
    bool IsStoredProperty(IQuilAOProperty* property) override;
    // As a script does: an item read in its first pass only takes its second pass and then the rest.
    void Load() override;
};

// A package of a test manager to file new items in; New<T> makes one of class T by name.
class PackageItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        manager = Create<TTestPackageManager>();
        package = manager->AddPackage(QStringLiteral("Pkg"), com::CreateGuid());
    }
    void TearDown() override { manager->ReleaseAll(); }

    template <class T> com::Ptr<T> New(const QString& name)
    {
        const auto object = package->CreateObjectOfClass(BaseClassOf<T>(), false, true, QByteArray());
        object->SetName(name);
        package->AddChildToList(object.get());
        return com::Ptr<T>(dynamic_cast<T*>(object->AsObject()));
    }

    com::Ptr<TTestPackageManager> manager;
    TTestPackage* package = nullptr;
};

// The package manager double with a load phase, counting SetLoading pairs; it reads package files
// into real package files, as the package manager makes them.
class TPhaseManager : public TTestPackageManager {
public:
    std::int32_t GetLoadPhase() override { return Phase; }
    bool IsLoading() override { return Loading > 0; }
    void SetLoading(bool loading) override { Loading += loading ? 1 : -1; }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    std::int32_t Phase = 0;
    int Loading = 0;
};

using testsupport::SilentUi;

// A concrete database definition as the physical model registers one (object type 2022).
class TTestDatabaseDef : public TDatabaseDef {
public:
    using TDatabaseDef::TDatabaseDef;
    std::int32_t GetObjectType() override { return PackageObjectType::PhysicalModelDef; }
};

inline const TModelDefClass kTestDatabaseDefClass{
    &BaseClassOf<TTestDatabaseDef>(), [] { return QStringLiteral("Physical Model"); }, [] { return false; }};

// The text of a package file holding the given item elements.
inline QByteArray PackageXml(const QString& name, const QString& id, const QString& inner)
{
    return QStringLiteral(
               R"(<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>%1</Id><Name>%2</Name>
%3
</Package>)")
        .arg(id, name, inner)
        .toUtf8();
}

// Package files of test managers in a folder of the test's own, with the test folder and script
// classes registered; the managers are released after the test.
class PackageFileFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    com::Ptr<TPhaseManager> NewManager();
    // A package file of the manager, in folder (the test folder when empty), stored as fileName.
    com::Ptr<TPackageFile> AddPackageFile(TPhaseManager* manager, const QString& name, const QString& id,
                                          const QString& folder, const QString& fileName);

    QString Folder;
    std::vector<com::Ptr<TPhaseManager>> Managers;
};

} // namespace packagetest

// Packages bound to files: the script members of the package, the load states, writing (round trip,
// backup, read-only, failed writes that leave the old file whole), damaged binary package files
// and malformed files.

#include "PackageTestClasses.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/FormatterTBaseXML.h"
#include "packages/NullPackage.h"
#include "packages/PackageFile.h"
#include "packages/PackageServices.h"
#include "packages/persistence/FormatterBinaryPackage.h"
#include "packages/persistence/PackageFormatterProxy.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/QuilAOProperty.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include "platform/com/Guid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace packagetest;

namespace {

GUID FileGuid(const char* text)
{
    GUID id;
    com::TryParseGuid(QString::fromLatin1(text), id);
    return id;
}

const char* const kPackageId = "{6E000000-0000-0000-0000-000000000001}";
const char* const kBaseId = "{6E000000-0000-0000-0000-000000000002}";

QString PackageFileText(IUnknown* item, const char* property)
{
    QuilAOVariant value;
    com::Query<IQuilAO>(item)->GetPropertyValueByName(QString::fromLatin1(property), value);
    return QuilAOVariantText(value);
}

QStringList PackageFileNames(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

int LogCount()
{
    return GlobalLog->GetCount();
}

// Saves; a failure names the last log entry, which says why.
::testing::AssertionResult Saved(IPackage* package)
{
    const HRESULT result = package->Save();
    if (result == PackageSaveResult::Saved) return ::testing::AssertionSuccess();
    const int last = GlobalLog->GetCount() - 1;
    return ::testing::AssertionFailure()
           << "Save answered " << result << "; log: "
           << (last >= 0
                   ? (GlobalLog->GetShortText(last) + " / " + GlobalLog->GetLongText(last)).toStdString()
                   : std::string());
}

class PackageFiles : public PackageFileFixture {
protected:
    void TearDown() override
    {
        PackageFileFixture::TearDown();
        PackageServices().GetExpertMode = nullptr;
    }

    // A package file of the manager, in the test folder.
    com::Ptr<TPackageFile> NewPackage(TPhaseManager* manager, const QString& name, const char* id,
                                      const QString& fileName = QString())
    {
        return AddPackageFile(manager, name, QString::fromLatin1(id), QString(),
                              fileName.isEmpty() ? name + QStringLiteral(".zxg") : fileName);
    }

    // A new package in memory, complete and enabled, as the manager makes one for the user.
    com::Ptr<TPackageFile> NewCompletePackage(TPhaseManager* manager, const QString& name, const char* id)
    {
        auto package = NewPackage(manager, name, id);
        package->SetLoadState(11);
        return package;
    }

    com::Ptr<IQuilBase> NewItem(TPackage* package, std::int32_t type, const QString& name)
    {
        auto item = package->CreateNewObjectInternal(type, false, true);
        item->SetName(name);
        return item;
    }

    QString PathOf(const QString& fileName) { return Folder + QLatin1Char('/') + fileName; }

    QStringList FolderEntries()
    {
        return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// ---- script members ----------------------------------------------------------------------------------

TEST_F(PackageFiles, MembersFollowTheRegistrationTable)
{
    struct Row {
        const char* Name;
        std::uint8_t Type;
        const char* Caption;
        std::vector<std::int32_t> Attributes;
        bool ReadOnly;
        bool Setter;
    };
    using namespace QuilAOType;
    const std::vector<Row> expected = {
        {"Description", WideString, "Description", {1, 20}, false, true},
        {"Version", WideString, "Version", {1, 20}, false, true},
        {"Basic", Boolean, "Basic", {1, 7}, false, true},
        {"DontLoad", Boolean, "Don't Load", {1, 7}, false, true},
        {"ModelTypes", List, "Model Types", {1, 7}, false, false},
        {"System", Boolean, "System Package", {1, 7}, true, true},
        {"AutoIncrementVersion",
         Boolean,
         "Automatically Increment Version after Saving File",
         {1, 20},
         false,
         true},
        {"Language", String, "Language", {1, 16}, false, true},
        {"MultiDBPlatform", Boolean, "MultiDBPlatform", {1, 7}, false, true},
        {"ScriptFolders", Dispatch, "Script Folders", {1, 2, 16, 32}, true, false},
        {"Dependencies", Dispatch, "Package Dependencies", {1, 2, 4, 7, 32, 36}, true, false},
        {"Scripts", Dispatch, "Scripts", {1, 2, 16, 32}, false, false},
        {"Objects", Dispatch, "Objects", {1, 2, 16, 32}, true, false},
        {"QuilAOFactoryDefs", Dispatch, "Class Definitions", {1, 2, 31, 32}, true, false},
        {"PartialFormDefs", Dispatch, "Forms Definitions", {1, 2, 16, 32}, true, false},
        {"TemplateLinks", Dispatch, "External Class Definition Associations", {1, 2, 32}, true, false},
        {"CustomEODefs", Dispatch, "Custom Edit Object Definitions", {2, 31}, true, false},
        {"Extensions", Dispatch, "Package Extensions", {1, 2, 4, 7, 32, 36}, true, false},
        {"ExtQuilAOClassDefs", Dispatch, "External Class Definitions", {1, 2, 32}, true, false},
        {"Layouts", Dispatch, "HTML Layouts", {1, 2, 16, 32}, false, false},
        {"VisibilityParent", Dispatch, "Visibility Parent", {1, 4, 7}, false, true},
        {"Models", Dispatch, "Models", {1, 2, 4, 7, 23, 25}, false, false},
        {"DefaultValuesContainers", Dispatch, "Default Values Containers", {1, 2, 32}, true, false},
        {"ConvertorRules", Dispatch, "Convert Rules", {1, 2, 16, 32}, false, false},
        {"AvailableOTPs", Dispatch, "AvailableOTPs", {1, 2, 16, 32}, true, false},
        {"Macros", Dispatch, "Macros", {1, 2, 16, 32}, false, false},
        {"Templates", Dispatch, "Templates", {1, 2, 16, 32}, true, false},
        {"SubDictionaries", Dispatch, "SubDictionaries", {1, 2, 7}, true, false},
        {"KeyWords", Dispatch, "KeyWords", {1, 2, 7}, true, false},
        {"DictionarySettings", Dispatch, "Dictionary Settings", {1, 2, 7}, true, false},
    };
    const auto manager = NewManager();
    const auto package = NewPackage(manager.get(), QStringLiteral("Members"), kPackageId);
    const auto list = package->GetClassDef()->GetMemberList();
    int first = 0;
    while (first < list->GetCount() &&
           com::Query<IQuilAOMember>(list->Get(first))->GetName() != QLatin1String("Description"))
        ++first;
    ASSERT_EQ(list->GetCount() - first, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Row& row = expected[i];
        SCOPED_TRACE(row.Name);
        const auto property = com::Query<IQuilAOProperty>(list->Get(first + static_cast<int>(i)));
        ASSERT_TRUE(property);
        EXPECT_EQ(property->GetName(), QString::fromLatin1(row.Name));
        EXPECT_EQ(property->GetDataType() & 0x7F, row.Type);
        EXPECT_EQ(property->GetCaption(), QString::fromLatin1(row.Caption));
        const auto attributes = com::Query<_IPropertyAttributes>(property);
        ASSERT_EQ(attributes->GetAttributeCount(), static_cast<int>(row.Attributes.size()));
        for (size_t a = 0; a < row.Attributes.size(); ++a)
            EXPECT_EQ(attributes->GetAttribute(static_cast<int>(a)), row.Attributes[a]);
        EXPECT_EQ(property->GetReadOnly(), row.ReadOnly);
        EXPECT_EQ(com::Query<_IQuilAOProperty>(property)->GetSetter() != nullptr, row.Setter);
    }
}

// ---- load states and reading rules -----------------------------------------------------------------

TEST_F(PackageFiles, StoredPropertiesFollowTheLoadState)
{
    const auto manager = NewManager();
    const auto package = NewPackage(manager.get(), QStringLiteral("States"), kPackageId);
    const auto list = package->GetClassDef()->GetMemberList();
    const auto stored = [&](std::int32_t state) {
        package->SetLoadState(state);
        QStringList names;
        for (int i = 0; i < list->GetCount(); ++i) {
            const auto property = com::Query<IQuilAOProperty>(list->Get(i));
            if (property && package->IsStoredProperty(property.get())) names << property->GetName();
        }
        return names;
    };
    EXPECT_EQ(stored(6), QStringList({"QuilAOFactoryDefs", "TemplateLinks", "ExtQuilAOClassDefs",
                                      "DefaultValuesContainers"}));
    EXPECT_EQ(stored(10), QStringList({"Description", "Version", "AutoIncrementVersion"}));
    // Id and Name carry the second-pass code too.
    EXPECT_EQ(stored(8),
              QStringList({"Id", "Name", "Language", "ScriptFolders", "Scripts", "Objects", "PartialFormDefs",
                           "Layouts", "ConvertorRules", "AvailableOTPs", "Macros", "Templates"}));
    const QStringList first = stored(1);
    EXPECT_TRUE(first.contains("Name") && first.contains("Id") && first.contains("Dependencies") &&
                first.contains("DontLoad") && first.contains("KeyWords"));
    EXPECT_FALSE(first.contains("Description") || first.contains("Scripts"));
    EXPECT_TRUE(stored(11).isEmpty());
    EXPECT_TRUE(stored(2).isEmpty());
}

TEST_F(PackageFiles, IncrementVersionTakesMajorAndMinor)
{
    struct Case {
        const char* Before;
        bool Auto;
        const char* After;
    };
    const Case cases[] = {{"2.9", true, "2.10"}, {"1.0", true, "1.1"},  {"3", true, "3"},
                          {"a.b", true, "a.b"},  {"2.9", false, "2.9"}, {"", true, ""}};
    const auto manager = NewManager();
    const auto package = NewPackage(manager.get(), QStringLiteral("Versions"), kPackageId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before);
        package->SetVersion(QString::fromLatin1(c.Before));
        package->SetAutoIncrementVersion(c.Auto);
        package->IncrementVersion();
        EXPECT_EQ(package->GetVersion(), QString::fromLatin1(c.After));
    }
}

TEST_F(PackageFiles, DontLoadGoesDownToDependentChildrenAndReadOnlyChildrenBlockIt)
{
    const auto manager = NewManager();
    const auto a = NewCompletePackage(manager.get(), QStringLiteral("A"), kBaseId);
    const auto b = NewCompletePackage(manager.get(), QStringLiteral("B"), kPackageId);
    b->GetDependencies()->Add(static_cast<IQuilBase*>(a.get()));
    a->ConsolidateParentsChildren();
    b->ConsolidateParentsChildren();
    ASSERT_EQ(PackageFileNames(a->GetDependentChildren().get()), QStringList({"B"}));
    EXPECT_TRUE(b->DependsOn(FileGuid(kBaseId)));
    EXPECT_FALSE(a->DependsOn(FileGuid(kPackageId)));

    EXPECT_TRUE(a->CanChangeDontLoad());
    a->SetDontLoad(true);
    EXPECT_TRUE(b->GetDontLoad());
    // B cannot be switched back on while what it needs is off.
    EXPECT_FALSE(b->CanChangeDontLoad());
    a->SetDontLoad(false);
    EXPECT_FALSE(b->GetDontLoad());

    b->SetFileReadOnly(true);
    EXPECT_FALSE(a->CanChangeDontLoad());
}

TEST_F(PackageFiles, DependencyCyclesDoNotHangTheWalks)
{
    const auto manager = NewManager();
    const auto a = NewCompletePackage(manager.get(), QStringLiteral("A"), kBaseId);
    const auto b = NewCompletePackage(manager.get(), QStringLiteral("B"), kPackageId);
    a->GetDependencies()->Add(static_cast<IQuilBase*>(b.get()));
    b->GetDependencies()->Add(static_cast<IQuilBase*>(a.get()));
    a->ConsolidateParentsChildren();
    b->ConsolidateParentsChildren();
    EXPECT_FALSE(a->DependsOn(FileGuid("{6E000000-0000-0000-0000-0000000000FF}")));
    EXPECT_TRUE(a->DependsOn(FileGuid(kPackageId)));
    a->SetDontLoad(true);
    EXPECT_TRUE(b->GetDontLoad());
    // Each now needs a package that is switched off.
    EXPECT_FALSE(a->CanChangeDontLoad());
}

TEST_F(PackageFiles, KindsAndReadOnlyAnswers)
{
    const auto manager = NewManager();
    const auto user =
        NewPackage(manager.get(), QStringLiteral("My Package"), "{557B2EB1-4B4F-40A8-9E75-073862035409}");
    const auto other = NewPackage(manager.get(), QStringLiteral("Other"), kPackageId);
    EXPECT_EQ(user->GetPackageKind(), 3);
    EXPECT_EQ(other->GetPackageKind(), 2);
    other->SetSystem(true);
    EXPECT_EQ(other->GetPackageKind(), 1);
    EXPECT_TRUE(other->IsReadOnly());
    PackageServices().GetExpertMode = [] { return true; };
    EXPECT_FALSE(other->IsReadOnly());
    EXPECT_TRUE(com::Ptr<TNullPackage>(Create<TNullPackage>(nullptr, QByteArray()))->IsNull());
    EXPECT_FALSE(other->IsNull());
}

TEST_F(PackageFiles, NewScriptNamesContinueAboveTheHighestNumber)
{
    const auto manager = NewManager();
    const auto package = NewCompletePackage(manager.get(), QStringLiteral("PackageFileNames"), kPackageId);
    EXPECT_EQ(package->GetNewObjectBaseName(kScriptType), QStringLiteral("Script1"));
    NewItem(package.get(), kScriptType, QStringLiteral("Script4"));
    NewItem(package.get(), kScriptType, QStringLiteral("Script7"));
    NewItem(package.get(), kScriptType, QStringLiteral("Other"));
    EXPECT_EQ(package->GetNewObjectBaseName(kScriptType), QStringLiteral("Script8"));
    EXPECT_EQ(package->GetNewObjectBaseName(kFolderType), QStringLiteral("Folder1"));
}

// ---- writing and reading back ------------------------------------------------------------------------

TEST_F(PackageFiles, WrittenPackageReadsBackStageByStage)
{
    const auto manager = NewManager();
    const auto base = NewCompletePackage(manager.get(), QStringLiteral("Base"), kBaseId);
    const auto package = NewCompletePackage(manager.get(), QStringLiteral("Round"), kPackageId);
    package->SetDescription(QStringLiteral("Tools & <more> \u00e9"));
    package->SetVersion(QStringLiteral("2.9"));
    package->SetAutoIncrementVersion(true);
    package->SetLanguage(QStringLiteral("JScriptLongerThanNine"));
    package->SetBasic(true);
    package->SetMultiDBPlatform(true);
    com::Query<IInterfacedIntegerList>(package->GetModelTypes())->Add(2001);
    com::Query<IInterfacedIntegerList>(package->GetModelTypes())->Add(4003);
    package->GetDependencies()->Add(static_cast<IQuilBase*>(base.get()));
    const auto top = NewItem(package.get(), kFolderType, QStringLiteral("Top"));
    const auto inner = NewItem(package.get(), kFolderType, QStringLiteral("Inner"));
    TreeItemOf(inner.get())->SetParent(top.get());
    const auto script = NewItem(package.get(), kScriptType, QStringLiteral("Main"));
    TreeItemOf(script.get())->SetParent(inner.get());
    com::Query<IQuilAO>(script)->SetPropertyValueByName(
        QStringLiteral("Source"), QuilAOWideStringValue(QStringLiteral("function main() {}")));
    com::Query<IQuilAO>(script)->SetPropertyValueByName(QStringLiteral("Category"),
                                                        QuilAOWideStringValue(QStringLiteral("Generation")));

    ASSERT_TRUE(Saved(package.get()));
    EXPECT_FALSE(package->IsModified());
    EXPECT_EQ(package->GetVersion(), QStringLiteral("2.10"));
    const QString path = PathOf(QStringLiteral("Round.zxg"));
    const auto lint = testsupport::XmlLint(path);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    EXPECT_NE(package->GetTimestamp(), 0);

    // Read back the way the manager does: the definition, the scripts, consolidation, the rest.
    const auto reader = NewManager();
    const auto loaded = NewPackage(reader.get(), QStringLiteral("Round"), kPackageId);
    reader->Phase = 2;
    EXPECT_TRUE(loaded->LoadUpTo(2));
    EXPECT_EQ(loaded->GetLoadState(), 2);
    EXPECT_FALSE(loaded->IsLoaded());
    EXPECT_TRUE(loaded->GetBasic());
    EXPECT_TRUE(loaded->GetMultiDBPlatform());
    EXPECT_TRUE(loaded->GetDescription().isEmpty()) << "the description belongs to the last stage";
    const auto types = com::Query<IInterfacedIntegerList>(loaded->GetModelTypes());
    ASSERT_EQ(types->GetCount(), 2);
    EXPECT_EQ(types->Get(1), 4003);
    reader->Phase = 4;
    loaded->LoadScripts();
    EXPECT_EQ(PackageFileNames(loaded->GetScriptFolders().get()), QStringList({"Top", "Inner"}));
    EXPECT_EQ(PackageFileNames(loaded->GetScripts().get()), QStringList({"Main"}));
    reader->Phase = 5;
    loaded->ConsolidateReferences();
    // The dependency is not loaded here: a null package stands for it.
    ASSERT_EQ(loaded->GetDependencies()->GetCount(), 1);
    const auto dependency = com::Query<IPackage>(loaded->GetDependencies()->Get(0));
    ASSERT_TRUE(dependency);
    EXPECT_TRUE(dependency->IsNull());
    EXPECT_EQ(dependency->GetId(), FileGuid(kBaseId));

    const size_t before = reader->Sender->Messages.size();
    loaded->LoadFully();
    EXPECT_EQ(loaded->GetLoadState(), 11);
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(reader->Loading, 0);
    int begins = 0;
    int ends = 0;
    for (size_t i = before; i < reader->Sender->Messages.size(); ++i) {
        begins += reader->Sender->Messages[i].Kind == 14;
        ends += reader->Sender->Messages[i].Kind == 15;
    }
    EXPECT_EQ(begins, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(loaded->GetDescription(), package->GetDescription());
    EXPECT_EQ(loaded->GetVersion(), QStringLiteral("2.10"));
    EXPECT_EQ(loaded->GetLanguage(), QStringLiteral("JScriptLo"));
    EXPECT_TRUE(loaded->GetAutoIncrementVersion());

    const auto loadedTop = com::Query<IQuilBase>(loaded->GetScriptFolders()->GetById(top->GetId()));
    const auto loadedInner = com::Query<IQuilBase>(loaded->GetScriptFolders()->GetById(inner->GetId()));
    const auto loadedScript = com::Query<IQuilBase>(loaded->GetScripts()->Get(0));
    ASSERT_TRUE(loadedTop && loadedInner && loadedScript);
    EXPECT_EQ(PackageFileNames(TreeItemOf(loadedTop.get())->GetChildren().get()), QStringList({"Inner"}));
    EXPECT_EQ(PackageFileNames(TreeItemOf(loadedInner.get())->GetChildren().get()), QStringList({"Main"}));
    EXPECT_EQ(PackageFileText(loadedScript.get(), "Category"), QStringLiteral("Generation"));
    // The script's own last pass is read on demand.
    EXPECT_TRUE(PackageFileText(loadedScript.get(), "Source").isEmpty());
    com::Query<IPackageLoadableItem>(loadedScript)->Load();
    EXPECT_EQ(PackageFileText(loadedScript.get(), "Source"), QStringLiteral("function main() {}"));
}

TEST_F(PackageFiles, ItemsOfOneKindReadBackInTheirOrderAndSaveBackToTheSameText)
{
    const auto manager = NewManager();
    const auto package = NewCompletePackage(manager.get(), QStringLiteral("Ordered"), kPackageId);
    const QStringList folders = {"Zeta", "Alpha", "Mid"};
    const QStringList scripts = {"Second", "First", "Third", "Fourth"};
    for (const QString& name : folders)
        NewItem(package.get(), kFolderType, name);
    for (const QString& name : scripts)
        NewItem(package.get(), kScriptType, name);
    ASSERT_TRUE(Saved(package.get()));
    const QString path = PathOf(QStringLiteral("Ordered.zxg"));
    const QByteArray written = testsupport::ReadFile(path);

    // Loaded the way the manager does, then saved again: the same lists in the same order, the same text.
    const auto reader = NewManager();
    const auto loaded = NewPackage(reader.get(), QStringLiteral("Ordered"), kPackageId);
    reader->Phase = 2;
    ASSERT_TRUE(loaded->LoadUpTo(2));
    reader->Phase = 4;
    loaded->LoadScripts();
    EXPECT_EQ(PackageFileNames(loaded->GetScriptFolders().get()), folders);
    EXPECT_EQ(PackageFileNames(loaded->GetScripts().get()), scripts);
    reader->Phase = 5;
    loaded->ConsolidateReferences();
    loaded->LoadFully();
    loaded->MarkPackageModified();
    ASSERT_TRUE(Saved(loaded.get()));
    EXPECT_EQ(testsupport::ReadFile(path), written);
}

TEST_F(PackageFiles, UnchangedPackageIsNotWritten)
{
    const auto manager = NewManager();
    const auto package = NewCompletePackage(manager.get(), QStringLiteral("Quiet"), kPackageId);
    package->ClearModified();
    EXPECT_EQ(package->Save(), PackageSaveResult::Failed);
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("Quiet.zxg"))));
}

TEST_F(PackageFiles, BackupKeepsTheFirstVersionOverwritten)
{
    const auto manager = NewManager();
    const auto package = NewCompletePackage(manager.get(), QStringLiteral("Backed"), kPackageId);
    const QString path = PathOf(QStringLiteral("Backed.zxg"));
    const QString backup = PathOf(QStringLiteral("Backed.~zxg"));
    package->SetDescription(QStringLiteral("first"));
    ASSERT_TRUE(Saved(package.get()));
    EXPECT_FALSE(QFileInfo::exists(backup)) << "nothing was overwritten yet";
    const QByteArray first = testsupport::ReadFile(path);

    for (const char* description : {"second", "third"}) {
        package->SetDescription(QString::fromLatin1(description));
        package->MarkPackageModified();
        ASSERT_TRUE(Saved(package.get()));
        EXPECT_EQ(testsupport::ReadFile(backup), first);
        EXPECT_TRUE(testsupport::ReadFile(path).contains(description));
    }
    EXPECT_EQ(FolderEntries(), QStringList({"Backed.zxg", "Backed.~zxg"}));
    EXPECT_EQ(PackageBackupPath(QStringLiteral("a/b.c/pkg.zbg"), QStringLiteral("zbg")),
              QStringLiteral("a/b.c/pkg.~zbg"));
}

TEST_F(PackageFiles, ReadOnlyPackageIsRefusedAndStaysModified)
{
    const auto manager = NewManager();
    const auto package = NewCompletePackage(manager.get(), QStringLiteral("Locked"), kPackageId);
    ASSERT_TRUE(Saved(package.get()));
    const QString path = PathOf(QStringLiteral("Locked.zxg"));
    const QByteArray written = testsupport::ReadFile(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    package->RefreshFileState();
    ASSERT_TRUE(package->GetOpenedReadOnly());

    package->SetDescription(QStringLiteral("changed"));
    package->MarkPackageModified();
    const int before = LogCount();
    EXPECT_EQ(package->Save(), PackageSaveResult::ReadOnly);
    EXPECT_TRUE(package->IsModified());
    EXPECT_EQ(testsupport::ReadFile(path), written);
    ASSERT_EQ(LogCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(before),
              QStringLiteral("Package \"Locked\" can't be saved because it's opened only to read"));
    EXPECT_EQ(GlobalLog->GetMessageType(before), 3);
    EXPECT_EQ(GlobalLog->GetCategory(before), 1006);

    // A system package without the expert mode is refused the same way.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    package->RefreshFileState();
    package->SetSystem(true);
    EXPECT_EQ(package->Save(), PackageSaveResult::ReadOnly);
}

TEST_F(PackageFiles, RefreshReadOnlyUnlocksOnlyAnUnchangedFile)
{
    const auto manager = NewManager();
    const auto package = NewCompletePackage(manager.get(), QStringLiteral("Lock"), kPackageId);
    ASSERT_TRUE(Saved(package.get()));
    const QString path = PathOf(QStringLiteral("Lock.zxg"));
    EXPECT_FALSE(package->RefreshReadOnly());

    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_TRUE(package->RefreshReadOnly());
    EXPECT_TRUE(package->IsReadOnly());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(package->RefreshReadOnly());
    EXPECT_FALSE(package->IsReadOnly());

    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_TRUE(package->RefreshReadOnly());
    // Changed outside the program while it was locked.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    package->SetTimestamp(package->GetTimestamp() - 1);
    const int before = LogCount();
    EXPECT_FALSE(package->RefreshReadOnly());
    EXPECT_TRUE(package->IsReadOnly());
    ASSERT_EQ(LogCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(before),
              QStringLiteral("Package Lock can't be unlocked, actual package is apparently newer."));
    EXPECT_TRUE(
        GlobalLog->GetLongText(before).startsWith(QStringLiteral("Timestamp of package doesn't agree (\"")));
    EXPECT_EQ(GlobalLog->GetMessageType(before), 1);
}

TEST_F(PackageFiles, FailedWriteLeavesTheOldFileWhole)
{
    const auto manager = NewManager();
    const auto package = NewCompletePackage(manager.get(), QStringLiteral("Whole"), kPackageId);
    package->SetVersion(QStringLiteral("1.1"));
    package->SetAutoIncrementVersion(true);
    ASSERT_TRUE(Saved(package.get()));
    const QString path = PathOf(QStringLiteral("Whole.zxg"));
    const QByteArray written = testsupport::ReadFile(path);
    ASSERT_LT(written.size(), 3000);

    // The new document does not fit under the file-size limit: the write fails part-way.
    package->SetDescription(QString(40000, QLatin1Char('x')));
    package->MarkPackageModified();
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = 8192;
    setrlimit(RLIMIT_FSIZE, &limited);
    const int before = LogCount();
    const HRESULT result = package->Save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, PackageSaveResult::Failed);
    EXPECT_TRUE(package->IsModified());
    EXPECT_EQ(package->GetVersion(), QStringLiteral("1.2")) << "only the first write counts up";
    EXPECT_EQ(testsupport::ReadFile(path), written);
    EXPECT_EQ(FolderEntries(), QStringList({"Whole.zxg", "Whole.~zxg"}));
    ASSERT_GE(LogCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(LogCount() - 1), QStringLiteral("Package 'Whole' can't be saved"));
    EXPECT_EQ(GlobalLog->GetMessageType(LogCount() - 1), 4);

    // Once there is room, the same package is written.
    EXPECT_TRUE(Saved(package.get()));
    EXPECT_FALSE(package->IsModified());
}

TEST_F(PackageFiles, WriteIntoAMissingOrUnwritableFolderFails)
{
    const auto manager = NewManager();
    const auto package = NewCompletePackage(manager.get(), QStringLiteral("Nowhere"), kPackageId);
    package->SetFolder(Folder + QStringLiteral("/missing"));
    EXPECT_EQ(package->Save(), PackageSaveResult::Failed);
    EXPECT_TRUE(package->IsModified());
    EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/missing")));

    if (geteuid() == 0) GTEST_SKIP() << "the super-user may write into any folder";
    const QString locked = testsupport::TempPath(QStringLiteral("locked"));
    QDir().mkpath(locked);
    package->SetFolder(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(package->Save(), PackageSaveResult::Failed);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// ---- refused files -------------------------------------------------------------------------------------

TEST_F(PackageFiles, DamagedBinaryPackageFileIsAFormatErrorAndIsNotOverwritten)
{
    const auto manager = NewManager();
    const QString path = PathOf(QStringLiteral("Binary.zbg"));
    testsupport::WriteFile(path, QByteArray("\x01\x02binary", 8));
    const auto package =
        NewPackage(manager.get(), QStringLiteral("Binary"), kPackageId, QStringLiteral("Binary.zbg"));
    EXPECT_THROW(package->LoadUpTo(2), EQuilFormatterBinaryException);
    EXPECT_EQ(package->GetLoadState(), 0);

    // Writing needs the rest of the package first, which cannot be read.
    package->SetLoadState(9);
    const int before = LogCount();
    EXPECT_EQ(package->Save(), PackageSaveResult::Failed);
    ASSERT_EQ(LogCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(before), QStringLiteral("Package 'Binary' can't be saved"));
    EXPECT_EQ(testsupport::ReadFile(path), QByteArray("\x01\x02binary", 8));
    EXPECT_EQ(FolderEntries(), QStringList({"Binary.zbg"}));
}

TEST_F(PackageFiles, MalformedFileIsRefusedWithItsName)
{
    const auto manager = NewManager();
    struct Case {
        const char* Label;
        QByteArray Bytes;
    };
    const Case cases[] = {
        {"truncated", QByteArray("<Package ObjectType=\"106\"><Description>half")},
        {"empty", QByteArray()},
        {"external entity",
         QByteArray("<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                    "<Package ObjectType=\"106\"><Name>&x;</Name></Package>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        testsupport::WriteFile(PathOf(QStringLiteral("Bad.zxg")), c.Bytes);
        const auto package = NewPackage(manager.get(), QStringLiteral("Bad"), kPackageId);
        try {
            package->LoadUpTo(2);
            // A parser that skips the entity must not have read the file it names.
            EXPECT_FALSE(package->GetName().contains(QStringLiteral("root:")));
            EXPECT_STREQ(c.Label, "external entity");
        } catch (const EQuilException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Package 'Bad.zxg' can't be loaded."));
            EXPECT_EQ(package->GetLoadState(), 0);
        }
    }
}

TEST_F(PackageFiles, ItemsOfKindsNotBuiltAreLeftOutAndBlockSaving)
{
    const auto manager = NewManager();
    const QString path = PathOf(QStringLiteral("Mixed.zxg"));
    const QByteArray text =
        QStringLiteral(
            R"(<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>%1</Id><Name>Mixed</Name>
<Templates><Template ObjectType="122" QuilAOName="Template"><Id>{6E000000-0000-0000-0000-000000000010}</Id><Name>T1</Name></Template></Templates>
<ScriptFolders><TestFolder ObjectType="104" QuilAOName="TestFolder"><Id>{6E000000-0000-0000-0000-000000000011}</Id><Name>F1</Name></TestFolder></ScriptFolders>
</Package>)")
            .arg(QLatin1String(kPackageId))
            .toUtf8();
    testsupport::WriteFile(path, text);
    const auto package = NewPackage(manager.get(), QStringLiteral("Mixed"), kPackageId);
    package->SetEnabled(true);
    const int before = LogCount();
    package->LoadFully();
    EXPECT_EQ(package->GetLoadState(), 11);
    EXPECT_EQ(PackageFileNames(package->GetScriptFolders().get()), QStringList({"F1"}));
    EXPECT_EQ(package->GetTemplates()->GetCount(), 0);
    EXPECT_TRUE(package->HasSkippedItems());
    ASSERT_GE(LogCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(before),
              QStringLiteral("Package 'Mixed': an item of object type 122 is left out"));

    package->MarkPackageModified();
    EXPECT_EQ(package->Save(), PackageSaveResult::Failed);
    EXPECT_EQ(testsupport::ReadFile(path), text);
}

TEST_F(PackageFiles, UnknownObjectTypeIsAnError)
{
    const auto manager = NewManager();
    testsupport::WriteFile(PathOf(QStringLiteral("Odd.zxg")),
                           QByteArray(R"(<Package ObjectType="106" Version="1.20"><Name>Odd</Name>
<Templates><Thing ObjectType="9999"><Id>{6E000000-0000-0000-0000-000000000012}</Id></Thing></Templates></Package>)"));
    const auto package = NewPackage(manager.get(), QStringLiteral("Odd"), kPackageId);
    package->LoadUpTo(2);
    try {
        package->LoadFully();
        FAIL() << "an unknown object type was read";
    } catch (const EQuilException& e) {
        EXPECT_EQ(
            e.Message(),
            QStringLiteral("Package 'Odd' can't be read because it contains invalid object type '9999'!"));
    }
    EXPECT_EQ(package->GetLoadState(), 7) << "the failed stage puts its state back";
}

TEST_F(PackageFiles, ReleasedDocumentIsReadAgainFromTheFile)
{
    const auto manager = NewManager();
    const auto package = NewCompletePackage(manager.get(), QStringLiteral("Fresh"), kPackageId);
    package->SetDescription(QStringLiteral("old"));
    ASSERT_TRUE(Saved(package.get()));

    const auto reader = NewManager();
    const auto loaded = NewPackage(reader.get(), QStringLiteral("Fresh"), kPackageId);
    loaded->LoadUpTo(6);
    package->SetDescription(QStringLiteral("new"));
    package->MarkPackageModified();
    ASSERT_TRUE(Saved(package.get()));
    loaded->ReleaseSource();
    loaded->LoadFully();
    EXPECT_EQ(loaded->GetDescription(), QStringLiteral("new"));
}

TEST_F(PackageFiles, AttachedFormatterIsReadWithoutParsingTheFileAgain)
{
    const auto manager = NewManager();
    const auto package = NewCompletePackage(manager.get(), QStringLiteral("Parsed"), kPackageId);
    package->SetDescription(QStringLiteral("as parsed"));
    ASSERT_TRUE(Saved(package.get()));
    const QString path = PathOf(QStringLiteral("Parsed.zxg"));

    const auto formatter = Create<TFormatterTBaseXML>();
    ASSERT_TRUE(formatter->LoadFromFile(path));
    // The file goes away: only the attached document can answer.
    QFile::remove(path);
    const auto reader = NewManager();
    const auto loaded = NewPackage(reader.get(), QStringLiteral("Parsed"), kPackageId);
    loaded->SetFormatter(static_cast<IFormatterXML*>(formatter.get()));
    loaded->LoadFully();
    EXPECT_EQ(loaded->GetDescription(), QStringLiteral("as parsed"));
    // Released, the next stage read opens the file, which is gone now.
    loaded->ReleaseSource();
    EXPECT_THROW(loaded->LoadScripts(), EQuilException);
}

} // namespace

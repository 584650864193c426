// Binary package files (.zbg): written like any binary root, read in the load stages of the package,
// items indexed by type and GUID and read on demand; the package manager reads them from its
// folders; damaged and truncated files give the format error and never crash.

#include "PackageTestClasses.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/persistence/AbortLoadingModel.h"
#include "packages/PackageFile.h"
#include "packages/persistence/FormatterBinaryPackage.h"
#include "packages/persistence/PackageFormatterProxy.h"
#include "scripting/QuilAOProperty.h"
#include "tests/support/TestEnvironment.h"

#include "platform/com/Guid.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <random>

using namespace packagetest;

namespace {

QString Text(IUnknown* item, const char* property)
{
    QuilAOVariant value;
    com::Query<IQuilAO>(item)->GetPropertyValueByName(QString::fromLatin1(property), value);
    return QuilAOVariantText(value);
}

void SetText(IUnknown* item, const char* property, const QString& text)
{
    com::Query<IQuilAO>(item)->SetPropertyValueByName(QString::fromLatin1(property),
                                                      QuilAOWideStringValue(text));
}

QStringList Names(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

// Little-endian records of the binary format, for files the writer would not make.
class Bytes {
public:
    Bytes& Byte(std::uint8_t value)
    {
        Data.append(static_cast<char>(value));
        return *this;
    }
    Bytes& Int(std::int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            Data.append(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& Str(const QByteArray& text)
    {
        Int(static_cast<std::int32_t>(text.size()));
        Data.append(text);
        return *this;
    }
    Bytes& IntValue(const char* name, std::int32_t value)
    {
        return Str(name).Int(5).Byte(cbfValue).Int(value);
    }
    Bytes& StrValue(const char* name, const QByteArray& value)
    {
        return Str(name).Int(static_cast<std::int32_t>(value.size() + 5)).Byte(cbfValue).Str(value);
    }
    // Marker 2 with the object's type and class.
    Bytes& Object(std::int32_t objectType, const char* className)
    {
        return Byte(cbfObject).IntValue("ObjectType", objectType).StrValue("ClassName", className);
    }
    Bytes& Id(const QString& id) { return Byte(cbfProperty).StrValue("Id", id.toLatin1()); }
    // A property record holding a list of owned objects.
    Bytes& List(const char* name, const QByteArray& objects)
    {
        Byte(cbfProperty).Str(name).Int(static_cast<std::int32_t>(objects.size() + 2)).Byte(cbfListBegin);
        Data.append(objects);
        return Byte(cbfListEnd);
    }
    QByteArray Data;
};

QString BinaryPackageIdText(int n)
{
    return SeriesId('B', n);
}

class BinaryPackages : public PackageFileFixture {
protected:
    com::Ptr<TPackageFile> NewPackage(TPhaseManager* manager, const QString& name, const QString& id,
                                      const QString& folder = QString())
    {
        return AddPackageFile(manager, name, id, folder, name + QStringLiteral(".zbg"));
    }

    com::Ptr<IQuilBase> NewItem(TPackage* package, std::int32_t type, const QString& name)
    {
        auto item = package->CreateNewObjectInternal(type, false, true);
        item->SetName(name);
        return item;
    }

    // A complete package with a folder tree (Top > Inner > Main) and a second script, saved.
    com::Ptr<TPackageFile> WriteSample(const QString& name, const QString& id,
                                       const QString& folder = QString())
    {
        const auto manager = NewManager();
        const auto package = NewPackage(manager.get(), name, id, folder);
        package->SetLoadState(11);
        package->SetDescription(QStringLiteral("Tools \u00e9"));
        package->SetVersion(QStringLiteral("1.4"));
        package->SetAutoIncrementVersion(true);
        package->SetBasic(true);
        const auto top = NewItem(package.get(), kFolderType, QStringLiteral("Top"));
        top->SetId(G(BinaryPackageIdText(1)));
        const auto inner = NewItem(package.get(), kFolderType, QStringLiteral("Inner"));
        inner->SetId(G(BinaryPackageIdText(2)));
        TreeItemOf(inner.get())->SetParent(top.get());
        const auto main = NewItem(package.get(), kScriptType, QStringLiteral("Main"));
        main->SetId(G(BinaryPackageIdText(3)));
        TreeItemOf(main.get())->SetParent(inner.get());
        SetText(main.get(), "Source", QStringLiteral("function main() {}"));
        SetText(main.get(), "Category", QStringLiteral("Generation"));
        const auto other = NewItem(package.get(), kScriptType, QStringLiteral("Other"));
        other->SetId(G(BinaryPackageIdText(4)));
        SetText(other.get(), "Source", QStringLiteral("function other() {}"));
        EXPECT_EQ(package->Save(), PackageSaveResult::Saved);
        return package;
    }

    QString PathOf(const QString& fileName) { return Folder + QLatin1Char('/') + fileName; }
};

TEST_F(BinaryPackages, WrittenPackageReadsBackStageByStageAndItemsOnDemand)
{
    const auto written = WriteSample(QStringLiteral("Round"), kRootId);
    EXPECT_FALSE(written->IsModified());
    EXPECT_EQ(written->GetVersion(), QStringLiteral("1.5"));
    const QByteArray bytes = testsupport::ReadFile(PathOf(QStringLiteral("Round.zbg")));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), cbfHeaderBegin);
    EXPECT_FALSE(bytes.contains("ModelDefID")) << "a package has no model definition id";

    const auto reader = NewManager();
    const auto loaded = NewPackage(reader.get(), QStringLiteral("Round"), kRootId);
    reader->Phase = 2;
    EXPECT_TRUE(loaded->LoadUpTo(2));
    EXPECT_EQ(loaded->GetLoadState(), 2);
    EXPECT_TRUE(loaded->GetBasic());
    EXPECT_TRUE(loaded->GetDescription().isEmpty()) << "the description belongs to the last stage";
    const auto proxy = loaded->GetFormatterProxy();
    ASSERT_TRUE(dynamic_cast<TPackageFormatterProxyBIN*>(proxy.get()));

    reader->Phase = 4;
    loaded->LoadScripts();
    EXPECT_EQ(Names(loaded->GetScriptFolders().get()), QStringList({"Top", "Inner"}));
    EXPECT_EQ(Names(loaded->GetScripts().get()), QStringList({"Main", "Other"}));
    reader->Phase = 5;
    loaded->ConsolidateReferences();

    loaded->LoadFully();
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(reader->Loading, 0);
    EXPECT_EQ(loaded->GetDescription(), QStringLiteral("Tools \u00e9"));
    EXPECT_EQ(loaded->GetVersion(), QStringLiteral("1.5"));

    const auto top = com::Query<IQuilBase>(loaded->GetScriptFolders()->GetById(G(BinaryPackageIdText(1))));
    const auto inner = com::Query<IQuilBase>(loaded->GetScriptFolders()->GetById(G(BinaryPackageIdText(2))));
    const auto main = com::Query<IQuilBase>(loaded->GetScripts()->GetById(G(BinaryPackageIdText(3))));
    ASSERT_TRUE(top && inner && main);
    EXPECT_EQ(Names(TreeItemOf(top.get())->GetChildren().get()), QStringList({"Inner"}));
    EXPECT_EQ(Names(TreeItemOf(inner.get())->GetChildren().get()), QStringList({"Main"}));
    EXPECT_EQ(Text(main.get(), "Category"), QStringLiteral("Generation"));
    // The script's own last pass comes from its recorded position, on demand.
    EXPECT_TRUE(Text(main.get(), "Source").isEmpty());
    com::Query<IPackageLoadableItem>(main)->Load();
    EXPECT_EQ(Text(main.get(), "Source"), QStringLiteral("function main() {}"));
    const auto other = com::Query<IQuilBase>(loaded->GetScripts()->GetById(G(BinaryPackageIdText(4))));
    com::Query<IPackageLoadableItem>(other)->Load();
    EXPECT_EQ(Text(other.get(), "Source"), QStringLiteral("function other() {}"));

    // Written again into the same file: atomically, with the first version kept as backup.
    SetText(main.get(), "Source", QStringLiteral("function main() { return 1; }"));
    loaded->MarkPackageModified();
    ASSERT_EQ(loaded->Save(), PackageSaveResult::Saved);
    EXPECT_EQ(testsupport::ReadFile(PathOf(QStringLiteral("Round.~zbg"))), bytes);
    EXPECT_EQ(QDir(Folder).entryList({QStringLiteral("*.zbg")}, QDir::Files), QStringList({"Round.zbg"}));
    const auto again = NewPackage(NewManager().get(), QStringLiteral("Round"), kRootId);
    again->LoadFully();
    const auto formatter = Create<TFormatterBinaryPackage>();
    ASSERT_TRUE(formatter->LoadFile(PathOf(QStringLiteral("Round.zbg"))));
    formatter->LoadContents();
    const auto* entry = formatter->ObjectTable().Find(kScriptType, G(BinaryPackageIdText(3)));
    ASSERT_TRUE(entry);
    EXPECT_EQ(static_cast<std::uint8_t>(formatter->GetBuffer()[entry->Position]), cbfObject);
}

TEST_F(BinaryPackages, ContentsAreIndexedOnceAndLoadsKeepThePosition)
{
    WriteSample(QStringLiteral("Indexed"), kRootId);
    const auto formatter = Create<TFormatterBinaryPackage>();
    ASSERT_TRUE(formatter->LoadFile(PathOf(QStringLiteral("Indexed.zbg"))));
    EXPECT_FALSE(formatter->ContentsIndexed());
    formatter->LoadContents();
    EXPECT_TRUE(formatter->ContentsIndexed());
    EXPECT_NE(formatter->RootPropertiesPosition(), 0);
    const auto* scripts = formatter->ObjectTable().FindType(kScriptType);
    const auto* folders = formatter->ObjectTable().FindType(kFolderType);
    ASSERT_TRUE(scripts && folders);
    EXPECT_EQ(scripts->Entries.size(), 2u);
    EXPECT_EQ(folders->Entries.size(), 2u);
    EXPECT_EQ(formatter->ObjectTable().TypeCount(), 2);
    formatter->LoadContents();
    EXPECT_EQ(scripts->Entries.size(), 2u) << "a second call indexes nothing again";
    EXPECT_EQ(formatter->GetPosition(), 0) << "indexing goes back to where it started";

    // An item whose GUID is not in the table is left as it is, and so is the position.
    const auto manager = NewManager();
    const auto package = NewPackage(manager.get(), QStringLiteral("Other"), kUserId);
    const auto stranger = NewItem(package.get(), kScriptType, QStringLiteral("Stranger"));
    SetText(stranger.get(), "Source", QStringLiteral("kept"));
    const auto strangerData = com::Query<IQuilBaseSerializable>(stranger);
    EXPECT_FALSE(formatter->LoadObject(strangerData.get()));
    EXPECT_EQ(stranger->GetName(), QStringLiteral("Stranger"));
    EXPECT_EQ(Text(stranger.get(), "Source"), QStringLiteral("kept"));
    EXPECT_EQ(formatter->GetPosition(), 0);

    // A known one is read from its record, and the position comes back.
    stranger->SetId(G(BinaryPackageIdText(4)));
    EXPECT_TRUE(formatter->LoadObject(strangerData.get()));
    EXPECT_EQ(stranger->GetName(), QStringLiteral("Other"));
    EXPECT_EQ(formatter->GetPosition(), 0);

    // The package itself is read again from the whole file.
    package->SetLoadState(9);
    EXPECT_TRUE(formatter->LoadObject(
        com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(package.get())).get()));
    EXPECT_EQ(package->GetDescription(), QStringLiteral("Tools \u00e9"));
    EXPECT_EQ(package->GetLoadState(), 11);
}

TEST_F(BinaryPackages, EmptyListsIndexNothingAndLoadAllReadsNoItem)
{
    const auto manager = NewManager();
    const auto package = NewPackage(manager.get(), QStringLiteral("Empty"), kRootId);
    package->SetLoadState(11);
    ASSERT_EQ(package->Save(), PackageSaveResult::Saved);

    // A list written empty, as another writer may write it.
    const QByteArray empty = Bytes()
                                 .Object(106, "Package")
                                 .Id(kRootId)
                                 .Byte(cbfProperty)
                                 .Str("Scripts")
                                 .Int(2)
                                 .Byte(cbfListBegin)
                                 .Byte(cbfListEnd)
                                 .Byte(cbfStop)
                                 .Data;
    for (const QByteArray& bytes : {testsupport::ReadFile(PathOf(QStringLiteral("Empty.zbg"))), empty}) {
        const auto formatter = Create<TFormatterBinaryPackage>();
        formatter->SetBuffer(bytes);
        const auto reader = NewManager();
        reader->Phase = 4;
        const auto target = NewPackage(reader.get(), QStringLiteral("Target"), kUserId);
        formatter->LoadAll(com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(target.get())).get());
        EXPECT_EQ(formatter->ObjectTable().TypeCount(), 0);
        EXPECT_EQ(target->GetScripts()->GetCount(), 0);
    }
}

TEST_F(BinaryPackages, TheLastDefinitionObjectIsRemembered)
{
    const QByteArray objects = Bytes()
                                   .Object(2022, "DatabaseDef")
                                   .Id(BinaryPackageIdText(1))
                                   .Byte(cbfStop)
                                   .Object(211, "DatabaseType")
                                   .Byte(cbfSectionBegin)
                                   .Str("Extra")
                                   .Byte(cbfSectionEnd)
                                   .Byte(cbfStop)
                                   .Object(4001, "LogicalModelDef")
                                   .Id(BinaryPackageIdText(2))
                                   .Byte(cbfStop)
                                   .Data;
    const QByteArray head = Bytes().Object(106, "Package").Id(kRootId).Data;
    Bytes file;
    file.Data = head;
    const QByteArray bytes = file.List("Objects", objects).Byte(cbfStop).Data;
    const qsizetype objectsAt = head.size() + 1 + 4 + 7 + 4 + 1;
    const qsizetype typeAt =
        objectsAt + Bytes().Object(2022, "DatabaseDef").Id(BinaryPackageIdText(1)).Byte(cbfStop).Data.size();
    const qsizetype logicalAt = objects.indexOf(Bytes().Object(4001, "LogicalModelDef").Data) + objectsAt;

    const auto formatter = Create<TFormatterBinaryPackage>();
    formatter->SetBuffer(bytes);
    formatter->LoadContents();
    EXPECT_EQ(formatter->ModelDefPosition(), logicalAt);
    EXPECT_EQ(formatter->DatabaseTypePosition(), typeAt);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[typeAt]), cbfObject);
}

TEST_F(BinaryPackages, AnIndexedListThatHoldsNoObjectsIsAFormatError)
{
    const QByteArray bytes = Bytes()
                                 .Object(106, "Package")
                                 .Byte(cbfProperty)
                                 .Str("Scripts")
                                 .Int(5)
                                 .Byte(cbfRefListBegin)
                                 .Byte(cbfRefListEnd)
                                 .Byte(cbfStop)
                                 .Byte(cbfStop)
                                 .Byte(cbfStop)
                                 .Byte(cbfStop)
                                 .Data;
    const auto formatter = Create<TFormatterBinaryPackage>();
    formatter->SetBuffer(bytes);
    try {
        formatter->LoadContents();
        FAIL() << "a list of references was indexed";
    } catch (const EQuilFormatterBinaryException& e) {
        EXPECT_EQ(e.Details, QStringLiteral("Error during LoadObjectPosition Method."));
    }
    EXPECT_FALSE(formatter->ContentsIndexed());
}

// Answers the version question as told and records what was asked.
class AnsweringUi : public rtl::UiPort {
public:
    explicit AnsweringUi(int answer) : Answer(answer) {}
    int MessageDlg(const rtl::MessageRequest& request) override
    {
        Asked << request.text;
        return Answer;
    }
    int Answer;
    QStringList Asked;
};

TEST_F(BinaryPackages, ANewerFileIsAskedAboutOnceAndNoAbortsTheLoad)
{
    const QByteArray root = Bytes().Object(106, "Package").Id(kRootId).Byte(cbfStop).Data;
    Bytes newer;
    newer.Byte(cbfHeaderBegin).Int(kBinaryHeaderLayout).Str("99.0");
    newer.Int(3).Data.append("9\0.\0"
                             "9\0",
                             6);
    newer.Byte(cbfHeaderEnd);
    newer.Data.append(root);
    const QString path = PathOf(QStringLiteral("Newer.zbg"));
    testsupport::WriteFile(path, newer.Data);

    for (const int answer : {rtl::mrYes, rtl::mrNo}) {
        SCOPED_TRACE(answer);
        auto* ui = new AnsweringUi(answer);
        auto oldUi = rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(ui));
        const auto manager = NewManager();
        const auto formatter = Create<TFormatterBinaryPackage>();
        ASSERT_TRUE(formatter->LoadFile(path));
        if (answer == rtl::mrNo) {
            EXPECT_THROW(formatter->Deserialize(static_cast<IQuilBaseSerializable*>(manager.get())),
                         EAbortLoadingModel);
            EXPECT_EQ(manager->Packages->GetCount(), 0);
        } else {
            const auto read = formatter->Deserialize(static_cast<IQuilBaseSerializable*>(manager.get()));
            ASSERT_TRUE(read);
            EXPECT_EQ(manager->Packages->GetCount(), 1);
            // The next stage reads the file again without asking again.
            EXPECT_TRUE(formatter->LoadObject(read.get()));
            formatter->LoadContents();
        }
        ASSERT_EQ(ui->Asked.size(), 1);
        EXPECT_TRUE(ui->Asked[0].contains(path)) << ui->Asked[0].toStdString();
        rtl::SetUiPort(std::move(oldUi));
    }
}

TEST_F(BinaryPackages, ThePackageManagerReadsBinaryPackagesFromItsFolders)
{
    auto oldUi = rtl::SetUiPort(std::make_unique<SilentUi>());
    const auto manager = Create<TFolderManager>(nullptr, QByteArray());
    manager->SystemFolder = testsupport::TempPath(QStringLiteral("binarymanager/System"));
    manager->UserFolder = testsupport::TempPath(QStringLiteral("binarymanager/User"));
    QDir().mkpath(manager->SystemFolder);
    QDir().mkpath(manager->UserFolder);
    WriteSample(QStringLiteral("Root"), kRootId, manager->SystemFolder);
    const auto user =
        NewPackage(NewManager().get(), QStringLiteral("My Package"), kUserId, manager->UserFolder);
    user->SetLoadState(11);
    ASSERT_EQ(user->Save(), PackageSaveResult::Saved);
    PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));

    manager->LoadPackages();

    QStringList names;
    for (int i = 0; i < manager->GetPackages()->GetCount(); ++i)
        names << manager->GetPackages()->Get(i)->GetName();
    EXPECT_EQ(names, QStringList({"Root", "My Package"}));
    EXPECT_EQ(Names(manager->GetScripts().get()), QStringList({"Main", "Other"}));
    const auto root = com::Query<IPackage>(manager->GetPackages()->Get(0));
    ASSERT_TRUE(root);
    root->LoadFully();
    EXPECT_EQ(root->GetDescription(), QStringLiteral("Tools \u00e9"));
    const auto main =
        com::Query<IPackageLoadableItem>(root->GetScripts()->GetById(G(BinaryPackageIdText(3))));
    ASSERT_TRUE(main);
    main->Load();
    EXPECT_EQ(Text(main.get(), "Source"), QStringLiteral("function main() {}"));

    // The same package id twice is refused with both names.
    testsupport::WriteFile(manager->SystemFolder + QStringLiteral("/Copy.zbg"),
                           testsupport::ReadFile(manager->SystemFolder + QStringLiteral("/Root.zbg")));
    EXPECT_THROW(manager->LoadFolder(manager->SystemFolder, QStringLiteral("*")), EQuilException);

    PackageManager = nullptr;
    manager->Remove(static_cast<IQuilBase*>(manager.get()));
    manager->ReleaseTree();
    rtl::SetUiPort(std::move(oldUi));
}

TEST_F(BinaryPackages, SavingAsBinaryReplacesTheXmlFileAndConvertingBackGivesTheSameText)
{
    auto oldUi = rtl::SetUiPort(std::make_unique<SilentUi>());
    const QString folder = testsupport::TempPath(QStringLiteral("convert"));
    QDir().mkpath(folder);
    const QString xmlPath = folder + QStringLiteral("/Convert.zxg");
    {
        const auto manager = NewManager();
        const auto package = AddPackageFile(manager.get(), QStringLiteral("Convert"), kRootId, folder,
                                            QStringLiteral("Convert.zxg"));
        package->SetLoadState(11);
        package->SetDescription(QStringLiteral("Tools \u00e9"));
        const auto top = NewItem(package.get(), kFolderType, QStringLiteral("Top"));
        top->SetId(G(BinaryPackageIdText(1)));
        const auto main = NewItem(package.get(), kScriptType, QStringLiteral("Main"));
        main->SetId(G(BinaryPackageIdText(3)));
        TreeItemOf(main.get())->SetParent(top.get());
        SetText(main.get(), "Source", QStringLiteral("function main() {}"));
        ASSERT_EQ(package->Save(), PackageSaveResult::Saved);
    }
    const QByteArray xml = testsupport::ReadFile(xmlPath);
    ASSERT_FALSE(xml.isEmpty());
    const auto entries = [&folder] {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };

    // The package read from its XML file is written as a binary file, which replaces the XML file.
    {
        const auto converted = AddPackageFile(NewManager().get(), QStringLiteral("Convert"), kRootId, folder,
                                              QStringLiteral("Convert.zxg"));
        ASSERT_EQ(converted->SaveAsBinary(), PackageSaveResult::Saved);
        EXPECT_EQ(converted->GetFileName(), QStringLiteral("Convert.zbg"));
        EXPECT_FALSE(converted->IsModified());
    }
    EXPECT_EQ(entries(), QStringList({"Convert.zbg", "Convert.~zxg"}));
    EXPECT_EQ(testsupport::ReadFile(folder + QStringLiteral("/Convert.~zxg")), xml)
        << "the XML file is kept as backup";

    // The folder gives one package, from the binary file, with everything in it.
    const auto manager = Create<TFolderManager>(nullptr, QByteArray());
    PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
    manager->LoadFolder(folder, QStringLiteral("*"));
    ASSERT_EQ(manager->GetPackages()->GetCount(), 1);
    const auto loaded = com::Query<IPackage>(manager->GetPackages()->Get(0));
    auto* file = dynamic_cast<TPackageFile*>(loaded->AsObject());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetFileName(), QStringLiteral("Convert.zbg"));
    loaded->LoadFully();
    EXPECT_EQ(loaded->GetDescription(), QStringLiteral("Tools \u00e9"));

    // Back to XML: the same text as before, and the binary file goes.
    ASSERT_EQ(file->SaveAsXml(), PackageSaveResult::Saved);
    EXPECT_EQ(file->GetFileName(), QStringLiteral("Convert.zxg"));
    EXPECT_EQ(entries(), QStringList({"Convert.zxg", "Convert.~zbg", "Convert.~zxg"}));
    EXPECT_EQ(QString::fromUtf8(testsupport::ReadFile(xmlPath)), QString::fromUtf8(xml));

    PackageManager = nullptr;
    manager->Remove(static_cast<IQuilBase*>(manager.get()));
    manager->ReleaseTree();
    rtl::SetUiPort(std::move(oldUi));
}

TEST_F(BinaryPackages, TruncatedAndDamagedFilesGiveTheFormatErrorAndNeverCrash)
{
    WriteSample(QStringLiteral("Fuzz"), kRootId);
    const QByteArray bytes = testsupport::ReadFile(PathOf(QStringLiteral("Fuzz.zbg")));
    ASSERT_GT(bytes.size(), 100);
    auto oldUi = rtl::SetUiPort(std::make_unique<SilentUi>());

    // Every stage a package file goes through: the manager's read, the index, the items.
    const auto readAll = [&](const QByteArray& input) {
        const auto manager = NewManager();
        manager->Phase = 4;
        const auto formatter = Create<TFormatterBinaryPackage>();
        formatter->SetBuffer(input);
        const auto read = formatter->Deserialize(static_cast<IQuilBaseSerializable*>(manager.get()));
        formatter->LoadContents();
        formatter->LoadAll(read.get());
        formatter->LoadDefinitions(read.get());
    };
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        try {
            readAll(bytes.left(size));
            ADD_FAILURE() << "a file cut at " << size << " was read";
        } catch (const EQuilFormatterBinaryException&) {
        }
    }

    std::mt19937 random(20261217);
    std::uniform_int_distribution<qsizetype> position(0, bytes.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 600; ++round) {
        QByteArray damaged = bytes;
        for (int i = 0; i <= round % 3; ++i)
            damaged[position(random)] = static_cast<char>(round % 5 == 0 ? 0xFF : value(random));
        try {
            readAll(damaged);
        } catch (const EQuilFormatterBinaryException&) {
        } catch (const EAbortLoadingModel&) {
        } catch (const EQuilException&) {
            // Damage to a name or a type may name an object this package cannot make.
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << round << ": " << e.what();
        }
    }
    rtl::SetUiPort(std::move(oldUi));
}

} // namespace

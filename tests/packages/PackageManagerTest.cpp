// The package manager over folders of small package files: load order, the dependency, extension
// and cycle checks with their log texts, disengagement, the load phases and the user package.
//
// The packages here are doubles of the package file that read a few "key=value" lines instead of
// the object XML document, so that the manager's own logic is tested apart from the file format.

#include "PackageTestClasses.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "packages/Package.h"
#include "packages/PackageFile.h"
#include "packages/PackageManagerXML.h"
#include "packages/ScriptLookup.h"
#include "tests/support/TestEnvironment.h"

#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace packagetest;

namespace {

// Ids of the test packages: {A0000000-0000-0000-0000-0000000000nn}.
QString PackageManagerIdText(int n)
{
    return SeriesId('A', n);
}

// What every double records, in call order ("LoadScripts Alpha", "RemoveDetails Beta"...).
QStringList g_calls;

class TFixturePackageFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TFixturePackageFactory, TBaseFactory, "FixturePackage")
};

// A package file double: its definition comes from BuildPackage, its links are resolved by the
// manager's consolidation and its stage reads are recorded.
class TFixturePackage : public TBase,
                        public virtual IPackage,
                        public virtual _IPackage,
                        public virtual IPackageFile {
public:
    TFixturePackage(IQuilBase* owner, const QByteArray& scriptClassName)
        : TBase(owner, scriptClassName), FDependencies(Create<TBaseList>()), FExtensions(Create<TBaseList>()),
          FParents(Create<TBaseList>()), FChildren(Create<TBaseList>()), FDependents(Create<TBaseList>())
    {
        FNotOwnedLists->Add(FDependencies.get());
        FNotOwnedLists->Add(FExtensions.get());
    }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TFixturePackageFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::Package; }
    QString GetObjectTypeName() override { return QStringLiteral("Package"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // --- IPackage ---
    bool LoadItem(IQuilBase*) override { return false; }
    void MarkPackageModified() override { Modified = true; }
    std::int32_t GetLoadState() override { return LoadState; }
    void LoadScripts() override
    {
        g_calls << QStringLiteral("LoadScripts ") + GetName();
        const auto manager = com::Query<IQuilBase>(GetRoot());
        for (const auto& [name, parent] : ScriptDefs) {
            const auto script = CreateObjectOfClass(BaseClassOf<TTestScript>(), false, true, QByteArray());
            script->SetName(name);
            if (!parent.isEmpty()) Parents.push_back({script, parent});
            manager->AddChildToList(script.get());
            Scripts.push_back(script);
        }
    }
    void LoadModelDefinitions() override { g_calls << QStringLiteral("LoadModelDefinitions ") + GetName(); }
    HRESULT Save() override
    {
        g_calls << QStringLiteral("Save ") + GetName();
        if (SaveResult == PackageSaveResult::Saved) Modified = false;
        return SaveResult;
    }
    bool IsNull() override { return Null; }
    com::Ptr<IQuilList> GetDependencies() override { return com::Ptr<IQuilList>(FDependencies.get()); }
    com::Ptr<IQuilList> GetExtensions() override { return com::Ptr<IQuilList>(FExtensions.get()); }
    com::Ptr<IQuilList> GetParentPackages() override { return com::Ptr<IQuilList>(FParents.get()); }
    com::Ptr<IQuilList> GetChildPackages() override { return com::Ptr<IQuilList>(FChildren.get()); }
    com::Ptr<IQuilList> GetDependentChildren() override { return com::Ptr<IQuilList>(FDependents.get()); }
    bool IsModified() override { return Modified; }
    void LoadExtQuilAOClassDefs() override
    {
        g_calls << QStringLiteral("LoadExtQuilAOClassDefs ") + GetName();
        if (FailExtDefs) throw EQuilException(QStringLiteral("broken definitions"));
        LoadState = 7;
    }
    void LoadBasicContents() override
    {
        g_calls << QStringLiteral("LoadBasicContents ") + GetName();
        LoadState = 9;
    }
    bool GetDontLoad() override { return DontLoad; }
    bool GetMultiDBPlatform() override { return MultiDBPlatform; }

    // --- _IPackage ---
    bool GetEnabled() override { return Enabled; }
    void SetEnabled(bool enabled) override { Enabled = enabled; }
    bool IsDisengaged() override { return Disengaged; }
    void SetDisengaged(bool disengaged) override { Disengaged = disengaged; }
    void SetSystem(bool) override {}
    void RemoveDetails() override { g_calls << QStringLiteral("RemoveDetails ") + GetName(); }
    void ConsolidateParentsChildren() override
    {
        for (TBaseList* links : {FDependencies.get(), FExtensions.get()})
            for (int i = 0; i < links->GetCount(); ++i) {
                const auto parent =
                    dynamic_cast<TFixturePackage*>(com::Query<IQuilBase>(links->Get(i))->AsObject());
                if (!parent) continue;
                parent->FChildren->Add(Self());
                FParents->Add(parent->Self());
            }
        const auto packages = com::Query<IPackageManager>(GetRoot())->GetPackages();
        for (int i = 0; i < packages->GetCount(); ++i) {
            const auto other = com::Query<IPackage>(packages->Get(i));
            if (other->GetDependencies()->IndexOfId(GetId()) >= 0) FDependents->Add(other.get());
        }
    }
    com::Ptr<IPackageFormatterProxy> GetFormatterProxy() override { return nullptr; }
    void SetFormatterProxy(IPackageFormatterProxy*) override {}

    // --- IPackageFile ---
    QString GetFileName() override { return FileName; }
    QString GetFolder() override { return Folder; }
    void SetFileName(const QString& fileName) override { FileName = fileName; }
    void SetFolder(const QString& folder) override { Folder = folder; }
    double GetTimestamp() override { return 0; }
    void SetTimestamp(double) override {}
    void IncrementVersion() override {}
    void SetFormatter(IUnknown*) override {}
    void ReleaseSource() override { g_calls << QStringLiteral("ReleaseSource ") + GetName(); }
    HRESULT SaveAsBinary() override { return PackageSaveResult::Failed; }

    // Resolves the stored ids once the definitions of all packages are read; an id no loaded package
    // has gets a null package, as the real packages do.
    void ConsolidateReferences() override
    {
        const auto manager = dynamic_cast<TPackageManager*>(GetRoot()->AsObject());
        if (Resolved || manager->GetLoadPhase() != 2) return;
        Resolved = true;
        const auto resolve = [&](const QStringList& ids, TBaseList* list) {
            for (const QString& text : ids) {
                auto found = com::Query<IQuilBase>(manager->FindPackage(G(text)));
                if (!found) {
                    found = manager->CreateObjectOfClass(BaseClassOf<TFixturePackage>(), true, false,
                                                         QByteArray());
                    found->SetId(G(text));
                    dynamic_cast<TFixturePackage*>(found->AsObject())->Null = true;
                    Placeholders.push_back(found);
                }
                list->Add(found.get());
            }
        };
        resolve(DependencyIds, FDependencies.get());
        resolve(ExtensionIds, FExtensions.get());
        // Scripts read later name their parent script by name.
    }

    void ReleaseReferences() override
    {
        for (TBaseList* list :
             {FDependencies.get(), FExtensions.get(), FParents.get(), FChildren.get(), FDependents.get()})
            list->Clear();
        for (const auto& placeholder : Placeholders)
            if (const auto internal = com::Query<_IQuilBaseInternal>(placeholder)) internal->ReleaseTree();
        Placeholders.clear();
        Parents.clear();
        for (const auto& script : Scripts)
            if (const auto internal = com::Query<_IQuilBaseInternal>(script)) internal->ReleaseTree();
        Scripts.clear();
        TBase::ReleaseReferences();
    }

    QStringList DependencyIds;
    QStringList ExtensionIds;
    std::vector<std::pair<QString, QString>> ScriptDefs;
    std::vector<std::pair<com::Ptr<IQuilBase>, QString>> Parents;
    std::vector<com::Ptr<IQuilBase>> Scripts;
    std::vector<com::Ptr<IQuilBase>> Placeholders;
    QString FileName;
    QString Folder;
    std::int32_t LoadState = 2;
    HRESULT SaveResult = PackageSaveResult::Saved;
    bool DontLoad = false;
    bool MultiDBPlatform = false;
    bool Disengaged = false;
    bool Enabled = false;
    bool Null = false;
    bool Modified = false;
    bool Resolved = false;
    bool FailExtDefs = false;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IPackage, _IPackage, IPackageFile>(this, iid)) return p;
        return TBase::GetInterface(iid);
    }

private:
    com::Ptr<TBaseList> FDependencies;
    com::Ptr<TBaseList> FExtensions;
    com::Ptr<TBaseList> FParents;
    com::Ptr<TBaseList> FChildren;
    com::Ptr<TBaseList> FDependents;
};

TFixturePackage* FixtureOf(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? dynamic_cast<TFixturePackage*>(base->AsObject()) : nullptr;
}

// The manager over folders in the test's home; package files are "key=value" lines:
//     Name=Alpha / Id=... / Dependencies=id,id / Extensions=id / DontLoad=1 / MultiDBPlatform=1
//     Scripts=Generate,Generate<{parent package id}  (a script and its parent script's package)
class TTestManager : public TPackageManagerXML {
public:
    using TPackageManagerXML::TPackageManagerXML;

    QString GetSystemPackageFolder() override { return SystemFolder; }
    QString GetUserPackageFolder() override { return UserFolder; }
    QString GetDefaultUserPackageFile() override { return DefaultUserPackage; }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override
    {
        if (objectType == PackageObjectType::Package)
            return CreateObjectOfClass(BaseClassOf<TFixturePackage>(), temp, init, factoryName);
        return TPackageManagerXML::CreateNewObjectByFactory(objectType, factoryName, temp, init);
    }

    QString SystemFolder;
    QString UserFolder;
    QString DefaultUserPackage;

protected:
    com::Ptr<IUnknown> ParsePackageFile(const QString& folder, const QString& fileName) override
    {
        if (fileName.endsWith(QStringLiteral(".zbg"), Qt::CaseInsensitive))
            return TPackageManagerXML::ParsePackageFile(folder, fileName);
        QFile file(folder + QLatin1Char('/') + fileName);
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll());
        if (!text.startsWith(QStringLiteral("Name=")))
            throw EQuilException(
                QStringLiteral("Package '%1' cannot be loaded\r\n(Error in XML format)").arg(fileName));
        const auto parsed = Create<TFixtureText>();
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int equals = line.indexOf(QLatin1Char('='));
            parsed->Values[line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
        }
        return com::Ptr<IUnknown>(static_cast<IUnknown*>(static_cast<TQuilInterfacedObject*>(parsed.get())));
    }

    com::Ptr<IQuilBase> BuildPackage(IUnknown* parsed, const QString& folder,
                                     const QString& fileName) override
    {
        const auto* text = dynamic_cast<TFixtureText*>(parsed);
        if (!text) return TPackageManagerXML::BuildPackage(parsed, folder, fileName);
        const auto object = CreateNewObjectByFactory(PackageObjectType::Package, QByteArray(), true, false);
        auto* package = dynamic_cast<TFixturePackage*>(object->AsObject());
        const auto value = [&](const char* key) { return text->Values.value(QString::fromLatin1(key)); };
        package->SetName(value("Name"));
        package->SetId(G(value("Id")));
        package->DependencyIds = value("Dependencies").split(QLatin1Char(','), Qt::SkipEmptyParts);
        package->ExtensionIds = value("Extensions").split(QLatin1Char(','), Qt::SkipEmptyParts);
        package->DontLoad = value("DontLoad") == QLatin1String("1");
        package->MultiDBPlatform = value("MultiDBPlatform") == QLatin1String("1");
        package->SetFileName(fileName);
        package->SetFolder(folder);
        for (const QString& script : value("Scripts").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList parts = script.split(QLatin1Char('<'));
            package->ScriptDefs.push_back({parts.value(0), parts.value(1)});
        }
        try {
            AddChildToList(object.get());
        } catch (...) {
            if (const auto internal = com::Query<_IQuilBaseInternal>(object)) internal->ReleaseTree();
            throw;
        }
        return object;
    }

private:
    class TFixtureText : public TQuilInterfacedObject {
    public:
        QMap<QString, QString> Values;
    };
};

class RecordingUi : public rtl::UiPort {
public:
    int MessageDlg(const rtl::MessageRequest& request) override
    {
        Asked.push_back(request.text);
        if (Answers.empty()) return rtl::DefaultAnswer(request.buttons);
        const int answer = Answers.front();
        if (Answers.size() > 1) Answers.erase(Answers.begin());
        return answer;
    }
    std::vector<int> Answers;
    QStringList Asked;
};

struct LogEntry {
    QString Short;
    QString Long;
    std::int32_t Type;
};

class PackageManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        g_calls.clear();
        ui = new RecordingUi;
        oldUi = rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(ui));
        logCount = GlobalLog->GetCount();
        StartLog().clear();
        PackageManagerServices().WriteStartLog = [](const QString& line) { StartLog().push_back(line); };
        manager = Create<TTestManager>(nullptr, QByteArray());
        manager->SystemFolder = testsupport::TempPath(QStringLiteral("Packages/System"));
        manager->UserFolder = testsupport::TempPath(QStringLiteral("Packages/User"));
        manager->DefaultUserPackage = testsupport::TempPath(QStringLiteral("Install")) + "/My Package.zxg";
        QDir().mkpath(manager->SystemFolder);
        QDir().mkpath(manager->UserFolder);
        PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
    }
    void TearDown() override
    {
        PackageManagerServices().WriteStartLog = nullptr;
        PackageManager = nullptr;
        manager->Remove(static_cast<IQuilBase*>(manager.get()));
        manager->ReleaseTree();
        manager = nullptr;
        rtl::SetUiPort(std::move(oldUi));
    }

    static QStringList& StartLog()
    {
        static QStringList lines;
        return lines;
    }

    static void WritePackage(const QString& folder, const QString& fileName, const QString& text)
    {
        testsupport::WriteFile(folder + QLatin1Char('/') + fileName, text.toUtf8());
    }
    void System(const QString& fileName, const QString& text)
    {
        WritePackage(manager->SystemFolder, fileName, text);
    }
    void User(const QString& fileName, const QString& text)
    {
        WritePackage(manager->UserFolder, fileName, text);
    }
    void MyPackage(const QString& extra = QString())
    {
        User(QStringLiteral("My Package.zxg"),
             QStringLiteral("Name=My Package\nId=%1\n%2").arg(kUserId, extra));
    }

    QStringList PackageNames()
    {
        QStringList names;
        const auto list = manager->GetPackages();
        for (int i = 0; i < list->GetCount(); ++i)
            names << list->Get(i)->GetName();
        return names;
    }
    TFixturePackage* Package(const QString& name)
    {
        const auto list = manager->GetPackages();
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->Get(i)->GetName() == name) return FixtureOf(list->Get(i).get());
        return nullptr;
    }
    QStringList Disengaged()
    {
        QStringList names;
        for (const QString& name : PackageNames())
            if (Package(name)->Disengaged) names << name;
        return names;
    }
    std::vector<LogEntry> NewLog() const
    {
        std::vector<LogEntry> entries;
        for (int i = logCount; i < GlobalLog->GetCount(); ++i)
            entries.push_back(
                {GlobalLog->GetShortText(i), GlobalLog->GetLongText(i), GlobalLog->GetMessageType(i)});
        return entries;
    }
    QStringList LogTexts() const
    {
        QStringList texts;
        for (const auto& e : NewLog())
            texts << e.Short + QStringLiteral(" / ") + e.Long;
        return texts;
    }
    QStringList CallsOf(const QString& prefix) const
    {
        return g_calls.filter(QRegularExpression(QLatin1Char('^') + prefix + QLatin1Char(' ')));
    }

    RecordingUi* ui = nullptr;
    std::unique_ptr<rtl::UiPort> oldUi;
    std::int32_t logCount = 0;
    com::Ptr<TTestManager> manager;
};

const QString kBox =
    QStringLiteral("One or more packages have not been loaded.\r\n(For complete information see Log)");

// ---- load order and phases -----------------------------------------------------------------------

TEST_F(PackageManagerTest, LoadsBothFoldersInOrderWithTheUserPackageLastAndRunsTheStages)
{
    System(QStringLiteral("a.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    System(QStringLiteral("b.zxg"),
           QStringLiteral("Name=Beta\nId=%1\nDependencies=%2").arg(PackageManagerIdText(2), kRootId));
    System(QStringLiteral("c.zxg"),
           QStringLiteral("Name=Gamma\nId=%1\nExtensions=%2").arg(PackageManagerIdText(3), kRootId));
    System(QStringLiteral("d.zxg"),
           QStringLiteral("Name=Delta\nId=%1\nDontLoad=1").arg(PackageManagerIdText(4)));
    MyPackage();
    User(QStringLiteral("A.zxg"), QStringLiteral("Name=Zeta\nId=%1").arg(PackageManagerIdText(5)));

    manager->LoadPackages();

    // Each folder from the last listed file to the first; the user package swapped to the end.
    EXPECT_EQ(PackageNames(), (QStringList{"Delta", "Gamma", "Beta", "Root", "Zeta", "My Package"}));
    EXPECT_EQ(manager->GetLoadPhase(), 5);
    EXPECT_TRUE(Disengaged().isEmpty());
    EXPECT_TRUE(ui->Asked.isEmpty());

    // Model definitions and scripts of every package switched on, the last first.
    EXPECT_EQ(CallsOf(QStringLiteral("LoadModelDefinitions")),
              (QStringList{"LoadModelDefinitions My Package", "LoadModelDefinitions Zeta",
                           "LoadModelDefinitions Root", "LoadModelDefinitions Beta",
                           "LoadModelDefinitions Gamma"}));
    EXPECT_EQ(CallsOf(QStringLiteral("LoadScripts")).size(), 5);
    // Basic contents: the root package, what extends it and the user package last; Beta only
    // depends on the root package and is not among them.
    EXPECT_EQ(
        CallsOf(QStringLiteral("LoadBasicContents")),
        (QStringList{"LoadBasicContents Root", "LoadBasicContents Gamma", "LoadBasicContents My Package"}));
    EXPECT_EQ(CallsOf(QStringLiteral("ReleaseSource")).size(), 6);
    EXPECT_TRUE(Package(QStringLiteral("Beta"))->Enabled);
    EXPECT_FALSE(Package(QStringLiteral("Delta"))->Enabled);

    const QStringList& log = StartLog();
    const QStringList steps{"Before Load Package Definitions",
                            "Before Resolving Package Dependencies",
                            "Before Load Package Parents Children",
                            "Before Package Dependency Check",
                            "After CheckDependecies. Unresolved \"False\"",
                            "After CheckExtensions. Unresolved \"False\"",
                            "After Select Cycled Packages. Unresolved \"False\"",
                            "Before Disengage Unresolved Dependency Packages",
                            "Before Loading Package Contents",
                            "Before Loading Model Definitions",
                            "Before Loading Scripts",
                            "Before Consolidating Package Contents",
                            "Before Loading Basic Packages"};
    int at = -1;
    for (const QString& step : steps) {
        const int next = log.indexOf(step, at + 1);
        EXPECT_GT(next, at) << step.toStdString();
        at = std::max(at, next);
    }
    EXPECT_TRUE(log.contains(QStringLiteral("Before Loading Basic Contant of Pacakge \"Root\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("After Loading Basic Contant of Package \"Root\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("Before Package \"Root\" Load External Class Definitions")));
}

TEST_F(PackageManagerTest, WithoutTheRootPackageLogsAnErrorAndReadsNoBasicContents)
{
    System(QStringLiteral("a.zxg"), QStringLiteral("Name=Alpha\nId=%1").arg(PackageManagerIdText(1)));
    MyPackage();
    manager->LoadPackages();
    const auto log = NewLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Short, QStringLiteral("Root package not found."));
    EXPECT_EQ(log[0].Type, 4);
    EXPECT_TRUE(CallsOf(QStringLiteral("LoadBasicContents")).isEmpty());
    EXPECT_EQ(manager->GetLoadPhase(), 5);
}

// ---- dependencies, extensions, cycles ------------------------------------------------------------

struct CheckCase {
    const char* name;
    // Files of the system folder: "file|contents" with %1..%9 for PackageManagerIdText(1..9), %R root, %U
    // user.
    std::vector<const char*> files;
    std::vector<const char*> userExtra; // lines added to My Package
    QStringList disengaged;
    QStringList log; // short / long texts in order
    bool box;
};

QString Expand(QString text)
{
    text.replace(QStringLiteral("%R"), kRootId).replace(QStringLiteral("%U"), kUserId);
    for (int n = 9; n >= 1; --n)
        text.replace(QStringLiteral("%") + QString::number(n), PackageManagerIdText(n));
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return text;
}

TEST_F(PackageManagerTest, ChecksTable)
{
    const std::vector<CheckCase> cases = {
        {"missing dependency",
         {"b.zxg|Name=B\\nId=%2\\nDependencies=%9"},
         {},
         {"B"},
         {QStringLiteral("Package 'B' has not been loaded. / Parent package has not been found, Id=") +
          PackageManagerIdText(9)},
         true},
        {"dependency switched off",
         {"a.zxg|Name=A\\nId=%1\\nDontLoad=1", "b.zxg|Name=B\\nId=%2\\nDependencies=%1"},
         {},
         {"B"},
         {"Package 'B' has not been loaded. / Parent package A is signed \"don't load\"."},
         true},
        {"user package depends on a package switched off: logged, kept",
         {"a.zxg|Name=A\\nId=%1\\nDontLoad=1"},
         {"Dependencies=%1"},
         {},
         {"User Package refers to package Athat has not been loaded. / Some parts of package will not be "
          "available."},
         false},
        {"user package depends on a missing package",
         {},
         {"Dependencies=%9"},
         {},
         {"User Package refers to packages that do not exist. / Some parts of package will not be "
          "available."},
         false},
        {"extension of a missing package",
         {"e.zxg|Name=E\\nId=%5\\nExtensions=%9"},
         {},
         {"E"},
         {QStringLiteral("Package 'E' extends nonexisting package. / Extended package with Id =") +
          PackageManagerIdText(9) + " has not been found."},
         true},
        {"multi-platform extension of a missing package: silent, no box",
         {"e.zxg|Name=E\\nId=%5\\nExtensions=%9\\nMultiDBPlatform=1"},
         {},
         {"E"},
         {},
         false},
        {"user package extends a missing package",
         {},
         {"Extensions=%9"},
         {"My Package"},
         {QStringLiteral("User Package extends nonexisting packages. / Extended package with Id =") +
          PackageManagerIdText(9) + " has not been found."},
         true},
        {"chain in any file order ends disengaged",
         {"a.zxg|Name=A\\nId=%1\\nDependencies=%2", "b.zxg|Name=B\\nId=%2\\nDependencies=%3",
          "c.zxg|Name=C\\nId=%3\\nDependencies=%9", "d.zxg|Name=D\\nId=%4\\nDependencies=%1"},
         {},
         {"D", "C", "B", "A"},
         {QStringLiteral("Package 'C' has not been loaded. / Parent package has not been found, Id=") +
              PackageManagerIdText(9),
          "Package 'B' has not been loaded. / Parent package 'C' can't be loaded.",
          "Package 'A' has not been loaded. / Parent package 'B' can't be loaded.",
          "Package 'D' has not been loaded. / Parent package 'A' can't be loaded."},
         true},
        {"two packages depending on each other",
         {"a.zxg|Name=A\\nId=%1\\nDependencies=%2", "b.zxg|Name=B\\nId=%2\\nDependencies=%1"},
         {},
         {"B", "A"},
         {"Package B will not be loaded! / Package B creates a cycle of Dependencies and "
          "Extensions.\r\n(B,A)",
          "Package A will not be loaded! / Package is dependent on package B, which creates cycle of "
          "Dependencies "
          "a Extensions."},
         true},
        {"dependents of a cycle member carry the chain, nearest first",
         {"a.zxg|Name=A\\nId=%1\\nDependencies=%2", "b.zxg|Name=B\\nId=%2\\nDependencies=%1",
          "c.zxg|Name=C\\nId=%3\\nDependencies=%1", "d.zxg|Name=D\\nId=%4\\nDependencies=%3",
          "e.zxg|Name=E\\nId=%5\\nDependencies=%3"},
         {},
         {"E", "D", "C", "B", "A"},
         {"Package B will not be loaded! / Package B creates a cycle of Dependencies and "
          "Extensions.\r\n(B,A)",
          "Package A will not be loaded! / Package is dependent on package B, which creates cycle of "
          "Dependencies "
          "a Extensions.",
          "Package C will not be loaded! / Package is dependent on package A, B, which creates cycle of "
          "Dependencies a Extensions.",
          "Package E will not be loaded! / Package is dependent on package C, A, B, which creates cycle of "
          "Dependencies a Extensions.",
          "Package D will not be loaded! / Package is dependent on package C, A, B, which creates cycle of "
          "Dependencies a Extensions."},
         true},
        {"multi-platform cycle shows no box",
         {"a.zxg|Name=A\\nId=%1\\nExtensions=%2\\nMultiDBPlatform=1",
          "b.zxg|Name=B\\nId=%2\\nExtensions=%1\\nMultiDBPlatform=1"},
         {},
         {"B", "A"},
         {"Package B will not be loaded! / Package B creates a cycle of Dependencies and "
          "Extensions.\r\n(B,A)",
          "Package A will not be loaded! / Package A creates a cycle of Dependencies and "
          "Extensions.\r\n(A,B)"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        QDir(manager->SystemFolder).removeRecursively();
        QDir(manager->UserFolder).removeRecursively();
        QDir().mkpath(manager->SystemFolder);
        System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
        for (const char* file : c.files) {
            const QString entry = QString::fromLatin1(file);
            System(entry.section(QLatin1Char('|'), 0, 0), Expand(entry.section(QLatin1Char('|'), 1)));
        }
        QString extra;
        for (const char* line : c.userExtra)
            extra += Expand(QString::fromLatin1(line)) + QLatin1Char('\n');
        MyPackage(extra);

        manager->LoadPackages();

        QStringList disengaged = Disengaged();
        QStringList expected = c.disengaged;
        disengaged.sort();
        expected.sort();
        EXPECT_EQ(disengaged, expected);
        EXPECT_EQ(LogTexts(), c.log);
        EXPECT_EQ(ui->Asked.contains(kBox), c.box);
        EXPECT_LE(ui->Asked.count(kBox), 1);
        // Disengaged packages lose their items, are not enabled and are not read further.
        for (const QString& name : c.disengaged) {
            EXPECT_TRUE(g_calls.contains(QStringLiteral("RemoveDetails ") + name)) << name.toStdString();
            EXPECT_FALSE(Package(name)->Enabled) << name.toStdString();
            EXPECT_FALSE(g_calls.contains(QStringLiteral("LoadScripts ") + name)) << name.toStdString();
            EXPECT_FALSE(g_calls.contains(QStringLiteral("LoadBasicContents ") + name)) << name.toStdString();
            EXPECT_TRUE(
                StartLog().contains(QStringLiteral("Disengage Unresolved Dependency Package \"%1\", After "
                                                   "remove Details")
                                        .arg(name)));
        }
    }
}

// Levels of two packages, each depending on both packages of the level below: 2^depth paths.
TEST_F(PackageManagerTest, CycleSearchStaysFastOnDeepDiamonds)
{
    constexpr int kLevels = 40;
    const auto idOf = [](int level, int side) {
        return QStringLiteral("{B0000000-0000-0000-%1-%2}")
            .arg(side, 4, 10, QLatin1Char('0'))
            .arg(level, 12, 10, QLatin1Char('0'));
    };
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    for (int level = 0; level < kLevels; ++level)
        for (int side = 0; side < 2; ++side) {
            QString text = QStringLiteral("Name=L%1S%2\nId=%3\n").arg(level).arg(side).arg(idOf(level, side));
            if (level > 0)
                text += QStringLiteral("Dependencies=%1,%2\n").arg(idOf(level - 1, 0), idOf(level - 1, 1));
            System(QStringLiteral("p%1_%2.zxg").arg(level, 3, 10, QLatin1Char('0')).arg(side), text);
        }
    System(QStringLiteral("top.zxg"),
           QStringLiteral("Name=Top\nId=%1\nDependencies=%2,%3")
               .arg(PackageManagerIdText(7), idOf(kLevels - 1, 0), idOf(kLevels - 1, 1)));
    MyPackage();
    QElapsedTimer timer;
    timer.start();
    manager->LoadPackages();
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(Disengaged().isEmpty()) << Disengaged().join(',').toStdString();

    // Now close a real cycle at the bottom: L0S0 depends on the top package.
    TearDown();
    SetUp();
    QDir(manager->SystemFolder).removeRecursively();
    QDir().mkpath(manager->SystemFolder);
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    for (int level = 0; level < kLevels; ++level)
        for (int side = 0; side < 2; ++side) {
            QString text = QStringLiteral("Name=L%1S%2\nId=%3\n").arg(level).arg(side).arg(idOf(level, side));
            if (level > 0)
                text += QStringLiteral("Dependencies=%1,%2\n").arg(idOf(level - 1, 0), idOf(level - 1, 1));
            if (level == 0 && side == 0)
                text += QStringLiteral("Dependencies=%1\n").arg(PackageManagerIdText(7));
            System(QStringLiteral("p%1_%2.zxg").arg(level, 3, 10, QLatin1Char('0')).arg(side), text);
        }
    System(QStringLiteral("top.zxg"), QStringLiteral("Name=Top\nId=%1\nDependencies=%2")
                                          .arg(PackageManagerIdText(7), idOf(kLevels - 1, 1)));
    MyPackage();
    timer.restart();
    manager->LoadPackages();
    EXPECT_LT(timer.elapsed(), 10000);
    // Everything on the cycle and everything depending on it is out; L0S1 depends on nothing.
    EXPECT_EQ(Disengaged().size(), 2 * kLevels) << Disengaged().join(',').toStdString();
    EXPECT_FALSE(Package(QStringLiteral("L0S1"))->Disengaged);
}

// ---- failures of the folders ---------------------------------------------------------------------

TEST_F(PackageManagerTest, MissingSystemFolderEndsLoading)
{
    manager->SystemFolder = testsupport::HomeDir() + QStringLiteral("/nowhere");
    try {
        manager->LoadPackages();
        FAIL() << "no exception";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("Path to System Packages") + manager->SystemFolder +
                                   QStringLiteral("doesn't exist. Application will be aborted."));
    }
}

TEST_F(PackageManagerTest, MissingUserFolderLoadsNoUserPackages)
{
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    manager->UserFolder = testsupport::HomeDir() + QStringLiteral("/nouser");
    manager->LoadPackages();
    ASSERT_EQ(ui->Asked.size(), 1);
    EXPECT_EQ(ui->Asked[0], QStringLiteral("User package path '") + manager->UserFolder +
                                QStringLiteral("' doesn't exist. User packages will not be loaded!"));
    EXPECT_EQ(PackageNames(), QStringList{"Root"});
}

TEST_F(PackageManagerTest, DuplicateIdNamesBothFiles)
{
    System(QStringLiteral("a.zxg"), QStringLiteral("Name=First\nId=%1").arg(PackageManagerIdText(1)));
    System(QStringLiteral("b.zxg"), QStringLiteral("Name=Second\nId=%1").arg(PackageManagerIdText(1)));
    try {
        manager->LoadPackages();
        FAIL() << "no exception";
    } catch (const EQuilException& e) {
        // b.zxg is read first (last listed first), so a.zxg meets the loaded package.
        EXPECT_EQ(e.ErrorText,
                  QStringLiteral("Duplicate id of packages \"Second\" and \"a.zxg\"!\r\n\r\nRemove one "
                                 "of the following files:\r\nb.zxg or a.zxg"));
    }
}

// One damaged package never keeps the others, and the program, from loading: it is left out, and the
// log and standard error name its file and say why.
TEST_F(PackageManagerTest, DamagedPackagesAreLeftOutWithTheirFileAndTheReason)
{
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    System(QStringLiteral("bad.ZXG"), QStringLiteral("<not a package"));
    System(QStringLiteral("old.zbg"), QStringLiteral("binary"));
    MyPackage();
    ::testing::internal::CaptureStderr();
    manager->LoadPackages();
    const QString errors = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(PackageNames(), (QStringList{"Root", "My Package"}));
    struct Refused {
        const char* File;
        const char* Reason;
    };
    for (const Refused& refused :
         {Refused{"bad.ZXG", "Package 'bad.ZXG' cannot be loaded\r\n(Error in XML format)"},
          Refused{"old.zbg", "Package 'old.zbg' can't be loaded\r\n(inconsistence of data)"}}) {
        const QString path = manager->SystemFolder + QLatin1Char('/') + QLatin1String(refused.File);
        const QString text = QStringLiteral("Package file \"%1\" has not been loaded.").arg(path);
        const auto log = NewLog();
        const auto entry =
            std::find_if(log.begin(), log.end(), [&](const LogEntry& e) { return e.Short == text; });
        ASSERT_NE(entry, log.end()) << LogTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(entry->Type, PackageLog::Error);
        EXPECT_TRUE(entry->Long.startsWith(QLatin1String(refused.Reason))) << entry->Long.toStdString();
        EXPECT_TRUE(errors.contains(
            text + QLatin1Char(' ') +
            QString::fromLatin1(refused.Reason).replace(QStringLiteral("\r\n"), QStringLiteral(" "))))
            << errors.toStdString();
    }
    EXPECT_TRUE(LogTexts().join(QString()).contains(QStringLiteral("Unexpected flag")));
}

// ---- the user package ----------------------------------------------------------------------------

TEST_F(PackageManagerTest, MissingUserPackageIsCopiedFromTheInstallationAndMovedLast)
{
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    User(QStringLiteral("other.zxg"), QStringLiteral("Name=Other\nId=%1").arg(PackageManagerIdText(1)));
    testsupport::WriteFile(manager->DefaultUserPackage,
                           QStringLiteral("Name=My Package\nId=%1").arg(kUserId).toUtf8());
    ui->Answers = {rtl::mrYes};
    manager->LoadPackages();
    EXPECT_EQ(ui->Asked.size(), 1);
    EXPECT_TRUE(
        ui->Asked[0].startsWith(QStringLiteral("Package \"My Package\" hasn't been found in path \"") +
                                manager->UserFolder + QStringLiteral("\".")));
    EXPECT_TRUE(QFileInfo::exists(manager->UserFolder + QStringLiteral("/My Package.zxg")));
    EXPECT_EQ(PackageNames(), (QStringList{"Root", "Other", "My Package"}));
}

TEST_F(PackageManagerTest, FailedCopyStopsTheQuestionAndSaysWhy)
{
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    ui->Answers = {rtl::mrYes}; // repeated, as a remembered answer would be
    manager->LoadPackages();
    EXPECT_EQ(ui->Asked.size(), 2); // the question, then the reason
    EXPECT_TRUE(ui->Asked[1].contains(manager->DefaultUserPackage));
    const auto log = NewLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].Short, QStringLiteral("Package \"My Package\" has not been loaded."));
    EXPECT_TRUE(log[0].Long.contains(QStringLiteral("does not exist"))) << log[0].Long.toStdString();
    EXPECT_EQ(log[0].Type, 4);
    EXPECT_EQ(PackageNames(), QStringList{"Root"});
    EXPECT_EQ(manager->GetLoadPhase(), 5);
}

TEST_F(PackageManagerTest, CopiedFileWithoutTheUserPackageIdStops)
{
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    testsupport::WriteFile(manager->DefaultUserPackage,
                           QStringLiteral("Name=Wrong\nId=%1").arg(PackageManagerIdText(3)).toUtf8());
    ui->Answers = {rtl::mrYes};
    manager->LoadPackages();
    EXPECT_EQ(ui->Asked.size(), 2);
    EXPECT_TRUE(NewLog().at(0).Long.contains(QStringLiteral("does not have the id")))
        << NewLog().at(0).Long.toStdString();
}

TEST_F(PackageManagerTest, RepeatedNoEndsAfterAFewRounds)
{
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    ui->Answers = {rtl::mrNo};
    manager->LoadPackages();
    EXPECT_EQ(ui->Asked.size(), 4); // three questions and the reason
    EXPECT_EQ(NewLog().at(0).Short, QStringLiteral("Package \"My Package\" has not been loaded."));
}

TEST_F(PackageManagerTest, UserPackageCopiedMeanwhileIsFoundAfterNo)
{
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    struct CopyingUi : RecordingUi {
        QString Target;
        int MessageDlg(const rtl::MessageRequest& request) override
        {
            testsupport::WriteFile(Target, QStringLiteral("Name=My Package\nId=%1").arg(kUserId).toUtf8());
            Asked.push_back(request.text);
            return rtl::mrNo;
        }
    };
    auto* copying = new CopyingUi;
    copying->Target = manager->UserFolder + QStringLiteral("/My Package.zxg");
    rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(copying));
    ui = copying;
    manager->LoadPackages();
    EXPECT_EQ(copying->Asked.size(), 1);
    EXPECT_EQ(PackageNames(), (QStringList{"Root", "My Package"}));
}

// ---- contents ------------------------------------------------------------------------------------

// The start goes on without the package: the fatal error is logged and written to standard error.
TEST_F(PackageManagerTest, BasicContentFailureRemovesThePackageAndLogsAFatalError)
{
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    MyPackage();
    manager->LoadPackagesFromFolders();
    Package(QStringLiteral("Root"))->FailExtDefs = true;
    Package(QStringLiteral("Root"))->Enabled = true;
    Package(QStringLiteral("My Package"))->Enabled = true;
    g_calls.clear();
    ::testing::internal::CaptureStderr();
    manager->LoadBasicPackageContents({G(kUserId), G(kRootId)});
    const QString errors = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(PackageNames(), QStringList{"My Package"});
    EXPECT_EQ(CallsOf(QStringLiteral("LoadBasicContents")), QStringList{"LoadBasicContents My Package"});
    const auto log = NewLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().Short, QStringLiteral("Basic definition of package can't be loaded!Root"));
    EXPECT_EQ(log.back().Type, PackageLog::FatalError);
    const QString file = manager->SystemFolder + QStringLiteral("/root.zxg");
    EXPECT_TRUE(log.back().Long.startsWith(QStringLiteral("File \"%1\".").arg(file)))
        << log.back().Long.toStdString();
    EXPECT_TRUE(errors.contains(
        QStringLiteral("Basic definition of package can't be loaded!Root: File \"%1\".").arg(file)))
        << errors.toStdString();
}

TEST_F(PackageManagerTest, EnsurePackageContentsReadsWhatThePackageNeeds)
{
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    System(QStringLiteral("a.zxg"), QStringLiteral("Name=A\nId=%1").arg(PackageManagerIdText(1)));
    System(QStringLiteral("b.zxg"), QStringLiteral("Name=B\nId=%1\nDependencies=%2")
                                        .arg(PackageManagerIdText(2), PackageManagerIdText(1)));
    System(
        QStringLiteral("c.zxg"),
        QStringLiteral("Name=C\nId=%1\nExtensions=%2").arg(PackageManagerIdText(3), PackageManagerIdText(2)));
    MyPackage();
    manager->LoadPackages();
    g_calls.clear();
    manager->EnsurePackageContents(Package(QStringLiteral("B")));
    EXPECT_EQ(CallsOf(QStringLiteral("LoadBasicContents")),
              (QStringList{"LoadBasicContents A", "LoadBasicContents B", "LoadBasicContents C",
                           "LoadBasicContents My Package"}));
    g_calls.clear();
    manager->EnsurePackageContents(Package(QStringLiteral("B"))); // at state 9 now
    EXPECT_TRUE(g_calls.isEmpty());
}

TEST_F(PackageManagerTest, ChildExternalClassDefinitionsAreReadDepthFirst)
{
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    System(QStringLiteral("a.zxg"), QStringLiteral("Name=A\nId=%1").arg(PackageManagerIdText(1)));
    System(
        QStringLiteral("b.zxg"),
        QStringLiteral("Name=B\nId=%1\nExtensions=%2").arg(PackageManagerIdText(2), PackageManagerIdText(1)));
    System(QStringLiteral("c.zxg"), QStringLiteral("Name=C\nId=%1\nDependencies=%2")
                                        .arg(PackageManagerIdText(3), PackageManagerIdText(2)));
    System(QStringLiteral("d.zxg"), QStringLiteral("Name=D\nId=%1\nDependencies=%2")
                                        .arg(PackageManagerIdText(4), PackageManagerIdText(1)));
    MyPackage();
    manager->LoadPackages();
    g_calls.clear();
    manager->LoadChildExtQuilAOClassDefs(Package(QStringLiteral("A")));
    // Children in the order their links were consolidated (the package list: D, C, B).
    EXPECT_EQ(g_calls, (QStringList{"LoadExtQuilAOClassDefs D", "LoadExtQuilAOClassDefs B",
                                    "LoadExtQuilAOClassDefs C"}));
}

TEST_F(PackageManagerTest, SaveModifiedPackagesCollectsTheFailures)
{
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1").arg(kRootId));
    System(QStringLiteral("a.zxg"), QStringLiteral("Name=A\nId=%1").arg(PackageManagerIdText(1)));
    System(QStringLiteral("b.zxg"), QStringLiteral("Name=B\nId=%1").arg(PackageManagerIdText(2)));
    MyPackage();
    manager->LoadPackages();
    QString errors;
    EXPECT_TRUE(manager->SaveModifiedPackages(errors));
    EXPECT_TRUE(errors.isEmpty());

    Package(QStringLiteral("A"))->Modified = true;
    Package(QStringLiteral("A"))->SaveResult = PackageSaveResult::ReadOnly;
    Package(QStringLiteral("B"))->Modified = true;
    Package(QStringLiteral("B"))->SaveResult = PackageSaveResult::Failed;
    Package(QStringLiteral("Root"))->Modified = true;
    EXPECT_FALSE(manager->SaveModifiedPackages(errors));
    EXPECT_EQ(errors, QStringLiteral("Package \"B\" cannot be saved - unknown error!\r\n"
                                     "Package \"A\" cannot be saved  - it's read-only!\r\n"));
    EXPECT_FALSE(Package(QStringLiteral("Root"))->Modified);
    EXPECT_TRUE(Package(QStringLiteral("A"))->Modified);
}

TEST_F(PackageManagerTest, FilesChildrenByKindAndFindsThemById)
{
    MyPackage();
    System(QStringLiteral("root.zxg"), QStringLiteral("Name=Root\nId=%1\nScripts=Generate").arg(kRootId));
    manager->LoadPackages();
    const auto scripts = manager->GetScripts();
    ASSERT_EQ(scripts->GetCount(), 1);
    const auto script = com::Query<IQuilBase>(scripts->Get(0));
    EXPECT_EQ(com::Identity(manager->FindObjectById(script->GetId()).get()), com::Identity(script.get()));
    manager->UnlinkObject(script.get());
    EXPECT_EQ(scripts->GetCount(), 0);
    EXPECT_EQ(manager->GetNewObjectBaseName(PackageObjectType::Template), QStringLiteral("Template"));
    EXPECT_EQ(manager->GetNewObjectBaseName(PackageObjectType::ScriptFolder), QStringLiteral("Folder"));
}

TEST_F(PackageManagerTest, LoadingIsCounted)
{
    EXPECT_FALSE(manager->IsLoading());
    manager->SetLoading(true);
    manager->SetLoading(true);
    manager->SetLoading(false);
    EXPECT_TRUE(manager->IsLoading());
    manager->SetLoading(false);
    EXPECT_FALSE(manager->IsLoading());
    manager->SetLoading(false);
    EXPECT_FALSE(manager->IsLoading());
}

// ---- the real package files ----------------------------------------------------------------------

QString ScriptXml(const QString& id, const QString& name, const QString& parentId)
{
    return QStringLiteral(
               R"(<TestScript ObjectType="105" QuilAOName="TestScript"><Id>%1</Id><Name>%2</Name>%3</TestScript>)")
        .arg(id, name,
             parentId.isEmpty() ? QString() : QStringLiteral("<Parent><Id>%1</Id></Parent>").arg(parentId));
}

TEST(PackageManagerFiles, PackageFilesGoThroughTheLoadSequence)
{
    EnsureScripting();
    RegisterPackageItemClass(kFolderType, &BaseClassOf<TTestFolder>());
    RegisterPackageItemClass(kScriptType, &BaseClassOf<TTestScript>());
    auto* ui = new RecordingUi;
    auto oldUi = rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(ui));
    const std::int32_t logCount = GlobalLog->GetCount();

    const auto manager = Create<TFolderManager>(nullptr, QByteArray());
    manager->SystemFolder = testsupport::TempPath(QStringLiteral("real/System"));
    manager->UserFolder = testsupport::TempPath(QStringLiteral("real/User"));
    PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
    const QString rootScript = PackageManagerIdText(21);
    const QString baseScript = PackageManagerIdText(22);
    testsupport::WriteFile(
        manager->SystemFolder + "/Root.zxg",
        PackageXml("Root", kRootId,
                   "<Scripts>" + ScriptXml(rootScript, "Generate", QString()) + "</Scripts>"));
    testsupport::WriteFile(
        manager->SystemFolder + "/Base.zxg",
        PackageXml("Base", PackageManagerIdText(2),
                   QStringLiteral("<Dependencies><Id>%1</Id></Dependencies><Scripts>").arg(kRootId) +
                       ScriptXml(baseScript, "Generate", rootScript) + "</Scripts>"));
    testsupport::WriteFile(
        manager->SystemFolder + "/Lost.zxg",
        PackageXml(
            "Lost", PackageManagerIdText(3),
            QStringLiteral("<Dependencies><Id>%1</Id></Dependencies><Scripts>").arg(PackageManagerIdText(9)) +
                ScriptXml(PackageManagerIdText(23), "Generate", QString()) + "</Scripts>"));
    testsupport::WriteFile(manager->UserFolder + "/My Package.zxg",
                           PackageXml("My Package", kUserId, QString()));

    manager->LoadPackages();

    QStringList names;
    for (int i = 0; i < manager->GetPackages()->GetCount(); ++i)
        names << manager->GetPackages()->Get(i)->GetName();
    EXPECT_EQ(names, (QStringList{"Root", "Lost", "Base", "My Package"}));
    EXPECT_EQ(manager->GetLoadPhase(), 5);
    QStringList log;
    for (int i = logCount; i < GlobalLog->GetCount(); ++i)
        log << GlobalLog->GetShortText(i) + QStringLiteral(" / ") + GlobalLog->GetLongText(i);
    EXPECT_TRUE(log.contains(
        QStringLiteral("Package 'Lost' has not been loaded. / Parent package has not been found, Id=") +
        PackageManagerIdText(9)))
        << log.join('\n').toStdString();
    EXPECT_TRUE(ui->Asked.contains(kBox));
    // The scripts of the usable packages only; the override in Base runs.
    EXPECT_EQ(manager->GetScripts()->GetCount(), 2);
    const auto script = FindScript(QStringLiteral("Generate"), nullptr, AnyScriptLanguage);
    ASSERT_TRUE(script);
    EXPECT_EQ(com::GuidToString(script->GetId()), baseScript);

    PackageManager = nullptr;
    manager->Remove(static_cast<IQuilBase*>(manager.get()));
    manager->ReleaseTree();
    rtl::SetUiPort(std::move(oldUi));
    UnregisterPackageItemClass(kFolderType);
    UnregisterPackageItemClass(kScriptType);
}

} // namespace

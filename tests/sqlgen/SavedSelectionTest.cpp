// Saved selections of object types and properties: the folder of a definition in its two files (the
// installation's and the user's), the choice of the selection to apply, and a shipped selection that
// a new generator takes.

#include "tests/sqlgen/GeneratorFixture.h"

#include "packages/items/ModelDef.h"
#include "sqlgen/base/SavedSelections.h"
#include "sqlgen/base/SelectionQueries.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include "core/QuilLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

using namespace sqlgentest;

namespace {

struct TSelectionSpec {
    const char* Name;
    const char* Category;
    bool IsDefault;
    bool IsSystem;
};

// A folder with one selection per row, each holding "Keys" of the entity class with the selection's
// name as its value; cut on destruction.
struct TFolder {
    com::Ptr<TSelectedOTPsFolder> Folder;

    explicit TFolder(const std::vector<TSelectionSpec>& selections)
        : Folder(Create<TSelectedOTPsFolder>(nullptr, QByteArray("SelectedOTPsFolder")))
    {
        Folder->NewId();
        for (const TSelectionSpec& spec : selections)
            Add(spec);
    }
    explicit TFolder(com::Ptr<TSelectedOTPsFolder> folder) : Folder(std::move(folder)) {}
    ~TFolder()
    {
        if (Folder) Folder->ReleaseTree();
    }
    TSelectedOTPs* Add(const TSelectionSpec& spec)
    {
        const auto created = Folder->CreateNewObjectInternal(118, false, true);
        auto* selection = dynamic_cast<TSelectedOTPs*>(created->AsObject());
        selection->SetName(QString::fromLatin1(spec.Name));
        selection->Category = QString::fromLatin1(spec.Category);
        selection->IsDefault = spec.IsDefault;
        selection->IsSystem = spec.IsSystem;
        selection->FindOrCreateClassContainer(QStringLiteral("PEREntityTP10"))
            ->FindOrCreateProperty(QStringLiteral("Keys"))
            ->SetValue(QString::fromLatin1(spec.Name));
        return selection;
    }
    QStringList Names() const { return phystest::NamesOf(Folder->GetSelectedOTPsList().get()); }
};

QString SelectionDir(const char* name)
{
    const QString path = testsupport::TempPath(QStringLiteral("selections/%1/x").arg(QLatin1String(name)));
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QFileInfo(path).absolutePath();
}

QString PathIn(const QString& folder, const QString& file)
{
    return folder + QLatin1Char('/') + file;
}

// The platform and its object classes, so each test also runs alone.
class SavedSelections : public phystest::PhysicalTest {};

TEST_F(SavedSelections, TheSelectionToApplyIsTheDefaultElseTheLastSystemOne)
{
    struct Case {
        const char* Name;
        std::vector<TSelectionSpec> Selections;
        const char* Category;
        const char* Expected;
    };
    const Case cases[] = {
        {"a default wins over a system one, the category in other letter case",
         {{"System", "PERCodeGeneratorExt", false, true}, {"Mine", "PERCodeGeneratorExt", true, false}},
         "percodegeneratorEXT",
         "Mine"},
        {"of two system ones the later",
         {{"First", "PERCodeGeneratorExt", false, true}, {"Second", "PERCodeGeneratorExt", false, true}},
         "PERCodeGeneratorExt",
         "Second"},
        {"a system selection is never the default",
         {{"Shipped", "PERCodeGeneratorExt", true, true}, {"Later", "PERCodeGeneratorExt", false, true}},
         "PERCodeGeneratorExt",
         "Later"},
        {"neither default nor system: none",
         {{"Plain", "PERCodeGeneratorExt", false, false}},
         "PERCodeGeneratorExt",
         ""},
        {"other categories do not count",
         {{"Verify", "Verificator", true, false}, {"Ship", "Verificator", false, true}},
         "PERCodeGeneratorExt",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFolder folder(c.Selections);
        TSelectedOTPs* found = folder.Folder->FindSavedSelection(QString::fromLatin1(c.Category));
        EXPECT_EQ(found ? found->GetName().toStdString() : std::string(), c.Expected);

        // Applying it replaces the target's entries; without one the target stays as it was.
        TFolder target({{"Working", "PERCodeGeneratorExt", false, false}});
        auto* working = dynamic_cast<TSelectedOTPs*>(
            com::Query<IQuilBase>(target.Folder->GetSelectedOTPsList()->Get(0))->AsObject());
        working->FindOrCreateClassContainer(QStringLiteral("Gone"))
            ->FindOrCreateProperty(QStringLiteral("P"));
        const bool applied =
            ApplySelectedOTPsByName(working, folder.Folder.get(), QString::fromLatin1(c.Category));
        EXPECT_EQ(applied, found != nullptr);
        EXPECT_EQ(working->FindProperty(QStringLiteral("Gone"), QStringLiteral("P")) != nullptr, !found);
        const auto keys = working->FindProperty(QStringLiteral("PEREntityTP10"), QStringLiteral("Keys"));
        EXPECT_EQ(keys->GetValue().toStdString(), found ? c.Expected : "Working");
    }
}

TEST_F(SavedSelections, DuplicatesGoAndTheEarlierCopyStays)
{
    TFolder folder({{"A", "C", false, false}, {"B", "C", false, false}, {"A again", "C", false, false}});
    const auto list = folder.Folder->GetSelectedOTPsList();
    const auto third = com::Query<IQuilBase>(list->Get(2));
    dynamic_cast<TBase*>(third->AsObject())->SetId(com::Query<IQuilBase>(list->Get(0))->GetId());
    EXPECT_TRUE(folder.Folder->RemoveDuplicateSelections());
    EXPECT_EQ(folder.Names(), (QStringList{"A", "B"}));
    EXPECT_FALSE(folder.Folder->RemoveDuplicateSelections());
    TFolder single({{"Only", "C", false, false}});
    EXPECT_FALSE(single.Folder->RemoveDuplicateSelections());
}

// The user's file never holds a system selection; the system file is written only when allowed; a
// folder read back writes the same text again, and xmllint accepts both files.
TEST_F(SavedSelections, TheTwoFilesKeepTheirOwnSelections)
{
    const QString system = SelectionDir("system");
    const QString user = SelectionDir("user");
    const QString file = SelectedOTPsFileName(QStringLiteral("Platform 10"));
    EXPECT_EQ(file, QStringLiteral("Platform 10.zxo"));
    {
        TFolder folder({{"Shipped", "PERCodeGeneratorExt", false, true},
                        {"Mine", "PERCodeGeneratorExt", true, false},
                        {"Checks", "Verificator", false, false}});
        EXPECT_TRUE(SaveSelectedOTPsFolder(folder.Folder.get(), system, user, file, false));
        EXPECT_FALSE(QFileInfo::exists(PathIn(system, file)));
        EXPECT_TRUE(SaveSelectedOTPsFolder(folder.Folder.get(), system, user, file, true));
    }
    for (const QString& path : {PathIn(system, file), PathIn(user, file)}) {
        const auto lint = testsupport::XmlLint(path);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    }
    const QByteArray userText = testsupport::ReadFile(PathIn(user, file));
    const QByteArray systemText = testsupport::ReadFile(PathIn(system, file));
    EXPECT_FALSE(userText.contains("Shipped"));
    EXPECT_TRUE(userText.contains("Mine") && userText.contains("Checks"));
    EXPECT_TRUE(systemText.contains("Shipped"));
    EXPECT_FALSE(systemText.contains("Mine"));

    TFolder loaded(LoadSelectedOTPsFolder(system, user, file));
    ASSERT_TRUE(loaded.Folder);
    // The installation's file is read first.
    EXPECT_EQ(loaded.Names(), (QStringList{"Shipped", "Mine", "Checks"}));
    auto* mine = loaded.Folder->FindSavedSelection(QStringLiteral("PERCodeGeneratorExt"));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->GetName(), QStringLiteral("Mine"));
    EXPECT_EQ(mine->FindProperty(QStringLiteral("PEREntityTP10"), QStringLiteral("Keys"))->GetValue(),
              QStringLiteral("Mine"));
    EXPECT_TRUE(SaveSelectedOTPsFolder(loaded.Folder.get(), system, user, file, true));
    EXPECT_EQ(testsupport::ReadFile(PathIn(user, file)).toStdString(), userText.toStdString());
    EXPECT_EQ(testsupport::ReadFile(PathIn(system, file)).toStdString(), systemText.toStdString());

    TFolder userOnly(LoadSelectedOTPsFolder(SelectionDir("empty"), user, file));
    ASSERT_TRUE(userOnly.Folder);
    EXPECT_EQ(SelectedOTPsFolderText(userOnly.Folder.get()).toUtf8().toStdString(), userText.toStdString());
    EXPECT_FALSE(LoadSelectedOTPsFolder(SelectionDir("none"), SelectionDir("none2"), file));
    // Folders as stored settings write them, with backslashes; no folder at all reads nothing.
    TFolder backslashed(LoadSelectedOTPsFolder(
        QString(system).replace(QLatin1Char('/'), QLatin1Char('\\')),
        QString(user).replace(QLatin1Char('/'), QLatin1Char('\\')) + QLatin1Char('\\'), file));
    ASSERT_TRUE(backslashed.Folder);
    EXPECT_EQ(backslashed.Names(), (QStringList{"Shipped", "Mine", "Checks"}));
    EXPECT_FALSE(LoadSelectedOTPsFolder(QString(), QString(), file));
    EXPECT_FALSE(SaveSelectedOTPsFolder(loaded.Folder.get(), QString(), QString(), file, true));
    EXPECT_FALSE(QFileInfo::exists(file));
}

// A selection in both files: the installation's copy stays and the user's file is written again
// without it.
TEST_F(SavedSelections, AUserCopyOfASystemSelectionLeavesTheUserFile)
{
    const QString system = SelectionDir("dup-system");
    const QString user = SelectionDir("dup-user");
    const QString file = QStringLiteral("Dup.zxo");
    {
        TFolder folder({{"Shipped", "C", false, true}, {"Mine", "C", false, false}});
        ASSERT_TRUE(SaveSelectedOTPsFolder(folder.Folder.get(), system, user, file, true));
        // The user's file gets a copy of the shipped selection, under the same id.
        TFolder copy({{"Shipped copy", "C", false, false}, {"Mine", "C", false, false}});
        const auto list = copy.Folder->GetSelectedOTPsList();
        dynamic_cast<TBase*>(com::Query<IQuilBase>(list->Get(0))->AsObject())
            ->SetId(com::Query<IQuilBase>(folder.Folder->GetSelectedOTPsList()->Get(0))->GetId());
        dynamic_cast<TBase*>(com::Query<IQuilBase>(list->Get(1))->AsObject())
            ->SetId(com::Query<IQuilBase>(folder.Folder->GetSelectedOTPsList()->Get(1))->GetId());
        ASSERT_TRUE(SaveSelectedOTPsFolder(copy.Folder.get(), system, user, file, false));
    }
    ASSERT_TRUE(testsupport::ReadFile(PathIn(user, file)).contains("Shipped copy"));
    TFolder loaded(LoadSelectedOTPsFolder(system, user, file));
    ASSERT_TRUE(loaded.Folder);
    EXPECT_EQ(loaded.Names(), (QStringList{"Shipped", "Mine"}));
    const QByteArray rewritten = testsupport::ReadFile(PathIn(user, file));
    EXPECT_FALSE(rewritten.contains("Shipped"));
    EXPECT_TRUE(rewritten.contains("Mine"));
}

// At start every ".zxo" of the user's folder loads into a folder of its own; a damaged file is logged
// and costs only its own selections, and other files are not read.
TEST_F(SavedSelections, EveryUserFileLoadsAtStartAndADamagedOneIsSkipped)
{
    const QString system = SelectionDir("all-system");
    const QString user = SelectionDir("all-user");
    for (const char* name : {"Alpha", "Gamma", "Zeta"}) {
        TFolder folder(std::vector<TSelectionSpec>{{name, "PERCodeGenerator", true, false}});
        ASSERT_TRUE(SaveSelectedOTPsFolder(folder.Folder.get(), system, user,
                                           SelectedOTPsFileName(QString::fromLatin1(name)), false));
    }
    ASSERT_TRUE(
        QFile::rename(PathIn(user, QStringLiteral("Gamma.zxo")), PathIn(user, QStringLiteral("Gamma.ZXO"))));
    ASSERT_TRUE(
        QFile::rename(PathIn(user, QStringLiteral("Zeta.zxo")), PathIn(user, QStringLiteral("Zeta.txt"))));
    testsupport::WriteFile(PathIn(user, QStringLiteral("Broken.zxo")),
                           "<?xml version=\"1.0\"?><SelectedOTPsFolder");
    testsupport::WriteFile(PathIn(user, QStringLiteral("Empty.zxo")), QByteArray());

    const int logged = GlobalLog->GetCount();
    InstallSavedSelections(system, user);
    LoadAllSavedSelections();
    QStringList loaded;
    for (const char* name : {"Alpha", "Gamma", "Zeta", "Broken", "Empty"})
        if (auto* folder = SavedSelectionFolder(QString::fromLatin1(name)))
            loaded << QStringLiteral("%1: %2").arg(
                QLatin1String(name),
                phystest::NamesOf(folder->GetSelectedOTPsList().get()).join(QLatin1Char(',')));
    QStringList skipped;
    for (int i = logged; i < GlobalLog->GetCount(); ++i)
        if (GlobalLog->GetShortText(i) == QStringLiteral("Saved selections not loaded."))
            skipped << GlobalLog->GetLongText(i).section(QLatin1Char(':'), 0, 0);
    UninstallSavedSelections();
    EXPECT_EQ(loaded, (QStringList{QStringLiteral("Alpha: Alpha"), QStringLiteral("Gamma: Gamma")}));
    skipped.sort();
    EXPECT_EQ(skipped, (QStringList{QStringLiteral("Broken.zxo"), QStringLiteral("Empty.zxo")}));
}

// What a platform package ships: "<definition name>.zxo" in the installation's selection folder with
// a system selection whose category is the generator's class; a new model's generator takes it.
TEST_F(GeneratorTest, ANewGeneratorTakesTheSelectionItsPlatformShips)
{
    const auto probe = NewGeneratorModel();
    const QString category = GeneratorOf(probe.get())->GetScriptClassName();
    const QString modelClass = probe->GetScriptClassName();
    const QString definition = Definition()->GetName();
    const QString system = SelectionDir("shipped-system");
    const QString user = SelectionDir("shipped-user");
    {
        TFolder shipped(std::vector<TSelectionSpec>{});
        shipped.Folder->SetModelDef(
            com::Query<IQuilBase>(FindPackageModelDef(phystest::kTestPlatformId)).get());
        auto* selection = shipped.Add({"Default DDL", "", false, true});
        selection->Category = category;
        selection->FindOrCreateClassContainer(modelClass)
            ->FindOrCreateProperty(QStringLiteral("Relations"))
            ->SetValue(QStringLiteral("Drop"));
        ASSERT_TRUE(SaveSelectedOTPsFolder(shipped.Folder.get(), system, user,
                                           SelectedOTPsFileName(definition), true));
    }
    InstallSavedSelections(system, user);
    LoadSavedSelections(SelectedOTPsFileName(definition));
    ASSERT_TRUE(SavedSelectionFolder(definition));
    // The stored definition is found again by its id.
    EXPECT_EQ(SavedSelectionFolder(definition)->GetModelDefId(), phystest::kTestPlatformId);
    const auto storedDefinition = SavedSelectionFolder(definition)->GetModelDef();
    EXPECT_TRUE(storedDefinition && storedDefinition->GetId() == phystest::kTestPlatformId);
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    UninstallSavedSelections();
    ASSERT_TRUE(generator->GetSelectedOTPs());
    EXPECT_TRUE(IsDropSelected(generator->GetSelectedOTPs().get(), modelClass, QStringLiteral("Relations")));
    EXPECT_FALSE(
        IsCreateSelected(generator->GetSelectedOTPs().get(), modelClass, QStringLiteral("Relations")));
    EXPECT_FALSE(
        QFileInfo::exists(PathIn(user, SelectedOTPsFileName(definition))) &&
        testsupport::ReadFile(PathIn(user, SelectedOTPsFileName(definition))).contains("Default DDL"));
}

} // namespace

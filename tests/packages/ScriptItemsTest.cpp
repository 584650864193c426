// Script folders, scripts and macros read from package files through the real package manager and
// reader: their load passes, parents, look-up through override chains, and their own rules.

#include "PackageTestClasses.h"

#include "packages/items/ModelDef.h"

#include "core/QuilLog.h"
#include "packages/PackageFile.h"
#include "packages/PackageManagerXML.h"
#include "packages/ScriptLookup.h"
#include "packages/items/Macro.h"
#include "packages/items/ScriptFolder.h"
#include "packages/items/ScriptItems.h"
#include "scripting/InterfacedIntegerList.h"
#include "tests/support/MemberTables.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QFile>
#include <QRegularExpression>

#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"

#include <gtest/gtest.h>

using namespace packagetest;

namespace {

QString ScriptItemsIdText(int n)
{
    return SeriesId('B', n);
}

QString ParentXml(const QString& parentId)
{
    return parentId.isEmpty() ? QString() : QStringLiteral("<Parent><Id>%1</Id></Parent>").arg(parentId);
}

QString FolderXml(const QString& id, const QString& name, const QString& parentId)
{
    return QStringLiteral(
               R"(<ScriptFolder ObjectType="104" QuilAOName="ScriptFolder"><Id>%1</Id><Name>%2</Name>)"
               R"(<Caption>%2 caption</Caption>%3</ScriptFolder>)")
        .arg(id, name, ParentXml(parentId));
}

QString ScriptItemXml(const QString& id, const QString& name, const QString& parentId, int category = 0)
{
    return QStringLiteral(R"(<Script ObjectType="105" QuilAOName="Script"><Id>%1</Id><Name>%2</Name>)"
                          R"(<Caption>%2 caption</Caption><Language>German</Language>)"
                          R"(<ScriptTypeId>2</ScriptTypeId><Category>%4</Category>)"
                          R"(<Source>function %2(){}</Source><Author>Ann</Author>%3</Script>)")
        .arg(id, name, ParentXml(parentId))
        .arg(category);
}

QString MacroXml(const QString& id, const QString& name)
{
    return QStringLiteral(
               R"(<Macro ObjectType="121" QuilAOName="Macro"><Id>%1</Id><Name>%2</Name>)"
               R"(<MenuPath>Tools\Mine</MenuPath><AddToMenu>1</AddToMenu><RegisterOrder>4</RegisterOrder>)"
               R"(<BlockUndo>0</BlockUndo><Source>function Main(){}</Source>)"
               R"(<ObjectTypes><ObjectType><Value>2002</Value></ObjectType>)"
               R"(<ObjectType><Value>4004</Value></ObjectType></ObjectTypes></Macro>)")
        .arg(id, name);
}

// A system folder with the root package (a folder tree, a script, a macro) and a package that
// re-writes the root's script, and the user package.
class ScriptItemFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        RegisterScriptItemClasses();
        oldUi = rtl::SetUiPort(std::make_unique<SilentUi>());
        logCount = GlobalLog->GetCount();
        manager = StartFolderManager(QStringLiteral("scripts"));
    }

    void TearDown() override
    {
        StopFolderManager(manager);
        rtl::SetUiPort(std::move(oldUi));
        UnregisterScriptItemClasses();
    }

    void WriteStandardPackages()
    {
        testsupport::WriteFile(
            manager->SystemFolder + "/Root.zxg",
            PackageXml("Root", kRootId,
                       "<ScriptFolders>" + FolderXml(ScriptItemsIdText(1), "Top", QString()) +
                           FolderXml(ScriptItemsIdText(2), "Sub", ScriptItemsIdText(1)) +
                           FolderXml(ScriptItemsIdText(3), "Lost", ScriptItemsIdText(99)) +
                           "</ScriptFolders><Scripts>" +
                           ScriptItemXml(ScriptItemsIdText(11), "Generate", ScriptItemsIdText(2), 3) +
                           ScriptItemXml(ScriptItemsIdText(12), "Orphan", ScriptItemsIdText(98)) +
                           "</Scripts><Macros>" + MacroXml(ScriptItemsIdText(21), "Tidy") + "</Macros>"));
        testsupport::WriteFile(
            manager->SystemFolder + "/Base.zxg",
            PackageXml("Base", ScriptItemsIdText(50),
                       QStringLiteral("<Dependencies><Id>%1</Id></Dependencies><Scripts>").arg(kRootId) +
                           ScriptItemXml(ScriptItemsIdText(13), "Generate", ScriptItemsIdText(11), 3) +
                           "</Scripts>"));
        testsupport::WriteFile(manager->UserFolder + "/My Package.zxg",
                               PackageXml("My Package", kUserId, QString()));
    }

    template <class T> T* Item(IQuilList* list, int n)
    {
        GUID id;
        com::TryParseGuid(ScriptItemsIdText(n), id);
        const auto found = list ? com::Query<IQuilBase>(list->GetById(id)) : nullptr;
        return found ? dynamic_cast<T*>(found->AsObject()) : nullptr;
    }

    QStringList LogSince()
    {
        QStringList log;
        for (int i = logCount; i < GlobalLog->GetCount(); ++i)
            log << GlobalLog->GetShortText(i) + QStringLiteral(" / ") + GlobalLog->GetLongText(i);
        return log;
    }

    std::unique_ptr<rtl::UiPort> oldUi;
    std::int32_t logCount = 0;
    com::Ptr<TFolderManager> manager;
};

TEST_F(ScriptItemFiles, PackageFilesMakeFoldersScriptsAndMacrosAndResolveTheirParents)
{
    WriteStandardPackages();
    manager->LoadPackages();

    auto* top = Item<TScriptFolder>(manager->GetScriptFolders().get(), 1);
    auto* sub = Item<TScriptFolder>(manager->GetScriptFolders().get(), 2);
    auto* lost = Item<TScriptFolder>(manager->GetScriptFolders().get(), 3);
    auto* generate = Item<TScript>(manager->GetScripts().get(), 11);
    auto* rewrite = Item<TScript>(manager->GetScripts().get(), 13);
    auto* macro = Item<TMacro>(manager->GetMacros().get(), 21);
    ASSERT_TRUE(top && sub && lost && generate && rewrite && macro);
    EXPECT_TRUE(dynamic_cast<TScriptFolderXML*>(top));
    EXPECT_EQ(top->GetCaption(), QStringLiteral("Top caption"));

    // The tree: Top > Sub > Generate > (Base's) Generate.
    EXPECT_EQ(sub->GetParent()->GetId(), top->GetId());
    EXPECT_EQ(top->GetChildren()->GetCount(), 1);
    EXPECT_EQ(generate->GetParent()->GetId(), sub->GetId());
    EXPECT_EQ(rewrite->GetParent()->GetId(), generate->GetId());
    EXPECT_EQ(generate->GetChildren()->GetCount(), 1);
    EXPECT_FALSE(lost->GetParent());

    const QStringList log = LogSince();
    EXPECT_TRUE(log.contains(QStringLiteral("Parent object of script folder Root.Lost wasn't found! / "
                                            "Parent objects GUID ") +
                             ScriptItemsIdText(99)))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Parent object of script Root.Orphan wasn't found! / "
                                            "Parent objects GUID ") +
                             ScriptItemsIdText(98)))
        << log.join('\n').toStdString();

    // The look-up runs the most derived script of the chain.
    const auto found = FindScript(QStringLiteral("Generate"), nullptr, AnyScriptLanguage);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetId(), rewrite->GetId());
}

TEST_F(ScriptItemFiles, StartUpReadsTheFirstPassAndLoadReadsTheRest)
{
    WriteStandardPackages();
    manager->LoadPackages();
    auto* script = Item<TScript>(manager->GetScripts().get(), 11);
    ASSERT_TRUE(script);

    // The first pass (trees, menus, visibility) and, for the basic packages, the second; the
    // texts wait for Load.
    EXPECT_EQ(script->GetLoadState(), 9);
    EXPECT_FALSE(script->IsLoaded());
    EXPECT_EQ(script->GetCaption(), QStringLiteral("Generate caption"));
    EXPECT_EQ(script->GetLanguage(), QStringLiteral("German"));
    EXPECT_EQ(script->GetScriptTypeId(), 2);
    EXPECT_EQ(script->GetCategory(), 3);
    EXPECT_TRUE(script->HasNullDetails());
    EXPECT_EQ(script->GetDescription(), QStringLiteral("Package has not been loaded"));
    EXPECT_EQ(script->GetSourcePtr(), nullptr);

    script->Load();
    EXPECT_TRUE(script->IsLoaded());
    EXPECT_EQ(script->GetLoadState(), 11);
    EXPECT_EQ(script->GetScriptTypeId(), 2);
    EXPECT_EQ(script->GetCategory(), 3);
    EXPECT_EQ(script->GetSource(), QStringLiteral("function Generate(){}"));
    EXPECT_EQ(script->GetAuthor(), QStringLiteral("Ann"));
    EXPECT_EQ(script->GetDescription(), QString());
    ASSERT_NE(script->GetSourcePtr(), nullptr);
    // What the engines read of it.
    const auto engineSide = com::Query<IPackageScript>(static_cast<IScript*>(script));
    ASSERT_TRUE(engineSide);
    EXPECT_EQ(engineSide->GetKind(), 2);
    EXPECT_EQ(engineSide->GetPackageName(), QStringLiteral("Root"));
    EXPECT_EQ(engineSide->GetText(), QStringLiteral("function Generate(){}"));
}

TEST_F(ScriptItemFiles, MacroReadsItsMenuPlacementAndObjectTypes)
{
    WriteStandardPackages();
    manager->LoadPackages();
    auto* macro = Item<TMacro>(manager->GetMacros().get(), 21);
    ASSERT_TRUE(macro);
    EXPECT_EQ(macro->GetMenuPath(), QStringLiteral("Tools\\Mine"));
    EXPECT_TRUE(macro->GetAddToMenu());
    EXPECT_EQ(macro->GetRegisterOrder(), 4);
    EXPECT_TRUE(macro->SupportsObjectType(2002));
    EXPECT_TRUE(macro->SupportsObjectType(4004));
    EXPECT_FALSE(macro->SupportsObjectType(3004));
    // BlockUndo is a third-pass property.
    EXPECT_TRUE(macro->GetBlockUndo());
    macro->Load();
    EXPECT_FALSE(macro->GetBlockUndo());
    EXPECT_EQ(macro->GetSource(), QStringLiteral("function Main(){}"));
    const auto types = com::Query<IInterfacedIntegerList>(macro->GetObjectTypes());
    ASSERT_EQ(types->GetCount(), 2);
    EXPECT_EQ(types->Get(0), 2002);
}

TEST_F(ScriptItemFiles, LoadOfAScriptTheFileNoLongerHoldsLeavesItUnloaded)
{
    WriteStandardPackages();
    manager->LoadPackages();
    auto* script = Item<TScript>(manager->GetScripts().get(), 12);
    ASSERT_TRUE(script);
    // The script goes from the file before its texts were read.
    testsupport::WriteFile(manager->SystemFolder + "/Root.zxg",
                           PackageXml("Root", kRootId, QStringLiteral("<Scripts></Scripts>")));
    EXPECT_NO_THROW(script->Load());
    EXPECT_FALSE(script->IsLoaded());
    EXPECT_TRUE(script->HasNullDetails());
    EXPECT_EQ(script->GetDescription(), QStringLiteral("Package has not been loaded"));
}

TEST_F(ScriptItemFiles, AModelDefinitionNobodyProvidesIsKeptByAPlaceholder)
{
    const QString script =
        QStringLiteral(R"(<Script ObjectType="105" QuilAOName="Script"><Id>%1</Id><Name>Visible</Name>)"
                       R"(<Models><Id>%2</Id></Models><Source>function f(){}</Source></Script>)");
    testsupport::WriteFile(manager->SystemFolder + "/Root.zxg",
                           PackageXml("Root", kRootId,
                                      "<Scripts>" + script.arg(ScriptItemsIdText(14), ScriptItemsIdText(90)) +
                                          script.arg(ScriptItemsIdText(15), ScriptItemsIdText(90)) +
                                          "</Scripts>"));
    testsupport::WriteFile(manager->UserFolder + "/My Package.zxg",
                           PackageXml("My Package", kUserId, QString()));
    manager->LoadPackages();

    auto* first = Item<TScript>(manager->GetScripts().get(), 14);
    auto* second = Item<TScript>(manager->GetScripts().get(), 15);
    ASSERT_TRUE(first && second);
    const auto models = first->GetModelDefs();
    ASSERT_EQ(models->GetCount(), 1);
    const auto placeholder = com::Query<IPackageModelDef>(models->Get(0));
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->IsPlaceholder());
    EXPECT_EQ(placeholder->GetName(),
              QStringLiteral("Unknown Model Definition [") + ScriptItemsIdText(90) + "]");
    // The script resolved first makes it and owns it.
    const auto owner = com::Query<IQuilBase>(placeholder)->GetOwner();
    EXPECT_TRUE(owner.get() == static_cast<IQuilBase*>(first) ||
                owner.get() == static_cast<IQuilBase*>(second));
    // The manager lists it among its model definitions, so the second script finds the same one.
    EXPECT_EQ(com::Identity(manager->GetModelDefs()->GetById(placeholder->GetId()).get()),
              com::Identity(placeholder.get()));
    ASSERT_EQ(second->GetModelDefs()->GetCount(), 1);
    EXPECT_EQ(com::Identity(second->GetModelDefs()->Get(0).get()), com::Identity(placeholder.get()));
    EXPECT_TRUE(LogSince().isEmpty()) << LogSince().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ScriptItemFiles, NewItemsOfTheUserPackageAreWrittenAndReadBack)
{
    WriteStandardPackages();
    manager->LoadPackages();
    const auto user = UserPackageOf(manager.get());
    ASSERT_TRUE(user);
    const auto folder = user->CreateNewObjectInternal(PackageObjectType::ScriptFolder, false, true);
    folder->SetName(QStringLiteral("Mine"));
    // A child of the folder lands in the user package, under the folder.
    const auto created =
        folder->CreateNewObjectByFactory(PackageObjectType::Macro, QByteArray(), false, true);
    auto* macro = dynamic_cast<TMacro*>(created->AsObject());
    ASSERT_TRUE(macro);
    EXPECT_EQ(macro->GetParent()->GetId(), folder->GetId());
    EXPECT_EQ(macro->GetOwner()->GetId(), G(kUserId));
    macro->SetName(QStringLiteral("Tidy2"));
    com::Query<IInterfacedIntegerList>(macro->GetObjectTypes())->Add(2022);
    com::Query<IInterfacedIntegerList>(macro->GetObjectTypes())->Add(4001);
    ASSERT_EQ(user->Save(), PackageSaveResult::Saved);

    const QString path = manager->UserFolder + "/My Package.zxg";
    const auto lint = testsupport::XmlLint(path);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll()).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ObjectTypes><ObjectType><Value>2022</Value></ObjectType>"
                                             "<ObjectType><Value>4001</Value></ObjectType></ObjectTypes>")))
        << text.toStdString();

    // A second manager reads them back, with the macro under its folder.
    TearDown();
    SetUp();
    manager->SystemFolder = testsupport::TempPath(QStringLiteral("scripts/System"));
    manager->UserFolder = testsupport::TempPath(QStringLiteral("scripts/User"));
    manager->LoadPackages();
    ASSERT_EQ(manager->GetMacros()->GetCount(), 2);
    TMacro* again = nullptr;
    for (int i = 0; i < manager->GetMacros()->GetCount(); ++i)
        if (manager->GetMacros()->Get(i)->GetName() == QStringLiteral("Tidy2"))
            again = dynamic_cast<TMacro*>(com::Query<IQuilBase>(manager->GetMacros()->Get(i))->AsObject());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->SupportsObjectType(4001));
    ASSERT_TRUE(again->GetParent());
    EXPECT_EQ(again->GetParent()->GetName(), QStringLiteral("Mine"));
}

// ---- member tables ---------------------------------------------------------------------------------

using ScriptItemsMemberRow = testsupport::PropertyRow;

void ExpectOwnMembers(TQuilAO& object, const QString& first,
                      const std::vector<ScriptItemsMemberRow>& expected)
{
    const auto members = testsupport::MembersOf(object);
    testsupport::ExpectPropertyRows(members, testsupport::IndexOfMember(members, first), expected);
}

const std::vector<ScriptItemsMemberRow>& ScriptRows()
{
    using namespace QuilAOType;
    static const std::vector<ScriptItemsMemberRow> rows = {
        {"ScriptTypeId", Integer, "Script Type Id", {1, 16}, false},
        {"Description", WideString, "Description", {1}, false},
        {"History", WideString, "History", {1}, false},
        {"Source", WideString, "Source", {1, 9}, false},
        {"ModelTypes", List, "Model Types", {1, 7}, true},
        {"Author", WideString, "Author", {1}, false},
        {"Company", WideString, "Company", {1}, false},
        {"Version", WideString, "Version", {1}, false},
        {"Abbrev", String, "Abbreviation", {1}, false},
        {"Language", String, "Language", {1, 7}, false},
        {"Title", WideString, "Title", {1}, false},
        {"Category", Integer, "Category", {1, 16}, false},
        {"Caption", WideString, "Caption", {1, 7}, false},
        {"Parent", Dispatch, "Parent", {1, 4, 7, 23, 25}, false},
        {"Models", Dispatch, "Model Definitions", {1, 2, 4, 7, 23, 25}, true},
    };
    return rows;
}

class ScriptItems : public PackageItemTest {};

TEST_F(ScriptItems, FolderScriptAndMacroRegisterTheirMembersInOrder)
{
    using namespace QuilAOType;
    const auto folder = New<TScriptFolder>(QStringLiteral("F"));
    ExpectOwnMembers(*folder, QStringLiteral("Caption"),
                     {{"Caption", WideString, "Caption", {1}, false},
                      {"Parent", Dispatch, "Parent", {1, 4, 7, 23, 25}, false}});
    const auto script = New<TScript>(QStringLiteral("S"));
    ExpectOwnMembers(*script, QStringLiteral("ScriptTypeId"), ScriptRows());

    std::vector<ScriptItemsMemberRow> macroRows = ScriptRows();
    const std::vector<ScriptItemsMemberRow> own = {
        {"RegisterOrder", Integer, "Register Order", {1, 7}, false},
        {"AddToPopUpMenu", Boolean, "Add To PopUp Menu", {1, 7}, false},
        {"MenuPath", WideString, "Menu Path", {1, 7}, false},
        {"AddToMenu", Boolean, "Add To Menu", {1, 7}, false},
        {"AlwaysAddToMainMenu", Boolean, "AlwaysAddToMainMenu", {1, 7}, false},
        {"SupportedAllObjectTypes", Boolean, "SupportedAllObjectTypes", {1, 7}, false},
        {"PopUpMenuPath", WideString, "PopUpMenuPath", {1, 7}, false},
        {"LERSupportedAllObjectTypes", Boolean, "LERSupportedAllObjectTypes", {1, 7}, false},
        {"PERSupportedAllObjectTypes", Boolean, "PERSupportedAllObjectTypes", {1, 7}, false},
        {"BlockUndo", Boolean, "Block Undo", {1}, true},
        {"ClearUndo", Boolean, "Clear Undo", {1}, false},
    };
    macroRows.insert(macroRows.end(), own.begin(), own.end());
    const auto macro = New<TMacro>(QStringLiteral("M"));
    ExpectOwnMembers(*macro, QStringLiteral("ScriptTypeId"), macroRows);
    // The base members come first.
    const auto members = testsupport::MembersOf(*macro);
    EXPECT_LT(testsupport::IndexOfMember(members, QStringLiteral("Name")),
              testsupport::IndexOfMember(members, QStringLiteral("ScriptTypeId")));
}

TEST_F(ScriptItems, CategoryIsStoredAsAByteAndSeenByScriptsInSevenBits)
{
    const auto script = New<TScript>(QStringLiteral("S"));
    script->SetPropertyValueByName(QStringLiteral("Category"), QuilAOIntegerValue(138));
    EXPECT_EQ(script->GetCategory(), 138);
    QuilAOVariant value;
    script->GetPropertyValueByName(QStringLiteral("Category"), value);
    EXPECT_EQ(value.IntValue, 10);
}

TEST_F(ScriptItems, LanguageRules)
{
    const auto script = New<TScript>(QStringLiteral("S"));
    EXPECT_TRUE(script->SupportsLanguage(QStringLiteral("German")));
    script->SetLanguage(QStringLiteral("Portuguese12"));
    EXPECT_EQ(script->GetLanguage(), QStringLiteral("Portugues"));
    struct Case {
        const char* Given;
        bool Expected;
    };
    for (const Case& c : {Case{"---", true}, Case{"Portuguese12", true}, Case{"Portugues", true},
                          Case{"German", false}, Case{"Portugue", false}}) {
        SCOPED_TRACE(c.Given);
        EXPECT_EQ(script->SupportsLanguage(QString::fromLatin1(c.Given)), c.Expected);
    }
}

TEST_F(ScriptItems, MacroObjectTypeRules)
{
    const auto macro = New<TMacro>(QStringLiteral("M"));
    struct Case {
        bool All, Per, Ler;
        std::int32_t Type;
        bool Expected;
    };
    const Case cases[] = {
        {true, false, false, 3004, true},   {true, false, false, 1001, false},
        {false, true, false, 2002, true},   {false, true, false, 4004, false},
        {false, false, true, 4004, true},   {false, false, true, 2002, false},
        {false, false, false, 2002, false}, {true, true, false, 4004, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        macro->SetSupportedAllObjectTypes(c.All);
        macro->SetPERSupportedAllObjectTypes(c.Per);
        macro->SetLERSupportedAllObjectTypes(c.Ler);
        EXPECT_EQ(macro->SupportsObjectType(c.Type), c.Expected);
    }
}

TEST_F(ScriptItems, NewMacroGetsItsDefaultsAndSource)
{
    const auto macro = New<TMacro>(QStringLiteral("M"));
    EXPECT_EQ(macro->GetMenuPath(), QStringLiteral("Macros"));
    EXPECT_TRUE(macro->GetAddToMenu());
    EXPECT_TRUE(macro->GetBlockUndo());
    EXPECT_TRUE(macro->GetClearUndo());
    EXPECT_TRUE(macro->IsLoaded());
    EXPECT_TRUE(macro->GetSource().startsWith(
        QStringLiteral("function Main(){\r\n  var App = System.GetInterface(\"Application\");\r\n")));
    EXPECT_TRUE(macro->GetSource().endsWith(QStringLiteral("  //}\r\n}")));
    EXPECT_GT(package->ModifiedMarks, 0);
}

TEST_F(ScriptItems, FunctionStubsOnlyForJScript)
{
    const auto script = New<TScript>(QStringLiteral("S"));
    script->AddFunctionStub(QStringLiteral("Entity.OnChange"),
                            {QStringLiteral("Sender"), QStringLiteral("Kind")});
    EXPECT_EQ(script->GetSource(), QStringLiteral("function OnChange(Sender,Kind)\r\n{\r\n};"));
    script->AddFunctionStub(QStringLiteral("Entity.Next"), {});
    EXPECT_EQ(script->GetSource(),
              QStringLiteral("function OnChange(Sender,Kind)\r\n{\r\n};\r\n\r\nfunction Next()\r\n{\r\n};"));
    EXPECT_TRUE(script->ContainsText(QStringLiteral("OnChange")));
    const auto vb = New<TScript>(QStringLiteral("V"));
    vb->SetScriptTypeId(ScriptTypeId::VBScript);
    vb->AddFunctionStub(QStringLiteral("Entity.OnChange"), {});
    EXPECT_EQ(vb->GetSource(), QString());
}

TEST_F(ScriptItems, ScriptWithoutVisibilityIsVisibleEverywhere)
{
    const auto script = New<TScript>(QStringLiteral("S"));
    const auto other = New<TScript>(QStringLiteral("ModelDefLike"));
    EXPECT_TRUE(script->IsVisibleFor(nullptr));
    EXPECT_TRUE(script->IsVisibleFor(other.get()));
    com::Query<IInterfacedIntegerList>(script->GetModelTypes())->Add(4001);
    EXPECT_FALSE(script->IsVisibleFor(other.get()));
    EXPECT_TRUE(script->IsVisibleFor(nullptr));
}

TEST_F(ScriptItems, DiffersByNameThenCategory)
{
    const auto a = New<TScript>(QStringLiteral("Gen"));
    const auto b = New<TScript>(QStringLiteral("Gen"));
    EXPECT_FALSE(a->Differs(b.get()));
    b->SetCategory(2);
    EXPECT_TRUE(a->Differs(b.get()));
    b->SetCategory(0);
    b->SetName(QStringLiteral("gen"));
    EXPECT_TRUE(a->Differs(b.get()));
}

TEST_F(ScriptItems, WritingATextOfAnUnloadedScriptLeavesTheSharedNullRecordAlone)
{
    const auto script = package->CreateObjectOfClass(BaseClassOf<TScript>(), false, false, QByteArray());
    auto* unloaded = dynamic_cast<TScript*>(script->AsObject());
    ASSERT_TRUE(unloaded->HasNullDetails());
    unloaded->SetDescription(QStringLiteral("Mine"));
    EXPECT_EQ(unloaded->GetDescription(), QStringLiteral("Mine"));
    EXPECT_EQ(NullScriptDetails().Description, QStringLiteral("Package has not been loaded"));
}

TEST_F(ScriptItems, ScriptUnderAScriptTakesItsNameCategoryAndVisibility)
{
    const auto parent = New<TScript>(QStringLiteral("Generate"));
    parent->SetCategory(8);
    com::Query<IInterfacedIntegerList>(parent->GetModelTypes())->Add(2022);
    const auto child = New<TScript>(QStringLiteral("Other"));
    const auto grandChild = New<TScript>(QStringLiteral("Third"));
    grandChild->SetParent(child.get());
    child->SetParent(parent.get());
    EXPECT_EQ(child->GetName(), QStringLiteral("Generate"));
    EXPECT_EQ(child->GetCategory(), 8);
    EXPECT_EQ(com::Query<IInterfacedIntegerList>(child->GetModelTypes())->IndexOf(2022), 0);
    EXPECT_EQ(grandChild->GetName(), QStringLiteral("Generate"));
    EXPECT_EQ(grandChild->GetCategory(), 8);
}

// ---- macros around their runs ----------------------------------------------------------------------

class TCountingHistory : public TQuietHistoryManager {
public:
    void Clear() override { ++Clears; }
    int Clears = 0;
};

com::Ptr<IQuilBase> g_activeModel;

TEST_F(ScriptItems, MacroBlocksAndClearsTheActiveModelsHistoryAroundItsRun)
{
    const auto history = com::Ptr<TCountingHistory>(new TCountingHistory);
    const auto model = Create<TTestPackageManager>();
    model->SetHistoryManager(history.get());
    g_activeModel = com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
    MacroServices().ActiveModel = [] { return g_activeModel; };

    const auto macro = New<TMacro>(QStringLiteral("M"));
    IMacro* run = macro.get();
    run->SetRunning(true);
    EXPECT_TRUE(history->IsBusy());
    EXPECT_EQ(history->Clears, 1);
    // Another page became active meanwhile: the blocked history is released all the same.
    g_activeModel = nullptr;
    run->SetRunning(false);
    EXPECT_FALSE(history->IsBusy());

    macro->SetBlockUndo(false);
    macro->SetClearUndo(false);
    g_activeModel = com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
    run->SetRunning(true);
    EXPECT_FALSE(history->IsBusy());
    EXPECT_EQ(history->Clears, 1);
    run->SetRunning(false);

    MacroServices().ActiveModel = nullptr;
    g_activeModel = nullptr;
    model->ReleaseAll();
}

} // namespace

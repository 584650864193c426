// The user menu of macros: which macros get entries and in what order, the trees along their menu
// paths with their group indexes, refused names, the main menu and the model windows' menus through
// the GUI hooks, and a click that runs the macro's "Main" on the JScript engine.

#include "PackageTestClasses.h"

#include "core/BaseList.h"
#include "core/QuilLog.h"
#include "packages/CustomMenuManager.h"
#include "packages/PackageManagerIntf.h"
#include "packages/items/Macro.h"
#include "platform/com/Guid.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UiPort.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/QuilEnginesPool.h"
#include "scripting/ScriptEngineManager.h"
#include "scripting/ScriptEngineServices.h"
#include "scripting/runtime/QuilAOLog.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace packagetest;

namespace {

class TMacroPackageManager : public TTestPackageManager {
public:
    com::Ptr<IQuilList> GetMacros() override { return com::Ptr<IQuilList>(Macros.get()); }
    com::Ptr<TBaseList> Macros = Create<TBaseList>();
};

struct MacroRow {
    const char* Name;
    std::int32_t Order;
    const char* Path = "Macros";
    bool AddToMenu = true;
    bool MainMenu = false;
};

// What the GUI hooks saw and answer.
struct FakeGui {
    bool MainWindow = false;
    std::vector<TMainMenuBarEntry> Bar;
    int Merges = 0;
    QString Merged; // the last merged holder as Dump, "nil" for a removal
    std::vector<std::pair<IUnknown*, QString>> ModelMenus;
    com::Ptr<IQuilBase> ModelDef;
    com::Ptr<IDispatch> Selection;
    bool Statistics = false;
    QStringList Features;
    std::vector<GUID> Counted;
};
FakeGui* g_gui = nullptr;

// "Caption[group]{children}" for path entries, "Name[group]" for macro entries (whose caption is
// the name and " caption"); the root's own text is left out.
QString Dump(const TCustomMenuEntry& entry)
{
    QStringList parts;
    for (const auto& child : entry.Items) {
        QString text = child->RunsMacro ? QLatin1Char('!') + child->Name : child->Caption;
        if (child->RunsMacro && child->Caption != child->Name + QStringLiteral(" caption"))
            text += QStringLiteral("(caption ") + child->Caption + QLatin1Char(')');
        text += QStringLiteral("[%1]").arg(child->GroupIndex);
        if (!child->Items.empty()) text += QLatin1Char('{') + Dump(*child) + QLatin1Char('}');
        parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

class UserMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        manager = Create<TMacroPackageManager>();
        package = manager->AddPackage(QStringLiteral("Pkg"), com::CreateGuid());
        PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
        g_gui = &gui;
        TCustomMenuServices& services = CustomMenuServices();
        services.HasMainWindow = [] { return g_gui->MainWindow; };
        services.MainMenuBar = [] { return g_gui->Bar; };
        services.MergeMainMenu = [](const TCustomMenuEntry* holder) {
            ++g_gui->Merges;
            g_gui->Merged = holder ? Dump(*holder) : QStringLiteral("nil");
        };
        services.IsModelMenuObject = [](IUnknown* menuObject, com::Ptr<IQuilBase>& modelDef) {
            modelDef = com::Query<IQuilBase>(menuObject);
            return modelDef != nullptr;
        };
        services.SetModelMenuEntries = [](IUnknown* menuObject, const TCustomMenuEntry& root) {
            g_gui->ModelMenus.emplace_back(menuObject, Dump(root));
        };
        logStart = GlobalLog->GetCount();
    }

    void TearDown() override
    {
        CustomMenuServices() = TCustomMenuServices();
        g_gui = nullptr;
        PackageManager = nullptr;
        manager->Macros->Clear();
        manager->ReleaseAll();
    }

    TMacro* AddMacro(const MacroRow& row)
    {
        const auto object = package->CreateObjectOfClass(BaseClassOf<TMacro>(), false, true, QByteArray());
        object->SetName(QString::fromUtf8(row.Name));
        package->AddChildToList(object.get());
        auto* macro = dynamic_cast<TMacro*>(object->AsObject());
        macro->SetCaption(QString::fromUtf8(row.Name) + QStringLiteral(" caption"));
        macro->SetRegisterOrder(row.Order);
        macro->SetMenuPath(QString::fromLatin1(row.Path));
        macro->SetAddToMenu(row.AddToMenu);
        macro->SetAlwaysAddToMainMenu(row.MainMenu);
        manager->Macros->Add(static_cast<IQuilBase*>(macro));
        return macro;
    }

    void AddMacros(std::initializer_list<MacroRow> rows)
    {
        for (const MacroRow& row : rows)
            AddMacro(row);
    }

    QStringList ItemNames(const TCustomMenuManager& menu)
    {
        QStringList names;
        for (const auto& item : menu.Items())
            names << item->GetName();
        return names;
    }

    QStringList LogSince()
    {
        QStringList log;
        for (int i = logStart; i < GlobalLog->GetCount(); ++i)
            log << QStringLiteral("%1/%2 %3")
                       .arg(GlobalLog->GetCategory(i))
                       .arg(GlobalLog->GetMessageType(i))
                       .arg(GlobalLog->GetShortText(i));
        return log;
    }

    com::Ptr<TMacroPackageManager> manager;
    TTestPackage* package = nullptr;
    FakeGui gui;
    int logStart = 0;
};

TEST_F(UserMenu, ItemsAreTheMenuMacrosAscendingByRegisterOrderAndStableForEqualOrders)
{
    AddMacros({{"FiveA", 5},
               {"Hidden", 1, "Macros", false},
               {"Three", 3},
               {"FiveB", 5},
               {"Minus", -2},
               {"Nine", 9},
               {"FiveC", 5}});
    const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());
    EXPECT_EQ(ItemNames(*menu), QStringList({"Minus", "Three", "FiveA", "FiveB", "FiveC", "Nine"}));

    const auto item = menu->Items().front();
    EXPECT_EQ(item->GetCaption(), QStringLiteral("Minus caption"));
    EXPECT_EQ(item->GetScriptName(), QStringLiteral("Minus"));
    EXPECT_EQ(item->GetMethodName(), QStringLiteral("Main"));
    EXPECT_EQ(com::Query<IQuilBase>(item->GetMacro())->GetName(), QStringLiteral("Minus"));
}

TEST_F(UserMenu, ReloadFollowsTheCurrentMacros)
{
    TMacro* first = AddMacro({"First", 1});
    const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());
    first->SetAddToMenu(false);
    AddMacro({"Second", 0});
    EXPECT_EQ(ItemNames(*menu), QStringList({"First"}));
    menu->Reload();
    EXPECT_EQ(ItemNames(*menu), QStringList({"Second"}));
}

TEST_F(UserMenu, ItemHandsOutItsMacrosVisibility)
{
    TMacro* macro = AddMacro({"M", 0});
    const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());
    const auto support = com::Query<IModelVisibilitySupport>(menu->Items().front());
    ASSERT_TRUE(support);
    EXPECT_EQ(support.get(), com::Query<IModelVisibilitySupport>(static_cast<IQuilBase*>(macro)).get());
    EXPECT_FALSE(com::Query<IModelVisibilitySupport>(com::Ptr<ICustomMenuItem>(new TCustomMenuItem())));
}

TEST_F(UserMenu, PathsMakeOneEntryPerComponentIgnoringCase)
{
    struct Case {
        const char* Title;
        std::initializer_list<MacroRow> Macros;
        const char* Tree;
    };
    const Case cases[] = {
        {"same folder in three spellings",
         {{"A", 0, "Macros"}, {"B", 1, "macros\\Tools"}, {"C", 2, "Macros\\Tools"}},
         "Macros[7]{!A[0] Tools[1]{!B[1] !C[2]}}"},
        {"one-letter last component", {{"A", 0, "Macros\\X"}}, "Macros[7]{X[7]{!A[0]}}"},
        {"adjacent backslashes", {{"A", 0, "Macros\\\\X"}}, "Macros[7]{[7]{X[7]{!A[0]}}}"},
        {"leading backslash", {{"A", 0, "\\X"}}, "[7]{X[7]{!A[0]}}"},
        {"trailing backslash", {{"A", 0, "Macros\\"}}, "Macros[7]{!A[0]}"},
        {"empty path", {{"A", 0, ""}, {"B", 1, "Macros"}}, "!A[0] Macros[1]{!B[1]}"},
        {"two first components", {{"A", 0, "One"}, {"B", 1, "Two"}}, "One[7]{!A[0]} Two[8]{!B[1]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        manager->Macros->Clear();
        for (const MacroRow& row : c.Macros)
            AddMacro({row.Name, row.Order, row.Path, true, true});
        const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());
        const auto root = menu->BuildMenuTree(nullptr, false);
        EXPECT_EQ(root->Caption, QStringLiteral("User Menu"));
        EXPECT_EQ(root->GroupIndex, 1);
        EXPECT_EQ(Dump(*root), QString::fromLatin1(c.Tree));
    }
}

TEST_F(UserMenu, SplitMenuPath)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"", {}},           {"A", {"A"}},   {"A\\B", {"A", "B"}}, {"A\\\\B", {"A", "", "B"}},
        {"\\A", {"", "A"}}, {"A\\", {"A"}}, {"\\", {""}},         {"A\\B\\", {"A", "B"}},
    };
    for (const auto& [path, parts] : cases)
        EXPECT_EQ(TCustomMenuManager::SplitMenuPath(QString::fromLatin1(path)), parts) << path;
}

TEST_F(UserMenu, MacroGroupIndexCountsEveryItemAndWrapsAtAByte)
{
    // 258 macros: the first 257 are model-window macros, so the main-menu one is the item 257.
    for (int i = 0; i < 257; ++i) {
        const QByteArray name = "M" + QByteArray::number(i);
        AddMacro({name.constData(), i});
    }
    AddMacro({"Last", 300, "Macros", true, true});
    const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());
    EXPECT_EQ(Dump(*menu->BuildMenuTree(nullptr, false)), QStringLiteral("Macros[7]{!Last[1]}"));
}

TEST_F(UserMenu, PathEntriesFollowTheirLastSiblingAndWrapAtAByte)
{
    AddMacros({{"A", 0, "Macros\\X", true, true}, {"B", 1, "Macros\\Y", true, true}});
    gui.MainWindow = true;
    gui.Bar = {{"Macros", 255}};
    const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());
    // Macros takes the bar's group index; X its parent's first child, and Y one more than X.
    EXPECT_EQ(Dump(*menu->BuildMenuTree(nullptr, false)),
              QStringLiteral("Macros[255]{X[7]{!A[0]} Y[8]{!B[1]}}"));
    gui.Bar = {{"File", 7}, {"X", 255}};
    EXPECT_EQ(Dump(*menu->BuildMenuTree(nullptr, false)),
              QStringLiteral("Macros[8]{X[255]{!A[0]} Y[0]{!B[1]}}"));
}

TEST_F(UserMenu, MainMenuGroupIndex)
{
    struct Case {
        bool MainWindow;
        std::vector<TMainMenuBarEntry> Bar;
        const char* Caption;
        int Expected;
    };
    const Case cases[] = {
        {false, {{"Model", 3}}, "Model", 7},
        {true, {}, "Tools", 7},
        {true, {{"File", 0}, {"Model", 3}}, "model", 3},
        {true, {{"File", 7}, {"Edit", 8}, {"View", 9}}, "Tools", 10},
        // Only entries met while walking count, in their order.
        {true, {{"File", 8}, {"Edit", 7}}, "Tools", 8},
        {true, {{"File", 7}, {"Tools", 4}, {"Edit", 8}}, "Tools", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        gui.MainWindow = c.MainWindow;
        gui.Bar = c.Bar;
        EXPECT_EQ(TCustomMenuManager::MainMenuGroupIndex(QString::fromLatin1(c.Caption)), c.Expected);
    }
}

TEST_F(UserMenu, MainMenuMacrosOnlyInTheMainMenuAndOthersOnlyWhereVisible)
{
    // The model definition stand-in: the test package (its object type is the model kind).
    IQuilBase* modelDef = static_cast<IQuilBase*>(package);
    TMacro* always = AddMacro({"Always", 0, "Macros", true, true});
    com::Query<IInterfacedIntegerList>(always->GetModelTypes())
        ->Add(999999); // visibility does not matter for the main menu
    AddMacro({"Everywhere", 1});
    TMacro* ofKind = AddMacro({"OfKind", 2});
    com::Query<IInterfacedIntegerList>(ofKind->GetModelTypes())->Add(modelDef->GetObjectType());
    TMacro* otherKind = AddMacro({"OtherKind", 3});
    com::Query<IInterfacedIntegerList>(otherKind->GetModelTypes())->Add(modelDef->GetObjectType() + 1);
    AddMacro({"NotInMenu", 4, "Macros", false});
    const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());

    EXPECT_EQ(Dump(*menu->BuildMenuTree(nullptr, false)), QStringLiteral("Macros[7]{!Always[0]}"));
    EXPECT_EQ(Dump(*menu->BuildMenuTree(modelDef, true)),
              QStringLiteral("Macros[7]{!Everywhere[1] !OfKind[2]}"));
    // Without a model definition every macro is visible.
    EXPECT_EQ(Dump(*menu->BuildMenuTree(nullptr, true)),
              QStringLiteral("Macros[7]{!Everywhere[1] !OfKind[2] !OtherKind[3]}"));
}

TEST_F(UserMenu, RefusedNamesAreLoggedAndLeftOut)
{
    AddMacros({{"Good_1", 0},
               {"Has Space", 1},
               {"1st", 2},
               {"Dash-ed", 3},
               {"_ok", 4},
               {"GOOD_1", 5},
               {"Good_1", 6, "Other"},
               {"Ümlaut", 7}});
    const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());
    EXPECT_EQ(Dump(*menu->BuildMenuTree(nullptr, true)),
              QStringLiteral("Macros[7]{!Good_1[0] !_ok[4]} Other[8]{!Good_1[6]}"));
    QStringList expected;
    for (const char* name : {"Has Space", "1st", "Dash-ed", "GOOD_1", "Ümlaut"})
        expected
            << QStringLiteral(
                   "1055/4 The defined name of macro \"%1\" contains spaces or other forbidden characters.")
                   .arg(QString::fromUtf8(name));
    EXPECT_EQ(LogSince().join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(UserMenu, RebuildMainMenuMergesOnlyTheFirstTopLevelEntry)
{
    AddMacros({{"A", 0, "One", true, true}, {"B", 1, "Two", true, true}, {"C", 2, "One\\Sub", true, true}});
    const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());

    // Without a main window nothing changes.
    menu->RebuildMainMenu();
    EXPECT_EQ(gui.Merges, 0);
    EXPECT_EQ(menu->MainMenu(), nullptr);

    gui.MainWindow = true;
    menu->RebuildMainMenu();
    EXPECT_EQ(gui.Merges, 1);
    EXPECT_EQ(gui.Merged, QStringLiteral("One[7]{!A[0] Sub[1]{!C[2]}}"));
    ASSERT_NE(menu->MainMenu(), nullptr);

    // No main-menu macros left: the merged entries are removed.
    manager->Macros->Clear();
    AddMacro({"Model", 0});
    menu->Reload();
    EXPECT_EQ(gui.Merges, 2);
    EXPECT_EQ(gui.Merged, QStringLiteral("nil"));
    EXPECT_EQ(menu->MainMenu(), nullptr);
}

TEST_F(UserMenu, ModelMenuObjectsGetTheirModelsEntries)
{
    IQuilBase* modelDef = static_cast<IQuilBase*>(package);
    AddMacros({{"Everywhere", 0}, {"Main", 1, "Macros", true, true}});
    TMacro* hidden = AddMacro({"Hidden", 2});
    com::Query<IInterfacedIntegerList>(hidden->GetModelTypes())->Add(modelDef->GetObjectType() + 1);
    const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());

    // Not a model window's menu object: left alone.
    const auto notModel = com::Ptr<ICustomMenuItem>(new TCustomMenuItem());
    menu->AddToMenuObject(notModel.get());
    menu->AddToMenuObject(nullptr);
    EXPECT_TRUE(gui.ModelMenus.empty());

    CustomMenuServices().OpenModelMenuObjects = [] {
        return std::vector<com::Ptr<IUnknown>>{
            com::Ptr<IUnknown>(static_cast<IQuilBase*>(g_gui->ModelDef.get()))};
    };
    gui.ModelDef = com::Ptr<IQuilBase>(modelDef);
    gui.MainWindow = true;
    menu->RefreshModelMenus();
    ASSERT_EQ(gui.ModelMenus.size(), 1u);
    EXPECT_EQ(gui.ModelMenus[0].second, QStringLiteral("Macros[7]{!Everywhere[0]}"));
    EXPECT_EQ(gui.Merged, QStringLiteral("Macros[7]{!Main[1]}"));
    gui.ModelDef = nullptr;
}

TEST_F(UserMenu, InitAndDoneSetTheGlobalManager)
{
    AddMacro({"A", 0});
    InitCustomMenu();
    ASSERT_TRUE(CustomMenuManager);
    auto* menu = dynamic_cast<TCustomMenuManager*>(CustomMenuManager.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ItemNames(*menu), QStringList({"A"}));
    DoneCustomMenu();
    EXPECT_FALSE(CustomMenuManager);
}

// ---- running a macro on the JScript engine ----

struct RunRecord {
    QStringList Looked;
    IUnknown* Context = nullptr;
};
RunRecord* g_run = nullptr;
TMacroPackageManager* g_manager = nullptr;

com::Ptr<IPackageScript> MacroByName(const QString& name)
{
    for (int i = 0; i < g_manager->Macros->GetCount(); ++i) {
        const auto macro = com::Query<IPackageScript>(g_manager->Macros->Get(i));
        if (macro->GetName().compare(name, Qt::CaseInsensitive) == 0) return macro;
    }
    return nullptr;
}

class UserMenuRun : public UserMenu {
protected:
    void SetUp() override
    {
        UserMenu::SetUp();
        oldUi = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
        g_run = &run;
        g_manager = manager.get();
        TScriptEngineServices& services = ScriptEngineServices();
        services.FindScriptById = [](const QString&, const GUID& id) -> com::Ptr<IPackageScript> {
            return com::Query<IPackageScript>(g_manager->Macros->GetById(id));
        };
        services.FindScriptByName = [](const QString&, const QString& name) { return MacroByName(name); };
        services.FindPackageScript = [](const QString& name, IUnknown* context, const QString&) {
            g_run->Looked << name;
            g_run->Context = context;
            return MacroByName(name);
        };
        CreateScriptEngineServices();
        CustomMenuServices().ActiveSelection = [] { return g_gui->Selection; };
        CustomMenuServices().ActiveModelDef = [] { return g_gui->ModelDef; };
        CustomMenuServices().UsageStatisticsEnabled = [] { return g_gui->Statistics; };
        CustomMenuServices().ReportFeatureUsage = [](const QString& feature) { g_gui->Features << feature; };
        CustomMenuServices().CountMainMenuMacroUse = [](const GUID& id) { g_gui->Counted.push_back(id); };
        // The script writes through "This": the selection stand-in is a script log object.
        gui.Selection = Create<TQuilAOLog>()->GetDispatch();
    }

    void TearDown() override
    {
        gui.Selection = nullptr;
        gui.ModelDef = nullptr;
        DestroyScriptEngineServices();
        rtl::CheckSynchronize(0);
        ScriptEngineServices() = TScriptEngineServices();
        g_run = nullptr;
        g_manager = nullptr;
        rtl::SetUiPort(std::move(oldUi));
        UserMenu::TearDown();
    }

    QStringList Written()
    {
        QStringList texts;
        for (int i = logStart; i < GlobalLog->GetCount(); ++i)
            if (GlobalLog->GetCategory(i) == TQuilAOLog::Category) texts << GlobalLog->GetShortText(i);
        return texts;
    }

    RunRecord run;
    std::unique_ptr<rtl::UiPort> oldUi;
};

TEST_F(UserMenuRun, ClickRunsMainOfTheMacroWithTheSelectionAsThis)
{
    TMacro* macro = AddMacro({"Tidy", 0});
    macro->SetSource(QStringLiteral("function Other(){ This.Information('other'); }\r\n"
                                    "function Main(){ This.Information('main ' + arguments.length); }"));
    IQuilBase* modelDef = static_cast<IQuilBase*>(package);
    gui.ModelDef = com::Ptr<IQuilBase>(modelDef);
    gui.Statistics = true;
    const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());

    // Names are matched exactly: no item, no run.
    menu->MacroClick(QStringLiteral("tidy"));
    EXPECT_TRUE(run.Looked.isEmpty());

    menu->MacroClick(QStringLiteral("Tidy"));
    EXPECT_EQ(Written(), QStringList({"main 0"}));
    EXPECT_EQ(run.Looked, QStringList({"Tidy"}));
    EXPECT_EQ(com::Query<IQuilBase>(run.Context).get(), modelDef);
    EXPECT_EQ(gui.Features, QStringList({"Macro - Tidy"}));
    // The one package script of that name is counted by its id.
    ASSERT_EQ(gui.Counted.size(), 1u);
    EXPECT_EQ(gui.Counted[0], com::Query<IQuilBase>(static_cast<IQuilBase*>(macro))->GetId());

    gui.Statistics = false;
    menu->MacroClick(QStringLiteral("Tidy"));
    EXPECT_EQ(Written(), QStringList({"main 0", "main 0"}));
    EXPECT_EQ(gui.Features.size(), 1);
}

TEST_F(UserMenuRun, ScriptErrorsPassOnAndTheEngineGoesBack)
{
    AddMacro({"Broken", 0})->SetSource(QStringLiteral("function Main(){ throw new Error('broken'); }"));
    AddMacro({"NoMain", 1})->SetSource(QStringLiteral("function Other(){}"));
    const auto menu = com::Ptr<TCustomMenuManager>(new TCustomMenuManager());
    EXPECT_ANY_THROW(menu->MacroClick(QStringLiteral("Broken")));
    EXPECT_ANY_THROW(menu->MacroClick(QStringLiteral("NoMain")));
    // Without an active model page there is no model definition and no selection.
    AddMacro({"Quiet", 2})->SetSource(QStringLiteral("function Main(){ return 1; }"));
    menu->Reload();
    gui.Selection = nullptr;
    EXPECT_NO_THROW(menu->MacroClick(QStringLiteral("Quiet")));
    EXPECT_EQ(run.Context, nullptr);
    QElapsedTimer timer;
    timer.start();
    rtl::WaitServing([&] { return GlobalEnginesPool()->ActiveCount() == 0 || timer.elapsed() > 20000; });
    EXPECT_EQ(GlobalEnginesPool()->ActiveCount(), 0);
    EXPECT_TRUE(gui.Features.isEmpty());
}

} // namespace

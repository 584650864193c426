#pragma once
// The user menu of macros: the macros that ask for a menu entry, ordered by their register order,
// as trees of menu entries along their menu paths, for the main window's menu bar (macros always
// added to the main menu) and for the menus of each model window (the others, where they are
// visible for the model's definition). A click on an entry runs the macro's function "Main".
// The trees are plain data; the main window and the model menu objects show them through the
// hooks of CustomMenuServices. Everything here runs on the GUI thread.

#include "packages/CustomMenuItem.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

struct IDispatch;
struct IQuilBase;

// A menu entry: no shortcut, no image. Group indexes decide where an entry lands when menus are
// merged: sub-entries match existing ones by group index and caption, new ones go before the first
// existing entry with a greater group index.
struct TCustomMenuEntry {
    QString Caption;
    // The component name: a macro entry's is its item's Name, the key a click is found by.
    QString Name;
    std::uint8_t GroupIndex = 0;
    // A click runs MacroClick of the manager with Name. Path entries only open their sub-entries.
    bool RunsMacro = false;
    std::vector<std::unique_ptr<TCustomMenuEntry>> Items;

    TCustomMenuEntry* Add(std::unique_ptr<TCustomMenuEntry> entry);
};

// A top-level entry of the main window's menu bar.
struct TMainMenuBarEntry {
    QString Caption;
    std::uint8_t GroupIndex = 0;
};

// What the user menu needs of the main window and the model windows. Filled by the GUI; while a
// hook is empty, the user menu works as without a main window.
struct TCustomMenuServices {
    // Whether the main window exists. Empty: it does not.
    bool (*HasMainWindow)() = nullptr;
    // The top-level entries of the main window's menu bar, in order.
    std::vector<TMainMenuBarEntry> (*MainMenuBar)() = nullptr;
    // Merges the holder's entries into the main menu bar at merge level 2, after removing what was
    // merged at that level before; with nil only removes it.
    void (*MergeMainMenu)(const TCustomMenuEntry* holder) = nullptr;
    // Whether the menu object is a model window's menu object, and the model definition of its
    // model (nil when the model has none). Empty: no menu object is one.
    bool (*IsModelMenuObject)(IUnknown* menuObject, com::Ptr<IQuilBase>& modelDef) = nullptr;
    // Gives the menu object the root's sub-entries as this manager's contribution at menu level 3,
    // replacing what it had at that level.
    void (*SetModelMenuEntries)(IUnknown* menuObject, const TCustomMenuEntry& root) = nullptr;
    // The menu objects of the open models, in the application's order. Empty: none.
    std::vector<com::Ptr<IUnknown>> (*OpenModelMenuObjects)() = nullptr;
    // The model definition of the model of the main window's active model page, and the selection
    // of its first diagram designer as an automation object. Empty or nil: none.
    com::Ptr<IQuilBase> (*ActiveModelDef)() = nullptr;
    com::Ptr<IDispatch> (*ActiveSelection)() = nullptr;
    // Usage statistics: whether they are collected, one use of a package script as a main-menu
    // macro, and a feature for the analytics client. Empty: nothing is counted.
    bool (*UsageStatisticsEnabled)() = nullptr;
    void (*CountMainMenuMacroUse)(const GUID& scriptId) = nullptr;
    void (*ReportFeatureUsage)(const QString& feature) = nullptr;
};
TCustomMenuServices& CustomMenuServices();

struct ICustomMenuManager : virtual IUnknown {
    ZMR_INTERFACE("{D9264957-6BAC-42DF-9034-D49475A98895}")
    // Gives a model window's menu object its entries; any other menu object is left alone.
    virtual void AddToMenuObject(IUnknown* menuObject) = 0;
    // AddToMenuObject for every open model, then RebuildMainMenu.
    virtual void RefreshModelMenus() = 0;
    virtual void RebuildMainMenu() = 0;
    // LoadItems, then RefreshModelMenus: after macros changed.
    virtual void Reload() = 0;
};

class TCustomMenuManager : public com::Object<ICustomMenuManager> {
public:
    // Loads the items at once.
    TCustomMenuManager();
    ~TCustomMenuManager() override;

    void AddToMenuObject(IUnknown* menuObject) override;
    void RefreshModelMenus() override;
    void RebuildMainMenu() override;
    void Reload() override;

    // The free-standing root "User Menu" (group index 1): for a model window the macros that are not
    // always added to the main menu and are visible for modelDef (nil: all), else only those that
    // are. Entries with a refused name are left out and logged.
    std::unique_ptr<TCustomMenuEntry> BuildMenuTree(IQuilBase* modelDef, bool forModelWindow);
    // Runs the macro of the item with that name (case counts); nothing when there is none. Errors of
    // the run pass on.
    void MacroClick(const QString& entryName);

    const std::vector<com::Ptr<ICustomMenuItem>>& Items() const { return FItems; }
    // The holder last merged into the main menu; nil when nothing was merged.
    const TCustomMenuEntry* MainMenu() const { return FMainMenu.get(); }

    // The components of a menu path split at each backslash; a trailing backslash adds none.
    static QStringList SplitMenuPath(const QString& path);
    // The group index a new first sub-entry with that caption gets: that of the main menu bar's
    // top-level entry of the caption, else the first free one from 7 on.
    static std::uint8_t MainMenuGroupIndex(const QString& caption);

private:
    void LoadItems();
    TCustomMenuEntry* FindOrCreatePath(TCustomMenuEntry* root, const QString& path);
    TCustomMenuEntry* CreatePathItem(TCustomMenuEntry* parent, const QString& caption);
    com::Ptr<ICustomMenuItem> FindItem(const QString& name);

    std::vector<com::Ptr<ICustomMenuItem>> FItems;
    std::unique_ptr<TCustomMenuEntry> FMainMenu;
};

// The process's one user menu manager: set by InitCustomMenu, nil before and after DoneCustomMenu.
extern com::Ptr<ICustomMenuManager> CustomMenuManager;
void InitCustomMenu();
void DoneCustomMenu();

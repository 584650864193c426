#include "packages/CustomMenuManager.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/Base.h"
#include "model/ModelBaseServices.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerIntf.h"
#include "packages/ScriptLookup.h"
#include "packages/items/Macro.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "scripting/ScriptEngineManager.h"
#include "scripting/ScriptExecutor.h"

#include <algorithm>

namespace {

constexpr std::int32_t kCustomMenuLogCategory = 1055;
constexpr std::uint8_t kFirstUserGroupIndex = 7;

// Letters, digits and underscores, not beginning with a digit.
bool IsValidIdent(const QString& name)
{
    if (name.isEmpty()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

bool NameTaken(const TCustomMenuEntry& parent, const QString& name)
{
    for (const auto& entry : parent.Items)
        if (entry->Name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool VisibleFor(ICustomMenuItem* item, IQuilBase* modelDef)
{
    if (!modelDef) return true;
    const auto support = com::Query<IModelVisibilitySupport>(item);
    return !support || support->IsVisibleFor(modelDef);
}

} // namespace

com::Ptr<ICustomMenuManager> CustomMenuManager;

TCustomMenuServices& CustomMenuServices()
{
    static TCustomMenuServices services;
    return services;
}

TCustomMenuEntry* TCustomMenuEntry::Add(std::unique_ptr<TCustomMenuEntry> entry)
{
    Items.push_back(std::move(entry));
    return Items.back().get();
}

// ---- TCustomMenuManager ----

TCustomMenuManager::TCustomMenuManager()
{
    LoadItems();
}

TCustomMenuManager::~TCustomMenuManager() = default;

void TCustomMenuManager::LoadItems()
{
    FItems.clear();
    const com::Ptr<IQuilList> macros = PackageManager ? PackageManager->GetMacros() : nullptr;
    for (int i = 0; macros && i < macros->GetCount(); ++i) {
        const auto macro = com::Query<IPackageMacro>(macros->Get(i));
        if (!macro || !macro->GetAddToMenu()) continue;
        const auto item = com::Ptr<TCustomMenuItem>(new TCustomMenuItem());
        const QString name = com::Query<IQuilBase>(macro)->GetName();
        const auto caption = com::Query<ICaptionSupport>(macro);
        item->SetName(name);
        item->SetCaption(caption ? caption->GetCaption() : QString());
        item->SetScriptName(name);
        item->SetMethodName(QStringLiteral("Main"));
        item->SetMacro(macro.get());
        // Equal orders keep their load order.
        const std::int32_t order = macro->GetRegisterOrder();
        auto at = std::find_if(FItems.begin(), FItems.end(), [order](const com::Ptr<ICustomMenuItem>& other) {
            return other->GetMacro()->GetRegisterOrder() > order;
        });
        FItems.insert(at, com::Ptr<ICustomMenuItem>(item.get()));
    }
}

QStringList TCustomMenuManager::SplitMenuPath(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('\\'));
    // Splitting "A\" gives a last empty part, and "" gives one empty part: neither is a component.
    if (parts.last().isEmpty()) parts.removeLast();
    return parts;
}

std::uint8_t TCustomMenuManager::MainMenuGroupIndex(const QString& caption)
{
    std::uint8_t value = kFirstUserGroupIndex;
    const TCustomMenuServices& services = CustomMenuServices();
    if (!services.HasMainWindow || !services.HasMainWindow() || !services.MainMenuBar) return value;
    for (const TMainMenuBarEntry& entry : services.MainMenuBar()) {
        if (entry.Caption.compare(caption, Qt::CaseInsensitive) == 0) return entry.GroupIndex;
        if (entry.GroupIndex == value) ++value;
    }
    return value;
}

TCustomMenuEntry* TCustomMenuManager::CreatePathItem(TCustomMenuEntry* parent, const QString& caption)
{
    auto entry = std::make_unique<TCustomMenuEntry>();
    entry->Caption = caption;
    entry->GroupIndex = parent->Items.empty()
                            ? MainMenuGroupIndex(caption)
                            : static_cast<std::uint8_t>(parent->Items.back()->GroupIndex + 1);
    return parent->Add(std::move(entry));
}

TCustomMenuEntry* TCustomMenuManager::FindOrCreatePath(TCustomMenuEntry* root, const QString& path)
{
    TCustomMenuEntry* current = root;
    for (const QString& component : SplitMenuPath(path)) {
        TCustomMenuEntry* next = nullptr;
        for (const auto& entry : current->Items)
            if (entry->Caption.compare(component, Qt::CaseInsensitive) == 0) {
                next = entry.get();
                break;
            }
        current = next ? next : CreatePathItem(current, component);
    }
    return current;
}

std::unique_ptr<TCustomMenuEntry> TCustomMenuManager::BuildMenuTree(IQuilBase* modelDef, bool forModelWindow)
{
    auto root = std::make_unique<TCustomMenuEntry>();
    root->Caption = QStringLiteral("User Menu");
    root->GroupIndex = 1;
    std::size_t index = 0;
    for (const com::Ptr<ICustomMenuItem>& item : FItems) {
        const std::size_t i = index++;
        const com::Ptr<IPackageMacro> macro = item->GetMacro();
        if (macro->GetAlwaysAddToMainMenu() == forModelWindow) continue;
        if (!VisibleFor(item.get(), modelDef)) continue;
        TCustomMenuEntry* parent = FindOrCreatePath(root.get(), macro->GetMenuPath());
        if (!IsValidIdent(item->GetName()) || NameTaken(*parent, item->GetName())) {
            GlobalLog->AddMessage(
                QStringLiteral(
                    "The defined name of macro \"%1\" contains spaces or other forbidden characters.")
                    .arg(item->GetName()),
                QString(), kCustomMenuLogCategory, kLogError, 0, false);
            continue;
        }
        auto entry = std::make_unique<TCustomMenuEntry>();
        entry->Name = item->GetName();
        entry->Caption = item->GetCaption();
        entry->GroupIndex = static_cast<std::uint8_t>(i % 256);
        entry->RunsMacro = true;
        parent->Add(std::move(entry));
    }
    return root;
}

void TCustomMenuManager::AddToMenuObject(IUnknown* menuObject)
{
    const TCustomMenuServices& services = CustomMenuServices();
    com::Ptr<IQuilBase> modelDef;
    if (!menuObject || !services.IsModelMenuObject || !services.IsModelMenuObject(menuObject, modelDef))
        return;
    const std::unique_ptr<TCustomMenuEntry> root = BuildMenuTree(modelDef.get(), true);
    if (services.SetModelMenuEntries) services.SetModelMenuEntries(menuObject, *root);
}

void TCustomMenuManager::RefreshModelMenus()
{
    const TCustomMenuServices& services = CustomMenuServices();
    if (services.OpenModelMenuObjects)
        for (const com::Ptr<IUnknown>& menuObject : services.OpenModelMenuObjects())
            AddToMenuObject(menuObject.get());
    RebuildMainMenu();
}

void TCustomMenuManager::RebuildMainMenu()
{
    FMainMenu.reset();
    const TCustomMenuServices& services = CustomMenuServices();
    if (!services.HasMainWindow || !services.HasMainWindow()) return;
    const std::unique_ptr<TCustomMenuEntry> root = BuildMenuTree(nullptr, false);
    if (root->Items.empty()) {
        if (services.MergeMainMenu) services.MergeMainMenu(nullptr);
        return;
    }
    // Only the first top-level entry reaches the main menu; the others go with the root.
    FMainMenu = std::make_unique<TCustomMenuEntry>();
    FMainMenu->Add(std::move(root->Items.front()));
    if (services.MergeMainMenu) services.MergeMainMenu(FMainMenu.get());
}

void TCustomMenuManager::Reload()
{
    LoadItems();
    RefreshModelMenus();
}

com::Ptr<ICustomMenuItem> TCustomMenuManager::FindItem(const QString& name)
{
    for (const com::Ptr<ICustomMenuItem>& item : FItems)
        if (item->GetName() == name) return item;
    return nullptr;
}

void TCustomMenuManager::MacroClick(const QString& entryName)
{
    const com::Ptr<ICustomMenuItem> item = FindItem(entryName);
    if (!item) return;
    const TCustomMenuServices& services = CustomMenuServices();
    const com::Ptr<IQuilBase> modelDef = services.ActiveModelDef ? services.ActiveModelDef() : nullptr;
    const com::Ptr<IDispatch> thisObject = services.ActiveSelection ? services.ActiveSelection() : nullptr;

    IScriptEngineManager* engines = GlobalScriptEngineManager();
    if (!engines) throw EQuilException(QStringLiteral("The script engines are not running."));
    const com::Ptr<IScriptExecutor> executor = engines->CreateExecutor(thisObject.get(), 0);
    // The model definition picks the version of the script that fits the active model.
    executor->SetContext(modelDef.get());
    com::Query<IScriptScriptExecutor>(executor)->SetScriptName(item->GetScriptName());
    executor->SetFunction(item->GetMethodName());
    executor->Activate();
    try {
        VARIANT result;
        executor->ExecuteWithThis(thisObject.get(), result);
    } catch (...) {
        DeactivateQuietly(executor.get());
        throw;
    }
    executor->Deactivate(false);

    if (!services.UsageStatisticsEnabled || !services.UsageStatisticsEnabled()) return;
    const com::Ptr<IQuilList> scripts =
        FindPackageScripts(item->GetScriptName(), modelDef.get(), AnyScriptLanguage);
    if (scripts && scripts->GetCount() == 1 && services.CountMainMenuMacroUse)
        services.CountMainMenuMacroUse(com::Query<IQuilBase>(scripts->Get(0))->GetId());
    if (services.ReportFeatureUsage)
        services.ReportFeatureUsage(QStringLiteral("Macro - ") + item->GetScriptName());
}

// ---- the process's manager ----

void InitCustomMenu()
{
    CustomMenuManager = com::Ptr<ICustomMenuManager>(new TCustomMenuManager());
}

void DoneCustomMenu()
{
    CustomMenuManager = nullptr;
}

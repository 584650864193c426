#include "packages/PackageManager.h"

#include "core/ObjectManager.h"
#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/HistoryManager.h"
#include "model/ModelBaseServices.h"
#include "model/QuilHashList.h"
#include "packages/Package.h"
#include "packages/PackageCopyManager.h"
#include "packages/PackageIntf.h"
#include "packages/ProtoTypeList.h"
#include "packages/ScriptLookup.h"
#include "packages/items/ExtQuilAOClassDef.h"
#include "packages/items/TemplateLinks.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOManager.h"

#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

com::Ptr<IPackageManager> PackageManager;

TPackageManagerServices& PackageManagerServices()
{
    static TPackageManagerServices services;
    return services;
}

void WritePackageStartLog(const QString& text)
{
    if (const auto write = PackageManagerServices().WriteStartLog) write(text);
}

QString PackageErrorText(const std::exception& error)
{
    if (const auto* quil = dynamic_cast<const EQuilException*>(&error))
        return quil->Details.isEmpty() ? quil->ErrorText
                                       : quil->ErrorText + QStringLiteral("\r\n") + quil->Details;
    return ExceptionMessage(error);
}

void ReportPackageNotLoaded(IPackage* package, const QString& text, const QString& details,
                            std::int32_t level)
{
    QString full = details;
    if (const auto file = com::Query<IPackageFile>(package))
        full = QStringLiteral("File \"%1\".\r\n")
                   .arg(QDir::cleanPath(file->GetFolder() + QLatin1Char('/') + file->GetFileName())) +
               full;
    GlobalLog->AddMessage(text, full, PackageLog::Category, level, 0, false);
    const bool sentence = text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!'));
    QString line = text + (sentence ? QStringLiteral(" ") : QStringLiteral(": ")) + full;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

namespace {

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void LogPackageMessage(const QString& shortText, const QString& longText, std::int32_t type)
{
    GlobalLog->AddMessage(shortText, longText, PackageLog::Category, type, 0, false);
}

void LogWarning(const QString& shortText, const QString& longText)
{
    LogPackageMessage(shortText, longText, PackageLog::Warning);
}

com::Ptr<IPackage> PackageOf(IUnknown* object)
{
    return com::Query<IPackage>(object);
}

com::Ptr<_IPackage> InternalOf(IUnknown* object)
{
    return com::Query<_IPackage>(object);
}

bool IsDisengaged(IUnknown* package)
{
    const auto internal = InternalOf(package);
    return internal && internal->IsDisengaged();
}

void Disengage(IUnknown* package)
{
    if (const auto internal = InternalOf(package)) internal->SetDisengaged(true);
}

// A link that points to a loaded package; the placeholders of packages that are not loaded (a
// null package, or an id the consolidation could not replace) are not.
bool IsLoadedLink(IUnknown* link)
{
    const auto package = PackageOf(link);
    return package && !package->IsNull();
}

GUID IdOf(IUnknown* object)
{
    if (const auto core = com::Query<IQuilBaseCore>(object)) return core->GetId();
    // A reference the consolidation could not replace keeps its id placeholder.
    if (const auto placeholder = com::Query<_IBaseIdOnly>(object)) return placeholder->GetId();
    return com::NullGuid;
}

QString IdText(IUnknown* object)
{
    return com::GuidToString(IdOf(object));
}

std::vector<com::Ptr<IPackage>> PackagesOf(IQuilList* list)
{
    std::vector<com::Ptr<IPackage>> packages;
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (const auto package = PackageOf(list->Get(i).get())) packages.push_back(package);
    return packages;
}

std::vector<com::Ptr<IQuilBaseCore>> LinksOf(IQuilList* list)
{
    std::vector<com::Ptr<IQuilBaseCore>> links;
    for (int i = 0; list && i < list->GetCount(); ++i)
        links.push_back(list->Get(i));
    return links;
}

// The first link that is not loaded or is switched off; nil when all are usable.
com::Ptr<IQuilBaseCore> FirstUnusableLink(IQuilList* links)
{
    for (const auto& link : LinksOf(links)) {
        if (!IsLoadedLink(link.get())) return link;
        if (PackageOf(link.get())->GetDontLoad()) return link;
    }
    return nullptr;
}

bool IsUserPackage(IPackage* package)
{
    return package && IsUserPackageId(package->GetId());
}

bool HasId(IQuilList* list, const GUID& id)
{
    return list && list->IndexOfId(id) >= 0;
}

template <class T = TBaseList> com::Ptr<TBaseList> NamedList(const char* name)
{
    const auto list = Create<T>();
    list->SetName(QString::fromLatin1(name));
    return list;
}

} // namespace

// ---- factory -------------------------------------------------------------------------------------

void TPackageManagerFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("ScriptFolders", "{0C6B7F21-3A51-4E7D-9E0B-8A1D5C42F301}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   const auto list = dynamic_cast<TPackageManager*>(object)->GetScriptFolders();
                   value = QuilAODispatchValue(com::Query<IDispatch>(list).get());
               })
        .Caption("Script Folders")
        .ReadOnly()
        .Attributes({2});
    r.Property("ModelDefs", "{0C6B7F21-3A51-4E7D-9E0B-8A1D5C42F302}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   const auto list = dynamic_cast<TPackageManager*>(object)->GetModelDefs();
                   value = QuilAODispatchValue(com::Query<IDispatch>(list).get());
               })
        .Caption("Model Definitions")
        .ReadOnly();
}

// ---- construction --------------------------------------------------------------------------------

TPackageManager::TPackageManager(IQuilBase* owner, const QByteArray& scriptClassName)
    : TRootBase(owner, scriptClassName), FAllObjects(Create<TQuilHashList>()),
      FModelDefList(NamedList("ModelDefList")), FPackageList(NamedList("PackageList")),
      FExtQuilAOClassDefs(NamedList("QuilAO External Class Definition List")),
      FQuilAOExtensions(NamedList("QuilAO Extensions")), FFormList(NamedList("FormList")),
      FScriptFolderList(NamedList("ScriptFolderList")), FScriptList(NamedList("ScriptList")),
      FMacroList(NamedList("MacroList")), FTemplates(NamedList("Templates")),
      FTemplateList(NamedList<TTemplateLinksList>("TemplateList")),
      FDefaultValuesContainers(NamedList("Default Values Containers")),
      FAvailableOTPs(NamedList("AvailableOTPs")), FDatabaseTypes(NamedList("Database types")),
      FLayouts(NamedList("Layouts")), FConvertorRules(NamedList("Convertor Rules")),
      FPrototypes(Create<TProtoTypeList>())
{
    FAllObjects->SetName(QStringLiteral("AllObjects"));
    FOwnedLists->Add(FPackageList.get());
    for (const auto& list : {FScriptFolderList, FScriptList, FMacroList, FTemplates, FModelDefList, FFormList,
                             FDefaultValuesContainers, FAvailableOTPs, FTemplateList, FExtQuilAOClassDefs,
                             FDatabaseTypes, FLayouts, FConvertorRules})
        FNotOwnedLists->Add(list.get());
    NewId();
    if (GlobalObjectManager) FMessageSender = GlobalObjectManager->GetMessageSender(FBaseId);
    SetHistoryManager(Create<THistoryManager>(static_cast<IQuilRootBase*>(this)).get());
    if (GlobalQuilAOManager) GlobalQuilAOManager->SetPackageManager(static_cast<IQuilAOLoader*>(this));
}

TPackageManager::~TPackageManager()
{
    FPrototypes->Clear();
}

const TQuilAOFactoryClass* TPackageManager::GetQuilAOFactoryClass() const
{
    return &TPackageManagerFactory::StaticClass();
}

void* TPackageManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPackageManager, IPackageObjectRegistry, IQuilAOLoader>(this, iid))
        return p;
    return TRootBase::GetInterface(iid);
}

GUID TPackageManager::UserPackageGuid()
{
    return UserPackageId();
}

// ---- the load sequence ---------------------------------------------------------------------------

void TPackageManager::LoadPackages()
{
    WritePackageStartLog(QStringLiteral("Before Load Package Definitions"));
    LoadPackagesFromFolders();
    FLoadPhase = 2;

    WritePackageStartLog(QStringLiteral("Before Resolving Package Dependencies"));
    ConsolidateReferences();

    WritePackageStartLog(QStringLiteral("Before Load Package Parents Children"));
    ConsolidateAllPackages();

    WritePackageStartLog(QStringLiteral("Before Package Dependency Check"));
    CheckPackageDependencies();

    WritePackageStartLog(QStringLiteral("Before Disengage Unresolved Dependency Packages"));
    DisengageUnresolvedDependencies();

    WritePackageStartLog(QStringLiteral("Before Loading Package Contents"));
    const auto root = FindPackage(RootPackageId());
    if (!root) LogPackageMessage(QStringLiteral("Root package not found."), QString(), PackageLog::Error);

    WritePackageStartLog(QStringLiteral("Before Loading Model Definitions"));
    LoadModelDefinitions();
    FLoadPhase = 3;

    WritePackageStartLog(QStringLiteral("Before Loading Scripts"));
    FLoadPhase = 4;
    LoadScripts();
    FLoadPhase = 5;

    WritePackageStartLog(QStringLiteral("Before Consolidating Package Contents"));
    ConsolidateReferences();

    WritePackageStartLog(QStringLiteral("Before Loading Basic Packages"));
    if (root) {
        std::vector<GUID> ids;
        AddPackageWithDependencies(ids, root.get(), nullptr, true, true);
        LoadBasicPackageContents(ids);
        // Packages that only depend on others are not in that order, yet their classes extend the
        // classes of the packages they depend on (a user's package over a platform's generator).
        LoadChildExtQuilAOClassDefs(root.get());
    }
    ReleaseSources();
}

// Packages switched off are not read; neither are disengaged ones, whose items were just removed
// so that nothing of an unusable package reaches the program.
void TPackageManager::LoadModelDefinitions()
{
    RunLoadStage(&IPackage::LoadModelDefinitions);
    ConsolidateReferences();
}

void TPackageManager::LoadScripts()
{
    RunLoadStage(&IPackage::LoadScripts);
}

void TPackageManager::RunLoadStage(void (IPackage::*stage)())
{
    const auto packages = PackagesOf(FPackageList.get());
    for (auto it = packages.rbegin(); it != packages.rend(); ++it) {
        if ((*it)->GetDontLoad() || IsDisengaged(it->get())) continue;
        try {
            (it->get()->*stage)();
        } catch (const std::exception& e) {
            DisengageDamagedPackage(it->get(), e);
        }
    }
}

void TPackageManager::DisengageDamagedPackage(IPackage* package, const std::exception& error)
{
    Disengage(package);
    try {
        if (const auto internal = InternalOf(package)) internal->RemoveDetails();
    } catch (const std::exception&) {
        // Disengaged, it is not read or used any more, whatever of it could not be removed.
    }
    ReportPackageNotLoaded(
        package,
        QStringLiteral("Package '%1' can't be loaded\r\n(inconsistence of data)").arg(package->GetName()),
        PackageErrorText(error));
}

void TPackageManager::ReleaseSources()
{
    for (const auto& package : PackagesOf(FPackageList.get()))
        if (const auto file = com::Query<IPackageFile>(package)) file->ReleaseSource();
}

void TPackageManager::ConsolidateAllPackages()
{
    for (const auto& package : PackagesOf(FPackageList.get()))
        if (!package->GetDontLoad()) ConsolidateParentsChildren(package.get());
}

void TPackageManager::ConsolidateParentsChildren(IPackage* package)
{
    if (const auto internal = InternalOf(package)) internal->ConsolidateParentsChildren();
}

void TPackageManager::DisengageUnresolvedDependencies()
{
    for (const auto& package : PackagesOf(FPackageList.get())) {
        if (!IsDisengaged(package.get())) continue;
        const QString prefix = QStringLiteral("Disengage Unresolved Dependency Package ") +
                               Quoted(package->GetName()) + QStringLiteral(", ");
        WritePackageStartLog(prefix + QStringLiteral("Before remove Details"));
        try {
            if (const auto internal = InternalOf(package.get())) internal->RemoveDetails();
            WritePackageStartLog(prefix + QStringLiteral("After remove Details"));
        } catch (const std::exception&) {
            WritePackageStartLog(prefix + QStringLiteral("After remove Details - Error"));
        }
    }
}

// ---- the dependency check ------------------------------------------------------------------------

namespace {

QString UnresolvedText(bool unresolved)
{
    return QStringLiteral("\"%1\"").arg(unresolved ? QStringLiteral("True") : QStringLiteral("False"));
}

} // namespace

void TPackageManager::CheckPackageDependencies()
{
    bool unresolved = CheckDependencies();
    WritePackageStartLog(QStringLiteral("After CheckDependecies. Unresolved ") + UnresolvedText(unresolved));
    unresolved = CheckExtensions() || unresolved;
    WritePackageStartLog(QStringLiteral("After CheckExtensions. Unresolved ") + UnresolvedText(unresolved));
    unresolved = SelectCycledPackages() || unresolved;
    WritePackageStartLog(QStringLiteral("After Select Cycled Packages. Unresolved ") +
                         UnresolvedText(unresolved));
    if (unresolved) PropagateDisengagement();
    // A package taken out by the extension or cycle check, or by the propagation, is not enabled
    // either: only enabled packages get their contents read later.
    for (const auto& package : PackagesOf(FPackageList.get()))
        if (const auto internal = InternalOf(package.get()))
            internal->SetEnabled(!internal->IsDisengaged() && !package->GetDontLoad());
}

bool TPackageManager::CheckDependencies()
{
    bool unresolved = false;
    const auto packages = PackagesOf(FPackageList.get());
    for (const auto& package : packages) {
        const auto missing = FirstUnusableLink(package->GetDependencies().get());
        if (!missing) continue;
        unresolved = true;
        const bool loaded = IsLoadedLink(missing.get());
        const QString details = QStringLiteral("Some parts of package will not be available.");
        if (IsUserPackage(package.get())) {
            if (loaded)
                LogWarning(QStringLiteral("User Package refers to package ") +
                               PackageOf(missing.get())->GetName() +
                               QStringLiteral("that has not been loaded."),
                           details);
            else
                LogWarning(QStringLiteral("User Package refers to packages that do not exist."), details);
            continue;
        }
        if (IsDisengaged(package.get()) || package->GetDontLoad()) continue;
        Disengage(package.get());
        LogWarning(QStringLiteral("Package '") + package->GetName() +
                       QStringLiteral("' has not been loaded."),
                   loaded ? QStringLiteral("Parent package ") + PackageOf(missing.get())->GetName() +
                                QStringLiteral(" is signed \"don't load\".")
                          : QStringLiteral("Parent package has not been found, Id=") + IdText(missing.get()));
    }
    for (const auto& package : packages)
        if (const auto internal = InternalOf(package.get()))
            internal->SetEnabled(!internal->IsDisengaged() && !package->GetDontLoad());
    return unresolved;
}

bool TPackageManager::CheckExtensions()
{
    bool unresolved = false;
    for (const auto& package : PackagesOf(FPackageList.get())) {
        const auto missing = FirstUnusableLink(package->GetExtensions().get());
        if (!missing) continue;
        const QString details = QStringLiteral("Extended package with Id =") + IdText(missing.get()) +
                                QStringLiteral(" has not been found.");
        if (IsUserPackage(package.get())) {
            LogWarning(QStringLiteral("User Package extends nonexisting packages."), details);
        } else {
            if (IsDisengaged(package.get())) continue;
            if (!package->GetMultiDBPlatform())
                LogWarning(QStringLiteral("Package '") + package->GetName() +
                               QStringLiteral("' extends nonexisting package."),
                           details);
        }
        Disengage(package.get());
        unresolved = true;
    }
    return unresolved;
}

namespace {

// The depth-first search for cycles along the child links. A package whose search once came back
// without a cycle can reach no cycle and no package on any later path (every package on a path
// reaches the searched one), so its search is not repeated: without that the number of paths
// through diamond-shaped dependencies grows exponentially with their depth.
class TCycleSearch {
public:
    using TCycle = std::vector<com::Ptr<IPackage>>;

    void Search(IPackage* package, TCycle& cycle)
    {
        const GUID id = package->GetId();
        if (FClean.contains(Key(id))) return;
        const auto onPath = std::find(FPath.begin(), FPath.end(), id);
        if (onPath != FPath.end()) {
            for (auto it = onPath; it != FPath.end(); ++it)
                cycle.push_back(FPathPackages[static_cast<std::size_t>(it - FPath.begin())]);
            return;
        }
        const bool emptyBefore = cycle.empty();
        FPath.push_back(id);
        FPathPackages.push_back(com::Ptr<IPackage>(package));
        for (const auto& child : PackagesOf(package->GetChildPackages().get())) {
            Search(child.get(), cycle);
            if (!cycle.empty()) break;
        }
        FPath.pop_back();
        FPathPackages.pop_back();
        if (emptyBefore && cycle.empty()) FClean.insert(Key(id));
    }

    void ClearPath()
    {
        FPath.clear();
        FPathPackages.clear();
    }

private:
    static QString Key(const GUID& id) { return com::GuidToString(id); }

    std::vector<GUID> FPath;
    std::vector<com::Ptr<IPackage>> FPathPackages;
    QSet<QString> FClean;
};

} // namespace

bool TPackageManager::SelectCycledPackages()
{
    struct TRecord {
        std::shared_ptr<TCycleSearch::TCycle> Cycle;
    };
    std::vector<TRecord> records;
    TCycleSearch search;
    for (const auto& package : PackagesOf(FPackageList.get())) {
        const auto cycle = std::make_shared<TCycleSearch::TCycle>();
        for (const auto& child : PackagesOf(package->GetChildPackages().get())) {
            search.ClearPath();
            search.Search(child.get(), *cycle);
            if (!cycle->empty()) records.push_back({cycle});
        }
    }
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        QStringList names;
        for (const auto& member : *it->Cycle)
            names << member->GetName();
        DisengageCyclePackage(it->Cycle->front().get(), names, QString(), true);
    }
    return !records.empty();
}

void TPackageManager::DisengageCyclePackage(IPackage* package, const QStringList& cycleNames,
                                            const QString& chain, bool isStart)
{
    if (IsDisengaged(package)) return;
    const QString name = package->GetName();
    const QString shortText = QStringLiteral("Package ") + name + QStringLiteral(" will not be loaded!");
    QString nextChain;
    if (isStart) {
        LogWarning(shortText, QStringLiteral("Package ") + name +
                                  QStringLiteral(" creates a cycle of Dependencies and Extensions.") +
                                  QStringLiteral("\r\n(") + cycleNames.join(QLatin1Char(',')) +
                                  QLatin1Char(')'));
        nextChain = name;
    } else {
        LogWarning(shortText, QStringLiteral("Package is dependent on package ") + chain +
                                  QStringLiteral(", which creates cycle of Dependencies a Extensions."));
        nextChain = name + QStringLiteral(", ") + chain;
    }
    Disengage(package);

    const auto dependents = PackagesOf(package->GetDependentChildren().get());
    const auto dependencies = LinksOf(package->GetDependencies().get());
    const auto parents = package->GetParentPackages();
    for (int i = static_cast<int>(dependencies.size()) - 1; i >= 0; --i) {
        const auto& dependency = dependencies[static_cast<std::size_t>(i)];
        if (const auto parent = PackageOf(dependency.get())) {
            if (const auto children = parent->GetChildPackages()) children->Remove(package);
            if (const auto dependentChildren = parent->GetDependentChildren())
                dependentChildren->Remove(package);
        }
        // The parents list starts with the resolved dependencies in their order; a package whose
        // links were never consolidated has none.
        if (!parents) continue;
        if (i < parents->GetCount() &&
            com::Identity(parents->Get(i).get()) == com::Identity(dependency.get()))
            parents->Delete(i);
        else
            parents->Remove(dependency.get());
    }
    for (const auto& dependent : dependents)
        DisengageCyclePackage(dependent.get(), cycleNames, nextChain, false);
}

void TPackageManager::PropagateDisengagement()
{
    QSet<QString> handled;
    bool userHandled = false;
    bool showBox = false;
    const auto packages = PackagesOf(FPackageList.get());
    bool added = true;
    while (added) {
        added = false;
        for (const auto& disengaged : packages) {
            if (!IsDisengaged(disengaged.get())) continue;
            if (!disengaged->GetMultiDBPlatform()) showBox = true;
            const QString key = com::GuidToString(disengaged->GetId());
            const bool user = IsUserPackage(disengaged.get());
            // The user package never joins the handled ids; it is still treated only once.
            if (handled.contains(key) || (user && userHandled)) continue;
            for (const auto& dependent : packages) {
                if (!HasId(dependent->GetDependencies().get(), disengaged->GetId())) continue;
                if (IsUserPackage(dependent.get())) {
                    LogWarning(QStringLiteral("User Package refers to nonexisting packages."),
                               QStringLiteral("Some parts of package will not be available."));
                } else if (!IsDisengaged(dependent.get()) && !dependent->GetDontLoad()) {
                    Disengage(dependent.get());
                    LogWarning(QStringLiteral("Package '") + dependent->GetName() +
                                   QStringLiteral("' has not been loaded."),
                               QStringLiteral("Parent package '") + disengaged->GetName() +
                                   QStringLiteral("' can't be loaded."));
                }
            }
            if (user) {
                userHandled = true;
                continue;
            }
            handled.insert(key);
            added = true;
        }
    }
    if (showBox)
        rtl::Ui().MessageDlg({QStringLiteral("One or more packages have not been loaded.\r\n(For complete "
                                             "information see Log)"),
                              rtl::MsgDlgType::Warning, rtl::mbOK});
}

// ---- contents ------------------------------------------------------------------------------------

void TPackageManager::LoadChildExtQuilAOClassDefs(IPackage* package)
{
    QSet<QString> visited;
    std::function<void(IPackage*)> walk = [&](IPackage* parent) {
        for (const auto& child : PackagesOf(parent->GetChildPackages().get())) {
            if (!visited.contains(com::GuidToString(child->GetId()))) {
                visited.insert(com::GuidToString(child->GetId()));
                const auto internal = InternalOf(child.get());
                if (!internal || !internal->GetEnabled() || child->IsNull()) continue;
                try {
                    child->LoadExtQuilAOClassDefs();
                } catch (const std::exception& e) {
                    // A damaged child costs its own classes, not the package it builds on.
                    LogPackageMessage(
                        QStringLiteral("External class definitions of package \"%1\" can't be loaded.")
                            .arg(child->GetName()),
                        PackageErrorText(e), PackageLog::Error);
                    continue;
                }
                walk(child.get());
            }
        }
    };
    if (package) walk(package);
}

void TPackageManager::EnsurePackageContents(IPackage* package)
{
    if (!package || package->GetLoadState() != 2) return;
    std::vector<GUID> ids;
    AddPackageWithDependencies(ids, package, nullptr, true, true);
    LoadBasicPackageContents(ids);
    // Packages that build on this one (a user's package over a platform) extend its classes too.
    LoadChildExtQuilAOClassDefs(package);
    ConsolidateReferences();
}

bool TPackageManager::SaveModifiedPackages(QString& errors)
{
    errors.clear();
    bool saved = true;
    for (const auto& package : PackagesOf(FPackageList.get())) {
        if (!package->IsModified()) continue;
        const HRESULT result = package->Save();
        if (result == PackageSaveResult::Saved) continue;
        saved = false;
        if (result == PackageSaveResult::ReadOnly)
            errors += QStringLiteral("Package \"%1\" cannot be saved  - it's read-only!\r\n")
                          .arg(package->GetName());
        else if (result == PackageSaveResult::Failed)
            errors +=
                QStringLiteral("Package \"%1\" cannot be saved - unknown error!\r\n").arg(package->GetName());
    }
    return saved;
}

void TPackageManager::SetLoading(bool loading)
{
    if (loading)
        ++FLoadingCount;
    else if (FLoadingCount > 0)
        --FLoadingCount;
}

com::Ptr<IPackage> TPackageManager::FindPackage(const GUID& id)
{
    return PackageOf(FPackageList->GetById(id).get());
}

com::Ptr<IQuilList> TPackageManager::GetPackages()
{
    return com::Ptr<IQuilList>(FPackageList.get());
}

com::Ptr<IMessageSender> TPackageManager::GetMessageSender()
{
    return FMessageSender;
}

com::Ptr<IQuilList> TPackageManager::GetExtQuilAOClassDefs()
{
    return com::Ptr<IQuilList>(FExtQuilAOClassDefs.get());
}

com::Ptr<IQuilList> TPackageManager::GetForms()
{
    return com::Ptr<IQuilList>(FFormList.get());
}

com::Ptr<IQuilList> TPackageManager::GetScriptFolders()
{
    return com::Ptr<IQuilList>(FScriptFolderList.get());
}

com::Ptr<IQuilList> TPackageManager::GetScripts()
{
    return com::Ptr<IQuilList>(FScriptList.get());
}

com::Ptr<IQuilList> TPackageManager::GetMacros()
{
    return com::Ptr<IQuilList>(FMacroList.get());
}

com::Ptr<IQuilList> TPackageManager::GetTemplates()
{
    return com::Ptr<IQuilList>(FTemplates.get());
}

com::Ptr<IQuilList> TPackageManager::GetModelDefs()
{
    return com::Ptr<IQuilList>(FModelDefList.get());
}

com::Ptr<IQuilList> TPackageManager::GetTemplateLinks()
{
    return com::Ptr<IQuilList>(FTemplateList.get());
}

com::Ptr<IUnknown> TPackageManager::GetPrototypes()
{
    return com::Ptr<IUnknown>(static_cast<IProtoTypeList*>(FPrototypes.get()));
}

com::Ptr<IQuilList> TPackageManager::GetDatabaseTypes()
{
    return com::Ptr<IQuilList>(FDatabaseTypes.get());
}

com::Ptr<IQuilList> TPackageManager::GetLayouts()
{
    return com::Ptr<IQuilList>(FLayouts.get());
}

com::Ptr<IQuilList> TPackageManager::GetConvertorRules()
{
    return com::Ptr<IQuilList>(FConvertorRules.get());
}

com::Ptr<IQuilList> TPackageManager::GetDefaultValuesContainers()
{
    return com::Ptr<IQuilList>(FDefaultValuesContainers.get());
}

com::Ptr<IQuilList> TPackageManager::GetAvailableOTPs()
{
    return com::Ptr<IQuilList>(FAvailableOTPs.get());
}

com::Ptr<IQuilList> TPackageManager::FindExtQuilAOClassDefs(const QString& className, IQuilBase* modelDef)
{
    const auto result = Create<TBaseList>();
    QSet<QString> visited;
    const auto parentNameOf = [](IQuilBase* definition) {
        QuilAOVariant value;
        definition->AsObject()->GetPropertyValueByName(QStringLiteral("ParentFactoryName"), value);
        return QuilAOVariantText(value);
    };
    // Answers whether something was found below name.
    std::function<bool(const QString&)> walk = [&](const QString& name) {
        bool found = false;
        for (int i = 0; i < FExtQuilAOClassDefs->GetCount(); ++i) {
            const auto definition = com::Query<IQuilBase>(FExtQuilAOClassDefs->Get(i));
            if (!definition || parentNameOf(definition.get()) != name) continue;
            const auto package = PackageOf(definition->GetOwner().get());
            if (modelDef && package && !PackageVisibleFor(package.get(), modelDef)) continue;
            found = true;
            // A definition that names itself (or a loop of them) is not followed again.
            const QString own = definition->GetName();
            if (visited.contains(own)) continue;
            visited.insert(own);
            const bool below = walk(own);
            visited.remove(own);
            if (!below) result->Add(definition.get());
        }
        return found;
    };
    walk(className);
    return com::Ptr<IQuilList>(result.get());
}

com::Ptr<IQuilList> TPackageManager::FindAvailableOTPs(const QString& name)
{
    const auto result = Create<TBaseList>();
    for (int i = 0; i < FAvailableOTPs->GetCount(); ++i) {
        const auto item = FAvailableOTPs->Get(i);
        if (item && item->GetName().compare(name, Qt::CaseInsensitive) == 0) result->Add(item.get());
    }
    return com::Ptr<IQuilList>(result.get());
}

void TPackageManager::DumpExtQuilAOClassDefs()
{
    QFile file(QStringLiteral("ExtQuilAOClassDefs.csv"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QStringList lines;
    for (int i = 0; i < FExtQuilAOClassDefs->GetCount(); ++i)
        if (const auto debug = com::Query<IExtQuilAOClassDefDebug>(FExtQuilAOClassDefs->Get(i)))
            debug->ListContents(lines);
    file.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

bool TPackageManager::LoadExtensions(IQuilAOFactory* factory)
{
    if (!GlobalQuilAOManager || !factory) return false;
    const auto classDef = GlobalQuilAOManager->FindClassDefByFactory(factory);
    if (!classDef) return false;
    ExtendScriptingClass(static_cast<IPackageManager*>(this), classDef.get());
    return true;
}

void TPackageManager::ResaveModelDefPackages()
{
    for (int i = 0; i < FModelDefList->GetCount(); ++i)
        if (const auto item = com::Query<IQuilBase>(FModelDefList->Get(i)))
            if (const auto package = PackageOf(item->GetOwner().get())) EnsurePackageContents(package.get());
    int counter = 0;
    for (const auto& package : PackagesOf(FPackageList.get())) {
        if (package->GetLoadState() <= 5) continue;
        package->MarkPackageModified();
        package->Save();
        ++counter;
    }
    rtl::Ui().MessageDlg({QStringLiteral("Counter %1").arg(counter), rtl::MsgDlgType::Warning, rtl::mbOK});
}

// ---- the object registry -------------------------------------------------------------------------

void TPackageManager::AddObject(IQuilBase* object)
{
    if (object && FAllObjects->IndexOfId(object->GetId()) < 0) FAllObjects->Add(object);
}

com::Ptr<IQuilList> TPackageManager::GetAllObjects()
{
    return com::Ptr<IQuilList>(static_cast<IQuilList*>(FAllObjects.get()));
}

// ---- TBase ---------------------------------------------------------------------------------------

void TPackageManager::Remove(IQuilBase* sender)
{
    // The removal of the packages is no undoable step: the history goes before them.
    if (const auto history = GetHistoryManager()) {
        history->Clear();
        history->SetRecording(false);
    }
    SetHistoryManager(nullptr);
    FAllObjects->Clear();
    // Packages refer to each other (links, parents, children): once out of the tree each one
    // also lets go of its references, or the rings of packages would outlive the manager.
    for (TBaseList* list : {FModelDefList.get(), FPackageList.get()})
        for (int i = list->GetCount() - 1; i >= 0; --i) {
            if (i >= list->GetCount()) continue;
            const auto item = com::Query<IQuilBase>(list->Get(i));
            if (!item) continue;
            item->Remove(sender);
            if (const auto internal = com::Query<_IQuilBaseInternal>(item)) internal->ReleaseTree();
        }
    TRootBase::Remove(sender);
    SetHistoryManager(nullptr);
}

void TPackageManager::UnlinkObject(IQuilBase* object)
{
    if (!object) return;
    const std::int32_t kind = object->GetObjectType();
    if (kind == PackageObjectType::PartialFormDef) {
        FFormList->Remove(object);
        return;
    }
    const std::pair<std::int32_t, TBaseList*> lists[] = {
        {PackageObjectType::ExtQuilAOClassDef, FExtQuilAOClassDefs.get()},
        {PackageObjectType::ScriptFolder, FScriptFolderList.get()},
        {PackageObjectType::Script, FScriptList.get()},
        {PackageObjectType::TemplateLinks, FTemplateList.get()},
        {PackageObjectType::DefaultValuesContainer, FDefaultValuesContainers.get()},
        {PackageObjectType::AvailableOTPs, FAvailableOTPs.get()},
        {PackageObjectType::Macro, FMacroList.get()},
        {PackageObjectType::Template, FTemplates.get()},
        {PackageObjectType::HTMLLayout, FLayouts.get()},
    };
    for (const auto& [listKind, list] : lists)
        if (listKind == kind) {
            list->Remove(object);
            return;
        }
    TRootBase::UnlinkObject(object);
}

com::Ptr<IQuilBase> TPackageManager::CreateNewObjectByFactory(std::int32_t objectType,
                                                              const QByteArray& factoryName, bool temp,
                                                              bool init)
{
    // Packages are made by the manager of their storage (TPackageManagerXML: package files).
    RaiseCannotCreateInternal(objectType);
    return nullptr;
}

com::Ptr<IQuilBase> TPackageManager::FindObjectById(const GUID& id)
{
    if (const auto found = com::Query<IQuilBase>(FAllObjects->GetById(id))) return found;
    if (const auto found = com::Query<IQuilBase>(FModelDefList->GetById(id))) return found;
    return TRootBase::FindObjectById(id);
}

com::Ptr<ICopyManager> TPackageManager::CreateCopyManager()
{
    return com::Ptr<ICopyManager>(
        static_cast<IPackageCopyManager*>(Create<TPackageCopyManager>(Self()).get()));
}

com::Ptr<IExternalCopyManager> TPackageManager::CreateExternalCopyManager()
{
    return com::Ptr<IExternalCopyManager>(Create<TPackageExternalCopyManager>(Self()).get());
}

com::Ptr<IExternalCopyWrapper> TPackageManager::CreateExternalCopyWrapper(IQuilBase* source, IUnknown*)
{
    return com::Ptr<IExternalCopyWrapper>(
        Create<TPackageManagerExternalCopyWrapper>(source, QByteArray()).get());
}

void TPackageManager::CopyAllProperties(IQuilBase* source)
{
    TRootBase::CopyAllProperties(source);
    const auto other = com::Query<IPackageManager>(source);
    if (!other) return;
    CopyObjectList(other->GetPackages().get(), FPackageList.get());
    CopyObjectList(other->GetLayouts().get(), FLayouts.get());
    CopyObjectList(other->GetConvertorRules().get(), FConvertorRules.get());
}

void TPackageManager::ClearTree()
{
    TRootBase::ClearTree();
    FAllObjects->Clear();
}

void TPackageManager::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    const std::int32_t kind = object->GetObjectType();
    TBaseList* list = nullptr;
    switch (kind) {
    case PackageObjectType::PartialFormDef:
        // The form manager keeps partial form definitions; it is not part of this build.
        break;
    case PackageObjectType::ExtQuilAOClassDef:
        list = FExtQuilAOClassDefs.get();
        break;
    case PackageObjectType::ScriptFolder:
        list = FScriptFolderList.get();
        break;
    case PackageObjectType::Script:
        list = FScriptList.get();
        break;
    case PackageObjectType::Package:
        if (const auto loaded = com::Query<IQuilBase>(FPackageList->GetById(object->GetId())))
            throw EDuplPackageId(QStringLiteral("Duplicate id of packages \"%1\" and \"%2\"")
                                     .arg(loaded->GetName(), object->GetName()),
                                 loaded.get());
        list = FPackageList.get();
        break;
    case PackageObjectType::TemplateLinks:
        list = FTemplateList.get();
        break;
    case PackageObjectType::DefaultValuesContainer:
        list = FDefaultValuesContainers.get();
        break;
    case PackageObjectType::AvailableOTPs:
        list = FAvailableOTPs.get();
        break;
    case PackageObjectType::Macro:
        list = FMacroList.get();
        break;
    case PackageObjectType::Template:
        list = FTemplates.get();
        break;
    case PackageObjectType::DatabaseType:
        list = FDatabaseTypes.get();
        break;
    case PackageObjectType::HTMLLayout:
        list = FLayouts.get();
        break;
    case PackageObjectType::ModelDefPlaceholder:
        list = FModelDefList.get();
        break;
    default:
        // Convertor rules are declared by the conversion subsystem, which is not part of this build.
        if (FPrototypes->FindClass(kind)) FModelDefList->Add(object);
        return;
    }
    if (list) list->Add(object);
    AddObject(object);
}

QString TPackageManager::GetNewObjectBaseName(std::int32_t objectType)
{
    switch (objectType) {
    case PackageObjectType::ScriptFolder:
        return QStringLiteral("Folder");
    case PackageObjectType::Script:
        return QStringLiteral("Script");
    case PackageObjectType::Macro:
        return QStringLiteral("Macro");
    case PackageObjectType::Template:
        return QStringLiteral("Template");
    default:
        return TRootBase::GetNewObjectBaseName(objectType);
    }
}

void TPackageManager::ReleaseReferences()
{
    FAllObjects->Clear();
    TRootBase::ReleaseReferences();
    SetHistoryManager(nullptr);
}

void TPackageManager::UnindexObject(IQuilBase* object)
{
    if (object) FAllObjects->Remove(object);
}

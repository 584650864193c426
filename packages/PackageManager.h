#pragma once
// The package manager: the root of the package tree (object type 101). It owns the packages in load
// order (the user package last) and files every item its packages read in a list of its kind, so
// that the rest of the program finds scripts, templates, model definitions... of all packages in
// one place. TPackageManager holds the lists, the load sequence and the dependency resolution;
// TPackageManagerXML (PackageManagerXML.h) adds the reading of the package folders.
//
// Load sequence (LoadPackages): definitions of every package file; links resolved; dependencies,
// extensions and cycles checked, unusable packages disengaged (their items removed, one log entry
// each, one warning box); model definitions and scripts of every package not switched off; the
// basic contents of the root package, of what it needs, of what extends it and of the user package.

#include "core/BaseList.h"
#include "model/HistoryManagerIntf.h"
#include "model/RootBase.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerIntf.h"
#include "scripting/QuilAOLoader.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <vector>

class TProtoTypeList;
class TQuilHashList;
struct IPackage;

// The category of every log entry of the package system, and the message types it uses.
namespace PackageLog {
constexpr std::int32_t Category = 1006;
constexpr std::int32_t Hint = 2;
constexpr std::int32_t Warning = 3;
constexpr std::int32_t Error = 4;
constexpr std::int32_t FatalError = 5;
} // namespace PackageLog

// What the package manager needs of the application above it; filled by start-up. An empty hook
// answers as noted.
struct TPackageManagerServices {
    // One line of the start log. Empty: nothing is written.
    void (*WriteStartLog)(const QString& text) = nullptr;
    // The user package folder (the application setting PackagePath, macros expanded). Empty: no
    // user folder, so no user packages are loaded.
    QString (*GetUserPackagePath)() = nullptr;
    // Whether the application object takes model definitions of the model definition's kind.
    // Empty: none is registered.
    bool (*AcceptsModelDef)(IQuilBase* modelDef) = nullptr;
    // Registers a model definition with the application object unless it has it already.
    void (*RegisterModelDef)(IQuilBase* modelDef) = nullptr;
};

TPackageManagerServices& PackageManagerServices();

// The start log line, through the hook.
void WritePackageStartLog(const QString& text);

// The text of a package error; a format error says what is damaged in its details, which follow.
QString PackageErrorText(const std::exception& error);
// A package left out of the program: the log entry and the line on standard error that say which
// and why (with the package's file, when it has one). Loading goes on without it.
void ReportPackageNotLoaded(IPackage* package, const QString& text, const QString& details,
                            std::int32_t level = PackageLog::Error);

class TPackageManagerFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TPackageManagerFactory, TBaseFactory, "PackageManager")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPackageManager : public TRootBase,
                        public virtual IPackageManager,
                        public virtual IPackageObjectRegistry,
                        public virtual IQuilAOLoader {
public:
    // The virtual constructor: builds the lists, the id and the history manager, and registers the
    // manager with the QuilAO manager as its loader.
    TPackageManager(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TPackageManager() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    std::int32_t GetObjectType() override { return 101; }
    QString GetObjectTypeName() override { return QStringLiteral("Package Manager"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // --- IPackageManager ---
    void LoadPackages() override;
    void LoadChildExtQuilAOClassDefs(IPackage* package) override;
    void EnsurePackageContents(IPackage* package) override;
    bool SaveModifiedPackages(QString& errors) override;
    std::int32_t GetLoadPhase() override { return FLoadPhase; }
    bool IsLoading() override { return FLoadingCount > 0; }
    void SetLoading(bool loading) override;
    com::Ptr<IQuilList> GetPackages() override;
    com::Ptr<IMessageSender> GetMessageSender() override;
    com::Ptr<IQuilList> GetExtQuilAOClassDefs() override;
    com::Ptr<IQuilList> GetForms() override;
    com::Ptr<IQuilList> GetScriptFolders() override;
    com::Ptr<IQuilList> GetScripts() override;
    com::Ptr<IQuilList> GetMacros() override;
    com::Ptr<IQuilList> GetTemplates() override;
    com::Ptr<IQuilList> GetModelDefs() override;
    com::Ptr<IQuilList> GetTemplateLinks() override;
    com::Ptr<IUnknown> GetPrototypes() override;
    com::Ptr<IQuilList> GetDatabaseTypes() override;
    com::Ptr<IQuilList> GetLayouts() override;
    com::Ptr<IQuilList> GetConvertorRules() override;
    com::Ptr<IQuilList> GetDefaultValuesContainers() override;
    com::Ptr<IQuilList> GetAvailableOTPs() override;
    com::Ptr<IQuilList> FindExtQuilAOClassDefs(const QString& className, IQuilBase* modelDef) override;
    com::Ptr<IQuilList> FindAvailableOTPs(const QString& name) override;
    void DumpExtQuilAOClassDefs() override;
    void ResaveModelDefPackages() override;

    // --- IPackageObjectRegistry ---
    void AddObject(IQuilBase* object) override;
    com::Ptr<IQuilList> GetAllObjects() override;

    // --- IQuilAOLoader ---
    // Gives the factory's class definition the members of the external class definitions of its
    // class and the defaults of its default-values containers (ExtendScriptingClass).
    bool LoadExtensions(IQuilAOFactory* factory) override;

    // --- TBase / TRootBase ---
    GUID GetSenderKey() override { return FBaseId; }
    void Remove(IQuilBase* sender) override;
    void UnlinkObject(IQuilBase* object) override;
    // Packages (106) only; TPackageManagerXML makes package files.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override;
    // The copy managers and transfer wrapper of package items (packages/PackageCopyManager.h).
    com::Ptr<ICopyManager> CreateCopyManager() override;
    com::Ptr<IExternalCopyManager> CreateExternalCopyManager() override;
    com::Ptr<IExternalCopyWrapper> CreateExternalCopyWrapper(IQuilBase* source, IUnknown* data) override;
    void CopyAllProperties(IQuilBase* source) override;
    void ClearTree() override;
    // Files a new child in the list of its kind; a package whose id is loaded already raises
    // EDuplPackageId.
    void AddChildToList(IQuilBase* object) override;
    QString GetNewObjectBaseName(std::int32_t objectType) override;
    // Also lets go of "AllObjects" and of the history manager, which refers back to the manager.
    void ReleaseReferences() override;
    // Takes an object out of "AllObjects".
    void UnindexObject(IQuilBase* object) override;
    std::int64_t GetInstanceSize() override { return sizeof(TPackageManager); }

    // --- new operations ---
    virtual void ConsolidateAllPackages();
    // Every disengaged package removes its items.
    virtual void DisengageUnresolvedDependencies();
    // One load stage of every package that loads, the last first. A package whose contents the stage
    // cannot read is disengaged, its items removed, and reported; the stage goes on with the others.
    void RunLoadStage(void (IPackage::*stage)());
    void DisengageDamagedPackage(IPackage* package, const std::exception& error);
    virtual std::int32_t GetMenuObjectType() { return 200; }
    // Reads the definition of every package file of the package folders.
    virtual void LoadPackagesFromFolders() = 0;
    // Reads the external class definitions and then the basic contents of the packages of ids, the
    // last id first.
    virtual void LoadBasicPackageContents(const std::vector<GUID>& ids) = 0;

    // Links of one package to the others; public for the package, which runs it as its own.
    void ConsolidateParentsChildren(IPackage* package);
    // The three checks of the links; true when one found something unresolved.
    bool CheckDependencies();
    bool CheckExtensions();
    bool SelectCycledPackages();
    // The dependency check of the load sequence: the three checks, then the propagation.
    void CheckPackageDependencies();

    // The package of that id in the package list; nil when none.
    com::Ptr<IPackage> FindPackage(const GUID& id);
    com::Ptr<IPackage> GetUserPackage() { return FindPackage(UserPackageGuid()); }

protected:
    void* GetInterface(const IID& iid) override;
    static GUID UserPackageGuid();
    // Disengages a package of a cycle and, with the chain of names, everything depending on it.
    void DisengageCyclePackage(IPackage* package, const QStringList& cycleNames, const QString& chain,
                               bool isStart);
    // Every package that depends on a disengaged package ends disengaged; the warning box once.
    void PropagateDisengagement();
    // The load sequence's step 7: database types and model definitions of every package switched on.
    void LoadModelDefinitions();
    void LoadScripts();
    void ReleaseSources();

    std::int32_t FLoadPhase = 0;
    com::Ptr<IMessageSender> FMessageSender;
    com::Ptr<TQuilHashList> FAllObjects;
    com::Ptr<TBaseList> FModelDefList;
    com::Ptr<TBaseList> FPackageList;
    com::Ptr<TBaseList> FExtQuilAOClassDefs;
    com::Ptr<TBaseList> FQuilAOExtensions;
    com::Ptr<TBaseList> FFormList;
    com::Ptr<TBaseList> FScriptFolderList;
    com::Ptr<TBaseList> FScriptList;
    com::Ptr<TBaseList> FMacroList;
    com::Ptr<TBaseList> FTemplates;
    com::Ptr<TBaseList> FTemplateList;
    com::Ptr<TBaseList> FDefaultValuesContainers;
    com::Ptr<TBaseList> FAvailableOTPs;
    com::Ptr<TBaseList> FDatabaseTypes;
    com::Ptr<TBaseList> FLayouts;
    com::Ptr<TBaseList> FConvertorRules;
    com::Ptr<TProtoTypeList> FPrototypes;
    std::int32_t FLoadingCount = 0;
};

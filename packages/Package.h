#pragma once
// The in-memory package: its settings, its links to other packages and the lists of the items it
// carries. A package is read from its file in stages (the load state below moves one step on each
// BeforeLoad and AfterLoad), so that start-up reads only what it needs:
//
//     0 new -> 1 definition being read -> 2 definition read
//       -> 6/7 external class definitions, template links, default values
//       -> 8/9 basic contents -> 10/11 the rest (complete, IsLoaded)
//
// Which properties a stage takes is decided by IsStoredProperty from the pass attributes of the
// package's script members. Reading and writing the file belong to the formatter proxy
// (packages/persistence); TPackageFile binds the package to its file.

#include "core/QuilException.h"
#include "model/Base.h"
#include "model/ObjectNameProvider.h"
#include "model/QuilSerializer.h"
#include "packages/PackageIntf.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class TBaseList;
class TInterfacedIntegerList;

class TPackageFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TPackageFactory, TBaseFactory, "Package")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// A package of that id is loaded already.
class EDuplPackageId : public EQuilException {
public:
    EDuplPackageId(const QString& text, IQuilBase* package);
    const char* ClassName() const override { return "EDuplPackageId"; }
    com::Ptr<IQuilBase> Package() const { return FPackage; }

private:
    com::Ptr<IQuilBase> FPackage;
};

// Where RemoveDetails writes its steps; the application points it at the start log. Empty: nowhere.
using TPackageStartLogWriter = void (*)(const QString& line);
void SetPackageStartLogWriter(TPackageStartLogWriter writer);

class TPackage : public TBase,
                 public virtual IPackage,
                 public virtual _IPackage,
                 public virtual IPackageLoadableItem,
                 public virtual IModelVisibilitySupport,
                 public virtual IQuilBasePartiallySerializable {
public:
    TPackage(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TPackage() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPackageFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::Package; }
    QString GetObjectTypeName() override { return QStringLiteral("Package"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Package"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TPackage); }

    // --- IPackage ---
    bool LoadItem(IQuilBase* item) override;
    void MarkPackageModified() override;
    std::int32_t GetLoadState() override { return FSaving ? -1 : FLoadState; }
    void SetLoadState(std::int32_t state) override;
    void LoadScripts() override;
    void LoadModelDefinitions() override;
    HRESULT Save() override = 0;
    bool IsNull() override { return false; }
    bool RefreshReadOnly() override { return false; }
    com::Ptr<IQuilList> GetDependencies() override;
    com::Ptr<IQuilList> GetExtensions() override;
    com::Ptr<IQuilList> GetScriptFolders() override;
    com::Ptr<IQuilList> GetScripts() override;
    com::Ptr<IQuilList> GetMacros() override;
    com::Ptr<IQuilList> GetTemplates() override;
    com::Ptr<IQuilList> GetQuilAOFactoryDefs() override;
    com::Ptr<IQuilList> GetPartialFormDefs() override;
    com::Ptr<IQuilList> GetObjects() override;
    com::Ptr<IQuilList> GetCustomEODefs() override;
    com::Ptr<IQuilList> GetTemplateLinks() override;
    com::Ptr<IQuilList> GetQuilAOExtensions() override;
    com::Ptr<IQuilList> GetDefaultValuesContainers() override;
    com::Ptr<IQuilList> GetAvailableOTPs() override;
    bool IsModified() override { return FModifiedPackage; }
    void ClearModified() override { FModifiedPackage = 0; }
    bool IsReadOnly() override;
    com::Ptr<IQuilList> GetLayouts() override;
    com::Ptr<IQuilList> GetConvertorRules() override;
    QString GetLanguage() override { return FLanguage; }
    void SetLanguage(const QString& language) override;
    com::Ptr<IQuilList> GetParentPackages() override;
    com::Ptr<IQuilList> GetChildPackages() override;
    com::Ptr<IQuilList> GetDependentChildren() override;
    com::Ptr<IQuilBase> GetVisibilityParent() override { return FVisibilityParent; }
    void SetVisibilityParent(IQuilBase* package) override { FVisibilityParent = package; }
    void RemoveChildPackage(IQuilBase* package) override;
    bool DependsOn(const GUID& id) override;
    bool CanChangeDontLoad() override;
    void LoadExtQuilAOClassDefs() override;
    void LoadBasicContents() override;
    QString GetVersion() override { return FVersion; }
    void SetVersion(const QString& version) override { FVersion = version; }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& description) override { FDescription = description; }
    bool GetBasic() override { return FBasic; }
    void SetBasic(bool basic) override { FBasic = basic; }
    bool GetSystem() override { return FSystem; }
    bool GetDontLoad() override { return FDontLoad; }
    void SetDontLoad(bool dontLoad) override;
    bool GetAutoIncrementVersion() override { return FAutoIncrementVersion; }
    void SetAutoIncrementVersion(bool value) override { FAutoIncrementVersion = value; }
    QString MakeUniqueItemName(IQuilBase* item, IQuilList* list) override;
    QString MakeUniqueItemNameFor(IQuilBase* owner, IQuilBase* item, IQuilList* list) override;
    std::int32_t GetPackageKind() override;
    bool GetMultiDBPlatform() override { return FMultiDBPlatform; }
    void SetMultiDBPlatform(bool value) override { FMultiDBPlatform = value; }
    com::Ptr<IQuilList> GetSubDictionaries() override;
    com::Ptr<IQuilList> GetKeyWords() override;
    com::Ptr<IQuilList> GetDictionarySettings() override;
    void LoadFully() override;
    void SetSaving(bool saving) override { FSaving = saving; }

    // --- _IPackage ---
    bool GetEnabled() override { return FEnabled; }
    void SetEnabled(bool enabled) override { FEnabled = enabled; }
    bool IsDisengaged() override { return FDisengaged; }
    void SetDisengaged(bool disengaged) override { FDisengaged = disengaged; }
    void SetSystem(bool system) override { FSystem = system; }
    void RemoveDetails() override;
    void ConsolidateParentsChildren() override;
    com::Ptr<IPackageFormatterProxy> GetFormatterProxy() override { return FFormatterProxy; }
    void SetFormatterProxy(IPackageFormatterProxy* proxy) override { FFormatterProxy = proxy; }

    // --- IPackageLoadableItem ---
    bool IsLoaded() override { return FLoadState == 11; }
    // Reads the whole package unless the user switched it off.
    void Load() override;
    bool GetOpenedReadOnly() override { return FFileReadOnly; }
    // True when the other package's DontLoad differs from this one's.
    bool Differs(IPackageLoadableItem* other) override;

    // --- IModelVisibilitySupport ---
    com::Ptr<IQuilList> GetModelDefs() override;
    com::Ptr<IQuilInterfacedList> GetModelTypes() override;
    bool IsVisibleFor(IQuilBase* modelDef) override;

    // --- IQuilBasePartiallySerializable (the file reader asks) ---
    bool IsCreatedOnLoad(std::int32_t objectType) override;
    com::Ptr<IQuilBaseSerializable> FindChildForLoad(std::int32_t objectType, const GUID& id,
                                                     const QByteArray& className) override;

    // --- TBase ---
    void ReplaceConsolidatedObject(const GUID& id, IQuilList* list, com::Ptr<IQuilBase>& object) override;
    void Remove(IQuilBase* sender) override;
    void RemoveOwnedObject(IQuilBase* object) override;
    // TPackage can make no item: every kind raises the invalid-type error.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    QString GenerateNameInRoot(IQuilBase* object) override;
    QString GetNewObjectBaseName(std::int32_t objectType) override;
    QString GenerateChildName(IQuilBase* child) override;
    void CopyAllProperties(IQuilBase* source) override;
    bool IsStoredProperty(IQuilAOProperty* property) override;
    void BeforeLoad() override { StepLoadState(); }
    void AfterLoad() override { StepLoadState(); }
    // Files the item in its list and hands it to the package manager.
    void AddChildToList(IQuilBase* object) override;
    void ConsolidateReferences() override;

    // --- own virtual operations ---
    virtual void RefreshFileState() = 0;

    // The state flags, for the manager and the tests.
    bool IsSaving() const { return FSaving; }
    bool GetFileReadOnly() const { return FFileReadOnly; }
    void SetFileReadOnly(bool readOnly) { FFileReadOnly = readOnly; }
    // Reads the package up to target (one formatter read per stage); true when at least one read ran.
    bool LoadUpTo(std::int32_t target);
    // The package's name for log texts.
    QString PackageName() { return GetName(); }
    // Items of kinds this version cannot make were left out while reading: writing the package
    // back would lose them, so Save refuses it.
    bool HasSkippedItems() const { return FSkippedItems > 0; }
    // Resolves the references that reads outside the manager's load sequence left pending (the full
    // read before a save), so that the file written keeps them.
    void ConsolidateReadReferences() { TBase::ConsolidateReferences(); }
    void NoteSkippedItem() { ++FSkippedItems; }
    // Sets DontLoad without passing it on (the copy down to the dependent children does that).
    void SetDontLoadOnly(bool dontLoad) { FDontLoad = dontLoad; }
    // Cuts the links between packages (both ways) and to the formatter proxy.
    void ReleaseReferences() override;

protected:
    void* GetInterface(const IID& iid) override;
    // 0 -> 1 -> 2 -> 6 -> 7 -> 8 -> 9 -> 10 -> 11; any other value stays.
    void StepLoadState();
    // The list that holds items of the kind; nil for kinds without one.
    com::Ptr<IQuilList> ListOfKind(std::int32_t objectType);
    com::Ptr<IPackageManager> Manager();
    com::Ptr<IPackageFormatterProxy> EnsureProxyForReading();
    // Announces a package change through the manager's sender (kind 21, object type 106).
    void SendPackageMessage(std::int32_t code);
    [[noreturn]] void ThrowInvalidObjectType(std::int32_t objectType);
    // A stand-in for an item of a kind this version cannot make: it is read and then left out.
    com::Ptr<IQuilBase> CreateSkippedItem(std::int32_t objectType, bool temp);

    std::uint8_t FEnabled = 0;
    std::uint8_t FSaving = 0;
    std::int32_t FLoadState = 0;
    std::uint8_t FModifiedPackage = 0;
    QString FVersion;
    QString FDescription;
    std::uint8_t FAutoIncrementVersion = 0;
    QString FLanguage;
    std::uint8_t FBasic = 0;
    std::uint8_t FFileReadOnly = 0;
    std::uint8_t FSystem = 0;
    std::uint8_t FDontLoad = 0;
    com::Ptr<TBaseList> FExtensions;
    com::Ptr<TBaseList> FDependencies;
    std::uint8_t FDisengaged = 0;
    com::Ptr<TBaseList> FScriptFolders;
    com::Ptr<TBaseList> FScripts;
    com::Ptr<TBaseList> FMacros;
    com::Ptr<TBaseList> FModelDefs;
    com::Ptr<TBaseList> FObjects;
    com::Ptr<TBaseList> FExtQuilAOClassDefs;
    com::Ptr<TBaseList> FForms;
    com::Ptr<TBaseList> FTemplateLinks;
    com::Ptr<TBaseList> FCustomEODefs;
    com::Ptr<TBaseList> FQuilAOExtensions;
    com::Ptr<TBaseList> FAvailableOTPs;
    com::Ptr<TBaseList> FTemplates;
    com::Ptr<TBaseList> FSubDictionaries;
    com::Ptr<TBaseList> FDictionarySettings;
    com::Ptr<TBaseList> FKeyWords;
    com::Ptr<TBaseList> FDefaultValuesContainers;
    com::Ptr<TBaseList> FLayouts;
    com::Ptr<TBaseList> FConvertorRules;
    com::Ptr<TBaseList> FParentPackages;
    com::Ptr<TBaseList> FChildPackages;
    com::Ptr<TBaseList> FDependentChildren;
    com::Ptr<IQuilBase> FVisibilityParent;
    com::Ptr<TBaseList> FModels;
    com::Ptr<TInterfacedIntegerList> FModelTypes;
    std::unique_ptr<TObjectNameProvider> FNameProvider;
    std::uint8_t FMultiDBPlatform = 0;
    com::Ptr<IPackageFormatterProxy> FFormatterProxy;
    int FSkippedItems = 0;
};

#pragma once
// The package system as its contents see it: the package that owns an item, the package manager at
// the root of the tree and the loading face that packages and their items share. Each interface
// holds only what the items call; the package and the manager add their own operations.

#include "core/MessageSender.h"
#include "core/QuilInterfacedList.h"
#include "core/QuilList.h"
#include "model/Base.h"
#include "model/CopyManagerIntf.h"
#include "packages/PackageManagerIntf.h"

#include <cstdint>

// Object types of the package system that the item bases need.
namespace PackageObjectType {
constexpr std::int32_t PackageManager = 101;
constexpr std::int32_t ScriptFolder = 104;
constexpr std::int32_t Script = 105;
constexpr std::int32_t Package = 106;
constexpr std::int32_t PartialFormDef = 102;
constexpr std::int32_t ExtQuilAOClassDef = 103;
constexpr std::int32_t TemplateLinks = 107;
constexpr std::int32_t CustomEODef = 109;
constexpr std::int32_t QuilAOExtension = 111;
constexpr std::int32_t DefaultValuesContainer = 112;
constexpr std::int32_t AvailableOTPs = 114;
constexpr std::int32_t Macro = 121;
constexpr std::int32_t Template = 122;
constexpr std::int32_t ModelDef = 200;
constexpr std::int32_t DatabaseDef = 201;
constexpr std::int32_t ModelDefPlaceholder = 210;
constexpr std::int32_t DatabaseType = 211;
constexpr std::int32_t HTMLLayout = 1046;
constexpr std::int32_t SubDictionary = 1201;
constexpr std::int32_t KeyWord = 1203;
constexpr std::int32_t DictionarySettings = 1204;
// Model definitions as stored in package files.
constexpr std::int32_t PhysicalModelDef = 2022;
constexpr std::int32_t MetamodelDef = 3004;
constexpr std::int32_t LogicalModelDef = 4001;
} // namespace PackageObjectType

// Result codes of saving a package.
namespace PackageSaveResult {
constexpr HRESULT Saved = 0;
// Failed, or nothing to write.
constexpr HRESULT Failed = static_cast<HRESULT>(0x80004005);
constexpr HRESULT ReadOnly = static_cast<HRESULT>(0x800F0001);
} // namespace PackageSaveResult

// The application log category of the package system.
constexpr std::int32_t PackageLogCategory = 1006;

// "My Package": every item a user or a script creates goes into it.
GUID UserPackageId();
// The package the basic contents are loaded from.
GUID RootPackageId();

// Content that is read from a package file in passes and can be loaded on demand. Packages answer
// it for themselves too, so an item asks its owner the same questions.
struct IPackageLoadableItem : virtual IQuilBase {
    ZMR_INTERFACE("{6B41F463-F3DC-4B23-BCDA-AA75946F65CD}")
    virtual bool IsLoaded() = 0;
    virtual void Load() = 0;
    // Whether the package file was opened read-only.
    virtual bool GetOpenedReadOnly() = 0;
    virtual bool Differs(IPackageLoadableItem* other) = 0;
    // Read-only file, or a system package while the expert mode is off.
    virtual bool IsReadOnly() = 0;
};

struct IPackage : virtual IQuilBase {
    ZMR_INTERFACE("{E4F83239-25E6-4E49-971D-8C1F9D5C1CE0}")
    // Has the package file read the item once more (the next pass); true when the item was found
    // and read.
    virtual bool LoadItem(IQuilBase* item) = 0;
    // The package's own modified mark (set once, announced through the manager's sender); not the
    // edit state that IQuilBaseEditable::MarkModified sets.
    virtual void MarkPackageModified() = 0;
    // The stage the package file has been read to; -1 while the package is being written.
    virtual std::int32_t GetLoadState() = 0;

    // The operations below answer "nothing" here, so that a package double that only carries items
    // implements just the three above; TPackage implements them all.

    // Sets the load state; the package becomes modified and enabled.
    virtual void SetLoadState(std::int32_t state) {}
    // The stage reads of the package manager, outside the load states.
    virtual void LoadScripts() {}
    virtual void LoadModelDefinitions() {}
    // PackageSaveResult::Saved, Failed or ReadOnly.
    virtual HRESULT Save() { return PackageSaveResult::Failed; }
    virtual bool IsNull() { return false; }
    // True when the read-only state changed.
    virtual bool RefreshReadOnly() { return false; }

    // --- lists ---
    virtual com::Ptr<IQuilList> GetDependencies() { return nullptr; }
    virtual com::Ptr<IQuilList> GetExtensions() { return nullptr; }
    virtual com::Ptr<IQuilList> GetScriptFolders() { return nullptr; }
    virtual com::Ptr<IQuilList> GetScripts() { return nullptr; }
    virtual com::Ptr<IQuilList> GetMacros() { return nullptr; }
    virtual com::Ptr<IQuilList> GetTemplates() { return nullptr; }
    virtual com::Ptr<IQuilList> GetQuilAOFactoryDefs() { return nullptr; }
    virtual com::Ptr<IQuilList> GetPartialFormDefs() { return nullptr; }
    virtual com::Ptr<IQuilList> GetObjects() { return nullptr; }
    virtual com::Ptr<IQuilList> GetCustomEODefs() { return nullptr; }
    virtual com::Ptr<IQuilList> GetTemplateLinks() { return nullptr; }
    virtual com::Ptr<IQuilList> GetQuilAOExtensions() { return nullptr; }
    virtual com::Ptr<IQuilList> GetDefaultValuesContainers() { return nullptr; }
    virtual com::Ptr<IQuilList> GetAvailableOTPs() { return nullptr; }

    virtual bool IsModified() { return false; }
    virtual void ClearModified() {}
    virtual bool IsReadOnly() { return false; }
    virtual com::Ptr<IQuilList> GetLayouts() { return nullptr; }
    virtual com::Ptr<IQuilList> GetConvertorRules() { return nullptr; }
    virtual QString GetLanguage() { return QString(); }
    // At most 9 characters are kept.
    virtual void SetLanguage(const QString& language) {}
    virtual com::Ptr<IQuilList> GetParentPackages() { return nullptr; }
    virtual com::Ptr<IQuilList> GetChildPackages() { return nullptr; }
    virtual com::Ptr<IQuilList> GetDependentChildren() { return nullptr; }
    virtual com::Ptr<IQuilBase> GetVisibilityParent() { return nullptr; }
    virtual void SetVisibilityParent(IQuilBase* package) {}
    virtual void RemoveChildPackage(IQuilBase* package) {}
    // Directly or through a dependency.
    virtual bool DependsOn(const GUID& id) { return false; }
    virtual bool CanChangeDontLoad() { return false; }
    virtual void LoadExtQuilAOClassDefs() {}
    virtual void LoadBasicContents() {}

    // --- properties ---
    virtual QString GetVersion() { return QString(); }
    virtual void SetVersion(const QString& version) {}
    virtual QString GetDescription() { return QString(); }
    virtual void SetDescription(const QString& description) {}
    virtual bool GetBasic() { return false; }
    virtual void SetBasic(bool basic) {}
    virtual bool GetSystem() { return false; }
    virtual bool GetDontLoad() { return false; }
    // Copies the value down to the dependent children.
    virtual void SetDontLoad(bool dontLoad) {}
    virtual bool GetAutoIncrementVersion() { return false; }
    virtual void SetAutoIncrementVersion(bool value) {}

    // The name provider's unique name for item within list, keyed by the package's id or by owner's.
    virtual QString MakeUniqueItemName(IQuilBase* item, IQuilList* list) { return QString(); }
    virtual QString MakeUniqueItemNameFor(IQuilBase* owner, IQuilBase* item, IQuilList* list)
    {
        return QString();
    }
    // 1 system, 3 the user package, 2 any other.
    virtual std::int32_t GetPackageKind() { return 0; }

    virtual bool GetMultiDBPlatform() { return false; }
    virtual void SetMultiDBPlatform(bool value) {}
    virtual com::Ptr<IQuilList> GetSubDictionaries() { return nullptr; }
    virtual com::Ptr<IQuilList> GetKeyWords() { return nullptr; }
    virtual com::Ptr<IQuilList> GetDictionarySettings() { return nullptr; }
    virtual void LoadFully() {}
    virtual void SetSaving(bool saving) {}
};

struct IPackageFormatterProxy;

// The package manager's side of a package.
struct _IPackage : virtual IUnknown {
    ZMR_INTERFACE("{0E2F8C41-52A7-4E0B-9B8A-57A2E0C6D9F3}")
    virtual bool GetEnabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsDisengaged() = 0;
    virtual void SetDisengaged(bool disengaged) = 0;
    virtual void SetSystem(bool system) = 0;
    // Empties a disengaged package, logging each step to the start log.
    virtual void RemoveDetails() = 0;
    virtual void ConsolidateParentsChildren() = 0;
    virtual com::Ptr<IPackageFormatterProxy> GetFormatterProxy() = 0;
    virtual void SetFormatterProxy(IPackageFormatterProxy* proxy) = 0;
};

// The package bound to a file on disk.
struct IPackageFile : virtual IUnknown {
    ZMR_INTERFACE("{BC9E397B-B4AE-470B-BBBF-D563307C275C}")
    // The file name with its extension.
    virtual QString GetFileName() = 0;
    // The folder, without a trailing path delimiter.
    virtual QString GetFolder() = 0;

    // The operations below answer "nothing" here, so that a double that only names a file implements
    // just the two above; TPackageFile implements them all.
    virtual void SetFileName(const QString& fileName) {}
    // A trailing path delimiter is dropped.
    virtual void SetFolder(const QString& folder) {}
    // The file's modification time when it was last read or written (TDateTime).
    virtual double GetTimestamp() { return 0; }
    virtual void SetTimestamp(double timestamp) {}
    // "major.minor" becomes "major.minor+1" when AutoIncrementVersion is set.
    virtual void IncrementVersion() {}
    // Takes a formatter that has the package file parsed already (an object XML formatter); the
    // package's proxy keeps it until ReleaseSource.
    virtual void SetFormatter(IUnknown* formatter) {}
    virtual void ReleaseSource() {}
    // Writes the package as a binary package file (".zbg"), respectively as XML (".zxg"), which then
    // replaces its file; the result as Save's.
    virtual HRESULT SaveAsBinary() { return PackageSaveResult::Failed; }
    virtual HRESULT SaveAsXml() { return PackageSaveResult::Failed; }
};

// Stands between a package and its file: keeps the parsed file while the package is read in
// stages, reads a stage when asked and writes the package back (with a backup made once).
struct IPackageFormatterProxy : virtual IUnknown {
    ZMR_INTERFACE("{6C0D5B0E-8E3B-4E55-A0A4-4B6F1C2E9A71}")
    // PackageSaveResult::Saved, Failed (also: nothing to write) or ReadOnly.
    virtual HRESULT Save() = 0;
    // Takes a formatter that has already read the file, so that it is not parsed twice.
    virtual void Attach(IUnknown* formatter) = 0;
    // Lets go of the parsed file; the next stage read opens it again.
    virtual void ReleaseDocument() = 0;
    virtual bool LoadScripts() = 0;
    virtual bool LoadModelDefinitions() = 0;
    // The package itself (the next load state) or one item of it.
    virtual bool LoadObject(IQuilBase* item) = 0;
    virtual void DetachPackage() = 0;
    // 0: the package is read through this proxy; 1: before writing, read the rest of the package
    // through an XML proxy; 2: the same through a binary proxy.
    virtual std::int32_t GetKind() = 0;
    virtual void SetKind(std::int32_t kind) = 0;
};

// The model definitions and model kinds an item is meant for.
struct IModelVisibilitySupport : virtual IUnknown {
    ZMR_INTERFACE("{A3C1E6F2-7D84-4F0B-9E21-5B8D3C7A1F64}")
    virtual com::Ptr<IQuilList> GetModelDefs() = 0;
    // The model kinds (object types of models) as an IInterfacedIntegerList.
    virtual com::Ptr<IQuilInterfacedList> GetModelTypes() = 0;
    virtual bool IsVisibleFor(IQuilBase* modelDef) = 0;
};

// The copy manager of package items (TPackageCopyManager), as the package explorer and the tree
// items use it while they are copied.
struct IPackageCopyManager : virtual ICopyManager {
    ZMR_INTERFACE("{5715F977-372A-4D72-B482-850A5DDBD5E4}")
    // The tree item under which the main copy is placed; nil: under the main item's own parent.
    virtual void SetParentItem(IQuilBase* item) = 0;
    // Whether the object has the id of the main item (the first one added).
    virtual bool IsMainOriginal(IQuilBase* object) = 0;
    // Whether no parent item is set or it is a package.
    virtual bool ParentIsPackage() = 0;
    // 1: the items are moved (names kept); 2: the copy goes into a transfer wrapper (no undo
    // records); 3: the originals come from a transfer text, not from the package tree.
    virtual bool GetModeFlag(int which) = 0;
};

struct ITreeCopyExtended : virtual ICopyExtended {
    ZMR_INTERFACE("{F51B32B3-E33A-4D9D-8C89-A45F8677838B}")
    // Every descendant, each child followed by its own descendants.
    virtual com::Ptr<IQuilList> GetObjectsToCopy() = 0;
};

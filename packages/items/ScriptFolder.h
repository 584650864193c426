#pragma once
// Script folders: the folder tree that the scripts of the packages sit in. A folder holds nothing
// beyond the tree item (name, caption, parent folder, children).

#include "packages/items/TreePackageItem.h"

#include "model/Base.h"

struct _IConsolidator;

struct IScriptFolder : virtual ITreePackageItem {
    ZMR_INTERFACE("{1D6B699D-EAF8-45D4-ADDD-75D7216F74AD}")
};

class TScriptFolderFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TScriptFolderFactory, TBaseFactory, "ScriptFolder")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TScriptFolder : public TTreePackageItem, public virtual IScriptFolder {
public:
    using TTreePackageItem::TTreePackageItem;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TScriptFolderFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::ScriptFolder; }
    QString GetObjectTypeName() override { return QStringLiteral("Script Folder"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Folder"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TScriptFolder); }

    bool CanCreateChild(std::int32_t, const QByteArray&) override { return true; }
    void InitNewObject() override;
    // Children of the script kinds get a name unique within the package's list of their kind.
    QString GenerateChildName(IQuilBase* child) override;
    // Waits for the end of package loading, then finds the parent folder read from the file.
    void ConsolidateReferences() override;
    void AfterCopy(IQuilBase* source, IQuilBase* copy, ICopyManager* copyManager) override;

protected:
    void* GetInterface(const IID& iid) override;
};

// The class package files make for object type 104.
class TScriptFolderXML : public TScriptFolder {
public:
    using TScriptFolder::TScriptFolder;
    std::int64_t GetInstanceSize() override { return sizeof(TScriptFolderXML); }
};

// --- shared by folders and scripts ---

// Whether the package manager above item (if any) has finished loading (its last load phase).
bool PackageLoadingFinished(IQuilBase* item);
// Resolves the stored "Parent" references of pending: looked up in the manager's ScriptFolderList
// (then ScriptList when alsoScripts), set directly when found, a warning naming kindText otherwise.
// Answers the entries that are left (nil when none).
com::Ptr<_IConsolidator> ResolveStoredParent(IQuilBase* item, const com::Ptr<_IConsolidator>& pending,
                                             bool alsoScripts, const QString& kindText);
// The copy's new name when it is a copy (not a move) of an object being copied; empty otherwise.
QString CopyNameFor(IQuilBase* copy, IQuilBase* source, IUnknown* copyManager, IQuilList* names);

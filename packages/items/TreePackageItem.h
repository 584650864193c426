#pragma once
// A package item that also sits in the folder tree of the packages (script folders, scripts,
// macros): a caption, a parent and children. The parent is a reference and may lie in another
// package; the children are references too, since the package owns every item. Parent and children
// refer to each other: an item leaves the tree on Remove and when its references are released.
//
// Whatever package a tree parent lies in, the children created under it go into the user package.

#include "core/BaseList.h"
#include "model/ModelBaseServices.h"
#include "packages/items/PackageLoadableItem.h"

#include <QString>

#include <cstdint>

struct ITreePackageItem : virtual IPackageItem {
    ZMR_INTERFACE("{793B04D1-54AA-42B5-B5FD-ACC81C034B98}")
    // Moves the item in the tree, recording the change on the item and both parents.
    virtual void SetParent(IQuilBase* newParent) = 0;
    virtual com::Ptr<IQuilBase> GetParent() = 0;
    // Adds the item unless one with its id is a child already.
    virtual void AddChild(IQuilBase* item) = 0;
    virtual void RemoveChild(IQuilBase* item) = 0;
    // The children list itself.
    virtual com::Ptr<IQuilList> GetChildren() = 0;
};

struct ITreePackageItemInternal : virtual IUnknown {
    ZMR_INTERFACE("{9B1BBE7A-2D85-402E-8C48-830F98FF6D1E}")
    // Stores the parent without touching any children list.
    virtual void SetParentDirect(IQuilBase* parent) = 0;
    // The user package; raises EQuilException when there is none.
    virtual com::Ptr<IPackage> GetTargetPackage() = 0;
};

class TTreePackageItem : public TPackageLoadableItem,
                         public virtual ICaptionSupport,
                         public virtual ITreeCopyExtended,
                         public virtual ITreePackageItemInternal,
                         public virtual ITreePackageItem {
public:
    TTreePackageItem(IQuilBase* owner, const QByteArray& scriptClassName);

    // --- the tree ---
    virtual bool CanCreateChild(std::int32_t objectType, const QByteArray& factoryName) = 0;
    com::Ptr<IPackage> GetTargetPackage() override;
    // Makes newItem a child of this item.
    virtual void InitNewChild(IQuilBase* newItem);
    void SetParent(IQuilBase* newParent) override;
    com::Ptr<IQuilBase> GetParent() override { return FParent; }
    void SetParentDirect(IQuilBase* parent) override { FParent = parent; }
    void AddChild(IQuilBase* item) override;
    void RemoveChild(IQuilBase* item) override;
    com::Ptr<IQuilList> GetChildren() override;

    QString GetCaption() override { return FCaption; }
    void SetCaption(const QString& caption) override { FCaption = caption; }

    // --- copying ---
    bool CanBeCopied() override;
    void AfterCopy(IQuilBase* source, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override { InitNewObject(); }
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    com::Ptr<IQuilList> GetObjectsToCopy() override;

    // --- TBase ---
    // The user package creates the child; it then becomes a child of this item.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    QString GetNewObjectBaseName(std::int32_t objectType) override;
    // Takes the children with it (a folder goes with its whole subtree).
    void Remove(IQuilBase* sender) override;
    // Rebuilds the parent's children from the parent read from the file.
    void ConsolidateReferences() override;
    void ReleaseReferences() override;
    void AssignDefaultName() override;
    // Also takes the source's parent (without joining its children) and the source's children.
    void CopyAllProperties(IQuilBase* source) override;
    std::int64_t GetInstanceSize() override { return sizeof(TTreePackageItem); }

protected:
    void* GetInterface(const IID& iid) override;
    // Leaves the parent's children and forgets the parent.
    void DetachFromParent();

    com::Ptr<IQuilBase> FParent;
    com::Ptr<TBaseList> FChildren;
    QString FCaption;
};

// The object of a list item as a tree item; nil when it is none.
com::Ptr<ITreePackageItem> TreeItemOf(IUnknown* object);

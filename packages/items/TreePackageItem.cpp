#include "packages/items/TreePackageItem.h"

#include "core/QuilException.h"

#include <functional>
#include <set>

namespace {

} // namespace

com::Ptr<ITreePackageItem> TreeItemOf(IUnknown* object)
{
    return com::Query<ITreePackageItem>(object);
}

TTreePackageItem::TTreePackageItem(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPackageLoadableItem(owner, scriptClassName), FChildren(Create<TBaseList>())
{
}

void* TTreePackageItem::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICaptionSupport, ICopyExtended, ITreeCopyExtended,
                                     ITreePackageItemInternal, ITreePackageItem>(this, iid))
        return p;
    return TPackageLoadableItem::GetInterface(iid);
}

// --- the tree ---

com::Ptr<IPackage> TTreePackageItem::GetTargetPackage()
{
    const auto manager = com::Query<IPackageManager>(GetRoot());
    const auto packages = manager ? manager->GetPackages() : nullptr;
    if (const auto package = packages ? com::Query<IPackage>(packages->GetById(UserPackageId())) : nullptr)
        return package;
    throw EQuilException::CreateDetailed(
        QStringLiteral("User Package has not been found!"),
        QStringLiteral("New object has to be added to User Package that can't be found."), 1006, 4, 0);
}

void TTreePackageItem::InitNewChild(IQuilBase* newItem)
{
    if (!newItem) return;
    if (const auto internal = com::Query<ITreePackageItemInternal>(newItem))
        internal->SetParentDirect(Self());
    FChildren->Add(newItem);
}

void TTreePackageItem::SetParent(IQuilBase* newParent)
{
    const com::Ptr<IQuilBase> keep(Self());
    const com::Ptr<IQuilBase> parent(newParent);
    BeforeChange(kChangeModify);
    if (FParent) FParent->BeforeChange(kChangeModify);
    if (parent) parent->BeforeChange(kChangeModify);
    if (FParent) {
        FParent->BeforeChange(kChangeModify);
        DetachFromParent();
    }
    FParent = parent;
    if (const auto tree = TreeItemOf(parent.get())) tree->AddChild(Self());
}

void TTreePackageItem::DetachFromParent()
{
    if (const auto tree = TreeItemOf(FParent.get())) tree->RemoveChild(Self());
    FParent = nullptr;
}

void TTreePackageItem::AddChild(IQuilBase* item)
{
    if (!item || FChildren->IndexOfId(item->GetId()) >= 0) return;
    FChildren->Add(item);
}

void TTreePackageItem::RemoveChild(IQuilBase* item)
{
    if (item) FChildren->Remove(item);
}

com::Ptr<IQuilList> TTreePackageItem::GetChildren()
{
    return com::Ptr<IQuilList>(FChildren.get());
}

// --- copying ---

bool TTreePackageItem::CanBeCopied()
{
    if (!com::Query<IPackage>(FOwner)) return true;
    Load();
    return IsLoaded();
}

void TTreePackageItem::AfterCopy(IQuilBase* source, IQuilBase*, ICopyManager* copyManager)
{
    const auto manager = com::Query<IPackageCopyManager>(copyManager);
    if (!manager) return;
    manager->IsMainOriginal(source);
    if (!manager->GetModeFlag(1) || manager->GetModeFlag(3) || manager->ParentIsPackage()) return;
    const auto tree = TreeItemOf(source);
    const auto children = tree ? tree->GetChildren() : nullptr;
    if (!children) return;
    const bool record = !manager->GetModeFlag(2);
    for (int i = children->GetCount() - 1; i >= 0; --i) {
        const auto child = com::Query<IQuilBase>(children->Get(i));
        if (!child) continue;
        if (record) {
            BeforeChange(kChangeModify);
            child->BeforeChange(kChangeModify);
        }
        FChildren->Add(child.get());
        tree->RemoveChild(child.get());
        if (const auto internal = com::Query<ITreePackageItemInternal>(child))
            internal->SetParentDirect(Self());
    }
}

com::Ptr<IQuilList> TTreePackageItem::GetObjectsToCopy()
{
    const auto result = Create<TQuilList>();
    // Depth first: each child, then its own descendants. A tree that a damaged file made into a
    // cycle lists each item once.
    std::set<IUnknown*> seen{com::Identity(Self())};
    std::function<void(IQuilList*)> addTree = [&](IQuilList* children) {
        for (int i = 0; children && i < children->GetCount(); ++i) {
            const auto child = children->Get(i);
            if (!child || !seen.insert(com::Identity(child.get())).second) continue;
            result->Add(child.get());
            if (const auto tree = TreeItemOf(child.get())) addTree(tree->GetChildren().get());
        }
    };
    addTree(FChildren.get());
    return com::Ptr<IQuilList>(result.get());
}

// --- TBase ---

com::Ptr<IQuilBase> TTreePackageItem::CreateNewObjectByFactory(std::int32_t objectType,
                                                               const QByteArray& factoryName, bool temp,
                                                               bool init)
{
    if (!CanCreateChild(objectType, factoryName)) RaiseCannotCreateInternal(objectType);
    const auto package = GetTargetPackage();
    const auto child = package->CreateNewObjectInternal(objectType, temp, init);
    InitNewChild(child.get());
    return child;
}

QString TTreePackageItem::GetNewObjectBaseName(std::int32_t objectType)
{
    return GetTargetPackage()->GetNewObjectBaseName(objectType);
}

void TTreePackageItem::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    if (FParent) {
        FParent->BeforeChange(kChangeModify);
        BeforeChange(kChangeDelete);
        DetachFromParent();
    }
    for (int i = FChildren->GetCount() - 1; i >= 0; --i) {
        if (i >= FChildren->GetCount()) continue;
        const auto child = com::Query<IQuilBase>(FChildren->Get(i));
        const auto tree = TreeItemOf(child.get());
        const auto parent = tree ? tree->GetParent() : nullptr;
        if (parent && parent->GetId() == FBaseId) child->Remove(sender);
    }
    TPackageLoadableItem::Remove(sender);
}

void TTreePackageItem::ConsolidateReferences()
{
    TPackageLoadableItem::ConsolidateReferences();
    if (const auto tree = TreeItemOf(FParent.get())) {
        tree->AddChild(Self());
        return;
    }
    if (!FParent) DebugTrace(("Item " + GetName() + " has no parent").toUtf8().constData());
}

void TTreePackageItem::ReleaseReferences()
{
    const com::Ptr<IQuilBase> keep(Self());
    // The base step may clear the parent through a reference property that stands for it.
    const com::Ptr<IQuilBase> parent = FParent;
    TPackageLoadableItem::ReleaseReferences();
    if (const auto tree = TreeItemOf(parent.get())) tree->RemoveChild(Self());
    FParent = nullptr;
    // The children keep their own parent reference until they are released themselves; dropping
    // the list here ends the cycle from this side.
    FChildren->Clear();
}

void TTreePackageItem::AssignDefaultName()
{
    if (!FName.isEmpty()) return;
    TPackageLoadableItem::AssignDefaultName();
    SetCaption(FName);
}

void TTreePackageItem::CopyAllProperties(IQuilBase* source)
{
    TPackageLoadableItem::CopyAllProperties(source);
    const auto tree = TreeItemOf(source);
    if (!tree) return;
    FParent = tree->GetParent();
    FChildren->Clear();
    const auto children = tree->GetChildren();
    for (int i = 0; children && i < children->GetCount(); ++i)
        FChildren->Add(children->Get(i).get());
}

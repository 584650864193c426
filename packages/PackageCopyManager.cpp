#include "packages/PackageCopyManager.h"

#include "model/copy/InterfaceSupport.h"
#include "packages/items/TreePackageItem.h"

#include <algorithm>

namespace {

bool SameId(IQuilBase* a, IQuilBase* b)
{
    return a && b && a->GetId() == b->GetId();
}

} // namespace

// ---- the copy manager -----------------------------------------------------------------------------

void* TPackageCopyManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPackageCopyManager>(this, iid)) return p;
    return TCopyManager::GetInterface(iid);
}

bool TPackageCopyManager::IsMainOriginal(IQuilBase* object)
{
    return !FOriginals.empty() && SameId(FOriginals.front()->Object.get(), object);
}

bool TPackageCopyManager::ParentIsPackage()
{
    return !FParentItem || com::Query<IPackage>(FParentItem);
}

bool TPackageCopyManager::GetModeFlag(int which)
{
    switch (which) {
    case 1:
        return FKeepNames;
    case 2:
        return FExternal;
    case 3:
        return !com::Query<IPackageManager>(FSourceRoot);
    default:
        return false;
    }
}

void TPackageCopyManager::Paste(IQuilBase* target)
{
    TCopyManager::Paste(target);
    if (const auto wrapper = com::Query<IPackageManagerExternalCopyWrapper>(target))
        wrapper->SetLastMainIndex(0);
}

void TPackageCopyManager::FinishCopy()
{
    TCopyManager::FinishCopy();
    if (FParentItem && !FExternal) FParentItem->BeforeChange(kChangeModify);
    if (FOriginals.empty()) return;

    // The main copy: under the parent item, else beside its original. A package as parent item is
    // the top of its tree: a package is no tree item a copy could be filed under.
    const com::Ptr<IQuilBase> main = FOriginals.front()->Object;
    if (const auto mainCopy = TreeItemOf(FindCopy(main.get()).get())) {
        com::Ptr<IQuilBase> parent = ParentIsPackage() ? nullptr : FParentItem;
        if (!FParentItem) {
            const auto mainTree = TreeItemOf(main.get());
            const auto ownParent = mainTree ? mainTree->GetParent() : nullptr;
            if (ownParent && FSourceRoot) parent = FSourceRoot->FindObjectById(ownParent->GetId());
        }
        mainCopy->SetParent(parent.get());
    }

    // Items that came along: under the copy of their parent, when it was copied too.
    for (std::size_t i = 1; i < FOriginals.size(); ++i) {
        const com::Ptr<IQuilBase> original = FOriginals[i]->Object;
        const auto tree = TreeItemOf(original.get());
        const auto copy = TreeItemOf(FindCopy(original.get()).get());
        const auto parent = tree ? tree->GetParent() : nullptr;
        if (!copy || !parent) continue;
        copy->SetParent(FindCopy(parent.get()).get());
    }

    if (!FKeepNames) return;
    // A move: the children that were not copied follow their parent's copy.
    for (const auto& pair : FPairs) {
        const auto original = com::Query<ITreeCopyExtended>(pair->Original);
        if (!original || !TreeItemOf(pair->Original.get())) continue;
        const auto descendants = original->GetObjectsToCopy();
        for (int i = 0; descendants && i < descendants->GetCount(); ++i) {
            const auto item = com::Query<IQuilBase>(descendants->Get(i));
            const auto tree = TreeItemOf(item.get());
            if (!tree || FindCopy(item.get()) || !SameId(tree->GetParent().get(), pair->Original.get()))
                continue;
            tree->SetParent(pair->Copy.get());
        }
    }
}

// ---- the external copy manager --------------------------------------------------------------------

void TPackageExternalCopyManager::ConsolidatePackageWrapper(IExternalCopyWrapper* wrapper)
{
    const auto items = wrapper ? wrapper->GetItems() : nullptr;
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const auto item = com::Query<IQuilBase>(items->Get(i));
        const auto tree = TreeItemOf(item.get());
        const auto parent = tree ? TreeItemOf(tree->GetParent().get()) : nullptr;
        // AddChild takes an item once.
        if (parent) parent->AddChild(item.get());
    }
}

// ---- the transfer wrapper -------------------------------------------------------------------------

void* TPackageManagerExternalCopyWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPackageManagerExternalCopyWrapper>(this, iid)) return p;
    return TExternalCopyWrapper::GetInterface(iid);
}

void TPackageManagerExternalCopyWrapper::AddItemsToCopyManager(ICopyManager* copyManager)
{
    if (!copyManager) return;
    const int last = std::min(std::max(FLastMainIndex, 0), FObjects->GetCount() - 1);
    for (int i = 0; i <= last; ++i) {
        const auto item = com::Query<IQuilBase>(FObjects->Get(i));
        if (item && !SupportsInterface(item.get(), IID_OF(IExtraInfoWrapper)))
            copyManager->AddObject(item.get());
    }
}

com::Ptr<IQuilBase> TPackageManagerExternalCopyWrapper::FindObjectById(const GUID& id)
{
    if (auto found = TExternalCopyWrapper::FindObjectById(id)) return found;
    return FOwner ? FOwner->FindObjectById(id) : nullptr;
}

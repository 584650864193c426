#pragma once
// Copying, moving and pasting package items (script folders, scripts, macros and the other tree
// items): the package manager's copy manager, external copy manager and transfer wrapper. They add to
// the general copy what the package tree needs: each copy gets its parent item in the tree, and
// the items read from a transfer text are hooked back into their parents.
//
//     const auto copy = com::Query<IPackageCopyManager>(packageManager->CreateCopyManager());
//     copy->AddObjectId(script->GetId());             // the main item first
//     copy->SetParentItem(folder);                    // the drop target; nil: beside the source
//     copy->Paste(userPackage);

#include "model/PrototypePattern.h"
#include "model/copy/CopyManager.h"
#include "model/copy/ExternalCopyManager.h"
#include "model/copy/ExternalCopyWrapper.h"
#include "packages/PackageIntf.h"

#include <cstdint>

class TPackageCopyManager : public TCopyManager, public virtual IPackageCopyManager {
public:
    explicit TPackageCopyManager(IQuilBase* root) : TCopyManager(root) {}

    // --- IPackageCopyManager ---
    void SetParentItem(IQuilBase* item) override { FParentItem = item; }
    bool IsMainOriginal(IQuilBase* object) override;
    bool ParentIsPackage() override;
    bool GetModeFlag(int which) override;

    // The inherited paste; a transfer wrapper as target then adds its first item alone again.
    void Paste(IQuilBase* target) override;
    // Places the main copy under the parent item and the other copies under the copies of their
    // parents; a move hands the children that were not copied to the copies.
    void FinishCopy() override;

    com::Ptr<IQuilBase> GetParentItem() const { return FParentItem; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilBase> FParentItem;
};

class TPackageExternalCopyManager : public TExternalCopyManager {
public:
    using TExternalCopyManager::TExternalCopyManager;
    // Each tree item of the wrapper becomes a child of its parent item again.
    void ConsolidatePackageWrapper(IExternalCopyWrapper* wrapper) override;
};

struct IPackageManagerExternalCopyWrapper : virtual IExternalCopyWrapper {
    ZMR_INTERFACE("{FADB929F-A0CC-4C26-915C-A2F3C539DC52}")
    virtual std::int32_t GetLastMainIndex() = 0;
    virtual void SetLastMainIndex(std::int32_t index) = 0;
};

class TPackageManagerExternalCopyWrapper : public TExternalCopyWrapper,
                                           public virtual IPackageManagerExternalCopyWrapper {
public:
    using TExternalCopyWrapper::TExternalCopyWrapper;
    std::int64_t GetInstanceSize() override { return sizeof(TPackageManagerExternalCopyWrapper); }

    std::int32_t GetLastMainIndex() override { return FLastMainIndex; }
    void SetLastMainIndex(std::int32_t index) override { FLastMainIndex = index; }
    // The items up to LastMainIndex (0: the first alone); what they own comes with them.
    void AddItemsToCopyManager(ICopyManager* copyManager) override;
    // The wrapper's own look-up, then the package manager's.
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::int32_t FLastMainIndex = 0;
};

#pragma once
// A package item whose content is read from the package file in up to three passes and can be
// loaded on demand later. Before each pass over the item the reader calls BeforeLoad, after it
// AfterLoad; they move the load state through the table below. Which properties a pass reads is
// decided by IsStoredProperty: this base reads every stored property in each pass; the item kinds
// that split their content over the passes select by the pass attributes (PackagePassAttribute).
//
//     state  meaning              BeforeLoad  AfterLoad
//     0      nothing read         -> 1        -
//     1      first pass running   -           -> 2
//     2      first pass done      -> 8        -
//     8      second pass running  -           -> 9
//     9      second pass done     -> 10       -
//     10     third pass running   -           -> 11, loaded
//     11     fully loaded         -           -
//
// An item created in memory is loaded from the start (loaded flag set, state 0).

#include "packages/PackageIntf.h"
#include "packages/items/PackageItem.h"

#include <cstdint>

// The attribute codes of scripting properties that select the passes of package reading.
namespace PackagePassAttribute {
constexpr std::int32_t Stored = 1;
constexpr std::int32_t FirstPass = 7;
constexpr std::int32_t SecondPass = 16;
constexpr std::int32_t ThirdPass = 20;
} // namespace PackagePassAttribute

struct IPackageLoadableItemInternal : virtual IPackageItem {
    ZMR_INTERFACE("{3BA55903-B8C6-4252-87A5-DF99959FB225}")
    virtual void SetLoaded() = 0;
};

class TPackageLoadableItem : public TPackageItem,
                             public virtual IPackageLoadableItem,
                             public virtual IPackageLoadableItemInternal {
public:
    using TPackageItem::TPackageItem;

    // --- loading ---
    bool IsLoaded() override { return FLoaded || FLoadState == 11; }
    // Has the owning package read the item's content; the answer becomes the loaded flag, and a
    // loaded item is announced through the package manager's sender (kind 21, code 2).
    void Load() override;
    void SetLoaded() override { FLoaded = 1; }
    std::int32_t GetLoadState() const { return FLoadState; }
    void BeforeLoad() override;
    void AfterLoad() override;

    // --- the owning package's answers ---
    bool GetOpenedReadOnly() override;
    bool IsReadOnly() override;
    bool Differs(IPackageLoadableItem* other) override { return false; }

    // --- TBase ---
    void InitNewObject() override;
    // Also hands the child to the package manager when it heads the tree.
    void AddChildToList(IQuilBase* object) override;
    // Loads a package that is not fully read before the item goes.
    void Delete() override;
    std::int64_t GetInstanceSize() override { return sizeof(TPackageLoadableItem); }

protected:
    void* GetInterface(const IID& iid) override;
    // Whether the owner is a package that reads in passes (not one that is being written).
    bool OwnerReadsInPasses();

    std::uint8_t FLoaded = 0;
    std::int32_t FLoadState = 0;
};

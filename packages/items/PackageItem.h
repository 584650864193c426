#pragma once
// The base of every piece of content a package carries: an object owned by its package that reports
// its changes to it.

#include "model/Base.h"

#include <cstdint>

struct IPackageItem : virtual IQuilBaseCore {
    ZMR_INTERFACE("{1B3AD077-F761-41CF-B2D7-EB125EE9D0C8}")
    virtual bool IsChanged() = 0;
    virtual void MarkChanged() = 0;
};

class TPackageItem : public TBase, public virtual IPackageItem {
public:
    using TBase::TBase;

    bool IsChanged() override { return FChanged; }
    // The owning package marks itself modified first, then the item its changed flag.
    void MarkChanged() override;
    std::int64_t GetInstanceSize() override { return sizeof(TPackageItem); }

protected:
    void* GetInterface(const IID& iid) override;

    std::uint8_t FChanged = 0;
};

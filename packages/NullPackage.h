#pragma once
// A package that is referred to (a dependency, an extension) but not loaded.

#include "packages/Package.h"

class TNullPackage : public TPackage {
public:
    using TPackage::TPackage;

    bool IsNull() override { return true; }
    HRESULT Save() override { return PackageSaveResult::Failed; }
    void RefreshFileState() override {}
    std::int64_t GetInstanceSize() override { return sizeof(TNullPackage); }
};

#pragma once
// The copy managers of physical models. TPERCopyManager leaves the platform's data types out of a
// copy (they belong to the database definition) and knows relationships as lines between tables.
// TPERExternalCopyManager binds the pasted objects' data types to the target definition's data type
// of the same id.

#include "model/copy/CopyManager.h"
#include "model/copy/ExternalCopyManager.h"

class TPERCopyManager : public TCopyManager {
public:
    using TCopyManager::TCopyManager;

    bool CanCopyObject(IQuilBase* object) override;
    bool IsLineObjectType(std::int32_t objectType) override;
};

class TPERExternalCopyManager : public TExternalCopyManager {
public:
    using TExternalCopyManager::TExternalCopyManager;

    void AfterObjectCopied(IQuilBase* object, const TExternalCopyConversionContext& context,
                           bool& stop) override;
};

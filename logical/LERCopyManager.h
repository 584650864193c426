#pragma once
// The copy managers of logical models. TLERCopyManager knows the logical kinds with shapes and lines,
// leaves data types out of transfer wrappers (they belong to the model definition), lets the model
// own pasted domains, rules and defaults, drops inheritances that would arrive without their parent
// or every child, takes a domain's default along with an attribute, and keeps a logical workspace
// from completing itself while objects are pasted into it (its AutoFill is restored whatever
// happens). TLERExternalCopyManager reuses the target's domains, rules, defaults and categories of
// the same name and binds pasted attributes and domains to the target definition's data types by id.

#include "model/copy/AutoFillHold.h"
#include "model/copy/ExternalCopyManager.h"

#include "logical/LERIntf.h"

class TLERCopyManager : public TAutoFillHoldingCopyManager<ILERWorkSpace> {
public:
    using TAutoFillHoldingCopyManager::TAutoFillHoldingCopyManager;

    void FilterOriginals() override;
    void AfterReferencesCollected(IQuilBase* object) override;
    bool CanCopyObject(IQuilBase* object) override;
    com::Ptr<IQuilBase> GetCopyOwner(IQuilBase* object) override;
    bool IsShapeObjectType(std::int32_t objectType) override;
    bool IsLineObjectType(std::int32_t objectType) override;
    std::int32_t ShapeTypeForObjectType(std::int32_t objectType) override;

private:
    // Whether the inheritance arrives with its parent, its parent link and one child with its link.
    bool IsCompleteInheritance(IQuilBase* inheritance);
};

class TLERExternalCopyManager : public TExternalCopyManager {
public:
    using TExternalCopyManager::TExternalCopyManager;

    void AfterObjectCopied(IQuilBase* object, const TExternalCopyConversionContext& context,
                           bool& stop) override;
    void AfterCopyFinished(IExternalCopyWrapper* wrapper) override;
};

#pragma once
// The copy managers of physical models. TPERCopyManager leaves the platform's data types out of a
// copy (they belong to the database definition), knows tables and views as shapes and relationships
// as lines, files copies of model-level objects in the model, takes along what a copied column or
// domain rests on (dictionary type, user data type, default), and keeps a physical workspace from
// completing itself while objects are pasted into it.
// TPERExternalCopyManager lets the objects that travel with a pasted copy stand for the target's
// namesakes (a domain, a user, a category of the same name) and gives pasted columns, domains and
// dictionary types the target definition's data type: the one of the same id, else the one the
// data-type conversion chooses.

#include "model/copy/AutoFillHold.h"
#include "model/copy/ExternalCopyManager.h"
#include "physical/PERWorkSpaceIntf.h"

class TPERCopyManager : public TAutoFillHoldingCopyManager<IPERWorkSpace> {
public:
    using TAutoFillHoldingCopyManager::TAutoFillHoldingCopyManager;

    void AfterReferencesCollected(IQuilBase* object) override;
    bool CanCopyObject(IQuilBase* object) override;
    com::Ptr<IQuilBase> GetCopyOwner(IQuilBase* object) override;
    bool IsShapeObjectType(std::int32_t objectType) override;
    bool IsLineObjectType(std::int32_t objectType) override;
    std::int32_t ShapeTypeForObjectType(std::int32_t objectType) override;
};

class TPERExternalCopyManager : public TExternalCopyManager {
public:
    using TExternalCopyManager::TExternalCopyManager;

    // A TConversionDTManager from the source definition to the target's data types.
    com::Ptr<IUnknown> GetConversionTarget(IModelDef* sourceModelDef, IModelDef* targetModelDef) override;
    void AfterObjectCopied(IQuilBase* object, const TExternalCopyConversionContext& context,
                           bool& stop) override;
    void AfterCopyFinished(IExternalCopyWrapper* wrapper) override;
    // A dictionary type or domain that a user data type (a domain that a dictionary type) lists
    // already is not linked to it again.
    bool SkipLink(IQuilBase* object, IQuilBase* linkedObject) override;
};

#pragma once
// The copy managers of metamodels. TMDCopyManager knows that classes have shapes of their own and
// associations and generalizations are lines, keeps data types and attributes out of transfer
// wrappers (they belong to the model definition and the model), and keeps a metamodel workspace
// from completing itself while objects are pasted into it; its AutoFill comes back however the
// paste ends. TMDExternalCopyManager resolves pasted references to attributes against the target
// model, binds pasted properties, methods and parameters to the target definition's data types by
// id, and reuses the target's categories of the same name.

#include "model/copy/AutoFillHold.h"
#include "model/copy/ExternalCopyManager.h"

#include "metamodel/MDIntf.h"

class TMDCopyManager : public TAutoFillHoldingCopyManager<IMDWorkSpace> {
public:
    using TAutoFillHoldingCopyManager::TAutoFillHoldingCopyManager;

    bool CanCopyObject(IQuilBase* object) override;
    bool IsShapeObjectType(std::int32_t objectType) override;
    bool IsLineObjectType(std::int32_t objectType) override;
    std::int32_t ShapeTypeForObjectType(std::int32_t objectType) override;
};

class TMDExternalCopyManager : public TExternalCopyManager {
public:
    using TExternalCopyManager::TExternalCopyManager;

    // A member's "Attributes", an association's "Attributes1" and "Attributes2": the target
    // model's attribute of that id.
    com::Ptr<IQuilBase> ResolvePlaceholder(const GUID& id, IExternalCopyWrapper* wrapper, IQuilList* list,
                                           IQuilBase* owner) override;
    void AfterObjectCopied(IQuilBase* object, const TExternalCopyConversionContext& context,
                           bool& stop) override;
    void AfterCopyFinished(IExternalCopyWrapper* wrapper) override;
    // A class's first link key is its category.
    QString GetParentKey(IQuilBase* object, const QString& key) override;
};

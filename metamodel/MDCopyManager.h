#pragma once
// The copy managers of metamodels. TMDCopyManager knows that classes have shapes of their own and
// associations and generalizations are lines, keeps data types and attributes out of transfer
// wrappers (they belong to the model definition and the model), and keeps a metamodel workspace
// from completing itself while objects are pasted into it; its AutoFill comes back however the
// paste ends. TMDExternalCopyManager resolves pasted references to attributes against the target
// model, binds pasted properties, methods and parameters to the target definition's data types by
// id, and reuses the target's categories of the same name.

#include "model/copy/CopyManager.h"
#include "model/copy/ExternalCopyManager.h"

struct IMDWorkSpace;

class TMDCopyManager : public TCopyManager {
public:
    using TCopyManager::TCopyManager;

    void Paste(IQuilBase* target) override;

    void ProcessOriginals() override;
    void FinishCopy() override;
    bool CanCopyObject(IQuilBase* object) override;
    bool IsShapeObjectType(std::int32_t objectType) override;
    bool IsLineObjectType(std::int32_t objectType) override;
    std::int32_t ShapeTypeForObjectType(std::int32_t objectType) override;

private:
    // Puts the target workspace's AutoFill back and lets the workspace go.
    void RestoreAutoFill();

    bool FSavedAutoFill = false;
    com::Ptr<IMDWorkSpace> FTargetWorkSpace;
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

private:
    // Each carried object of the kind stands for the target's first namesake in the list, else for
    // itself.
    void MapKindByName(IExternalCopyWrapper* wrapper, IQuilList* targetList, const IID& iid);
};

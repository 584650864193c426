#include "editing/objects/CommitNestedObjectList.h"

#include "core/QuilList.h"
#include "editing/objects/EditListOperations.h"
#include "editing/objects/EditObjectCodes.h"
#include "editing/objects/EditObjectIntf.h"
#include "model/Base.h"
#include "model/Model.h"
#include "model/ModelBaseServices.h"
#include "model/QuilWrapper.h"

TCommitNestedObjectList::TCommitNestedObjectList(IQuilEditObject* editObject, IQuilList* originalList,
                                                 IQuilList* workingList, const GUID& transactionId)
    : FEditObject(editObject), FOriginalList(originalList), FWorkingList(workingList),
      FTransactionId(transactionId)
{
}

void TCommitNestedObjectList::Execute()
{
    try {
        Commit();
    } catch (...) {
        FEditObject = nullptr;
        throw;
    }
    FEditObject = nullptr;
}

com::Ptr<IQuilBase> TCommitNestedObjectList::GetOwner()
{
    const auto single = com::Query<IQuilEditSingleObject>(FEditObject);
    return single ? com::Query<IQuilBase>(single->GetOriginalObject()) : nullptr;
}

void TCommitNestedObjectList::NotifyItem(IQuilBase* original, IQuilBaseEditable* item, std::int32_t action)
{
    const std::int32_t type = original ? original->GetObjectType() : item->GetObjectType();
    if (FEditObject)
        FEditObject->OnNestedItemCommitted(original, com::Query<IQuilBase>(item).get(), type, action);
}

namespace {

void IndexInModel(IQuilBase* object)
{
    const auto registry = com::Query<IObjectRegistry>(object->GetRoot());
    const auto all = registry ? registry->GetAllObjects() : nullptr;
    if (registry && (!all || all->IndexOfId(object->GetId()) < 0)) registry->RegisterObject(object);
}

} // namespace

void TCommitNestedObjectList::CreateOriginalOf(IQuilBase* owner, IQuilBaseEditable* item, bool prepare)
{
    const auto itemBase = com::Query<IQuilBase>(item);
    const auto created = owner->CreateNewObjectByFactory(
        item->GetObjectType(), itemBase->AsObject()->GetScriptClassNameA(), true, false);
    const auto original = com::Query<IQuilBaseEditable>(created);
    if (!original) return;
    if (prepare) {
        PrepareNewOriginal(created.get(), item);
        const QString name = item->GetName();
        const auto itemCaption = com::Query<ICaptionSupport>(item);
        const QString caption = itemCaption ? itemCaption->GetCaption() : QString();
        // The defaults first, then the item's values win.
        created->InitNewObject();
        original->AssignProperties(itemBase.get());
        created->SetName(name);
        if (const auto originalCaption = com::Query<ICaptionSupport>(created); originalCaption && itemCaption)
            originalCaption->SetCaption(caption);
    } else {
        original->AssignProperties(itemBase.get());
    }
    original->SetId(item->GetId());
    if (const auto internal = com::Query<_IQuilBaseInternal>(created)) internal->SetTempObj(false);
    created->BeforeChange(1);
    item->SetEditState(EditState::Unchanged);
    FOriginalList->Add(created.get());
    IndexInModel(created.get());
    NotifyItem(created.get(), item, NestedAction::Created);
    if (FEditObject)
        FEditObject->Notify(created->GetId(), owner->GetId(), FTransactionId, created->GetObjectType(),
                            EditMessage::Added, 0);
}

void TCommitNestedObjectList::ModifyOriginalOf(IQuilBase* owner, IQuilBaseEditable* item, IQuilBase* original)
{
    original->BeforeChange(2);
    if (const auto editable = com::Query<IQuilBaseEditable>(original))
        editable->AssignFrom(com::Query<IQuilBase>(item).get());
    item->SetEditState(EditState::Unchanged);
    if (FEditObject) FEditObject->UnlockObject(item->GetId());
    NotifyItem(original, item, NestedAction::Modified);
    if (FEditObject)
        FEditObject->Notify(item->GetId(), owner->GetId(), FTransactionId, item->GetObjectType(),
                            EditMessage::Modified, 0);
}

void TCommitNestedObjectList::DeleteOriginalOf(IQuilBase* owner, IQuilBaseEditable* item, IQuilBase* original,
                                               bool hook)
{
    original->BeforeChange(3);
    if (hook) BeforeDeleteOriginal(original, item, NestedAction::Deleted);
    original->Remove(original);
    NotifyItem(original, item, NestedAction::Deleted);
    item->MarkRemoved();
    if (FEditObject)
        FEditObject->Notify(item->GetId(), owner->GetId(), FTransactionId, item->GetObjectType(),
                            EditMessage::Deleted, 0);
}

void TCommitNestedObjectList::Commit()
{
    const auto owner = GetOwner();
    if (!owner || !FWorkingList || !FOriginalList) return;
    for (int i = 0; i < FWorkingList->GetCount(); ++i) {
        const auto item = EditableAt(FWorkingList.get(), i);
        if (!item) continue;
        switch (item->GetEditState()) {
        case EditState::New:
            CreateOriginalOf(owner.get(), item.get(), true);
            break;
        case EditState::Modified:
            if (const auto original = BaseById(FOriginalList.get(), item->GetId()))
                ModifyOriginalOf(owner.get(), item.get(), original.get());
            break;
        case EditState::Deleted:
            if (const auto original = BaseById(FOriginalList.get(), item->GetId()))
                DeleteOriginalOf(owner.get(), item.get(), original.get(), true);
            break;
        default:
            break;
        }
    }
}

void TCommitNestedWrapperObjectList::Commit()
{
    const auto owner = GetOwner();
    if (!owner || !FWorkingList || !FOriginalList) return;
    for (int i = 0; i < FWorkingList->GetCount(); ++i) {
        const auto item = EditableAt(FWorkingList.get(), i);
        if (!item) continue;
        const auto wrapper = com::Query<IQuilWrapper>(item);
        const auto wrapped = com::Query<IQuilBaseEditable>(wrapper ? wrapper->GetWrappedObject() : nullptr);
        const bool wrappedGone = wrapped && (wrapped->GetEditState() == EditState::Removed ||
                                             wrapped->GetEditState() == EditState::ReadOnly);
        switch (item->GetEditState()) {
        case EditState::New:
            if (!wrappedGone) CreateOriginalOf(owner.get(), item.get(), false);
            break;
        case EditState::Modified:
            if (const auto original = BaseById(FOriginalList.get(), item->GetId())) {
                if (wrappedGone)
                    DeleteOriginalOf(owner.get(), item.get(), original.get(), false);
                else
                    ModifyOriginalOf(owner.get(), item.get(), original.get());
            }
            break;
        case EditState::Deleted:
            if (const auto original = BaseById(FOriginalList.get(), item->GetId()))
                DeleteOriginalOf(owner.get(), item.get(), original.get(), false);
            break;
        default:
            break;
        }
    }
}

#include "editing/shared/ToDoItemEditObjectManager.h"

#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "editing/objects/EditListOperations.h"
#include "editing/objects/EditObjectCodes.h"
#include "editing/objects/EditObjectIntf.h"
#include "model/Base.h"
#include "model/Category.h"
#include "model/RootBaseIntf.h"
#include "model/common/ToDo.h"

namespace {

com::Ptr<IQuilList> WorkingToDoListOf(IQuilEditObject* editObject)
{
    const auto owner = com::Query<IToDoItemsOwnerEditObject>(editObject);
    const auto proxy = owner ? owner->GetToDoItems() : nullptr;
    return proxy ? proxy->GetList() : nullptr;
}

com::Ptr<IQuilBaseEditable> NewToDoItem(IQuilEditObject* editObject)
{
    const auto model = com::Query<IQuilBase>(editObject ? editObject->GetModel() : nullptr);
    if (!model) return nullptr;
    const auto item = model->CreateNewObjectInternal(kToDoItemObjectType, true, true);
    if (!item) return nullptr;
    if (item->GetName().isEmpty()) item->SetName(model->GenerateChildName(item.get()));
    return com::Query<IQuilBaseEditable>(item);
}

} // namespace

com::Ptr<IQuilBaseEditable> TToDoItemEditObjectManager::AddNew(IQuilEditObject* editObject)
{
    return InsertNew(-2, editObject);
}

com::Ptr<IQuilBaseEditable> TToDoItemEditObjectManager::InsertNew(std::int32_t position,
                                                                  IQuilEditObject* editObject)
{
    // AddNew passes -2: append; a caller's negative position makes nothing.
    if (position < 0 && position != -2) return nullptr;
    const auto list = WorkingToDoListOf(editObject);
    const auto item = NewToDoItem(editObject);
    if (!list || !item) return nullptr;
    if (position >= 0 && position < list->GetCount())
        com::Query<IInterfaceList>(list)->Insert(position, item.get());
    else
        list->Add(item.get());
    item->MarkAdded();
    return item;
}

bool TToDoItemEditObjectManager::CanDelete(IToDoGridRecord* focused, std::int32_t formState)
{
    return focused && !focused->IsEmptyRecord() && focused->IsDeletable() && focused->GetEditable() &&
           formState != kReadOnlyFormState;
}

bool TToDoItemEditObjectManager::CanEdit(IToDoGridRecord* focused, std::int32_t formState)
{
    return focused && !focused->IsEmptyRecord() && focused->IsEditable() && formState != kReadOnlyFormState;
}

void TToDoItemEditObjectManager::ShowEditForm(IQuilBase* model, IToDoGridRecord* record,
                                              IToDoItemForms* forms)
{
    if (!record || !forms || record->IsEmptyRecord() || !record->IsEditable()) return;
    const GUID itemId = record->GetRecordId();
    com::Ptr<IUnknown> form;
    if (!forms->AlwaysNewForm()) {
        const auto root = com::Query<IQuilRootBase>(model);
        form = forms->FindOpenForm(itemId, root ? root->GetSenderKey() : GUID());
    }
    if (!form) form = forms->CreateForm(model, itemId);
    if (form) forms->ShowForm(form.get());
}

bool TToDoItemEditObjectManager::IsItemOfObject(IQuilList* modelToDoList, IQuilList* workingList,
                                                IQuilBase* object, const GUID& itemId)
{
    if (const auto item = com::Query<IToDO>(modelToDoList ? modelToDoList->GetById(itemId) : nullptr)) {
        const auto linked = item->GetObject();
        return linked && object && linked->GetId() == object->GetId();
    }
    return workingList && workingList->IndexOfId(itemId) >= 0;
}

com::Ptr<IQuilList> TToDoItemEditObjectManager::ToDoItemsOf(IQuilBase* object)
{
    if (const auto holder = com::Query<IToDoItemsHolder>(object)) return holder->GetToDoItems();
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal ? internal->GetListProperty("ToDoItems") : nullptr;
}

// --- the commit command ---

TToDoCommitNestedObjectList::TToDoCommitNestedObjectList(IQuilEditObject* editObject,
                                                         IQuilList* modelToDoList, IQuilList* workingList,
                                                         const GUID& transactionId, IQuilBase* ownerObject,
                                                         IQuilBase* model)
    : TCommitNestedObjectList(editObject, modelToDoList, workingList, transactionId),
      FOwnerObject(ownerObject), FModel(model)
{
}

void TToDoCommitNestedObjectList::NotifyItem(IQuilBase* original, IQuilBaseEditable* item,
                                             std::int32_t action)
{
    TCommitNestedObjectList::NotifyItem(original, item, action);
    const auto modelItem = com::Query<IToDO>(original);
    const auto workingItem = com::Query<IToDO>(item);
    if (!modelItem || !workingItem) return;
    if (action == NestedAction::Created) {
        modelItem->SetDone(workingItem->GetDone());
        modelItem->SetObject(FOwnerObject.get());
        if (FOwnerObject) FOwnerObject->LinkObject(original, QByteArray(), 0);
    } else if (action == NestedAction::Modified) {
        modelItem->SetDone(workingItem->GetDone());
    }
}

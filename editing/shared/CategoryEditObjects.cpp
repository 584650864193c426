#include "editing/shared/CategoryEditObjects.h"

#include "core/QuilList.h"
#include "model/Category.h"
#include "model/Model.h"
#include "model/common/ToDo.h"
#include "platform/com/Guid.h"

#include <algorithm>

TCategoryEditObject::TCategoryEditObject(IQuilBase* category, IQuilBase* owner, IQuilList* categories)
    : TQuilEditNavigableSingleObject(category, owner, categories), FToDoList(Create<TQuilList>().get()),
      FAvailable(Create<TQuilList>().get()), FMembers(Create<TQuilList>().get())
{
}

TCategoryEditObject::~TCategoryEditObject()
{
    ReleaseItemTrees(FToDoList.get());
    ReleaseItemTrees(FAvailable.get());
    ReleaseItemTrees(FMembers.get());
}

void* TCategoryEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IToDoItemsOwnerEditObject, ICategoryEditObject>(this, iid)) return p;
    return TQuilEditNavigableSingleObject::GetInterface(iid);
}

void TCategoryEditObject::Close()
{
    TQuilEditNavigableSingleObject::Close();
    ReleaseItemTrees(FToDoList.get());
    ReleaseItemTrees(FAvailable.get());
    ReleaseItemTrees(FMembers.get());
}

bool TCategoryEditObject::IsCategorisable(std::int32_t objectType)
{
    auto* model = FModel ? dynamic_cast<TModel*>(FModel->AsObject()) : nullptr;
    return model && model->HasWorkSpaceRepresentation(objectType);
}

com::Ptr<IQuilBaseEditable> TCategoryEditObject::CopyOf(IQuilBase* object)
{
    const auto copy = object ? com::Query<IQuilBaseEditable>(object->AsObject()->Clone()) : nullptr;
    if (!copy) return nullptr;
    copy->SetId(object->GetId());
    // Locked by another edit object (this one's own locks are its moves), or the model locked.
    const bool lockedElsewhere = FLockManager && FLockManager->GetObjectLockKind(object->GetId()) != 0 &&
                                 OwnLockMode(object->GetId()) == 0;
    if (lockedElsewhere || ModelIsLocked()) copy->SetEditState(EditState::ReadOnly);
    return copy;
}

void TCategoryEditObject::NotifyObject(IQuilBase* object, const GUID& transactionId, std::uint8_t kind)
{
    const auto owner = object->GetOwner();
    Notify(object->GetId(), owner ? owner->GetId() : GUID(), transactionId, object->GetObjectType(), kind, 0);
}

// --- the lists ---

void TCategoryEditObject::FillAvailable()
{
    ReleaseItemTrees(FAvailable.get());
    auto* model = FModel ? dynamic_cast<TModel*>(FModel->AsObject()) : nullptr;
    const auto lists = model ? model->GetWorkSpaceObjectLists() : nullptr;
    for (int i = 0; lists && i < lists->GetCount(); ++i) {
        const auto list = com::Query<IQuilList>(lists->Get(i));
        for (int j = 0; list && j < list->GetCount(); ++j) {
            const auto object = BaseAt(list.get(), j);
            if (!object || FMembers->IndexOfId(object->GetId()) >= 0) continue;
            if (const auto copy = CopyOf(object.get())) FAvailable->Add(copy.get());
        }
    }
}

void TCategoryEditObject::InitializeEdit()
{
    TQuilEditNavigableSingleObject::InitializeEdit();
    const auto category = com::Query<ICategory>(FOriginal);
    CloneListItems(category ? category->GetToDoItems().get() : nullptr, FToDoList.get(), 0);
    ReleaseItemTrees(FMembers.get());
    const auto members = category ? category->GetObjects() : nullptr;
    for (int i = 0; members && i < members->GetCount(); ++i)
        if (const auto copy = CopyOf(BaseAt(members.get(), i).get())) FMembers->Add(copy.get());
    FillAvailable();
}

com::Ptr<IQuilBaseEditable> TCategoryEditObject::FindNestedObject(const GUID& id, std::int32_t objectType)
{
    if (objectType == kToDoItemObjectType) return EditableById(FToDoList.get(), id);
    if (!IsCategorisable(objectType)) return nullptr;
    if (auto copy = EditableById(FAvailable.get(), id)) return copy;
    return EditableById(FMembers.get(), id);
}

// --- moves ---

void TCategoryEditObject::MoveObject(const GUID& id, IQuilList* from, IQuilList* to)
{
    const int index = from->IndexOfId(id);
    if (index < 0) return;
    const auto copy = EditableAt(from, index);
    from->Delete(index);
    to->Add(copy.get());
    const GUID transaction = com::CreateGuid();
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitBegins, 0);
    try {
        LockObject(id, LockMode::Opened);
        if (std::find(FTouched.begin(), FTouched.end(), id) == FTouched.end()) FTouched.push_back(id);
        const auto object = com::Query<IQuilBase>(copy);
        const auto owner = object ? object->GetOwner() : nullptr;
        Notify(id, owner ? owner->GetId() : GUID(), GUID(), copy->GetObjectType(), EditMessage::Opened, 0);
    } catch (...) {
        Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitEnds, 0);
        throw;
    }
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitEnds, 0);
}

// --- commit ---

void TCategoryEditObject::CommitChanges(const GUID& transactionId)
{
    const auto category = com::Query<IQuilBase>(FOriginal);
    const auto command = Create<TToDoCommitNestedObjectList>(
        static_cast<IQuilEditObject*>(this), com::Query<IToDoItemsHolder>(FModel)->GetToDoItems().get(),
        FToDoList.get(), transactionId, category.get(), FModel.get());
    command->Execute();
    ApplyMembership(transactionId);
    TQuilEditNavigableSingleObject::CommitChanges(transactionId);
}

void TCategoryEditObject::ApplyMembership(const GUID& transactionId)
{
    const auto category = com::Query<ICategory>(FOriginal);
    const auto categoryBase = com::Query<IQuilBase>(FOriginal);
    const auto objects = category ? category->GetObjects() : nullptr;
    if (!objects) return;
    for (const GUID& id : FTouched) {
        const auto member = EditableById(FMembers.get(), id);
        const auto available = EditableById(FAvailable.get(), id);
        if (member) {
            member->SetEditState(EditState::Unchanged);
            const auto object = FModel->FindObjectById(id);
            if (objects->IndexOfId(id) >= 0) {
                if (object) NotifyObject(object.get(), transactionId, EditMessage::Modified);
            } else if (!object) {
                member->MarkRemoved();
            } else {
                categoryBase->BeforeChange(2);
                objects->Add(object.get());
                const auto support = com::Query<ICategorySupport>(object);
                const auto previous = support ? support->GetCategory() : nullptr;
                if (previous && previous->GetId() != categoryBase->GetId()) {
                    previous->BeforeChange(2);
                    const auto previousObjects = previous->GetObjects();
                    const int index = previousObjects ? previousObjects->IndexOfId(id) : -1;
                    if (index >= 0) previousObjects->Delete(index);
                }
                object->BeforeChange(2);
                object->LinkObject(categoryBase.get(), "Objects", 0);
                NotifyObject(object.get(), transactionId, EditMessage::Modified);
            }
        } else if (available) {
            available->SetEditState(EditState::Unchanged);
            const int index = objects->IndexOfId(id);
            if (index >= 0) {
                categoryBase->BeforeChange(2);
                objects->Delete(index);
                if (const auto object = FModel->FindObjectById(id)) {
                    object->BeforeChange(2);
                    object->RemoveObjectLink(categoryBase.get(), 0);
                    NotifyObject(object.get(), transactionId, EditMessage::Modified);
                }
            } else if (const auto copy = com::Query<IQuilBase>(available)) {
                NotifyObject(copy.get(), transactionId, EditMessage::Modified);
            }
        }
        UnlockObject(id);
    }
    FTouched.clear();
}

void TCategoryEditObject::CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items)
{
    TQuilEditNavigableSingleObject::CollectWorkingItems(items);
    AddListItems(items, FToDoList.get());
    AddListItems(items, FAvailable.get());
    AddListItems(items, FMembers.get());
}

void TCategoryEditObject::SaveCommitState()
{
    TQuilEditNavigableSingleObject::SaveCommitState();
    FSavedTouched = FTouched;
}

void TCategoryEditObject::RestoreCommitState()
{
    TQuilEditNavigableSingleObject::RestoreCommitState();
    FTouched = FSavedTouched;
}

// --- cancel ---

void TCategoryEditObject::Cancel()
{
    const GUID transaction = com::CreateGuid();
    TQuilEditNavigableSingleObject::Cancel();
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitBegins, 0);
    try {
        CancelListItems(GUID(), FToDoList.get());
        for (const GUID& id : FTouched) {
            const auto object = FModel->FindObjectById(id);
            UnlockObject(id);
            if (object) {
                const auto owner = object->GetOwner();
                Notify(id, owner ? owner->GetId() : GUID(), transaction, object->GetObjectType(),
                       EditMessage::Cancelled, 0);
            }
        }
        FTouched.clear();
        InitializeEdit();
    } catch (...) {
        Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitEnds, 0);
        throw;
    }
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitEnds, 0);
}

// --- to-do items ---

com::Ptr<IQuilBaseEditable> TCategoryEditObject::AddNewToDoItem()
{
    return TToDoItemEditObjectManager::AddNew(static_cast<IQuilEditObject*>(this));
}

com::Ptr<IQuilBaseEditable> TCategoryEditObject::InsertNewToDoItem(std::int32_t position)
{
    return TToDoItemEditObjectManager::InsertNew(position, static_cast<IQuilEditObject*>(this));
}

// --- following the model ---

void TCategoryEditObject::OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                       const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                       std::int32_t parameter)
{
    TQuilEditNavigableSingleObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind,
                                                 parameter);
    if (objectType == kToDoItemObjectType) {
        const auto modelList = com::Query<IToDoItemsHolder>(FModel)->GetToDoItems();
        if (TToDoItemEditObjectManager::IsItemOfObject(modelList.get(), FToDoList.get(),
                                                       com::Query<IQuilBase>(FWorkingCopy).get(), objectId))
            MapNestedListMessage(sender, objectId, modelList.get(), FToDoList.get(), objectType, kind,
                                 parameter);
        return;
    }
    if (sender == GetId() || !IsCategorisable(objectType)) return;
    const auto copy = FindNestedObject(objectId, objectType);
    const auto event = [&](std::uint8_t code) { NotifyEditSinks(objectId, objectType, code, 0, 0); };
    switch (kind) {
    case EditMessage::Opened:
        if (copy) copy->MarkModified();
        event(FormEvent::ModifiedElsewhere);
        break;
    case EditMessage::NestedDeleted:
    case EditMessage::Deleted:
        if (copy) copy->MarkDeleted();
        event(FormEvent::RemovedElsewhere);
        break;
    case EditMessage::Added:
        if (copy) {
            copy->SetEditState(EditState::Unchanged);
        } else if (const auto object = FModel->FindObjectById(objectId)) {
            if (const auto made = CopyOf(object.get())) FAvailable->Add(made.get());
        }
        event(FormEvent::AddedElsewhere);
        break;
    case EditMessage::Modified: {
        const auto object = FModel->FindObjectById(objectId);
        if (copy && object) {
            copy->SetEditState(EditState::Unchanged);
            copy->AssignProperties(object.get());
            const auto support = com::Query<ICategorySupport>(object);
            const auto category = support ? support->GetCategory() : nullptr;
            const bool member = category && FOriginal && category->GetId() == FOriginal->GetId();
            IQuilList* from = member ? FAvailable.get() : FMembers.get();
            IQuilList* to = member ? FMembers.get() : FAvailable.get();
            const int index = from->IndexOfId(objectId);
            if (index >= 0 && to->IndexOfId(objectId) < 0) {
                from->Delete(index);
                to->Add(copy.get());
            }
        }
        event(FormEvent::ModifiedElsewhere);
        break;
    }
    case EditMessage::Cancelled:
        if (copy) copy->SetEditState(EditState::Unchanged);
        event(FormEvent::ModifiedElsewhere);
        break;
    default:
        break;
    }
}

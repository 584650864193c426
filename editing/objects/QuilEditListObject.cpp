#include "editing/objects/QuilEditListObject.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "model/Base.h"
#include "model/ModelBaseServices.h"
#include "model/ModelGenerableObject.h"
#include "model/NamingConvention.h"

namespace {

const QString kListModifiedNotFound = QStringLiteral("Modified object has not been found!");

com::Ptr<IQuilBase> ListRootOf(IQuilBase* owner)
{
    return owner ? owner->GetRoot() : nullptr;
}

// Items that take part in naming conventions are named through their caption.
bool NamedByCaption(IUnknown* item)
{
    return (com::Query<INamingConventionSupport>(item) || com::Query<IModelGenerableObject>(item)) &&
           com::Query<ICaptionSupport>(item);
}

} // namespace

TQuilEditListObject::TQuilEditListObject(IQuilBase* owner, IQuilList* originalList)
    : TQuilEditObject(ListRootOf(owner).get()), FOriginalList(originalList), FItemList(Create<TQuilList>()),
      FOwner(owner)
{
}

TQuilEditListObject::~TQuilEditListObject()
{
    ReleaseItemTrees(FWorkingList.get());
}

void* TQuilEditListObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilEditListObject>(this, iid)) return p;
    return TQuilEditObject::GetInterface(iid);
}

void TQuilEditListObject::Construct()
{
    TQuilEditObject::Construct();
    FWorkingList = CreateWorkingList();
}

com::Ptr<IQuilList> TQuilEditListObject::CreateWorkingList()
{
    return com::Ptr<IQuilList>(Create<TQuilList>().get());
}

com::Ptr<IQuilBaseEditable> TQuilEditListObject::CreateItem(IQuilBase*, const QByteArray& className,
                                                            bool initialize)
{
    if (!FOwner) return nullptr;
    return com::Query<IQuilBaseEditable>(
        FOwner->CreateNewObjectByFactory(GetObjectType(), className, true, initialize));
}

void TQuilEditListObject::ClearItems()
{
    ReleaseItemTrees(FWorkingList.get());
}

com::Ptr<IQuilBaseEditable> TQuilEditListObject::GetItem(std::int32_t index)
{
    return EditableAt(FWorkingList.get(), index);
}

com::Ptr<IQuilBaseEditable> TQuilEditListObject::FindItem(const GUID& id)
{
    return EditableById(FWorkingList.get(), id);
}

com::Ptr<IQuilBase> TQuilEditListObject::FindOriginal(const GUID& id)
{
    return BaseById(FOriginalList.get(), id);
}

void TQuilEditListObject::InitializeEdit()
{
    ClearItems();
    for (int i = 0; FOriginalList && i < FOriginalList->GetCount(); ++i) {
        const auto original = BaseAt(FOriginalList.get(), i);
        if (!original) continue;
        const auto item = CreateItem(nullptr, original->AsObject()->GetScriptClassNameA(), false);
        if (!item) continue;
        AssignObject(item.get(), original.get());
        item->SetId(original->GetId());
        AfterAssignObject(original.get(), item.get());
        if (IsLockedOrModelLocked(original->GetId())) item->SetEditState(EditState::ReadOnly);
        FWorkingList->Add(item.get());
    }
}

// --- the form's operations ---

com::Ptr<IQuilBaseEditable> TQuilEditListObject::AddNewItem(bool initialize)
{
    const auto item = CreateItem(nullptr, QByteArray(), initialize);
    if (!item) return nullptr;
    item->NewId();
    if (FOwner) {
        const auto model = com::Query<IModel>(FModel);
        const auto caption = com::Query<ICaptionSupport>(item);
        const auto name = [&] {
            return model ? model->GenerateNameInList(com::Query<IQuilBase>(item).get(), FWorkingList.get())
                         : QString();
        };
        if (NamedByCaption(item.get()) && caption->GetCaption().isEmpty())
            caption->SetCaption(name());
        else if (item->GetName().isEmpty())
            item->SetName(name());
    } else {
        item->SetName(QStringLiteral("xxx"));
    }
    LockObject(item->GetId(), LockMode::New);
    FWorkingList->Add(item.get());
    item->MarkAdded();
    FOpen = true;
    return item;
}

void TQuilEditListObject::OpenItem(const GUID& id)
{
    const auto item = FindItem(id);
    if (!item || item->GetEditState() != EditState::Unchanged) return;
    item->MarkModified();
    FOpen = true;
    Notify(id, GUID(), GUID(), GetObjectType(), EditMessage::Opened, 0);
    LockObject(id, LockMode::Opened);
}

void TQuilEditListObject::DeleteItem(const GUID& id)
{
    const auto item = FindItem(id);
    if (!item) return;
    switch (item->GetEditState()) {
    case EditState::Unchanged:
        item->MarkDeleted();
        FOpen = true;
        Notify(id, GUID(), GUID(), GetObjectType(), EditMessage::NestedDeleted, 0);
        LockObject(id, LockMode::Deleted);
        break;
    case EditState::New:
        // Nothing to commit: the item stays read-only until the commit or cancel drops its lock.
        item->MarkDeleted();
        Notify(id, GUID(), GUID(), GetObjectType(), EditMessage::NestedDeleted, 0);
        break;
    case EditState::Modified:
        item->MarkDeleted();
        UnlockObject(id);
        LockObject(id, LockMode::Deleted);
        Notify(id, GUID(), GUID(), GetObjectType(), EditMessage::NestedDeleted, 0);
        break;
    default:
        RaiseEditError(QStringLiteral("Unsuccessful deletion!"),
                       QStringLiteral("Item ") + item->GetName() +
                           QStringLiteral(" has not been correctly deleted."));
    }
}

std::int32_t TQuilEditListObject::MoveItemBy(const GUID& id, std::int32_t, std::int32_t places)
{
    const std::int32_t moved = MoveListItemBy(id, FWorkingList.get(), places);
    if (moved != 0) FReordered = true;
    return moved;
}

bool TQuilEditListObject::IsNameUnique(const GUID& id, const QString& name)
{
    const auto item = com::Query<IQuilBase>(FindItem(id));
    const QString shown = item ? item->FormatName(name) : name;
    for (int i = 0; i < FWorkingList->GetCount(); ++i) {
        const auto other = BaseAt(FWorkingList.get(), i);
        if (other && other->GetId() != id && other->GetFormattedName() == shown) return false;
    }
    return true;
}

// --- commit ---

void TQuilEditListObject::Commit()
{
    FCommitting = true;
    try {
        TQuilEditObject::Commit();
    } catch (...) {
        FCommitting = false;
        throw;
    }
    FCommitting = false;
}

void TQuilEditListObject::BeforeCommit(const GUID& transactionId)
{
    TQuilEditObject::BeforeCommit(transactionId);
    BeginUndoStep();
    for (int i = 0; i < FWorkingList->GetCount(); ++i) {
        const auto item = EditableAt(FWorkingList.get(), i);
        if (!item || item->GetEditState() != EditState::Modified) continue;
        if (const auto original = FindOriginal(item->GetId())) original->BeforeChange(2);
    }
}

void TQuilEditListObject::CommitChanges(const GUID& transactionId)
{
    for (int i = 0; i < FWorkingList->GetCount(); ++i)
        if (const auto item = EditableAt(FWorkingList.get(), i)) CommitItemChanges(item.get(), transactionId);
    FOpen = false;
    // New items deleted again were not created: their rows go.
    for (int i = FWorkingList->GetCount() - 1; i >= 0; --i) {
        const auto item = EditableAt(FWorkingList.get(), i);
        if (item && item->GetEditState() == EditState::ReadOnly && !FindOriginal(item->GetId())) {
            if (const auto internal = com::Query<_IQuilBaseInternal>(item)) internal->ReleaseTree();
            FWorkingList->Delete(i);
        }
    }
    if (!FReordered) return;
    FReordered = false;
    // Rows added after a move carry no ordinal yet: the rows' places are the order.
    FWorkingList->Renumber();
    ApplyItemOrder(FWorkingList.get(), FOriginalList.get());
    Notify(GUID(), FOwner ? FOwner->GetId() : GUID(), transactionId, GetObjectType(),
           EditMessage::ListReordered, GetObjectType());
}

void TQuilEditListObject::AfterCommit(const GUID& transactionId)
{
    TQuilEditObject::AfterCommit(transactionId);
    EndUndoStep();
}

com::Ptr<IQuilBase> TQuilEditListObject::CreateOriginal(IQuilBaseEditable* item)
{
    const auto itemBase = com::Query<IQuilBase>(item);
    const auto original = FOwner->CreateNewObjectByFactory(
        item->GetObjectType(), itemBase->AsObject()->GetScriptClassNameA(), true, false);
    if (!original) return nullptr;
    original->SetId(item->GetId());
    if (const auto internal = com::Query<_IQuilBaseInternal>(original)) internal->SetTempObj(false);
    original->ApplyDefaultValues();
    com::Query<IQuilBaseEditable>(original)->AssignFrom(itemBase.get());
    original->SetId(item->GetId());
    FOwner->AddChildToList(original.get());
    return original;
}

void TQuilEditListObject::CommitItemChanges(IQuilBaseEditable* item, const GUID& transactionId)
{
    const GUID id = item->GetId();
    const std::int32_t type = item->GetObjectType();
    switch (item->GetEditState()) {
    case EditState::New: {
        if (!CanCommitItem(item)) break;
        UnlockObject(id);
        const auto original = CreateOriginal(item);
        if (!original) break;
        AfterCommitItem(original.get(), item);
        original->ObjectCreated(original.get());
        original->BeforeChange(1);
        item->SetEditState(EditState::Unchanged);
        Notify(id, GUID(), transactionId, type, EditMessage::Added, 0);
        break;
    }
    case EditState::Modified: {
        if (!CanCommitItem(item)) break;
        const auto original = FindOriginal(id);
        if (!original)
            RaiseEditError(kListModifiedNotFound,
                           QStringLiteral("Error during updating object modifications. ") + item->GetName() +
                               QStringLiteral("."));
        com::Query<IQuilBaseEditable>(original)->AssignFrom(com::Query<IQuilBase>(item).get());
        AfterCommitItem(original.get(), item);
        item->SetEditState(EditState::Unchanged);
        UnlockObject(id);
        Notify(id, GUID(), transactionId, type, EditMessage::Modified, 0);
        break;
    }
    case EditState::Deleted: {
        const auto original = FindOriginal(id);
        if (!original)
            RaiseEditError(QStringLiteral("Deleted object has not been found!"),
                           QStringLiteral("Deleted object ") + item->GetName() +
                               QStringLiteral(" has not been found in Original List."));
        original->BeforeChange(3);
        original->Delete();
        item->MarkRemoved();
        UnlockObject(id);
        Notify(id, GUID(), transactionId, type, EditMessage::Deleted, 0);
        break;
    }
    case EditState::ReadOnly:
        UnlockObject(id);
        break;
    default:
        break;
    }
}

void TQuilEditListObject::CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items)
{
    AddListItems(items, FWorkingList.get());
}

// --- cancel ---

void TQuilEditListObject::Cancel()
{
    for (int i = FWorkingList->GetCount() - 1; i >= 0; --i)
        if (const auto item = EditableAt(FWorkingList.get(), i)) CancelItem(item.get());
    if (FReordered) {
        FReordered = false;
        RestoreOriginalOrder();
    }
    TQuilEditObject::Cancel();
    Notify(GUID(), GUID(), GUID(), 0, EditMessage::Cancelled, 0);
}

void TQuilEditListObject::CancelItem(IQuilBaseEditable* item)
{
    const GUID id = item->GetId();
    switch (item->GetEditState()) {
    case EditState::New:
        UnlockObject(id);
        if (const auto internal = com::Query<_IQuilBaseInternal>(item)) internal->ReleaseTree();
        FWorkingList->Remove(item);
        break;
    case EditState::Modified: {
        const auto original = FindOriginal(id);
        if (!original)
            RaiseEditError(kListModifiedNotFound, QStringLiteral("Error during Cancel operation!"));
        item->AssignFrom(original.get());
        item->SetEditState(EditState::Unchanged);
        UnlockObject(id);
        Notify(id, GUID(), GUID(), item->GetObjectType(), EditMessage::Cancelled, 0);
        break;
    }
    case EditState::Deleted:
        item->SetEditState(EditState::Unchanged);
        UnlockObject(id);
        Notify(id, GUID(), GUID(), item->GetObjectType(), EditMessage::Cancelled, 0);
        break;
    case EditState::ReadOnly:
        UnlockObject(id);
        // A new item deleted again never had an original: it goes with the cancel.
        if (!FindOriginal(id)) {
            if (const auto internal = com::Query<_IQuilBaseInternal>(item)) internal->ReleaseTree();
            FWorkingList->Remove(item);
        }
        break;
    default:
        break;
    }
}

void TQuilEditListObject::RestoreOriginalOrder()
{
    // The originals' positions, not their ordinals: ordinals of a list never numbered are all 0.
    const int count = FWorkingList->GetCount();
    for (int i = 0; i < count; ++i) {
        const auto item = FWorkingList->Get(i);
        const int index = FOriginalList ? FOriginalList->IndexOfId(item->GetId()) : -1;
        item->SetOrdinal(index >= 0 ? index : count + i);
    }
    FWorkingList->Sort();
    FWorkingList->Renumber();
}

// --- following the model ---

void TQuilEditListObject::OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                       const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                       std::int32_t parameter)
{
    if (FCommitting && IgnoresOtherMessagesWhileCommitting() && sender != GetId() &&
        kind != EditMessage::CommitBegins && kind != EditMessage::CommitEnds)
        return;
    TQuilEditObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
    const auto item = FindItem(objectId);
    MapModelMessage(sender, objectId, objectType, kind, item ? item->GetEditState() : 0, parameter);
    if (kind == EditMessage::ListReordered && sender != GetId() && objectType == 0 &&
        parameter == GetObjectType())
        NotifyEditSinks(objectId, 0, FormEvent::Reordered, 0, parameter);
}

void TQuilEditListObject::MapModelMessage(const GUID& sender, const GUID& objectId, std::int32_t objectType,
                                          std::uint8_t kind, std::uint8_t state, std::int32_t parameter)
{
    if (sender == GetId()) {
        switch (kind) {
        case EditMessage::ObjectChanged:
            NotifyEditSinks(objectId, objectType, FormEvent::OwnChanged, state, parameter);
            break;
        case EditMessage::Opened:
            NotifyEditSinks(objectId, objectType, FormEvent::OwnModified, state, parameter);
            break;
        case EditMessage::NestedDeleted:
            NotifyEditSinks(objectId, objectType, FormEvent::OwnDeleted, state, parameter);
            break;
        case EditMessage::Cancelled:
            NotifyEditSinks(GUID(), objectType, FormEvent::OwnCancelled, state, parameter);
            break;
        default:
            break;
        }
        return;
    }
    if (FModel && objectId == FModel->GetId()) {
        if (kind == EditMessage::ModelLocked) ModelWasLocked(parameter);
        if (kind == EditMessage::ModelUnlocked) ModelWasUnlocked(parameter);
        return;
    }
    if (!IsItemType(objectType)) return;
    switch (kind) {
    case EditMessage::Opened:
        OpenedElsewhere(objectId, objectType, parameter);
        break;
    case EditMessage::NestedDeleted:
        NestedDeletedElsewhere(objectId, objectType, parameter);
        break;
    case EditMessage::Added:
        AddedElsewhere(objectId, objectType, parameter);
        break;
    case EditMessage::Deleted:
    case EditMessage::Removing:
        DeletedElsewhere(objectId, objectType, parameter);
        break;
    case EditMessage::Modified:
        RevertItem(sender, objectId, objectType, parameter);
        break;
    case EditMessage::Cancelled:
        CancelledElsewhere(sender, objectId, objectType, parameter);
        break;
    default:
        break;
    }
}

void TQuilEditListObject::ModelWasLocked(std::int32_t)
{
    for (int i = 0; i < FWorkingList->GetCount(); ++i) {
        const auto item = EditableAt(FWorkingList.get(), i);
        if (!item) continue;
        if (!FStatesBeforeModelLock.contains(item->GetId()))
            FStatesBeforeModelLock.insert(item->GetId(), item->GetEditState());
        item->SetEditState(EditState::ReadOnly);
    }
    NotifyEditSinks(GUID(), 0, FormEvent::ModifiedElsewhere, 0, 0);
}

void TQuilEditListObject::ModelWasUnlocked(std::int32_t)
{
    // Rows the user had changed keep their pending changes.
    for (int i = 0; i < FWorkingList->GetCount(); ++i)
        if (const auto item = EditableAt(FWorkingList.get(), i))
            item->SetEditState(FStatesBeforeModelLock.value(item->GetId(), EditState::Unchanged));
    FStatesBeforeModelLock.clear();
    NotifyEditSinks(GUID(), 0, FormEvent::ModifiedElsewhere, 0, 0);
}

void TQuilEditListObject::OpenedElsewhere(const GUID& id, std::int32_t objectType, std::int32_t parameter)
{
    const auto item = FindItem(id);
    if (!item) return;
    item->MarkDiscarded();
    NotifyEditSinks(id, objectType, FormEvent::ItemChanged, item->GetEditState(), parameter);
}

void TQuilEditListObject::NestedDeletedElsewhere(const GUID& id, std::int32_t objectType,
                                                 std::int32_t parameter)
{
    const auto item = FindItem(id);
    if (!item) return;
    item->MarkDiscarded();
    NotifyEditSinks(id, objectType, FormEvent::ItemRemoved, EditState::Deleted, parameter);
}

void TQuilEditListObject::AddedElsewhere(const GUID& id, std::int32_t objectType, std::int32_t parameter)
{
    const auto original = FindOriginal(id);
    // An object of the type outside the edited list is none of this edit object's business.
    if (!original) return;
    if (const auto item = FindItem(id)) {
        item->AssignFrom(original.get());
        AfterAssignObject(original.get(), item.get());
        item->MarkUnchanged();
        NotifyEditSinks(id, objectType, FormEvent::ItemChanged, 0, parameter);
        return;
    }
    const auto item = CreateItem(original->GetOwner().get(), QByteArray(), false);
    if (!item) return;
    item->AssignFrom(original.get());
    item->SetId(id);
    AfterAssignObject(original.get(), item.get());
    item->MarkUnchanged();
    FWorkingList->Add(item.get());
    NotifyEditSinks(id, objectType, FormEvent::ItemAdded, EditState::New, parameter);
}

void TQuilEditListObject::DeletedElsewhere(const GUID& id, std::int32_t objectType, std::int32_t parameter)
{
    const auto item = FindItem(id);
    if (!item) return;
    item->MarkRemoved();
    NotifyEditSinks(id, objectType, FormEvent::ItemRemoved, EditState::Removed, parameter);
}

void TQuilEditListObject::RevertItem(const GUID&, const GUID& id, std::int32_t objectType,
                                     std::int32_t parameter)
{
    const auto item = FindItem(id);
    const auto original = FindOriginal(id);
    if (!item || !original) return;
    item->AssignFrom(original.get());
    AfterAssignObject(original.get(), item.get());
    item->MarkUnchanged();
    NotifyEditSinks(id, objectType, FormEvent::ItemChanged, item->GetEditState(), parameter);
}

void TQuilEditListObject::CancelledElsewhere(const GUID& sender, const GUID& id, std::int32_t objectType,
                                             std::int32_t parameter)
{
    const auto item = FindItem(id);
    if (!item) return;
    if (sender == GetId()) {
        const std::uint8_t state = item->GetEditState();
        if (state == EditState::Modified || state == EditState::Deleted)
            NotifyEditSinks(id, objectType, FormEvent::ItemChanged, EditState::Modified, parameter);
        return;
    }
    if (item->GetEditState() != EditState::ReadOnly) return;
    if (const auto original = FindOriginal(id)) {
        item->AssignFrom(original.get());
        item->MarkUnchanged();
        NotifyEditSinks(id, original->GetObjectType(), FormEvent::ItemChanged, 0, parameter);
    }
}

// --- user-defined item types ---

TCustomEditListObject::TCustomEditListObject(IQuilBase* owner, IQuilList* originalList, std::int32_t itemType)
    : TQuilEditListObject(owner, originalList), FItemType(itemType)
{
}

void* TCustomEditListObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilCustomEditListObject>(this, iid)) return p;
    return TQuilEditListObject::GetInterface(iid);
}

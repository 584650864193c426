#include "editing/objects/QuilEditObject.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "model/Base.h"
#include "model/HistoryManagerIntf.h"
#include "model/HistorySnapShot.h"
#include "model/ModelBaseServices.h"
#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"

#include <QHash>

namespace {

constexpr int kHashedOrderThreshold = 500;
constexpr std::uint8_t kNoEvent = 0xFF;

// The form event of this edit object's own message about an item of one of its lists.
std::uint8_t OwnListEvent(std::uint8_t kind)
{
    switch (kind) {
    case EditMessage::ObjectChanged:
    case EditMessage::Added:
        return FormEvent::OwnChanged;
    case EditMessage::Opened:
    case EditMessage::Modified:
        return FormEvent::OwnModified;
    case EditMessage::NestedDeleted:
    case EditMessage::Deleted:
        return FormEvent::OwnDeleted;
    case EditMessage::Cancelled:
        return FormEvent::Cancelled;
    default:
        return kNoEvent;
    }
}

const QString kModifiedNotFound = QStringLiteral("Modified object has not been found!");

} // namespace

TQuilEditObject::TQuilEditObject(IQuilBase* model)
    : FModel(com::Query<IQuilRootBase>(model)),
      FConnectionPoints(static_cast<IConnectionPointContainer*>(this))
{
    if (FModel) FLockManager = FModel->QueryMessageSender();
    FEventsPoint = FConnectionPoints.Add<IQuilEditObjectEvents>();
}

TQuilEditObject::~TQuilEditObject()
{
    if (FOpen) {
        // Forms close their edit objects first; one left open must not keep its objects locked.
        const QString details =
            QStringLiteral("Edit Object of Class %1 has not been closed properly before destroying.")
                .arg(ClassName());
        if (GlobalLog.get())
            GlobalLog->AddMessage(QStringLiteral("Inconsistency during object deletion!"), details, 0, 6, 0,
                                  false);
        ReleaseOwnLocks();
    }
    DisconnectFromModel();
}

void* TQuilEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilEditListOfLists, IQuilEditObjectEventSource, IQuilEditObject,
                                     IConnectionPointContainer, IQuilEditObjectsEventSink,
                                     IQuilEditObjectItemMover>(this, iid))
        return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TQuilEditObject::Construct()
{
    ConnectToModel();
}

// --- the model's message sender ---

void TQuilEditObject::ConnectToModel()
{
    if (FModelCookie != 0 || !FModel) return;
    const auto container = com::Query<IConnectionPointContainer>(FModel->GetMessageSender());
    com::Ptr<IConnectionPoint> point;
    if (!container || container->FindConnectionPoint(IID_OF(IQuilEditObjectsEventSink), point) != S_OK ||
        !point)
        return;
    point->Advise(static_cast<IQuilEditObjectsEventSink*>(this), FModelCookie);
}

void TQuilEditObject::DisconnectFromModel()
{
    if (FModelCookie == 0 || !FModel) return;
    const auto container = com::Query<IConnectionPointContainer>(FModel->GetMessageSender());
    com::Ptr<IConnectionPoint> point;
    if (container && container->FindConnectionPoint(IID_OF(IQuilEditObjectsEventSink), point) == S_OK &&
        point)
        point->Unadvise(FModelCookie);
    FModelCookie = 0;
}

void TQuilEditObject::ObjectMessage(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                                    const GUID& TransactionId, std::int32_t ObjectType, std::uint8_t Kind,
                                    std::int32_t Parameter)
{
    // The messages of a rollback restore what this edit object wrote; its working copies are
    // restored apart.
    if (FRollingBack) return;
    OnModelEvent(SenderId, ObjectId, OwnerId, TransactionId, ObjectType, Kind, Parameter);
}

void TQuilEditObject::OnModelEvent(const GUID&, const GUID& objectId, const GUID&, const GUID&,
                                   std::int32_t objectType, std::uint8_t kind, std::int32_t)
{
    if (kind == EditMessage::Removing && FModel && objectId == FModel->GetId())
        NotifyEditSinks(objectId, objectType, FormEvent::Close, EditState::Removed, 0);
}

void TQuilEditObject::Notify(const GUID& objectId, const GUID& ownerId, const GUID& transactionId,
                             std::int32_t objectType, std::uint8_t kind, std::int32_t parameter)
{
    if (FModel)
        FModel->DispatchObjectMessage(GetId(), objectId, ownerId, transactionId, objectType, kind, parameter);
}

// --- forms ---

std::uint32_t TQuilEditObject::ConnectNotifySink(IQuilEditObjectEvents* sink)
{
    std::uint32_t cookie = 0;
    if (!sink || FEventsPoint->Advise(sink, cookie) != S_OK) return 0;
    return cookie;
}

void TQuilEditObject::DisconnectNotifySink(std::uint32_t cookie)
{
    FEventsPoint->Unadvise(cookie);
}

std::vector<com::Ptr<IConnectionPoint>> TQuilEditObject::EnumConnectionPoints()
{
    return FConnectionPoints.EnumConnectionPoints();
}

HRESULT TQuilEditObject::FindConnectionPoint(const IID& iid, com::Ptr<IConnectionPoint>& point)
{
    return FConnectionPoints.FindConnectionPoint(iid, point);
}

void TQuilEditObject::NotifyEditSinks(const GUID& objectId, std::int32_t objectType, std::uint8_t code,
                                      std::uint8_t editState, std::int32_t parameter)
{
    FEventsPoint->ForEach([&](IQuilEditObjectEvents* sink) {
        sink->OnEditObjectEvent(objectId, objectType, code, editState, parameter);
    });
}

// --- locks ---

void TQuilEditObject::LockObject(const GUID& objectId, std::uint8_t mode)
{
    if (!FLockManager) return;
    FLockManager->LockObject(objectId, GetId(), GUID(), mode);
    if (!FOwnLocks.contains(objectId)) FOwnLocks.insert(objectId, mode);
}

void TQuilEditObject::UnlockObject(const GUID& objectId)
{
    if (FLockManager) FLockManager->UnlockObject(objectId, GetId());
    FOwnLocks.remove(objectId);
}

std::uint8_t TQuilEditObject::OwnLockMode(const GUID& objectId) const
{
    return FOwnLocks.value(objectId, 0);
}

void TQuilEditObject::ReleaseOwnLocks()
{
    const auto ids = FOwnLocks.keys();
    for (const QUuid& id : ids)
        UnlockObject(id);
}

void TQuilEditObject::RemoveLinkLock(const GUID& objectId, const GUID& ownerId)
{
    if (FLockManager) FLockManager->UnlockLink(objectId, ownerId, GetId());
}

bool TQuilEditObject::IsLockedOrModelLocked(const GUID& objectId)
{
    return FLockManager && FLockManager->IsObjectLocked(objectId);
}

bool TQuilEditObject::ModelIsLocked()
{
    return FLockManager && FLockManager->IsModelReserved();
}

// --- the model ---

com::Ptr<IQuilBaseEditable> TQuilEditObject::GetModel()
{
    return com::Query<IQuilBaseEditable>(FModel);
}

com::Ptr<IHistoryManager> TQuilEditObject::GetHistoryManager()
{
    const auto internal = com::Query<_IQuilBaseInternal>(FModel);
    return internal ? internal->GetHistoryManager() : nullptr;
}

QString TQuilEditObject::GetNewObjectClassName()
{
    const auto provider = com::Query<IModelDefProvider>(FModel);
    const auto definition = provider ? provider->GetModelDef() : nullptr;
    return QStringLiteral("*") + (definition ? QString::fromLatin1(definition->GetAbbrev()) : QString());
}

// --- abstract operations ---

com::Ptr<IQuilBaseEditable> TQuilEditObject::AddNewItem(bool)
{
    throw EQuilInternalException(QStringLiteral("Abstract Error"));
}

com::Ptr<IQuilBase> TQuilEditObject::CreateEditProxy(IQuilBase*)
{
    throw EQuilInternalException(QStringLiteral("Abstract Error"));
}

std::int32_t TQuilEditObject::MoveItemBy(const GUID&, std::int32_t, std::int32_t)
{
    throw EQuilInternalException(QStringLiteral("Abstract Error"));
}

com::Ptr<IQuilBaseEditable> TQuilEditObject::CreateItem(IQuilBase*, const QByteArray&, bool)
{
    throw EQuilInternalException(QStringLiteral("Abstract Error"));
}

void TQuilEditObject::AssignObject(IQuilBaseEditable* target, IQuilBase* source)
{
    if (target && source) target->AssignProperties(source);
}

void TQuilEditObject::RaiseEditError(const QString& text, const QString& details)
{
    throw EQuilInternalException(text, details, kEditFrameworkErrorCode);
}

void TQuilEditObject::ShowMessage(const QString& text, bool error)
{
    rtl::Ui().MessageDlg({text, error ? rtl::MsgDlgType::Error : rtl::MsgDlgType::Warning, rtl::mbOK});
}

// --- commit, cancel, close ---

void TQuilEditObject::Commit()
{
    const GUID transaction = com::CreateGuid();
    TRestorePoint point = SaveRestorePoint();
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitBegins, 0);
    try {
        BeforeCommit(transaction);
        CommitChanges(transaction);
        AfterCommit(transaction);
    } catch (...) {
        RollBack(transaction, point);
        Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitEnds, 0);
        throw;
    }
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitEnds, 0);
}

void TQuilEditObject::CommitOnPoolThread()
{
    // The commit touches the model, its history and the forms: it stays on the model's thread.
    Commit();
}

void TQuilEditObject::AfterCommit(const GUID&)
{
    if (FModel) FModel->SetStateFlag(1);
}

void TQuilEditObject::Cancel()
{
    FOpen = false;
}

void TQuilEditObject::Close()
{
    if (FOpen) Cancel();
    DisconnectFromModel();
}

// --- the undo step and the rollback of a failed commit ---

void TQuilEditObject::BeginUndoStep()
{
    if (FStepBegun) return;
    const auto history = GetHistoryManager();
    if (!history) return;
    FStepJoined = history->IsRecording();
    FSnapshotBeforeStep = history->GetCurrentSnapshot();
    history->BeginStep(GetId(), GetCommandCaption());
    FStepBegun = true;
}

void TQuilEditObject::EndUndoStep()
{
    if (!FStepBegun) return;
    FStepBegun = false;
    FSnapshotBeforeStep = nullptr;
    if (const auto history = GetHistoryManager()) history->EndStep();
}

void TQuilEditObject::UndoOwnStep(const GUID& transactionId)
{
    if (!FStepBegun) return;
    FStepBegun = false;
    const auto before = FSnapshotBeforeStep;
    FSnapshotBeforeStep = nullptr;
    const auto history = GetHistoryManager();
    if (!history) return;
    // A joined step belongs to the edit object that opened it; that one rolls back the whole.
    if (FStepJoined) {
        history->EndStep();
        return;
    }
    const auto snapshot = history->GetCurrentSnapshot();
    if (history->IsRecording() && snapshot && snapshot != before) {
        const bool busy = history->IsBusy();
        history->SetBusy(true);
        try {
            snapshot->UndoSnapshot(FModel ? FModel->GetMessageSender().get() : nullptr, transactionId,
                                   GUID());
        } catch (...) {
            history->SetBusy(busy);
            history->CancelStep();
            throw;
        }
        history->SetBusy(busy);
    }
    history->CancelStep();
}

void TQuilEditObject::AddListItems(std::vector<com::Ptr<IQuilBaseEditable>>& items, IQuilList* list)
{
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (auto item = EditableAt(list, i)) items.push_back(std::move(item));
}

TQuilEditObject::TRestorePoint TQuilEditObject::SaveRestorePoint()
{
    TRestorePoint point;
    point.Open = FOpen;
    std::vector<com::Ptr<IQuilBaseEditable>> items;
    CollectWorkingItems(items);
    for (auto& item : items) {
        const std::uint8_t state = item->GetEditState();
        point.States.emplace_back(std::move(item), state);
    }
    point.Locks = FOwnLocks;
    SaveCommitState();
    return point;
}

void TQuilEditObject::RollBack(const GUID& transactionId, TRestorePoint& point)
{
    FRollingBack = true;
    try {
        UndoOwnStep(transactionId);
    } catch (const std::exception& error) {
        if (GlobalLog.get())
            GlobalLog->AddMessage(QStringLiteral("The failed commit could not be rolled back."),
                                  QString::fromUtf8(error.what()), 0, 4, 0, false);
    }
    FRollingBack = false;
    for (const auto& [item, state] : point.States)
        item->SetEditState(state);
    for (const QUuid& id : FOwnLocks.keys())
        if (point.Locks.value(id, 0) != FOwnLocks.value(id)) UnlockObject(id);
    for (auto it = point.Locks.cbegin(); it != point.Locks.cend(); ++it)
        if (!FOwnLocks.contains(it.key())) LockObject(it.key(), it.value());
    FOpen = point.Open;
    RestoreCommitState();
}

// --- working lists ---

void TQuilEditObject::CloneListItems(IQuilList* originalList, IQuilList* workingList, std::int32_t)
{
    if (!workingList) return;
    workingList->Clear();
    for (int i = 0; originalList && i < originalList->GetCount(); ++i) {
        const auto original = EditableAt(originalList, i);
        if (!original) continue;
        const auto copy = com::Query<IQuilBaseEditable>(original->Clone());
        if (!copy) continue;
        copy->SetId(original->GetId());
        if (IsLockedOrModelLocked(original->GetId())) copy->SetEditState(EditState::ReadOnly);
        workingList->Add(copy.get());
    }
}

void TQuilEditObject::CancelListItem(const GUID& id, IQuilList* originalList, IQuilList* workingList)
{
    const auto item = EditableById(workingList, id);
    if (!item) return;
    const auto original = BaseById(originalList, id);
    if (!original) RaiseEditError(kModifiedNotFound, QStringLiteral("Error during Cancel operation."));
    AssignObject(item.get(), original.get());
    item->SetEditState(EditState::Unchanged);
}

void TQuilEditObject::CancelListItems(const GUID& transactionId, IQuilList* workingList)
{
    for (int i = workingList ? workingList->GetCount() - 1 : -1; i >= 0; --i) {
        const auto item = EditableAt(workingList, i);
        if (!item) continue;
        const std::uint8_t state = item->GetEditState();
        if (state != EditState::Modified && state != EditState::Deleted) continue;
        UnlockObject(item->GetId());
        Notify(item->GetId(), GUID(), transactionId, item->GetObjectType(), EditMessage::Cancelled, 0);
    }
}

void TQuilEditObject::ApplyItemOrder(IQuilList* workingList, IQuilList* originalList)
{
    if (!workingList || !originalList) return;
    QHash<QUuid, com::Ptr<IQuilBase>> index;
    const bool hashed = originalList->GetCount() >= kHashedOrderThreshold;
    if (hashed)
        for (int i = 0; i < originalList->GetCount(); ++i)
            if (const auto original = BaseAt(originalList, i)) index.insert(original->GetId(), original);
    for (int i = 0; i < workingList->GetCount(); ++i) {
        const auto item = EditableAt(workingList, i);
        if (!item) continue;
        const std::uint8_t state = item->GetEditState();
        if (state != EditState::Unchanged && state != EditState::Modified) continue;
        const auto original = hashed ? index.value(item->GetId()) : BaseById(originalList, item->GetId());
        if (!original) continue;
        original->BeforeChange(2);
        original->SetOrdinal(item->GetOrdinal());
    }
    originalList->Sort();
}

void TQuilEditObject::CommitNestedList(IQuilBase* owner, const GUID& transactionId, IQuilList* originalList,
                                       IQuilList* workingList)
{
    if (!owner || !workingList) return;
    const GUID ownerId = owner->GetId();
    for (int i = 0; i < workingList->GetCount(); ++i) {
        const auto item = EditableAt(workingList, i);
        if (!item) continue;
        const std::int32_t type = item->GetObjectType();
        switch (item->GetEditState()) {
        case EditState::New: {
            const auto child = owner->CreateNewObjectInternal(type, true, false);
            if (!child) break;
            const auto editable = com::Query<IQuilBaseEditable>(child);
            AssignObject(editable.get(), com::Query<IQuilBase>(item).get());
            // A new original belongs to the model: it records its later changes.
            if (const auto internal = com::Query<_IQuilBaseInternal>(child)) internal->SetTempObj(false);
            child->BeforeChange(1);
            item->SetEditState(EditState::Unchanged);
            if (originalList) originalList->Add(child.get());
            child->NotifyRootKind(EditMessage::Added);
            Notify(child->GetId(), ownerId, transactionId, type, EditMessage::Added, 0);
            break;
        }
        case EditState::Modified: {
            const auto original = EditableById(originalList, item->GetId());
            if (!original) break;
            if (const auto base = com::Query<IQuilBase>(original)) base->BeforeChange(2);
            original->AssignFrom(com::Query<IQuilBase>(item).get());
            item->SetEditState(EditState::Unchanged);
            UnlockObject(item->GetId());
            if (const auto base = com::Query<IQuilBase>(original))
                base->NotifyRootKind(EditMessage::Modified);
            Notify(item->GetId(), ownerId, transactionId, type, EditMessage::Modified, 0);
            break;
        }
        case EditState::Deleted: {
            const auto original = BaseById(originalList, item->GetId());
            if (!original) break;
            original->Delete();
            item->MarkRemoved();
            Notify(item->GetId(), ownerId, transactionId, type, EditMessage::Deleted, 0);
            break;
        }
        default:
            break;
        }
    }
}

void TQuilEditObject::ApplyAddedAndDeletedItems(IQuilBase* owner, const GUID& transactionId,
                                                IQuilList* availableObjects, IQuilList* originalLinkList,
                                                IQuilList* workingLinkList)
{
    const auto ownerEditable = com::Query<IQuilBaseEditable>(owner);
    if (!ownerEditable || !workingLinkList) return;
    const GUID ownerId = owner->GetId();
    const auto isLinked = [&](const GUID& id) {
        return originalLinkList && originalLinkList->IndexOfId(id) >= 0;
    };
    for (int i = 0; i < workingLinkList->GetCount(); ++i) {
        const auto item = EditableAt(workingLinkList, i);
        if (!item) continue;
        const GUID id = item->GetId();
        const std::int32_t type = item->GetObjectType();
        const auto object = BaseById(availableObjects, id);
        const auto notFound = [&](const QString& what) {
            RaiseEditError(what + QStringLiteral(" object has not been found!"),
                           what + QStringLiteral(" object ") + item->GetName() +
                               QStringLiteral(" has not been found in Original List."));
        };
        switch (item->GetEditState()) {
        case EditState::Unchanged:
            if (item->GetLinkState() == LinkState::ToAdd) {
                if (object && !isLinked(id)) {
                    ownerEditable->AddLink(object.get(), true);
                    item->SetLinkState(LinkState::Added);
                    RemoveLinkLock(id, ownerId);
                    Notify(id, ownerId, transactionId, type, EditMessage::LinkAdded, 0);
                }
            } else if (item->GetLinkState() == LinkState::ToRemove) {
                if (object && isLinked(id)) {
                    ownerEditable->RemoveLink(object.get(), true);
                    item->SetLinkState(LinkState::Removed);
                    RemoveLinkLock(id, ownerId);
                    Notify(id, ownerId, transactionId, type, EditMessage::LinkRemoved, 0);
                }
            }
            break;
        case EditState::New:
            if (!object) notFound(QStringLiteral("Added"));
            if (!isLinked(id)) owner->LinkObject(object.get(), QByteArray(), 0);
            Notify(id, ownerId, transactionId, type, EditMessage::LinkAdded, 0);
            break;
        case EditState::Deleted:
            if (!object) notFound(QStringLiteral("Deleted"));
            if (isLinked(id)) owner->RemoveObjectLink(object.get(), 0);
            item->SetEditState(EditState::ReadOnly);
            Notify(id, ownerId, transactionId, type, EditMessage::LinkRemoved, 0);
            break;
        default:
            break;
        }
        if (FLockManager && FLockManager->IsLinkLockedBy(id, ownerId, GetId())) {
            ShowMessage(QStringLiteral("Error"), false);
            RemoveLinkLock(id, ownerId);
        }
    }
}

void TQuilEditObject::LinkListItem(IQuilBase* owner, const GUID& transactionId, IQuilList* list,
                                   IQuilBase* fallbackItem, IQuilBase* item)
{
    if (!owner) return;
    const GUID id = item ? item->GetId() : GUID();
    const auto found = BaseById(list, id);
    IQuilBase* typeSource = found ? found.get() : (fallbackItem ? fallbackItem : item);
    if (!typeSource) return;
    const std::int32_t type = typeSource->GetObjectType();
    if (const auto editable = com::Query<IQuilBaseEditable>(owner)) {
        if (found)
            editable->AddLink(found.get(), true);
        else
            editable->LinkObjectIntf(nullptr, QByteArray(), type);
    }
    Notify(found ? found->GetId() : GUID(), owner->GetId(), transactionId, type, EditMessage::LinkAdded, 0);
}

// --- following the model ---

void TQuilEditObject::MapNestedListMessage(const GUID& sender, const GUID& objectId, IQuilList* originalList,
                                           IQuilList* workingList, std::int32_t objectType, std::uint8_t kind,
                                           std::int32_t parameter)
{
    const auto event = [&](std::uint8_t code) { NotifyEditSinks(objectId, objectType, code, 0, 0); };
    if (sender == GetId()) {
        if (const std::uint8_t code = OwnListEvent(kind); code != kNoEvent) event(code);
        return;
    }
    const auto item = EditableById(workingList, objectId);
    switch (kind) {
    case EditMessage::Opened:
        if (item) item->MarkDiscarded();
        event(FormEvent::ModifiedElsewhere);
        break;
    case EditMessage::NestedDeleted:
        if (item) item->MarkDiscarded();
        event(FormEvent::RemovedElsewhere);
        break;
    case EditMessage::Added: {
        const auto original = BaseById(originalList, objectId);
        if (!original) break;
        com::Ptr<IQuilBaseEditable> target = item;
        if (!target) target = FindWrapperItem(original.get(), workingList);
        if (!target) {
            const auto owner = original->GetOwner();
            target = owner ? com::Query<IQuilBaseEditable>(owner->CreateNewObjectByFactory(
                                 objectType, original->AsObject()->GetScriptClassNameA(), true, false))
                           : nullptr;
            if (!target) break;
            target->SetId(objectId);
            OnWorkingItemCreated(target.get());
            workingList->Add(target.get());
        }
        target->SetEditState(EditState::Unchanged);
        target->AssignFrom(original.get());
        AfterAssignObject(original.get(), target.get());
        event(FormEvent::AddedElsewhere);
        break;
    }
    case EditMessage::Deleted:
    case EditMessage::Removing:
        if (item) item->MarkRemoved();
        event(FormEvent::RemovedElsewhere);
        break;
    case EditMessage::Modified: {
        const auto original = BaseById(originalList, objectId);
        if (!original) break;
        if (!item)
            RaiseEditError(kModifiedNotFound, QStringLiteral("Temp object ") + original->GetName() +
                                                  QStringLiteral(" is not available."));
        if (item->GetEditState() == EditState::Deleted) break;
        item->AssignFrom(original.get());
        AfterAssignObject(original.get(), item.get());
        item->SetEditState(EditState::Unchanged);
        event(FormEvent::ModifiedElsewhere);
        break;
    }
    case EditMessage::Cancelled:
        CancelListItem(objectId, originalList, workingList);
        event(FormEvent::Cancelled);
        break;
    default:
        break;
    }
    (void)parameter;
}

void TQuilEditObject::MapListMessage(const GUID&, const GUID& objectId, std::int32_t objectType,
                                     std::uint8_t kind, std::int32_t)
{
    switch (kind) {
    case EditMessage::Added:
        NotifyEditSinks(objectId, objectType, FormEvent::AddedElsewhere, 0, 0);
        break;
    case EditMessage::Deleted:
    case EditMessage::Removing:
        NotifyEditSinks(objectId, objectType, FormEvent::RemovedElsewhere, 0, 0);
        break;
    case EditMessage::Modified:
        NotifyEditSinks(objectId, objectType, FormEvent::ModifiedElsewhere, 0, 0);
        break;
    default:
        break;
    }
}

void TQuilEditObject::MapReferenceListMessage(const GUID& sender, const GUID& objectId,
                                              IQuilList* originalList, IQuilList* workingList,
                                              std::int32_t objectType, std::uint8_t kind, std::int32_t)
{
    const auto event = [&](std::uint8_t code) { NotifyEditSinks(objectId, objectType, code, 0, 0); };
    if (sender == GetId()) {
        if (const std::uint8_t code = OwnListEvent(kind); code != kNoEvent) event(code);
        return;
    }
    switch (kind) {
    case EditMessage::ObjectChanged:
        event(FormEvent::AddedElsewhere);
        break;
    case EditMessage::Opened:
    case EditMessage::Modified:
        event(FormEvent::ModifiedElsewhere);
        break;
    case EditMessage::NestedDeleted:
        event(FormEvent::RemovedElsewhere);
        break;
    case EditMessage::Added:
        if (const auto object = originalList ? originalList->GetById(objectId) : nullptr)
            if (workingList) workingList->Add(object.get());
        event(FormEvent::AddedElsewhere);
        break;
    case EditMessage::Deleted:
        if (workingList) {
            const int index = workingList->IndexOfId(objectId);
            if (index >= 0) workingList->Delete(index);
        }
        event(FormEvent::RemovedElsewhere);
        break;
    case EditMessage::Cancelled:
        event(FormEvent::Cancelled);
        break;
    default:
        break;
    }
}

void TQuilEditObject::MapLinkListMessage(const GUID& sender, const GUID& objectId, IQuilList* originalList,
                                         IQuilList* workingList, const TCreateItemCallback& create,
                                         std::int32_t objectType, std::uint8_t kind, std::int32_t)
{
    const auto item = EditableById(workingList, objectId);
    if (sender == GetId()) {
        const auto event = [&](std::uint8_t code, std::uint8_t state) {
            NotifyEditSinks(objectId, objectType, code, state, 0);
        };
        switch (kind) {
        case EditMessage::Deleted:
        case EditMessage::LinkRemoved:
            event(FormEvent::ItemRemoved, EditState::Removed);
            break;
        case EditMessage::Modified:
            event(FormEvent::ItemChanged, EditState::Modified);
            break;
        case EditMessage::LinkAdded:
            event(FormEvent::ItemAdded, EditState::New);
            break;
        default:
            break;
        }
        return;
    }
    const auto objectOf = [&]() -> com::Ptr<IQuilBase> {
        if (originalList) return BaseById(originalList, objectId);
        return FModel ? FModel->FindObjectById(objectId) : nullptr;
    };
    switch (kind) {
    case EditMessage::NestedDeleted:
        if (item) item->MarkDiscarded();
        NotifyEditSinks(objectId, objectType, FormEvent::RemovedElsewhere, 0, 0);
        break;
    case EditMessage::Added: {
        const auto object = objectOf();
        if (object && !item && workingList) {
            com::Ptr<IQuilBaseEditable> copy;
            if (create) {
                copy = create(object->AsObject()->GetScriptClassNameA());
            } else if (const auto owner = object->GetOwner()) {
                copy = com::Query<IQuilBaseEditable>(owner->CreateNewObjectByFactory(
                    object->GetObjectType(), object->AsObject()->GetScriptClassNameA(), true, false));
            }
            if (copy) {
                copy->AssignFrom(object.get());
                copy->SetId(objectId);
                copy->SetEditState(EditState::Unchanged);
                copy->SetLinkState(LinkState::Removed);
                workingList->Add(copy.get());
            }
        }
        NotifyEditSinks(objectId, objectType, FormEvent::AddedElsewhere, 0, 0);
        break;
    }
    case EditMessage::Deleted:
    case EditMessage::Removing:
        if (item) item->MarkRemoved();
        NotifyEditSinks(objectId, objectType, FormEvent::RemovedElsewhere, 0, 0);
        break;
    case EditMessage::Modified:
        if (const auto object = objectOf(); object && item) item->AssignFrom(object.get());
        NotifyEditSinks(objectId, objectType, FormEvent::ModifiedElsewhere, 0, 0);
        break;
    case EditMessage::Cancelled:
        CancelListItem(objectId, originalList, workingList);
        break;
    default:
        break;
    }
}

void TQuilEditObject::MapLinkAddedMessage(const GUID& sender, const GUID& objectId,
                                          IQuilList* availableObjects, IQuilList* checkList,
                                          IQuilList* targetList, const TCreateItemCallback& create,
                                          std::int32_t objectType, std::uint8_t kind, std::int32_t)
{
    if (kind != EditMessage::LinkAdded || sender == GetId()) return;
    const auto object = BaseById(availableObjects, objectId);
    if (!object)
        RaiseEditError(QStringLiteral("Added object has not been found!"),
                       QStringLiteral("Added object has not been found in Original List. ") +
                           (availableObjects ? availableObjects->GetName() : QString()) +
                           QStringLiteral("."));
    if (checkList && checkList->IndexOfId(objectId) >= 0 && create && targetList) {
        if (const auto copy = create(object->AsObject()->GetScriptClassNameA())) {
            AssignObject(copy.get(), object.get());
            copy->SetEditState(EditState::ReadOnly);
            targetList->Add(copy.get());
        }
    }
    NotifyEditSinks(objectId, objectType, FormEvent::AddedElsewhere, 0, 0);
}

#include "editing/physical/UserGroupRelationEditObject.h"

#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "editing/objects/EditListOperations.h"
#include "editing/physical/MembershipWalk.h"
#include "editing/physical/StatusedQuilBaseCore.h"
#include "editing/physical/UserGroupRelationEditObjectManager.h"
#include "editing/physical/UserRightCommitNestedObjectList.h"
#include "model/Base.h"
#include "model/Category.h"
#include "model/common/ToDo.h"
#include "physical/PERIntf.h"
#include "physical/PERUserIntf.h"
#include "platform/com/Guid.h"

const QString kUserGroupCycleMessage =
    QStringLiteral("Adding user groups creates cycle therefore the user groups will be removed:\r");

namespace {

constexpr std::int32_t kUserType = 1015;
constexpr std::int32_t kGroupType = 1017;
constexpr std::int32_t kGrantType = 1020;
// The parameter of the messages about related locks and of users-and-groups batches.
constexpr std::int32_t kRelatedLock = 1;
constexpr std::int32_t kUsersBatch = 117;
// The notification kind of the grants of users and groups.
constexpr std::int32_t kUserGrantsKind = 4;

com::Ptr<IStatusedQuilBaseCore> EntryAt(IQuilList* list, int index)
{
    return com::Query<IStatusedQuilBaseCore>(list->Get(index));
}

GUID OwnerIdOf(IQuilBase* object)
{
    const auto owner = object ? object->GetOwner() : nullptr;
    return owner ? owner->GetId() : GUID();
}

QString CaptionOf(IQuilBase* object)
{
    const auto caption = com::Query<ICaptionSupport>(object);
    return caption ? caption->GetCaption() : object->GetName();
}

void ReleaseTreeOf(IUnknown* item)
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(item)) internal->ReleaseTree();
}

} // namespace

// ---- TUserGroupRelationEditObject ----------------------------------------------------------------

TUserGroupRelationEditObject::TUserGroupRelationEditObject(IQuilBase* original, IQuilBase* owner,
                                                           IQuilList* objectList)
    : TQuilEditNavigableSingleObject(original, owner, objectList),
      FUserModel(original ? original->GetRoot() : (owner ? owner->GetRoot() : nullptr)),
      FPermissions(Create<TQuilList>().get()), FToDoItems(Create<TQuilList>().get())
{
    FSides[kParents] = {Create<TQuilList>().get(), Create<TQuilList>().get(), true, kGroupType};
    RegisterNestedList(QStringLiteral("OwnInstanceUserGroupRelations"), FPermissions.get(), true);
}

TUserGroupRelationEditObject::~TUserGroupRelationEditObject()
{
    for (auto& side : FSides)
        if (side.Used()) ReleaseItemTrees(side.Candidates.get());
    ReleaseItemTrees(FPermissions.get());
    ReleaseItemTrees(FToDoItems.get());
}

void* TUserGroupRelationEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUserGroupRelationManipulation, IToDoItemsOwnerEditObject,
                                     IUserGroupRelationEditObject>(this, iid))
        return p;
    return TQuilEditNavigableSingleObject::GetInterface(iid);
}

com::Ptr<IUserGroupRelation> TUserGroupRelationEditObject::EditedRelation()
{
    return com::Query<IUserGroupRelation>(FOriginal);
}

com::Ptr<IQuilList> TUserGroupRelationEditObject::GetModelUserGroups()
{
    const auto model = com::Query<IPERUserRightsModel>(FUserModel);
    return model ? model->GetUserGroups() : nullptr;
}

com::Ptr<IQuilList> TUserGroupRelationEditObject::ModelListOf(TSideKind side)
{
    const auto model = com::Query<IPERUserRightsModel>(FUserModel);
    if (!model) return nullptr;
    return FSides[side].ItemType == kUserType ? model->GetUsers() : model->GetUserGroups();
}

com::Ptr<IQuilList> TUserGroupRelationEditObject::TargetOf(TSideKind side)
{
    const auto relation = EditedRelation();
    if (!relation) return nullptr;
    return FSides[side].Upwards ? relation->GetParents() : relation->GetChildren();
}

com::Ptr<IQuilList> TUserGroupRelationEditObject::OriginalGrants()
{
    const auto relation = EditedRelation();
    return relation ? relation->GetOwnInstanceUserGroupRelations() : nullptr;
}

com::Ptr<IQuilList> TUserGroupRelationEditObject::ModelToDoItems()
{
    const auto holder = com::Query<IToDoItemsHolder>(FModel);
    return holder ? holder->GetToDoItems() : nullptr;
}

void TUserGroupRelationEditObject::SendFormEvent(const GUID& id, std::int32_t type, std::uint8_t code,
                                                 std::uint8_t state)
{
    if (!InBatch()) NotifyEditSinks(id, type, code, state, 0);
}

// --- entries and candidates ---

int TUserGroupRelationEditObject::EntryIndex(TSideKind side, const GUID& id)
{
    const auto& entries = FSides[side].Entries;
    return entries ? entries->IndexOfId(id) : -1;
}

com::Ptr<IStatusedQuilBaseCore> TUserGroupRelationEditObject::EntryOf(TSideKind side, const GUID& id)
{
    const int index = EntryIndex(side, id);
    return index >= 0 ? EntryAt(FSides[side].Entries.get(), index) : nullptr;
}

void TUserGroupRelationEditObject::RemoveCandidate(TSideKind side, const GUID& id)
{
    const auto& candidates = FSides[side].Candidates;
    const int index = candidates ? candidates->IndexOfId(id) : -1;
    if (index < 0) return;
    const auto item = candidates->Get(index);
    candidates->Delete(index);
    ReleaseTreeOf(item.get());
}

void TUserGroupRelationEditObject::AddCandidate(TSideKind side, IQuilBase* object)
{
    const auto& candidates = FSides[side].Candidates;
    if (!object || !candidates || candidates->IndexOfId(object->GetId()) >= 0) return;
    const auto source = com::Query<IQuilBaseEditable>(object);
    const auto copy = source ? com::Query<IQuilBaseEditable>(source->Clone()) : nullptr;
    if (!copy) return;
    copy->SetId(object->GetId());
    const GUID id = object->GetId();
    if ((IsLockedOrModelLocked(id) && OwnLockMode(id) == 0) || ModelIsLocked())
        copy->SetEditState(EditState::ReadOnly);
    candidates->Add(copy.get());
}

void TUserGroupRelationEditObject::MarkUnavailable(TSideKind side, const GUID& id)
{
    if (!FSides[side].Used()) return;
    const auto& locks = FSides[side].Upwards ? FAncestorLocks : FDescendantLocks;
    if (locks.contains(id)) return;
    if (const auto candidate = EditableById(FSides[side].Candidates.get(), id))
        candidate->SetEditState(EditState::ReadOnly);
    if (const auto entry = EntryOf(side, id); entry && entry->GetStatus() == MembershipStatus::Unchanged)
        entry->SetStatus(MembershipStatus::Unavailable);
}

bool TUserGroupRelationEditObject::ExcludedByHierarchy(TSideKind side, IQuilBase* object)
{
    const auto relation = EditedRelation();
    if (!relation || !object) return true;
    // A parent may not be the edited object or lie below it; a member may not lie above it.
    return FSides[side].Upwards ? relation->IsAncestorOf(object) : relation->IsDescendantOf(object);
}

void TUserGroupRelationEditObject::FillSide(TSideKind side)
{
    auto& s = FSides[side];
    if (!s.Used()) return;
    s.Entries->Clear();
    ReleaseItemTrees(s.Candidates.get());
    const auto& locks = s.Upwards ? FAncestorLocks : FDescendantLocks;
    const auto target = TargetOf(side);
    for (int i = 0; target && i < target->GetCount(); ++i) {
        const auto object = BaseAt(target.get(), i);
        if (!object || object->GetObjectType() != s.ItemType) continue;
        const GUID id = object->GetId();
        const bool heldElsewhere = !locks.contains(id) && IsLockedOrModelLocked(id) && OwnLockMode(id) == 0;
        s.Entries->Add(static_cast<IStatusedQuilBaseCore*>(
            Create<TStatusedQuilBaseCore>(
                id, OwnerIdOf(object.get()), object->GetName(), CaptionOf(object.get()),
                heldElsewhere ? MembershipStatus::Unavailable : MembershipStatus::Unchanged)
                .get()));
    }
    const auto all = ModelListOf(side);
    for (int i = 0; all && i < all->GetCount(); ++i) {
        const auto object = BaseAt(all.get(), i);
        if (!object || EntryIndex(side, object->GetId()) >= 0) continue;
        if (ExcludedByHierarchy(side, object.get())) continue;
        AddCandidate(side, object.get());
    }
}

void TUserGroupRelationEditObject::FillAllSides()
{
    for (int side = kParents; side <= kMemberUsers; ++side)
        FillSide(static_cast<TSideKind>(side));
}

void TUserGroupRelationEditObject::CloneWorkingLists()
{
    ReleaseItemTrees(FPermissions.get());
    CloneListItems(OriginalGrants().get(), FPermissions.get(), 0);
    ReleaseItemTrees(FToDoItems.get());
    CloneListItems(TToDoItemEditObjectManager::ToDoItemsOf(com::Query<IQuilBase>(FOriginal).get()).get(),
                   FToDoItems.get(), 0);
}

void TUserGroupRelationEditObject::InitializeEdit()
{
    TQuilEditNavigableSingleObject::InitializeEdit();
    FillAllSides();
    CloneWorkingLists();
}

// --- locks ---

void TUserGroupRelationEditObject::LockRelated(IQuilBase* start, bool upwards, bool includeStart,
                                               const GUID& transactionId)
{
    auto& locks = upwards ? FAncestorLocks : FDescendantLocks;
    const GUID edited = FOriginal ? FOriginal->GetId() : GUID();
    ForEachRelated(start, upwards, includeStart, edited, [&](IQuilBase* object) {
        const GUID id = object->GetId();
        if (locks.contains(id)) return;
        locks << id;
        LockObject(id, LockMode::Opened);
        Notify(id, OwnerIdOf(object), transactionId, object->GetObjectType(), EditMessage::Opened,
               kRelatedLock);
    });
}

void TUserGroupRelationEditObject::ReleaseRelatedLocks()
{
    if (FDescendantLocks.isEmpty() && FAncestorLocks.isEmpty()) return;
    const GUID transaction = com::CreateGuid();
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitBegins, 0);
    const GUID modelId = FModel ? FModel->GetId() : GUID();
    for (auto* locks : {&FDescendantLocks, &FAncestorLocks}) {
        while (!locks->isEmpty()) {
            const GUID id = locks->takeLast();
            const auto object = FindRelatedObject(id);
            // An object locked both as ancestor and descendant (a cycle in a file) is released once.
            if (!FAncestorLocks.contains(id) && !FDescendantLocks.contains(id)) UnlockObject(id);
            if (!object) continue;
            if (const auto editable = com::Query<IQuilBaseEditable>(object))
                editable->SetEditState(EditState::Unchanged);
            Notify(id, modelId, transaction, object->GetObjectType(), EditMessage::Modified, 0);
        }
    }
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitEnds, 0);
    if (FWorkingCopy) SendFormEvent(FWorkingCopy->GetId(), GetObjectType(), FormEvent::ItemChanged);
}

void TUserGroupRelationEditObject::OpenWithRelatedLocks()
{
    TQuilEditNavigableSingleObject::Open();
    if (!FOpen) return;
    const auto original = com::Query<IQuilBase>(FOriginal);
    FBatchId = com::CreateGuid();
    BeginUsersBatch(FBatchId);
    LockAncestors(original.get(), FBatchId);
    LockDescendants(original.get(), FBatchId);
    EndUsersBatch(FBatchId);
}

void TUserGroupRelationEditObject::BeginUsersBatch(const GUID& batchId)
{
    if (!FWorkingCopy) return;
    Notify(FWorkingCopy->GetId(), GetOwnerId(), batchId, FWorkingCopy->GetObjectType(),
           EditMessage::CommitBegins, kUsersBatch);
}

void TUserGroupRelationEditObject::EndUsersBatch(const GUID& batchId)
{
    if (!FWorkingCopy) return;
    Notify(FWorkingCopy->GetId(), GetOwnerId(), batchId, FWorkingCopy->GetObjectType(),
           EditMessage::CommitEnds, kUsersBatch);
}

// --- adding and removing memberships ---

com::Ptr<IQuilBase> TUserGroupRelationEditObject::FindRelatedObject(const GUID& id)
{
    return BaseById(GetModelUserGroups().get(), id);
}

void TUserGroupRelationEditObject::AddToSide(TSideKind side, const GUID& id)
{
    auto& s = FSides[side];
    if (!s.Used()) return;
    if (const auto entry = EntryOf(side, id)) {
        // Taken back after a removal in this dialog.
        entry->SetStatus(MembershipStatus::Unchanged);
        RemoveCandidate(side, id);
        return;
    }
    const auto object = BaseById(ModelListOf(side).get(), id);
    // Only an object of the model can become a member; the lock walk needs it.
    if (!object || ExcludedByHierarchy(side, object.get())) return;
    const GUID transaction = com::CreateGuid();
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitBegins, 0);
    LockRelated(object.get(), s.Upwards, true, transaction);
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitEnds, 0);
    s.Entries->Add(static_cast<IStatusedQuilBaseCore*>(
        Create<TStatusedQuilBaseCore>(id, OwnerIdOf(object.get()), object->GetName(), CaptionOf(object.get()),
                                      MembershipStatus::Added)
            .get()));
    RemoveCandidate(side, id);
    EnsureOpen();
}

void TUserGroupRelationEditObject::RemoveFromSide(TSideKind side, const GUID& id)
{
    auto& s = FSides[side];
    if (!s.Used()) return;
    const int index = EntryIndex(side, id);
    if (index < 0) return;
    const auto entry = EntryAt(s.Entries.get(), index);
    if (entry->GetStatus() == MembershipStatus::Added)
        s.Entries->Delete(index);
    else
        entry->SetStatus(MembershipStatus::Removed);
    if (const auto object = BaseById(ModelListOf(side).get(), id)) AddCandidate(side, object.get());
    EnsureOpen();
}

void TUserGroupRelationEditObject::AddParentGroup(const GUID& id)
{
    AddToSide(kParents, id);
}

void TUserGroupRelationEditObject::RemoveParentGroup(const GUID& id)
{
    RemoveFromSide(kParents, id);
}

void TUserGroupRelationEditObject::AddMembership(const GUID& id, std::int32_t kind)
{
    if (kind == 1) AddParentGroup(id);
}

void TUserGroupRelationEditObject::RemoveMembership(const GUID& id, std::int32_t kind)
{
    if (kind == 1) RemoveParentGroup(id);
}

// --- grants and to-do items ---

com::Ptr<IQuilBaseEditable> TUserGroupRelationEditObject::NewPermission()
{
    return TUserGroupRelationEditObjectManager::AddNewInstanceUserGroupRelation(
        static_cast<IQuilEditObject*>(this), FUserModel.get(), com::Query<IQuilBase>(FOriginal).get(),
        FPermissions.get());
}

com::Ptr<IQuilListProxy> TUserGroupRelationEditObject::GetPermissionsProxy()
{
    return FPermissions->CreateProxy();
}

com::Ptr<IQuilBaseEditable> TUserGroupRelationEditObject::AddNewToDoItem()
{
    return TToDoItemEditObjectManager::AddNew(static_cast<IQuilEditObject*>(this));
}

com::Ptr<IQuilListProxy> TUserGroupRelationEditObject::GetToDoItems()
{
    return FToDoItems->CreateProxy();
}

com::Ptr<IQuilBaseEditable> TUserGroupRelationEditObject::InsertNewToDoItem(std::int32_t position)
{
    return TToDoItemEditObjectManager::InsertNew(position, static_cast<IQuilEditObject*>(this));
}

com::Ptr<IQuilBaseEditable> TUserGroupRelationEditObject::FindNestedObject(const GUID& id,
                                                                           std::int32_t objectType)
{
    if (objectType == kToDoItemObjectType) return EditableById(FToDoItems.get(), id);
    if (objectType == kGrantType) return EditableById(FPermissions.get(), id);
    return nullptr;
}

void TUserGroupRelationEditObject::DeleteNestedObject(const GUID& id, std::int32_t objectType)
{
    if (objectType == kGroupType) {
        RemoveCandidate(kParents, id);
        if (const auto entry = EntryOf(kParents, id)) {
            entry->SetStatus(MembershipStatus::Removed);
            SendFormEvent(id, objectType, FormEvent::RemovedElsewhere);
        }
        return;
    }
    TQuilEditNavigableSingleObject::DeleteNestedObject(id, objectType);
    if (objectType == kGrantType) SendFormEvent(id, objectType, FormEvent::RemovedElsewhere);
}

// --- commit, cancel, close ---

bool TUserGroupRelationEditObject::CheckBeforeCommit(QString& message)
{
    message.clear();
    return true;
}

bool TUserGroupRelationEditObject::CanCommit(QString& reason)
{
    if (!TQuilEditNavigableSingleObject::CanCommit(reason)) return false;
    return CheckBeforeCommit(reason);
}

void TUserGroupRelationEditObject::BeforeCommit(const GUID& transactionId)
{
    TQuilEditNavigableSingleObject::BeforeCommit(transactionId);
    FBatchId = com::CreateGuid();
    BeginUsersBatch(FBatchId);
    if (FOriginal) FOriginal->SetEditState(EditState::Unchanged);
}

void TUserGroupRelationEditObject::CommitChanges(const GUID& transactionId)
{
    const auto original = com::Query<IQuilBase>(FOriginal);
    Create<TToDoCommitNestedObjectList>(static_cast<IQuilEditObject*>(this), ModelToDoItems().get(),
                                        FToDoItems.get(), transactionId, original.get(), FModel.get())
        ->Execute();
    TUserRightCommitNestedObjectList::CreateWithKind(static_cast<IQuilEditObject*>(this), kUserGrantsKind,
                                                     transactionId, FPermissions.get(),
                                                     OriginalGrants().get())
        ->Execute();
    CommitNestedList(original.get(), transactionId, TargetOf(kParents).get(), FSides[kParents].Entries.get());
    TQuilEditNavigableSingleObject::CommitChanges(transactionId);
}

void TUserGroupRelationEditObject::AfterCommit(const GUID& transactionId)
{
    TQuilEditNavigableSingleObject::AfterCommit(transactionId);
    ReleaseRelatedLocks();
    EndUsersBatch(FBatchId);
}

void TUserGroupRelationEditObject::CommitNestedList(IQuilBase* owner, const GUID& transactionId,
                                                    IQuilList* originalList, IQuilList* workingList)
{
    bool membership = false;
    for (const auto& side : FSides)
        membership = membership || (side.Used() && side.Entries.get() == workingList);
    if (!membership) {
        TQuilEditNavigableSingleObject::CommitNestedList(owner, transactionId, originalList, workingList);
        return;
    }
    for (int i = workingList->GetCount() - 1; i >= 0; --i) {
        const auto entry = EntryAt(workingList, i);
        if (!entry) continue;
        ApplyMembershipEntry(owner, transactionId, entry.get(), originalList);
        if (entry->GetStatus() == MembershipStatus::RemovalWritten) workingList->Delete(i);
    }
}

void TUserGroupRelationEditObject::ApplyMembershipEntry(IQuilBase* owner, const GUID& transactionId,
                                                        IStatusedQuilBaseCore* entry, IQuilList* target)
{
    if (entry->GetStatus() == MembershipStatus::Added)
        ApplyAddedMembership(owner, transactionId, entry, target);
    else if (entry->GetStatus() == MembershipStatus::Removed)
        ApplyRemovedMembership(owner, transactionId, entry, target);
}

void TUserGroupRelationEditObject::ApplyAddedMembership(IQuilBase* owner, const GUID&,
                                                        IStatusedQuilBaseCore* entry, IQuilList* target)
{
    const auto model = com::Query<IPERUserRightsModel>(FUserModel);
    if (!model || !owner || !target) return;
    auto object = BaseById(model->GetUserGroups().get(), entry->GetId());
    if (!object) object = BaseById(model->GetUsers().get(), entry->GetId());
    if (!object) return;
    object->BeforeChange(2);
    if (target->IndexOfId(object->GetId()) >= 0) return;
    const auto relation = EditedRelation();
    const bool children = relation && target == relation->GetChildren().get();
    // Both sides: the member lists the group among its Parents, the group the member among its Children.
    owner->LinkObject(object.get(), QByteArray(), children ? 1 : 0);
    object->LinkObject(owner, QByteArray(), children ? 0 : 1);
    entry->SetStatus(MembershipStatus::Unchanged);
    if (const auto editable = com::Query<IQuilBaseEditable>(object))
        editable->SetEditState(EditState::Unchanged);
}

void TUserGroupRelationEditObject::ApplyRemovedMembership(IQuilBase* owner, const GUID&,
                                                          IStatusedQuilBaseCore* entry, IQuilList* target)
{
    const auto relation = EditedRelation();
    const auto object = target ? BaseById(target, entry->GetId()) : nullptr;
    if (object && relation && owner) {
        const bool children = target == relation->GetChildren().get();
        object->BeforeChange(2);
        owner->BeforeChange(2);
        const auto other = com::Query<IUserGroupRelation>(object);
        if (children) {
            relation->RemoveChild(object.get());
            if (other) other->RemoveParent(owner);
        } else {
            relation->RemoveParent(object.get());
            if (other) other->RemoveChild(owner);
        }
    }
    entry->SetStatus(MembershipStatus::RemovalWritten);
}

void TUserGroupRelationEditObject::CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items)
{
    TQuilEditNavigableSingleObject::CollectWorkingItems(items);
    AddListItems(items, FToDoItems.get());
}

void TUserGroupRelationEditObject::SaveCommitState()
{
    TQuilEditNavigableSingleObject::SaveCommitState();
    for (std::size_t side = 0; side < FSides.size(); ++side) {
        FSaved[side].Entries.clear();
        const auto& entries = FSides[side].Entries;
        for (int i = 0; entries && i < entries->GetCount(); ++i)
            if (auto entry = EntryAt(entries.get(), i)) {
                const std::uint8_t status = entry->GetStatus();
                FSaved[side].Entries.emplace_back(std::move(entry), status);
            }
    }
}

void TUserGroupRelationEditObject::RestoreCommitState()
{
    TQuilEditNavigableSingleObject::RestoreCommitState();
    // A failed commit is rolled back in the model: the entries wait with their statuses again.
    for (std::size_t side = 0; side < FSides.size(); ++side) {
        const auto& entries = FSides[side].Entries;
        if (!entries) continue;
        entries->Clear();
        for (const auto& [entry, status] : FSaved[side].Entries) {
            entry->SetStatus(status);
            entries->Add(entry.get());
        }
        FSaved[side].Entries.clear();
    }
}

void TUserGroupRelationEditObject::Cancel()
{
    TQuilEditNavigableSingleObject::Cancel();
    CancelListItems(GUID(), FToDoItems.get());
    CancelListItems(GUID(), FPermissions.get());
    ReleaseRelatedLocks();
    // Nothing of the dialog's changes may reach a later commit: the lists are the model's again.
    FillAllSides();
    CloneWorkingLists();
}

void TUserGroupRelationEditObject::Close()
{
    TQuilEditNavigableSingleObject::Close();
    // Locks taken while the edit could not be opened (a read-only dialog) go too.
    ReleaseRelatedLocks();
    for (auto& side : FSides)
        if (side.Used()) {
            side.Entries->Clear();
            ReleaseItemTrees(side.Candidates.get());
        }
    ReleaseItemTrees(FPermissions.get());
    ReleaseItemTrees(FToDoItems.get());
}

// --- following other edit objects ---

void TUserGroupRelationEditObject::ObjectCreated(TSideKind side, const GUID& id)
{
    if (!FSides[side].Used()) return;
    const auto object = BaseById(ModelListOf(side).get(), id);
    if (!object) return;
    const bool edited = FOriginal && FOriginal->GetId() == id;
    if (const auto entry = EntryOf(side, id)) {
        entry->SetStatus(MembershipStatus::Unchanged);
    } else if (!edited && FSides[side].Candidates->IndexOfId(id) < 0) {
        AddCandidate(side, object.get());
    }
    if (!edited) SendFormEvent(id, object->GetObjectType(), FormEvent::ModifiedElsewhere);
}

void TUserGroupRelationEditObject::GroupCreated(const GUID& id)
{
    ObjectCreated(kParents, id);
}

void TUserGroupRelationEditObject::RefreshSide(TSideKind side, IQuilBase* object)
{
    auto& s = FSides[side];
    if (!s.Used() || !object || object->GetObjectType() != s.ItemType) return;
    const GUID id = object->GetId();
    const auto target = TargetOf(side);
    const auto entry = EntryOf(side, id);
    // A change made in this dialog and not committed yet stays.
    if (entry &&
        (entry->GetStatus() == MembershipStatus::Added || entry->GetStatus() == MembershipStatus::Removed))
        return;
    if (target && target->IndexOfId(id) >= 0) {
        RemoveCandidate(side, id);
        if (entry) {
            entry->SetStatus(MembershipStatus::Unchanged);
            if (s.ItemType != kUserType) entry->SetName(object->GetName());
        } else {
            s.Entries->Add(static_cast<IStatusedQuilBaseCore*>(
                Create<TStatusedQuilBaseCore>(id, OwnerIdOf(object), object->GetName(), CaptionOf(object),
                                              MembershipStatus::Unchanged)
                    .get()));
        }
        return;
    }
    if (entry) s.Entries->Delete(EntryIndex(side, id));
    if (s.ItemType != kUserType && ExcludedByHierarchy(side, object)) {
        RemoveCandidate(side, id);
        return;
    }
    if (const auto candidate = EditableById(s.Candidates.get(), id)) {
        candidate->SetEditState(EditState::Unchanged);
        candidate->SetName(object->GetName());
    } else {
        AddCandidate(side, object);
    }
}

void TUserGroupRelationEditObject::OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                                const GUID& transactionId, std::int32_t objectType,
                                                std::uint8_t kind, std::int32_t parameter)
{
    const bool own = sender == GetId();
    if (objectType == kToDoItemObjectType) {
        const auto modelList = ModelToDoItems();
        if (TToDoItemEditObjectManager::IsItemOfObject(modelList.get(), FToDoItems.get(),
                                                       com::Query<IQuilBase>(FWorkingCopy).get(), objectId))
            MapNestedListMessage(sender, objectId, modelList.get(), FToDoItems.get(), objectType, kind,
                                 parameter);
    }
    if (parameter == kUsersBatch && !own) {
        if (kind == EditMessage::CommitBegins) {
            ++FBatchDepth;
            NotifyEditSinks(GUID(), 0, FormEvent::BatchBegins, kUsersBatch, 0);
        } else if (kind == EditMessage::CommitEnds && FBatchDepth > 0) {
            --FBatchDepth;
            NotifyEditSinks(GUID(), 0, FormEvent::BatchEnds, kUsersBatch, 0);
        }
    }
    TQuilEditNavigableSingleObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind,
                                                 parameter);
    if (objectType == kGrantType) {
        const auto grants = OriginalGrants();
        if (FPermissions->IndexOfId(objectId) >= 0 || (grants && grants->IndexOfId(objectId) >= 0))
            MapNestedListMessage(sender, objectId, grants.get(), FPermissions.get(), objectType, kind,
                                 parameter);
        return;
    }
    if (objectType != kUserType && objectType != kGroupType) return;
    const bool edited = FOriginal && FOriginal->GetId() == objectId;
    const std::uint8_t ownOrOther = own ? FormEvent::OwnModified : FormEvent::ModifiedElsewhere;
    switch (kind) {
    case EditMessage::ObjectChanged:
    case EditMessage::Opened:
    case EditMessage::NestedDeleted:
        // Held by another edit object: not available here. The locks this one takes (its own
        // messages) are in its own lock lists, which MarkUnavailable passes over; its forms still
        // hear of them.
        if (!own && !edited)
            for (int side = kParents; side <= kMemberUsers; ++side)
                if (FSides[side].Used() && FSides[side].ItemType == objectType)
                    MarkUnavailable(static_cast<TSideKind>(side), objectId);
        if (!edited) SendFormEvent(objectId, objectType, ownOrOther);
        break;
    case EditMessage::Added:
        if (own) break;
        if (objectType == kGroupType)
            GroupCreated(objectId);
        else
            UserCreated(objectId);
        SendFormEvent(objectId, objectType, FormEvent::AddedElsewhere);
        break;
    case EditMessage::Deleted:
    case EditMessage::Removing:
        if (own) break;
        for (int side = kParents; side <= kMemberUsers; ++side) {
            if (!FSides[side].Used() || FSides[side].ItemType != objectType) continue;
            RemoveCandidate(static_cast<TSideKind>(side), objectId);
            if (const auto entry = EntryOf(static_cast<TSideKind>(side), objectId))
                entry->SetStatus(MembershipStatus::Removed);
        }
        // Grants naming the object as grantee or grantor went with it.
        for (int i = FPermissions->GetCount() - 1; i >= 0; --i) {
            const auto grant = com::Query<IInstanceUserGroupRelation>(FPermissions->Get(i));
            const auto grantee = grant ? com::Query<IQuilBase>(grant->GetUserGroupRelation()) : nullptr;
            const auto grantor = grant ? com::Query<IQuilBase>(grant->GetGrantor()) : nullptr;
            if ((grantee && grantee->GetId() == objectId) || (grantor && grantor->GetId() == objectId)) {
                const auto item = FPermissions->Get(i);
                FPermissions->Delete(i);
                ReleaseTreeOf(item.get());
            }
        }
        SendFormEvent(objectId, objectType, FormEvent::RemovedElsewhere);
        break;
    case EditMessage::Modified:
    case EditMessage::Cancelled: {
        // Its own commit and cancel refill the lists when they end: a refresh in between would
        // change the entries the commit is walking.
        if (own) {
            SendFormEvent(objectId, objectType, FormEvent::OwnModified);
            break;
        }
        if (edited) {
            FillAllSides();
        } else if (const auto object = FUserModel ? FUserModel->FindObjectById(objectId) : nullptr) {
            for (int side = kParents; side <= kMemberUsers; ++side)
                RefreshSide(static_cast<TSideKind>(side), object.get());
        }
        // A user's dialog has had the refresh of the user it shows from the inherited handling.
        if (!(edited && GetObjectType() == kUserType))
            SendFormEvent(objectId, objectType, FormEvent::ModifiedElsewhere);
        break;
    }
    default:
        break;
    }
}

// ---- TUserEditObject -----------------------------------------------------------------------------

void* TUserEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUserEditObject>(this, iid)) return p;
    return TUserGroupRelationEditObject::GetInterface(iid);
}

// ---- TUserGroupEditObject ------------------------------------------------------------------------

TUserGroupEditObject::TUserGroupEditObject(IQuilBase* original, IQuilBase* owner, IQuilList* objectList)
    : TUserGroupRelationEditObject(original, owner, objectList)
{
    FSides[kMemberGroups] = {Create<TQuilList>().get(), Create<TQuilList>().get(), false, kGroupType};
    FSides[kMemberUsers] = {Create<TQuilList>().get(), Create<TQuilList>().get(), false, kUserType};
}

void* TUserGroupEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUserGroupEditObject>(this, iid)) return p;
    return TUserGroupRelationEditObject::GetInterface(iid);
}

com::Ptr<IQuilList> TUserGroupEditObject::GetModelUsers()
{
    const auto model = com::Query<IPERUserRightsModel>(FUserModel);
    return model ? model->GetUsers() : nullptr;
}

com::Ptr<IQuilBase> TUserGroupEditObject::FindRelatedObject(const GUID& id)
{
    if (auto group = TUserGroupRelationEditObject::FindRelatedObject(id)) return group;
    return BaseById(GetModelUsers().get(), id);
}

void TUserGroupEditObject::AddMembership(const GUID& id, std::int32_t kind)
{
    if (kind == 2)
        AddMemberGroup(id);
    else if (kind == 4)
        AddMemberUser(id);
    else
        TUserGroupRelationEditObject::AddMembership(id, kind);
}

void TUserGroupEditObject::RemoveMembership(const GUID& id, std::int32_t kind)
{
    if (kind == 2)
        RemoveMemberGroup(id);
    else if (kind == 4)
        RemoveMemberUser(id);
    else
        TUserGroupRelationEditObject::RemoveMembership(id, kind);
}

void TUserGroupEditObject::DeleteNestedObject(const GUID& id, std::int32_t objectType)
{
    const auto takeBack = [&](TSideKind side) {
        RemoveCandidate(side, id);
        if (const auto entry = EntryOf(side, id)) entry->SetStatus(MembershipStatus::Removed);
        SendFormEvent(id, objectType, FormEvent::RemovedElsewhere);
    };
    if (objectType == kUserType) takeBack(kMemberUsers);
    if (objectType == kGroupType) takeBack(kMemberGroups);
    TUserGroupRelationEditObject::DeleteNestedObject(id, objectType);
}

bool TUserGroupEditObject::CheckBeforeCommit(QString& message)
{
    message.clear();
    const auto relation = EditedRelation();
    const auto original = com::Query<IQuilBase>(FOriginal);
    const auto entries = FSides[kParents].Entries;
    if (!relation || !original) return true;
    QString text;
    for (int i = entries->GetCount() - 1; i >= 0; --i) {
        const auto entry = EntryAt(entries.get(), i);
        // An entry already taken back is not tested again, or a cyclic file could never commit.
        if (!entry || entry->GetStatus() == MembershipStatus::Removed) continue;
        const auto owner = original->GetOwner();
        const auto object = entry && owner ? owner->FindObjectById(entry->GetId()) : nullptr;
        if (!object || !relation->IsAncestorOf(object.get())) continue;
        text += object->GetName() + QLatin1Char('\r');
        RemoveParentGroup(object->GetId());
    }
    if (text.isEmpty()) return true;
    if (FWorkingCopy)
        SendFormEvent(FWorkingCopy->GetId(), FWorkingCopy->GetObjectType(), FormEvent::ItemChanged,
                      FWorkingCopy->GetEditState());
    message = kUserGroupCycleMessage + text;
    return false;
}

void TUserGroupEditObject::CommitChanges(const GUID& transactionId)
{
    const auto original = com::Query<IQuilBase>(FOriginal);
    const auto children = TargetOf(kMemberGroups);
    CommitNestedList(original.get(), transactionId, children.get(), FSides[kMemberGroups].Entries.get());
    CommitNestedList(original.get(), transactionId, children.get(), FSides[kMemberUsers].Entries.get());
    TUserGroupRelationEditObject::CommitChanges(transactionId);
}

void TUserGroupEditObject::ApplyMembershipEntry(IQuilBase* owner, const GUID& transactionId,
                                                IStatusedQuilBaseCore* entry, IQuilList* target)
{
    TUserGroupRelationEditObject::ApplyMembershipEntry(owner, transactionId, entry, target);
    const GUID id = entry->GetId();
    if (entry->GetStatus() != MembershipStatus::Unavailable) return;
    if (!FAncestorLocks.contains(id) && !FDescendantLocks.contains(id)) return;
    if (const auto editable = com::Query<IQuilBaseEditable>(FindRelatedObject(id)))
        editable->SetEditState(EditState::Unchanged);
    entry->SetStatus(MembershipStatus::Unchanged);
}

void TUserGroupEditObject::GroupCreated(const GUID& id)
{
    TUserGroupRelationEditObject::GroupCreated(id);
    ObjectCreated(kMemberGroups, id);
}

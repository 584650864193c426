#include "editing/physical/UsersEditObjects.h"

#include "editing/objects/EditListOperations.h"
#include "editing/physical/MembershipWalk.h"
#include "model/Base.h"
#include "platform/com/Guid.h"

namespace {

constexpr std::int32_t kUserGroupObjectType = 1017;
// The parameter of users-and-groups batches and of the messages about the groups the list locks.
constexpr std::int32_t kBatchParameter = 117;
constexpr std::int32_t kGroupLockParameter = 1;

} // namespace

// ---- TUsersEditObject ----------------------------------------------------------------------------

void* TUsersEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUsersEditObject>(this, iid)) return p;
    return TQuilEditListObject::GetInterface(iid);
}

void TUsersEditObject::BeforeCommit(const GUID& transactionId)
{
    FBatchId = com::CreateGuid();
    Notify(GUID(), GUID(), FBatchId, GetObjectType(), EditMessage::CommitBegins, kBatchParameter);
    TQuilEditListObject::BeforeCommit(transactionId);
}

void TUsersEditObject::AfterCommit(const GUID& transactionId)
{
    Notify(GUID(), GUID(), FBatchId, GetObjectType(), EditMessage::CommitEnds, kBatchParameter);
    TQuilEditListObject::AfterCommit(transactionId);
}

// ---- TUserGroupsEditObject -----------------------------------------------------------------------

TUserGroupsEditObject::TUserGroupsEditObject(IQuilBase* owner, IQuilList* originalList)
    : TQuilEditListObject(owner, originalList)
{
}

void* TUserGroupsEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUserGroupsEditObject>(this, iid)) return p;
    return TQuilEditListObject::GetInterface(iid);
}

void TUserGroupsEditObject::LockGroupRelations(IQuilBase* group, bool upwards, const GUID& transactionId)
{
    ForEachRelated(group, upwards, false, group->GetId(), [&](IQuilBase* object) {
        const GUID id = object->GetId();
        if (FLockedGroups.contains(id)) return;
        FLockedGroups << id;
        LockObject(id, LockMode::Opened);
        // Announced as groups, also the users below a group.
        Notify(id, GUID(), transactionId, kUserGroupObjectType, EditMessage::Opened, kGroupLockParameter);
    });
}

void TUserGroupsEditObject::OpenItem(const GUID& id)
{
    if (FindItem(id)) {
        // The walks follow the model's memberships: a row's working copy keeps none.
        if (const auto group = FindOriginal(id)) {
            const GUID transaction = com::CreateGuid();
            Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitBegins, kBatchParameter);
            LockGroupRelations(group.get(), true, transaction);
            LockGroupRelations(group.get(), false, transaction);
            Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitEnds, kBatchParameter);
        }
    }
    TQuilEditListObject::OpenItem(id);
}

void TUserGroupsEditObject::ReleaseGroupLocks()
{
    if (FLockedGroups.isEmpty()) return;
    const GUID transaction = com::CreateGuid();
    const GUID modelId = FModel ? FModel->GetId() : GUID();
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitBegins, 0);
    while (!FLockedGroups.isEmpty()) {
        const GUID id = FLockedGroups.takeLast();
        // A row opened for change keeps its own lock until its item is written or cancelled.
        if (OwnLockMode(id) == LockMode::Opened) {
            const auto item = FindItem(id);
            if (!item || item->GetEditState() != EditState::Modified) UnlockObject(id);
        }
        Notify(id, modelId, transaction, kUserGroupObjectType, EditMessage::Modified, kGroupLockParameter);
    }
    Notify(GUID(), GUID(), transaction, 0, EditMessage::CommitEnds, 0);
}

void TUserGroupsEditObject::BeforeCommit(const GUID& transactionId)
{
    FBatchId = com::CreateGuid();
    Notify(GUID(), GUID(), FBatchId, GetObjectType(), EditMessage::CommitBegins, kBatchParameter);
    TQuilEditListObject::BeforeCommit(transactionId);
}

void TUserGroupsEditObject::AfterCommit(const GUID& transactionId)
{
    TQuilEditListObject::AfterCommit(transactionId);
    ReleaseGroupLocks();
    Notify(GUID(), GUID(), FBatchId, GetObjectType(), EditMessage::CommitEnds, kBatchParameter);
}

void TUserGroupsEditObject::Cancel()
{
    TQuilEditListObject::Cancel();
    ReleaseGroupLocks();
}

void TUserGroupsEditObject::Close()
{
    TQuilEditListObject::Close();
    ReleaseGroupLocks();
}

void TUserGroupsEditObject::OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                         const GUID& transactionId, std::int32_t objectType,
                                         std::uint8_t kind, std::int32_t parameter)
{
    // The list's own rows follow the locks it takes on related groups as if another dialog took them,
    // also while its commit releases them.
    if (sender == GetId() && parameter == kGroupLockParameter && objectType == kUserGroupObjectType &&
        !objectId.isNull()) {
        const auto item = FindItem(objectId);
        MapModelMessage(GUID(), objectId, objectType, kind, item ? item->GetEditState() : 0, parameter);
        return;
    }
    TQuilEditListObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
}

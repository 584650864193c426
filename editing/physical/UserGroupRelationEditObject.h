#pragma once
// The edit objects behind the property dialogs of one database user (object type 1015) or one user
// group (1017): memberships are edited as lists of light entries with a status next to lists of
// candidates (working copies of the users and groups that may still be added); the model's Parents
// and Children change only at commit, on both sides of every membership, in the dialog's one undo
// step. The grants made on the edited object and its to-do items are working lists too.
//
// From its first change to commit or cancel the edit object holds a lock on every group above the
// edited object and every user or group below it (and above or below every newly chosen parent or
// member), so that other dialogs see them as not available. Each related object is locked and
// announced once however many paths lead to it, and the walks stop at a membership cycle; the
// locks go at commit, cancel or close.
//
//     const auto edit = CreateEditObject<TUserGroupEditObject>(group, model, model->GetUserGroups().get());
//     edit->InitializeEdit();
//     edit->AddParentGroup(admins->GetId());
//     edit->Commit();  // raises the cycle message when a parent lies below the group
//     edit->Close();

#include "editing/objects/QuilEditNavigableSingleObject.h"
#include "editing/shared/ToDoItemEditObjectManager.h"

#include <QList>
#include <QUuid>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct IUserGroupRelation;
struct IStatusedQuilBaseCore;

struct IUserGroupRelationManipulation : virtual IUnknown {
    ZMR_INTERFACE("{EF2E8E78-088E-4886-918E-7992F204F6A9}")
    // Kind 1: a parent group; 2: a member group; 4: a member user (groups only).
    virtual void AddMembership(const GUID& id, std::int32_t kind) = 0;
    virtual void RemoveMembership(const GUID& id, std::int32_t kind) = 0;
};

struct IUserGroupRelationEditObject : virtual IUnknown {
    ZMR_INTERFACE("{9377A318-B113-4FB6-94CB-354932389DE0}")
    virtual com::Ptr<IQuilList> GetParentEntries() = 0;
    virtual com::Ptr<IQuilList> GetAvailableGroups() = 0;
    virtual void AddParentGroup(const GUID& id) = 0;
    virtual void RemoveParentGroup(const GUID& id) = 0;
    virtual bool IsLockedAsAncestor(const GUID& id) = 0;
    virtual bool IsLockedAsDescendant(const GUID& id) = 0;
    virtual com::Ptr<IQuilList> GetModelUserGroups() = 0;
    virtual void BeginUsersBatch(const GUID& batchId) = 0;
    virtual void EndUsersBatch(const GUID& batchId) = 0;
    // A new grant on the edited object, appended to the working grants; nil when no grantee is free.
    virtual com::Ptr<IQuilBaseEditable> NewPermission() = 0;
    virtual com::Ptr<IQuilListProxy> GetPermissionsProxy() = 0;
};

struct IUserEditObject : virtual IUserGroupRelationEditObject {
    ZMR_INTERFACE("{B5D63378-1E05-4C05-8AB5-F9143274263A}")
};

struct IUserGroupEditObject : virtual IUserGroupRelationEditObject {
    ZMR_INTERFACE("{3397E369-AB52-4ED2-B347-A6A278A2EF8F}")
    virtual void AddMemberGroup(const GUID& id) = 0;
    virtual void RemoveMemberGroup(const GUID& id) = 0;
    virtual void AddMemberUser(const GUID& id) = 0;
    virtual void RemoveMemberUser(const GUID& id) = 0;
    virtual com::Ptr<IQuilList> GetMemberUserEntries() = 0;
    virtual com::Ptr<IQuilList> GetMemberGroupEntries() = 0;
    virtual com::Ptr<IQuilList> GetAvailableUsers() = 0;
    virtual com::Ptr<IQuilList> GetAvailableMemberGroups() = 0;
    virtual com::Ptr<IQuilList> GetModelUsers() = 0;
};

class TUserGroupRelationEditObject : public TQuilEditNavigableSingleObject,
                                     public virtual IUserGroupRelationManipulation,
                                     public virtual IToDoItemsOwnerEditObject,
                                     public virtual IUserGroupRelationEditObject {
public:
    // original: the user or group; owner: the model; objectList: the model's Users or UserGroups.
    TUserGroupRelationEditObject(IQuilBase* original, IQuilBase* owner, IQuilList* objectList);
    ~TUserGroupRelationEditObject() override;

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return 1017; }
    QString GetObjectName() override { return QStringLiteral("UserGroup"); }
    void InitializeEdit() override;
    void Cancel() override;
    void Close() override;
    void DeleteNestedObject(const GUID& id, std::int32_t objectType) override;
    com::Ptr<IQuilBaseEditable> FindNestedObject(const GUID& id, std::int32_t objectType) override;
    // The cycle check runs as the commit's validation.
    bool CanCommit(QString& reason) override;
    // The validation before commit: true with an empty message in the base.
    virtual bool CheckBeforeCommit(QString& message);

    // --- IUserGroupRelationManipulation ---
    void AddMembership(const GUID& id, std::int32_t kind) override;
    void RemoveMembership(const GUID& id, std::int32_t kind) override;

    // --- IToDoItemsOwnerEditObject ---
    com::Ptr<IQuilBaseEditable> AddNewToDoItem() override;
    com::Ptr<IQuilListProxy> GetToDoItems() override;
    com::Ptr<IQuilBaseEditable> InsertNewToDoItem(std::int32_t position) override;

    // --- IUserGroupRelationEditObject ---
    com::Ptr<IQuilList> GetParentEntries() override { return FSides[kParents].Entries; }
    com::Ptr<IQuilList> GetAvailableGroups() override { return FSides[kParents].Candidates; }
    void AddParentGroup(const GUID& id) override;
    void RemoveParentGroup(const GUID& id) override;
    bool IsLockedAsAncestor(const GUID& id) override { return FAncestorLocks.contains(id); }
    bool IsLockedAsDescendant(const GUID& id) override { return FDescendantLocks.contains(id); }
    com::Ptr<IQuilList> GetModelUserGroups() override;
    void BeginUsersBatch(const GUID& batchId) override;
    void EndUsersBatch(const GUID& batchId) override;
    com::Ptr<IQuilBaseEditable> NewPermission() override;
    com::Ptr<IQuilListProxy> GetPermissionsProxy() override;

    IQuilList* GetPermissionsList() const { return FPermissions.get(); }
    IQuilList* GetToDoList() const { return FToDoItems.get(); }
    bool InBatch() const { return FBatchDepth > 0; }

protected:
    // The three membership lists an edit object may keep: parent groups, member groups, member users.
    enum TSideKind { kParents = 0, kMemberGroups = 1, kMemberUsers = 2 };
    struct TSide {
        com::Ptr<IQuilList> Entries;
        com::Ptr<IQuilList> Candidates;
        // Upwards: the entries are parents (Parents of the edited object, locked as ancestors).
        bool Upwards = true;
        // The object type of its entries.
        std::int32_t ItemType = 1017;
        bool Used() const { return Entries != nullptr; }
    };

    void* GetInterface(const IID& iid) override;
    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;
    void BeforeCommit(const GUID& transactionId) override;
    void CommitChanges(const GUID& transactionId) override;
    void AfterCommit(const GUID& transactionId) override;
    // Membership entries are written by ApplyMembershipEntry; other lists by the inherited command.
    void CommitNestedList(IQuilBase* owner, const GUID& transactionId, IQuilList* originalList,
                          IQuilList* workingList) override;
    void CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items) override;
    void SaveCommitState() override;
    void RestoreCommitState() override;

    // The model's group with that id (groups and users for group edit objects).
    virtual com::Ptr<IQuilBase> FindRelatedObject(const GUID& id);
    virtual void ApplyMembershipEntry(IQuilBase* owner, const GUID& transactionId,
                                      IStatusedQuilBaseCore* entry, IQuilList* target);
    virtual void ApplyAddedMembership(IQuilBase* owner, const GUID& transactionId,
                                      IStatusedQuilBaseCore* entry, IQuilList* target);
    virtual void ApplyRemovedMembership(IQuilBase* owner, const GUID& transactionId,
                                        IStatusedQuilBaseCore* entry, IQuilList* target);
    // Another edit object added a user or group to the model.
    virtual void GroupCreated(const GUID& id);
    // Only group edit objects list users.
    virtual void UserCreated(const GUID& id) {}
    void ObjectCreated(TSideKind side, const GUID& id);

    // Locks (mode 2) and announces every user or group above (upwards) or below the start, each
    // once, recording the ids; with includeStart the start too. The edited object is never locked
    // again and a membership cycle ends the walk.
    void LockRelated(IQuilBase* start, bool upwards, bool includeStart, const GUID& transactionId);
    void LockAncestors(IQuilBase* object, const GUID& transactionId)
    {
        LockRelated(object, true, false, transactionId);
    }
    void LockDescendants(IQuilBase* object, const GUID& transactionId)
    {
        LockRelated(object, false, false, transactionId);
    }
    void ReleaseRelatedLocks();
    // Opening for change: the inherited open, then the related locks inside a users batch.
    void OpenWithRelatedLocks();

    void AddToSide(TSideKind side, const GUID& id);
    void RemoveFromSide(TSideKind side, const GUID& id);
    void FillSide(TSideKind side);
    void FillAllSides();
    // Another edit object changed or gave up the object: its entry and candidate follow the model.
    void RefreshSide(TSideKind side, IQuilBase* object);
    com::Ptr<IStatusedQuilBaseCore> EntryOf(TSideKind side, const GUID& id);
    int EntryIndex(TSideKind side, const GUID& id);
    void RemoveCandidate(TSideKind side, const GUID& id);
    void AddCandidate(TSideKind side, IQuilBase* object);
    void MarkUnavailable(TSideKind side, const GUID& id);
    // Whether the hierarchy forbids the object on that side (it would close a cycle).
    bool ExcludedByHierarchy(TSideKind side, IQuilBase* object);
    com::Ptr<IQuilList> ModelListOf(TSideKind side);
    com::Ptr<IQuilList> TargetOf(TSideKind side);
    com::Ptr<IUserGroupRelation> EditedRelation();
    void SendFormEvent(const GUID& id, std::int32_t type, std::uint8_t code, std::uint8_t state = 0);
    void CloneWorkingLists();
    com::Ptr<IQuilList> OriginalGrants();
    com::Ptr<IQuilList> ModelToDoItems();

    std::array<TSide, 3> FSides;
    QList<QUuid> FDescendantLocks;
    QList<QUuid> FAncestorLocks;
    com::Ptr<IQuilBase> FUserModel;
    GUID FBatchId;
    std::int32_t FBatchDepth = 0;
    com::Ptr<IQuilList> FPermissions;
    com::Ptr<IQuilList> FToDoItems;

private:
    struct TSavedSide {
        std::vector<std::pair<com::Ptr<IStatusedQuilBaseCore>, std::uint8_t>> Entries;
    };
    std::array<TSavedSide, 3> FSaved;
};

class TUserEditObject : public TUserGroupRelationEditObject, public virtual IUserEditObject {
public:
    using TUserGroupRelationEditObject::TUserGroupRelationEditObject;

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return 1015; }
    QString GetObjectName() override { return QStringLiteral("UserEditObject"); }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"User Properties\""); }
    void Open() override { OpenWithRelatedLocks(); }

protected:
    void* GetInterface(const IID& iid) override;
};

class TUserGroupEditObject : public TUserGroupRelationEditObject, public virtual IUserGroupEditObject {
public:
    TUserGroupEditObject(IQuilBase* original, IQuilBase* owner, IQuilList* objectList);

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return 1017; }
    QString GetObjectName() override { return QStringLiteral("UserGroupEditObject"); }
    QString GetCommandCaption() override
    {
        return QStringLiteral("change in form \"User Group Properties\"");
    }
    void Open() override { OpenWithRelatedLocks(); }
    void DeleteNestedObject(const GUID& id, std::int32_t objectType) override;
    // Takes back every parent that is the group itself or lies below it, naming each.
    bool CheckBeforeCommit(QString& message) override;
    void AddMembership(const GUID& id, std::int32_t kind) override;
    void RemoveMembership(const GUID& id, std::int32_t kind) override;

    // --- IUserGroupEditObject ---
    void AddMemberGroup(const GUID& id) override { AddToSide(kMemberGroups, id); }
    void RemoveMemberGroup(const GUID& id) override { RemoveFromSide(kMemberGroups, id); }
    void AddMemberUser(const GUID& id) override { AddToSide(kMemberUsers, id); }
    void RemoveMemberUser(const GUID& id) override { RemoveFromSide(kMemberUsers, id); }
    com::Ptr<IQuilList> GetMemberUserEntries() override { return FSides[kMemberUsers].Entries; }
    com::Ptr<IQuilList> GetMemberGroupEntries() override { return FSides[kMemberGroups].Entries; }
    com::Ptr<IQuilList> GetAvailableUsers() override { return FSides[kMemberUsers].Candidates; }
    com::Ptr<IQuilList> GetAvailableMemberGroups() override { return FSides[kMemberGroups].Candidates; }
    com::Ptr<IQuilList> GetModelUsers() override;

protected:
    void* GetInterface(const IID& iid) override;
    void CommitChanges(const GUID& transactionId) override;
    com::Ptr<IQuilBase> FindRelatedObject(const GUID& id) override;
    void ApplyMembershipEntry(IQuilBase* owner, const GUID& transactionId, IStatusedQuilBaseCore* entry,
                              IQuilList* target) override;
    void GroupCreated(const GUID& id) override;
    void UserCreated(const GUID& id) override { ObjectCreated(kMemberUsers, id); }
};

// The message that names the parents a group's dialog took back because they closed a cycle.
extern const QString kUserGroupCycleMessage;

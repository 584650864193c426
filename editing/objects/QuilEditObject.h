#pragma once
// The base of every edit object: the transactional buffer between a form (or a grid, an in-place
// editor, a script) and the model. The form changes working copies the edit object owns; the edit
// object locks what it works on in the model's lock manager, announces every step to the model as
// a message (which reaches every other edit object, the history and the diagrams), passes what
// others do to its forms as form events, and writes all working copies back in one commit that
// becomes one named undo step, or drops them on cancel.
//
// A commit that fails half-way is rolled back: what it wrote is undone through the open undo step,
// the step is dropped, the working copies get back the states and locks they had, and the
// transaction is closed before the exception passes on. (Rolling back needs the undo history: with
// undo switched off in the settings nothing records what a commit wrote.)
//
// Subclasses decide what the working copies are; edit objects are made through CreateEditObject,
// which runs the construction steps that need the final class:
//
//     const auto edit = CreateEditObject<TNoteEditObject>(model, note, model);
//     edit->ConnectNotifySink(form);
//     edit->InitializeEdit();
//     ... the form changes edit->GetWorkingCopy() after edit->EnsureOpen() ...
//     edit->Commit();
//     edit->Close();
//
// Edit objects are used on the thread that owns the model; they take no lock of their own.

#include "core/QuilInterfacedObject.h"
#include "core/QuilListProxy.h"
#include "editing/objects/EditListOperations.h"
#include "editing/objects/EditObjectCodes.h"
#include "editing/objects/EditObjectIntf.h"
#include "model/RootBaseIntf.h"
#include "platform/com/ConnectionPoint.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct IHistoryManager;
struct IHistorySnapShot;
struct IModelDef;

class TQuilEditObject : public TQuilInterfacedObject,
                        public virtual IQuilEditListOfLists,
                        public virtual IQuilEditObjectEventSource,
                        public virtual IQuilEditObject,
                        public virtual IConnectionPointContainer,
                        public virtual IQuilEditObjectsEventSink,
                        public virtual IQuilEditObjectItemMover {
public:
    // model: the root of the edited objects (a model, a project...).
    explicit TQuilEditObject(IQuilBase* model);
    // An edit object still open is released (its locks go) and the fault logged.
    ~TQuilEditObject() override;

    // The steps that need the final class (working copies, lists); subclasses run their parent's
    // first. The last step connects the edit object to the model's message sender.
    virtual void Construct();

    // --- IQuilEditObject ---
    GUID GetId() override { return FId; }
    bool IsOpen() override { return FOpen; }
    void SetOpen(bool open) { FOpen = open; }
    void Commit() override;
    void CommitOnPoolThread() override;
    // Clears the open flag; subclasses drop their changes first.
    void Cancel() override;
    void InitializeEdit() override {}
    void OnNestedItemCommitted(IQuilBase* original, IQuilBase* item, std::int32_t objectType,
                               std::int32_t action) override
    {
    }
    // Abstract here: list edit objects provide it.
    com::Ptr<IQuilBaseEditable> AddNewItem(bool initialize) override;
    void Close() override;
    bool IsEmpty() override { return true; }
    // Abstract here: edit objects with proxies provide it.
    com::Ptr<IQuilBase> CreateEditProxy(IQuilBase* object) override;
    void Notify(const GUID& objectId, const GUID& ownerId, const GUID& transactionId, std::int32_t objectType,
                std::uint8_t kind, std::int32_t parameter) override;
    void LockObject(const GUID& objectId, std::uint8_t mode) override;
    void UnlockObject(const GUID& objectId) override;
    com::Ptr<IQuilBaseEditable> GetModel() override;
    std::int32_t GetTag() override { return 0; }
    QString GetCommandCaption() override { return QString(); }

    // --- IQuilEditObjectEventSource, IConnectionPointContainer ---
    std::uint32_t ConnectNotifySink(IQuilEditObjectEvents* sink) override;
    void DisconnectNotifySink(std::uint32_t cookie) override;
    std::vector<com::Ptr<IConnectionPoint>> EnumConnectionPoints() override;
    HRESULT FindConnectionPoint(const IID& iid, com::Ptr<IConnectionPoint>& point) override;

    // --- IQuilEditObjectsEventSink: every message of the model, this edit object's own included ---
    void ObjectMessage(const GUID& SenderId, const GUID& ObjectId, const GUID& OwnerId,
                       const GUID& TransactionId, std::int32_t ObjectType, std::uint8_t Kind,
                       std::int32_t Parameter) override;

    // --- IQuilEditObjectItemMover ---
    // Abstract here: list edit objects and edit objects with ordered nested lists provide it.
    std::int32_t MoveItemBy(const GUID& id, std::int32_t listType, std::int32_t places) override;
    bool MoveItemUp(const GUID& id, std::int32_t listType) override
    {
        return MoveItemBy(id, listType, -1) == -1;
    }
    bool MoveItemDown(const GUID& id, std::int32_t listType) override
    {
        return MoveItemBy(id, listType, 1) == 1;
    }

    // --- IQuilEditListOfLists: none in the base ---
    std::int32_t GetNestedListCount() override { return 0; }
    QString GetNestedListName(std::int32_t index) override { return QString(); }
    com::Ptr<IQuilListProxy> GetNestedList(const QString& name) override { return nullptr; }

    // The object type the edit object edits (of its items, for list edit objects).
    virtual std::int32_t GetObjectType() = 0;

    // Calls OnEditObjectEvent of every connected form.
    void NotifyEditSinks(const GUID& objectId, std::int32_t objectType, std::uint8_t code,
                         std::uint8_t editState, std::int32_t parameter);
    // "*" followed by the class-name suffix of the model's definition: the script class of new objects.
    QString GetNewObjectClassName();

    IQuilRootBase* GetModelRoot() const { return FModel.get(); }
    ILockManager* GetLockManager() const { return FLockManager.get(); }
    com::Ptr<IHistoryManager> GetHistoryManager();
    // A lock of any mode on the object, or the whole model locked.
    bool IsLockedOrModelLocked(const GUID& objectId);
    bool ModelIsLocked();
    // The mode of this edit object's lock on the object; 0 when it holds none.
    std::uint8_t OwnLockMode(const GUID& objectId) const;

    // --- working lists (shared by every kind of edit object) ---
    // Empties the working list and appends a copy of every original (Clone keeps the id); a copy is
    // read-only when anyone holds a lock on its original or the model is locked.
    void CloneListItems(IQuilList* originalList, IQuilList* workingList, std::int32_t option);
    virtual void CloneListItemsDefault(IQuilList* originalList, IQuilList* workingList)
    {
        CloneListItems(originalList, workingList, 0);
    }
    // The working item with the id takes its original's values again and becomes unchanged; raises
    // "Modified object has not been found!" when the original is gone.
    void CancelListItem(const GUID& id, IQuilList* originalList, IQuilList* workingList);
    // Modified and deleted items, the last first, give up this edit object's lock and announce 16;
    // they keep their data and state.
    void CancelListItems(const GUID& transactionId, IQuilList* workingList);
    void RemoveLinkLock(const GUID& objectId, const GUID& ownerId);
    virtual void RenumberItems(IQuilList* list) { RenumberLiveItems(list); }
    // Gives the originals the order of the working items (recorded as modified) and sorts the
    // original list; from 500 originals on they are found through a hashed index.
    virtual void ApplyItemOrder(IQuilList* workingList, IQuilList* originalList);

    // --- committing working lists ---
    // Writes a nested working list into the original list, item by item in list order.
    virtual void CommitNestedList(IQuilBase* owner, const GUID& transactionId, IQuilList* originalList,
                                  IQuilList* workingList);
    // Commits a link list (references the owner holds) by the items' edit and link states.
    virtual void ApplyAddedAndDeletedItems(IQuilBase* owner, const GUID& transactionId,
                                           IQuilList* availableObjects, IQuilList* originalLinkList,
                                           IQuilList* workingLinkList);
    // Links the object with the item's id found in list into owner, both ways.
    virtual void LinkListItem(IQuilBase* owner, const GUID& transactionId, IQuilList* list,
                              IQuilBase* fallbackItem, IQuilBase* item);

    // --- following the model while open ---
    virtual void MapNestedListMessage(const GUID& sender, const GUID& objectId, IQuilList* originalList,
                                      IQuilList* workingList, std::int32_t objectType, std::uint8_t kind,
                                      std::int32_t parameter);
    virtual void MapListMessage(const GUID& sender, const GUID& objectId, std::int32_t objectType,
                                std::uint8_t kind, std::int32_t parameter);
    virtual void MapReferenceListMessage(const GUID& sender, const GUID& objectId, IQuilList* originalList,
                                         IQuilList* workingList, std::int32_t objectType, std::uint8_t kind,
                                         std::int32_t parameter);
    // Makes a working copy of an object for a link list, given its script class name.
    using TCreateItemCallback = std::function<com::Ptr<IQuilBaseEditable>(const QByteArray& className)>;
    virtual void MapLinkListMessage(const GUID& sender, const GUID& objectId, IQuilList* originalList,
                                    IQuilList* workingList, const TCreateItemCallback& create,
                                    std::int32_t objectType, std::uint8_t kind, std::int32_t parameter);
    virtual void MapLinkAddedMessage(const GUID& sender, const GUID& objectId, IQuilList* availableObjects,
                                     IQuilList* checkList, IQuilList* targetList,
                                     const TCreateItemCallback& create, std::int32_t objectType,
                                     std::uint8_t kind, std::int32_t parameter);

protected:
    void* GetInterface(const IID& iid) override;

    // The message a model sends; the base closes the forms when the model itself goes (kind 8).
    virtual void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                              const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                              std::int32_t parameter);
    virtual void MapModelMessage(const GUID& sender, const GUID& objectId, std::int32_t objectType,
                                 std::uint8_t kind, std::uint8_t state, std::int32_t parameter)
    {
    }
    // Abstract here: a working item of the type for owner.
    virtual com::Ptr<IQuilBaseEditable> CreateItem(IQuilBase* owner, const QByteArray& className,
                                                   bool initialize);
    virtual void ClearItems() {}
    virtual void AssignObject(IQuilBaseEditable* target, IQuilBase* source);
    virtual void BeforeCommit(const GUID& transactionId) {}
    // Marks the model modified.
    virtual void AfterCommit(const GUID& transactionId);
    virtual void CommitChanges(const GUID& transactionId) {}
    virtual void AfterAssignObject(IQuilBase* source, IQuilBaseEditable* target) {}
    virtual void AfterCommitItem(IQuilBase* original, IQuilBaseEditable* item) {}
    virtual void OnWorkingItemCreated(IQuilBaseEditable* item) {}

    // --- the undo step of a commit ---
    // Opens the step named by GetCommandCaption, or joins the step another sender has open.
    void BeginUndoStep();
    // Closes the step this edit object opened or leaves the one it joined; nothing without a step.
    void EndUndoStep();

    // --- rolling back a failed commit ---
    // The working copies whose states (and this edit object's locks on them) a failed commit gives
    // back; subclasses add their working copies and lists.
    virtual void CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items) {}
    // Further state a failed commit gives back (flags, lists of moved objects); the base saves and
    // restores the working states, the locks and the open flag.
    virtual void SaveCommitState() {}
    virtual void RestoreCommitState() {}
    static void AddListItems(std::vector<com::Ptr<IQuilBaseEditable>>& items, IQuilList* list);

    // Raises the framework's internal exception (code 1021).
    [[noreturn]] static void RaiseEditError(const QString& text, const QString& details);
    // Shows a message box through the program's UI port; the answer is not needed.
    static void ShowMessage(const QString& text, bool error);

    bool FOpen = false;
    com::Ptr<IQuilRootBase> FModel;
    com::Ptr<ILockManager> FLockManager;
    // Free for subclasses: the transaction of a commit they follow.
    GUID FTransaction;

private:
    struct TRestorePoint {
        bool Open = false;
        std::vector<std::pair<com::Ptr<IQuilBaseEditable>, std::uint8_t>> States;
        QHash<QUuid, std::uint8_t> Locks;
    };
    TRestorePoint SaveRestorePoint();
    void RollBack(const GUID& transactionId, TRestorePoint& point);
    void UndoOwnStep(const GUID& transactionId);
    void ConnectToModel();
    void DisconnectFromModel();
    void ReleaseOwnLocks();

    com::ConnectionPoints FConnectionPoints;
    com::ConnectionPoint<IQuilEditObjectEvents>* FEventsPoint = nullptr;
    std::uint32_t FModelCookie = 0;
    // This edit object's locks, as it took them: id and mode.
    QHash<QUuid, std::uint8_t> FOwnLocks;
    bool FStepBegun = false;
    bool FStepJoined = false;
    com::Ptr<IHistorySnapShot> FSnapshotBeforeStep;
    bool FRollingBack = false;
};

// Makes an edit object and completes its construction; a failure there closes it again.
template <class T, class... Args> com::Ptr<T> CreateEditObject(Args&&... args)
{
    com::Ptr<T> object = Create<T>(std::forward<Args>(args)...);
    try {
        object->Construct();
    } catch (...) {
        object->Close();
        throw;
    }
    return object;
}

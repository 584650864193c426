#pragma once
// The interfaces of edit objects as forms, grids, in-place editors and scripts see them. A form
// connects an IQuilEditObjectEvents sink to the edit object (IQuilEditObjectEventSource), edits the
// working copies the edit object hands out and ends with Commit or Cancel, then Close.

#include "platform/com/Com.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct IQuilBase;
struct IQuilBaseEditable;
struct IQuilList;
struct IQuilListProxy;
struct IEditObjectValidExceptionData;

// What an edit object tells its forms. The forms implement it; edit objects call only
// OnEditObjectEvent (codes in EditObjectCodes.h).
struct IQuilEditObjectEvents : virtual IUnknown {
    ZMR_INTERFACE("{1E3FFC43-8B2A-44C9-8FCB-EF9DACF91813}")
    virtual void OnEditObjectEvent(const GUID& objectId, std::int32_t objectType, std::uint8_t code,
                                   std::uint8_t editState, std::int32_t parameter) = 0;
    virtual void OnEditObjectText(const QByteArray& text) = 0;
    virtual void OnEditObjectText2(const QByteArray& text) = 0;
};

struct IQuilEditObjectEventSource : virtual IUnknown {
    ZMR_INTERFACE("{74E9E6C5-B9D7-487A-8A85-328BC30B326E}")
    // The cookie names the connection; 0 when the sink could not be connected.
    virtual std::uint32_t ConnectNotifySink(IQuilEditObjectEvents* sink) = 0;
    virtual void DisconnectNotifySink(std::uint32_t cookie) = 0;
};

struct IQuilEditObject : virtual IUnknown {
    ZMR_INTERFACE("{4D66BD83-9D90-4619-82BD-2879511B29B4}")
    // The edit object's own identity: the sender of its messages and the holder of its locks.
    virtual GUID GetId() = 0;
    // Set by the first change, cleared by Commit and Cancel.
    virtual bool IsOpen() = 0;
    // Writes every working copy into the model as one transaction and one named undo step. On a
    // failure the model and its history are rolled back, the transaction is closed and the
    // exception passes on.
    virtual void Commit() = 0;
    // The same commit; it runs on the calling thread, the one that owns the model.
    virtual void CommitOnPoolThread() = 0;
    // Drops the changes, releases the locks; writes nothing into the model.
    virtual void Cancel() = 0;
    // Fills the working copies from the model; forms call it after connecting.
    virtual void InitializeEdit() = 0;
    virtual void OnNestedItemCommitted(IQuilBase* original, IQuilBase* item, std::int32_t objectType,
                                       std::int32_t action) = 0;
    virtual com::Ptr<IQuilBaseEditable> AddNewItem(bool initialize) = 0;
    // Cancels when open and disconnects from the model; forms call it when they close.
    virtual void Close() = 0;
    virtual bool IsEmpty() = 0;
    virtual com::Ptr<IQuilBase> CreateEditProxy(IQuilBase* object) = 0;
    // Sends a model message with this edit object as sender.
    virtual void Notify(const GUID& objectId, const GUID& ownerId, const GUID& transactionId,
                        std::int32_t objectType, std::uint8_t kind, std::int32_t parameter) = 0;
    // A second lock of this edit object on one object keeps the first mode.
    virtual void LockObject(const GUID& objectId, std::uint8_t mode) = 0;
    virtual void UnlockObject(const GUID& objectId) = 0;
    virtual com::Ptr<IQuilBaseEditable> GetModel() = 0;
    virtual std::int32_t GetTag() = 0;
    // The name of the undo step of a commit: "change in form" and the form's title in quotes.
    virtual QString GetCommandCaption() = 0;
};

struct IQuilEditObjectItemMover : virtual IUnknown {
    ZMR_INTERFACE("{30003362-8CB1-4CA4-B35F-DECC21E636E7}")
    // The signed number of places the item moved; 0 when it did not move.
    virtual std::int32_t MoveItemBy(const GUID& id, std::int32_t listType, std::int32_t places) = 0;
    // True exactly when the item moved one place.
    virtual bool MoveItemUp(const GUID& id, std::int32_t listType) = 0;
    virtual bool MoveItemDown(const GUID& id, std::int32_t listType) = 0;
};

// The nested lists an edit object registered, by running number and by name. (The model's own
// IQuilListOfLists is another interface: the lists of lists of model objects.)
struct IQuilEditListOfLists : virtual IUnknown {
    ZMR_INTERFACE("{415761B4-7352-47B2-8DA4-7FA8F7B07AEB}")
    virtual std::int32_t GetNestedListCount() = 0;
    virtual QString GetNestedListName(std::int32_t index) = 0;
    // A script proxy of the first list registered with exactly that name; nil when none.
    virtual com::Ptr<IQuilListProxy> GetNestedList(const QString& name) = 0;
};

struct IQuilEditSingleObject : virtual IQuilEditObject {
    ZMR_INTERFACE("{30624655-3CE1-43F1-B1B7-553D80E72F62}")
    virtual com::Ptr<IQuilBaseEditable> GetWorkingCopy() = 0;
    // Opens the edit on the first change: when closed and the working copy is unchanged.
    virtual void EnsureOpen() = 0;
    virtual void Open() = 0;
    virtual void OpenNestedObject(const GUID& id, std::int32_t objectType) = 0;
    virtual void DeleteNestedObject(const GUID& id, std::int32_t objectType) = 0;
    virtual void SetLookupObjectID(const QString& propertyName, const QString& listName, const GUID& id) = 0;
    virtual com::Ptr<IQuilBaseEditable> FindNestedObject(const GUID& id, std::int32_t objectType) = 0;
    // Commits, then edits a new object of the type that the next commit creates.
    virtual void CommitAndStartNew() = 0;
    virtual void AddNestedListName(const QString& name) = 0;
    // Whether the working copy may be committed; reason says why not.
    virtual bool CanCommit(QString& reason) = 0;
    virtual com::Ptr<IEditObjectValidExceptionData> Validate() = 0;
    virtual com::Ptr<IQuilBaseEditable> GetOriginalObject() = 0;
    // The name under which designable forms address the edited object ("Note", "Category"...).
    virtual QString GetObjectName() = 0;
    virtual GUID GetOwnerId() = 0;
};

// What a designable, scripted form asks of its edit object.
struct IQuilAODesignableForm : virtual IUnknown {
    // The name-based GUID of "{A589F201-4VUZ-42CB-85D6-CA0E7CC82D3E}".
    ZMR_INTERFACE("{FE86BFEA-AFF7-5E97-9BD2-CB80F18C9A61}")
    // Position 0 only: the object's name, index 0 and the working copy.
    virtual com::Ptr<IQuilBaseEditable> GetObject(std::int32_t position, QString& name,
                                                  std::int32_t& index) = 0;
    virtual com::Ptr<IQuilBaseEditable> GetObjectByNameIndexed(const QString& name, std::int32_t index) = 0;
    virtual std::int32_t ObjectCount() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual void SetLookupObjectID(const QString& propertyName, const QString& listName, const GUID& id) = 0;
    virtual void TryEdit() = 0;
    virtual void OpenNestedObject(const GUID& id, std::int32_t objectType) = 0;
};

// The items an edit object shows in a grid.
struct IQuilEditItemSource : virtual IUnknown {
    ZMR_INTERFACE("{57AAC928-5E5B-48FB-B716-1B3DEC8C2DB0}")
    virtual com::Ptr<IQuilBaseEditable> GetWorkingCopy() = 0;
    virtual std::int32_t GetItemCount() = 0;
    virtual com::Ptr<IQuilBaseEditable> GetItem(std::int32_t index) = 0;
};

struct IQuilEditListObject : virtual IQuilEditObject {
    ZMR_INTERFACE("{9D66A9B7-1395-4E89-8F3D-1CBC4016EB76}")
    // Raises "Unsuccessful deletion!" for an item already deleted, removed or read-only.
    virtual void DeleteItem(const GUID& id) = 0;
    virtual void OpenItem(const GUID& id) = 0;
    virtual std::int32_t GetItemCount() = 0;
    virtual com::Ptr<IQuilBaseEditable> GetItem(std::int32_t index) = 0;
    virtual com::Ptr<IQuilBaseEditable> FindItem(const GUID& id) = 0;
    virtual com::Ptr<IQuilList> GetWorkingList() = 0;
    virtual com::Ptr<IQuilList> GetItemList() = 0;
    // False when another working item shows exactly that display name.
    virtual bool IsNameUnique(const GUID& id, const QString& name) = 0;
};

// The list edit object of user-defined kinds: the same operations.
struct IQuilCustomEditListObject : virtual IQuilEditListObject {
    ZMR_INTERFACE("{EF166B43-A5D0-49A8-B0FB-DA1E6E5B079A}")
};

struct IQuilNavigableEditObject : virtual IUnknown {
    // The name-based GUID of "IQuilNavigableEditObject".
    ZMR_INTERFACE("{9D42F072-B1ED-5FAB-B30C-B747192D0477}")
    // A script proxy of the navigator: id and display name of every object of the list.
    virtual com::Ptr<IQuilListProxy> GetNavigatorList() = 0;
    // Edits the object with that id of the list instead; pending changes are the form's to settle.
    virtual void NavigateTo(const GUID& id) = 0;
    // A new object in the list, as one undo step of its own.
    virtual com::Ptr<IQuilBase> CreateNewInList() = 0;
    virtual QString GetOwnerCaption() = 0;
};

// The edit object of objects of user-defined kinds.
struct IQuilCustomEditSingleObject : virtual IQuilEditSingleObject {
    // The name-based GUID of "IQuilCustomEditSingleObject".
    ZMR_INTERFACE("{F008FC73-0FE8-52EF-89FE-D079B01EFCE1}")
};

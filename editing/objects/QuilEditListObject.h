#pragma once
// The edit object of a whole list of model objects (the grid dialogs: "Categories", "To Do"...): a
// working copy of every object of the list, which the form adds to, opens, deletes, reverts and
// reorders; the commit writes every changed item back as one undo step. Items another edit object
// holds are read-only and are not written back.
//
//     class TCategoriesEditObject : public TQuilEditListObject {
//     public:
//         using TQuilEditListObject::TQuilEditListObject;
//         std::int32_t GetObjectType() override { return 1006; }
//         QString GetCommandCaption() override { return "change in form \"Categories\""; }
//     };
//     const auto edit = CreateEditObject<TCategoriesEditObject>(model, model->GetCategories().get());

#include "editing/objects/QuilEditObject.h"

#include <QHash>

class TQuilEditListObject : public TQuilEditObject, public virtual IQuilEditListObject {
public:
    // owner: the object that owns the original list (its root is the model).
    TQuilEditListObject(IQuilBase* owner, IQuilList* originalList);
    ~TQuilEditListObject() override;

    void Construct() override;

    // --- IQuilEditObject ---
    GUID GetId() override { return FId; }
    void Commit() override;
    // Every item gets back its original's values, new items go, the order comes back.
    void Cancel() override;
    void InitializeEdit() override;
    // A new item, named unique in the working list, locked as new; nothing is announced.
    com::Ptr<IQuilBaseEditable> AddNewItem(bool initialize) override;
    bool IsEmpty() override { return FWorkingList->GetCount() == 0; }
    // Moves an item of the working list; the commit writes the new order.
    std::int32_t MoveItemBy(const GUID& id, std::int32_t listType, std::int32_t places) override;

    // --- IQuilEditListObject ---
    void DeleteItem(const GUID& id) override;
    void OpenItem(const GUID& id) override;
    std::int32_t GetItemCount() override { return FWorkingList->GetCount(); }
    com::Ptr<IQuilBaseEditable> GetItem(std::int32_t index) override;
    com::Ptr<IQuilBaseEditable> FindItem(const GUID& id) override;
    com::Ptr<IQuilList> GetWorkingList() override { return FWorkingList; }
    com::Ptr<IQuilList> GetItemList() override { return FItemList; }
    bool IsNameUnique(const GUID& id, const QString& name) override;

    com::Ptr<IQuilList> GetOriginalList() { return FOriginalList; }
    com::Ptr<IQuilBase> FindOriginal(const GUID& id);
    com::Ptr<IQuilBase> GetOwner() { return FOwner; }

protected:
    void* GetInterface(const IID& iid) override;

    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;
    void MapModelMessage(const GUID& sender, const GUID& objectId, std::int32_t objectType, std::uint8_t kind,
                         std::uint8_t state, std::int32_t parameter) override;
    // A working item of the type made by the list's owner: temporary, filed nowhere.
    com::Ptr<IQuilBaseEditable> CreateItem(IQuilBase* owner, const QByteArray& className,
                                           bool initialize) override;
    void ClearItems() override;
    void BeforeCommit(const GUID& transactionId) override;
    void CommitChanges(const GUID& transactionId) override;
    void AfterCommit(const GUID& transactionId) override;
    void CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items) override;
    void SaveCommitState() override { FSavedReordered = FReordered; }
    void RestoreCommitState() override { FReordered = FSavedReordered; }

    // While committing, other edit objects' messages are not mapped (the commit loop walks the list).
    virtual bool IgnoresOtherMessagesWhileCommitting() { return true; }
    // The original of a new item: made by the owner with the item's id and values, filed there.
    virtual com::Ptr<IQuilBase> CreateOriginal(IQuilBaseEditable* item);
    virtual void ModelWasLocked(std::int32_t parameter);
    virtual void ModelWasUnlocked(std::int32_t parameter);
    virtual void AddedElsewhere(const GUID& id, std::int32_t objectType, std::int32_t parameter);
    virtual void DeletedElsewhere(const GUID& id, std::int32_t objectType, std::int32_t parameter);
    virtual void NestedDeletedElsewhere(const GUID& id, std::int32_t objectType, std::int32_t parameter);
    virtual void OpenedElsewhere(const GUID& id, std::int32_t objectType, std::int32_t parameter);
    virtual void RevertItem(const GUID& sender, const GUID& id, std::int32_t objectType,
                            std::int32_t parameter);
    virtual void CancelledElsewhere(const GUID& sender, const GUID& id, std::int32_t objectType,
                                    std::int32_t parameter);
    virtual void CancelItem(IQuilBaseEditable* item);
    virtual void CommitItemChanges(IQuilBaseEditable* item, const GUID& transactionId);
    virtual com::Ptr<IQuilList> CreateWorkingList();
    virtual bool IsItemType(std::int32_t objectType) { return objectType == GetObjectType(); }
    virtual bool CanCommitItem(IQuilBaseEditable* item) { return true; }
    // The working items take the order of their originals; new items follow.
    void RestoreOriginalOrder();

    bool FCommitting = false;
    com::Ptr<IQuilList> FOriginalList;
    com::Ptr<IQuilList> FWorkingList;
    bool FReordered = false;
    com::Ptr<IQuilList> FItemList;
    com::Ptr<IQuilBase> FOwner;

private:
    bool FSavedReordered = false;
    // The items' states when the whole model was locked; message 20 gives them back.
    QHash<QUuid, std::uint8_t> FStatesBeforeModelLock;
};

// A list edit object of user-defined objects: the item type is given.
class TCustomEditListObject : public TQuilEditListObject, public virtual IQuilCustomEditListObject {
public:
    TCustomEditListObject(IQuilBase* owner, IQuilList* originalList, std::int32_t itemType);
    std::int32_t GetObjectType() override { return FItemType; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::int32_t FItemType;
};

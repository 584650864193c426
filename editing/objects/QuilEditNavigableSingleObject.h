#pragma once
// Single edit objects that step to the previous or next object of the same list without closing
// (the navigation box of the property dialogs): a navigator of the list's objects, re-targeting
// the working copy, new objects in the list, and the navigator kept in step with the model.
//
// TQuilEditNavigableSingleObjectExtended adds the two nested lists many objects share: to-do items
// and instance permissions (object type 1020). TCustomEditSingleObject edits objects of
// user-defined kinds.

#include "core/QuilInterfacedObject.h"
#include "editing/objects/QuilEditSingleObject.h"
#include "editing/shared/ToDoItemEditObjectManager.h"

// One entry of a navigator: the id and display name of an object of the list.
class TQuilNavigableObject : public TQuilInterfacedObject, public virtual IQuilBaseCore {
public:
    TQuilNavigableObject(const GUID& id, const QString& name);
    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return FOrdinal; }
    void SetOrdinal(std::int32_t ordinal) override { FOrdinal = ordinal; }
    QString GetName() override { return FName; }
    void SetName(const QString& name) override { FName = name; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FName;
    std::int32_t FOrdinal = 0;
};

class TQuilEditNavigableSingleObject : public TQuilEditSingleObject, public virtual IQuilNavigableEditObject {
public:
    TQuilEditNavigableSingleObject(IQuilBase* original, IQuilBase* owner, IQuilList* objectList);

    GUID GetId() override { return FId; }
    void InitializeEdit() override;

    // --- IQuilNavigableEditObject ---
    com::Ptr<IQuilListProxy> GetNavigatorList() override { return FNavigator->CreateProxy(); }
    // An id that is not in the object list changes nothing.
    void NavigateTo(const GUID& id) override;
    com::Ptr<IQuilBase> CreateNewInList() override;
    QString GetOwnerCaption() override;

    IQuilList* GetNavigator() const { return FNavigator.get(); }

protected:
    void* GetInterface(const IID& iid) override;
    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;
    void LeaveNavigator(const GUID& id) override;
    virtual void AfterCreateNewInList(IQuilBase* object) {}
    void RebuildNavigator();

    bool FSkipNavigator = false;
    com::Ptr<IQuilList> FNavigator;
};

class TQuilEditNavigableSingleObjectExtended : public TQuilEditNavigableSingleObject,
                                               public virtual IToDoItemsOwnerEditObject {
public:
    TQuilEditNavigableSingleObjectExtended(IQuilBase* original, IQuilBase* owner,
                                           IQuilList* objectList = nullptr);
    ~TQuilEditNavigableSingleObjectExtended() override;

    GUID GetId() override { return FId; }
    void InitializeEdit() override;
    // The nested lists go back to the model's state too.
    void Cancel() override;
    void Close() override;
    com::Ptr<IQuilBaseEditable> FindNestedObject(const GUID& id, std::int32_t objectType) override;

    // --- IToDoItemsOwnerEditObject ---
    com::Ptr<IQuilBaseEditable> AddNewToDoItem() override;
    com::Ptr<IQuilListProxy> GetToDoItems() override { return FToDoItems->CreateProxy(); }
    com::Ptr<IQuilBaseEditable> InsertNewToDoItem(std::int32_t position) override;

    IQuilList* GetToDoWorkingList() const { return FToDoItems.get(); }
    IQuilList* GetPermissionsWorkingList() const { return FPermissions.get(); }

protected:
    void* GetInterface(const IID& iid) override;
    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;
    void CommitChanges(const GUID& transactionId) override;
    void CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items) override;
    virtual bool HasToDoItems() { return true; }
    virtual bool HasUserPermissions() { return true; }
    // Writes the working grants into the object's grants; the edit objects of a model kind whose
    // grants are model objects of their own replace it with their command.
    virtual void CommitPermissions(const GUID& transactionId);
    com::Ptr<IQuilList> ModelToDoItems();
    com::Ptr<IQuilList> OriginalPermissions();

    com::Ptr<IQuilList> FToDoItems;
    com::Ptr<IQuilList> FPermissions;
};

// The edit object of objects of user-defined kinds: its object name is the object's script class
// without the model definition's suffix.
class TCustomEditSingleObject : public TQuilEditNavigableSingleObject,
                                public virtual IQuilCustomEditSingleObject {
public:
    TCustomEditSingleObject(IQuilBase* original, IQuilBase* owner, IQuilList* objectList = nullptr);

    GUID GetId() override { return FId; }
    QString GetObjectName() override { return FCustomClassName; }
    std::int32_t GetObjectType() override { return FObjectType; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FCustomClassName;
    std::int32_t FObjectType = 0;
};

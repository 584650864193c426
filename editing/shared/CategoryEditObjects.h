#pragma once
// The edit objects of the category dialogs: the list of the model's categories ("Categories") and
// one category ("Category Properties") with its to-do items and its members. Membership is not
// kept in the working copy: the edit object keeps copies of the member objects and of the objects
// that could be members, moves copies between the two lists and writes the moves at commit.

#include "editing/objects/QuilEditListObject.h"
#include "editing/objects/QuilEditNavigableSingleObject.h"
#include "editing/shared/ToDoItemEditObjectManager.h"

#include <vector>

class TCategoriesEditObject : public TQuilEditListObject {
public:
    using TQuilEditListObject::TQuilEditListObject;
    std::int32_t GetObjectType() override { return 1006; }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"Categories\""); }
};

struct ICategoryEditObject : virtual IUnknown {
    // The name-based GUID of "ICategoryEditObject".
    ZMR_INTERFACE("{FC2010F1-B67B-5F8F-8B7F-6C45D129610B}")
    // Moves the object with that id from the available objects to the members; an id that is not
    // there does nothing.
    virtual void AddObject(const GUID& id) = 0;
    virtual void RemoveObject(const GUID& id) = 0;
    virtual com::Ptr<IQuilList> GetAvailableObjects() = 0;
    virtual com::Ptr<IQuilList> GetCategoryObjects() = 0;
};

class TCategoryEditObject : public TQuilEditNavigableSingleObject,
                            public virtual IToDoItemsOwnerEditObject,
                            public virtual ICategoryEditObject {
public:
    // Navigable over the model's categories.
    TCategoryEditObject(IQuilBase* category, IQuilBase* owner, IQuilList* categories);
    ~TCategoryEditObject() override;

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return 1006; }
    QString GetObjectName() override { return QStringLiteral("Category"); }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"Category Properties\""); }
    void InitializeEdit() override;
    // Also gives up every move and rebuilds the lists from the model.
    void Cancel() override;
    void Close() override;
    com::Ptr<IQuilBaseEditable> FindNestedObject(const GUID& id, std::int32_t objectType) override;

    // --- IToDoItemsOwnerEditObject ---
    com::Ptr<IQuilBaseEditable> AddNewToDoItem() override;
    com::Ptr<IQuilListProxy> GetToDoItems() override { return FToDoList->CreateProxy(); }
    com::Ptr<IQuilBaseEditable> InsertNewToDoItem(std::int32_t position) override;

    // --- ICategoryEditObject ---
    void AddObject(const GUID& id) override { MoveObject(id, FAvailable.get(), FMembers.get()); }
    void RemoveObject(const GUID& id) override { MoveObject(id, FMembers.get(), FAvailable.get()); }
    com::Ptr<IQuilList> GetAvailableObjects() override { return FAvailable; }
    com::Ptr<IQuilList> GetCategoryObjects() override { return FMembers; }

protected:
    void* GetInterface(const IID& iid) override;
    void OnModelEvent(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                      const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                      std::int32_t parameter) override;
    void CommitChanges(const GUID& transactionId) override;
    void CollectWorkingItems(std::vector<com::Ptr<IQuilBaseEditable>>& items) override;
    void SaveCommitState() override;
    void RestoreCommitState() override;

private:
    void MoveObject(const GUID& id, IQuilList* from, IQuilList* to);
    void FillAvailable();
    void ApplyMembership(const GUID& transactionId);
    bool IsCategorisable(std::int32_t objectType);
    com::Ptr<IQuilBaseEditable> CopyOf(IQuilBase* object);
    void NotifyObject(IQuilBase* object, const GUID& transactionId, std::uint8_t kind);

    com::Ptr<IQuilList> FToDoList;
    com::Ptr<IQuilList> FAvailable;
    com::Ptr<IQuilList> FMembers;
    // The objects moved between the lists since the last commit or cancel, each once.
    std::vector<GUID> FTouched;
    std::vector<GUID> FSavedTouched;
};

#pragma once
// The edit objects of to-do items: the list of all to-do items of the model (the model's to-do list
// form) and one to-do item (the to-do item dialog).

#include "editing/objects/QuilEditListObject.h"
#include "editing/objects/QuilEditSingleObject.h"
#include "model/common/ToDo.h"

#include <cstdint>

struct IToDoItemsEditObject : virtual IQuilEditListObject {
    // The name-based GUID of "IToDoItemsEditObject".
    ZMR_INTERFACE("{506CAED8-824A-5B75-ACC5-DE5C2BF5748B}")
    // Not 0: the list forms show only the items attached to the model itself.
    virtual std::uint8_t GetModelItemsOnly() = 0;
    virtual void SetModelItemsOnly(std::uint8_t value) = 0;
};

class TToDoItemsEditObject : public TQuilEditListObject, public virtual IToDoItemsEditObject {
public:
    using TQuilEditListObject::TQuilEditListObject;

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return kToDoItemObjectType; }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"To Do\""); }
    // Copies of the model's items, each with its item's object.
    void InitializeEdit() override;
    // A new item attached to the list's owner (the model).
    com::Ptr<IQuilBaseEditable> AddNewItem(bool initialize) override;

    std::uint8_t GetModelItemsOnly() override { return FModelItemsOnly; }
    void SetModelItemsOnly(std::uint8_t value) override { FModelItemsOnly = value; }
    // A new list of the items the list forms show.
    com::Ptr<IQuilList> GetShownItems();

protected:
    void* GetInterface(const IID& iid) override;
    void CommitChanges(const GUID& transactionId) override;
    void AfterAssignObject(IQuilBase* source, IQuilBaseEditable* target) override;

private:
    std::uint8_t FModelItemsOnly = 0;
};

class TToDoItemEditObject : public TQuilEditSingleObject {
public:
    using TQuilEditSingleObject::TQuilEditSingleObject;

    std::int32_t GetObjectType() override { return kToDoItemObjectType; }
    QString GetObjectName() override { return QStringLiteral("ToDo"); }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"To Do Properties\""); }

protected:
    // A to-do item of its own, owned by the edited item's parent (not filed there).
    com::Ptr<IQuilBaseEditable> CreateWorkingCopy() override;
};

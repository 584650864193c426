#pragma once
// What every edit object whose object has to-do items shares: the interface through which it offers
// its working list of to-do items to forms, the manager's class operations (new items, the
// enabled state of a to-do grid's buttons, opening the to-do item dialog, which item belongs to
// which object) and the command that commits such a working list into the model's to-do list.
//
// The to-do grid and the to-do item dialog are forms: the manager reaches them through the narrow
// interfaces IToDoGridRecord (a row of the grid) and IToDoItemForms (finding, making and showing the
// dialog), which the form bases implement.

#include "editing/objects/CommitNestedObjectList.h"

#include <cstdint>

struct IQuilBase;
struct IQuilBaseEditable;
struct IQuilEditObject;
struct IQuilList;
struct IQuilListProxy;

// Offered by the edit objects whose object owns to-do items (categories, the objects of the model
// kinds). The logical model's entity dialog knows it as "IToDoItemsEditObject".
struct IToDoItemsOwnerEditObject : virtual IUnknown {
    ZMR_INTERFACE("{A8E01DF7-8F84-48D9-AA4A-F26DBCE8890F}")
    virtual com::Ptr<IQuilBaseEditable> AddNewToDoItem() = 0;
    // A script proxy of the working list of to-do items.
    virtual com::Ptr<IQuilListProxy> GetToDoItems() = 0;
    // A negative position makes nothing.
    virtual com::Ptr<IQuilBaseEditable> InsertNewToDoItem(std::int32_t position) = 0;
};

// A row of a to-do grid as the manager sees it.
struct IToDoGridRecord : virtual IUnknown {
    // The name-based GUID of "IToDoGridRecord".
    ZMR_INTERFACE("{A681BB66-AE6D-5F82-AC88-2A064EE079E5}")
    // The grid's shared empty record stands for "no row".
    virtual bool IsEmptyRecord() = 0;
    virtual GUID GetRecordId() = 0;
    // Live: the row's status is below 3.
    virtual bool IsDeletable() = 0;
    // The row's own editable flag.
    virtual bool GetEditable() = 0;
    // Status 0 or 2.
    virtual bool IsEditable() = 0;
};

// The to-do item dialog (TFmToDoItemEdit), found, made and shown by the GUI.
struct IToDoItemForms : virtual IUnknown {
    // The name-based GUID of "IToDoItemForms".
    ZMR_INTERFACE("{A455A801-5FBD-57FB-A3FB-805C3E8129CB}")
    // The application's option that opens a new form at every opening.
    virtual bool AlwaysNewForm() = 0;
    // The dialog open for the item of the model with that sender key; nil when none.
    virtual com::Ptr<IUnknown> FindOpenForm(const GUID& itemId, const GUID& modelKey) = 0;
    virtual com::Ptr<IUnknown> CreateForm(IQuilBase* model, const GUID& itemId) = 0;
    virtual void ShowForm(IUnknown* form) = 0;
};

// The form edit state in which nothing may be changed.
constexpr std::int32_t kReadOnlyFormState = 3;

class TToDoItemEditObjectManager {
public:
    // A new to-do item of the edit object's model (temporary, named "ToDo..." unique among the
    // model's items), appended to the edit object's working to-do list and marked new.
    static com::Ptr<IQuilBaseEditable> AddNew(IQuilEditObject* editObject);
    // The same, inserted at the position (appended at or past the end); nothing for a negative one.
    static com::Ptr<IQuilBaseEditable> InsertNew(std::int32_t position, IQuilEditObject* editObject);
    // The enabled state of a to-do grid's Delete and Edit buttons for its focused row.
    static bool CanDelete(IToDoGridRecord* focused, std::int32_t formState);
    static bool CanEdit(IToDoGridRecord* focused, std::int32_t formState);
    // Opens (or brings up) the to-do item dialog of an editable row.
    static void ShowEditForm(IQuilBase* model, IToDoGridRecord* record, IToDoItemForms* forms);
    // Whether the item belongs to object: in the model's list, when its object link is object; not
    // there yet, when the working list holds it.
    static bool IsItemOfObject(IQuilList* modelToDoList, IQuilList* workingList, IQuilBase* object,
                               const GUID& itemId);
    // The to-do items an object owns: its to-do list, or its list property "ToDoItems".
    static com::Ptr<IQuilList> ToDoItemsOf(IQuilBase* object);
};

// Commits a working to-do list into the model's to-do list; new items get the owner object as their
// object and the owner links them; new and modified items take the working item's Done.
class TToDoCommitNestedObjectList : public TCommitNestedObjectList {
public:
    TToDoCommitNestedObjectList(IQuilEditObject* editObject, IQuilList* modelToDoList, IQuilList* workingList,
                                const GUID& transactionId, IQuilBase* ownerObject, IQuilBase* model);

protected:
    void NotifyItem(IQuilBase* original, IQuilBaseEditable* item, std::int32_t action) override;
    // The owner object: new items are created by the model, which owns every to-do item.
    com::Ptr<IQuilBase> GetOwner() override { return FModel; }

private:
    com::Ptr<IQuilBase> FOwnerObject;
    com::Ptr<IQuilBase> FModel;
};

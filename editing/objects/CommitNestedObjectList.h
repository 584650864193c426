#pragma once
// The commands that write a nested working list (the columns of a table, its keys, its to-do
// items...) into the list of the edited object at commit. The single edit object creates one with
// the commit's transaction and executes it at once; every item it writes is recorded for the undo
// step, announced to the model with the transaction, and reported to the edit object
// (OnNestedItemCommitted), so that subclasses can follow up. A failure inside passes on to the
// edit object's commit, which rolls back what was written.

#include "model/CommandPattern.h"

#include <cstdint>

struct IQuilBase;
struct IQuilBaseEditable;
struct IQuilEditObject;
struct IQuilList;

class TCommitNestedObjectList : public TCommandPattern {
public:
    TCommitNestedObjectList(IQuilEditObject* editObject, IQuilList* originalList, IQuilList* workingList,
                            const GUID& transactionId);

    // Commit, then the command lets go of the edit object.
    void Execute() override;

protected:
    // Runs right after a new original was created, before it takes the item's values.
    virtual void PrepareNewOriginal(IQuilBase* original, IQuilBaseEditable* item) {}
    // Reports a written item (action: 1 created, 2 modified, 4 deleted) to the edit object.
    virtual void NotifyItem(IQuilBase* original, IQuilBaseEditable* item, std::int32_t action);
    virtual void BeforeDeleteOriginal(IQuilBase* original, IQuilBaseEditable* item, std::int32_t action) {}
    virtual void Commit();
    // The owner of the nested list: the edit object's original.
    virtual com::Ptr<IQuilBase> GetOwner();

    // The steps both commands share.
    void CreateOriginalOf(IQuilBase* owner, IQuilBaseEditable* item, bool prepare);
    void ModifyOriginalOf(IQuilBase* owner, IQuilBaseEditable* item, IQuilBase* original);
    void DeleteOriginalOf(IQuilBase* owner, IQuilBaseEditable* item, IQuilBase* original, bool hook);

    com::Ptr<IQuilEditObject> FEditObject;
    com::Ptr<IQuilList> FOriginalList;
    com::Ptr<IQuilList> FWorkingList;
    GUID FTransactionId;
};

// The same for lists of wrapper items (items that stand for another model object).
class TCommitNestedWrapperObjectList : public TCommitNestedObjectList {
public:
    using TCommitNestedObjectList::TCommitNestedObjectList;

protected:
    void Commit() override;
};

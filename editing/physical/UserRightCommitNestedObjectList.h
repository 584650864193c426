#pragma once
// The command that writes a working list of grants (object type 1020) into the list of grants of
// the edited object at commit: new grants become grants of the model, linked with their instance,
// grantee and grantor; changed grants move between the lists of their old and new instance and
// grantee; deleted grants go. It runs as a nested step of the edit object's undo step.

#include "editing/objects/CommitNestedObjectList.h"

#include <cstdint>

class TUserRightCommitNestedObjectList : public TCommitNestedObjectList {
public:
    // The edit objects of tables, views, procedures... (notification kind 0).
    TUserRightCommitNestedObjectList(IQuilEditObject* editObject, const GUID& transactionId,
                                     IQuilList* workingList, IQuilList* targetList);
    // kind: passed with every notification (4 for the grants of users and groups).
    static com::Ptr<TUserRightCommitNestedObjectList>
    CreateWithKind(IQuilEditObject* editObject, std::int32_t kind, const GUID& transactionId,
                   IQuilList* workingList, IQuilList* targetList);

protected:
    void Commit() override;
    void NotifyItem(IQuilBase* original, IQuilBaseEditable* item, std::int32_t action) override;
    virtual void RememberLinks(IQuilBase* modelGrant, IQuilBaseEditable* item, std::int32_t itemKind);
    virtual void BeginHistoryStep();
    virtual void EndHistoryStep();

private:
    void CommitNewItem(IQuilBaseEditable* item);
    void CommitChangedItem(IQuilBaseEditable* item);
    void CommitDeletedItem(IQuilBaseEditable* item);
    // The model's grant with the item's id: in the target list, else in the model's grants.
    com::Ptr<IQuilBase> ModelGrantOf(IQuilBaseEditable* item);
    void Announce(IQuilBaseEditable* item, std::uint8_t code);
    com::Ptr<IQuilBase> Model();

    std::int32_t FKind = 0;
    com::Ptr<IQuilBase> FRememberedInstance;
    com::Ptr<IQuilBase> FRememberedGrantee;
    bool FStepBegun = false;
};

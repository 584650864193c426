#include "editing/physical/UserRightCommitNestedObjectList.h"

#include "core/QuilList.h"
#include "editing/objects/EditListOperations.h"
#include "editing/objects/EditObjectCodes.h"
#include "editing/objects/EditObjectIntf.h"
#include "model/Base.h"
#include "model/HistoryManagerIntf.h"
#include "model/Model.h"
#include "physical/PERIntf.h"
#include "physical/PERUserIntf.h"

namespace {

constexpr std::int32_t kGrantType = 1020;
// The link flags of a grant in its instance (the grants made on it) and in its grantee.
constexpr std::int32_t kInstanceLink = 4;
constexpr std::int32_t kGranteeLink = 5;

GUID IdOf(IQuilBase* object)
{
    return object ? object->GetId() : GUID();
}

// The grant as its instance, grantee and grantor list it: what loading a file restores.
void LinkGrantEverywhere(IQuilBase* grant)
{
    const auto relation = com::Query<IInstanceUserGroupRelation>(grant);
    if (!relation) return;
    if (const auto instance = relation->GetInstance())
        instance->LinkObject(grant, QByteArray(), kInstanceLink);
    if (const auto grantee = com::Query<IQuilBase>(relation->GetUserGroupRelation()))
        grantee->LinkObject(grant, QByteArray(), 0);
    // Setting the grantor again files the grant with it.
    if (const auto grantor = com::Query<IQuilBase>(relation->GetGrantor()))
        relation->SetGrantor(grantor.get());
}

} // namespace

TUserRightCommitNestedObjectList::TUserRightCommitNestedObjectList(IQuilEditObject* editObject,
                                                                   const GUID& transactionId,
                                                                   IQuilList* workingList,
                                                                   IQuilList* targetList)
    : TCommitNestedObjectList(editObject, targetList, workingList, transactionId)
{
}

com::Ptr<TUserRightCommitNestedObjectList>
TUserRightCommitNestedObjectList::CreateWithKind(IQuilEditObject* editObject, std::int32_t kind,
                                                 const GUID& transactionId, IQuilList* workingList,
                                                 IQuilList* targetList)
{
    auto command =
        Create<TUserRightCommitNestedObjectList>(editObject, transactionId, workingList, targetList);
    command->FKind = kind;
    return command;
}

com::Ptr<IQuilBase> TUserRightCommitNestedObjectList::Model()
{
    const auto model = FEditObject ? FEditObject->GetModel() : nullptr;
    return com::Query<IQuilBase>(model);
}

void TUserRightCommitNestedObjectList::BeginHistoryStep()
{
    const auto internal = com::Query<_IQuilBaseInternal>(Model());
    const auto history = internal ? internal->GetHistoryManager() : nullptr;
    if (!history) return;
    // Inside the commit's named step this only nests; alone it opens a step without caption.
    history->BeginStep(GetId(), QString());
    FStepBegun = true;
}

void TUserRightCommitNestedObjectList::EndHistoryStep()
{
    FRememberedGrantee = nullptr;
    if (!FStepBegun) return;
    FStepBegun = false;
    const auto internal = com::Query<_IQuilBaseInternal>(Model());
    if (const auto history = internal ? internal->GetHistoryManager() : nullptr) history->EndStep();
}

void TUserRightCommitNestedObjectList::Commit()
{
    if (!FWorkingList) return;
    BeginHistoryStep();
    try {
        for (int i = 0; i < FWorkingList->GetCount(); ++i) {
            const auto item = EditableAt(FWorkingList.get(), i);
            if (!item) continue;
            switch (item->GetEditState()) {
            case EditState::New:
                CommitNewItem(item.get());
                break;
            case EditState::Modified:
                CommitChangedItem(item.get());
                break;
            case EditState::Deleted:
                CommitDeletedItem(item.get());
                break;
            default:
                break;
            }
        }
    } catch (...) {
        EndHistoryStep();
        throw;
    }
    EndHistoryStep();
}

void TUserRightCommitNestedObjectList::Announce(IQuilBaseEditable* item, std::uint8_t code)
{
    const auto base = com::Query<IQuilBase>(item);
    const auto owner = base ? base->GetOwner() : nullptr;
    if (FEditObject)
        FEditObject->Notify(item->GetId(), IdOf(owner.get()), FTransactionId, item->GetObjectType(), code,
                            FKind);
}

com::Ptr<IQuilBase> TUserRightCommitNestedObjectList::ModelGrantOf(IQuilBaseEditable* item)
{
    if (auto found = BaseById(FOriginalList.get(), item->GetId())) return found;
    const auto rights = com::Query<IPERUserRightsModel>(Model());
    return rights ? BaseById(rights->GetInstanceUserGroupRelations().get(), item->GetId()) : nullptr;
}

void TUserRightCommitNestedObjectList::CommitNewItem(IQuilBaseEditable* item)
{
    const auto itemBase = com::Query<IQuilBase>(item);
    const auto owner = itemBase ? itemBase->GetOwner() : nullptr;
    if (!owner) return;
    const auto created = owner->CreateNewObjectInternal(kGrantType, true, false);
    const auto editable = com::Query<IQuilBaseEditable>(created);
    if (!editable) return;
    editable->AssignProperties(itemBase.get());
    created->SetId(item->GetId());
    if (const auto internal = com::Query<_IQuilBaseInternal>(created)) internal->SetTempObj(false);
    created->BeforeChange(1);
    owner->AddChildToList(created.get());
    if (const auto registry = com::Query<IObjectRegistry>(created->GetRoot());
        registry && !BaseById(registry->GetAllObjects().get(), created->GetId()))
        registry->RegisterObject(created.get());
    item->SetEditState(EditState::Unchanged);
    if (const auto serializable = com::Query<IQuilBaseSerializableExtended>(created))
        serializable->ConsolidateReferences();
    // The instance, the grantee and the grantor list the new grant, so that none of them loses it.
    LinkGrantEverywhere(created.get());
    NotifyItem(created.get(), item, NestedAction::Created);
    Announce(item, EditMessage::Added);
}

void TUserRightCommitNestedObjectList::RememberLinks(IQuilBase* modelGrant, IQuilBaseEditable*, std::int32_t)
{
    const auto grant = com::Query<IInstanceUserGroupRelation>(modelGrant);
    FRememberedInstance = grant ? grant->GetInstance() : nullptr;
    FRememberedGrantee = grant ? com::Query<IQuilBase>(grant->GetUserGroupRelation()) : nullptr;
}

void TUserRightCommitNestedObjectList::CommitChangedItem(IQuilBaseEditable* item)
{
    const auto grant = ModelGrantOf(item);
    if (!grant) return;
    grant->BeforeChange(2);
    RememberLinks(grant.get(), item, NestedAction::Modified);
    com::Query<IQuilBaseEditable>(grant)->AssignFrom(com::Query<IQuilBase>(item).get());
    NotifyItem(grant.get(), item, NestedAction::Modified);
    if (FEditObject) FEditObject->UnlockObject(item->GetId());
    item->SetEditState(EditState::Unchanged);
    Announce(item, EditMessage::Modified);
}

void TUserRightCommitNestedObjectList::CommitDeletedItem(IQuilBaseEditable* item)
{
    const auto grant = ModelGrantOf(item);
    if (!grant) return;
    grant->BeforeChange(3);
    grant->Delete();
    NotifyItem(grant.get(), item, NestedAction::Deleted);
    item->MarkRemoved();
    Announce(item, EditMessage::Deleted);
    if (FEditObject) FEditObject->UnlockObject(item->GetId());
}

void TUserRightCommitNestedObjectList::NotifyItem(IQuilBase* original, IQuilBaseEditable* item,
                                                  std::int32_t action)
{
    TCommitNestedObjectList::NotifyItem(original, item, action);
    if (action == NestedAction::Modified) {
        const auto grant = com::Query<IInstanceUserGroupRelation>(original);
        const auto instance = grant ? grant->GetInstance() : nullptr;
        if (grant && IdOf(instance.get()) != IdOf(FRememberedInstance.get())) {
            if (FRememberedInstance) FRememberedInstance->RemoveObjectLink(original, 0);
            if (instance) instance->LinkObject(original, QByteArray(), kInstanceLink);
        }
        const auto grantee = grant ? com::Query<IQuilBase>(grant->GetUserGroupRelation()) : nullptr;
        if (grant && IdOf(grantee.get()) != IdOf(FRememberedGrantee.get())) {
            if (FRememberedGrantee) FRememberedGrantee->RemoveObjectLink(original, kGranteeLink);
            if (grantee) grantee->LinkObject(original, QByteArray(), 0);
        }
    }
    FRememberedInstance = nullptr;
}

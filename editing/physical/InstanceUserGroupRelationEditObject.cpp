#include "editing/physical/InstanceUserGroupRelationEditObject.h"

#include "core/QuilList.h"
#include "editing/objects/EditListOperations.h"
#include "model/Base.h"
#include "model/Model.h"
#include "physical/PERUserIntf.h"

namespace {

constexpr std::int32_t kRightType = 1014;
constexpr std::int32_t kUserType = 1015;
constexpr std::int32_t kUserGroupType = 1017;
constexpr std::int32_t kGrantType = 1020;

} // namespace

TInstanceUserGroupRelationEditObject::TInstanceUserGroupRelationEditObject(IQuilBase* grant, IQuilBase* owner)
    : TQuilEditSingleObject(grant, owner), FRightsList(Create<TQuilList>().get())
{
}

TInstanceUserGroupRelationEditObject::~TInstanceUserGroupRelationEditObject()
{
    ReleaseItemTrees(FRightsList.get());
}

void* TInstanceUserGroupRelationEditObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IInstanceUserGroupRelationEditObject>(this, iid)) return p;
    return TQuilEditSingleObject::GetInterface(iid);
}

com::Ptr<IQuilList> TInstanceUserGroupRelationEditObject::OriginalRights()
{
    const auto grant = com::Query<IInstanceUserGroupRelation>(FOriginal);
    return grant ? grant->GetRights() : nullptr;
}

void TInstanceUserGroupRelationEditObject::InitializeEdit()
{
    TQuilEditSingleObject::InitializeEdit();
    ReleaseItemTrees(FRightsList.get());
    CloneListItems(OriginalRights().get(), FRightsList.get(), 0);
}

void TInstanceUserGroupRelationEditObject::Close()
{
    TQuilEditSingleObject::Close();
    ReleaseItemTrees(FRightsList.get());
}

com::Ptr<IQuilBaseEditable> TInstanceUserGroupRelationEditObject::FindNestedObject(const GUID&, std::int32_t)
{
    return FWorkingCopy;
}

void TInstanceUserGroupRelationEditObject::CollectWorkingItems(
    std::vector<com::Ptr<IQuilBaseEditable>>& items)
{
    TQuilEditSingleObject::CollectWorkingItems(items);
    AddListItems(items, FRightsList.get());
}

void TInstanceUserGroupRelationEditObject::MirrorRightsIntoWorkingCopy()
{
    // The grant's own values go from the working copy into the grant, and a grant takes over the
    // rights of what it is assigned from: the working copy carries the grant's rights as they now
    // are, so that rights filed by an earlier commit of this dialog are not taken away again. The
    // dialog's changes to rights go through the working rights.
    const auto working = com::Query<IInstanceUserGroupRelation>(FWorkingCopy);
    const auto workingBase = com::Query<IQuilBase>(FWorkingCopy);
    const auto rights = working ? working->GetRights() : nullptr;
    const auto current = OriginalRights();
    if (!rights || !current) return;
    ReleaseItemTrees(rights.get());
    for (int i = 0; i < current->GetCount(); ++i) {
        const auto right = BaseAt(current.get(), i);
        const auto copy = right ? workingBase->CreateNewObjectInternal(kRightType, true, false) : nullptr;
        if (!copy) continue;
        com::Query<IQuilBaseEditable>(copy)->AssignProperties(right.get());
        copy->SetId(right->GetId());
        rights->Add(copy.get());
    }
}

void TInstanceUserGroupRelationEditObject::CommitChanges(const GUID& transactionId)
{
    if (FWorkingCopy && FWorkingCopy->GetEditState() == EditState::Modified) MirrorRightsIntoWorkingCopy();
    TQuilEditSingleObject::CommitChanges(transactionId);
    CommitNestedList(com::Query<IQuilBase>(FOriginal).get(), transactionId, OriginalRights().get(),
                     FRightsList.get());
    for (int i = FRightsList->GetCount() - 1; i >= 0; --i) {
        const auto item = EditableAt(FRightsList.get(), i);
        if (!item || item->GetEditState() != EditState::Removed) continue;
        FRightsList->Delete(i);
        if (const auto internal = com::Query<_IQuilBaseInternal>(item)) internal->ReleaseTree();
    }
}

void TInstanceUserGroupRelationEditObject::CommitNestedList(IQuilBase* owner, const GUID& transactionId,
                                                            IQuilList* originalList, IQuilList* workingList)
{
    if (workingList != FRightsList.get()) {
        TQuilEditSingleObject::CommitNestedList(owner, transactionId, originalList, workingList);
        return;
    }
    for (int i = workingList->GetCount() - 1; i >= 0; --i) {
        const auto item = EditableAt(workingList, i);
        if (!item) continue;
        switch (item->GetEditState()) {
        case EditState::New:
            CommitNewRight(owner, transactionId, item.get(), originalList);
            break;
        case EditState::Modified:
            CommitChangedRight(owner, transactionId, item.get(), originalList);
            break;
        case EditState::Deleted:
            CommitDeletedRight(owner, transactionId, item.get(), originalList);
            break;
        default:
            break;
        }
    }
}

void TInstanceUserGroupRelationEditObject::AnnounceGrantChange(IQuilBase* grant, const GUID& transactionId)
{
    const auto owner = grant->GetOwner();
    Notify(grant->GetId(), owner ? owner->GetId() : GUID(), transactionId, grant->GetObjectType(),
           EditMessage::Modified, 0);
}

void TInstanceUserGroupRelationEditObject::CommitNewRight(IQuilBase* owner, const GUID& transactionId,
                                                          IQuilBaseEditable* item, IQuilList* target)
{
    if (!owner || !target || target->GetById(item->GetId())) return;
    const auto right = com::Query<IRight>(item);
    const auto operation = right ? right->GetOperation() : nullptr;
    // "No permission" is the absence of a right: nothing is filed and nothing recorded.
    if (!operation || operation->GetOrdinal() <= 0) return;
    // The grant gets a right of its own, permanent and in the model's index, as loading makes one;
    // the working right stays a working copy.
    const auto created = owner->CreateNewObjectInternal(kRightType, true, false);
    const auto editable = com::Query<IQuilBaseEditable>(created);
    if (!editable) return;
    editable->AssignProperties(com::Query<IQuilBase>(item).get());
    created->SetId(item->GetId());
    if (const auto internal = com::Query<_IQuilBaseInternal>(created)) internal->SetTempObj(false);
    owner->AddChildToList(created.get());
    created->BeforeChange(1);
    item->SetEditState(EditState::Unchanged);
    AnnounceGrantChange(owner, transactionId);
}

void TInstanceUserGroupRelationEditObject::CommitChangedRight(IQuilBase* owner, const GUID& transactionId,
                                                              IQuilBaseEditable* item, IQuilList* target)
{
    const auto right = BaseById(target, item->GetId());
    if (!right) return;
    right->BeforeChange(2);
    com::Query<IQuilBaseEditable>(right)->AssignFrom(com::Query<IQuilBase>(item).get());
    item->SetEditState(EditState::Unchanged);
    right->NotifyRootKind(EditMessage::Modified);
    if (owner) AnnounceGrantChange(owner, transactionId);
}

void TInstanceUserGroupRelationEditObject::CommitDeletedRight(IQuilBase* owner, const GUID& transactionId,
                                                              IQuilBaseEditable* item, IQuilList* target)
{
    const auto right = BaseById(target, item->GetId());
    if (!right) return;
    right->BeforeChange(3);
    right->Delete();
    item->MarkRemoved();
    if (owner) AnnounceGrantChange(owner, transactionId);
}

void TInstanceUserGroupRelationEditObject::OnModelEvent(const GUID& sender, const GUID& objectId,
                                                        const GUID& ownerId, const GUID& transactionId,
                                                        std::int32_t objectType, std::uint8_t kind,
                                                        std::int32_t parameter)
{
    TQuilEditSingleObject::OnModelEvent(sender, objectId, ownerId, transactionId, objectType, kind,
                                        parameter);
    if (objectType == kUserType || objectType == kUserGroupType) {
        switch (kind) {
        case EditMessage::Added:
            NotifyEditSinks(objectId, objectType, FormEvent::AddedElsewhere, 0, 0);
            break;
        case EditMessage::Deleted:
            NotifyEditSinks(objectId, objectType, FormEvent::RemovedElsewhere, 0, 0);
            break;
        case EditMessage::Modified:
        case EditMessage::Cancelled:
            NotifyEditSinks(objectId, objectType, FormEvent::ModifiedElsewhere, 0, 0);
            break;
        default:
            break;
        }
    } else if (objectType == kGrantType && kind == EditMessage::Deleted) {
        NotifyEditSinks(objectId, objectType, FormEvent::ItemRemoved, 0, 0);
    }
}

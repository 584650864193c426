#include "editing/physical/UserGroupRelationEditObjectManager.h"

#include "core/QuilList.h"
#include "editing/objects/EditListOperations.h"
#include "editing/physical/UserGroupsRightProxyLoader.h"
#include "model/Base.h"
#include "physical/PERUserIntf.h"

namespace {

constexpr std::int32_t kGrantObjectType = 1020;

GUID IdOfRelation(const com::Ptr<IUserGroupRelation>& relation)
{
    const auto base = com::Query<IQuilBase>(relation);
    return base ? base->GetId() : GUID();
}

} // namespace

com::Ptr<IQuilBaseEditable>
TUserGroupRelationEditObjectManager::NewInstanceUserGroupRelation(IQuilBase* model, IQuilBase* instance,
                                                                  IQuilList* list)
{
    if (!model) return nullptr;
    com::Ptr<IQuilBase> grantee;
    com::Ptr<IQuilBase> grantor;
    if (!TUserGroupsRightProxyLoader::FindFreeGranteeAndGrantor(model, list, grantee, grantor) || !grantee)
        return nullptr;
    const auto created = model->CreateNewObjectInternal(kGrantObjectType, true, false);
    const auto grant = com::Query<IInstanceUserGroupRelation>(created);
    if (!grant) return nullptr;
    grant->SetInstance(instance);
    grant->SetUserGroupRelation(grantee.get());
    grant->SetGrantor(grantor.get());
    return com::Query<IQuilBaseEditable>(created);
}

com::Ptr<IQuilBaseEditable> TUserGroupRelationEditObjectManager::AddNewInstanceUserGroupRelation(
    IQuilEditObject* editObject, IQuilBase* model, IQuilBase* instance, IQuilList* list)
{
    const auto grant = NewInstanceUserGroupRelation(model, instance, list);
    if (!grant || !list) return nullptr;
    list->Add(grant.get());
    grant->SetEditState(1);
    return grant;
}

com::Ptr<IQuilBaseEditable> TUserGroupRelationEditObjectManager::InsertNewInstanceUserGroupRelation(
    IQuilEditObject* editObject, IQuilBase* model, std::int32_t index, IQuilBase* instance, IQuilList* list)
{
    if (index < 0 || !list) return nullptr;
    const auto grant = NewInstanceUserGroupRelation(model, instance, list);
    if (!grant) return nullptr;
    if (index < list->GetCount())
        com::Query<IInterfaceList>(list)->Insert(index, grant.get());
    else
        list->Add(grant.get());
    grant->SetEditState(1);
    return grant;
}

void TUserGroupRelationEditObjectManager::RemoveInstanceUserGroupRelationsOf(IQuilList* list, const GUID& id)
{
    for (int i = list ? list->GetCount() - 1 : -1; i >= 0; --i) {
        const auto grant = com::Query<IInstanceUserGroupRelation>(list->Get(i));
        if (!grant) continue;
        if (IdOfRelation(grant->GetUserGroupRelation()) == id ||
            (grant->GetGrantor() && IdOfRelation(grant->GetGrantor()) == id)) {
            const auto item = list->Get(i);
            list->Delete(i);
            // A working copy owns its rights: its tree goes with it.
            if (const auto internal = com::Query<_IQuilBaseInternal>(item); internal && internal->IsTempObj())
                internal->ReleaseTree();
        }
    }
}

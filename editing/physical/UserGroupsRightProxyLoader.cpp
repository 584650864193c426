#include "editing/physical/UserGroupsRightProxyLoader.h"

#include "core/QuilList.h"
#include "editing/objects/EditListOperations.h"
#include "model/Base.h"
#include "physical/PERIntf.h"
#include "physical/PERUserIntf.h"

namespace {

com::Ptr<IUserRightDefSupport> RightsCatalogueOf(IQuilBase* model)
{
    const auto per = com::Query<IPERModel>(model);
    return per ? com::Query<IUserRightDefSupport>(per->GetDatabaseDef()) : nullptr;
}

void AppendAll(std::vector<com::Ptr<IQuilBase>>& out, IQuilList* list)
{
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (auto object = BaseAt(list, i)) out.push_back(std::move(object));
}

GUID IdOrNull(IQuilBase* object)
{
    return object ? object->GetId() : GUID();
}

// The live grants of allGrants given to the grantee.
std::vector<com::Ptr<IInstanceUserGroupRelation>> LiveGrantsOf(IQuilList* allGrants, const GUID& grantee)
{
    std::vector<com::Ptr<IInstanceUserGroupRelation>> found;
    for (int i = 0; allGrants && i < allGrants->GetCount(); ++i) {
        const auto item = EditableAt(allGrants, i);
        const auto grant = com::Query<IInstanceUserGroupRelation>(item);
        if (!grant || item->GetEditState() >= 3) continue;
        if (IdOrNull(com::Query<IQuilBase>(grant->GetUserGroupRelation()).get()) == grantee)
            found.push_back(grant);
    }
    return found;
}

} // namespace

std::vector<com::Ptr<IQuilBase>> TUserGroupsRightProxyLoader::GetGranteeCandidates(IQuilBase* model)
{
    std::vector<com::Ptr<IQuilBase>> candidates;
    if (const auto rights = com::Query<IPERUserRightsModel>(model)) {
        AppendAll(candidates, rights->GetUsers().get());
        AppendAll(candidates, rights->GetUserGroups().get());
    }
    return candidates;
}

std::vector<com::Ptr<IQuilBase>> TUserGroupsRightProxyLoader::GetGrantorCandidates(IQuilBase* model)
{
    std::vector<com::Ptr<IQuilBase>> candidates{nullptr};
    const auto rights = com::Query<IPERUserRightsModel>(model);
    if (!rights) return candidates;
    AppendAll(candidates, rights->GetUsers().get());
    const auto catalogue = RightsCatalogueOf(model);
    if (catalogue && catalogue->GetGrantorUserGroupEnabled())
        AppendAll(candidates, rights->GetUserGroups().get());
    return candidates;
}

bool TUserGroupsRightProxyLoader::FindFreeGranteeAndGrantor(IQuilBase* model, IQuilList* allGrants,
                                                            com::Ptr<IQuilBase>& grantee,
                                                            com::Ptr<IQuilBase>& grantor)
{
    grantee = nullptr;
    grantor = nullptr;
    const auto catalogue = RightsCatalogueOf(model);
    const bool withGrantors = catalogue && catalogue->GetGrantorEnabled();
    const auto grantors = GetGrantorCandidates(model);
    for (const auto& candidate : GetGranteeCandidates(model)) {
        const auto grants = LiveGrantsOf(allGrants, candidate->GetId());
        const auto givenBy = [&](const GUID& id) {
            for (const auto& grant : grants)
                if (IdOrNull(com::Query<IQuilBase>(grant->GetGrantor()).get()) == id) return true;
            return false;
        };
        if (!withGrantors) {
            if (!grants.empty()) continue;
            grantee = candidate;
            return true;
        }
        if (!givenBy(GUID())) {
            grantee = candidate;
            return true;
        }
        for (const auto& each : grantors) {
            if (!each || givenBy(each->GetId())) continue;
            grantee = candidate;
            grantor = each;
            return true;
        }
    }
    return false;
}

bool TUserGroupsRightProxyLoader::IsPermissionObjectType(IQuilBase* model, std::int32_t objectType)
{
    const auto catalogue = RightsCatalogueOf(model);
    const auto objects = catalogue ? catalogue->GetUserRightObjects() : nullptr;
    for (int i = 0; objects && i < objects->GetCount(); ++i) {
        const auto object = com::Query<IUserRightObject>(objects->Get(i));
        if (!object || object->GetUserRightObjectType() != objectType) continue;
        const auto accepting = object->GetAccepting();
        if (accepting && accepting->GetCount() > 0) return true;
    }
    return false;
}

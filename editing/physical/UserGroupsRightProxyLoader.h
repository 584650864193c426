#pragma once
// What the permission grids and the permission editing ask of a model before a grant is made: the
// users and groups that may receive or give one, the pair a new grant starts with, and whether the
// model's platform accepts permissions on an object type at all.

#include "platform/com/Com.h"

#include <cstdint>
#include <vector>

struct IQuilBase;
struct IQuilList;

class TUserGroupsRightProxyLoader {
public:
    // Every user of the model's Users, then every group of its UserGroups.
    static std::vector<com::Ptr<IQuilBase>> GetGranteeCandidates(IQuilBase* model);
    // A nil entry first, then every user, then every group when groups may be grantors.
    static std::vector<com::Ptr<IQuilBase>> GetGrantorCandidates(IQuilBase* model);
    // The grantee (and, where the platform has grantors, the grantor) of the first free place among
    // the live grants (edit state below 3) of allGrants; false with both nil when none is free.
    static bool FindFreeGranteeAndGrantor(IQuilBase* model, IQuilList* allGrants,
                                          com::Ptr<IQuilBase>& grantee, com::Ptr<IQuilBase>& grantor);
    // True when the platform lists a user-right object of that type accepting at least one privilege.
    static bool IsPermissionObjectType(IQuilBase* model, std::int32_t objectType);
};

#include "editing/physical/PhysicalEditObjectRegistration.h"

#include "editing/physical/InstanceUserGroupRelationEditObject.h"
#include "editing/physical/UserGroupRelationEditObject.h"
#include "editing/physical/UsersEditObjects.h"
#include "model/Base.h"
#include "model/EditObjectFactories.h"
#include "physical/PERIntf.h"
#include "physical/PERStructure.h"

namespace {

constexpr std::int32_t kPhysicalModelKind = 101;
constexpr std::int32_t kUserType = 1015;
constexpr std::int32_t kUserGroupType = 1017;
constexpr std::int32_t kGrantType = 1020;

template <class T> com::Ptr<IUnknown> AsUnknownEdit(const com::Ptr<T>& edit)
{
    return com::Ptr<IUnknown>(static_cast<IQuilEditObject*>(edit.get()));
}

// Navigable over the model's users or groups.
template <class T> com::Ptr<IUnknown> CreateMembershipEdit(IQuilBase* root, IQuilBase* object, bool users)
{
    const auto model = com::Query<IPERUserRightsModel>(root);
    const auto list = model ? (users ? model->GetUsers() : model->GetUserGroups()) : nullptr;
    return AsUnknownEdit(CreateEditObject<T>(object, object->GetOwner().get(), list.get()));
}

template <class T> com::Ptr<IUnknown> CreateListEdit(IQuilBase* owner, IQuilList* list)
{
    return AsUnknownEdit(CreateEditObject<T>(owner, list));
}

} // namespace

void InstallPhysicalEditObjectFactories()
{
    // The "Users" and "User Groups" dialogs, through the model's list edit objects.
    RegisterListEditObjectFactory(kPhysicalModelKind, kUserType, &CreateListEdit<TUsersEditObject>);
    RegisterListEditObjectFactory(kPhysicalModelKind, kUserGroupType, &CreateListEdit<TUserGroupsEditObject>);
    RegisterPEREditObject(kUserType, &CreateListEdit<TUsersEditObject>);
    RegisterPEREditObject(kUserGroupType, &CreateListEdit<TUserGroupsEditObject>);
    RegisterEditObjectFactory(kPhysicalModelKind, kUserType, [](IQuilBase* root, IQuilBase* object) {
        return CreateMembershipEdit<TUserEditObject>(root, object, true);
    });
    RegisterEditObjectFactory(kPhysicalModelKind, kUserGroupType, [](IQuilBase* root, IQuilBase* object) {
        return CreateMembershipEdit<TUserGroupEditObject>(root, object, false);
    });
    RegisterEditObjectFactory(kPhysicalModelKind, kGrantType, [](IQuilBase*, IQuilBase* object) {
        return AsUnknownEdit(
            CreateEditObject<TInstanceUserGroupRelationEditObject>(object, object->GetOwner().get()));
    });
}

void UninstallPhysicalEditObjectFactories()
{
    for (const std::int32_t type : {kUserType, kUserGroupType, kGrantType})
        RegisterEditObjectFactory(kPhysicalModelKind, type, {});
    for (const std::int32_t type : {kUserType, kUserGroupType}) {
        RegisterListEditObjectFactory(kPhysicalModelKind, type, {});
        RegisterPEREditObject(type, nullptr);
    }
}

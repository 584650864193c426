#include "physical/UserRightCatalog.h"

#include "physical/PERLists.h"
#include "physical/PERMembers.h"

using namespace permembers;

TUserRightObject::TUserRightObject(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
    FAccepting = NewPERList(QStringLiteral("Accepting"));
    FNotOwnedLists->Add(FAccepting.get());
}

void* TUserRightObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUserRightObject>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

void TUserRightObject::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object || object->GetObjectType() != PERObjectType::UserRightObjectPrivilege) {
        TBase::LinkObject(object, name, flags);
        return;
    }
    BeforeChange(2);
    AddOnce(FAccepting.get(), object);
}

void TUserRightObject::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    if (!object || object->GetObjectType() != PERObjectType::UserRightObjectPrivilege) {
        TBase::DoRemoveObjectLink(object, name, flag);
        return;
    }
    BeforeChange(2);
    RemoveAll(FAccepting.get(), object);
}

void TUserRightObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("DBUserRightObject"));
    r.Property("UserRightObjectType", "{BA378F25-92EE-53D7-A48B-E8B7F6D51F42}", Integer,
               &GetInt<IUserRightObject, &IUserRightObject::GetUserRightObjectType>,
               &SetInt<IUserRightObject, &IUserRightObject::SetUserRightObjectType>)
        .Caption("UserRightObjectType")
        .Attributes({1});
    // Assigning a list does nothing: the privileges are linked one by one.
    r.Property("Accepting", "{43D54750-011B-51B4-8EB4-01DB5550FFEA}", Dispatch,
               &GetList<IUserRightObject, &IUserRightObject::GetAccepting>,
               [](TQuilAOFactory*, TQuilAO*, const QuilAOVariant&) {})
        .Caption("Accepting")
        .Attributes({1, 2, 4})
        .AllowedFactories({"TUserRightObjectPrivilegeFactory"});
}

void* TUserRightObjectPrivilege::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUserRightObjectPrivilege>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

void TUserRightObjectPrivilegeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("DBUserRightObjectPrivilege"));
}

void* TUserRightOperation::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUserRightOperation>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

void TUserRightOperationFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("DBUserRightOperation"));
}

#pragma once
// The faces of database users, user groups, their memberships, the grants of permissions on model
// objects and the rights inside a grant.

#include "physical/PERIntf.h"

#include <QString>

struct IUserRightBase : virtual IQuilBase {
    ZMR_INTERFACE("{8CCA4734-D2E9-5775-A082-E9882E015C2B}") // the name-based GUID of "IUserRightBase"
    virtual QString GetDefaultFullName() = 0;
    // The script property "FullName", so that a package's override decides.
    virtual QString GetFullName() = 0;
    virtual QString GetQuotedFullName() = 0;
    virtual QString GetQuotedName() = 0;
    virtual QString GetQuotedFullNameFor(IUnknown* generator) = 0;
    virtual QString GetQuotedNameFor(IUnknown* generator) = 0;
};

// One permission inside a grant: an operation on a privilege.
struct IRight : virtual IUserRightBase {
    ZMR_INTERFACE("{6098633A-45F1-5D60-8311-65CC34FDD81C}") // the name-based GUID of "IRight"
    virtual bool GetGrantOption() = 0;
    virtual com::Ptr<IQuilBase> GetOperation() = 0;
    virtual com::Ptr<IUserRightObjectPrivilege> GetPrivilege() = 0;
    virtual void SetGrantOption(bool value) = 0;
    // The setters rename the right: operation name followed by privilege name.
    virtual void SetOperation(IQuilBase* operation) = 0;
    virtual void SetPrivilege(IQuilBase* privilege) = 0;
};

// A user or a user group. The membership operations change this side only.
struct IUserGroupRelation : virtual IUserRightBase {
    ZMR_INTERFACE("{9DF7AEA9-CE3A-5824-B191-59C91091D180}") // the name-based GUID of "IUserGroupRelation"
    virtual com::Ptr<IQuilList> GetObjects() = 0;
    // The grants whose grantee this is.
    virtual com::Ptr<IQuilList> GetInstanceUserGroupRelations() = 0;
    // The grants made on this user or group.
    virtual com::Ptr<IQuilList> GetOwnInstanceUserGroupRelations() = 0;
    virtual void AddChild(IQuilBase* object) = 0;
    virtual void RemoveChild(IQuilBase* object) = 0;
    virtual void AddParent(IQuilBase* object) = 0;
    virtual void RemoveParent(IQuilBase* object) = 0;
    // This is the other or lies above it (or a cycle lies on the way); false for nil.
    virtual bool IsAncestorOf(IQuilBase* other) = 0;
    // This is the other or lies below it (or a cycle lies on the way); false for nil.
    virtual bool IsDescendantOf(IQuilBase* other) = 0;
    virtual com::Ptr<IQuilList> GetParents() = 0;
    virtual com::Ptr<IQuilList> GetChildren() = 0;
};

struct IUser : virtual IUserGroupRelation {
    ZMR_INTERFACE("{29EF8D9B-2976-5BBB-979C-698E9E2833B0}") // the name-based GUID of "IUser"
    // The password in the clear; it is kept and saved sealed only.
    virtual QString GetPassword() = 0;
    virtual void SetPassword(const QString& password) = 0;
};

struct IUserGroup : virtual IUserGroupRelation {
    ZMR_INTERFACE("{26689829-A5F7-581D-9CFC-477C25D7D14A}") // the name-based GUID of "IUserGroup"
};

// The grant of permissions on one model object (the instance) to one user or group.
struct IInstanceUserGroupRelation : virtual IUserRightBase {
    ZMR_INTERFACE(
        "{59DD9DAE-F5C0-5646-89CF-A76D4D5B13A4}") // the name-based GUID of "IInstanceUserGroupRelation"
    virtual com::Ptr<IUserGroupRelation> GetUserGroupRelation() = 0;
    virtual com::Ptr<IQuilBase> GetInstance() = 0;
    virtual void SetInstance(IQuilBase* instance) = 0;
    virtual com::Ptr<IQuilList> GetRights() = 0;
    virtual void SetUserGroupRelation(IQuilBase* grantee) = 0;
    virtual com::Ptr<IUserGroupRelation> GetGrantor() = 0;
    virtual void SetGrantor(IQuilBase* grantor) = 0;
};

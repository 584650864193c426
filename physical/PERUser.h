#pragma once
// Database users (object type 1015) and user groups (1017) of a physical model, with their
// memberships (stored on both sides: a group's Children, each member's Parents), the grants they
// receive and the grants made on them. A user's password is kept sealed for the current user
// (platform/dataprotection) and saved sealed; an older file's plain password is read and sealed.

#include "model/ModelBaseServices.h"
#include "model/ModelGenerableObject.h"
#include "model/ModelObject.h"
#include "model/NamingConvention.h"
#include "physical/PERReferences.h"
#include "physical/PERUserIntf.h"

#include <QByteArray>
#include <QString>

// Script class "UserRightBase".
class TUserRightBaseFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TUserRightBaseFactory, TModelObjectFactory, "UserRightBase")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// What users, groups, grants and rights share: their full and quoted names.
class TUserRightBase : public TModelObject,
                       public virtual IPERQuotedNameSupport,
                       public virtual IUserRightBase {
public:
    using TModelObject::TModelObject;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TUserRightBaseFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TUserRightBase); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QString GetDefaultFullName() override { return FormatName(GetName()); }
    QString GetFullName() override;
    QString GetQuotedFullName() override;
    QString GetQuotedName() override;
    QString GetQuotedFullNameFor(IUnknown* generator) override { return QuotedFullNameFor(generator); }
    QString GetQuotedNameFor(IUnknown* generator) override { return QuotedNameFor(generator); }
    virtual QString QuotedFullNameFor(IUnknown* generator);
    virtual QString QuotedNameFor(IUnknown* generator);

protected:
    void* GetInterface(const IID& iid) override;
};

// Script class "DBUserGroupRelation".
class TUserGroupRelationFactory : public TUserRightBaseFactory {
    ZMR_QUILAO_FACTORY(TUserGroupRelationFactory, TUserRightBaseFactory, "DBUserGroupRelation")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TUserGroupRelation : public TUserRightBase,
                           public virtual ICaptionSupport,
                           public virtual INamingConventionSupport,
                           public virtual IVerificationObject,
                           public virtual IPERToDoItemsSupport,
                           public virtual IPERPermissionsSupport,
                           public virtual IUserGroupRelation,
                           public virtual IPERLoadRepair {
public:
    TUserGroupRelation(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TUserGroupRelationFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TUserGroupRelation); }

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // One side of a membership in a file restores both.
    void AfterLoadOwned() override;
    void RepairAfterLoad() override;
    // Each group listed in Parents lists this object in Children, and each member in Children
    // lists it in Parents.
    void RepairMemberships();
    void CopyAllProperties(IQuilBase* source) override;
    void AssignDefaultName() override;
    void ApplyDefaultValues() override;

    // --- ICaptionSupport, INamingConventionSupport, IVerificationObject ---
    QString GetCaption() override { return FCaption; }
    // The name follows the caption while it is empty or equal to the old caption.
    void SetCaption(const QString& caption) override;
    bool GetIgnoreNC() override { return FIgnoreNC; }
    void SetIgnoreNC(bool ignore) override { FIgnoreNC = ignore; }
    std::int32_t GetRNOffset() override { return FRNOffset; }
    void SetRNOffset(std::int32_t offset) override { FRNOffset = offset; }
    std::int32_t GetRNLength() override { return FRNLength; }
    void SetRNLength(std::int32_t length) override { FRNLength = length; }
    std::int32_t GetVerifyState() override { return FVerifyState; }
    void SetVerifyState(std::int32_t state) override { FVerifyState = state; }

    // --- IPERToDoItemsSupport; the permissions of the object are the grants made on it ---
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    com::Ptr<IQuilList> GetInstanceUserGroupRelations() override { return FGrants; }

    // --- IUserGroupRelation ---
    com::Ptr<IQuilList> GetObjects() override { return FObjects; }
    com::Ptr<IQuilList> GetOwnInstanceUserGroupRelations() override { return FOwnGrants; }
    void AddChild(IQuilBase* object) override;
    void RemoveChild(IQuilBase* object) override;
    void AddParent(IQuilBase* object) override;
    void RemoveParent(IQuilBase* object) override;
    bool IsAncestorOf(IQuilBase* other) override;
    bool IsDescendantOf(IQuilBase* other) override;
    com::Ptr<IQuilList> GetParents() override { return FParents; }
    com::Ptr<IQuilList> GetChildren() override { return FChildren; }
    // The grants in which this user or group is the grantor (kept so that they go with it).
    com::Ptr<IQuilList> GetGrantorOf() { return FGrantorOf; }

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IQuilList> FGrants;
    com::Ptr<IQuilList> FParents;
    com::Ptr<IQuilList> FChildren;
    com::Ptr<IQuilList> FOwnGrants;
    com::Ptr<IQuilList> FToDoItems;
    com::Ptr<IQuilList> FObjects;
    com::Ptr<IQuilList> FGrantorOf;
    QString FCaption;
    bool FIgnoreNC = false;
    std::int32_t FRNOffset = 0;
    std::int32_t FRNLength = 0;
    std::int32_t FVerifyState = 0;
};

// Script class "DBUser".
class TUserFactory : public TUserGroupRelationFactory {
    ZMR_QUILAO_FACTORY(TUserFactory, TUserGroupRelationFactory, "DBUser")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TUser : public TUserGroupRelation, public virtual IUser {
public:
    using TUserGroupRelation::TUserGroupRelation;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override { return &TUserFactory::StaticClass(); }
    std::int64_t GetInstanceSize() override { return sizeof(TUser); }
    std::int32_t GetObjectType() override { return PERObjectType::User; }
    QString GetObjectTypeName() override { return QStringLiteral("User"); }
    QString GetDefaultObjectName() override { return QStringLiteral("User"); }

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void UnlinkObject(IQuilBase* object) override;
    // One undo step; every grant the user gives or receives goes with it.
    void Remove(IQuilBase* sender) override;
    // The password is saved sealed, beside the properties.
    bool IsStoredProperty(IQuilAOProperty* property) override;
    void SaveExtraData(IUnknown* writer) override;
    void LoadExtraData(IUnknown* reader) override;

    QString GetPassword() override;
    void SetPassword(const QString& password) override;
    // The sealed form as saved; empty without a password.
    QByteArray GetSealedPassword() const { return FSealedPassword; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QByteArray FSealedPassword;
};

// Script class "DBUserGroup".
class TUserGroupFactory : public TUserGroupRelationFactory {
    ZMR_QUILAO_FACTORY(TUserGroupFactory, TUserGroupRelationFactory, "DBUserGroup")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TUserGroup : public TUserGroupRelation, public virtual IUserGroup {
public:
    using TUserGroupRelation::TUserGroupRelation;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TUserGroupFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TUserGroup); }
    std::int32_t GetObjectType() override { return PERObjectType::UserGroup; }
    QString GetObjectTypeName() override { return QStringLiteral("UserGroup"); }
    QString GetDefaultObjectName() override { return QStringLiteral("UserGroup"); }

protected:
    void* GetInterface(const IID& iid) override;
};

// The start-up registration of users, groups, grants and rights by object type.
void RegisterPERUserClasses();

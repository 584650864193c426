#pragma once
// The grant of permissions on one model object (TInstanceUserGroupRelation, object type 1020) to a
// user or group, with an optional grantor, and the rights it owns (TRight, 1014): one operation of
// the platform's catalogue on one privilege each.

#include "physical/PERUser.h"
#include "scripting/QuilAOVariant.h"

// Script class "DBRight".
class TRightFactory : public TUserRightBaseFactory {
    ZMR_QUILAO_FACTORY(TRightFactory, TUserRightBaseFactory, "DBRight")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TRight : public TUserRightBase, public virtual IRight {
public:
    TRight(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TRightFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TRight); }
    std::int32_t GetObjectType() override { return PERObjectType::Right; }
    QString GetObjectTypeName() override { return QStringLiteral("Right"); }

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void AssignProperties(IQuilBase* source) override;

    bool GetGrantOption() override { return FGrantOption; }
    void SetGrantOption(bool value) override { FGrantOption = value; }
    com::Ptr<IQuilBase> GetOperation() override;
    com::Ptr<IUserRightObjectPrivilege> GetPrivilege() override;
    void SetOperation(IQuilBase* operation) override;
    void SetPrivilege(IQuilBase* privilege) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    void RefreshName();
    bool FGrantOption = false;
};

// Script class "InstanceDBUserGroupRelation".
class TInstanceUserGroupRelationFactory : public TUserRightBaseFactory {
    ZMR_QUILAO_FACTORY(TInstanceUserGroupRelationFactory, TUserRightBaseFactory,
                       "InstanceDBUserGroupRelation")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TInstanceUserGroupRelation : public TUserRightBase,
                                   public virtual IInstanceUserGroupRelation,
                                   public virtual IPERLoadRepair {
public:
    TInstanceUserGroupRelation(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TInstanceUserGroupRelationFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TInstanceUserGroupRelation); }
    std::int32_t GetObjectType() override { return PERObjectType::InstanceUserGroupRelation; }
    QString GetObjectTypeName() override { return QStringLiteral("Instance User Group Relation"); }

    // The instance's name followed by the grantee's, built on each call.
    QString GetName() override;
    QString GetStoredName() const { return FName; }
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // The grant goes when its instance, its grantee or its grantor goes.
    void UnlinkObject(IQuilBase* object) override;
    // One undo step; the instance, the grantee and the grantor let go of the grant.
    void Remove(IQuilBase* sender) override;
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    void AssignProperties(IQuilBase* source) override;
    // A grant without an instance removes itself.
    bool CheckValidity() override;
    // Once the model is read: the instance lists the grant among the grants made on it, the grantee
    // among those it receives and the grantor among those it gives; a grant without an instance
    // logs the consolidation error and goes.
    void RepairAfterLoad() override;

    com::Ptr<IUserGroupRelation> GetUserGroupRelation() override;
    com::Ptr<IQuilBase> GetInstance() override;
    void SetInstance(IQuilBase* instance) override;
    com::Ptr<IQuilList> GetRights() override { return FRights; }
    void SetUserGroupRelation(IQuilBase* grantee) override;
    com::Ptr<IUserGroupRelation> GetGrantor() override;
    // Also files the grant with the grantor (and takes it from the one before), so that the grant
    // goes with its grantor.
    void SetGrantor(IQuilBase* grantor) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    void RefreshStoredName();
    com::Ptr<IQuilList> FRights;
};

// Positions of a grant's single references.
namespace PERGrantSlot {
constexpr int Instance = 0;
constexpr int Grantee = 1;
constexpr int Grantor = 2;
} // namespace PERGrantSlot

// The grant of the instance to the grantee (made and filed when there is none) with the right of
// the privilege taking the operation; with a grantor the grant takes it. Nil (nothing made) when
// the privilege or the operation is missing, when the platform lists no permissions for the
// instance's object type, or when that type does not accept the privilege.
com::Ptr<IQuilBase> AddUserRight(IQuilBase* model, IQuilBase* instance, IQuilBase* grantee,
                                 IQuilBase* privilege, IQuilBase* operation, IQuilBase* grantor);

// The model's script functions AddUserRight (objects or names, with or without grantor).
void ScriptAddUserRight(TQuilAO* model, const TQuilAOVariantList& params, bool withGrantor,
                        QuilAOVariant& result);

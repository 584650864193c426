#pragma once
// The permission catalogue that a database definition brings: the kinds of objects that accept
// permissions (user-right objects, each with the privileges it accepts), the privileges and the
// operations upon permissions (ordinal 0 stands for no permission).

#include "model/Base.h"
#include "physical/PERIntf.h"

// Script class "DBUserRightObject".
class TUserRightObjectFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TUserRightObjectFactory, TBaseFactory, "DBUserRightObject")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TUserRightObject : public TBase, public virtual IUserRightObject {
public:
    TUserRightObject(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TUserRightObjectFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TUserRightObject); }
    std::int32_t GetObjectType() override { return PERObjectType::UserRightObject; }
    QString GetObjectTypeName() override { return QStringLiteral("User Right Object"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    std::int32_t GetUserRightObjectType() override { return FUserRightObjectType; }
    void SetUserRightObjectType(std::int32_t objectType) override { FUserRightObjectType = objectType; }
    com::Ptr<IQuilList> GetAccepting() override { return FAccepting; }

    // A privilege (1018) joins or leaves Accepting; other objects take the inherited path.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::int32_t FUserRightObjectType = 0;
    com::Ptr<IQuilList> FAccepting;
};

// Script class "DBUserRightObjectPrivilege".
class TUserRightObjectPrivilegeFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TUserRightObjectPrivilegeFactory, TBaseFactory, "DBUserRightObjectPrivilege")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TUserRightObjectPrivilege : public TBase, public virtual IUserRightObjectPrivilege {
public:
    using TBase::TBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TUserRightObjectPrivilegeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TUserRightObjectPrivilege); }
    std::int32_t GetObjectType() override { return PERObjectType::UserRightObjectPrivilege; }
    QString GetObjectTypeName() override { return QStringLiteral("User Right Object Privilege"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

protected:
    void* GetInterface(const IID& iid) override;
};

// Script class "DBUserRightOperation".
class TUserRightOperationFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TUserRightOperationFactory, TBaseFactory, "DBUserRightOperation")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TUserRightOperation : public TBase, public virtual IUserRightOperation {
public:
    using TBase::TBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TUserRightOperationFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TUserRightOperation); }
    std::int32_t GetObjectType() override { return PERObjectType::UserRightOperation; }
    QString GetObjectTypeName() override { return QStringLiteral("User Right Operation"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

protected:
    void* GetInterface(const IID& iid) override;
};

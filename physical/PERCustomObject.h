#pragma once
// TPERCustomObject: an object of a kind that a database definition's package declares (sequences,
// packages, assemblies and the like), with the services every physical object has. Its object type,
// script class, default name and further members come from the kind's definition; it keeps the
// permissions granted on it.

#include "model/QuilCustomObject.h"
#include "physical/PERObjectBase.h"

// Script class "PERCustomObject" (script class name "Custom Object").
class TPERCustomObjectFactory : public TQuilCustomObjectFactory {
    ZMR_QUILAO_FACTORY(TPERCustomObjectFactory, TQuilCustomObjectFactory, "PERCustomObject")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCustomObject : public TPERObjectBase<TQuilCustomObject>,
                         public virtual IPERPermissionsSupport,
                         public virtual IPERCustomObjectNaming {
public:
    TPERCustomObject(IQuilBase* owner, const QByteArray& scriptClassName, IUnknown* definition);
    TPERCustomObject(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCustomObjectFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCustomObject); }
    bool IsRenameLogged() override { return true; }

    com::Ptr<IQuilList> GetInstanceUserGroupRelations() override { return FPermissions; }
    QString GetCustomFormattedName() override { return ApplyNameFormat(); }
    QString GetFullName() override { return GetFormattedName(); }
    QString GetQuotedFullName() override { return TPERObjectBase::GetQuotedFullName(); }
    QString GetQuotedName() override { return TPERObjectBase::GetQuotedName(); }

    // A permission (1020) joins or leaves the permissions; other objects take the inherited path.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void UnlinkObject(IQuilBase* object) override;
    void CopyAllProperties(IQuilBase* source) override;
    // A child of a kind the class template owns (extended properties included); else the
    // cannot-create error.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // The kind's list, then the model's index of all objects.
    void AddChildToList(IQuilBase* object) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    void CreateLists();

    com::Ptr<IQuilList> FPermissions;
};

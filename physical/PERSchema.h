#pragma once
// A schema: the database namespace that entities, views, materialized views, procedures and
// functions belong to. It keeps them in Objects (they keep the schema as their reference), with
// its permissions and to-do items.

#include "physical/PERBase.h"

// Script class "PERSchema" (script class name "Schema").
class TPERSchemaFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERSchemaFactory, TPERBaseFactory, "PERSchema")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERSchema : public TPERBase,
                   public virtual IPERToDoItemsSupport,
                   public virtual IPERPermissionsSupport,
                   public virtual IPERSchema {
public:
    TPERSchema(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERSchemaFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERSchema); }
    std::int32_t GetObjectType() override { return PERObjectType::Schema; }
    QString GetObjectTypeName() override { return QStringLiteral("Schema"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Schema"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeSchema"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifySchema"); }
    bool IsRenameLogged() override { return true; }

    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    com::Ptr<IQuilList> GetInstanceUserGroupRelations() override { return FPermissions; }
    com::Ptr<IQuilList> GetObjects() override { return FObjects; }

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // A departing grant leaves the permissions; nothing else happens.
    void UnlinkObject(IQuilBase* object) override;
    void CopyAllProperties(IQuilBase* source) override;
    // Every object of Objects puts itself back after loading, so all of them leave here.
    void ClearReferenceLists() override;

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }

private:
    IQuilList* ListFor(IQuilBase* object);

    com::Ptr<IQuilList> FPermissions;
    com::Ptr<IQuilList> FToDoItems;
    com::Ptr<IQuilList> FObjects;
};

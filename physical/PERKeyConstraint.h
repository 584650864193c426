#pragma once
// A primary or alternate key of a physical table (object type 2010) with its items (2011), each
// standing for one column of the same table. Relationships use a key as their parent side: the
// key lists them, and each item lists the foreign keys paired with it.

#include "physical/PERKeyRelationItem.h"

// Script class "PERKeyConstraint" (script class name "Key").
class TPERKeyConstraintFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERKeyConstraintFactory, TPERBaseFactory, "PERKeyConstraint")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "PERKeyConstraintItem" (script class name "Key Item").
class TPERKeyConstraintItemFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERKeyConstraintItemFactory, TPERBaseFactory, "PERKeyConstraintItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERKeyConstraint : public TPERBase, public virtual IPERKeyRelation, public virtual IPERKeyConstraint {
public:
    TPERKeyConstraint(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERKeyConstraintFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERKeyConstraint); }
    std::int32_t GetObjectType() override { return PERObjectType::KeyConstraint; }
    QString GetObjectTypeName() override { return QStringLiteral("Key"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Key"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyKeyConstraint"); }
    bool IsRenameLogged() override { return true; }

    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    com::Ptr<IQuilList> GetListFor(IQuilBase* object) override;
    // A new item is migrated by every relationship with both ends.
    void ObjectCreated(IQuilBase* object) override;
    // The column the key is bound to going away takes the key with it.
    void UnlinkObject(IQuilBase* object) override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void CheckOwnership() override;
    bool CheckValidity() override;
    void ClearReferenceLists() override;

    // --- IPERKeyRelation ---
    com::Ptr<IQuilList> GetItems() override { return FKeyItems; }
    com::Ptr<IQuilList> GetRelations() override { return FRelations; }
    bool IsUnique() override { return true; }
    com::Ptr<IPERKeyRelationItem> FindItemByAttributeId(const GUID& id) override;
    bool HasRelations() override { return FRelations->GetCount() > 0; }
    bool IsPrimaryKey() override;

    // --- IPERKeyConstraint ---
    bool HasSingleItem() override { return FKeyItems->GetCount() == 1; }
    com::Ptr<IPERAttribute> GetBoundAttribute() override;
    void SetBoundAttribute(IPERAttribute* attribute) override;
    QString GetItemNames() override;
    void SetPK() override;
    std::int32_t GetKeyItemCount() override { return FKeyItems->GetCount(); }
    com::Ptr<IPERKeyRelationItem> GetKeyItem(std::int32_t index) override;
    bool HasAttribute() override { return static_cast<bool>(GetBoundAttribute()); }
    void AddAttribute(IPERAttribute* attribute) override;
    void DeleteAttribute(IPERAttribute* attribute) override;
    void CommitChanges() override;
    bool GetInVisible() override { return FInVisible; }
    void SetInVisible(bool value) override;

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }

private:
    com::Ptr<IQuilList> FKeyItems;
    com::Ptr<IQuilList> FRelations;
    bool FInVisible = false;
};

class TPERKeyConstraintItem : public TPERKeyRelationItem,
                              public virtual IPERConversionSupport,
                              public virtual IPERKeyConstraintItem {
public:
    TPERKeyConstraintItem(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERKeyConstraintItemFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERKeyConstraintItem); }
    std::int32_t GetObjectType() override { return PERObjectType::KeyConstraintItem; }
    QString GetObjectTypeName() override { return QStringLiteral("Key Item"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyKeyConstraintItem"); }

    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void CheckOwnership() override;
    // The column going away: the item (or the key bound to a column) goes with it.
    virtual void HandleAttributeRemoved(IQuilBase* object);

    bool IsConvertedDirectly() override;
    void Reserved() override {}

protected:
    void* GetInterface(const IID& iid) override;
};

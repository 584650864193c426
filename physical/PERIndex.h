#pragma once
// An index of a physical table (object type 2012) with its items (2013), or a free expression in
// their place. A unique index can be the parent side of relationships, like a key.

#include "physical/PERKeyRelationItem.h"

// Script class "PERIndex" (script class name "Index").
class TPERIndexFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERIndexFactory, TPERBaseFactory, "PERIndex")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "PERIndexItem" (script class name "Index Item").
class TPERIndexItemFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERIndexItemFactory, TPERBaseFactory, "PERIndexItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERIndex : public TPERBase, public virtual IPERKeyRelation, public virtual IPERIndex {
public:
    TPERIndex(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERIndexFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERIndex); }
    std::int32_t GetObjectType() override { return PERObjectType::Index; }
    QString GetObjectTypeName() override { return QStringLiteral("Index"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Index"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeIndex"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyIndex"); }
    bool IsRenameLogged() override { return true; }

    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    com::Ptr<IQuilList> GetListFor(IQuilBase* object) override;
    void ObjectCreated(IQuilBase* object) override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void ApplyDefaultValues() override;
    void CheckOwnership() override;
    bool CheckValidity() override;

    // --- IPERKeyRelation ---
    com::Ptr<IQuilList> GetItems() override { return FIndexItems; }
    com::Ptr<IQuilList> GetRelations() override { return FRelations; }
    bool IsUnique() override { return FUnique; }
    // The item whose column has the id; nil when none.
    com::Ptr<IPERKeyRelationItem> FindItemByAttributeId(const GUID& id) override;
    bool HasRelations() override { return FRelations->GetCount() > 0; }
    bool IsPrimaryKey() override;

    // --- IPERIndex ---
    bool GetUnique() override { return FUnique; }
    void SetUnique(bool value) override { FUnique = value; }
    QString GetItemNames() override;
    bool GetGenerateExpression() override { return FGenerateExpression; }
    void SetGenerateExpression(bool value) override { FGenerateExpression = value; }
    QString GetExpression() override { return FExpression; }
    void SetExpression(const QString& text) override { FExpression = text; }

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }

private:
    com::Ptr<IQuilList> FIndexItems;
    com::Ptr<IQuilList> FRelations;
    QString FExpression;
    bool FGenerateExpression = false;
    bool FUnique = false;
};

class TPERIndexItem : public TPERKeyRelationItem, public virtual IPERIndexItem {
public:
    TPERIndexItem(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERIndexItemFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERIndexItem); }
    std::int32_t GetObjectType() override { return PERObjectType::IndexItem; }
    QString GetObjectTypeName() override { return QStringLiteral("Index Item"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyIndexItem"); }

    void Remove(IQuilBase* sender) override;
    // The column going away takes the item with it.
    void UnlinkObject(IQuilBase* object) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;

protected:
    void* GetInterface(const IID& iid) override;
};

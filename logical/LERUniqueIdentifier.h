#pragma once
// A unique identifier (key) of a logical entity (object type 4011) and its items (4012): the key
// owns one item per attribute; an item refers to its attribute, shows its name and goes away when
// the attribute does. The key lists the relationships that use it. Whether a key is primary is the
// entity's to say: it holds its primary identifier.

#include "logical/LERBase.h"

// Script class "LERUniqueIdentifier", caption "Unique Identifier".
class TLERUniqueIdentifierFactory : public TLERBaseFactory {
    ZMR_QUILAO_FACTORY(TLERUniqueIdentifierFactory, TLERBaseFactory, "LERUniqueIdentifier")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERUniqueIdentifier : public TLERBase2, public virtual ILERUniqueIdentifier {
public:
    TLERUniqueIdentifier(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERUniqueIdentifierFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERUniqueIdentifier); }
    std::int32_t GetObjectType() override { return LERObjectType::UniqueIdentifier; }
    QString GetObjectTypeName() override { return QStringLiteral("Unique Identifier"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Unique_Identifier"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyKey"); }

    // 4012 makes an item; any other type nothing.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    com::Ptr<IQuilList> GetListFor(IQuilBase* object) override;
    // Items show their attribute's name: they get no name of their own.
    QString GenerateChildName(IQuilBase* child) override;
    QString GenerateNameInRoot(IQuilBase* object) override { return QString(); }
    QString GetNewObjectBaseName(std::int32_t objectType) override { return QString(); }
    QString AdjustNewName(const QString& name, std::int32_t objectType) override;
    // Relationships into and out of "Relations"; no undo record.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // A primary key that goes on its own leaves its entity without a primary identifier, in the
    // same undo step.
    void Remove(IQuilBase* sender) override;

    com::Ptr<IQuilList> GetItems() override { return FItems; }
    QString GetItemsText() override;
    // True makes the key its entity's primary identifier; false takes that place only from the key
    // that holds it.
    void SetPrimary(bool primary) override;
    bool IsPrimary() override;
    com::Ptr<ILERAttribute> FindAttributeById(const GUID& id) override;
    com::Ptr<IQuilList> GetRelations() override { return FRelations; }
    void AddAttribute(ILERAttribute* attribute) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FItems;
    com::Ptr<IQuilList> FRelations;
};

// Script class "LERUniqueIdentifierItem", caption "Unique Identifier Item".
class TLERUniqueIdentifierItemFactory : public TLERBaseFactory {
    ZMR_QUILAO_FACTORY(TLERUniqueIdentifierItemFactory, TLERBaseFactory, "LERUniqueIdentifierItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERUniqueIdentifierItem : public TLERBase,
                                 public virtual IQuilWrapper,
                                 public virtual ILERUniqueIdentifierItem {
public:
    TLERUniqueIdentifierItem(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERUniqueIdentifierItemFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERUniqueIdentifierItem); }
    std::int32_t GetObjectType() override { return LERObjectType::UniqueIdentifierItem; }
    QString GetObjectTypeName() override { return QStringLiteral("Unique Identifier Item"); }

    // The attribute's name; empty without one.
    QString GetName() override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // The attribute going away removes the item.
    void UnlinkObject(IQuilBase* object) override;
    // The basic support: items are not checked for names and captions.
    void CreateCallSupport() override;

    com::Ptr<ILERAttribute> GetAttribute() override;
    void SetAttribute(ILERAttribute* attribute) override;
    com::Ptr<IQuilBase> GetWrapped() override { return GetAttribute(); }
    void SetWrapped(IQuilBase* object) override;

protected:
    void* GetInterface(const IID& iid) override;
};

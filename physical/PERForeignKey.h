#pragma once
// One migrated column pair of a relationship (object type 2014): the parent column, the child
// column that migration made or chose in the child table, and the parent key item it stems from.
// Its name is derived from the two columns and never stored.

#include "physical/PERBase.h"

// Script class "PERForeignKey" (script class name "Foreign Key").
class TPERForeignKeyFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERForeignKeyFactory, TPERBaseFactory, "PERForeignKey")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERForeignKey : public TPERBase, public virtual IPERForeignKey {
public:
    TPERForeignKey(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERForeignKeyFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERForeignKey); }
    std::int32_t GetObjectType() override { return PERObjectType::ForeignKey; }
    QString GetObjectTypeName() override { return QStringLiteral("Foreign Key"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyForeignKey"); }
    void CreateCallSupport() override;
    // "FK parent - child"; empty while either column is missing.
    QString GetName() override;
    void SetName(const QString&) override {}

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void CheckOwnership() override;
    bool CheckValidity() override;

    // --- IPERForeignKey ---
    com::Ptr<IPERKeyRelationItem> GetKeyItem() override;
    void SetKeyItem(IPERKeyRelationItem* item) override;
    com::Ptr<IPERAttribute> GetChildAttribute() override;
    void SetChildAttribute(IPERAttribute* attribute) override;
    com::Ptr<IPERAttribute> GetParentAttribute() override;
    void SetParentAttribute(IPERAttribute* attribute) override;
    QString GetParentAttributeName() override;
    QString GetChildAttributeName() override;
    void SynchronizeChildAttribute(bool report) override;
    void ChangeChildAttribute(IPERAttribute* attribute) override;
    void SetAttributes(IPERAttribute* parent, IPERAttribute* child) override;

protected:
    void* GetInterface(const IID& iid) override;
};

namespace PERForeignKeySlot {
constexpr int ParentAttribute = 0;
constexpr int ChildAttribute = 1;
constexpr int KeyItem = 2;
} // namespace PERForeignKeySlot

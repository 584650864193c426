#pragma once
// A relationship of a physical model (object type 2004) from a parent table (O1) to a child table
// (O2). It refers to one key (or unique index) of the parent and owns one foreign key per item of
// that key; migration creates, reuses, names, updates and drops the foreign keys and their child
// columns, and keeps the child's primary key in step while the relationship is identifying.

#include "model/Category.h"
#include "model/CopyManagerIntf.h"
#include "physical/PERLinkObject.h"

// Script class "PERRelation" (script class name "Relation").
class TPERRelationFactory : public TPERLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TPERRelationFactory, TPERLinkObjectFactory, "PERRelation")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERRelation : public TPERLinkObject,
                     public virtual ICategorySupport,
                     public virtual IInverseCaptionSupport,
                     public virtual IPERToDoItemsSupport,
                     public virtual IPERRelation,
                     public virtual ICopyExtended {
public:
    TPERRelation(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERRelationFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERRelation); }
    std::int32_t GetObjectType() override { return PERObjectType::Relation; }
    QString GetObjectTypeName() override { return QStringLiteral("Relation"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Relationship"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeRelation"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyRelation"); }
    bool IsRenameLogged() override { return true; }

    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    com::Ptr<IQuilList> GetListFor(IQuilBase* object) override;
    void ApplyDefaultValues() override;
    void Remove(IQuilBase* sender) override;
    void UnlinkObject(IQuilBase* object) override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void AssignProperties(IQuilBase* source) override;
    void BeforeAssignFrom(IQuilBase* source) override;
    void CopyAllProperties(IQuilBase* source) override;
    void CheckOwnership() override;
    bool CheckValidity() override;
    int GetMacroCount() override { return TPERLinkObject::GetMacroCount() + 2; }
    void GetMacroName(int index, QString& name) override;
    QString GetMacroValue(int index, IUnknown* codeGenerator) override;

    // --- ICategorySupport, IInverseCaptionSupport, IPERToDoItemsSupport ---
    com::Ptr<ICategory> GetCategory() override;
    void SetCategory(ICategory* category) override;
    QString GetInverseCaption() override { return FInverseCaption; }
    void SetInverseCaption(const QString& caption) override { FInverseCaption = caption; }
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

    // --- IPERRelation ---
    bool GetIdentifying() override { return FIdentifying; }
    // Stores only; becoming identifying is refused when it would close a cycle of identifying
    // relationships.
    void SetIdentifying(bool value) override;
    com::Ptr<IPERKeyRelation> GetKey() override;
    void SetKey(IPERKeyRelation* key) override;
    bool IsChildMandatory() override { return FMandatoryChild; }
    void SetChildMandatory(bool value) override { FMandatoryChild = value; }
    std::int32_t GetChildCardinality() override { return FCardinalityChild; }
    void SetChildCardinality(std::int32_t value) override { FCardinalityChild = value; }
    bool IsParentMandatory() override { return FMandatoryParent; }
    void SetParentMandatory(bool value) override { FMandatoryParent = value; }
    bool IsParentRequired() override { return FMandatoryParent; }
    void SetParentRequired(bool value) override { FMandatoryParent = value; }
    QString GetInverseName() override { return FInverseName; }
    void SetInverseName(const QString& text) override { FInverseName = text; }
    bool GetMandatoryParent() override { return FMandatoryParent; }
    void SetMandatoryParent(bool value) override { FMandatoryParent = value; }
    bool GetMandatoryChild() override { return FMandatoryChild; }
    void SetMandatoryChild(bool value) override { FMandatoryChild = value; }
    std::int32_t GetCardinalityChild() override { return FCardinalityChild; }
    void SetCardinalityChild(std::int32_t value) override { FCardinalityChild = value; }
    bool HasKey() override { return static_cast<bool>(GetKey()); }
    void ChangeKey(IPERKeyRelation* oldKey, IPERKeyRelation* newKey) override;
    void MigrateKey(IPERKeyRelation* key, bool identifying) override;
    void MigrateKeyItem(IPERKeyRelationItem* item, bool identifying) override;
    void MigrateKeyWithMap(IPERKeyRelation* key, bool identifying, const TPERAttributeMap& map) override;
    void MigrateKeyItemWithMap(IPERKeyRelationItem* item, bool identifying,
                               const TPERAttributeMap& map) override;
    com::Ptr<IQuilList> GetForeignKeys() override { return FForeignKeys; }
    bool IsParentEntity(const GUID& id) override;
    std::uint8_t GetRefIntegrityParentUpdate() override { return FRefIntegrity[0]; }
    void SetRefIntegrityParentUpdate(std::uint8_t value) override { FRefIntegrity[0] = value; }
    std::uint8_t GetRefIntegrityParentDelete() override { return FRefIntegrity[1]; }
    void SetRefIntegrityParentDelete(std::uint8_t value) override { FRefIntegrity[1] = value; }
    std::uint8_t GetRefIntegrityChildInsert() override { return FRefIntegrity[2]; }
    void SetRefIntegrityChildInsert(std::uint8_t value) override { FRefIntegrity[2] = value; }
    std::uint8_t GetRefIntegrityChildUpdate() override { return FRefIntegrity[3]; }
    void SetRefIntegrityChildUpdate(std::uint8_t value) override { FRefIntegrity[3] = value; }
    bool IsRecursive() override;
    void SortForeignKeys() override;
    void UpdateMandatoryParent() override;
    bool GetUseExistingAttributes() override { return FUseExistingAttributes; }
    void SetUseExistingAttributes(bool value) override { FUseExistingAttributes = value; }
    com::Ptr<IPEREntity> GetChildEntity() override;
    com::Ptr<IPEREntity> GetParentEntity() override;

    // --- ICopyExtended ---
    // The copy refers to the copy of the source's key and re-points each of its foreign keys to the
    // copies of the source foreign key's columns and key item.
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override { UpdateMandatoryParent(); }
    bool CanBeCopied() override { return true; }

    // The wanted identifying state moves the child columns into or out of the child's primary key.
    void ChangeIdentifying(IPERKeyRelation* key, bool identifying);

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }

private:
    // Raises when making the relationship identifying would close a cycle.
    void CheckIdentifyingAllowed(bool identifying);
    com::Ptr<IPERForeignKey> FindForeignKeyByParent(const GUID& parentId);
    // The child column of a foreign key made or repaired by a conversion: the mapped one while it
    // lives, else a new one named after it (or after the parent column).
    com::Ptr<IPERAttribute> ResolveMappedChildAttribute(IPERForeignKey* foreignKey, IPERAttribute* parent,
                                                        IPEREntity* childEntity, const TPERAttributeMap& map);
    void NameChildAttribute(IPERAttribute* child);
    void RepairKey();

    com::Ptr<IQuilList> FForeignKeys;
    com::Ptr<IQuilList> FToDoItems;
    bool FIdentifying = false;
    bool FMandatoryParent = false;
    bool FMandatoryChild = false;
    std::int32_t FCardinalityChild = -1;
    std::uint8_t FRefIntegrity[4] = {0, 0, 0, 0};
    QString FInverseName;
    QString FInverseCaption;
    bool FUseExistingAttributes = false;
    bool FMigrating = false;
};

// Positions among the relationship's single references, after O1 and O2: the category, then the
// parent key (kept there so that releasing the model clears it with the other references).
namespace PERRelationSlot {
constexpr int Category = 2;
constexpr int Key = 3;
} // namespace PERRelationSlot

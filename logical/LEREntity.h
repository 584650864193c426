#pragma once
// An entity of the logical model (object type 4004). It owns its attributes and its unique
// identifiers (keys), one of which it holds as its primary identifier, made together with the
// entity; it lists the relationships and inheritance links it takes part in, its note lines and
// to-do items, and refers to its category. It names its attributes and keys (numbered per entity),
// decides whether it may become the parent or a child of an inheritance and answers whether it is
// dependent.

#include "logical/LERBase.h"
#include "model/Category.h"
#include "model/CopyManagerIntf.h"

// Script class "LEREntity", caption "Entity".
class TLEREntityFactory : public TLERBaseFactory {
    ZMR_QUILAO_FACTORY(TLEREntityFactory, TLERBaseFactory, "LEREntity")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLEREntity : public TLERBase2,
                   public virtual ILEREntity,
                   public virtual ICategorySupport,
                   public virtual ICopyExtended,
                   public virtual IToDoItemsHolder {
public:
    TLEREntity(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLEREntityFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLEREntity); }
    std::int32_t GetObjectType() override { return LERObjectType::Entity; }
    QString GetObjectTypeName() override { return QStringLiteral("Entity"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Entity"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyEntity"); }

    // --- children ---
    // 4007 an attribute, 4011 a key; any other type nothing.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // Attributes and keys into their lists; every child into the model's index.
    void AddChildToList(IQuilBase* object) override;
    com::Ptr<IQuilList> GetListFor(IQuilBase* object) override;
    // "Attribute" or "Unique_Identifier" followed by the entity's next number of the kind.
    QString GenerateChildName(IQuilBase* child) override;
    QString GenerateNameInRoot(IQuilBase* object) override;
    QString GetNewObjectBaseName(std::int32_t objectType) override { return QStringLiteral("Error 11"); }
    // The proposed name followed by 1, 2 ... new among the attributes or keys.
    QString AdjustNewName(const QString& name, std::int32_t objectType) override;

    // --- lifecycle ---
    // The base step, then the primary identifier is made and named.
    void InitNewObject() override;
    void ApplyDefaultValues() override;
    void BeforeChange(std::uint8_t kind) override;
    void ObjectCreated(IQuilBase* object) override;
    // Recorded as deleted; the primary identifier reference is dropped; then the base removal, all in
    // one undo step.
    void Remove(IQuilBase* sender) override;
    void CopyAllProperties(IQuilBase* source) override;

    // --- links ---
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // Removing the not-owned link without an object: the category type clears the category, any
    // other raises.
    void RemoveLinkOfType(std::int32_t objectType);

    // --- ILEREntity ---
    com::Ptr<ICategory> GetCategory() override;
    void SetCategory(ICategory* category) override;
    std::int32_t GetSize() override { return FSize; }
    void SetSize(std::int32_t value) override { FSize = value; }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& value) override { FDescription = value; }
    QString GetNature() override { return FNature; }
    void SetNature(const QString& value) override { FNature = value; }
    std::int32_t GetAttributeCount() override { return FAttributes->GetCount(); }
    com::Ptr<ILERAttribute> GetAttribute(std::int32_t index) override;
    com::Ptr<IQuilList> GetAttributes() override { return FAttributes; }
    com::Ptr<IQuilList> GetRelations() override { return FRelations; }
    com::Ptr<IQuilList> GetUniqueIdentifiers() override { return FUniqueIdentifiers; }
    com::Ptr<IQuilList> GetInheritancesChild() override { return FInheritanceChilds; }
    com::Ptr<IQuilList> GetInheritancesParent() override { return FInheritanceParents; }
    com::Ptr<IQuilList> GetNoteLines() override { return FNoteLines; }
    com::Ptr<IUnknown> CreateUniqueIdentifierEditObject(const GUID& id) override;
    bool CanBeParentOf(ILERInheritance* inheritance) override;
    bool CanBeChildOf(ILERInheritance* inheritance) override;
    void SetPrimaryIdentifier(ILERUniqueIdentifier* key) override;
    com::Ptr<ILERUniqueIdentifier> GetPrimaryIdentifier() override;
    bool IsPrimaryIdentifier(ILERUniqueIdentifier* key) override;
    std::int32_t GetCategoryColor() override;
    bool HasCategory() override { return static_cast<bool>(GetCategory()); }
    // Walks relationships and the parents of its inheritances; an entity met twice on the way
    // counts as not dependent, so a cycle of inheritances ends the walk.
    bool IsDependent() override;

    // --- IToDoItemsHolder ---
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

    // --- ICopyExtended (on the copy) ---
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    bool CanBeCopied() override { return true; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The lists that take linked objects, by object type.
    std::vector<TTypedList> LinkedLists();
    bool IsChildOf(ILERInheritance* inheritance);
    bool IsDependentVisiting(std::vector<GUID>& visited);

    com::Ptr<IQuilList> FRelations;
    com::Ptr<IQuilList> FInheritanceChilds;
    com::Ptr<IQuilList> FInheritanceParents;
    com::Ptr<IQuilList> FNoteLines;
    com::Ptr<IQuilList> FAttributes;
    com::Ptr<IQuilList> FUniqueIdentifiers;
    com::Ptr<IQuilList> FToDoItems;
    std::int32_t FSize = 0;
    QString FDescription;
    QString FNature;
    // The primary identifier was made while the entity was temporary and filed here by hand.
    bool FPrimaryFiledByHand = false;
};

// Slots of the entity's not-owned objects.
namespace LEREntitySlot {
constexpr int PrimaryIdentifier = 0;
constexpr int Category = 1;
} // namespace LEREntitySlot

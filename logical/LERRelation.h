#pragma once
// A relationship of the logical model (object type 4005) between a parent entity (O1) and a child
// entity (O2): the cardinality of each end, two dependency and two dominant-role flags, and the key
// of each end that it uses. It never changes the attributes of its ends; its classification says in
// which direction a key travels, which the conversion to physical models reads.

#include "logical/LERBase.h"
#include "model/Category.h"
#include "model/CopyManagerIntf.h"

// Script class "LERRelation", caption "Relation".
class TLERRelationFactory : public TLERLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TLERRelationFactory, TLERLinkObjectFactory, "LERRelation")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERRelation : public TLERLinkObjectCapNamSynchronized,
                     public virtual ILERRelation,
                     public virtual ILERBase,
                     public virtual ICategorySupport,
                     public virtual ICopyExtended,
                     public virtual IToDoItemsHolder {
public:
    TLERRelation(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERRelationFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERRelation); }
    std::int32_t GetObjectType() override { return LERObjectType::Relation; }
    QString GetObjectTypeName() override { return QStringLiteral("Relation"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Relationship"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyRelation"); }

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // A key that goes away leaves the slots that held it; they take their end's primary identifier
    // when that is another key.
    void UnlinkObject(IQuilBase* object) override;
    // The base step, then both keys become the ends' primary identifiers.
    void InitNewObject() override;
    void ApplyDefaultValues() override;
    void CopyAllProperties(IQuilBase* source) override;
    // A key slot left empty after loading takes its end's primary identifier.
    void ConsolidateReferences() override;

    // --- ILERRelation ---
    std::int32_t GetCard1Low() override { return FCard1Low; }
    void SetCard1Low(std::int32_t value) override { FCard1Low = value; }
    std::int32_t GetCard1High() override { return FCard1High; }
    void SetCard1High(std::int32_t value) override { FCard1High = value; }
    std::int32_t GetCard2Low() override { return FCard2Low; }
    void SetCard2Low(std::int32_t value) override { FCard2Low = value; }
    std::int32_t GetCard2High() override { return FCard2High; }
    void SetCard2High(std::int32_t value) override { FCard2High = value; }
    bool GetDependency1() override { return FDependency1; }
    void SetDependency1(bool value) override { FDependency1 = value; }
    bool GetDependency2() override { return FDependency2; }
    void SetDependency2(bool value) override { FDependency2 = value; }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& value) override { FDescription = value; }
    com::Ptr<ILERUniqueIdentifier> GetForeignUniqueIdentifier() override;
    void SetForeignUniqueIdentifier(ILERUniqueIdentifier* key) override;
    com::Ptr<ILERUniqueIdentifier> GetForeignUniqueIdentifierOpposite() override;
    void SetForeignUniqueIdentifierOpposite(ILERUniqueIdentifier* key) override;
    void ResetForeignUniqueIdentifiers(bool resetParentKey, bool resetChildKey) override;
    bool MigratesForeignUniqueIdentifier() override;
    bool MigratesForeignUniqueIdentifierOpposite() override;
    bool GetDominantRole1() override { return FDominantRole1; }
    void SetDominantRole1(bool value) override { FDominantRole1 = value; }
    bool GetDominantRole2() override { return FDominantRole2; }
    void SetDominantRole2(bool value) override { FDominantRole2 = value; }

    // The four kinds; an upper bound of 0 is of none.
    bool IsManyToMany();
    bool IsOneToOne();
    bool IsOneToMany();
    bool IsManyToOne();

    // --- ILERBase ---
    bool GetOnlyLogical() override { return FOnlyLogical; }
    void SetOnlyLogical(bool value) override { FOnlyLogical = value; }

    // --- ICategorySupport, IToDoItemsHolder ---
    com::Ptr<ICategory> GetCategory() override;
    void SetCategory(ICategory* category) override;
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

    // --- ICopyExtended (on the copy) ---
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    bool CanBeCopied() override { return true; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // Slot 2 (end 0, the parent's key) or 3 (end 1, the child's key).
    void ResetKey(int slot, IQuilBase* end);

    com::Ptr<IQuilList> FToDoItems;
    std::int32_t FCard1Low = 1;
    std::int32_t FCard1High = 1;
    std::int32_t FCard2Low = 0;
    std::int32_t FCard2High = -1;
    bool FDependency1 = false;
    bool FDependency2 = true;
    bool FDominantRole1 = false;
    bool FDominantRole2 = false;
    bool FOnlyLogical = false;
    QString FDescription;
};

// Slots of the relationship's not-owned objects after O1 and O2.
namespace LERRelationSlot {
constexpr int ForeignUniqueIdentifier = 2;
constexpr int ForeignUniqueIdentifierOpposite = 3;
constexpr int Category = 4;
} // namespace LERRelationSlot

#pragma once
// An attribute of a logical entity (object type 4007). Its type is a data type of the model
// definition with up to two parameter texts, or a domain, which brings its own data type and
// default; it may carry a default, rule items and valid values whose kind follows the data type's
// name. It knows the key items that use it and the inheritances that use it as discriminator.

#include "logical/LERBase.h"
#include "model/CopyManagerIntf.h"

// Script class "LERAttribute", caption "Attribute".
class TLERAttributeFactory : public TLERBaseFactory {
    ZMR_QUILAO_FACTORY(TLERAttributeFactory, TLERBaseFactory, "LERAttribute")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERAttribute : public TLERBase2,
                      public virtual ILERAttribute,
                      public virtual ILERDataTypeOwner,
                      public virtual IDataTypeParams,
                      public virtual ICopyExtended,
                      public virtual IDataTypeParamByIndex {
public:
    TLERAttribute(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERAttributeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERAttribute); }
    std::int32_t GetObjectType() override { return LERObjectType::Attribute; }
    QString GetObjectTypeName() override { return QStringLiteral("Attribute"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Attribute"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyAttribute"); }

    // --- children and links ---
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    void RemoveOwnedObject(IQuilBase* object) override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;

    // --- lifecycle ---
    // Default values, NULL valid values, the model's default data type and its valid values.
    void InitNewObject() override;
    void ApplyDefaultValues() override;
    // Removed by (or for) its entity: the entity's keys are recorded too, in one undo step.
    void Remove(IQuilBase* sender) override;
    // The base step; the three references slot by slot, without the setters' rules.
    void AssignProperties(IQuilBase* source) override;
    void CopyAllProperties(IQuilBase* source) override;
    // Valid values of kind NULL on the data type {587F9111-...} are rebuilt for it.
    void ConsolidateReferences() override;
    // An own data type wins over a domain; a domain left is listed by it.
    bool CheckValidity() override;

    // --- ILERAttribute ---
    com::Ptr<ILERDataType> GetDataType() override;
    // A data type other than nil clears the domain.
    void SetDataType(ILERDataType* dataType) override;
    com::Ptr<IQuilList> GetRuleItems() override { return FRuleItems; }
    com::Ptr<ILERDefault> GetDefault() override;
    // A default other than nil clears the domain.
    void SetDefault(ILERDefault* value) override;
    com::Ptr<ILERDomain> GetDomain() override;
    void SetDomain(ILERDomain* domain) override;
    bool GetMandatory() override { return FMandatory; }
    void SetMandatory(bool value) override { FMandatory = value; }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& value) override { FDescription = value; }
    QString GetDataTypeParam1() override { return FDataTypeParam1; }
    void SetDataTypeParam1(const QString& value) override { FDataTypeParam1 = value; }
    QString GetDataTypeParam2() override { return FDataTypeParam2; }
    void SetDataTypeParam2(const QString& value) override { FDataTypeParam2 = value; }
    void SetEffectiveDataType(ILERDataType*) override {}
    com::Ptr<ILERDataType> GetEffectiveDataType() override;
    void SetEffectiveDefault(ILERDefault*) override {}
    com::Ptr<ILERDefault> GetEffectiveDefault() override;
    // Valid values of the kind the data type's name asks for; the present ones stay when they are
    // of that kind already.
    void UpdateValidValues(ILERDataType* dataType) override;
    void UpdateValidValuesForOwnDataType() override { UpdateValidValues(GetDataType().get()); }
    bool IsInPrimaryIdentifier() override;
    com::Ptr<IQuilList> GetUniqueIdentifierItems() override { return FUniqueIdentifierItems; }
    void SetUniqueIdentifierItems(IQuilList* list);
    com::Ptr<IValidValues> GetValidValues() override;
    void SetValidValues(IValidValues* values) override;
    com::Ptr<IQuilList> GetDiscriminators() override { return FDiscriminators; }
    void SetDiscriminators(IQuilList* list) override;
    // "error" without data type and domain.
    QString GetDataTypeAsText(std::int32_t index) override;
    QString GetPropagateName() override { return FPropagateName; }
    void SetPropagateName(const QString& value) override { FPropagateName = value; }
    // A data type becomes the own data type; a domain is bound and, so that it survives a reload,
    // the own data type is dropped. Nil and other objects answer false and change nothing.
    bool ChangeDataType(IQuilBase* object) override;
    bool ChangeDataTypeByName(const QString& name) override;

    // --- ILERDataTypeOwner ---
    com::Ptr<IQuilBase> GetDataTypeObject() override;
    QString GetEffectiveDataTypeParam1() override;
    QString GetEffectiveDataTypeParam2() override;

    // --- IDataTypeParamByIndex ---
    void GetDataTypeParam(std::int32_t index, QString& text) override;

    // --- ICopyExtended (on the copy) ---
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    bool CanBeCopied() override { return true; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FRuleItems;
    com::Ptr<IQuilList> FUniqueIdentifierItems;
    com::Ptr<IQuilList> FRelationPKItems;
    com::Ptr<IQuilList> FDiscriminators;
    bool FMandatory = false;
    QString FDescription;
    QString FDataTypeParam1;
    QString FDataTypeParam2;
    QString FPropagateName;
};

// Slots of the attribute's not-owned objects.
namespace LERAttributeSlot {
constexpr int DataType = 0;
constexpr int Default = 1;
constexpr int Domain = 2;
} // namespace LERAttributeSlot

// The valid-values object type a data type's name asks for: 1058 for "Bigint", "Byte" and
// "Integer", 1059 for "Float(%p1)", 1060 for "VarChar", "VarChar(%p1)" and "Character(%p1)",
// 1061 for any other name and for no data type.
std::int32_t ValidValuesTypeFor(ILERDataType* dataType);

#pragma once
// A domain: a reusable column definition of the physical model. It rests on a platform data type,
// a user data type or a dictionary type, with parameter values, a default (a default object or a
// literal value) and check constraints of its own. It keeps the attributes that use it.

#include "physical/PERBase.h"
#include "physical/PERDictionaryIntf.h"

// Script class "PERDomain" (script class name "Domain").
class TPERDomainFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERDomainFactory, TPERBaseFactory, "PERDomain")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

namespace PERDomainSlot {
constexpr int DictType = 0;
constexpr int DataType = 1;
constexpr int UserDataType = 2;
constexpr int Default = 3;
} // namespace PERDomainSlot

class TPERDomain : public TPERBase,
                   public virtual IPERRootDataType,
                   public virtual IPERDataTypeOwnerItem,
                   public virtual IPERToDoItemsSupport,
                   public virtual IDataTypeParamsSupport,
                   public virtual IPERDataTypeProvider,
                   public virtual IPERDomain {
public:
    TPERDomain(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERDomainFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERDomain); }
    std::int32_t GetObjectType() override { return PERObjectType::Domain; }
    QString GetObjectTypeName() override { return QStringLiteral("Domain"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Domain"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyDomain"); }

    // --- IPERDomain ---
    com::Ptr<IPERDataType> GetDataType() override;
    void SetDataType(IQuilBase* type) override;
    com::Ptr<IPERDictType> GetDictType() override;
    void SetDictType(IPERDictType* type) override;
    com::Ptr<IPERUserDataType> GetUserDataType() override;
    void SetUserDataType(IPERUserDataType* type) override;
    com::Ptr<IQuilList> GetAttributes() override { return FAttributes; }
    com::Ptr<IQuilList> GetCheckConstraints() override { return FCheckConstraints; }
    com::Ptr<IQuilBase> GetTypeObject() override;
    QString GetDataTypeParam1() override { return FDataTypeParam1; }
    void SetDataTypeParam1(const QString& text) override { FDataTypeParam1 = text; }
    QString GetDataTypeParam2() override { return FDataTypeParam2; }
    void SetDataTypeParam2(const QString& text) override { FDataTypeParam2 = text; }
    com::Ptr<IPERDefault> GetDefault() override;
    void SetDefault(IPERDefault* value) override;
    QString GetDefaultValue() override { return FDefaultValue; }
    void SetDefaultValue(const QString& text) override { FDefaultValue = text; }
    QString GetDefaultValueAsText() override;
    QString GetDataTypeText(std::int32_t flags) override;
    QString GetDataTypeAsText(IUnknown* generator, bool useFkMigration) override;
    bool IsDefaultEmpty() override;

    // --- IPERDataTypeOwnerItem: a platform data type clears the competing types ---
    void SetDataType(IPERDataType* type) override;

    // --- IPERRootDataType ---
    com::Ptr<IQuilBase> GetRootDataType() override;
    QString GetRootDataTypeParam1() override;
    QString GetRootDataTypeParam2() override;

    // --- IPERDataTypeProvider ---
    std::int32_t GetReserved() override { return 0; }
    QString GetDataTypeParamByIndex(std::int32_t index) override;
    QString GetReservedParamText(std::int32_t) override { return QString(); }
    void ApplyDefaultDataTypeParams() override;
    void ClearUnusedDataTypeParams() override;

    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

    void Remove(IQuilBase* sender) override;
    // A departing dictionary type hands over what it rested on; a departing user data type leaves
    // the model's default data type behind.
    void UnlinkObject(IQuilBase* object) override;
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    QString GenerateNameInRoot(IQuilBase* object) override;
    QString GenerateChildName(IQuilBase* child) override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void InitNewObject() override;
    void CopyAllProperties(IQuilBase* source) override;
    void AddChildToList(IQuilBase* object) override;
    void ConsolidateReferences() override;
    void ClearReferenceLists() override;
    void RestoreBackLinks() override;
    bool CheckValidity() override;
    void SetLinkedObject(const QByteArray& propertyName, IQuilBase* object) override;

    QString FDefaultValue;

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }
    bool OffersSQLProperties() const override { return true; }

private:
    void TakeModelDefaultType();
    void DropLink(int slot);

    com::Ptr<IQuilList> FAttributes;
    com::Ptr<IQuilList> FCheckConstraints;
    com::Ptr<IQuilList> FToDoItems;
    QString FDataTypeParam1;
    QString FDataTypeParam2;
    std::int32_t FCheckConstraintCounter = 0;
};

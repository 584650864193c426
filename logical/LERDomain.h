#pragma once
// A domain of the logical model (object type 4009): a named, reusable type for attributes, with a
// data type of the model definition and two parameter texts, an optional default and the rules
// bound to it through domain rule items it owns. It lists the attributes that use it; they read
// what they derive from it when asked.

#include "logical/LERBase.h"
#include "model/Category.h"

// Script class "LERDomain", caption "Domain".
class TLERDomainFactory : public TLERBaseFactory {
    ZMR_QUILAO_FACTORY(TLERDomainFactory, TLERBaseFactory, "LERDomain")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERDomain : public TLERBase2,
                   public virtual ILERDomain,
                   public virtual ILERDataTypeOwner,
                   public virtual IDataTypeParams,
                   public virtual IDataTypeParamByIndex,
                   public virtual IToDoItemsHolder {
public:
    TLERDomain(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERDomainFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERDomain); }
    std::int32_t GetObjectType() override { return LERObjectType::Domain; }
    QString GetObjectTypeName() override { return QStringLiteral("Domain"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Domain"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyDomain"); }

    // 4016 makes a domain rule item; any other type raises.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    void RemoveOwnedObject(IQuilBase* object) override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // Default values, then the model's default data type.
    void InitNewObject() override;
    // The base step; the data type and the default are shared with the source.
    void AssignProperties(IQuilBase* source) override;
    void CopyAllProperties(IQuilBase* source) override;
    // Restores the two-way links to the default, the data type and the rules of its items.
    void AfterLoadOwned() override;
    // One undo step with the attributes and items its removal changes.
    void Remove(IQuilBase* sender) override;

    com::Ptr<ILERDataType> GetDataType() override;
    void SetDataType(ILERDataType* dataType) override;
    com::Ptr<ILERDefault> GetDefault() override;
    void SetDefault(ILERDefault* value) override;
    com::Ptr<IQuilList> GetAttributes() override { return FAttributes; }
    com::Ptr<IQuilList> GetDomainRuleItems() override { return FDomainRuleItems; }
    QString GetDataTypeParam1() override { return FDataTypeParam1; }
    void SetDataTypeParam1(const QString& value) override { FDataTypeParam1 = value; }
    QString GetDataTypeParam2() override { return FDataTypeParam2; }
    void SetDataTypeParam2(const QString& value) override { FDataTypeParam2 = value; }
    // "error" without a data type, as for attributes.
    QString GetDataTypeAsText(std::int32_t index) override;

    com::Ptr<IQuilBase> GetDataTypeObject() override { return GetDataType(); }
    QString GetEffectiveDataTypeParam1() override { return FDataTypeParam1; }
    QString GetEffectiveDataTypeParam2() override { return FDataTypeParam2; }
    void GetDataTypeParam(std::int32_t index, QString& text) override;
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The lists that take linked objects, by object type.
    std::vector<TTypedList> LinkedLists();

    com::Ptr<IQuilList> FAttributes;
    com::Ptr<IQuilList> FToDoItems;
    com::Ptr<IQuilList> FDomainRuleItems;
    QString FDataTypeParam1;
    QString FDataTypeParam2;
};

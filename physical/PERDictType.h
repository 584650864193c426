#pragma once
// A dictionary type: a named type of the physical model built on one platform data type or one
// user data type, with its own two parameter values. Generated SQL writes it by its quoted name;
// the model resolves it to the type it rests on. It keeps the attributes and domains built on it.

#include "physical/PERBase.h"
#include "physical/PERDictionaryIntf.h"

// Script class "PERDictType" (script class name "Dictionary Type").
class TPERDictTypeFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERDictTypeFactory, TPERBaseFactory, "PERDictType")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERDictType : public TPERBase,
                     public virtual IPERRootDataType,
                     public virtual IPERDataTypeOwnerItem,
                     public virtual IPERToDoItemsSupport,
                     public virtual IDataTypeParamsSupport,
                     public virtual IPERDataTypeProvider,
                     public virtual IPERDictType {
public:
    TPERDictType(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERDictTypeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERDictType); }
    std::int32_t GetObjectType() override { return PERObjectType::DictType; }
    QString GetObjectTypeName() override { return QStringLiteral("Dictionary Type"); }
    QString GetDefaultObjectName() override { return QStringLiteral("DictionaryType"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeDictionaryType"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyDictType"); }
    bool IsRenameLogged() override { return true; }

    // --- IPERDictType, IPERDataTypeOwnerItem ---
    void SetDataType(IPERDataType* type) override;
    com::Ptr<IPERDataType> GetDataType() override;
    void SetUserDataType(IPERUserDataType* type) override;
    com::Ptr<IPERUserDataType> GetUserDataType() override;
    com::Ptr<IQuilList> GetAttributes() override { return FAttributes; }
    com::Ptr<IQuilList> GetDomains() override { return FDomains; }
    QString GetDataTypeParam1() override { return FDataTypeParam1; }
    void SetDataTypeParam1(const QString& text) override { FDataTypeParam1 = text; }
    QString GetDataTypeParam2() override { return FDataTypeParam2; }
    void SetDataTypeParam2(const QString& text) override { FDataTypeParam2 = text; }
    QString GetDataTypeText(std::int32_t flags) override;
    QString GetDataTypeAsText(IUnknown* generator, bool useFkMigration) override;
    bool HasDataType() override { return static_cast<bool>(GetDataType()); }
    bool HasUserDataType() override { return static_cast<bool>(GetUserDataType()); }
    com::Ptr<IQuilBase> GetTypeObject() override;

    // --- IPERRootDataType ---
    com::Ptr<IQuilBase> GetRootDataType() override { return GetTypeObject(); }
    QString GetRootDataTypeParam1() override { return FDataTypeParam1; }
    QString GetRootDataTypeParam2() override { return FDataTypeParam2; }

    // --- IPERDataTypeProvider ---
    std::int32_t GetReserved() override { return 0; }
    QString GetDataTypeParamByIndex(std::int32_t index) override;
    QString GetReservedParamText(std::int32_t) override { return QString(); }
    void ApplyDefaultDataTypeParams() override;
    void ClearUnusedDataTypeParams() override;

    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // A departing user data type leaves the model's default data type behind.
    void UnlinkObject(IQuilBase* object) override;
    void InitNewObject() override;
    void CopyAllProperties(IQuilBase* source) override;
    void AddChildToList(IQuilBase* object) override;
    void ClearReferenceLists() override;
    void RestoreBackLinks() override;
    bool CheckValidity() override;
    void SetLinkedObject(const QByteArray& propertyName, IQuilBase* object) override;

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }
    bool OffersSQLProperties() const override { return true; }

private:
    void TakeModelDefaultType();

    com::Ptr<IQuilList> FAttributes;
    com::Ptr<IQuilList> FDomains;
    com::Ptr<IQuilList> FToDoItems;
    QString FDataTypeParam1;
    QString FDataTypeParam2;
};

namespace PERDictTypeSlot {
constexpr int DataType = 0;
constexpr int UserDataType = 1;
} // namespace PERDictTypeSlot

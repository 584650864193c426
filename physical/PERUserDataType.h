#pragma once
// A user data type: a data type the physical model defines itself. Its text is its name with the
// carrier's values in parentheses, as many as it has parameters. It keeps the attributes, domains
// and dictionary types built on it, its permissions and to-do items (references; the model owns
// them).

#include "physical/PERBase.h"
#include "physical/PERDataTypeParams.h"

// Script class "PERUserDataType" (script class name "User Data Type").
class TPERUserDataTypeFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERUserDataTypeFactory, TPERBaseFactory, "PERUserDataType")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERUserDataType : public TPERDataTypeParamsImpl<TPERBase>,
                         public virtual IPERToDoItemsSupport,
                         public virtual IPERPermissionsSupport,
                         public virtual IPERUserDataType {
public:
    TPERUserDataType(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERUserDataTypeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERUserDataType); }
    std::int32_t GetObjectType() override { return PERObjectType::UserDataType; }
    QString GetObjectTypeName() override { return QStringLiteral("User Data Type"); }
    QString GetDefaultObjectName() override { return QStringLiteral("UserDataType"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeUserDataType"); }
    bool IsRenameLogged() override { return true; }

    // The name, then the carrier's values in parentheses: two when the second parameter exists,
    // else one when the first does, else none.
    QString GetDataTypeAsText(IPERDataTypeProvider* provider, std::int32_t flags) override;

    com::Ptr<IQuilList> GetAttributes() override { return FAttributes; }
    com::Ptr<IQuilList> GetDomains() override { return FDomains; }
    com::Ptr<IQuilList> GetDictTypes() override { return FDictTypes; }
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    com::Ptr<IQuilList> GetInstanceUserGroupRelations() override { return FPermissions; }

    // Children through the class template only.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // Attributes, domains, dictionary types, to-do items and permissions are filed by type, once.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // A departing object leaves every list of the type that holds it.
    void UnlinkObject(IQuilBase* object) override;
    void ApplyDefaultValues() override;
    void CopyAllProperties(IQuilBase* source) override;
    void AddChildToList(IQuilBase* object) override;
    void ClearReferenceLists() override;

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }
    bool OffersSQLProperties() const override { return true; }

private:
    IQuilList* ListFor(IQuilBase* object);

    com::Ptr<IQuilList> FAttributes;
    com::Ptr<IQuilList> FDomains;
    com::Ptr<IQuilList> FDictTypes;
    com::Ptr<IQuilList> FToDoItems;
    com::Ptr<IQuilList> FPermissions;
};

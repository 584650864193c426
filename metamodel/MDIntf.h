#pragma once
// The faces of the metamodel (the UML-like class model that describes the script classes of
// packages) and its object types. Faces shared with the other model kinds (ICategorySupport,
// IToDoItemsHolder, IVerificationCallSupportOwner, ICopyExtended, IModel) are declared there.

#include "model/Base.h"

#include <QString>

#include <cstdint>

struct ICategory;

namespace MDObjectType {
constexpr std::int32_t PackageModel = 3001;
constexpr std::int32_t Class = 3002;
constexpr std::int32_t Association = 3003;
constexpr std::int32_t ModelDef = 3004;
constexpr std::int32_t Generalization = 3005;
constexpr std::int32_t Property = 3006;
constexpr std::int32_t Method = 3007;
constexpr std::int32_t MethodParam = 3008;
constexpr std::int32_t DataType = 3009;
constexpr std::int32_t Package = 3010;
constexpr std::int32_t Attribute = 3011;
constexpr std::int32_t Model = 3013;
constexpr std::int32_t Verificator = 3015;
constexpr std::int32_t WorkSpace = 3501;
constexpr std::int32_t ShapeClass = 3502;
constexpr std::int32_t LineAssociation = 3503;
constexpr std::int32_t LineGeneralization = 3504;
} // namespace MDObjectType

// The model kind of metamodels.
constexpr std::int32_t kMDModelKind = 103;

struct IMDDataType : virtual IQuilBase {
    ZMR_INTERFACE("{51C49BC9-8DBE-4518-8B0A-2EEFFE7276F8}")
    virtual QByteArray GetConstantName() = 0;
    virtual void SetConstantName(const QByteArray& value) = 0;
};

struct IMDAttribute : virtual IQuilBase {
    ZMR_INTERFACE("{028B3072-456E-4D57-B9DD-D9FB183BBD62}")
    virtual QByteArray GetConstantName() = 0;
    virtual void SetConstantName(const QByteArray& value) = 0;
    virtual std::int32_t GetConstantValue() = 0;
    virtual void SetConstantValue(std::int32_t value) = 0;
    virtual com::Ptr<IQuilList> GetProperties() = 0;
    virtual QByteArray GetNotes() = 0;
    virtual void SetNotes(const QByteArray& value) = 0;
    virtual QByteArray GetDescription() = 0;
    virtual void SetDescription(const QByteArray& value) = 0;
    virtual std::uint8_t GetVisibility() = 0;
    virtual void SetVisibility(std::uint8_t value) = 0;
};

// What properties and methods share.
struct IMDMember : virtual IQuilBase {
    ZMR_INTERFACE("{FB66E545-EF78-41FB-877E-0F57997FB471}")
    virtual GUID GetQuilPackageID() = 0;
    virtual void SetQuilPackageID(const GUID& id) = 0;
    virtual bool GetExternal() = 0;
    virtual void SetExternal(bool value) = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& value) = 0;
    virtual QString GetNotes() = 0;
    virtual void SetNotes(const QString& value) = 0;
    virtual QByteArray GetConstantName() = 0;
    virtual void SetConstantName(const QByteArray& value) = 0;
    // The data type's name (the result's, for a method); "n/a" without one.
    virtual QByteArray GetDataTypeName() = 0;
    virtual QString GetScriptLanguage() = 0;
    virtual void SetScriptLanguage(const QString& value) = 0;
    virtual com::Ptr<IQuilList> GetToDoItems() = 0;
    virtual com::Ptr<IQuilList> GetAttributes() = 0;
};

struct IMDAssociation;

struct IMDProperty : virtual IMDMember {
    ZMR_INTERFACE("{1AB4C02D-8346-42C3-9889-C0C415BAA276}")
    virtual QString GetCaption() = 0;
    virtual void SetCaption(const QString& value) = 0;
    virtual com::Ptr<IMDDataType> GetDataType() = 0;
    virtual void SetDataType(IMDDataType* value) = 0;
    virtual bool GetOverridable() = 0;
    virtual void SetOverridable(bool value) = 0;
    virtual bool GetReadOnly() = 0;
    virtual void SetReadOnly(bool value) = 0;
    virtual bool GetWriteOnly() = 0;
    virtual void SetWriteOnly(bool value) = 0;
    virtual bool GetDynamic() = 0;
    virtual void SetDynamic(bool value) = 0;
    virtual GUID GetPropertyID() = 0;
    virtual void SetPropertyID(const GUID& id) = 0;
    virtual QString GetGetScriptMethod() = 0;
    virtual void SetGetScriptMethod(const QString& value) = 0;
    virtual QString GetSetScriptMethod() = 0;
    virtual void SetSetScriptMethod(const QString& value) = 0;
    virtual QString GetDefaultValue() = 0;
    virtual void SetDefaultValue(const QString& value) = 0;
    virtual QByteArray GetDataTypeConstantName() = 0;
    virtual bool IsAssociationProperty() = 0;
    virtual com::Ptr<IMDAssociation> GetAssociation() = 0;
};

// The number a property gets from its class's renumbering.
struct IMDPropertyNumber : virtual IUnknown {
    ZMR_INTERFACE("{F2365F9B-BDC4-4A6E-89E6-384CF72364DF}")
    virtual std::int32_t GetPropertyNumber() = 0;
    virtual void SetPropertyNumber(std::int32_t value) = 0;
};

struct IMDMethod : virtual IMDMember {
    ZMR_INTERFACE("{FFD17D51-A87D-424E-A5DB-CBC2A0D53C18}")
    virtual com::Ptr<IQuilList> GetParams() = 0;
    virtual com::Ptr<IMDDataType> GetResultDataType() = 0;
    virtual void SetResultDataType(IMDDataType* value) = 0;
    virtual GUID GetMethodID() = 0;
    virtual void SetMethodID(const GUID& id) = 0;
    virtual QString GetGetMethod() = 0;
    virtual void SetGetMethod(const QString& value) = 0;
    virtual bool HasResultDataType() = 0;
    // "name:type" of every parameter, joined by ",\r\n".
    virtual QString GetParamsText() = 0;
    virtual QByteArray GetResultDataTypeConstantName() = 0;
};

struct IMDMethodParam : virtual IQuilBase {
    ZMR_INTERFACE("{C08C1A9D-C20A-445F-BAFB-7C3804674115}")
    virtual com::Ptr<IMDDataType> GetDataType() = 0;
    virtual void SetDataType(IMDDataType* value) = 0;
    virtual GUID GetMethodParamID() = 0;
    virtual void SetMethodParamID(const GUID& id) = 0;
    virtual QByteArray GetParamText1() = 0;
    virtual void SetParamText1(const QByteArray& value) = 0;
    virtual QByteArray GetParamText2() = 0;
    virtual void SetParamText2(const QByteArray& value) = 0;
    virtual QByteArray GetDataTypeName() = 0;
    virtual QByteArray GetDataTypeConstantName() = 0;
};

// The script that implements a member: script name and function name split at the first dot; a
// method adds its parameters.
struct TMDScriptImplementation {
    QString ScriptName;
    QString FunctionName;
    com::Ptr<IQuilList> Params;
};

struct IMDScriptImplementation : virtual IUnknown {
    ZMR_INTERFACE("{6EBA0FBA-D4D7-4087-966B-6C2404DCBAE7}")
    // Kind 0 reads (or the method), 1 writes; other kinds leave the record as it was.
    virtual void GetScriptImplementation(std::int32_t kind, TMDScriptImplementation& record) = 0;
};

struct IMDGeneralization : virtual IQuilBase {
    ZMR_INTERFACE("{A6A24D69-6EB4-42DE-BD2D-E933DC560D1F}")
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& value) = 0;
    virtual QString GetNotes() = 0;
    virtual void SetNotes(const QString& value) = 0;
};

struct IMDClass : virtual IQuilBase {
    ZMR_INTERFACE("{2DFAA428-4D44-4211-91D5-493168AEA7B4}")
    virtual com::Ptr<IQuilList> GetMethods() = 0;
    virtual com::Ptr<IQuilList> GetProperties() = 0;
    virtual std::int32_t GetOT() = 0;
    virtual void SetOT(std::int32_t value) = 0;
    virtual com::Ptr<IQuilList> GetAssociations() = 0;
    virtual QString GetQuilAOClassCaption() = 0;
    virtual void SetQuilAOClassCaption(const QString& value) = 0;
    virtual com::Ptr<IMDGeneralization> GetParentGeneralization() = 0;
    virtual void SetParentGeneralization(IMDGeneralization* value) = 0;
    virtual com::Ptr<IQuilList> GetChildGeneralizations() = 0;
    virtual QByteArray GetFactoryClassName() = 0;
    virtual void SetFactoryClassName(const QByteArray& value) = 0;
    virtual std::uint8_t GetCountReferences() = 0;
    virtual void SetCountReferences(std::uint8_t value) = 0;
    virtual QByteArray GetMDInterfaceName() = 0;
    virtual void SetMDInterfaceName(const QByteArray& value) = 0;
    virtual bool GetUseTLB() = 0;
    virtual void SetUseTLB(bool value) = 0;
    virtual QString GetNotes() = 0;
    virtual void SetNotes(const QString& value) = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& value) = 0;
    virtual GUID GetClassID() = 0;
    virtual void SetClassID(const GUID& id) = 0;
    virtual bool GetExternal() = 0;
    virtual void SetExternal(bool value) = 0;
    virtual com::Ptr<IQuilList> GetToDoItems() = 0;
    virtual bool GetAbstract() = 0;
    virtual void SetAbstract(bool value) = 0;
    virtual QString GetDefaultName() = 0;
    virtual void SetDefaultName(const QString& value) = 0;
    virtual void LinkParentGeneralization(IUnknown* object) = 0;
    virtual void AddChildGeneralization(IQuilBase* object) = 0;
    virtual void ClearParentGeneralization() = 0;
    virtual void RemoveChildGeneralization(IQuilBase* object) = 0;
    virtual bool HasParentGeneralization() = 0;
    // The ancestors' properties (methods), the parent's first; not the class's own.
    virtual com::Ptr<IQuilList> GetInheritedProperties() = 0;
    virtual com::Ptr<IQuilList> GetInheritedMethods() = 0;
    virtual com::Ptr<IMDClass> GetParentClass() = 0;
    virtual bool HasExternalMemberOfPackage(const GUID& packageId) = 0;
    virtual bool HasExternalMemberOfModelPackage() = 0;
    // The own properties and, made anew, one property per navigable association end.
    virtual com::Ptr<IQuilList> GetAllProperties() = 0;
    virtual bool HasCategory() = 0;
    virtual std::int32_t GetCategoryColor() = 0;
};

// Walking up a class hierarchy.
struct IMDClassInheritance : virtual IUnknown {
    ZMR_INTERFACE("{D8F74AF6-0D0F-4D68-8DF8-1D81CBCFCF47}")
    virtual void CollectProperties(IQuilList* list) = 0;
    virtual void CollectMethods(IQuilList* list) = 0;
    virtual std::int32_t CountDynamicProperties() = 0;
    virtual void RenumberProperties() = 0;
};

struct IMDAssociation : virtual IQuilBase {
    ZMR_INTERFACE("{33EB6F38-3A1F-42EF-826E-4DE3AD5506B6}")
    virtual QString GetRole1() = 0;
    virtual void SetRole1(const QString& value) = 0;
    virtual QString GetRole2() = 0;
    virtual void SetRole2(const QString& value) = 0;
    virtual QString GetCaption1() = 0;
    virtual void SetCaption1(const QString& value) = 0;
    virtual QString GetCaption2() = 0;
    virtual void SetCaption2(const QString& value) = 0;
    virtual std::uint8_t GetAssociationType() = 0;
    virtual void SetAssociationType(std::uint8_t value) = 0;
    virtual bool GetOwnerIsO1() = 0;
    virtual void SetOwnerIsO1(bool value) = 0;
    virtual bool GetNavigable1() = 0;
    virtual void SetNavigable1(bool value) = 0;
    virtual bool GetNavigable2() = 0;
    virtual void SetNavigable2(bool value) = 0;
    virtual QString GetNotes() = 0;
    virtual void SetNotes(const QString& value) = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& value) = 0;
    virtual GUID GetPackageId() = 0;
    virtual void SetPackageId(const GUID& id) = 0;
    virtual bool GetDynamic() = 0;
    virtual void SetDynamic(bool value) = 0;
    virtual bool GetOverrideable() = 0;
    virtual void SetOverrideable(bool value) = 0;
    virtual bool GetReadOnly(int end) = 0;
    virtual void SetReadOnly(int end, bool value) = 0;
    virtual bool GetWriteOnly(int end) = 0;
    virtual void SetWriteOnly(int end, bool value) = 0;
    virtual GUID GetPropertyID(int end) = 0;
    virtual void SetPropertyID(int end, const GUID& id) = 0;
    virtual QByteArray GetConstantName(int end) = 0;
    virtual void SetConstantName(int end, const QByteArray& value) = 0;
    virtual QString GetScriptLanguage(int end) = 0;
    virtual void SetScriptLanguage(int end, const QString& value) = 0;
    virtual QString GetGetScriptMethod(int end) = 0;
    virtual void SetGetScriptMethod(int end, const QString& value) = 0;
    virtual QString GetSetScriptMethod(int end) = 0;
    virtual void SetSetScriptMethod(int end, const QString& value) = 0;
    virtual bool GetRequired(int end) = 0;
    virtual void SetRequired(int end, bool value) = 0;
    virtual com::Ptr<IQuilList> GetAttributes1() = 0;
    virtual com::Ptr<IQuilList> GetAttributes2() = 0;
    virtual com::Ptr<IQuilList> GetToDoItems() = 0;
    virtual bool GetMany1() = 0;
    virtual void SetMany1(bool value) = 0;
    virtual bool GetMany2() = 0;
    virtual void SetMany2(bool value) = 0;
    virtual GUID GetAssociationID() = 0;
    virtual void SetAssociationID(const GUID& id) = 0;
    virtual bool GetExternal() = 0;
    virtual void SetExternal(bool value) = 0;
    virtual QString GetRole2Name() = 0;
    virtual QString GetRole1Name() = 0;
    // Attaches and detaches the built-in end attributes the flags call for.
    virtual void UpdateEndAttributes() = 0;
};

struct IMDPackage : virtual IQuilBase {
    ZMR_INTERFACE("{54BBC9E9-72D6-415C-A57B-46E0863419D6}")
    virtual GUID GetPackageId() = 0;
    virtual void SetPackageId(const GUID& id) = 0;
};

struct IMDDataTypes : virtual IUnknown {
    ZMR_INTERFACE("{30415439-34B5-41FA-B21F-FD6876C4101C}")
    virtual com::Ptr<IQuilList> GetDataTypes() = 0;
    virtual com::Ptr<IMDDataType> FindDataType(const QByteArray& name) = 0;
    virtual com::Ptr<IMDDataType> GetDefaultDataType() = 0;
};

struct IMDModel : virtual IQuilBase {
    ZMR_INTERFACE("{D6C42C20-38E6-45D7-92D1-7A7E64A328DD}")
    virtual GUID GetPackageID() = 0;
    virtual void SetPackageID(const GUID& id) = 0;
    virtual com::Ptr<IQuilList> GetClasses() = 0;
    virtual com::Ptr<IQuilList> GetAssociations() = 0;
    virtual com::Ptr<IQuilList> GetGeneralizations() = 0;
    virtual com::Ptr<IQuilList> GetPackages() = 0;
    virtual com::Ptr<IQuilList> GetAttributes() = 0;
    virtual com::Ptr<IMDDataType> GetDefaultDataType() = 0;
    // False when the candidate is an ancestor of the class (the class itself is not compared).
    virtual bool IsNotAncestor(const GUID& classId, const GUID& candidateId) = 0;
    virtual com::Ptr<IMDPackage> FindPackage(const GUID& packageId) = 0;
    virtual com::Ptr<IMDClass> FindClassByClassID(const GUID& classId) = 0;
    virtual com::Ptr<IMDAssociation> FindAssociationByAssociationID(const GUID& id) = 0;
    // The data types of the model's definition; nil without one.
    virtual com::Ptr<IMDDataTypes> GetDataTypeSource() = 0;
};

struct IMDWorkSpace : virtual IUnknown {
    ZMR_INTERFACE("{8B0188B6-3916-4B3A-B62F-3165E4AFF2BC}")
    virtual std::int32_t GetDisplayMode() = 0;
    virtual void SetDisplayMode(std::int32_t value) = 0;
    virtual bool GetDisplayDataTypes() = 0;
    virtual void SetDisplayDataTypes(bool value) = 0;
    virtual bool GetAutoFill() = 0;
    // Switched on, the workspace is completed with the model's classes and links first.
    virtual void SetAutoFill(bool value) = 0;
};

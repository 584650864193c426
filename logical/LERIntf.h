#pragma once
// The faces of the logical (entity-relationship) model through which the editing, diagram,
// conversion and verification code reaches its objects, and the object types of the kind.
//
// Several faces the logical classes answer are shared with the other model kinds and declared
// there: ICaptionSupport, ICategorySupport and IToDoItemsHolder (the to-do items face),
// IVerificationCallSupportOwner (the call-support owner), IWorkSpaceShapeCategory and
// IWorkSpaceLineCategory (the category ids of shapes and lines), ICopyExtended and IModel.

#include "model/Base.h"
#include "model/ModelBaseServices.h"
#include "model/workspace/WorkSpaceIntf.h"

#include <QPoint>
#include <QString>

#include <cstdint>

struct IValidValues;
struct IValidValue;
struct ICategory;
struct IWorkSpace;

namespace LERObjectType {
constexpr std::int32_t ModelDef = 4001;
constexpr std::int32_t DataType = 4002;
constexpr std::int32_t Model = 4003;
constexpr std::int32_t Entity = 4004;
constexpr std::int32_t Relation = 4005;
constexpr std::int32_t Inheritance = 4006;
constexpr std::int32_t Attribute = 4007;
constexpr std::int32_t Rule = 4008;
constexpr std::int32_t Domain = 4009;
constexpr std::int32_t Default = 4010;
constexpr std::int32_t UniqueIdentifier = 4011;
constexpr std::int32_t UniqueIdentifierItem = 4012;
constexpr std::int32_t InheritanceParentLink = 4013;
constexpr std::int32_t InheritanceChildLink = 4014;
constexpr std::int32_t RuleItem = 4015;
constexpr std::int32_t DomainRuleItem = 4016;
constexpr std::int32_t Verificator = 4017;
// Link kinds of the diagram tools that draw a relationship (a 4005 is created).
constexpr std::int32_t RelationLink1 = 4019;
constexpr std::int32_t RelationLink2 = 4020;
constexpr std::int32_t ConvertorOTPs = 28021;
// The conversion entry a data type owns.
constexpr std::int32_t ConversionDataType = 1040;

constexpr std::int32_t WorkSpace = 4501;
constexpr std::int32_t ShapeEntity = 4502;
constexpr std::int32_t LineRelation = 4503;
constexpr std::int32_t ShapeInheritance = 4504;
constexpr std::int32_t LineInheritanceParent = 4505;
constexpr std::int32_t LineInheritanceChild = 4506;
} // namespace LERObjectType

// The model kind of logical models.
constexpr std::int32_t kLERModelKind = 102;

struct ILERBase : virtual IQuilBase {
    ZMR_INTERFACE("{653F36FE-1B7F-4102-B69C-B4A9E260E754}")
    virtual bool GetOnlyLogical() = 0;
    virtual void SetOnlyLogical(bool value) = 0;
};

// Marks the logical link classes.
struct ILERLinkObject : virtual IQuilBase {
    ZMR_INTERFACE("{B195BF30-C9FF-4186-AA61-709D8FC7C221}")
};

// An object that wraps another (the items of keys and rules wrap their attribute or rule).
struct IQuilWrapper : virtual IUnknown {
    ZMR_INTERFACE("{C686547C-0A82-447E-8003-52F4D97A51AB}")
    virtual com::Ptr<IQuilBase> GetWrapped() = 0;
    virtual void SetWrapped(IQuilBase* object) = 0;
};

// The parameter texts a data type is written with, by index (0 and 1).
struct IDataTypeParamByIndex : virtual IUnknown {
    ZMR_INTERFACE("{401F2AA1-8CCC-4CD5-9C37-5609B255C7C2}")
    // Any other index leaves text as it was.
    virtual void GetDataTypeParam(std::int32_t index, QString& text) = 0;
};

struct IDataTypeParams : virtual IUnknown {
    ZMR_INTERFACE("{4C2E4CD6-0B60-4C18-B85D-D2CC72E061A5}")
    virtual QString GetDataTypeParam1() = 0;
    virtual void SetDataTypeParam1(const QString& value) = 0;
    virtual QString GetDataTypeParam2() = 0;
    virtual void SetDataTypeParam2(const QString& value) = 0;
};

// What an object that has a data type answers about it.
struct ILERDataTypeOwner : virtual IUnknown {
    ZMR_INTERFACE("{ECCFDF16-5655-430F-A09E-79FCDDFD8923}")
    virtual com::Ptr<IQuilBase> GetDataTypeObject() = 0;
    virtual QString GetEffectiveDataTypeParam1() = 0;
    virtual QString GetEffectiveDataTypeParam2() = 0;
};

// The conversion entry of a data type (its identity for data-type conversion between platforms).
struct IConversionDataType : virtual IQuilBase {
    ZMR_INTERFACE("{8F78AB17-E3E7-5D69-A9B4-8D7B44511AFB}") // the name-based GUID of "IConversionDataType"
};

struct ILERDataType : virtual IQuilBase {
    ZMR_INTERFACE("{96217D31-25F2-4701-8CB7-727534C934A8}")
    virtual com::Ptr<IConversionDataType> GetConversionIdentifier() = 0;
    virtual void SetConversionIdentifier(IConversionDataType* value) = 0;
    virtual std::int32_t GetParam1Max() = 0;
    virtual std::int32_t GetParam1Min() = 0;
    virtual QString GetParam1Name() = 0;
    virtual std::int32_t GetParam1Default() = 0;
    virtual std::int32_t GetParam2Max() = 0;
    virtual std::int32_t GetParam2Min() = 0;
    virtual QString GetParam2Name() = 0;
    virtual std::int32_t GetParam2Default() = 0;
    virtual void SetParam1Max(std::int32_t value) = 0;
    virtual void SetParam1Min(std::int32_t value) = 0;
    virtual void SetParam1Name(const QString& value) = 0;
    virtual void SetParam1Default(std::int32_t value) = 0;
    virtual void SetParam2Max(std::int32_t value) = 0;
    virtual void SetParam2Min(std::int32_t value) = 0;
    virtual void SetParam2Name(const QString& value) = 0;
    virtual void SetParam2Default(std::int32_t value) = 0;
    // The name with every "%P1" (any case) replaced by the provider's text 0, then every "%P2" by
    // its text 1. The index is not used.
    virtual QString GetDataTypeAsText(IDataTypeParamByIndex* provider, std::int32_t index) = 0;
    virtual bool HasParam1() = 0;
    virtual bool HasParam2() = 0;
};

struct IDataTypesContainer : virtual IUnknown {
    ZMR_INTERFACE("{659C30D8-90DA-480B-8372-616CBC17CC48}")
    virtual com::Ptr<IQuilList> GetDataTypes() = 0;
};

struct ILERDataTypesContainer : virtual IUnknown {
    ZMR_INTERFACE("{01B37628-CBBD-4A03-97D8-6159DBF6AE66}")
    virtual com::Ptr<IQuilList> GetDataTypes() = 0;
};

struct ILERUniqueIdentifier;
struct ILERInheritance;
struct ILERAttribute;
struct ILERDomain;
struct ILERDefault;
struct ILERRule;

struct ILERModel : virtual IModel {
    ZMR_INTERFACE("{AAF96902-2397-450B-8480-72301BB71389}")
    virtual com::Ptr<IQuilList> GetEntities() = 0;
    virtual com::Ptr<IQuilList> GetRelations() = 0;
    virtual com::Ptr<IQuilList> GetInheritances() = 0;
    virtual com::Ptr<IQuilList> GetNotes() = 0;
    virtual com::Ptr<IQuilList> GetNoteLines() = 0;
    virtual com::Ptr<IQuilList> GetDomains() = 0;
    virtual com::Ptr<IQuilList> GetRules() = 0;
    virtual com::Ptr<IQuilList> GetDefaults() = 0;
    virtual com::Ptr<IQuilList> GetInheritancesParent() = 0;
    virtual com::Ptr<IQuilList> GetInheritancesChild() = 0;
    virtual com::Ptr<ILERDataTypesContainer> GetDataTypeSource() = 0;
    // The edit objects of the logical dialogs (raise "not available" until the editing layer
    // registers them).
    virtual com::Ptr<IUnknown> CreateAttributeEditObject(const GUID& id) = 0;
    virtual com::Ptr<IUnknown> CreateDataTypesEditObject() = 0;
    virtual com::Ptr<IUnknown> CreateDefaultEditObject(const GUID& id) = 0;
    virtual com::Ptr<IUnknown> CreateDefaultsEditObject() = 0;
    virtual com::Ptr<IUnknown> CreateDomainEditObject(const GUID& id) = 0;
    virtual com::Ptr<IUnknown> CreateDomainsEditObject() = 0;
    virtual com::Ptr<IUnknown> CreateEntitiesEditObject() = 0;
    virtual com::Ptr<IUnknown> CreateInheritancesEditObject() = 0;
    virtual com::Ptr<IUnknown> CreateEntityEditObject(const GUID& id) = 0;
    virtual com::Ptr<IUnknown> CreateInheritanceEditObject(const GUID& id) = 0;
    virtual com::Ptr<IUnknown> CreateModelEditObject() = 0;
    virtual com::Ptr<IUnknown> CreateRelationEditObject(const GUID& id) = 0;
    virtual com::Ptr<IUnknown> CreateRelationsEditObject() = 0;
    virtual com::Ptr<IUnknown> CreateRuleEditObject(const GUID& id) = 0;
    virtual com::Ptr<IUnknown> CreateRulesEditObject() = 0;
    virtual com::Ptr<IUnknown> CreateCompleteLinksEditObject(IQuilList* objects) = 0;
    // The first data type of the model definition; nil when it has none.
    virtual com::Ptr<ILERDataType> GetDefaultDataType() = 0;
    virtual QList<GUID> GetEntityShapesUsingDomain(const GUID& domainId, const GUID& workSpaceId) = 0;
    virtual QList<GUID> GetEntityShapesOwningAttribute(const GUID& attributeId, const GUID& workSpaceId) = 0;
    virtual QList<GUID> GetEntityShapesOwningUniqueIdentifier(const GUID& keyId, const GUID& workSpaceId) = 0;
};

struct ILEREntity : virtual IQuilBase {
    ZMR_INTERFACE("{4CBD6B63-8B3D-4885-A196-761588C32BC2}")
    virtual com::Ptr<ICategory> GetCategory() = 0;
    virtual void SetCategory(ICategory* category) = 0;
    virtual std::int32_t GetSize() = 0;
    virtual void SetSize(std::int32_t value) = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& value) = 0;
    virtual QString GetNature() = 0;
    virtual void SetNature(const QString& value) = 0;
    virtual std::int32_t GetAttributeCount() = 0;
    virtual com::Ptr<ILERAttribute> GetAttribute(std::int32_t index) = 0;
    virtual com::Ptr<IQuilList> GetAttributes() = 0;
    virtual com::Ptr<IQuilList> GetRelations() = 0;
    virtual com::Ptr<IQuilList> GetUniqueIdentifiers() = 0;
    virtual com::Ptr<IQuilList> GetInheritancesChild() = 0;
    virtual com::Ptr<IQuilList> GetInheritancesParent() = 0;
    virtual com::Ptr<IQuilList> GetNoteLines() = 0;
    virtual com::Ptr<IUnknown> CreateUniqueIdentifierEditObject(const GUID& id) = 0;
    virtual bool CanBeParentOf(ILERInheritance* inheritance) = 0;
    virtual bool CanBeChildOf(ILERInheritance* inheritance) = 0;
    virtual void SetPrimaryIdentifier(ILERUniqueIdentifier* key) = 0;
    virtual com::Ptr<ILERUniqueIdentifier> GetPrimaryIdentifier() = 0;
    virtual bool IsPrimaryIdentifier(ILERUniqueIdentifier* key) = 0;
    virtual std::int32_t GetCategoryColor() = 0;
    virtual bool HasCategory() = 0;
    virtual bool IsDependent() = 0;
};

struct ILERAttribute : virtual IQuilBase {
    ZMR_INTERFACE("{AA2BFE79-393C-4A4B-B925-129BE90BFDE5}")
    virtual com::Ptr<ILERDataType> GetDataType() = 0;
    virtual void SetDataType(ILERDataType* dataType) = 0;
    virtual com::Ptr<IQuilList> GetRuleItems() = 0;
    virtual com::Ptr<ILERDefault> GetDefault() = 0;
    virtual void SetDefault(ILERDefault* value) = 0;
    virtual com::Ptr<ILERDomain> GetDomain() = 0;
    virtual void SetDomain(ILERDomain* domain) = 0;
    virtual bool GetMandatory() = 0;
    virtual void SetMandatory(bool value) = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& value) = 0;
    virtual QString GetDataTypeParam1() = 0;
    virtual void SetDataTypeParam1(const QString& value) = 0;
    virtual QString GetDataTypeParam2() = 0;
    virtual void SetDataTypeParam2(const QString& value) = 0;
    virtual void SetEffectiveDataType(ILERDataType* dataType) = 0;
    virtual com::Ptr<ILERDataType> GetEffectiveDataType() = 0;
    virtual void SetEffectiveDefault(ILERDefault* value) = 0;
    virtual com::Ptr<ILERDefault> GetEffectiveDefault() = 0;
    virtual void UpdateValidValues(ILERDataType* dataType) = 0;
    virtual void UpdateValidValuesForOwnDataType() = 0;
    virtual bool IsInPrimaryIdentifier() = 0;
    virtual com::Ptr<IQuilList> GetUniqueIdentifierItems() = 0;
    virtual com::Ptr<IValidValues> GetValidValues() = 0;
    virtual void SetValidValues(IValidValues* values) = 0;
    virtual com::Ptr<IQuilList> GetDiscriminators() = 0;
    virtual void SetDiscriminators(IQuilList* list) = 0;
    virtual QString GetDataTypeAsText(std::int32_t index) = 0;
    virtual QString GetPropagateName() = 0;
    virtual void SetPropagateName(const QString& value) = 0;
    virtual bool ChangeDataType(IQuilBase* object) = 0;
    virtual bool ChangeDataTypeByName(const QString& name) = 0;
};

struct ILERRelation : virtual IQuilBase {
    ZMR_INTERFACE("{AADB1C74-57AA-42FA-BE35-7B2B2BB52191}")
    virtual std::int32_t GetCard1Low() = 0;
    virtual void SetCard1Low(std::int32_t value) = 0;
    virtual std::int32_t GetCard1High() = 0;
    virtual void SetCard1High(std::int32_t value) = 0;
    virtual std::int32_t GetCard2Low() = 0;
    virtual void SetCard2Low(std::int32_t value) = 0;
    virtual std::int32_t GetCard2High() = 0;
    virtual void SetCard2High(std::int32_t value) = 0;
    virtual bool GetDependency1() = 0;
    virtual void SetDependency1(bool value) = 0;
    virtual bool GetDependency2() = 0;
    virtual void SetDependency2(bool value) = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& value) = 0;
    virtual com::Ptr<ILERUniqueIdentifier> GetForeignUniqueIdentifier() = 0;
    virtual void SetForeignUniqueIdentifier(ILERUniqueIdentifier* key) = 0;
    virtual com::Ptr<ILERUniqueIdentifier> GetForeignUniqueIdentifierOpposite() = 0;
    virtual void SetForeignUniqueIdentifierOpposite(ILERUniqueIdentifier* key) = 0;
    virtual void ResetForeignUniqueIdentifiers(bool resetParentKey, bool resetChildKey) = 0;
    virtual bool MigratesForeignUniqueIdentifier() = 0;
    virtual bool MigratesForeignUniqueIdentifierOpposite() = 0;
    virtual bool GetDominantRole1() = 0;
    virtual void SetDominantRole1(bool value) = 0;
    virtual bool GetDominantRole2() = 0;
    virtual void SetDominantRole2(bool value) = 0;
};

struct ILERDomain : virtual IQuilBase {
    ZMR_INTERFACE("{2090D0ED-1CBE-404F-8543-B0C0392186B2}")
    virtual com::Ptr<ILERDataType> GetDataType() = 0;
    virtual void SetDataType(ILERDataType* dataType) = 0;
    virtual com::Ptr<ILERDefault> GetDefault() = 0;
    virtual void SetDefault(ILERDefault* value) = 0;
    virtual com::Ptr<IQuilList> GetAttributes() = 0;
    virtual com::Ptr<IQuilList> GetDomainRuleItems() = 0;
    virtual QString GetDataTypeParam1() = 0;
    virtual void SetDataTypeParam1(const QString& value) = 0;
    virtual QString GetDataTypeParam2() = 0;
    virtual void SetDataTypeParam2(const QString& value) = 0;
    virtual QString GetDataTypeAsText(std::int32_t index) = 0;
};

struct ILERRule : virtual IQuilBase {
    ZMR_INTERFACE("{3C61E1EB-26AF-4BEC-A224-C12C484D0EE3}")
    virtual QString GetCode() = 0;
    virtual void SetCode(const QString& code) = 0;
    virtual com::Ptr<IQuilList> GetRuleItems() = 0;
    virtual com::Ptr<IQuilList> GetDomainRuleItems() = 0;
};

struct ILERDefault : virtual IQuilBase {
    ZMR_INTERFACE("{0DE94BE9-6EE2-4FE2-B185-022FF5C97F9B}")
    virtual QString GetCode() = 0;
    virtual void SetCode(const QString& code) = 0;
    virtual com::Ptr<IQuilList> GetAttributes() = 0;
    virtual com::Ptr<IQuilList> GetDomains() = 0;
};

struct ILERRuleItem : virtual IUnknown {
    ZMR_INTERFACE("{7DEF7DE6-0D9D-4D3C-BB73-AD18B0306591}")
    virtual com::Ptr<ILERRule> GetRule() = 0;
    virtual void SetRule(ILERRule* rule) = 0;
};

struct ILERUniqueIdentifier : virtual IQuilBase {
    ZMR_INTERFACE("{F24B83AF-44C5-41C5-AF82-34ED3CF3724F}")
    virtual com::Ptr<IQuilList> GetItems() = 0;
    virtual QString GetItemsText() = 0;
    virtual void SetPrimary(bool primary) = 0;
    virtual bool IsPrimary() = 0;
    virtual com::Ptr<ILERAttribute> FindAttributeById(const GUID& id) = 0;
    virtual com::Ptr<IQuilList> GetRelations() = 0;
    virtual void AddAttribute(ILERAttribute* attribute) = 0;
};

struct ILERUniqueIdentifierItem : virtual IQuilBase {
    ZMR_INTERFACE("{C36E85AE-93C8-46A4-8288-39269EB9A09A}")
    virtual com::Ptr<ILERAttribute> GetAttribute() = 0;
    virtual void SetAttribute(ILERAttribute* attribute) = 0;
};

struct ILERInheritanceParentLink;
struct ILERInheritanceChildLink;

struct ILERInheritance : virtual IQuilBase {
    ZMR_INTERFACE("{125BC189-25EB-4C17-AEE1-574E5AE98866}")
    virtual com::Ptr<ILERInheritanceParentLink> GetParentLink() = 0;
    virtual void SetParentLink(ILERInheritanceParentLink* link) = 0;
    virtual void AddChildLink(ILERInheritanceChildLink* link) = 0;
    virtual void RemoveChildLink(ILERInheritanceChildLink* link) = 0;
    virtual com::Ptr<IQuilList> GetChildLinks() = 0;
    virtual bool HasDescendant(const GUID& entityId) = 0;
    virtual com::Ptr<IQuilList> GetNoteLines() = 0;
    virtual bool GetExclusive() = 0;
    virtual void SetExclusive(bool value) = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& value) = 0;
    virtual std::uint8_t GetPhysicalImplementation() = 0;
    virtual void SetPhysicalImplementation(std::uint8_t value) = 0;
    virtual com::Ptr<ILERAttribute> GetDiscriminator() = 0;
    virtual void SetDiscriminator(ILERAttribute* attribute) = 0;
    virtual bool GetComplete() = 0;
    virtual void SetComplete(bool value) = 0;
};

struct ILEREntity;

struct ILERInheritanceParentLink : virtual IQuilBase {
    ZMR_INTERFACE("{DFFAAC94-344B-413A-9FF7-2A21FEB4B296}")
    virtual com::Ptr<ILERInheritance> GetInheritance() = 0;
    virtual com::Ptr<ILEREntity> GetEntity() = 0;
};

struct ILERInheritanceChildLink : virtual IQuilBase {
    ZMR_INTERFACE("{E121AFC3-6AB4-463A-8E9A-5257713BB502}")
    virtual com::Ptr<ILERInheritance> GetInheritance() = 0;
    virtual com::Ptr<ILEREntity> GetEntity() = 0;
    virtual com::Ptr<IValidValues> GetDiscriminatorValues() = 0;
    virtual void SetDiscriminatorValues(IValidValues* values) = 0;
    virtual void UpdateDiscriminatorKind(ILERAttribute* attribute) = 0;
    virtual void MergeDiscriminatorValues(ILERAttribute* attribute, IQuilList* values) = 0;
};

struct ILERWorkSpace : virtual IQuilBase {
    ZMR_INTERFACE("{832F90A2-7714-4BC9-BFCA-F008F54D50B7}")
    virtual bool GetAlign() = 0;
    virtual bool GetDisplayDataType() = 0;
    virtual bool GetGraphicalKey() = 0;
    virtual std::uint8_t GetDisplayMode() = 0;
    virtual bool GetDisplayDomainName() = 0;
    virtual bool GetAutoFill() = 0;
    virtual void SetAlign(bool value) = 0;
    virtual void SetDisplayDataType(bool value) = 0;
    virtual void SetGraphicalKey(bool value) = 0;
    // Stores the larger of 1 and the value.
    virtual void SetDisplayMode(std::int32_t value) = 0;
    virtual void SetDisplayDomainName(bool value) = 0;
    virtual void SetAutoFill(bool value) = 0;
    virtual std::int32_t GetNotation() = 0;
    virtual void SetNotation(std::int32_t value) = 0;
    virtual bool GetGradient() = 0;
    virtual void SetGradient(bool value) = 0;
    virtual bool GetDisplayMandatoryMark() = 0;
    virtual void SetDisplayMandatoryMark(bool value) = 0;
    virtual bool GetDisplayUniqueIdentifierMark() = 0;
    virtual void SetDisplayUniqueIdentifierMark(bool value) = 0;
};

struct ILERWorkSpaceShapeEntity : virtual IQuilBase {
    ZMR_INTERFACE("{8F5F65EF-2568-41A7-864D-D1CA298C5FDE}")
    virtual void SetDisplayDataType(bool value) = 0;
    virtual bool GetDisplayDataType() = 0;
    virtual void SetGraphicalKey(bool value) = 0;
    virtual bool GetGraphicalKey() = 0;
    virtual void SetAlign(bool value) = 0;
    virtual bool GetAlign() = 0;
    // Stores the value unchanged (0 too).
    virtual void SetDisplayMode(std::uint8_t value) = 0;
    virtual std::uint8_t GetDisplayMode() = 0;
    virtual void SetDisplayDomainName(bool value) = 0;
    virtual bool GetDisplayDomainName() = 0;
    virtual void SetGradient(bool value) = 0;
    virtual bool GetGradient() = 0;
    virtual bool GetDisplayMandatoryMark() = 0;
    virtual void SetDisplayMandatoryMark(bool value) = 0;
    virtual bool GetDisplayUniqueIdentifierMark() = 0;
    virtual void SetDisplayUniqueIdentifierMark(bool value) = 0;
};

struct ILERWorkSpaceShapeInheritance : virtual IQuilBase {
    ZMR_INTERFACE("{E91D1EEF-BC8E-49A2-8AC9-DF32C105C642}")
};

struct ILERWorkSpaceLineRelation : virtual IWorkSpaceLineNamePositionSupport {
    ZMR_INTERFACE("{76B67F7E-A8C3-4DC3-A183-805C07ACD7C7}")
};

struct ILERWorkSpaceLineInheritanceParent : virtual IWorkSpaceLineNamePositionSupport {
    ZMR_INTERFACE("{5588F522-9C40-46E9-B85F-151F2555FA8D}")
};

struct ILERWorkSpaceLineInheritanceChild : virtual IQuilBase {
    ZMR_INTERFACE("{13E02628-6796-4A90-A332-5351606261DC}")
};


#pragma once
// The object types of the physical model and the interfaces its classes share. The classes live in
// one file each; what another folder needs of them is declared here.

#include "model/Base.h"
#include "model/CallSupport.h"

#include <QHash>
#include <QString>

#include <cstdint>

struct IQuilList;

namespace PERObjectType {
constexpr std::int32_t UserRightObject = 1013;
constexpr std::int32_t Right = 1014;
constexpr std::int32_t User = 1015;
constexpr std::int32_t UserGroupRelation = 1016;
constexpr std::int32_t UserGroup = 1017;
constexpr std::int32_t UserRightObjectPrivilege = 1018;
constexpr std::int32_t UserRightOperation = 1019;
constexpr std::int32_t InstanceUserGroupRelation = 1020;
constexpr std::int32_t Model = 2001;
constexpr std::int32_t Entity = 2002;
constexpr std::int32_t Attribute = 2003;
constexpr std::int32_t Relation = 2004;
constexpr std::int32_t View = 2005;
constexpr std::int32_t Domain = 2006;
constexpr std::int32_t DictType = 2007;
constexpr std::int32_t UserDataType = 2008;
constexpr std::int32_t DataType = 2009;
constexpr std::int32_t KeyConstraint = 2010;
constexpr std::int32_t KeyConstraintItem = 2011;
constexpr std::int32_t Index = 2012;
constexpr std::int32_t IndexItem = 2013;
constexpr std::int32_t ForeignKey = 2014;
constexpr std::int32_t Procedure = 2015;
constexpr std::int32_t TriggerEntity = 2016;
constexpr std::int32_t Default = 2017;
constexpr std::int32_t Rule = 2018;
constexpr std::int32_t CheckConstraint = 2019;
// The creation kind of a non-identifying relationship; the object is a 2004.
constexpr std::int32_t NonIdentifyingRelation = 2021;
constexpr std::int32_t DatabaseDef = 2022;
constexpr std::int32_t PhysicalConfig = 2023;
constexpr std::int32_t Schema = 2024;
constexpr std::int32_t Verificator = 2026;
constexpr std::int32_t CodeGenerator = 2027;
constexpr std::int32_t Function = 2028;
constexpr std::int32_t CheckConstraintEntity = 2029;
constexpr std::int32_t CheckConstraintAttribute = 2030;
constexpr std::int32_t CheckConstraintDomain = 2031;
constexpr std::int32_t TriggerView = 2032;
constexpr std::int32_t Synonym = 2033;
constexpr std::int32_t ExportImportDictionary = 2034;
constexpr std::int32_t MaterializedView = 2035;
constexpr std::int32_t RelationView = 2036;
constexpr std::int32_t ViewAttribute = 2037;
constexpr std::int32_t ViewAttributeOrderBy = 2038;
constexpr std::int32_t ViewAttributeGroup = 2039;
constexpr std::int32_t GeneratorSelectedClass = 2040;
constexpr std::int32_t RenamerLog = 2041;
constexpr std::int32_t ExtendedProperty = 2042;
constexpr std::int32_t WorkSpace = 2501;
constexpr std::int32_t ShapeEntity = 2502;
constexpr std::int32_t ShapeView = 2503;
constexpr std::int32_t LineRelation = 2504;
constexpr std::int32_t LineRelationView = 2505;
constexpr std::int32_t ShapeMaterializedView = 2506;
// The any-object kind of IPERModel.GetOwnedTablesAndViews.
constexpr std::int32_t AnyObject = 53000;
} // namespace PERObjectType

// Property attribute codes that the physical factories register.
namespace PERAttr {
constexpr std::int32_t Stored = 1;
constexpr std::int32_t List = 2;
constexpr std::int32_t Editable = 3;
constexpr std::int32_t Reference = 4;
constexpr std::int32_t NotInPropertiesText = 16;
constexpr std::int32_t AppViewBranch = 22;
constexpr std::int32_t CopyReference = 23;
constexpr std::int32_t OrderEditable = 27;
constexpr std::int32_t NeverWritten = 31;
constexpr std::int32_t ExplorerBranch = 32;
constexpr std::int32_t CopyDeferred = 33;
constexpr std::int32_t NotForCompare = 34;
constexpr std::int32_t CopyNoOwnedBack = 35;
constexpr std::int32_t SynonymTarget = 38;
constexpr std::int32_t CopyNoRelink = 41;
constexpr std::int32_t Searched = 42;
constexpr std::int32_t Feature = 43;
constexpr std::int32_t NoReport = 44;
constexpr std::int32_t ModelList = 46;
constexpr std::int32_t NoStructureWalk = 47;
constexpr std::int32_t DefaultsBlue = 48;
constexpr std::int32_t DefaultMacro = 49;
constexpr std::int32_t DefaultOffered = 50;
constexpr std::int32_t SqlText = 53;
constexpr std::int32_t NotifyOwnership = 55;
} // namespace PERAttr

// --- shared faces of physical objects ---

// The quoting settings of a code generator (its UseQuotations, UseQualifiedNames and the marks it
// takes from the model's database definition).
struct IPERQuotingSettings : virtual IUnknown {
    ZMR_INTERFACE("{DA93C7B3-9816-5E75-8A31-02D7CD377B94}") // the name-based GUID of "IPERQuotingSettings"
    virtual bool GetUseQuotations() = 0;
    virtual bool GetUseQualifiedNames() = 0;
    virtual QString GetLeftQuotation() = 0;
    virtual QString GetRightQuotation() = 0;
};

struct IPERQuotedNameSupport : virtual IUnknown {
    ZMR_INTERFACE("{73E7D179-AC33-43E0-B66E-9284A8A59B4D}")
    // generator: the code generator whose quoting applies; nil for none.
    virtual QString GetQuotedNameFor(IUnknown* generator) = 0;
    virtual QString GetQuotedFullNameFor(IUnknown* generator) = 0;
    virtual QString GetQuotedFullName() = 0;
    virtual QString GetQuotedName() = 0;
};

// The object that qualifies this object's name by the definition's FullNameMode (its owner, schema
// or database); nil when there is none. Tables, views and the other physical objects answer it,
// and so do their shapes for the objects they show.
struct INameQualifierSupport : virtual IUnknown {
    ZMR_INTERFACE("{ABBB6A85-E3FB-44F4-BD18-EA4A08A49A4A}")
    virtual com::Ptr<IQuilBase> GetNameQualifier() = 0;
};

struct IPERFullNameOwnerSupport : virtual IUnknown {
    ZMR_INTERFACE("{895F13D6-7B1C-47BC-8124-231F2A93FD68}")
    // The object that qualifies this object's full name (by the definition's FullNameMode); nil
    // when there is none.
    virtual com::Ptr<IQuilBase> GetFullNameOwner() = 0;
};

struct IPERQuil2ImportSupport : virtual IUnknown {
    ZMR_INTERFACE("{1E1CBC17-9CE2-4094-A6CD-4D135E3FAAF7}")
    virtual bool ImportQuil2Object(IUnknown* importObject) = 0;
    virtual bool CreateNewObjectInternalQuil2Import(IUnknown* importObject, com::Ptr<IQuilBase>& object) = 0;
};

struct IPERNotesSupport : virtual IUnknown {
    ZMR_INTERFACE("{F777596B-C358-4328-8EA7-0A5BF09BC365}")
    virtual QString GetNotes() = 0;
    virtual void SetNotes(const QString& notes) = 0;
    virtual QString GetComments() = 0;
    virtual void SetComments(const QString& comments) = 0;
};

// The properties of a class that carry attribute 53 (SQL texts), counted from 1 in member order.
struct IPERSQLPropertiesSupport : virtual IUnknown {
    ZMR_INTERFACE("{3CF319F1-D78D-47ED-8E25-6D86B080019D}")
    virtual std::int32_t GetSQLPropertyCount() = 0;
    // Leave text untouched for an index that names no such property.
    virtual void GetSQLPropertyValue(std::int32_t index, QString& text) = 0;
    virtual void SetSQLPropertyValue(std::int32_t index, const QString& text) = 0;
    virtual void GetSQLPropertyName(std::int32_t index, QString& name) = 0;
};

struct IPERToDoItemsSupport : virtual IUnknown {
    ZMR_INTERFACE("{740E5689-B7E6-4B2F-9045-8D2EBFCADA4A}")
    virtual com::Ptr<IQuilList> GetToDoItems() = 0;
};

struct IPERPermissionsSupport : virtual IUnknown {
    ZMR_INTERFACE("{B718C30A-02EB-4BB1-B9C3-0CA583FC7319}")
    virtual com::Ptr<IQuilList> GetInstanceUserGroupRelations() = 0;
};

struct IPERBase : virtual IQuilBase {
    ZMR_INTERFACE("{350E10E6-4DC3-4819-B981-E3AC46392574}")
    virtual QString GetBeforeScript() = 0;
    virtual void SetBeforeScript(const QString& text) = 0;
    virtual QString GetAfterScript() = 0;
    virtual void SetAfterScript(const QString& text) = 0;
    // The value of the script property "FullName".
    virtual QString GetFullName() = 0;
    // The built-in full name: the name qualified by the object's qualifier, unquoted.
    virtual QString GetBuiltInFullName() = 0;
    virtual QString GetQuotedFullName() = 0;
    virtual QString GetQuotedName() = 0;
    virtual QString GetNotes() = 0;
    virtual void SetNotes(const QString& notes) = 0;
    virtual QString GetComments() = 0;
    virtual void SetComments(const QString& comments) = 0;
    virtual QString GetQuotedNameFor(IUnknown* generator) = 0;
    virtual QString GetQuotedFullNameFor(IUnknown* generator) = 0;
};

struct IPERLinkObjectBase : virtual IUnknown {
    ZMR_INTERFACE("{4A151965-C4EA-4858-ADB5-275A5D9C25D0}")
    virtual QString GetFormattedLinkName() = 0;
    virtual QString GetNotes() = 0;
    virtual void SetNotes(const QString& notes) = 0;
    virtual QString GetComments() = 0;
    virtual void SetComments(const QString& comments) = 0;
    virtual QString GetQuotedFullName() = 0;
    virtual QString GetQuotedName() = 0;
    virtual QString GetQuotedNameFor(IUnknown* generator) = 0;
    virtual QString GetQuotedFullNameFor(IUnknown* generator) = 0;
};

struct IPERCustomObjectNaming : virtual IUnknown {
    ZMR_INTERFACE("{304F25EF-A73B-4A70-880C-AD11604DA8D2}")
    virtual QString GetCustomFormattedName() = 0;
    virtual QString GetFullName() = 0;
    virtual QString GetQuotedFullName() = 0;
    virtual QString GetQuotedName() = 0;
};

// --- the renamer log, extended properties, schemas and synonyms ---

struct IPERRenamerLog : virtual IUnknown {
    ZMR_INTERFACE("{EA259549-4606-4A6C-825E-13F8C49DE224}")
    // The whole log as one text: per entry the name, ";", the GUID text and ";".
    virtual QString GetItems() = 0;
    // Replaces the log by the entries of such a text.
    virtual void SetItems(const QString& text) = 0;
    virtual void Add(const QString& name, const GUID& id) = 0;
    // The index-taking operations raise EListError for an index outside the log.
    virtual void Delete(std::int32_t index) = 0;
    virtual std::int32_t GetCount() = 0;
    virtual QString GetName(std::int32_t index) = 0;
    virtual void SetName(std::int32_t index, const QString& name) = 0;
    virtual GUID GetId(std::int32_t index) = 0;
    virtual void SetId(std::int32_t index, const GUID& id) = 0;
    // -1 when the id is not logged.
    virtual std::int32_t IndexOfId(const GUID& id) = 0;
    // The index the entry had; -1 when the id is not logged.
    virtual std::int32_t DeleteById(const GUID& id) = 0;
};

struct IPERExtendedProperty : virtual IPERBase {
    ZMR_INTERFACE("{B5792829-E221-41B7-A82B-6204E5B84D25}")
    virtual QString GetValue() = 0;
    virtual void SetValue(const QString& value) = 0;
};

struct IPERSchema : virtual IQuilBase {
    ZMR_INTERFACE("{0DCE47C3-09EF-4849-A263-895DBC7254A3}")
    virtual com::Ptr<IQuilList> GetObjects() = 0;
};

struct IPERSynonymTarget : virtual IUnknown {
    ZMR_INTERFACE("{1CA1B530-8CE5-45F2-811D-F5A865070485}")
    virtual com::Ptr<IQuilBase> GetTargetObject() = 0;
};

// --- data types ---

// What a carrier of a data-type choice hands to its data type when the type formats its text.
struct IPERDataTypeProvider : virtual IQuilBase {
    ZMR_INTERFACE("{77BED60A-CE91-4A0A-B765-9EEF9D0280A4}")
    virtual std::int32_t GetReserved() = 0;
    // Index 0 the first parameter, 1 the second; other indexes raise EListError.
    virtual QString GetDataTypeParamByIndex(std::int32_t index) = 0;
    virtual QString GetReservedParamText(std::int32_t index) = 0;
    virtual QString GetDataTypeParam1() = 0;
    virtual void SetDataTypeParam1(const QString& text) = 0;
    virtual QString GetDataTypeParam2() = 0;
    virtual void SetDataTypeParam2(const QString& text) = 0;
    virtual void ApplyDefaultDataTypeParams() = 0;
    virtual void ClearUnusedDataTypeParams() = 0;
};

struct IPERDataTypeCommonParams : virtual IQuilBase {
    ZMR_INTERFACE("{40F4FCC6-70E8-4763-AC35-0DC47C029366}")
    virtual QString GetParam1Name() = 0;
    virtual void SetParam1Name(const QString& text) = 0;
    virtual QString GetParam1Max() = 0;
    virtual void SetParam1Max(const QString& text) = 0;
    virtual QString GetParam1Min() = 0;
    virtual void SetParam1Min(const QString& text) = 0;
    virtual QString GetParam1Default() = 0;
    virtual void SetParam1Default(const QString& text) = 0;
    virtual QString GetParam2Name() = 0;
    virtual void SetParam2Name(const QString& text) = 0;
    virtual QString GetParam2Max() = 0;
    virtual void SetParam2Max(const QString& text) = 0;
    virtual QString GetParam2Min() = 0;
    virtual void SetParam2Min(const QString& text) = 0;
    virtual QString GetParam2Default() = 0;
    virtual void SetParam2Default(const QString& text) = 0;
    virtual bool GetDontCheckParams() = 0;
    virtual void SetDontCheckParams(bool value) = 0;
    virtual bool GetParam1ExternalEditor() = 0;
    virtual void SetParam1ExternalEditor(bool value) = 0;
    virtual bool GetParam2ExternalEditor() = 0;
    virtual void SetParam2ExternalEditor(bool value) = 0;
    // A parameter exists when its name is not blank.
    virtual bool HasParam1() = 0;
    virtual bool HasParam2() = 0;
    // The data-type text for the carrier; the flags are the carrier's, not read here.
    virtual QString GetDataTypeAsText(IPERDataTypeProvider* provider, std::int32_t flags) = 0;
    // Lower bound, upper bound and default are all integers.
    virtual bool IsParam1Numeric() = 0;
    virtual bool IsParam2Numeric() = 0;
    virtual bool AreParamsNumeric() = 0;
};

struct IConversionDataType;

struct IPERDataType : virtual IPERDataTypeCommonParams {
    ZMR_INTERFACE("{3D0B605E-EBCA-4041-A075-C47EA78CBD48}")
    virtual com::Ptr<IConversionDataType> GetConversionDataType() = 0;
    virtual void SetConversionDataType(IConversionDataType* entry) = 0;
    virtual QString GetCaption() = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual GUID GetFkMigrateId() = 0;
    virtual void SetFkMigrateId(const GUID& id) = 0;
    virtual QString GetFkMigrateParam1() = 0;
    virtual void SetFkMigrateParam1(const QString& text) = 0;
    virtual QString GetFkMigrateParam2() = 0;
    virtual void SetFkMigrateParam2(const QString& text) = 0;
    // The data type foreign-key columns take: this one without a migration id, the definition's
    // data type of that id with one (nil when the definition has none of that id).
    virtual com::Ptr<IPERDataType> GetFkMigrateDataType() = 0;
    virtual bool HasFkMigrate() = 0;
    virtual QString FormatDataTypeText(const QString& param1, const QString& param2) = 0;
};

struct IPERUserDataType : virtual IPERDataTypeCommonParams {
    ZMR_INTERFACE("{8833B1FA-716B-4E85-9CAF-E3020A729546}")
    virtual com::Ptr<IQuilList> GetAttributes() = 0;
    virtual com::Ptr<IQuilList> GetDomains() = 0;
    virtual com::Ptr<IQuilList> GetDictTypes() = 0;
};

struct IPERRootDataType : virtual IQuilBase {
    ZMR_INTERFACE("{D680044E-F3CF-4029-9F05-7228609BA505}")
    virtual com::Ptr<IQuilBase> GetRootDataType() = 0;
    virtual QString GetRootDataTypeParam1() = 0;
    virtual QString GetRootDataTypeParam2() = 0;
};

struct IPERDataTypeOwnerItem : virtual IUnknown {
    ZMR_INTERFACE("{3A4D4676-7C3C-4101-9737-F4A7EA8D1F1D}")
    virtual QString GetDataTypeParam1() = 0;
    virtual void SetDataTypeParam1(const QString& text) = 0;
    virtual QString GetDataTypeParam2() = 0;
    virtual void SetDataTypeParam2(const QString& text) = 0;
    virtual com::Ptr<IPERDataType> GetDataType() = 0;
    virtual void SetDataType(IPERDataType* dataType) = 0;
};

struct IDataTypeParamsSupport : virtual IUnknown {
    ZMR_INTERFACE("{4C2E4CD6-0B60-4C18-B85D-D2CC72E061A5}")
    virtual QString GetDataTypeParam1() = 0;
    virtual void SetDataTypeParam1(const QString& text) = 0;
    virtual QString GetDataTypeParam2() = 0;
    virtual void SetDataTypeParam2(const QString& text) = 0;
};

// --- database definitions ---

struct IDataTypeDefSupport : virtual IUnknown {
    ZMR_INTERFACE("{659C30D8-90DA-480B-8372-616CBC17CC48}")
    virtual com::Ptr<IQuilList> GetDataTypes() = 0;
};

// The permission catalogue of a database definition.
struct IUserRightDefSupport : virtual IUnknown {
    ZMR_INTERFACE("{CD7D92C9-C453-5E39-81EF-25094ED2A568}") // the name-based GUID of "IUserRightDefSupport"
    virtual bool GetGrantorEnabled() = 0;
    virtual bool GetUserEnabled() = 0;
    virtual bool GetUserGroupEnabled() = 0;
    virtual bool GetGrantorUserGroupEnabled() = 0;
    virtual bool GetWithGrantOptionEnabled() = 0;
    virtual com::Ptr<IQuilList> GetUserRightOperations() = 0;
    virtual com::Ptr<IQuilList> GetUserRightObjects() = 0;
    virtual com::Ptr<IQuilList> GetUserRightObjectPrivileges() = 0;
    virtual void SetGrantorEnabled(bool value) = 0;
    virtual void SetUserEnabled(bool value) = 0;
    virtual void SetUserGroupEnabled(bool value) = 0;
    virtual void SetGrantorUserGroupEnabled(bool value) = 0;
    virtual void SetWithGrantOptionEnabled(bool value) = 0;
    // The accepted privileges of the last user-right object for the type; nil when none is.
    virtual com::Ptr<IQuilList> GetUserRightObjectPrivilegesByObjectType(std::int32_t objectType) = 0;
};

struct IPERDatabaseDef : virtual IUnknown {
    ZMR_INTERFACE("{368622EF-0D9F-4027-9410-9A33C8B8FED6}")
    virtual com::Ptr<IQuilList> GetDataTypes() = 0;
    // Kinds 0 to 4; any other kind is supported by no definition.
    virtual bool HasConnectionKind(std::uint8_t kind) = 0;
    // Position 0 to 42 of the definition's id in the platform table; 0 when not listed.
    virtual std::uint8_t GetPlatformNumber() = 0;
    virtual bool GetSupportsIndexExpression() = 0;
    virtual bool GetSupportsIndexItemsSorting() = 0;
    virtual bool GetSupportsKeyItemsSorting() = 0;
    virtual bool GetSupportsParentRestrictUpdate() = 0;
    virtual bool GetSupportsParentRestrictDelete() = 0;
    virtual bool GetSupportsParentCascadeUpdate() = 0;
    virtual bool GetSupportsParentCascadeDelete() = 0;
    virtual bool GetSupportsParentSetNullUpdate() = 0;
    virtual bool GetSupportsParentSetNullDelete() = 0;
    virtual bool GetSupportsParentSetDefaultUpdate() = 0;
    virtual bool GetSupportsParentSetDefaultDelete() = 0;
    virtual bool GetSupportsChildRestrictInsert() = 0;
    virtual bool GetSupportsChildRestrictUpdate() = 0;
    virtual std::int32_t GetFullNameMode() = 0;
    virtual QString GetLeftQuotation() = 0;
    virtual QString GetRightQuotation() = 0;
    // The stored default data type, else the first data type; nil without data types.
    virtual com::Ptr<IPERDataType> GetDefaultDataType() = 0;
    virtual com::Ptr<IPERDataType> GetStoredDefaultDataType() = 0;
    virtual void SetSupportsIndexExpression(bool value) = 0;
    virtual void SetSupportsIndexItemsSorting(bool value) = 0;
    virtual void SetSupportsKeyItemsSorting(bool value) = 0;
    virtual void SetSupportsParentRestrictUpdate(bool value) = 0;
    virtual void SetSupportsParentRestrictDelete(bool value) = 0;
    virtual void SetSupportsParentCascadeUpdate(bool value) = 0;
    virtual void SetSupportsParentCascadeDelete(bool value) = 0;
    virtual void SetSupportsParentSetNullUpdate(bool value) = 0;
    virtual void SetSupportsParentSetNullDelete(bool value) = 0;
    virtual void SetSupportsParentSetDefaultUpdate(bool value) = 0;
    virtual void SetSupportsParentSetDefaultDelete(bool value) = 0;
    virtual void SetSupportsChildRestrictInsert(bool value) = 0;
    virtual void SetSupportsChildRestrictUpdate(bool value) = 0;
    virtual void SetFullNameMode(std::int32_t mode) = 0;
    virtual void SetLeftQuotation(const QString& text) = 0;
    virtual void SetRightQuotation(const QString& text) = 0;
    virtual void SetDefaultDataType(IPERDataType* dataType) = 0;
    virtual QString GetDefaultParam1Value() = 0;
    virtual QString GetDefaultParam2Value() = 0;
    virtual void SetDefaultParam1Value(const QString& text) = 0;
    virtual void SetDefaultParam2Value(const QString& text) = 0;
    virtual void SetAlterScriptSupport(bool value) = 0;
    virtual bool GetAlterScriptSupport() = 0;
    virtual void SetAllowNullAttributesInPK(bool value) = 0;
    virtual bool GetAllowNullAttributesInPK() = 0;
    virtual void SetAllowNullAttributesInAK(bool value) = 0;
    virtual bool GetAllowNullAttributesInAK() = 0;
    virtual com::Ptr<IUnknown> GetSelectedOTPs() = 0;
    // Stores the given selection as the definition's catalogue.
    virtual void HandleSelectedOTPs(IUnknown* selection) = 0;
    // Builds the catalogue once; raises when it has to be built and no instance is given.
    virtual void BuildSelectedOTPs(IUnknown* instance) = 0;
};

// The catalogue entry of one kind of object that accepts permissions.
struct IUserRightObject : virtual IQuilBase {
    ZMR_INTERFACE("{20C8D7BA-AB11-54F0-9862-60C9FC81F8FD}") // the name-based GUID of "IUserRightObject"
    virtual std::int32_t GetUserRightObjectType() = 0;
    virtual void SetUserRightObjectType(std::int32_t objectType) = 0;
    virtual com::Ptr<IQuilList> GetAccepting() = 0;
};

struct IUserRightObjectPrivilege : virtual IQuilBase {
    ZMR_INTERFACE(
        "{E5C0AAE8-0FC6-5078-920A-D71D103BD276}") // the name-based GUID of "IUserRightObjectPrivilege"
};

struct IUserRightOperation : virtual IQuilBase {
    ZMR_INTERFACE("{C03E782F-9224-5B04-92F2-D746B7184304}") // the name-based GUID of "IUserRightOperation"
};

// --- the model ---

struct IPERUserRightsModel : virtual IUnknown {
    ZMR_INTERFACE("{EA485301-EDD5-41B6-81E3-E21F193E4F69}")
    virtual com::Ptr<IQuilList> GetUsers() = 0;
    virtual com::Ptr<IQuilList> GetUserGroups() = 0;
    virtual com::Ptr<IQuilList> GetInstanceUserGroupRelations() = 0;
};

struct ITestSuiteProvider : virtual IUnknown {
    ZMR_INTERFACE("{5CA9B1CF-29C2-4134-B5C7-4A77A636E8E8}")
    virtual com::Ptr<IUnknown> CreateTestSuite() = 0;
};

struct IPERModel : virtual IQuilBase {
    ZMR_INTERFACE("{9E5CCE62-6EAB-4A20-97F1-4D7D63AEFF50}")
    virtual QString GetBeforeScript() = 0;
    virtual void SetBeforeScript(const QString& text) = 0;
    virtual QString GetAfterScript() = 0;
    virtual void SetAfterScript(const QString& text) = 0;
    // A list edit object over the list of that object type, made by the edit object registry
    // (the physical edit objects register there); raises when none is registered.
    virtual com::Ptr<IUnknown> CreateListEditObject(std::int32_t objectType) = 0;
    virtual com::Ptr<IQuilList> GetUserDataTypes() = 0;
    virtual com::Ptr<IQuilList> GetDictTypes() = 0;
    virtual com::Ptr<IQuilList> GetDomains() = 0;
    virtual com::Ptr<IQuilList> GetEntities() = 0;
    virtual com::Ptr<IQuilList> GetRelations() = 0;
    virtual com::Ptr<IQuilList> GetRelationViews() = 0;
    virtual com::Ptr<IPERDatabaseDef> GetDatabaseDef() = 0;
    virtual com::Ptr<IQuilList> GetRules() = 0;
    virtual com::Ptr<IQuilList> GetDefaults() = 0;
    virtual com::Ptr<IQuilList> GetCategories() = 0;
    virtual com::Ptr<IQuilList> GetProcedures() = 0;
    virtual com::Ptr<IQuilList> GetViews() = 0;
    virtual com::Ptr<IQuilList> GetMaterializedViews() = 0;
    virtual com::Ptr<IQuilList> GetSchemas() = 0;
    virtual com::Ptr<IQuilList> GetFunctions() = 0;
    virtual com::Ptr<IQuilList> GetSynonyms() = 0;
    // The database definition's data types; nil without a definition.
    virtual com::Ptr<IQuilList> GetDataTypes() = 0;
    virtual com::Ptr<IQuilList> GetUserGroupsAndUsers() = 0;
    virtual com::Ptr<IPERDataType> GetDefaultDataType() = 0;
    virtual QString GetDefaultParam1Value() = 0;
    virtual QString GetDefaultParam2Value() = 0;
    virtual bool AllowCreateViewRelation(const GUID& viewId, const GUID& otherViewId) = 0;
    virtual bool AllowNullAttributesInPK() = 0;
    virtual bool AllowNullAttributesInAK() = 0;
    // The definition allows null columns in primary (alternate) keys and so does the
    // AllowNullAttributesInKeys setting.
    virtual bool NullAttributesAllowedInPK() = 0;
    virtual bool NullAttributesAllowedInAK() = 0;
    // Every foreign key of every relationship gives its child column the data type of its topmost
    // parent column, saying in the log what changed.
    virtual void SynchronizeForeignKeyDataTypes() = 0;
    // The entities, views and materialized views the object of the id lists (kind 1015 among the
    // users, 2024 among the schemas, 53000 anywhere); nil when no such object is found.
    virtual com::Ptr<IQuilList> GetOwnedTablesAndViews(const GUID& id, std::int32_t kind) = 0;
    virtual com::Ptr<IPERRenamerLog> GetRenamerLog() = 0;
    virtual void SetRenamerLog(IPERRenamerLog* log) = 0;
    virtual com::Ptr<IUnknown> GetCreationParams() = 0;
    virtual void SetCreationParams(IUnknown* params) = 0;
    virtual QString GetDefaultREWoSSerialized() = 0;
    virtual void SetDefaultREWoSSerialized(const QString& text) = 0;
};

// --- tables, columns, keys, indexes and relationships ---

struct ICategory;
struct IPERAttribute;
struct IPERKeyRelation;
struct IPERKeyRelationItem;
struct IPERRelation;
struct IPERAttribute;
// The child columns a model conversion wants migration to use, by the id of their parent column.
using TPERAttributeMap = QHash<GUID, com::Ptr<IPERAttribute>>;

// The sort direction of a key or index item.
struct IQuilItemSortSupports : virtual IUnknown {
    ZMR_INTERFACE("{0074CCF2-339F-58FC-A11B-1CE69A109B10}") // the name-based GUID of "IQuilItemSortSupports"
    virtual bool GetSortDescending() = 0;
    virtual void SetSortDescending(bool value) = 0;
};

struct IPERConversionSupport : virtual IUnknown {
    ZMR_INTERFACE("{49014645-3936-48AE-9B57-0B68C1059910}")
    // False leaves the object to come into a conversion with another object.
    virtual bool IsConvertedDirectly() = 0;
};

// The name and caption an attribute had when it was last synchronised, so that renames travel to
// the attributes migrated from it.
struct IPEROldNameSupport : virtual IUnknown {
    ZMR_INTERFACE("{F25678C2-C8D3-4226-B656-F2B985515E71}")
    virtual QString GetOldName() = 0;
    virtual void SetOldName(const QString& name) = 0;
    virtual QString GetOldCaption() = 0;
    // Stores the caption directly: no change record, no message.
    virtual void StoreCaption(const QString& caption) = 0;
    // The name differs from the old name (case-sensitive).
    virtual bool IsRenamed() = 0;
    virtual void SynchronizeOldName() = 0;
    virtual bool IsOldNameBlank() = 0;
};

struct IInverseCaptionSupport : virtual IUnknown {
    ZMR_INTERFACE("{3A725D44-E2E0-4B4F-8A92-7E21E01513E4}")
    virtual QString GetInverseCaption() = 0;
    virtual void SetInverseCaption(const QString& caption) = 0;
};

struct IPEREntity : virtual IQuilBase {
    ZMR_INTERFACE("{D046BFF5-1FFC-4AA7-8834-B00924DDCEAA}")
    virtual com::Ptr<IQuilList> GetAttributes() = 0;
    virtual com::Ptr<IQuilList> GetKeys() = 0;
    virtual com::Ptr<IQuilList> GetIndexes() = 0;
    virtual com::Ptr<IQuilList> GetRelations() = 0;
    virtual com::Ptr<IQuilList> GetTriggers() = 0;
    virtual com::Ptr<IQuilList> GetCheckConstraints() = 0;
    virtual com::Ptr<IQuilList> GetCheckConstraintsResolved() = 0;
    virtual com::Ptr<IQuilList> GetNoteLines() = 0;
    virtual com::Ptr<IQuilList> GetRelationViews() = 0;
    // The primary key: a key (or an index) of the entity; nil while it has none.
    virtual com::Ptr<IPERKeyRelation> GetPK() = 0;
    virtual void SetPK(IPERKeyRelation* key) = 0;
    virtual bool IsPrimaryKey(IUnknown* key) = 0;
    virtual std::int32_t GetPKAttributeCount() = 0;
    virtual std::int32_t GetSize() = 0;
    virtual void SetSize(std::int32_t value) = 0;
    virtual std::int32_t GetDataWarehouseType() = 0;
    virtual void SetDataWarehouseType(std::int32_t value) = 0;
    // The entity is the child of an identifying relationship.
    virtual bool GetDependent() = 0;
    virtual com::Ptr<ICategory> GetCategory() = 0;
    virtual void SetCategory(ICategory* category) = 0;
    // 16777215 without category.
    virtual std::int32_t GetCategoryColor() = 0;
    // A database user or user group; nil when none.
    virtual com::Ptr<IQuilBase> GetDbOwner() = 0;
    virtual void SetDbOwner(IQuilBase* owner) = 0;
    virtual com::Ptr<IPERSchema> GetSchema() = 0;
    virtual void SetSchema(IPERSchema* schema) = 0;
    virtual bool GetMarkFlag() = 0;
    virtual void SetMarkFlag(bool value) = 0;
    // The keys first, then the indexes.
    virtual com::Ptr<IQuilList> GetKeysAndIndexes() = 0;
    // An attribute to reuse as the child of the parent attribute: one of the same name, not in the
    // primary key unless includePrimaryKey; nil when there is none.
    virtual com::Ptr<IPERAttribute> FindMatchingAttribute(IPERAttribute* parent, bool includePrimaryKey) = 0;
    virtual com::Ptr<IPERAttribute> FindAttributeByName(const QString& name) = 0;
    // Appends to target each key of this entity with items, every one of whose columns the other
    // entity can match (FindMatchingAttribute with allowPK); a key with an item without column is
    // left out.
    virtual void GetMatchingKeys(IPEREntity* other, IQuilList* target, bool allowPK) = 0;
};

// A column. The four data-type references are single references 0 to 3 (dictionary type, domain,
// platform data type, user data type); only one of them is meant to be set.
struct IPERAttribute : virtual IQuilBase {
    ZMR_INTERFACE("{55526D7D-4AB4-4C20-B937-0081D8AC961B}")
    virtual com::Ptr<IQuilBase> GetDictType() = 0;
    virtual void SetDictType(IQuilBase* type) = 0;
    virtual com::Ptr<IQuilBase> GetDomain() = 0;
    virtual void SetDomain(IQuilBase* domain) = 0;
    virtual com::Ptr<IPERDataType> GetDataType() = 0;
    virtual void SetDataType(IPERDataType* type) = 0;
    virtual com::Ptr<IQuilBase> GetDefault() = 0;
    virtual void SetDefault(IQuilBase* value) = 0;
    virtual com::Ptr<IPERUserDataType> GetUserDataType() = 0;
    virtual void SetUserDataType(IPERUserDataType* type) = 0;
    virtual QString GetDefaultValue() = 0;
    virtual void SetDefaultValue(const QString& text) = 0;
    virtual QString GetCheckConstraintName() = 0;
    virtual void SetCheckConstraintName(const QString& text) = 0;
    virtual QString GetCheckConstraint() = 0;
    virtual void SetCheckConstraint(const QString& text) = 0;

    virtual QString GetRoleName() = 0;
    virtual bool GetKeepForeignKey() = 0;
    virtual void SetKeepForeignKey(bool value) = 0;
    virtual QString GetDataTypeParam1() = 0;
    virtual void SetDataTypeParam1(const QString& text) = 0;
    virtual QString GetDataTypeParam2() = 0;
    virtual void SetDataTypeParam2(const QString& text) = 0;
    virtual QString GetDefaultValueAsText() = 0;
    virtual bool GetNotNull() = 0;
    virtual void SetNotNull(bool value) = 0;
    virtual bool GetMigrated() = 0;
    virtual void SetMigrated(bool value) = 0;
    virtual bool GetUnique() = 0;
    virtual void SetUnique(bool value) = 0;
    virtual com::Ptr<IQuilBase> GetKeyConstraint() = 0;
    virtual void SetKeyConstraint(IQuilBase* key) = 0;
    virtual QString GetOriginalName() = 0;
    virtual void SetOriginalName(const QString& text) = 0;
    // One of its key items belongs to its entity's primary key.
    virtual bool IsPrimaryKey() = 0;
    // One of its key items belongs to another key.
    virtual bool IsAlternateKey() = 0;
    // It is the child attribute of a foreign key.
    virtual bool IsFK() = 0;
    // Files a foreign key in which the attribute is the parent (asParent) or the child.
    virtual void AddForeignKeyItem(IQuilBase* foreignKey, bool asParent) = 0;
    virtual com::Ptr<IQuilList> GetKeyConstraintItems() = 0;
    virtual com::Ptr<IQuilList> GetIndexItems() = 0;
    // The foreign keys in which the attribute is the child.
    virtual com::Ptr<IQuilList> GetRelationFKItems() = 0;
    // The foreign keys in which the attribute is the parent.
    virtual com::Ptr<IQuilList> GetRelationPKItems() = 0;
    virtual com::Ptr<IQuilList> GetCheckConstraints() = 0;
    virtual com::Ptr<IQuilList> GetViewAttributes() = 0;
    // The platform data type, else the user data type, the dictionary type, the domain; nil.
    virtual com::Ptr<IQuilBase> GetDataTypeObject() = 0;
    virtual QString GetForeignKeySourcesText() = 0;
    virtual std::int32_t GetParentAttributeCount() = 0;
    // Nil outside 0 to count - 1.
    virtual com::Ptr<IPERAttribute> GetParentAttribute(std::int32_t index) = 0;
    virtual std::int32_t GetChildAttributeCount() = 0;
    virtual com::Ptr<IPERAttribute> GetChildAttribute(std::int32_t index) = 0;
    // KeepForeignKey is clear and no foreign key has the attribute as child.
    virtual bool IsFreeOfForeignKeys() = 0;
    virtual bool IsMigratedThroughIdentifying() = 0;
    virtual com::Ptr<IPERKeyRelation> GetPrimaryKey() = 0;
    // The child takes the migrated properties of the parent (raises for another script class).
    virtual void AssignFromParent(IPERAttribute* parent, std::int32_t propagationMode,
                                  bool followCaption) = 0;
    // Passes the attribute's values down to the attributes migrated from it, through the given
    // relationship only when one is given; every attribute is visited once.
    virtual void PropagateToChildren(IQuilBase* relationship, std::int32_t propagationMode,
                                     bool skipAssign) = 0;
    virtual void RenameChildAttributes() = 0;
    virtual QString GetDataTypeText(std::int32_t flags) = 0;
};

// A key or an index as the parent side of relationships.
struct IPERKeyRelation : virtual IQuilBase {
    ZMR_INTERFACE("{864F0A95-97D6-484A-B1A7-CBA20055F639}")
    virtual com::Ptr<IQuilList> GetItems() = 0;
    virtual com::Ptr<IQuilList> GetRelations() = 0;
    virtual bool IsUnique() = 0;
    virtual com::Ptr<IPERKeyRelationItem> FindItemByAttributeId(const GUID& id) = 0;
    virtual bool HasRelations() = 0;
    virtual bool IsPrimaryKey() = 0;
};

struct IPERKeyRelationItem : virtual IQuilBase {
    ZMR_INTERFACE("{B23A98B3-A5F9-4468-8B31-63CE15FCE72A}")
    virtual com::Ptr<IPERAttribute> GetAttribute() = 0;
    virtual void SetAttribute(IPERAttribute* attribute) = 0;
    virtual com::Ptr<IQuilList> GetForeignKeys() = 0;
};

struct IPERKeyConstraint : virtual IQuilBase {
    ZMR_INTERFACE("{019E6F1D-20EC-4EDE-80BB-C5AD4F42FF87}")
    virtual bool HasSingleItem() = 0;
    // The attribute the key itself is bound to (a column's unique key).
    virtual com::Ptr<IPERAttribute> GetBoundAttribute() = 0;
    virtual void SetBoundAttribute(IPERAttribute* attribute) = 0;
    // The item names joined by ", ".
    virtual QString GetItemNames() = 0;
    virtual void SetPK() = 0;
    virtual std::int32_t GetKeyItemCount() = 0;
    virtual com::Ptr<IPERKeyRelationItem> GetKeyItem(std::int32_t index) = 0;
    virtual bool HasAttribute() = 0;
    virtual void AddAttribute(IPERAttribute* attribute) = 0;
    virtual void DeleteAttribute(IPERAttribute* attribute) = 0;
    // Every relationship of the key migrates it again.
    virtual void CommitChanges() = 0;
    virtual bool GetInVisible() = 0;
    virtual void SetInVisible(bool value) = 0;
};

struct IPERKeyConstraintItem : virtual IUnknown {
    ZMR_INTERFACE("{4A4B53CA-25A8-49AC-85AB-CC65A117F160}")
    virtual void Reserved() = 0;
};

struct IPERIndex : virtual IQuilBase {
    ZMR_INTERFACE("{7A2C73AD-BECD-455A-8F88-237147A3E9C1}")
    virtual bool GetUnique() = 0;
    virtual void SetUnique(bool value) = 0;
    // The expression when it is generated, else the item names joined by ", ".
    virtual QString GetItemNames() = 0;
    virtual bool GetGenerateExpression() = 0;
    virtual void SetGenerateExpression(bool value) = 0;
    virtual QString GetExpression() = 0;
    virtual void SetExpression(const QString& text) = 0;
};

struct IPERIndexItem : virtual IUnknown {
    ZMR_INTERFACE("{C9F86F4A-1456-4FC3-BF70-774B216B5F98}")
};

// A relationship: O1 the parent entity, O2 the child entity; one foreign key per migrated item of
// the parent key.
struct IPERRelation : virtual IQuilBase {
    ZMR_INTERFACE("{1A4E25A0-CB91-429D-8B57-8D202833A3C8}")
    // The setters store only: no migration.
    virtual bool GetIdentifying() = 0;
    virtual void SetIdentifying(bool value) = 0;
    virtual com::Ptr<IPERKeyRelation> GetKey() = 0;
    virtual void SetKey(IPERKeyRelation* key) = 0;
    // Second names of MandatoryChild, CardinalityChild and MandatoryParent; the setters store.
    virtual bool IsChildMandatory() = 0;
    virtual void SetChildMandatory(bool value) = 0;
    virtual std::int32_t GetChildCardinality() = 0;
    virtual void SetChildCardinality(std::int32_t value) = 0;
    virtual bool IsParentMandatory() = 0;
    virtual void SetParentMandatory(bool value) = 0;
    virtual bool IsParentRequired() = 0;
    virtual void SetParentRequired(bool value) = 0;
    virtual QString GetInverseName() = 0;
    virtual void SetInverseName(const QString& text) = 0;
    virtual bool GetMandatoryParent() = 0;
    virtual void SetMandatoryParent(bool value) = 0;
    virtual bool GetMandatoryChild() = 0;
    virtual void SetMandatoryChild(bool value) = 0;
    virtual std::int32_t GetCardinalityChild() = 0;
    virtual void SetCardinalityChild(std::int32_t value) = 0;
    virtual bool HasKey() = 0;
    // Re-points the foreign keys from the old key's items to the new key's (either may be nil).
    virtual void ChangeKey(IPERKeyRelation* oldKey, IPERKeyRelation* newKey) = 0;
    // Nil key: the relationship's key. Raises when identifying would close a cycle.
    virtual void MigrateKey(IPERKeyRelation* key, bool identifying) = 0;
    virtual void MigrateKeyItem(IPERKeyRelationItem* item, bool identifying) = 0;
    // As MigrateKey without notifications, taking the child column of each parent column from the map
    // (parent column id -> child column) where the map has a live one.
    virtual void MigrateKeyWithMap(IPERKeyRelation* key, bool identifying, const TPERAttributeMap& map) = 0;
    virtual void MigrateKeyItemWithMap(IPERKeyRelationItem* item, bool identifying,
                                       const TPERAttributeMap& map) = 0;
    virtual com::Ptr<IQuilList> GetForeignKeys() = 0;
    virtual bool IsParentEntity(const GUID& id) = 0;
    virtual std::uint8_t GetRefIntegrityParentUpdate() = 0;
    virtual void SetRefIntegrityParentUpdate(std::uint8_t value) = 0;
    virtual std::uint8_t GetRefIntegrityParentDelete() = 0;
    virtual void SetRefIntegrityParentDelete(std::uint8_t value) = 0;
    virtual std::uint8_t GetRefIntegrityChildInsert() = 0;
    virtual void SetRefIntegrityChildInsert(std::uint8_t value) = 0;
    virtual std::uint8_t GetRefIntegrityChildUpdate() = 0;
    virtual void SetRefIntegrityChildUpdate(std::uint8_t value) = 0;
    virtual bool IsRecursive() = 0;
    virtual void SortForeignKeys() = 0;
    virtual void UpdateMandatoryParent() = 0;
    virtual bool GetUseExistingAttributes() = 0;
    virtual void SetUseExistingAttributes(bool value) = 0;
    virtual com::Ptr<IPEREntity> GetChildEntity() = 0;
    virtual com::Ptr<IPEREntity> GetParentEntity() = 0;
};

// One migrated column pair of a relationship.
struct IPERForeignKey : virtual IQuilBase {
    ZMR_INTERFACE("{AB8F319E-3246-408D-B092-7DAEEA9FFE69}")
    virtual com::Ptr<IPERKeyRelationItem> GetKeyItem() = 0;
    virtual void SetKeyItem(IPERKeyRelationItem* item) = 0;
    virtual com::Ptr<IPERAttribute> GetChildAttribute() = 0;
    virtual void SetChildAttribute(IPERAttribute* attribute) = 0;
    virtual com::Ptr<IPERAttribute> GetParentAttribute() = 0;
    virtual void SetParentAttribute(IPERAttribute* attribute) = 0;
    virtual QString GetParentAttributeName() = 0;
    virtual QString GetChildAttributeName() = 0;
    // The child takes the platform data type of the topmost parent attribute.
    virtual void SynchronizeChildAttribute(bool report) = 0;
    virtual void ChangeChildAttribute(IPERAttribute* attribute) = 0;
    // Only while neither attribute is set.
    virtual void SetAttributes(IPERAttribute* parent, IPERAttribute* child) = 0;
};

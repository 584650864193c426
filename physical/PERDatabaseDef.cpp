#include "physical/PERDatabaseDef.h"

#include "core/QuilException.h"
#include "core/QuilFormatterException.h"
#include "model/QuilSerializer.h"
#include "packages/OTPsManager.h"
#include "packages/PackageManagerIntf.h"
#include "physical/PERDataType.h"
#include "physical/PERDataTypeParams.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/UserRightCatalog.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/InterfacedIntegerList.h"

using namespace permembers;

namespace {

constexpr char kDefaultDataTypeElement[] = "DefaultDataType";
constexpr char kDefaultParam1Element[] = "DefaultParam1";
constexpr char kDefaultParam2Element[] = "DefaultParam2";

// The ids of the platforms by platform number; entry 0 is the null id.
constexpr GUID kPlatformIds[] = {
    com::Guid("{00000000-0000-0000-0000-000000000000}"), com::Guid("{3A21C899-E5A8-4FBE-AE8D-B7FFD0D4EFFB}"),
    com::Guid("{198A285A-E7FA-4278-9DA0-B5B377C56502}"), com::Guid("{5FF3B927-20D8-4842-8193-8348E5BC9451}"),
    com::Guid("{E6E6D8C3-5E23-45EF-8FDB-986FBD6FDFFA}"), com::Guid("{2DDC0149-D1BC-4046-B178-8692D9AF3105}"),
    com::Guid("{6B74C6A0-0EFA-4C0F-850A-1CBE77E8B1D1}"), com::Guid("{ABC32FAF-889E-464A-9D56-3137CB015730}"),
    com::Guid("{0D6B1870-CCE3-4B64-BAD4-6B8558C431A4}"), com::Guid("{E479B057-B52A-4823-BA8B-9FF357BF5AFE}"),
    com::Guid("{52848BAF-B149-40E1-8386-74299085FBA1}"), com::Guid("{E0760300-3F9E-458F-B0FA-52FFCF32B8FE}"),
    com::Guid("{BCBF80BF-7A73-4DD9-8009-CC441CE3D778}"), com::Guid("{764E56C6-F294-4F3E-9505-1AE2EAC8A7B5}"),
    com::Guid("{A2240501-9CBF-4531-898B-281D2446AF49}"), com::Guid("{91852CC6-AA58-48F3-9B08-763033A5CA1D}"),
    com::Guid("{77A30133-73C5-4888-9D9C-780674E02DAF}"), com::Guid("{0C8DC906-EDCE-4735-A724-927214301F43}"),
    com::Guid("{44EF0F97-AB22-4272-918C-4ABC4D478926}"), com::Guid("{0876C9BF-54EC-4834-91C0-8AE61B0873CA}"),
    com::Guid("{9CE95025-6FB7-4559-96E8-8140F05E9DFB}"), com::Guid("{FB42B238-C3B9-4246-B289-FEA5FB4C4E7D}"),
    com::Guid("{97A2FA8C-9665-4119-9B2D-DB2530CEBB08}"), com::Guid("{1695DC86-D845-4408-B807-217C698FFE80}"),
    com::Guid("{1C35416A-1BDA-43DD-8518-EB7738BB3B5A}"), com::Guid("{56EB9F88-06E3-460B-ADA0-CF5426AFD4DD}"),
    com::Guid("{8D86B40A-0284-4528-ADD7-7EE0CA21DCF1}"), com::Guid("{196A61EF-C763-4F5F-96DE-2970A8DC1A40}"),
    com::Guid("{E1D8A55C-AEDA-4B81-947A-FAA1FF65C5DC}"), com::Guid("{912AE1C7-32A7-4043-A97B-0A6CE27BB462}"),
    com::Guid("{52F59E29-BB82-4CE7-941C-90337C939EBE}"), com::Guid("{334F2E73-EE8C-44E1-BD73-8A0E40D558A5}"),
    com::Guid("{E4D27A5A-9A76-4FAF-AF3D-4CCC2B2CBC0C}"), com::Guid("{9FF12384-8844-4AE4-96F1-6C0949486629}"),
    com::Guid("{1F638231-BB30-47EC-B48C-20BD862EF1FF}"), com::Guid("{3D070869-B296-4B66-BF19-8B1189C13972}"),
    com::Guid("{EB885E1F-F8DB-43FF-A0C4-89447447AAB9}"), com::Guid("{2F4EABFB-F175-4BB8-A922-EFA7C11AC61B}"),
    com::Guid("{7AB52986-9B17-41EB-B041-127364414797}"), com::Guid("{055E905F-13FC-44FF-818F-7F998B83AD6B}"),
    com::Guid("{071A5D05-18D9-4293-8409-546D7481DF14}"), com::Guid("{640895CC-38AB-4916-A82C-7220F2308CEC}"),
    com::Guid("{5E6B146D-203F-4E60-9F2F-935C2BCE16CF}"),
};
static_assert(std::size(kPlatformIds) == 43);

// The connection-type number of each connection kind 0 to 4.
constexpr std::int32_t kConnectionTypeOfKind[] = {0, 1, 4, 2, 3};

QString DefaultParamValue(const com::Ptr<IPERDataType>& type, bool hasParam, const QString& stored,
                          const QString& typeDefault)
{
    if (!type || !hasParam) return QString();
    return IsBlankText(stored) ? typeDefault : stored;
}

} // namespace

TPERDatabaseDefServices& PERDatabaseDefServices()
{
    static TPERDatabaseDefServices services;
    return services;
}

std::uint8_t PlatformNumberOf(const GUID& definitionId)
{
    for (size_t i = 0; i < std::size(kPlatformIds); ++i)
        if (kPlatformIds[i] == definitionId) return static_cast<std::uint8_t>(i);
    return 0;
}

TPERDatabaseDef::TPERDatabaseDef(IQuilBase* owner, const QByteArray& scriptClassName)
    : TDatabaseDef(owner, scriptClassName)
{
    FDataTypes = NewPERList(QStringLiteral("DataTypes"));
    FUserRightObjects = NewPERList(QStringLiteral("UserRightObjects"));
    FUserRightObjectPrivileges = NewPERList(QStringLiteral("UserRightObjectPrivileges"));
    FUserRightOperations = NewPERList(QStringLiteral("UserRightOperations"));
    for (const auto& list : {FDataTypes, FUserRightObjects, FUserRightObjectPrivileges, FUserRightOperations})
        FOwnedLists->Add(list.get());
    FConnectionTypes = Create<TInterfacedIntegerList>();
}

void* TPERDatabaseDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IDataTypeDefSupport, IUserRightDefSupport, IPERDatabaseDef>(this, iid))
        return p;
    return TDatabaseDef::GetInterface(iid);
}

bool TPERDatabaseDef::HasConnectionKind(std::uint8_t kind)
{
    if (kind >= std::size(kConnectionTypeOfKind)) return false;
    return FConnectionTypes->IndexOf(kConnectionTypeOfKind[kind]) >= 0;
}

com::Ptr<IPERDataType> TPERDatabaseDef::GetDefaultDataType()
{
    if (FDefaultDataType) return FDefaultDataType;
    return FDataTypes->GetCount() > 0 ? com::Query<IPERDataType>(FDataTypes->Get(0)) : nullptr;
}

QString TPERDatabaseDef::GetDefaultParam1Value()
{
    const auto type = GetDefaultDataType();
    return DefaultParamValue(type, type && type->HasParam1(), FDefaultParam1,
                             type ? type->GetParam1Default() : QString());
}

QString TPERDatabaseDef::GetDefaultParam2Value()
{
    const auto type = GetDefaultDataType();
    return DefaultParamValue(type, type && type->HasParam2(), FDefaultParam2,
                             type ? type->GetParam2Default() : QString());
}

void TPERDatabaseDef::BuildSelectedOTPs(IUnknown* instance)
{
    if (FSelectedOTPs) return;
    const auto scripting = com::Query<IQuilAO>(instance);
    if (!scripting)
        throw EQuilException(
            QStringLiteral("The selection of object types and properties of \"%1\" cannot be "
                           "built without the object it is built for.")
                .arg(GetName()));
    com::Ptr<IClassDefStruct> structure = GetClassDefStruct();
    if (!structure)
        if (const auto extension = com::Query<IQuilAOExt>(instance))
            structure = extension->CreateClassDefStruct();
    if (!structure) return;
    const auto manager = Create<TOTPsManager>(structure.get(), static_cast<IModelDef*>(this));
    const QString className = scripting->GetScriptClassName();
    manager->SetClassName(className);
    manager->SetStopClassName(className);
    FSelectedOTPs = com::Ptr<IUnknown>(manager->Build(nullptr).get());
}

com::Ptr<IQuilList> TPERDatabaseDef::GetUserRightObjectPrivilegesByObjectType(std::int32_t objectType)
{
    com::Ptr<IQuilList> privileges;
    for (int i = 0; i < FUserRightObjects->GetCount(); ++i)
        if (const auto entry = com::Query<IUserRightObject>(FUserRightObjects->Get(i));
            entry && entry->GetUserRightObjectType() == objectType)
            privileges = entry->GetAccepting();
    return privileges;
}

com::Ptr<IQuilBase> TPERDatabaseDef::CreateNewObjectByFactory(std::int32_t objectType,
                                                              const QByteArray& factoryName, bool temp,
                                                              bool init)
{
    if (auto child = TDatabaseDef::CreateNewObjectByFactory(objectType, factoryName, temp, init))
        return child;
    switch (objectType) {
    case PERObjectType::UserRightObject:
        return CreateObjectOfClass(BaseClassOf<TUserRightObject>(), temp, init, factoryName);
    case PERObjectType::UserRightObjectPrivilege:
        return CreateObjectOfClass(BaseClassOf<TUserRightObjectPrivilege>(), temp, init, factoryName);
    case PERObjectType::UserRightOperation:
        return CreateObjectOfClass(BaseClassOf<TUserRightOperation>(), temp, init, factoryName);
    case PERObjectType::DataType:
        return CreateObjectOfClass(BaseClassOf<TPERDataType>(), temp, init, factoryName);
    default:
        RaiseCannotCreateInternal(objectType);
    }
}

void TPERDatabaseDef::AddChildToList(IQuilBase* object)
{
    IQuilList* list =
        ListForType({{PERObjectType::UserRightObject, FUserRightObjects.get()},
                     {PERObjectType::UserRightObjectPrivilege, FUserRightObjectPrivileges.get()},
                     {PERObjectType::UserRightOperation, FUserRightOperations.get()},
                     {PERObjectType::DataType, FDataTypes.get()}},
                    object);
    if (!list) {
        TDatabaseDef::AddChildToList(object);
        return;
    }
    list->Add(object);
    if (const auto registry = com::Query<IPackageObjectRegistry>(GetRoot())) registry->AddObject(object);
}

void TPERDatabaseDef::Remove(IQuilBase* sender)
{
    TDatabaseDef::Remove(sender);
    FDefaultDataType = nullptr;
}

void TPERDatabaseDef::RegisterCatalogue()
{
    const auto registry = com::Query<IPackageObjectRegistry>(GetRoot());
    if (!registry) return;
    for (const auto& list : {FDataTypes, FUserRightObjects, FUserRightObjectPrivileges, FUserRightOperations})
        for (int i = 0; i < list->GetCount(); ++i)
            if (const auto entry = com::Query<IQuilBase>(list->Get(i))) registry->AddObject(entry.get());
}

void TPERDatabaseDef::AfterLoad()
{
    TDatabaseDef::AfterLoad();
    if (!IsLoaded()) return;
    // A user-right object refers to the privileges it accepts, entries of this definition.
    RegisterCatalogue();
    for (int i = 0; i < FUserRightObjects->GetCount(); ++i)
        if (const auto entry = com::Query<IQuilBaseSerializableExtended>(FUserRightObjects->Get(i)))
            entry->ConsolidateReferences();
}

void TPERDatabaseDef::ConsolidateReferences()
{
    TDatabaseDef::ConsolidateReferences();
    if (FDefaultDataTypeId != com::NullGuid)
        if (const auto found = com::Query<IPERDataType>(FDataTypes->GetById(FDefaultDataTypeId))) {
            FDefaultDataType = found;
            FDefaultDataTypeId = com::NullGuid;
        }
    FPlatformNumber = PlatformNumberOf(GetId());
    if (FSettingsApplied) return;
    FSettingsApplied = true;
    if (const auto apply = PERDatabaseDefServices().ApplyPhysicalSettings)
        apply(static_cast<IPERDatabaseDef*>(this), GetAbbrev());
}

void TPERDatabaseDef::SaveExtraData(IUnknown* writer)
{
    TDatabaseDef::SaveExtraData(writer);
    // A default that is not found among the data types (yet) is written back as it was read.
    const GUID id = FDefaultDataType ? com::Query<IQuilBase>(FDefaultDataType)->GetId() : FDefaultDataTypeId;
    if (id == com::NullGuid) return;
    const auto serializer = com::Query<IQuilSerializer>(writer);
    if (!serializer) throw rtl::EIntfCastError();
    serializer->WriteWideString(QString::fromLatin1(kDefaultDataTypeElement), com::GuidToString(id));
    serializer->WriteWideString(QString::fromLatin1(kDefaultParam1Element), FDefaultParam1);
    serializer->WriteWideString(QString::fromLatin1(kDefaultParam2Element), FDefaultParam2);
}

void TPERDatabaseDef::LoadExtraData(IUnknown* reader)
{
    TDatabaseDef::LoadExtraData(reader);
    const auto deserializer = com::Query<IQuilDeserializer>(reader);
    if (!deserializer) throw rtl::EIntfCastError();
    const QString id = deserializer->ReadWideString(kDefaultDataTypeElement).trimmed();
    if (id.isEmpty()) return;
    if (!com::TryParseGuid(id, FDefaultDataTypeId))
        throw EQuilFormatterException(QStringLiteral("\"%1\" is not a valid object id.").arg(id), QString());
    FDefaultDataType = nullptr;
    FDefaultParam1 = deserializer->ReadWideString(kDefaultParam1Element);
    FDefaultParam2 = deserializer->ReadWideString(kDefaultParam2Element);
}

// ---- script members ----------------------------------------------------------------------------

namespace {

using D = IPERDatabaseDef;
using U = IUserRightDefSupport;

void DatabaseFlag(TQuilAOMemberRegistrar& r, const char* name, const char* guid, const char* caption,
                  TQuilAOPropertyGetter getter, TQuilAOPropertySetter setter)
{
    r.Property(QString::fromLatin1(name), QString::fromLatin1(guid), QuilAOType::Boolean, getter, setter)
        .Caption(QString::fromLatin1(caption))
        .Attributes({1});
}

} // namespace

void TPERDatabaseDefFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Database Definition"));
    r.Function(
         "GetUserRightObjectPrivilegesByObjectType", "{205C1444-6943-4D30-9235-FED055A5F5F2}",
         [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
             result = DispatchOf(
                 FaceOf<U>(call.Object)->GetUserRightObjectPrivilegesByObjectType(IntegerOf(call.Params[0])));
         })
        .Param("ObjectType", Integer);
    DatabaseFlag(r, "GrantorEnabled", "{10C79A76-015C-4138-AD13-001235511444}", "Grantor Enabled",
                 &GetFlag<U, &U::GetGrantorEnabled>, &SetFlag<U, &U::SetGrantorEnabled>);
    DatabaseFlag(r, "UserEnabled", "{365C27FF-BABC-4F52-859C-E9E9261A88B0}", "User Enabled",
                 &GetFlag<U, &U::GetUserEnabled>, &SetFlag<U, &U::SetUserEnabled>);
    DatabaseFlag(r, "UserGroupEnabled", "{0F77A08F-8EB0-4AB0-9D67-F0995097A60D}", "User Group Enabled",
                 &GetFlag<U, &U::GetUserGroupEnabled>, &SetFlag<U, &U::SetUserGroupEnabled>);
    DatabaseFlag(r, "GrantorUserGroupEnabled", "{9C4E99E5-4661-47C6-BA9F-3B48843BCECA}",
                 "User Group as Grantor Enabled", &GetFlag<U, &U::GetGrantorUserGroupEnabled>,
                 &SetFlag<U, &U::SetGrantorUserGroupEnabled>);
    DatabaseFlag(r, "WithGrantOptionEnabled", "{F858A404-ED78-459C-82FC-41B91E26074B}", "With Grant Option",
                 &GetFlag<U, &U::GetWithGrantOptionEnabled>, &SetFlag<U, &U::SetWithGrantOptionEnabled>);
    DatabaseFlag(r, "SupportsParentRestrictUpdate", "{93DAB39E-9FFF-46A0-BB38-2384C945CB10}",
                 "Supports Parent Restrict Update", &GetFlag<D, &D::GetSupportsParentRestrictUpdate>,
                 &SetFlag<D, &D::SetSupportsParentRestrictUpdate>);
    DatabaseFlag(r, "SupportsParentRestrictDelete", "{7EE5AE10-26DA-4EC9-A5BB-76DE4D6241FB}",
                 "Supports Parent Restrict Delete", &GetFlag<D, &D::GetSupportsParentRestrictDelete>,
                 &SetFlag<D, &D::SetSupportsParentRestrictDelete>);
    DatabaseFlag(r, "SupportsParentCascadeUpdate", "{D58EBAC7-E062-44ED-AF25-5E39BFDFA594}",
                 "Supports Parent Cascade Update", &GetFlag<D, &D::GetSupportsParentCascadeUpdate>,
                 &SetFlag<D, &D::SetSupportsParentCascadeUpdate>);
    DatabaseFlag(r, "SupportsParentCascadeDelete", "{F40A1A50-E078-47F6-B2ED-7BA4946F4852}",
                 "Supports Parent Cascade Delete", &GetFlag<D, &D::GetSupportsParentCascadeDelete>,
                 &SetFlag<D, &D::SetSupportsParentCascadeDelete>);
    DatabaseFlag(r, "SupportsParentSetNullUpdate", "{2D4AFD39-50EE-4E7D-86AB-7C97CD30CC44}",
                 "Supports Parent Set Null Update", &GetFlag<D, &D::GetSupportsParentSetNullUpdate>,
                 &SetFlag<D, &D::SetSupportsParentSetNullUpdate>);
    DatabaseFlag(r, "SupportsParentSetNullDelete", "{B680E12F-B8F8-4EA4-AA51-4239E287117B}",
                 "Supports Parent Set Null Delete", &GetFlag<D, &D::GetSupportsParentSetNullDelete>,
                 &SetFlag<D, &D::SetSupportsParentSetNullDelete>);
    DatabaseFlag(r, "SupportsParentSetDefaultUpdate", "{249D360C-0CF1-4177-B50A-B87E8DD5611B}",
                 "Supports Parent Set Default Update", &GetFlag<D, &D::GetSupportsParentSetDefaultUpdate>,
                 &SetFlag<D, &D::SetSupportsParentSetDefaultUpdate>);
    DatabaseFlag(r, "SupportsParentSetDefaultDelete", "{5D34F103-14B2-49B1-A204-47350FB0797A}",
                 "Supports Parent Set Default Delete", &GetFlag<D, &D::GetSupportsParentSetDefaultDelete>,
                 &SetFlag<D, &D::SetSupportsParentSetDefaultDelete>);
    DatabaseFlag(r, "SupportsChildRestrictInsert", "{60A87AEF-AC39-4682-BBBB-321D4B3C936A}",
                 "Supports Child Restruct Insert", &GetFlag<D, &D::GetSupportsChildRestrictInsert>,
                 &SetFlag<D, &D::SetSupportsChildRestrictInsert>);
    DatabaseFlag(r, "SupportsChildRestrictUpdate", "{465251C7-F47F-4EB6-9EC7-D2C66321C970}",
                 "Supports Child Restrict Update", &GetFlag<D, &D::GetSupportsChildRestrictUpdate>,
                 &SetFlag<D, &D::SetSupportsChildRestrictUpdate>);
    r.Property("FullNameMode", "{F94A74D8-88F3-436B-AAE9-C2BF3E89C19A}", Integer,
               &GetInt<D, &D::GetFullNameMode>, &SetInt<D, &D::SetFullNameMode>)
        .Caption("Full Name Mode")
        .Attributes({1});
    DatabaseFlag(r, "SupportsIndexItemsSorting", "{E91E6BD7-86D7-4AF3-92F2-8E8C7A9ECE3F}",
                 "Index Items Sorting Support", &GetFlag<D, &D::GetSupportsIndexItemsSorting>,
                 &SetFlag<D, &D::SetSupportsIndexItemsSorting>);
    DatabaseFlag(r, "SupportsKeyItemsSorting", "{2D9F3396-78AB-4EF8-B928-14805762E917}",
                 "Key Items Sorting Support", &GetFlag<D, &D::GetSupportsKeyItemsSorting>,
                 &SetFlag<D, &D::SetSupportsKeyItemsSorting>);
    r.Property("DatabaseConnectionTypes", "{0285EF54-5C90-4C21-AC0E-511AA6886852}", List,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value.Type = QuilAOType::List;
                   value.ListValue = com::Ptr<IQuilInterfacedList>(
                       CheckedCast<TPERDatabaseDef>(object).GetConnectionTypes().get());
               })
        .Caption("Database Connection Types")
        .ReadOnly()
        .Attributes({1, 2});
    r.Property("LeftQuotation", "{7582D43F-A544-4A06-89BF-FF316232B4E0}", WideString,
               &GetText<D, &D::GetLeftQuotation>, &SetText<D, &D::SetLeftQuotation>)
        .Caption("Left Quotation")
        .Attributes({1});
    r.Property("RightQuotation", "{9AF7C591-29F9-40BE-8C01-C69A911E6C35}", WideString,
               &GetText<D, &D::GetRightQuotation>, &SetText<D, &D::SetRightQuotation>)
        .Caption("Right Quotation")
        .Attributes({1});
    DatabaseFlag(r, "SupportsIndexExpression", "{F9F43525-24F4-48E0-97DC-7441C737D136}",
                 "Index Expression Support", &GetFlag<D, &D::GetSupportsIndexExpression>,
                 &SetFlag<D, &D::SetSupportsIndexExpression>);
    r.Property("AlterScriptSupport", "{F15952EA-BB93-4C2A-B609-409D9F788B9A}", Boolean,
               &GetFlag<D, &D::GetAlterScriptSupport>, &SetFlag<D, &D::SetAlterScriptSupport>)
        .Caption("AlterScriptSupport")
        .ReadOnly()
        .Attributes({1, 16});
    DatabaseFlag(r, "AllowNullAttributesInPK", "{C41925E1-3A6B-43BF-8CD4-C6C80A566B80}",
                 "AllowNullAttributesInPK", &GetFlag<D, &D::GetAllowNullAttributesInPK>,
                 &SetFlag<D, &D::SetAllowNullAttributesInPK>);
    DatabaseFlag(r, "AllowNullAttributesInAK", "{51B37671-966D-47E8-BE6A-3CF9BAB33692}",
                 "AllowNullAttributesInAK", &GetFlag<D, &D::GetAllowNullAttributesInAK>,
                 &SetFlag<D, &D::SetAllowNullAttributesInAK>);
    r.Property("UserRightOperations", "{D8F643BF-60BF-4A17-8A95-4429F0A96A74}", Dispatch,
               &GetList<U, &U::GetUserRightOperations>)
        .Caption("Operations upon Permissions")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TUserRightOperationFactory"});
    r.Property("DataTypes", "{2F1B9D64-3F03-4749-937F-5245CF916CB7}", Dispatch, &GetList<D, &D::GetDataTypes>)
        .Caption("Data Types")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TPERDataTypeFactory"});
    r.Property("UserRightObjects", "{555A84A8-DADA-4826-AD69-F320EAA52DFC}", Dispatch,
               &GetList<U, &U::GetUserRightObjects>)
        .Caption("Object Permissions")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TUserRightObjectFactory"});
    r.Property("UserRightObjectPrivileges", "{9B0F691D-09CF-4ABE-AB65-AB0869D79EEA}", Dispatch,
               &GetList<U, &U::GetUserRightObjectPrivileges>)
        .Caption("Permissions")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TUserRightObjectPrivilegeFactory"});
}

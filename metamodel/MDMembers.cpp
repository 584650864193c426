#include "metamodel/MDMembers.h"

#include "core/QuilList.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"

using namespace mdmembers;

namespace {

constexpr std::int32_t kMDToDoType = 1004;

void AddMDLinkOnce(IQuilList* list, IQuilBase* object)
{
    if (list && object && list->IndexOfId(object->GetId()) < 0) list->Add(object);
}

} // namespace

void SplitScriptImplementation(const QString& text, TMDScriptImplementation& record)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    record.ScriptName = dot < 0 ? QString() : text.left(dot);
    record.FunctionName = dot < 0 ? text : text.mid(dot + 1);
}

// ---- TMDMember --------------------------------------------------------------------------------------

TMDMember::TMDMember(IQuilBase* owner, const QByteArray& scriptClassName) : TMDBase(owner, scriptClassName)
{
    PutMDSlot(FNotOwnedObjects.get(), 0, nullptr);
    FAttributes = NewMDList(FNotOwnedLists.get(), QStringLiteral("Attributes"));
    FToDoItems = NewMDList(FNotOwnedLists.get(), QStringLiteral("ToDoItems"));
}

void* TMDMember::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IToDoItemsHolder, IMDMember>(this, iid)) return p;
    return TMDBase::GetInterface(iid);
}

void TMDMember::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t)
{
    if (!object) return;
    switch (object->GetObjectType()) {
    case kMDToDoType:
        AddMDLinkOnce(FToDoItems.get(), object);
        break;
    case MDObjectType::DataType:
        PutMDSlot(FNotOwnedObjects.get(), 0, object);
        break;
    case MDObjectType::Attribute:
        AddMDLinkOnce(FAttributes.get(), object);
        break;
    default:
        break;
    }
}

com::Ptr<IMDDataType> TMDMember::MemberDataType()
{
    return com::Query<IMDDataType>(MDSlot(FNotOwnedObjects.get(), 0));
}

void TMDMember::SetMemberDataType(IMDDataType* value)
{
    PutMDSlot(FNotOwnedObjects.get(), 0, value);
}

QByteArray TMDMember::GetDataTypeName()
{
    return MDDataTypeName(MemberDataType().get());
}

QString TMDMember::GetScriptLanguage()
{
    return rtl::FromAnsi(FScriptLanguage);
}

void TMDMember::SetScriptLanguage(const QString& value)
{
    FScriptLanguage = rtl::ToAnsi(value);
}

// ---- TMDProperty ------------------------------------------------------------------------------------

TMDProperty::TMDProperty(IQuilBase* owner, const QByteArray& scriptClassName)
    : TMDMember(owner, scriptClassName)
{
    FPropertyID = com::CreateGuid();
}

void* TMDProperty::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICopyExtended, IMDPropertyNumber, IMDScriptImplementation, IMDProperty>(
            this, iid))
        return p;
    return TMDMember::GetInterface(iid);
}

void TMDProperty::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    if (object && object->GetObjectType() == kMDToDoType) {
        FToDoItems->Remove(object);
        return;
    }
    TMDMember::DoRemoveObjectLink(object, name, flag);
}

void TMDProperty::InitNewObject()
{
    TMDMember::InitNewObject();
    FExternal = true;
}

void TMDProperty::AfterCopy(IQuilBase*, IQuilBase*, ICopyManager*)
{
    FPropertyID = com::CreateGuid();
}

void TMDProperty::AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*)
{
    FPropertyID = com::CreateGuid();
}

void TMDProperty::GetScriptImplementation(std::int32_t kind, TMDScriptImplementation& record)
{
    if (kind == 0) SplitScriptImplementation(FGetScriptMethod, record);
    if (kind == 1) SplitScriptImplementation(FSetScriptMethod, record);
}

QByteArray TMDProperty::GetDataTypeConstantName()
{
    return MDDataTypeConstantName(GetDataType().get());
}

com::Ptr<IMDDataType> TMDProperty::GetDataType()
{
    return MemberDataType();
}

void TMDProperty::SetDataType(IMDDataType* value)
{
    SetMemberDataType(value);
}

// The "GetMethod" and "SetMethod" texts of a property; an association property has none.
template <QString (TMDProperty::*Get)()>
void MDPropertyTextGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    auto* property = dynamic_cast<TMDProperty*>(object);
    if (!property) RequiredInterface<IMDProperty>(object);
    value = QuilAOWideStringValue(property ? (property->*Get)() : QString());
}

template <void (TMDProperty::*Set)(const QString&)>
void MDPropertyTextSet(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    auto* property = dynamic_cast<TMDProperty*>(object);
    if (!property) RequiredInterface<IMDProperty>(object);
    if (property) (property->*Set)(QuilAOVariantText(value));
}

void TMDPropertyFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using P = IMDProperty;
    using M = IMDMember;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDPropertyFactory"));
    r.Property("QuilPackageID", "{13B62001-2E6C-40C3-BDD0-B060BE40279B}", String,
               &MDGuidGet<M, &M::GetQuilPackageID>, &MDGuidSet<M, &M::SetQuilPackageID>)
        .Attributes({cp_store});
    r.Property("GetMethod", "{C5713B8A-FE0F-4F4F-8206-B59A3F3F5941}", WideString,
               &MDPropertyTextGet<&TMDProperty::GetGetMethod>, &MDPropertyTextSet<&TMDProperty::SetGetMethod>)
        .Attributes({cp_store});
    r.Property("SetMethod", "{4C6E8C73-ECCC-477E-AEB2-8FD241680E87}", WideString,
               &MDPropertyTextGet<&TMDProperty::GetSetMethod>, &MDPropertyTextSet<&TMDProperty::SetSetMethod>)
        .Attributes({cp_store});
    r.Property("Overridable", "{3871F683-5F1D-4137-8C7C-53AB6FE7FA6C}", Boolean,
               &MDBoolGet<P, &P::GetOverridable>, &MDBoolSet<P, &P::SetOverridable>)
        .Attributes({cp_store});
    r.Property("ReadOnly", "{3585399B-D44D-46DE-BE93-020A67B3747A}", Boolean, &MDBoolGet<P, &P::GetReadOnly>,
               &MDBoolSet<P, &P::SetReadOnly>)
        .Attributes({cp_store});
    r.Property("writeonly", "{FD1AFB06-190F-48DA-BC45-912CD7AB1747}", Boolean,
               &MDBoolGet<P, &P::GetWriteOnly>, &MDBoolSet<P, &P::SetWriteOnly>)
        .Attributes({cp_store});
    r.Property("PropertyID", "{6219EB24-5DF4-4532-AE51-1B9849723340}", String,
               &MDGuidGet<P, &P::GetPropertyID>, &MDGuidSet<P, &P::SetPropertyID>)
        .Attributes({cp_store, cp_NotForCopy});
    r.Property("ConstantName", "{3C0E82E7-0F71-442C-B7D1-553C329428BA}", String,
               &MDAnsiGet<M, &M::GetConstantName>, &MDAnsiSet<M, &M::SetConstantName>)
        .Attributes({cp_store});
    r.Property("ScriptLanguage", "{A335345C-7E49-44EE-B3D9-B3C2060C3073}", WideString,
               &MDWideGet<M, &M::GetScriptLanguage>, &MDWideSet<M, &M::SetScriptLanguage>)
        .Attributes({cp_store});
    r.Property("GetScriptMethod", "{9D4CF20D-A26D-4B45-8E23-2414E8A18C93}", WideString,
               &MDWideGet<P, &P::GetGetScriptMethod>, &MDWideSet<P, &P::SetGetScriptMethod>)
        .Attributes({cp_store});
    r.Property("SetScriptMethod", "{CACB628E-F63C-4CB1-90CB-9BBBDC1CEF93}", WideString,
               &MDWideGet<P, &P::GetSetScriptMethod>, &MDWideSet<P, &P::SetSetScriptMethod>)
        .Attributes({cp_store});
    r.Property("Description", "{FA1C2930-464D-4825-ACE3-C07D6ECDBEE7}", WideString,
               &MDWideGet<M, &M::GetDescription>, &MDWideSet<M, &M::SetDescription>)
        .Attributes({cp_store});
    r.Property("Notes", "{E9AE33C5-24FB-4E17-80B3-530F89C21C4E}", WideString, &MDWideGet<M, &M::GetNotes>,
               &MDWideSet<M, &M::SetNotes>)
        .Attributes({cp_store});
    r.Property("DefaultValue", "{A8DD7206-1BE3-44E8-A1CC-28A15C0C1FC6}", WideString,
               &MDWideGet<P, &P::GetDefaultValue>, &MDWideSet<P, &P::SetDefaultValue>)
        .Attributes({cp_store});
    r.Property("External", "{C1F050ED-6564-4C76-B0E2-39B3DBED4844}", Boolean, &MDBoolGet<M, &M::GetExternal>,
               &MDBoolSet<M, &M::SetExternal>)
        .Caption("External")
        .Attributes({cp_store});
    r.Property("Caption", "{6773DDCE-0C28-4BA7-B3FB-2BD4291AC8D3}", WideString, &MDWideGet<P, &P::GetCaption>,
               &MDWideSet<P, &P::SetCaption>)
        .Caption("Caption")
        .Attributes({cp_store, cp_editable});
    r.Property("DataType", "{7D2E3DAA-C1B5-48F6-BAFE-EEC7E98DCD38}", Dispatch,
               &MDDataTypeGet<P, &P::GetDataType>, &MDDataTypeSet<P, &P::SetDataType>)
        .Caption("Data Type")
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned});
    r.Property("Attributes", "{8532824B-B231-44C0-B085-D9A0B6EE8593}", Dispatch,
               &MDListGet<M, &M::GetAttributes>)
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned});
}

// ---- TMDMethod --------------------------------------------------------------------------------------

TMDMethod::TMDMethod(IQuilBase* owner, const QByteArray& scriptClassName) : TMDMember(owner, scriptClassName)
{
    FParams = NewMDList(FOwnedLists.get(), QStringLiteral("Params"));
    FMethodID = com::CreateGuid();
}

void* TMDMethod::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDScriptImplementation, IMDMethod>(this, iid)) return p;
    return TMDMember::GetInterface(iid);
}

com::Ptr<IQuilBase> TMDMethod::CreateNewObjectByFactory(std::int32_t objectType,
                                                        const QByteArray& factoryName, bool temp, bool init)
{
    if (objectType != MDObjectType::MethodParam) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TMDMethodParam>(), temp, init, factoryName);
}

QString TMDMethod::GenerateNameInRoot(IQuilBase* object)
{
    if (!object || object->GetObjectType() != MDObjectType::MethodParam) return QString();
    return QStringLiteral("Param%1").arg(++FParamNameCounter);
}

void TMDMethod::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    const std::int32_t type = object ? object->GetObjectType() : flag;
    if (object && type == kMDToDoType) FToDoItems->Remove(object);
    if (type == MDObjectType::DataType) PutMDSlot(FNotOwnedObjects.get(), 0, nullptr);
    // An attribute leaves the list too, as it does a property's.
    if (object && type == MDObjectType::Attribute) FAttributes->Remove(object);
}

void TMDMethod::InitNewObject()
{
    TMDMember::InitNewObject();
    FMethodID = com::CreateGuid();
    FExternal = true;
}

void TMDMethod::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (object->GetObjectType() == MDObjectType::MethodParam) FParams->Add(object);
    RegisterInMDModel(object);
}

void TMDMethod::ConsolidateReferences()
{
    FParamNameCounter = MDHighestSuffix(FParams.get(), QStringLiteral("Param"));
    TMDMember::ConsolidateReferences();
}

void TMDMethod::GetScriptImplementation(std::int32_t kind, TMDScriptImplementation& record)
{
    if (kind != 0) return;
    SplitScriptImplementation(FGetMethod, record);
    record.Params = FParams;
}

com::Ptr<IMDDataType> TMDMethod::GetResultDataType()
{
    return MemberDataType();
}

void TMDMethod::SetResultDataType(IMDDataType* value)
{
    SetMemberDataType(value);
}

QString TMDMethod::GetParamsText()
{
    QStringList items;
    for (int i = 0; i < FParams->GetCount(); ++i)
        if (const auto param = com::Query<IMDMethodParam>(FParams->Get(i)))
            items << param->GetName() + QLatin1Char(':') + rtl::FromAnsi(param->GetDataTypeName());
    return items.join(QStringLiteral(",\r\n"));
}

QByteArray TMDMethod::GetResultDataTypeConstantName()
{
    return MDDataTypeConstantName(GetResultDataType().get());
}

void TMDMethodFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using T = IMDMethod;
    using M = IMDMember;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDMethodFactory"));
    r.Property("MethodID", "{8AC022F7-4074-4D83-988C-CE27CEA50AEB}", String, &MDGuidGet<T, &T::GetMethodID>,
               &MDGuidSet<T, &T::SetMethodID>)
        .Attributes({cp_store, cp_NotForCopy});
    r.Property("ConstantName", "{FA51854A-A375-46D9-B5D0-FBDF1D7F49F8}", String,
               &MDAnsiGet<M, &M::GetConstantName>, &MDAnsiSet<M, &M::SetConstantName>)
        .Attributes({cp_store});
    r.Property("GetMethod", "{D1E3956E-358D-44A6-B44A-7E61561F61C7}", WideString,
               &MDWideGet<T, &T::GetGetMethod>, &MDWideSet<T, &T::SetGetMethod>)
        .Attributes({cp_store});
    r.Property("ScriptLanguage", "{DE723D38-176E-424D-AD50-07C4BEB99541}", WideString,
               &MDWideGet<M, &M::GetScriptLanguage>, &MDWideSet<M, &M::SetScriptLanguage>)
        .Attributes({cp_store});
    r.Property("Description", "{974A2FF0-DF10-498D-9B1B-E23F52A1C8B1}", WideString,
               &MDWideGet<M, &M::GetDescription>, &MDWideSet<M, &M::SetDescription>)
        .Attributes({cp_store});
    r.Property("Notes", "{20C6E99F-9AD3-4A62-9497-A5526EF0D195}", WideString, &MDWideGet<M, &M::GetNotes>,
               &MDWideSet<M, &M::SetNotes>)
        .Attributes({cp_store});
    r.Property("QuilPackageID", "{0EE002F9-EFB5-499E-B2C9-F21E05A7DAA7}", String,
               &MDGuidGet<M, &M::GetQuilPackageID>, &MDGuidSet<M, &M::SetQuilPackageID>)
        .Attributes({cp_store});
    r.Property("External", "{2F9C69F5-DB73-4FCA-8935-F5F957C0FEEC}", Boolean, &MDBoolGet<M, &M::GetExternal>,
               &MDBoolSet<M, &M::SetExternal>)
        .Attributes({cp_store});
    r.Property("Params", "{C5B04C39-7887-4286-826A-B0B924A8DC3D}", Dispatch, &MDListGet<T, &T::GetParams>)
        .ReadOnly()
        .Attributes({cp_store, cp_list});
    r.Property("ResultDataType", "{A8BD6236-2825-46E2-B57F-B32B04B478D6}", Dispatch,
               &MDDataTypeGet<T, &T::GetResultDataType>, &MDDataTypeSet<T, &T::SetResultDataType>)
        .Caption("Result Data Type")
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned});
    r.Property("Attributes", "{08D8F78D-8E18-44BC-97CE-7F27466F65E4}", Dispatch,
               &MDListGet<M, &M::GetAttributes>)
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned});
}

// ---- TMDMethodParam ---------------------------------------------------------------------------------

TMDMethodParam::TMDMethodParam(IQuilBase* owner, const QByteArray& scriptClassName)
    : TMDBase(owner, scriptClassName)
{
    FMethodParamID = com::CreateGuid();
    PutMDSlot(FNotOwnedObjects.get(), 0, nullptr);
}

void* TMDMethodParam::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDMethodParam>(this, iid)) return p;
    return TMDBase::GetInterface(iid);
}

void TMDMethodParam::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t)
{
    if (object && object->GetObjectType() == MDObjectType::DataType)
        PutMDSlot(FNotOwnedObjects.get(), 0, object);
}

void TMDMethodParam::DoRemoveObjectLink(IQuilBase* object, const QByteArray&, std::int32_t flag)
{
    const std::int32_t type = object ? object->GetObjectType() : flag;
    if (type == MDObjectType::DataType) PutMDSlot(FNotOwnedObjects.get(), 0, nullptr);
}

com::Ptr<IMDDataType> TMDMethodParam::GetDataType()
{
    return com::Query<IMDDataType>(MDSlot(FNotOwnedObjects.get(), 0));
}

void TMDMethodParam::SetDataType(IMDDataType* value)
{
    PutMDSlot(FNotOwnedObjects.get(), 0, value);
}

QByteArray TMDMethodParam::GetDataTypeName()
{
    return MDDataTypeName(GetDataType().get());
}

QByteArray TMDMethodParam::GetDataTypeConstantName()
{
    return MDDataTypeConstantName(GetDataType().get());
}

void TMDMethodParamFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using T = IMDMethodParam;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDMethodParamFactory"));
    r.Property("MethodParamID", "{AFE586EC-182E-49FB-A739-E50E1FE07E44}", String,
               &MDGuidGet<T, &T::GetMethodParamID>, &MDGuidSet<T, &T::SetMethodParamID>)
        .Attributes({cp_store, cp_NotForCopy});
    r.Property("DataType", "{252FBD48-6586-4F10-A920-9290F38FEC6D}", Dispatch,
               &MDDataTypeGet<T, &T::GetDataType>, &MDDataTypeSet<T, &T::SetDataType>)
        .Caption("Data Type")
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned});
}

#include "scripting/QuilAOMemberWrapper.h"

#include "core/GuidTools.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "scripting/AttributeList.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAOExtInvokeMemberWrapper.h"
#include "scripting/QuilAOParamDefWrapper.h"

namespace {

// The runnable script code of a source: nil when there is none or it names no function.
com::Ptr<IQuilAOExternalSource> Runnable(IExternalSource* source)
{
    com::Ptr<IQuilAOExternalSource> runnable = com::Query<IQuilAOExternalSource>(source);
    return runnable && !runnable->GetFunctionName().isEmpty() ? runnable : nullptr;
}

// --- TQuilAOMemberWrapperFactory ---

TQuilAOMemberWrapper& MemberWrapper(TQuilAO* object)
{
    return CheckedCast<TQuilAOMemberWrapper>(object);
}

void UnRegisterHandler(TQuilAOFactory*, rScriptingParams& call)
{
    MemberWrapper(call.Object).UnRegister();
}

void MemberIdGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOStringValue(com::GuidToString(MemberWrapper(object).GetId()));
}

void MemberIdSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    MemberWrapper(object).SetId(StrToGUIDDef(rtl::ToAnsi(QuilAOVariantText(value))));
}

void MemberNameGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOStringValue(MemberWrapper(object).GetName());
}

void MemberNameSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    MemberWrapper(object).SetName(QuilAOVariantText(value));
}

// --- TQuilAOPropertyWrapperFactory ---

TQuilAOPropertyWrapper& PropertyWrapper(TQuilAO* object)
{
    return CheckedCast<TQuilAOPropertyWrapper>(object);
}

void GetValueHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    const com::Ptr<IQuilAOProperty> property = PropertyWrapper(call.Object).Property();
    if (!property->GetIsDynamic())
        throw QuilAO_Exception(
            QStringLiteral("Function 'GetValue' can be called only on dynamic variables!"));
    const com::Ptr<IQuilAO> instance = com::Query<IQuilAO>(call.Params[0].DispatchValue);
    if (!instance) throw rtl::EIntfCastError();
    instance->GetDynamicValueByDynamicIndex(property->GetDynamicIndex(), result);
}

void IsAttributeSetHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOBooleanValue(PropertyWrapper(call.Object).IsAttributeSet(call.Params[0].IntValue));
}

void AttributesGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOVariant();
    value.Type = QuilAOType::List;
    value.ListValue = com::Ptr<IQuilInterfacedList>(PropertyWrapper(object).GetAttributes());
}

void CaptionGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue(PropertyWrapper(object).GetCaption());
}

void CaptionSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    PropertyWrapper(object).SetCaption(QuilAOVariantText(value));
}

void DataTypeGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    QByteArray name;
    QuilAODataTypeName(PropertyWrapper(object).Property()->GetDataType(), name);
    value = QuilAOStringValue(rtl::FromAnsi(name));
}

void DataTypeSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    const std::uint8_t code = QuilAODataTypeFromName(QuilAOVariantText(value));
    RequiredInterface<_IQuilAOProperty>(PropertyWrapper(object).GetWrapped())->SetDataType(code);
}

void DefaultValueGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOVariant();
    VariantToQuilAOVariant(PropertyWrapper(object).GetDefaultValue(), value);
}

void DefaultValueSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    VARIANT variant;
    QuilAOVariantToVariant(value, variant);
    PropertyWrapper(object).SetDefaultValue(variant);
}

// --- TQuilAOExtPropertyWrapperFactory ---

TQuilAOExtPropertyWrapper& ExtPropertyWrapper(TQuilAO* object)
{
    return CheckedCast<TQuilAOExtPropertyWrapper>(object);
}

void TemplateLinksIdGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOStringValue(com::GuidToString(ExtPropertyWrapper(object).GetTemplateLinksId()));
}

void TemplateLinksIdSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    ExtPropertyWrapper(object).SetTemplateLinksId(StrToGUIDDef(rtl::ToAnsi(QuilAOVariantText(value))));
}

void GetMethodGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = WrapperValue(ExtPropertyWrapper(object).GetGetterSource().get());
}

void GetMethodSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    ExtPropertyWrapper(object).SetGetterSource(WrappedFromValue<IExternalSource>(value).get());
}

void SetMethodGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = WrapperValue(ExtPropertyWrapper(object).GetSetterSource().get());
}

void SetMethodSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    ExtPropertyWrapper(object).SetSetterSource(WrappedFromValue<IExternalSource>(value).get());
}

// --- makers by class name ---

template <class W> com::Ptr<IDispatch> MakeWrapper(IUnknown* wrapped, TQuilAO*)
{
    return com::Ptr<IDispatch>(CreateWithProxy<W>(wrapped).get());
}

template <class W> com::Ptr<IDispatch> MakePropertyWrapper(IUnknown* wrapped, TQuilAO* instance)
{
    return com::Ptr<IDispatch>(CreateWithProxy<W>(wrapped, instance).get());
}

} // namespace

QuilAOVariant WrapperValue(IUnknown* definition)
{
    return QuilAODispatchValue(com::Query<IDispatch>(definition).get());
}

void RegisterMemberWrapperClasses()
{
    RegisterQuilAOWrapperClass(QStringLiteral("TQuilAOPropertyWrapper"),
                               &MakePropertyWrapper<TQuilAOPropertyWrapper>);
    RegisterQuilAOWrapperClass(QStringLiteral("TQuilAOExtPropertyWrapper"),
                               &MakePropertyWrapper<TQuilAOExtPropertyWrapper>);
    RegisterQuilAOWrapperClass(QStringLiteral("TQuilAOExtFunctionWrapper"),
                               &MakeWrapper<TQuilAOExtFunctionWrapper>);
    RegisterQuilAOWrapperClass(QStringLiteral("TQuilAOExtProcedureWrapper"),
                               &MakeWrapper<TQuilAOExtProcedureWrapper>);
    RegisterQuilAOWrapperClass(QStringLiteral("TQuilAOParamDefWrapper"),
                               &MakeWrapper<TQuilAOParamDefWrapper>);
}

// --- TQuilAOMemberWrapper ---

const TQuilAOFactoryClass* TQuilAOMemberWrapper::GetQuilAOFactoryClass() const
{
    return &TQuilAOMemberWrapperFactory::StaticClass();
}

void* TQuilAOMemberWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilBaseCore, IQuilAOMemberWrapper>(this, iid)) return p;
    return TQuilAOSerializableWrapper::GetInterface(iid);
}

GUID TQuilAOMemberWrapper::GetId()
{
    const com::Ptr<IQuilAOMember> member = GetMember();
    return member ? member->GetId() : GUID();
}

void TQuilAOMemberWrapper::SetId(const GUID& id)
{
    RequiredInterface<IQuilAOMember>(FWrapped)->SetId(id);
}

QString TQuilAOMemberWrapper::GetName()
{
    const com::Ptr<IQuilAOMember> member = GetMember();
    return member ? member->GetName() : QString();
}

void TQuilAOMemberWrapper::SetName(const QString& name)
{
    RequiredInterface<IQuilAOMember>(FWrapped)->SetName(name);
}

std::int32_t TQuilAOMemberWrapper::GetKind()
{
    const com::Ptr<IQuilAOMember> member = GetMember();
    return member ? member->GetKind() : 0;
}

void TQuilAOMemberWrapper::SetInherited(bool inherited)
{
    RequiredInterface<_IQuilAOMember>(FWrapped)->SetInherited(inherited);
}

// --- TQuilAOPropertyWrapper ---

const TQuilAOFactoryClass* TQuilAOPropertyWrapper::GetQuilAOFactoryClass() const
{
    return &TQuilAOPropertyWrapperFactory::StaticClass();
}

void* TQuilAOPropertyWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOPropertyDefWrapper>(this, iid)) return p;
    return TQuilAOMemberWrapper::GetInterface(iid);
}

com::Ptr<IDispatch> TQuilAOPropertyWrapper::GetParentDispatch()
{
    return Instance ? Instance->GetDispatch() : nullptr;
}

com::Ptr<IQuilAOProperty> TQuilAOPropertyWrapper::Property() const
{
    return RequiredInterface<IQuilAOProperty>(FWrapped);
}

bool TQuilAOPropertyWrapper::IsAttributeSet(std::int32_t code)
{
    return Property()->HasAttribute(code);
}

com::Ptr<IInterfacedIntegerList> TQuilAOPropertyWrapper::GetAttributes()
{
    return com::Ptr<IInterfacedIntegerList>(
        Create<TAttributeList>(RequiredInterface<_IPropertyAttributes>(FWrapped).get()).get());
}

void TQuilAOPropertyWrapper::SetCaption(const QString&)
{
    // A native property's caption is part of its registration.
    throw EInvalidCast();
}

QString TQuilAOPropertyWrapper::GetCaption()
{
    return Property()->GetCaption();
}

void TQuilAOPropertyWrapper::SetDefaultValue(const VARIANT& value)
{
    Property()->SetDefaultValue(value);
}

VARIANT TQuilAOPropertyWrapper::GetDefaultValue()
{
    return Property()->GetDefaultValue();
}

// --- TQuilAOExtPropertyWrapper ---

const TQuilAOFactoryClass* TQuilAOExtPropertyWrapper::GetQuilAOFactoryClass() const
{
    return &TQuilAOExtPropertyWrapperFactory::StaticClass();
}

void* TQuilAOExtPropertyWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOExtPropertyWrapper, IQuilAOExtMemberWrapper>(this, iid)) return p;
    return TQuilAOPropertyWrapper::GetInterface(iid);
}

void TQuilAOExtPropertyWrapper::SetCaption(const QString& caption)
{
    RequiredInterface<_IQuilAOExtProperty>(FWrapped)->SetCaption(caption);
}

com::Ptr<IExternalSource> TQuilAOExtPropertyWrapper::GetGetterSource()
{
    return RequiredInterface<IQuilAOExtProperty>(FWrapped)->GetGetterSource();
}

void TQuilAOExtPropertyWrapper::SetGetterSource(IExternalSource* source)
{
    RequiredInterface<_IQuilAOExtProperty>(FWrapped)->SetGetterSource(source);
}

com::Ptr<IExternalSource> TQuilAOExtPropertyWrapper::GetSetterSource()
{
    return RequiredInterface<IQuilAOExtProperty>(FWrapped)->GetSetterSource();
}

void TQuilAOExtPropertyWrapper::SetSetterSource(IExternalSource* source)
{
    RequiredInterface<_IQuilAOExtProperty>(FWrapped)->SetSetterSource(source);
}

void TQuilAOExtPropertyWrapper::SetTemplateLinksId(const GUID& id)
{
    RequiredInterface<IQuilAOExtProperty>(FWrapped)->SetReferenceId(id);
}

GUID TQuilAOExtPropertyWrapper::GetTemplateLinksId()
{
    return RequiredInterface<IQuilAOExtProperty>(FWrapped)->GetReferenceId();
}

com::Ptr<IUnknown> TQuilAOExtPropertyWrapper::GetPackage()
{
    return RequiredInterface<IQuilAOExtMemberOwner>(FWrapped)->GetPackage();
}

void TQuilAOExtPropertyWrapper::SetPackage(IUnknown* package)
{
    RequiredInterface<_IQuilAOExtMemberOwner>(FWrapped)->SetPackage(package);
}

void TQuilAOExtPropertyWrapper::RunGetter(QuilAOVariant& value)
{
    const com::Ptr<IQuilAOExternalSource> getter = Runnable(GetGetterSource().get());
    if (!getter) return;
    VARIANT result;
    DISPPARAMS none;
    getter->Execute(GetParentDispatch().get(), 0, result, none);
    VariantToQuilAOVariant(result, value);
}

void TQuilAOExtPropertyWrapper::RunSetter(const QuilAOVariant& value)
{
    const com::Ptr<IQuilAOExternalSource> setter = Runnable(GetSetterSource().get());
    if (!setter) return;
    VARIANT argument;
    QuilAOVariantToArg(value, argument);
    DISPPARAMS arguments;
    arguments.rgvarg = &argument;
    arguments.cArgs = 1;
    VARIANT result;
    setter->Execute(GetParentDispatch().get(), 0, result, arguments);
}

// --- factories ---

void TQuilAOMemberWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Procedure("UnRegister", "{EE919963-95A5-4877-BFD0-857A2AD8525D}", &UnRegisterHandler);
    r.Property("Id", "{8AE4AA0A-4EF3-42D7-BBDE-0358551F8375}", String, &MemberIdGetter, &MemberIdSetter)
        .ReadOnly()
        .Attributes({1});
    r.Property("Name", "{1D62ADCE-66E7-4372-81E2-E75E8BD8517F}", String, &MemberNameGetter, &MemberNameSetter)
        .Attributes({1});
}

void TQuilAOPropertyWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("IQuilAOPropertyWrapper"));
    r.Function("GetValue", "{1BC91F5E-A208-423A-A75D-0C80EA114B89}", &GetValueHandler)
        .Param("Instance", Dispatch);
    // The registered id is not GUID text; the registrar makes it the text's name-based GUID.
    r.Function("IsAttributeSet", "{338D43DE-7F4B-4067-B05F-D7572715VUZ1}", &IsAttributeSetHandler)
        .Param("AttributeNo", Integer);
    r.Property("Attributes", "{51C26544-73B5-467D-8747-C23A36BF665B}", List, &AttributesGetter)
        .ReadOnly()
        .Attributes({1});
    r.Property("Caption", "{4F9BC7BE-9472-4F7F-B3A8-DE05CEEEC1A1}", WideString, &CaptionGetter,
               &CaptionSetter)
        .Attributes({1});
    r.Property("DataType", "{86011A0E-5C26-4317-A784-43C6774B5E68}", String, &DataTypeGetter, &DataTypeSetter)
        .Attributes({1});
    r.Property("DefaultValue", "{03BFFF38-2383-46BA-955F-F9E2958B057F}", Variant, &DefaultValueGetter,
               &DefaultValueSetter)
        .Attributes({1});
}

void TQuilAOExtPropertyWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("TemplateLinksId", "{27DC8621-2EC5-4993-846F-F35B666F969E}", String, &TemplateLinksIdGetter,
               &TemplateLinksIdSetter)
        .Caption("Template Links Id")
        .Attributes({1});
    r.Property("GetMethod", "{435A00F5-6B7C-416A-B461-D8F4C35FC7C3}", Dispatch, &GetMethodGetter,
               &GetMethodSetter)
        .Caption("Get Method")
        .Attributes({1});
    r.Property("SetMethod", "{7C358AF4-2054-486B-A51E-717D8F9B0C03}", Dispatch, &SetMethodGetter,
               &SetMethodSetter)
        .Caption("Set Method")
        .Attributes({1});
}

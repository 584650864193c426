#include "physical/PERDataType.h"

#include "physical/PERMembers.h"

using namespace permembers;

TPERDataType::TPERDataType(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERDataTypeParamsImpl<TBase>(owner, scriptClassName)
{
    // The place of the conversion entry.
    FOwnedObjects->Add(nullptr);
}

void* TPERDataType::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERDataTypeCommonParams, ICaptionSupport, IPERDataType>(this, iid))
        return p;
    return TPERDataTypeParamsImpl<TBase>::GetInterface(iid);
}

HRESULT TPERDataType::ObjQueryInterface(const IID& iid, void** object)
{
    if (iid != IID_OF(IConversionDataType))
        return TPERDataTypeParamsImpl<TBase>::ObjQueryInterface(iid, object);
    if (!object) return E_POINTER;
    *object = nullptr;
    const auto entry = GetConversionDataType();
    return entry ? entry->QueryInterface(iid, object) : E_NOINTERFACE;
}

QString TPERDataType::GetDataTypeAsText(IPERDataTypeProvider* provider, std::int32_t)
{
    if (!provider) return FormatDataTypePattern(GetName(), QString(), QString());
    const QString param2 = provider->GetDataTypeParamByIndex(1);
    const QString param1 = provider->GetDataTypeParamByIndex(0);
    return FormatDataTypePattern(GetName(), param1, param2);
}

QString TPERDataType::FormatDataTypeText(const QString& param1, const QString& param2)
{
    return FormatDataTypePattern(GetName(), param1, param2);
}

com::Ptr<IConversionDataType> TPERDataType::GetConversionDataType()
{
    const auto owned = com::Query<IInterfaceList>(FOwnedObjects);
    return owned && owned->GetCount() > 0 ? com::Query<IConversionDataType>(owned->Get(0)) : nullptr;
}

void TPERDataType::SetConversionDataType(IConversionDataType* entry)
{
    if (const auto owned = com::Query<IInterfaceList>(FOwnedObjects)) owned->Put(0, entry);
}

com::Ptr<IPERDataType> TPERDataType::GetFkMigrateDataType()
{
    if (!HasFkMigrate()) return com::Ptr<IPERDataType>(static_cast<IPERDataType*>(this));
    const auto definition = com::Query<IPERDatabaseDef>(GetOwner());
    const auto types = definition ? definition->GetDataTypes() : nullptr;
    return types ? com::Query<IPERDataType>(types->GetById(FFkMigrate)) : nullptr;
}

void TPERDataType::InitNewObject()
{
    TPERDataTypeParamsImpl<TBase>::InitNewObject();
    const auto entry = CreateObjectOfClass(BaseClassOf<TConversionDataType>(), false, true, QByteArray());
    SetConversionDataType(com::Query<IConversionDataType>(entry).get());
}

com::Ptr<IQuilBase> TPERDataType::CreateNewObjectByFactory(std::int32_t objectType,
                                                           const QByteArray& factoryName, bool temp,
                                                           bool init)
{
    if (objectType != ConversionObjectType::ConversionDataType) RaiseCannotCreateInternal(objectType);
    return CreateObjectOfClass(BaseClassOf<TConversionDataType>(), temp, init, factoryName);
}

void TPERDataType::AddChildToList(IQuilBase* object)
{
    if (const auto entry = com::Query<IConversionDataType>(object))
        SetConversionDataType(entry.get());
    else
        TPERDataTypeParamsImpl<TBase>::AddChildToList(object);
}

void TPERDataType::ConsolidateReferences()
{
    TPERDataTypeParamsImpl<TBase>::ConsolidateReferences();
    if (const auto entry = com::Query<IQuilBaseSerializableExtended>(GetConversionDataType()))
        entry->ConsolidateReferences();
}

void TPERDataTypeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using T = IPERDataType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Data Type"));
    r.Function("GetDataTypeAsText", "{C4DA5993-C7DC-4739-9328-29ACCBBB99D5}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto provider = ArgAs<IPERDataTypeProvider>(call.Params[0]);
                   result = QuilAOWideStringValue(
                       FaceOf<IPERDataTypeCommonParams>(call.Object)->GetDataTypeAsText(provider.get(), 0));
               })
        .Param("ADataTypeProvider", Dispatch);
    const std::initializer_list<std::int32_t> stored = {1, 43};
    RegisterParamProperty(r, "Param1Name", "{DC9FCA7C-8541-469F-A78D-4FC8C7ADDE16}", "1st Parameter Name",
                          stored);
    RegisterParamProperty(r, "Param1Max", "{2A9CFB63-D101-49EB-B3AF-66CCDF9057F2}",
                          "1st Parameter Upper Bound", stored);
    RegisterParamProperty(r, "Param1Min", "{E645A527-4DAD-44E0-BF09-F4FE177A446F}",
                          "1st Parameter Lower Bound", stored);
    RegisterParamProperty(r, "Param2Name", "{B65742F1-CD02-4B87-8C33-FFE029CC7214}", "2nd Parameter Name",
                          stored);
    RegisterParamProperty(r, "Param2Max", "{29E6601D-B0EC-43F0-A570-D8FAA6FB1B19}",
                          "2nd Parameter Upper Bound", stored);
    RegisterParamProperty(r, "Param2Min", "{66904064-87FB-4801-8D27-87D8D97EBC2F}",
                          "2nd Parameter Lower Bound", stored);
    RegisterParamProperty(r, "Param1Default", "{6A0BC96B-EC15-4C84-96A4-D826AF8BF89D}",
                          "1st Parameter Default", stored);
    RegisterParamProperty(r, "Param2Default", "{0F95B14F-F592-42E7-9E3E-385ADD055373}",
                          "2nd Parameter Default", stored);
    r.Property("Caption", "{F78EEBB2-3E65-4098-97E8-8D4214923C10}", WideString, &GetText<T, &T::GetCaption>,
               &SetText<T, &T::SetCaption>)
        .Caption("Caption")
        .Attributes(stored);
    RegisterParamProperty(r, "DontCheckParams", "{17FBE19D-D72F-4DBD-B6FB-A7F3B7D6EADD}",
                          "Do Not Check Params", stored);
    r.Property(
         "FkMigrate", "{3A5F4BBB-81C1-4F6C-B4B6-9F33914EC8FC}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(com::GuidToString(FaceOf<T>(object)->GetFkMigrateId()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<T>(object)->SetFkMigrateId(GuidOfText(QuilAOVariantText(value)));
         })
        .Caption("Fk Migrate")
        .Attributes(stored);
    r.Property("FkMigrateParam1", "{36619E1A-624E-4B38-A304-AC371032E943}", WideString,
               &GetText<T, &T::GetFkMigrateParam1>, &SetText<T, &T::SetFkMigrateParam1>)
        .Caption("Fk Migrate Param1")
        .Attributes(stored);
    r.Property("FkMigrateParam2", "{A47635A2-5BEF-4AD6-9707-C9712A1DF320}", WideString,
               &GetText<T, &T::GetFkMigrateParam2>, &SetText<T, &T::SetFkMigrateParam2>)
        .Caption("Fk Migrate Param2")
        .Attributes(stored);
    RegisterParamProperty(r, "Param1ExternalEditor", "{E5535761-1B1B-4FD3-B5A7-9079AA7B5424}",
                          "Param1 External Editor", stored);
    RegisterParamProperty(r, "Param2ExternalEditor", "{F1E7C459-FEFC-48B0-A556-927725A2A303}",
                          "Param2 External Editor", stored);
    r.Property(
         "ConversionIdentifier", "{A470A458-3D17-4498-8EDB-1C60B38003A5}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<T>(object)->GetConversionDataType());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<T>(object)->SetConversionDataType(ArgAs<IConversionDataType>(value).get());
         })
        .Caption("Conversion Identifier")
        .Attributes(stored);
}

#include "logical/LERDataType.h"

#include "logical/LERMembers.h"
#include "logical/LERServices.h"
#include "model/BaseClassesException.h"

using namespace lermembers;

namespace {

// Script class "ConversionDataType": the conversion entry a data type owns while the conversion
// rules have registered no class of their own.
class TLERConversionEntryFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TLERConversionEntryFactory, TBaseFactory, "ConversionDataType")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Conversion Data Type"));
    }
};

class TLERConversionEntry : public TBase, public virtual IConversionDataType {
public:
    using TBase::TBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERConversionEntryFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERConversionEntry); }
    std::int32_t GetObjectType() override { return LERObjectType::ConversionDataType; }
    QString GetObjectTypeName() override { return QStringLiteral("Conversion Data Type"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IConversionDataType>(this, iid)) return p;
        return TBase::GetInterface(iid);
    }
};

const TBaseClass& ConversionEntryClass()
{
    if (const TBaseClass* cls = FindLERObjectClass(LERObjectType::ConversionDataType)) return *cls;
    return BaseClassOf<TLERConversionEntry>();
}

TLERDataType* DataTypeOf(TQuilAO* object)
{
    return &CheckedCast<TLERDataType>(object);
}

using TIntGetter = std::int32_t (TLERDataType::*)();
using TIntSetter = void (TLERDataType::*)(std::int32_t);
using TTextGetter = QString (TLERDataType::*)();
using TTextSetter = void (TLERDataType::*)(const QString&);

template <TIntGetter Get> void GetIntValue(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOIntegerValue((DataTypeOf(object)->*Get)());
}

template <TIntSetter Set> void SetIntValue(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    std::int32_t number = 0;
    if (IntegerOf(value, number)) (DataTypeOf(object)->*Set)(number);
}

template <TTextGetter Get> void GetTextValue(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue((DataTypeOf(object)->*Get)());
}

template <TTextSetter Set> void SetTextValue(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (DataTypeOf(object)->*Set)(QuilAOVariantText(value));
}

} // namespace

QString DataTypeText(const QString& pattern, IDataTypeParamByIndex* provider)
{
    if (!provider) return pattern;
    QString first;
    QString second;
    provider->GetDataTypeParam(0, first);
    provider->GetDataTypeParam(1, second);
    // One pass over the pattern: a parameter text that holds a placeholder itself stays as it is.
    QString text;
    text.reserve(pattern.size() + first.size() + second.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 2 < pattern.size() &&
            (pattern[i + 1] == u'P' || pattern[i + 1] == u'p')) {
            if (pattern[i + 2] == u'1') {
                text += first;
                i += 2;
                continue;
            }
            if (pattern[i + 2] == u'2') {
                text += second;
                i += 2;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

// ---- TLERDataType -----------------------------------------------------------------------------------

TLERDataType::TLERDataType(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
    // Filing the new child (AddChildToList) puts it into owned slot 0 already.
    const auto entry = CreateObjectOfClass(ConversionEntryClass(), false, true, QByteArray());
    SetConversionIdentifier(com::Query<IConversionDataType>(entry).get());
}

void* TLERDataType::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICaptionSupport, ILERDataType>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

HRESULT TLERDataType::ObjQueryInterface(const IID& iid, void** object)
{
    if (iid != IID_OF(IConversionDataType)) return TBase::ObjQueryInterface(iid, object);
    if (!object) return E_POINTER;
    *object = nullptr;
    const auto entry = GetConversionIdentifier();
    return entry ? entry->QueryInterface(iid, object) : E_NOINTERFACE;
}

com::Ptr<IQuilAOClassDef> TLERDataType::CreateClassDef(const QString& key)
{
    com::Ptr<IQuilAOClassDef> classDef = TBase::CreateClassDef(key);
    if (auto* typed = dynamic_cast<TBaseClassDef*>(classDef.get())) typed->SetObjectType(GetObjectType());
    return classDef;
}

com::Ptr<IConversionDataType> TLERDataType::GetConversionIdentifier()
{
    if (FOwnedObjects->GetCount() == 0) return nullptr;
    return com::Query<IConversionDataType>(com::Query<IInterfaceList>(FOwnedObjects)->Get(0));
}

void TLERDataType::SetConversionIdentifier(IConversionDataType* value)
{
    const auto entries = com::Query<IInterfaceList>(FOwnedObjects);
    if (entries->GetCount() == 0)
        entries->Add(value);
    else
        entries->Put(0, value);
}

com::Ptr<IQuilBase> TLERDataType::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray&, bool,
                                                           bool)
{
    if (objectType != LERObjectType::ConversionDataType) RaiseCannotCreateInternal(objectType);
    return com::Query<IQuilBase>(GetConversionIdentifier());
}

void TLERDataType::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == LERObjectType::ConversionDataType) {
        SetConversionIdentifier(com::Query<IConversionDataType>(object).get());
        return;
    }
    TBase::AddChildToList(object);
}

void TLERDataType::ConsolidateReferences()
{
    TBase::ConsolidateReferences();
    if (const auto entry = com::Query<IQuilBaseSerializableExtended>(GetConversionIdentifier()))
        entry->ConsolidateReferences();
}

QString TLERDataType::GetDataTypeAsText(IDataTypeParamByIndex* provider, std::int32_t)
{
    return DataTypeText(GetName(), provider);
}

void TLERDataTypeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Data Type"));
    r.Function("GetDataTypeAsText", "{250320A3-DD1F-4792-A991-FD432FE0EEC3}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto provider = ArgAs<IDataTypeParamByIndex>(call.Params[0]);
                   result =
                       QuilAOWideStringValue(DataTypeOf(call.Object)->GetDataTypeAsText(provider.get(), 0));
               })
        .Param("ADataTypeProvider", Dispatch);
    RegisterCaption(r, "{21AA1672-20A1-41C8-BE19-7F958CB4E3FF}");
    r.Property("Param1Default", "{5A8DDA47-8918-449E-8415-0C06E97E92BC}", Integer,
               &GetIntValue<&TLERDataType::GetParam1Default>, &SetIntValue<&TLERDataType::SetParam1Default>)
        .Caption("Param 1 Default")
        .Attributes({cp_store});
    r.Property("Param2Default", "{7F522AA2-F320-4919-AE9C-7E0280C4EE15}", Integer,
               &GetIntValue<&TLERDataType::GetParam2Default>, &SetIntValue<&TLERDataType::SetParam2Default>)
        .Caption("Param 2 Default")
        .Attributes({cp_store});
    r.Property("Param1Max", "{05730D85-DAB0-4A54-9987-BE8D76357589}", Integer,
               &GetIntValue<&TLERDataType::GetParam1Max>, &SetIntValue<&TLERDataType::SetParam1Max>)
        .Caption("Param 1 Max")
        .Attributes({cp_store});
    r.Property("Param1Min", "{EF099898-6A22-41CD-831C-F34732326939}", Integer,
               &GetIntValue<&TLERDataType::GetParam1Min>, &SetIntValue<&TLERDataType::SetParam1Min>)
        .Caption("Param 1 Min")
        .Attributes({cp_store});
    r.Property("Param1Name", "{9A06B23A-9B42-4B0C-B55C-0588F1384EAE}", WideString,
               &GetTextValue<&TLERDataType::GetParam1Name>, &SetTextValue<&TLERDataType::SetParam1Name>)
        .Caption("Param 1 Name")
        .Attributes({cp_store});
    r.Property("Param2Max", "{D52A5B53-F165-4962-AED5-1CF614C0CBFE}", Integer,
               &GetIntValue<&TLERDataType::GetParam2Max>, &SetIntValue<&TLERDataType::SetParam2Max>)
        .Caption("Param 2 Max")
        .Attributes({cp_store});
    r.Property("Param2Min", "{F6CE6C1F-D9DD-49A1-AA02-089F4652C94A}", Integer,
               &GetIntValue<&TLERDataType::GetParam2Min>, &SetIntValue<&TLERDataType::SetParam2Min>)
        .Caption("Param 2 Min")
        .Attributes({cp_store});
    r.Property("Param2Name", "{95286547-2E56-450C-8C3F-46C8009561FD}", WideString,
               &GetTextValue<&TLERDataType::GetParam2Name>, &SetTextValue<&TLERDataType::SetParam2Name>)
        .Caption("Param 2 Name")
        .Attributes({cp_store});
    r.Property(
         "ConversionIdentifier", "{CFE2A37B-46B1-4AAB-B934-5D85479C69A4}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(DataTypeOf(object)->GetConversionIdentifier());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             DataTypeOf(object)->SetConversionIdentifier(ArgAs<IConversionDataType>(value).get());
         })
        .Caption("Conversion Identifier")
        .Attributes({cp_store});
}

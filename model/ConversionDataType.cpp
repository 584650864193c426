#include "model/ConversionDataType.h"

#include "model/QuilListOfLists.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAOFactory.h"

#include "platform/com/Dispatch.h"
#include "platform/rtl/CodePage.h"

namespace {

com::Ptr<IQuilList> NewConversionList(const QString& name)
{
    com::Ptr<IQuilList> list(Create<TQuilNamedObjectList>().get());
    list->SetName(name);
    return list;
}

template <class I> com::Ptr<I> ConversionFace(TQuilAO* object)
{
    return RequiredInterface<I>(object);
}

QuilAOVariant ConversionDispatch(IUnknown* object)
{
    return QuilAODispatchValue(com::Query<IDispatch>(object).get());
}

} // namespace

// ---- conversion id -----------------------------------------------------------------------------

void* TConversionID::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IConversionID>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

void TConversionIDFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("ConversionId"));
    r.Property(
         "Code", "{852FB146-5E30-55C7-A1BA-4F9B45A9AB76}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(rtl::FromAnsi(ConversionFace<IConversionID>(object)->GetCode()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ConversionFace<IConversionID>(object)->SetCode(rtl::ToAnsi(QuilAOVariantText(value)));
         })
        .Caption("Code")
        .Attributes({1});
    r.Property(
         "Param1", "{9587E1DE-20F0-5BC8-B018-867AC359A665}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(ConversionFace<IConversionID>(object)->GetParam1());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ConversionFace<IConversionID>(object)->SetParam1(QuilAOVariantText(value));
         })
        .Caption("Parameter 1")
        .Attributes({1});
    r.Property(
         "Param2", "{6D10CFB8-A81A-57EF-B9A6-0DFE89241AB1}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(ConversionFace<IConversionID>(object)->GetParam2());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ConversionFace<IConversionID>(object)->SetParam2(QuilAOVariantText(value));
         })
        .Caption("Parameter 2")
        .Attributes({1});
}

// ---- conversion entry --------------------------------------------------------------------------

TConversionDataType::TConversionDataType(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
    FAlternativeIds = NewConversionList(QStringLiteral("AlternativeIds"));
    FOwnedLists->Add(FAlternativeIds.get());
    FExecuteDbs = NewConversionList(QStringLiteral("ExecuteDbs"));
    FNotOwnedLists->Add(FExecuteDbs.get());
    FOwnedObjects->Add(nullptr);
}

void* TConversionDataType::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IConversionDataType>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IConversionID> TConversionDataType::GetConversionID()
{
    const auto owned = com::Query<IInterfaceList>(FOwnedObjects);
    return owned && owned->GetCount() > 0 ? com::Query<IConversionID>(owned->Get(0)) : nullptr;
}

void TConversionDataType::SetConversionID(IConversionID* id)
{
    if (const auto owned = com::Query<IInterfaceList>(FOwnedObjects)) owned->Put(0, id);
}

void TConversionDataType::InitNewObject()
{
    TBase::InitNewObject();
    const auto id = CreateObjectOfClass(BaseClassOf<TConversionID>(), false, true, QByteArray());
    SetConversionID(com::Query<IConversionID>(id).get());
}

com::Ptr<IQuilBase> TConversionDataType::CreateNewObjectByFactory(std::int32_t objectType,
                                                                  const QByteArray& factoryName, bool temp,
                                                                  bool init)
{
    if (objectType != ConversionObjectType::ConversionID) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TConversionID>(), temp, init, factoryName);
}

void TConversionDataType::AddChildToList(IQuilBase* object)
{
    const auto id = com::Query<IConversionID>(object);
    if (!id) {
        TBase::AddChildToList(object);
        return;
    }
    const auto current = GetConversionID();
    if (!current) {
        SetConversionID(id.get());
        return;
    }
    if (com::Identity(current.get()) == com::Identity(id.get())) return;
    if (!current->GetCode().isEmpty() && current->GetCode() != id->GetCode()) FAlternativeIds->Add(object);
}

void TConversionDataType::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    TBase::LinkObject(object, name, flags);
    if (object && object->GetObjectType() == ConversionObjectType::DatabaseType) FExecuteDbs->Add(object);
}

void TConversionDataType::UnlinkObject(IQuilBase* object)
{
    TBase::UnlinkObject(object);
    if (object && object->GetObjectType() == ConversionObjectType::DatabaseType) FExecuteDbs->Remove(object);
}

void TConversionDataTypeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("ConversionDataType"));
    r.Property(
         "ConversionID", "{BEBD66FA-0955-57A8-BFBA-EE40AED35FFF}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = ConversionDispatch(ConversionFace<IConversionDataType>(object)->GetConversionID().get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             const auto id = value.DispatchValue ? RequiredInterface<IConversionID>(value.DispatchValue.get())
                                                 : com::Ptr<IConversionID>();
             ConversionFace<IConversionDataType>(object)->SetConversionID(id.get());
         })
        .Caption("Conversion ID")
        .Attributes({1})
        .AllowedFactories({"TConversionIDFactory"});
    r.Property("AlternativeIds", "{C4499248-351C-5FE0-8744-A195A3E0AB18}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = ConversionDispatch(
                       ConversionFace<IConversionDataType>(object)->GetAlternativeIds().get());
               })
        .Caption("Alternative Ids")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TConversionIDFactory"});
    r.Property("ExecuteDBs", "{1C6FEA65-E288-55C1-A5E0-823863FA9972}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value =
                       ConversionDispatch(ConversionFace<IConversionDataType>(object)->GetExecuteDbs().get());
               })
        .Caption("Execute DB Script")
        .ReadOnly()
        .Attributes({1, 2, 4})
        .AllowedFactories({"TDatabaseTypeFactory"});
}

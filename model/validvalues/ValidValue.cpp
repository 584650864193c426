#include "model/validvalues/ValidValue.h"

#include "core/QuilInterfaceList.h"
#include "model/ModelBaseServices.h"
#include "model/QuilListOfLists.h"
#include "model/validvalues/ValidValueEnumerationItem.h"
#include "model/validvalues/ValidValueRange.h"
#include "scripting/InvalidCast.h"

namespace {

IValidValue* ValueOf(TQuilAO* object)
{
    return &CheckedCast<IValidValue>(object);
}

QuilAOVariant DispatchValueOf(IUnknown* object)
{
    return QuilAODispatchValue(com::Query<IDispatch>(object).get());
}

// Copies source's stored properties into target while target is out of the model's index, so the
// index sees the new name.
void AssignIndexed(IQuilBase* owner, IQuilBase* target, IQuilBase* source)
{
    const auto editable = com::Query<IQuilBaseEditable>(target);
    if (!editable || !source) return;
    IndexInModel(owner, target, false);
    editable->AssignProperties(source);
    IndexInModel(owner, target, true);
}

} // namespace

void IndexInModel(IQuilBase* owner, IQuilBase* child, bool index)
{
    if (!owner || !child) return;
    const auto model = com::Query<IModel>(owner->GetRoot());
    if (!model) return;
    if (index)
        model->RegisterObject(child);
    else
        model->UnregisterObject(child);
}

void KeepInList(IQuilList* list, IQuilBase* child)
{
    if (list && child && list->IndexOfId(child->GetId()) < 0) list->Add(child);
}

// ---- TValidValue --------------------------------------------------------------------------------

TValidValue::TValidValue(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelObject(owner, scriptClassName)
{
    // Slot 0 is the range's, also while there is none.
    FOwnedObjects->Add(nullptr);
    FEnumeration = com::Ptr<IQuilList>(Create<TQuilNamedObjectList>().get());
    FEnumeration->SetName(QStringLiteral("Enumeration"));
    FOwnedLists->Add(FEnumeration.get());
}

void* TValidValue::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IValidValue>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

com::Ptr<IValidValueRange> TValidValue::GetRange()
{
    const auto entries = com::Query<IInterfaceList>(FOwnedObjects);
    if (!entries || entries->GetCount() == 0) return nullptr;
    return com::Query<IValidValueRange>(entries->Get(0));
}

void TValidValue::SetRange(IValidValueRange* range)
{
    const auto entries = com::Query<IInterfaceList>(FOwnedObjects);
    if (!entries) return;
    const auto object = com::Query<IQuilBase>(range);
    if (entries->GetCount() == 0)
        entries->Add(object.get());
    else
        entries->Put(0, object.get());
}

QString TValidValue::GetText()
{
    if (GetRangeOn()) {
        const auto range = GetRange();
        return range ? range->GetText() : QString();
    }
    QString text;
    const int count = FEnumeration->GetCount();
    for (int i = 0; i < count; ++i) {
        const auto item = com::Query<IValidValueEnumerationItem>(FEnumeration->Get(i));
        const QString itemText = item ? item->GetText() : QString();
        if (i == 0) text = QStringLiteral("{");
        text = (i + 1 < count ? QStringLiteral("%1 %2;") : QStringLiteral("%1 %2}")).arg(text, itemText);
    }
    return text;
}

com::Ptr<IQuilBase> TValidValue::CreateNewObjectByFactory(std::int32_t objectType,
                                                          const QByteArray& factoryName, bool temp, bool init)
{
    const TBaseClass* cls = nullptr;
    if (objectType != 0 && objectType == GetRangeObjectType())
        cls = GetRangeClass();
    else if (objectType != 0 && objectType == GetEnumerationItemObjectType())
        cls = GetEnumerationItemClass();
    return cls ? CreateObjectOfClass(*cls, temp, init, factoryName) : nullptr;
}

void TValidValue::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    if (type != 0 && type == GetEnumerationItemObjectType() && GetEnumerationItemClass())
        FEnumeration->Add(object);
    else if (type != 0 && type == GetRangeObjectType() && GetRangeClass())
        ReplaceRange(object);
    else
        return;
    IndexInModel(Self(), object, true);
}

void TValidValue::ReplaceRange(IQuilBase* range)
{
    // A range that gives way to another one must not stay findable through the model's index.
    const auto previous = com::Query<IQuilBase>(GetRange());
    if (previous && previous->GetId() != range->GetId()) IndexInModel(Self(), previous.get(), false);
    SetRange(com::Query<IValidValueRange>(range).get());
}

com::Ptr<IValidValueRange> TValidValue::CreateRange()
{
    if (!GetRangeClass()) return nullptr;
    const auto child = CreateNewObjectByFactory(GetRangeObjectType(), QByteArray(), FTempObj, true);
    const auto range = com::Query<IValidValueRange>(child);
    // A temporary range is not filed by AddChildToList.
    if (range) SetRange(range.get());
    return range;
}

com::Ptr<IValidValueEnumerationItem> TValidValue::CreateEnumerationItem()
{
    return com::Query<IValidValueEnumerationItem>(
        CreateNewObjectByFactory(GetEnumerationItemObjectType(), QByteArray(), FTempObj, true));
}

void TValidValue::Assign(IQuilBase* source)
{
    const auto from = com::Query<IValidValue>(source);
    if (!from) return;
    SetRangeOn(from->GetRangeOn());

    if (from->SupportsRange()) {
        auto own = GetRange();
        if (!own) own = CreateRange();
        const auto sourceRange = from->GetRange();
        if (own && sourceRange)
            AssignIndexed(Self(), com::Query<IQuilBase>(own).get(), com::Query<IQuilBase>(sourceRange).get());
    }

    if (!from->SupportsEnumeration()) return;
    const auto sourceItems = from->GetEnumeration();
    const int count = sourceItems ? sourceItems->GetCount() : 0;
    for (int i = FEnumeration->GetCount() - 1; i >= count; --i) {
        const auto item = com::Query<IQuilBase>(FEnumeration->Get(i));
        FEnumeration->Delete(i);
        // A dropped item must not stay findable through the model's index.
        IndexInModel(Self(), item.get(), false);
    }
    for (int j = 0; j < count; ++j) {
        com::Ptr<IQuilBase> own;
        if (j < FEnumeration->GetCount()) {
            own = com::Query<IQuilBase>(FEnumeration->Get(j));
        } else {
            own = com::Query<IQuilBase>(CreateEnumerationItem());
            KeepInList(FEnumeration.get(), own.get());
        }
        AssignIndexed(Self(), own.get(), com::Query<IQuilBase>(sourceItems->Get(j)).get());
    }
}

void TValidValue::InitNewObject()
{
    TModelObject::InitNewObject();
    CreateRange();
}

void TValidValue::BeforeChange(std::uint8_t kind)
{
    if (const auto range = com::Query<IQuilBase>(GetRange())) {
        if (const auto internal = com::Query<_IQuilBaseInternal>(range)) internal->SetTempObj(FTempObj);
        if (kind == 1) range->BeforeChange(1);
    }
    TModelObject::BeforeChange(kind);
}

void TValidValue::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    BeforeChange(2);
    if (const auto range = com::Query<IQuilBase>(GetRange())) {
        range->Remove(Self());
        SetRange(nullptr);
    }
    TModelObject::Remove(sender);
}

// ---- kinds --------------------------------------------------------------------------------------

const TBaseClass* TValidValueInt::GetRangeClass()
{
    return &BaseClassOf<TValidValueRangeInt>();
}

const TBaseClass* TValidValueInt::GetEnumerationItemClass()
{
    return &BaseClassOf<TValidValueEnumerationItemInt>();
}

const TBaseClass* TValidValueFloat::GetRangeClass()
{
    return &BaseClassOf<TValidValueRangeFloat>();
}

const TBaseClass* TValidValueFloat::GetEnumerationItemClass()
{
    return &BaseClassOf<TValidValueEnumerationItemFloat>();
}

const TBaseClass* TValidValueWStr::GetEnumerationItemClass()
{
    return &BaseClassOf<TValidValueEnumerationItemWStr>();
}

// ---- script members -----------------------------------------------------------------------------

namespace {

void GetRangeMember(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchValueOf(ValueOf(object)->GetRange().get());
}

void SetRangeMember(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    ValueOf(object)->SetRange(com::Query<IValidValueRange>(value.DispatchValue.get()).get());
}

void GetEnumerationMember(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchValueOf(ValueOf(object)->GetEnumeration().get());
}

// The kind's overrides of Range and Enumeration with their allowed factories.
void RegisterKind(TQuilAOFactory* target, bool inherited, const QString& caption, const char* rangeGuid,
                  const char* rangeFactory, const char* enumerationGuid, const char* itemFactory)
{
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, caption);
    if (rangeFactory) {
        r.Property("Range", rangeGuid, Dispatch, &GetRangeMember, &SetRangeMember)
            .ReadOnly()
            .Attributes({cp_store, cp_editable})
            .AllowedFactories({rangeFactory})
            .Override();
    } else {
        r.Property("Range", rangeGuid, Empty, &GetRangeMember, &SetRangeMember).ReadOnly().Override();
    }
    r.Property("Enumeration", enumerationGuid, Dispatch, &GetEnumerationMember)
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_editable})
        .AllowedFactories({itemFactory})
        .Override();
}

} // namespace

void TValidValueFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Valid Value"));
    r.Property(
         "RangeOn", "{AE45345E-F9E5-4376-B9D9-F0A4223BD194}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(ValueOf(object)->GetRangeOn());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ValueOf(object)->SetRangeOn(value.BooleanValue());
         })
        .Attributes({cp_store, cp_editable});
    r.Property("Range", "{715A5B77-5601-44CC-B67D-C714C76FF559}", Dispatch, &GetRangeMember, &SetRangeMember)
        .ReadOnly()
        .Attributes({cp_store, cp_editable})
        .AllowedFactories({"TValidValueRangeFloatFactory", "TValidValueRangeIntFactory"});
    r.Property("Enumeration", "{8BA2B494-35D6-4CFF-9FA0-2BAD386C45F9}", Dispatch, &GetEnumerationMember)
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_editable})
        .AllowedFactories({"TValidValueEnumerationItemFloatFactory", "TValidValueEnumerationItemIntFactory",
                           "TValidValueEnumerationItemWstrFactory"});
}

void TValidValueIntFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterKind(target, inherited, QStringLiteral("Valid Value Integer"),
                 "{BDB6BB00-9F29-4DF3-A1FA-64E144022D83}", "TValidValueRangeIntFactory",
                 "{8F80F647-758E-4C8C-BAA8-A44FC2C963F7}", "TValidValueEnumerationItemIntFactory");
}

void TValidValueFloatFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterKind(target, inherited, QStringLiteral("Valid Value Float"),
                 "{0A4A995B-EE64-4B20-B704-CBF419F6F9B0}", "TValidValueRangeFloatFactory",
                 "{86C24D02-A9FF-4C39-9E30-8631CA41F37B}", "TValidValueEnumerationItemFloatFactory");
}

void TValidValueWStrFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterKind(target, inherited, QStringLiteral("Valid Value Widestring"),
                 "{5930DF2D-F9B8-4C65-84A0-F69320A4BC81}", nullptr, "{142AB225-01F1-4964-AB54-A49335FF447E}",
                 "TValidValueEnumerationItemWstrFactory");
}

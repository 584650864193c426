#include "model/common/ToDo.h"

#include "core/QuilInterfaceList.h"
#include "core/TextTools.h"
#include "scripting/InvalidCast.h"
#include "scripting/MemberAccessors.h"

#include <QDateTime>

#include <cmath>

namespace {

IToDO* ToDoOf(TQuilAO* object)
{
    return &CheckedCast<IToDO>(object);
}

using TToDoDateGetter = TDateTime (IToDO::*)();
using TToDoDateSetter = void (IToDO::*)(TDateTime);

// Scripts and files see dates as XML date-time text; unreadable text gives the zero date-time.
template <TToDoDateGetter Get> void ToDoDateGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue(DateTimeToXmlText((ToDoOf(object)->*Get)()));
}

template <TToDoDateSetter Set>
void ToDoDateSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (ToDoOf(object)->*Set)(XmlTextToDateTime(QuilAOVariantText(value)));
}

// An integer handed to the priority: the member's default arrives as its text ("1").
std::int32_t IntegerOf(const QuilAOVariant& value)
{
    if (value.Type == QuilAOType::String || value.Type == QuilAOType::WideString)
        return QuilAOVariantText(value).trimmed().toInt();
    return value.IntValue;
}

} // namespace

TTodo::TTodo(IQuilBase* owner, const QByteArray& scriptClassName) : TModelObject(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("ToDo"));
    // The object concerned is always the first not-owned entry, so the entry exists from the start.
    FNotOwnedObjects->Add(nullptr);
    FDate = Today();
    FTargetDate = FDate;
}

void* TTodo::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IToDO>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

TDateTime TTodo::Today()
{
    return std::floor(QDateTimeToDateTime(QDateTime::currentDateTime()));
}

com::Ptr<IQuilBase> TTodo::GetObject()
{
    const auto entries = com::Query<IInterfaceList>(FNotOwnedObjects);
    if (!entries || entries->GetCount() == 0) return nullptr;
    return com::Query<IQuilBase>(entries->Get(0));
}

void TTodo::SetObject(IQuilBase* object)
{
    const auto entries = com::Query<IInterfaceList>(FNotOwnedObjects);
    if (!entries) return;
    if (entries->GetCount() == 0)
        entries->Add(object);
    else
        entries->Put(0, object);
}

QString TTodo::GetShortText()
{
    return FirstLineWithEllipsis(FText);
}

QString TTodo::GetObjectName()
{
    const auto object = GetObject();
    return object ? object->GetName() : QStringLiteral("N/A");
}

void TTodo::ApplyDefaultValues()
{
    FDate = Today();
    FTargetDate = FDate;
    FPriority = 1;
    TModelObject::ApplyDefaultValues();
}

void TTodo::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    TModelObject::LinkObject(object, name, flags);
    SetObject(object);
}

void TTodo::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    TModelObject::DoRemoveObjectLink(object, name, flag);
    const auto current = GetObject();
    if (object && current && com::Identity(object) == com::Identity(current.get())) SetObject(nullptr);
}

void TTodo::UnlinkObject(IQuilBase* object)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto current = GetObject();
    // Only the object the item concerns takes an owned item with it; anything else is unlinked.
    const bool concerned = object && current && com::Identity(object) == com::Identity(current.get());
    if (concerned && FOwner && FDeleteState == 0) Remove(object);
    TModelObject::UnlinkObject(object);
}

// ---- script members ----------------------------------------------------------------------------

void TToDoFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("To Do"));
    using T = IToDO;
    r.Property("Text", "{5DD468C6-309A-4498-B850-D7364FE35598}", WideString, &WideTextGetter<&T::GetText>,
               &TextSetter<&T::SetText>)
        .Caption("Text")
        .Attributes({1, 43});
    r.Property("Category", "{50ADADCC-B631-4E0A-8BD4-1932303A07EE}", WideString,
               &WideTextGetter<&T::GetCategory>, &TextSetter<&T::SetCategory>)
        .Caption("Category")
        .Attributes({1, 43});
    r.Property(
         "Priority", "{278697CF-54F1-4AF0-8E71-0952E4C2CD40}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(ToDoOf(object)->GetPriority());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ToDoOf(object)->SetPriority(IntegerOf(value));
         })
        .DefaultText("1")
        .Caption("Priority")
        .Attributes({1, 43});
    // The dates show the default text "Not Defined" to users; it is not registered as the members'
    // default value text, since the default-value step would read it as a date and zero the dates
    // it has just set.
    r.Property("Date", "{2F0E9A8A-AE2B-4824-AFCB-7AC5D29A4DEA}", WideString, &ToDoDateGetter<&T::GetDate>,
               &ToDoDateSetter<&T::SetDate>)
        .Caption("Date")
        .Attributes({1, 43});
    r.Property("TargetDate", "{B9100455-11CE-45D0-92F7-548BAC5B6BAA}", WideString,
               &ToDoDateGetter<&T::GetTargetDate>, &ToDoDateSetter<&T::SetTargetDate>)
        .Caption("Deadline")
        .Attributes({1, 43});
    r.Property(
         "Done", "{3B6CF4A8-BC68-4486-ABB9-301F6E70F4BF}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(ToDoOf(object)->GetDone());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ToDoOf(object)->SetDone(value.BooleanValue());
         })
        .DefaultText("False")
        .Attributes({1, 43});
    r.Property(
         "Object", "{D2062EA3-CFE6-4ED4-B5E6-75D41539526F}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValue(com::Query<IDispatch>(ToDoOf(object)->GetObject()).get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ToDoOf(object)->SetObject(com::Query<IQuilBase>(value.DispatchValue.get()).get());
         })
        .Caption("Object")
        .Attributes({1, 4, 51});
}

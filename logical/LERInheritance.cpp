#include "logical/LERInheritance.h"

#include "logical/LERMembers.h"
#include "logical/LERRuleItem.h"
#include "model/validvalues/ValidValueClasses.h"
#include "model/validvalues/ValidValueIntf.h"

#include <algorithm>

using namespace lermembers;

namespace {

constexpr std::int32_t kNoteLineObjectType = 1003;
constexpr int kParentLinkSlot = 0;
constexpr int kDiscriminatorSlot = 1;

bool IsValidValuesObject(IQuilBase* object)
{
    const std::int32_t type = object ? object->GetObjectType() : 0;
    return type >= ValidValueObjectType::ValuesInt && type <= ValidValueObjectType::ValuesNULL;
}

// The class of an attribute's valid values; NULL values for an attribute without any.
const TBaseClass* ValuesClassOf(ILERAttribute* attribute)
{
    const auto values = attribute ? attribute->GetValidValues() : nullptr;
    if (values && values->GetClassType()) return values->GetClassType();
    return ValidValueObjectClass(ValidValueObjectType::ValuesNULL);
}

// The item of list with the id of model; a new one made by create when there is none. The item then
// takes model's properties.
template <class Create> void MergeItem(IQuilList* list, IQuilBase* model, Create&& create)
{
    if (!list || !model) return;
    auto item = com::Query<IQuilBaseEditable>(list->GetById(model->GetId()));
    if (!item) item = com::Query<IQuilBaseEditable>(create());
    if (item) item->AssignProperties(model);
}

} // namespace

// ---- TLERInheritance --------------------------------------------------------------------------------

TLERInheritance::TLERInheritance(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLERBase2(owner, scriptClassName)
{
    FChildLinks = NewLERList(FNotOwnedLists.get(), QStringLiteral("Childlinks"));
    FToDoItems = NewLERList(FNotOwnedLists.get(), QStringLiteral("ToDoItems"));
    FNoteLines = NewLERList(FNotOwnedLists.get(), QStringLiteral("NoteLines"));
    FNotOwnedObjects->Add(nullptr);
    FNotOwnedObjects->Add(nullptr);
}

void* TLERInheritance::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILERInheritance, IToDoItemsHolder>(this, iid)) return p;
    return TLERBase2::GetInterface(iid);
}

void TLERInheritance::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t)
{
    BeforeChange(2);
    if (!object) return;
    switch (object->GetObjectType()) {
    case kNoteLineObjectType:
        FNoteLines->Add(object);
        break;
    case kToDoObjectType:
        FToDoItems->Add(object);
        break;
    case LERObjectType::Attribute:
        SetDiscriminator(com::Query<ILERAttribute>(object).get());
        break;
    case LERObjectType::InheritanceParentLink:
        SetParentLink(com::Query<ILERInheritanceParentLink>(object).get());
        break;
    case LERObjectType::InheritanceChildLink:
        FChildLinks->Add(object);
        break;
    default:
        break;
    }
}

void TLERInheritance::DoRemoveObjectLink(IQuilBase* object, const QByteArray&, std::int32_t)
{
    BeforeChange(2);
    if (!object) return;
    switch (object->GetObjectType()) {
    case kNoteLineObjectType:
        FNoteLines->Remove(object);
        break;
    case kToDoObjectType:
        FToDoItems->Remove(object);
        break;
    case LERObjectType::Attribute:
        SetDiscriminator(nullptr);
        if (FPhysicalImplementation == LERPhysicalImplementation::SingleTable)
            FPhysicalImplementation = LERPhysicalImplementation::NMinusOneTables;
        for (int i = 0; i < FChildLinks->GetCount(); ++i)
            if (const auto link = com::Query<ILERInheritanceChildLink>(FChildLinks->Get(i)))
                link->UpdateDiscriminatorKind(nullptr);
        break;
    case LERObjectType::InheritanceParentLink:
        SetParentLink(nullptr);
        Remove(object);
        break;
    case LERObjectType::InheritanceChildLink:
        FChildLinks->Remove(object);
        if (FChildLinks->GetCount() == 0) Remove(object);
        break;
    default:
        break;
    }
}

void TLERInheritance::Remove(IQuilBase* sender)
{
    if (FDeleteState != 0) return;
    const com::Ptr<IQuilBase> keep(Self());
    const auto history = CanRecordHistory() ? HistoryOf(this) : nullptr;
    InUndoStep(history.get(), FBaseId, [&] { TLERBase2::Remove(sender); });
}

void TLERInheritance::Delete()
{
    if (FDeleteState != 0) return;
    TLERBase2::Delete();
}

void TLERInheritance::ApplyDefaultValues()
{
    SetPhysicalImplementation(LERPhysicalImplementation::NMinusOneTables);
    FComplete = false;
    FExclusive = false;
    TLERBase2::ApplyDefaultValues();
}

void TLERInheritance::AssignProperties(IQuilBase* source)
{
    TLERBase2::AssignProperties(source);
    const auto from = com::Query<ILERInheritance>(source);
    if (!from) return;
    SetParentLink(from->GetParentLink().get());
    const auto links = from->GetChildLinks();
    while (FChildLinks->GetCount() > 0)
        FChildLinks->Delete(0);
    for (int i = 0; links && i < links->GetCount(); ++i)
        FChildLinks->Add(links->Get(i).get());
}

void TLERInheritance::CopyAllProperties(IQuilBase* source)
{
    TLERBase2::CopyAllProperties(source);
    const auto from = com::Query<ILERInheritance>(source);
    const auto toDo = com::Query<IToDoItemsHolder>(source);
    if (!from || !toDo) return;
    RefillList(FToDoItems.get(), toDo->GetToDoItems().get());
    RefillList(FChildLinks.get(), from->GetChildLinks().get());
    RefillList(FNoteLines.get(), from->GetNoteLines().get());
}

void TLERInheritance::ConsolidateReferences()
{
    TLERBase2::ConsolidateReferences();
    if (const auto discriminator = com::Query<IQuilBase>(GetDiscriminator()))
        discriminator->LinkObject(Self(), QByteArray(), 0);
}

com::Ptr<ILERInheritanceParentLink> TLERInheritance::GetParentLink()
{
    return com::Query<ILERInheritanceParentLink>(SlotOf(FNotOwnedObjects.get(), kParentLinkSlot));
}

void TLERInheritance::SetParentLink(ILERInheritanceParentLink* link)
{
    PutSlot(FNotOwnedObjects.get(), kParentLinkSlot, link);
}

void TLERInheritance::AddChildLink(ILERInheritanceChildLink* link)
{
    FChildLinks->Add(link);
}

void TLERInheritance::RemoveChildLink(ILERInheritanceChildLink* link)
{
    FChildLinks->Remove(link);
}

com::Ptr<ILERAttribute> TLERInheritance::GetDiscriminator()
{
    return com::Query<ILERAttribute>(SlotOf(FNotOwnedObjects.get(), kDiscriminatorSlot));
}

void TLERInheritance::SetDiscriminator(ILERAttribute* attribute)
{
    PutSlot(FNotOwnedObjects.get(), kDiscriminatorSlot, attribute);
}

bool TLERInheritance::HasDescendant(const GUID& entityId)
{
    std::vector<GUID> visited;
    return HasDescendantVisiting(entityId, visited);
}

bool TLERInheritance::HasDescendantVisiting(const GUID& entityId, std::vector<GUID>& visited)
{
    if (std::find(visited.begin(), visited.end(), FBaseId) != visited.end()) return false;
    visited.push_back(FBaseId);
    for (int i = 0; i < FChildLinks->GetCount(); ++i) {
        const auto link = com::Query<ILERInheritanceChildLink>(FChildLinks->Get(i));
        const auto child = link ? link->GetEntity() : nullptr;
        if (!child) continue;
        if (child->GetId() == entityId) return true;
        const auto parents = child->GetInheritancesParent();
        for (int p = 0; parents && p < parents->GetCount(); ++p) {
            const auto parentLink = com::Query<ILERInheritanceParentLink>(parents->Get(p));
            const auto below = parentLink ? com::Query<ILERBase>(parentLink->GetInheritance()) : nullptr;
            auto* inheritance = below ? dynamic_cast<TLERInheritance*>(below->AsObject()) : nullptr;
            if (inheritance && inheritance->HasDescendantVisiting(entityId, visited)) return true;
        }
    }
    return false;
}

void TLERInheritanceFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using I = ILERInheritance;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Inheritance"));
    RegisterCaption(r, "{6BDF133C-6555-4D2B-9CAA-B250A6B6B6F2}");
    r.Property("Exclusive", "{6DEDE649-F331-485F-B386-68263493B4EA}", Boolean,
               &BoolGetter<I, &I::GetExclusive>, &BoolSetter<I, &I::SetExclusive>)
        .Caption("Exclusive")
        .Attributes({cp_store, cp_editable})
        .DefaultText("False");
    r.Property("Description", "{7E9C4A92-AB10-4C32-BF1B-FB5C50557D38}", WideString,
               &TextGetter<I, &I::GetDescription>, &TextSetter<I, &I::SetDescription>)
        .Caption("Description")
        .Attributes({cp_store, cp_editable, cp_ResolveAV});
    r.Property(
         "PhysicalImplementation", "{2C6A97DA-0665-4857-9B8F-571A9C5F5B5A}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(FaceOf<I>(object)->GetPhysicalImplementation());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             std::int32_t number = 0;
             if (IntegerOf(value, number))
                 FaceOf<I>(object)->SetPhysicalImplementation(static_cast<std::uint8_t>(number));
         })
        .Caption("Physical Implementation")
        .Attributes({cp_store, cp_editable})
        .DefaultText("n - 1");
    r.Property("Complete", "{CE37350A-E4D1-40C9-8F3E-48B1FBD7EBE0}", Boolean, &BoolGetter<I, &I::GetComplete>,
               &BoolSetter<I, &I::SetComplete>)
        .Caption("Complete")
        .Attributes({cp_store, cp_editable})
        .DefaultText("False");
    r.Property("ChildLinks", "{A6C6826E-3D9F-440D-B563-F69B4F6223BC}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<I>(object)->GetChildLinks());
               })
        .Caption("Descendent")
        .Attributes({cp_store, cp_list, cp_LinkOnly})
        .AllowedFactories({"TLERInheritanceChildLinkFactory"});
    r.Property(
         "ParentLink", "{FEF4395A-D851-4A84-8D8B-79969956C548}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<I>(object)->GetParentLink());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<I>(object)->SetParentLink(ArgAs<ILERInheritanceParentLink>(value).get());
         })
        .Caption("Ancestor")
        .Attributes({cp_store, cp_LinkOnly})
        .AllowedFactories({"TLERInheritanceParentLinkFactory"});
    RegisterToDoItems(r, "{735CF784-6AAD-4C60-B3FF-6AABE678BA02}", "TToDoFactory");
    r.Property(
         "Discriminator", "{C1299696-37FF-4A0D-A416-57FA95D5BB8E}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<I>(object)->GetDiscriminator());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<I>(object)->SetDiscriminator(ArgAs<ILERAttribute>(value).get());
         })
        .Caption("Discriminator")
        .Attributes({cp_store, cp_editable, cp_LinkOnly, cp_CopyAutoFindInside})
        .AllowedFactories({"TLERAttributeFactory"});
}

// ---- TLERInheritanceParentLink ----------------------------------------------------------------------

void* TLERInheritanceParentLink::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILERInheritanceParentLink>(this, iid)) return p;
    return TLERLinkObject::GetInterface(iid);
}

QString TLERInheritanceParentLink::GetName()
{
    const auto entity = GetO1();
    return entity ? QStringLiteral("Link to %1").arg(entity->GetName()) : QString();
}

void TLERInheritanceParentLink::AssignProperties(IQuilBase* source)
{
    TLERLinkObject::AssignProperties(source);
    const auto link = com::Query<ILERInheritanceParentLink>(source);
    const auto ends = com::Query<IQuilLinkObject>(source);
    if (!link || !ends) return;
    SetO1(ends->GetO1().get());
    SetO2(ends->GetO2().get());
}

void TLERInheritanceParentLink::AfterLoadOwned()
{
    TLERLinkObject::AfterLoadOwned();
    if (const auto entity = GetO1()) entity->LinkObject(Self(), QByteArray(), 0);
}

com::Ptr<ILERInheritance> TLERInheritanceParentLink::GetInheritance()
{
    return com::Query<ILERInheritance>(GetO2());
}

com::Ptr<ILEREntity> TLERInheritanceParentLink::GetEntity()
{
    return com::Query<ILEREntity>(GetO1());
}

void TLERInheritanceParentLinkFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Inheritance Parent Link"));
    RegisterNameOverride(r, "{9748FE76-D26E-4D97-93DC-D9E970E84076}");
}

// ---- TLERInheritanceChildLink -----------------------------------------------------------------------

TLERInheritanceChildLink::TLERInheritanceChildLink(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLERLinkObject(owner, scriptClassName)
{
    FOwnedObjects->Add(nullptr);
}

void* TLERInheritanceChildLink::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILERInheritanceChildLink>(this, iid)) return p;
    return TLERLinkObject::GetInterface(iid);
}

QString TLERInheritanceChildLink::GetName()
{
    const auto entity = GetO1();
    return entity ? QStringLiteral("Link to %1").arg(entity->GetName()) : QString();
}

com::Ptr<IQuilBase> TLERInheritanceChildLink::CreateNewObjectByFactory(std::int32_t objectType,
                                                                       const QByteArray& factoryName,
                                                                       bool temp, bool init)
{
    if (objectType < ValidValueObjectType::ValuesInt || objectType > ValidValueObjectType::ValuesNULL)
        RaiseCannotCreateInternal(objectType);
    return CreateObjectOfClass(*ValidValueObjectClass(objectType), temp, init, factoryName);
}

void TLERInheritanceChildLink::AddChildToList(IQuilBase* object)
{
    if (IsValidValuesObject(object)) SetDiscriminatorValues(com::Query<IValidValues>(object).get());
    if (GetRoot()) RegisterInModel(object);
}

void TLERInheritanceChildLink::RemoveOwnedObject(IQuilBase* object)
{
    const auto values = com::Query<IQuilBase>(GetDiscriminatorValues());
    if (object && values && IsValidValuesObject(object) && values->GetId() == object->GetId())
        PutSlot(FOwnedObjects.get(), 0, nullptr);
    TLERLinkObject::RemoveOwnedObject(object);
}

void TLERInheritanceChildLink::UnlinkObject(IQuilBase* object)
{
    if (IsValidValuesObject(object)) {
        PutSlot(FOwnedObjects.get(), 0, nullptr);
        return;
    }
    const auto inheritance = GetO2();
    if (object && inheritance && object->GetId() == inheritance->GetId()) {
        if (FDeleteState == 0) Remove(inheritance.get());
        return;
    }
    TLERLinkObject::UnlinkObject(object);
}

void TLERInheritanceChildLink::BeforeChange(std::uint8_t kind)
{
    if (GetDiscriminatorValues()) TLERLinkObject::BeforeChange(kind);
}

void TLERInheritanceChildLink::InitNewObject()
{
    TLERLinkObject::InitNewObject();
    const auto inheritance = GetInheritance();
    const auto discriminator = inheritance ? inheritance->GetDiscriminator() : nullptr;
    const TBaseClass* cls = discriminator ? ValuesClassOf(discriminator.get())
                                          : ValidValueObjectClass(ValidValueObjectType::ValuesNULL);
    const auto values = CreateObjectOfClass(*cls, false, true, QByteArray());
    SetDiscriminatorValues(com::Query<IValidValues>(values).get());
    BeforeChange(1);
    values->BeforeChange(1);
}

void TLERInheritanceChildLink::AssignProperties(IQuilBase* source)
{
    TLERLinkObject::AssignProperties(source);
    const auto link = com::Query<ILERInheritanceChildLink>(source);
    const auto values = link ? com::Query<_IQuilBaseInternal>(link->GetDiscriminatorValues()) : nullptr;
    auto* valuesObject = values ? values->AsObject() : nullptr;
    if (!valuesObject) return;
    const auto copy = valuesObject->CloneInto(Self(), FTempObj);
    SetDiscriminatorValues(com::Query<IValidValues>(copy).get());
}

void TLERInheritanceChildLink::AfterLoadOwned()
{
    TLERLinkObject::AfterLoadOwned();
    if (const auto entity = GetO1()) entity->LinkObject(Self(), QByteArray(), 0);
}

com::Ptr<ILERInheritance> TLERInheritanceChildLink::GetInheritance()
{
    return com::Query<ILERInheritance>(GetO2());
}

com::Ptr<ILEREntity> TLERInheritanceChildLink::GetEntity()
{
    return com::Query<ILEREntity>(GetO1());
}

com::Ptr<IValidValues> TLERInheritanceChildLink::GetDiscriminatorValues()
{
    return com::Query<IValidValues>(SlotOf(FOwnedObjects.get(), 0));
}

void TLERInheritanceChildLink::SetDiscriminatorValues(IValidValues* values)
{
    PutSlot(FOwnedObjects.get(), 0, values);
}

void TLERInheritanceChildLink::UpdateDiscriminatorKind(ILERAttribute* attribute)
{
    const TBaseClass* wanted = nullptr;
    if (attribute) {
        wanted = ValuesClassOf(attribute);
    } else {
        const auto inheritance = GetInheritance();
        const auto discriminator = inheritance ? inheritance->GetDiscriminator() : nullptr;
        if (discriminator &&
            inheritance->GetPhysicalImplementation() == LERPhysicalImplementation::SingleTable)
            wanted = ValuesClassOf(discriminator.get());
        else
            wanted = ValidValueObjectClass(ValidValueObjectType::ValuesNULL);
    }
    const auto present = GetDiscriminatorValues();
    if (present && present->GetClassType() == wanted) return;
    if (const auto old = com::Query<IQuilBase>(present)) old->Delete();
    const bool temp = FTempObj || !GetRoot();
    const auto values = CreateObjectOfClass(*wanted, temp, true, QByteArray());
    SetDiscriminatorValues(com::Query<IValidValues>(values).get());
    values->BeforeChange(1);
}

void TLERInheritanceChildLink::MergeDiscriminatorValues(ILERAttribute* attribute, IQuilList* values)
{
    UpdateDiscriminatorKind(attribute);
    const auto own = GetDiscriminatorValues();
    if (!own || !values) return;
    for (int i = 0; i < values->GetCount(); ++i) {
        const auto given = com::Query<IQuilBase>(values->Get(i));
        const auto givenValue = com::Query<IValidValue>(given);
        if (!given || !givenValue) continue;
        MergeItem(own->GetValues().get(), given.get(),
                  [&] { return com::Query<IQuilBase>(own->CreateValue()); });
        const auto ownValue = com::Query<IValidValue>(own->GetValues()->GetById(given->GetId()));
        const auto items = givenValue->GetEnumeration();
        if (!ownValue || !items || items->GetCount() == 0) continue;
        for (int k = 0; k < items->GetCount(); ++k)
            MergeItem(ownValue->GetEnumeration().get(), com::Query<IQuilBase>(items->Get(k)).get(),
                      [&] { return com::Query<IQuilBase>(ownValue->CreateEnumerationItem()); });
    }
}

void TLERInheritanceChildLinkFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Inheritance Child Link"));
    RegisterNameOverride(r, "{DE96C8B1-670E-45D2-95D4-F5D0842A7951}");
    r.Property(
         "Discriminator", "{DC256374-327D-43CE-AF4F-6F38F1D28CF3}", QuilAOType::Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<ILERInheritanceChildLink>(object)->GetDiscriminatorValues());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<ILERInheritanceChildLink>(object)->SetDiscriminatorValues(
                 ArgAs<IValidValues>(value).get());
         })
        .Caption("Discriminator")
        .Attributes({cp_store, cp_NotMacroSupport, cp_NoDefaultValue})
        .AllowedFactories({"TValidValuesFloatFactory", "TValidValuesIntFactory", "TValidValuesWStrFactory"});
}

#include "logical/LERRelation.h"

#include "logical/LERMembers.h"
#include "model/Model.h"

using namespace lermembers;

namespace {

// An upper bound is "many" when it is -1 or above 1, "one" when it is 1; 0 is neither.
bool IsMany(std::int32_t high)
{
    return high == -1 || high > 1;
}

const QByteArray kForeignKeyName = "ForeignUniqueIdentifier";
const QByteArray kForeignKeyOppositeName = "ForeignUniqueIdentifierOpposite";

TLERRelation* RelationOf(TQuilAO* object)
{
    return &CheckedCast<TLERRelation>(object);
}

} // namespace

TLERRelation::TLERRelation(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLERLinkObjectCapNamSynchronized(owner, scriptClassName)
{
    FToDoItems = NewLERList(FNotOwnedLists.get(), QStringLiteral("ToDoItems"));
    PutSlot(FNotOwnedObjects.get(), LERRelationSlot::Category, nullptr);
}

void* TLERRelation::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<ILERRelation, ILERBase, ICategorySupport, ICopyExtended, IToDoItemsHolder>(
                this, iid))
        return p;
    return TLERLinkObjectCapNamSynchronized::GetInterface(iid);
}

// ---- kinds and direction ----------------------------------------------------------------------------

bool TLERRelation::IsManyToMany()
{
    return IsMany(FCard1High) && IsMany(FCard2High);
}

bool TLERRelation::IsOneToOne()
{
    return FCard1High == 1 && FCard2High == 1;
}

bool TLERRelation::IsOneToMany()
{
    return FCard1High == 1 && IsMany(FCard2High);
}

bool TLERRelation::IsManyToOne()
{
    return FCard2High == 1 && IsMany(FCard1High);
}

bool TLERRelation::MigratesForeignUniqueIdentifier()
{
    if (IsManyToMany()) return true;
    if (IsOneToOne() && FDependency2) return true;
    if (IsOneToMany()) return true;
    return IsOneToOne() && !FDependency1 && !FDependency2 && FDominantRole1;
}

bool TLERRelation::MigratesForeignUniqueIdentifierOpposite()
{
    if (IsManyToMany()) return true;
    if (IsOneToOne() && FDependency1) return true;
    if (IsManyToOne()) return true;
    return IsOneToOne() && !FDependency1 && !FDependency2 && FDominantRole2;
}

// ---- keys -------------------------------------------------------------------------------------------

com::Ptr<ILERUniqueIdentifier> TLERRelation::GetForeignUniqueIdentifier()
{
    return com::Query<ILERUniqueIdentifier>(
        SlotOf(FNotOwnedObjects.get(), LERRelationSlot::ForeignUniqueIdentifier));
}

void TLERRelation::SetForeignUniqueIdentifier(ILERUniqueIdentifier* key)
{
    PutSlot(FNotOwnedObjects.get(), LERRelationSlot::ForeignUniqueIdentifier, key);
}

com::Ptr<ILERUniqueIdentifier> TLERRelation::GetForeignUniqueIdentifierOpposite()
{
    return com::Query<ILERUniqueIdentifier>(
        SlotOf(FNotOwnedObjects.get(), LERRelationSlot::ForeignUniqueIdentifierOpposite));
}

void TLERRelation::SetForeignUniqueIdentifierOpposite(ILERUniqueIdentifier* key)
{
    PutSlot(FNotOwnedObjects.get(), LERRelationSlot::ForeignUniqueIdentifierOpposite, key);
}

void TLERRelation::ResetKey(int slot, IQuilBase* end)
{
    if (const auto old = com::Query<IQuilBase>(SlotOf(FNotOwnedObjects.get(), slot)))
        old->DoRemoveObjectLink(Self(), "Relations", 0);
    const auto entity = com::Query<ILEREntity>(end);
    const auto key = entity ? com::Query<IQuilBase>(entity->GetPrimaryIdentifier()) : nullptr;
    PutSlot(FNotOwnedObjects.get(), slot, key.get());
    if (key) key->LinkObject(Self(), "Relations", 0);
}

void TLERRelation::ResetForeignUniqueIdentifiers(bool resetParentKey, bool resetChildKey)
{
    if (resetParentKey) ResetKey(LERRelationSlot::ForeignUniqueIdentifier, GetO1().get());
    if (resetChildKey) ResetKey(LERRelationSlot::ForeignUniqueIdentifierOpposite, GetO2().get());
}

// ---- links ------------------------------------------------------------------------------------------

void TLERRelation::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    BeforeChange(2);
    if (!object) return;
    switch (object->GetObjectType()) {
    case kToDoObjectType:
        FToDoItems->Add(object);
        break;
    case kCategoryObjectType:
        SetCategory(com::Query<ICategory>(object).get());
        break;
    case LERObjectType::UniqueIdentifier:
        if (name == kForeignKeyName)
            PutSlot(FNotOwnedObjects.get(), LERRelationSlot::ForeignUniqueIdentifier, object);
        if (name == kForeignKeyOppositeName)
            PutSlot(FNotOwnedObjects.get(), LERRelationSlot::ForeignUniqueIdentifierOpposite, object);
        break;
    default:
        TLERLinkObjectCapNamSynchronized::LinkObject(object, name, flags);
        break;
    }
}

void TLERRelation::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) return;
    switch (object->GetObjectType()) {
    case kToDoObjectType:
        FToDoItems->Remove(object);
        break;
    case kCategoryObjectType:
        SetCategory(nullptr);
        break;
    case LERObjectType::UniqueIdentifier:
        if (name == kForeignKeyName)
            PutSlot(FNotOwnedObjects.get(), LERRelationSlot::ForeignUniqueIdentifier, nullptr);
        if (name == kForeignKeyOppositeName)
            PutSlot(FNotOwnedObjects.get(), LERRelationSlot::ForeignUniqueIdentifierOpposite, nullptr);
        break;
    default:
        TLERLinkObjectCapNamSynchronized::DoRemoveObjectLink(object, name, flag);
        break;
    }
}

void TLERRelation::UnlinkObject(IQuilBase* object)
{
    if (!object || object->GetObjectType() != LERObjectType::UniqueIdentifier) {
        TLERLinkObjectCapNamSynchronized::UnlinkObject(object);
        return;
    }
    // A key that goes away must not stay behind as a dangling reference.
    BeforeChange(2);
    const GUID keyId = object->GetId();
    for (int slot :
         {LERRelationSlot::ForeignUniqueIdentifier, LERRelationSlot::ForeignUniqueIdentifierOpposite}) {
        const auto held = com::Query<IQuilBase>(SlotOf(FNotOwnedObjects.get(), slot));
        if (!held || held->GetId() != keyId) continue;
        PutSlot(FNotOwnedObjects.get(), slot, nullptr);
        const auto end = slot == LERRelationSlot::ForeignUniqueIdentifier ? GetO1() : GetO2();
        const auto entity = com::Query<ILEREntity>(end);
        const auto primary = entity ? com::Query<IQuilBase>(entity->GetPrimaryIdentifier()) : nullptr;
        if (primary && primary->GetId() != keyId) {
            PutSlot(FNotOwnedObjects.get(), slot, primary.get());
            primary->LinkObject(Self(), "Relations", 0);
        }
    }
}

// ---- lifecycle --------------------------------------------------------------------------------------

void TLERRelation::InitNewObject()
{
    TLERLinkObjectCapNamSynchronized::InitNewObject();
    ResetForeignUniqueIdentifiers(true, true);
}

void TLERRelation::ApplyDefaultValues()
{
    FCard1Low = 1;
    FCard1High = 1;
    FCard2Low = 0;
    FCard2High = -1;
    FDependency1 = false;
    FDependency2 = true;
    FOnlyLogical = false;
    TLERLinkObjectCapNamSynchronized::ApplyDefaultValues();
}

void TLERRelation::CopyAllProperties(IQuilBase* source)
{
    TLERLinkObjectCapNamSynchronized::CopyAllProperties(source);
    if (const auto toDo = com::Query<IToDoItemsHolder>(source))
        RefillList(FToDoItems.get(), toDo->GetToDoItems().get());
}

void TLERRelation::ConsolidateReferences()
{
    TLERLinkObjectCapNamSynchronized::ConsolidateReferences();
    const bool parentMissing = !GetForeignUniqueIdentifier();
    const bool childMissing = !GetForeignUniqueIdentifierOpposite();
    if (parentMissing || childMissing) ResetForeignUniqueIdentifiers(parentMissing, childMissing);
}

com::Ptr<ICategory> TLERRelation::GetCategory()
{
    return com::Query<ICategory>(SlotOf(FNotOwnedObjects.get(), LERRelationSlot::Category));
}

void TLERRelation::SetCategory(ICategory* category)
{
    PutSlot(FNotOwnedObjects.get(), LERRelationSlot::Category, category);
}

// ---- copying ----------------------------------------------------------------------------------------

void TLERRelation::AfterCopy(IQuilBase* original, IQuilBase*, ICopyManager* copyManager)
{
    auto* source = dynamic_cast<TLERRelation*>(original ? original->AsObject() : nullptr);
    if (!source) return;
    if (auto* model = dynamic_cast<TModel*>(GetRoot() ? GetRoot()->AsObject() : nullptr))
        SetName(model->MakeUniqueObjectName(Self(), source->GetName()));
    StoreCaption(this, FCaption, CaptionWithNameNumber(GetName(), source->GetCaption()), false);
    const auto manager = com::Query<ICopyManagerEx>(copyManager);
    for (int slot :
         {LERRelationSlot::ForeignUniqueIdentifier, LERRelationSlot::ForeignUniqueIdentifierOpposite}) {
        PutSlot(FNotOwnedObjects.get(), slot, nullptr);
        const auto sourceKey = com::Query<IQuilBase>(SlotOf(source->FNotOwnedObjects.get(), slot));
        const auto copy = manager && sourceKey ? manager->FindCopy(sourceKey.get()) : nullptr;
        if (!copy) continue;
        PutSlot(FNotOwnedObjects.get(), slot, copy.get());
        copy->LinkObject(Self(), "Relations", 0);
    }
}

// ---- script members ---------------------------------------------------------------------------------

void TLERRelationFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using R = ILERRelation;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Relation"));
    r.Property("Card1Low", "{608A4B0F-37B3-4D1B-A84B-37C9843AC53F}", Integer, &IntGetter<R, &R::GetCard1Low>,
               &IntSetter<R, &R::SetCard1Low>)
        .Caption("Cardinality of Parent Entity - Lower Bound")
        .Attributes({cp_store})
        .DefaultText("1");
    r.Property("Card1High", "{629759FC-6E25-4CFC-B27B-9E47929AEA85}", Integer,
               &IntGetter<R, &R::GetCard1High>, &IntSetter<R, &R::SetCard1High>)
        .Caption("Cardinality of Parent Entity - Upper Bound")
        .Attributes({cp_store})
        .DefaultText("1");
    r.Property("Card2Low", "{A39B949E-A52F-4E12-AFC0-E42CF5E45618}", Integer, &IntGetter<R, &R::GetCard2Low>,
               &IntSetter<R, &R::SetCard2Low>)
        .Caption("Cardinality of Child Entity - Lower Bound")
        .Attributes({cp_store})
        .DefaultText("0");
    r.Property("Card2High", "{BA60123A-6F1B-41E8-919A-3D4C2E6BB3E5}", Integer,
               &IntGetter<R, &R::GetCard2High>, &IntSetter<R, &R::SetCard2High>)
        .Caption("Cardinality of Child Entity - Upper Bound")
        .Attributes({cp_store})
        .DefaultText("N");
    RegisterCaption(r, "{6467D55E-63F0-4930-80E8-F894F7B9ECAC}");
    r.Property("OnlyLogical", "{2B8563B5-080A-4E85-AB7E-7608EC61E436}", Boolean,
               &BoolGetter<ILERBase, &ILERBase::GetOnlyLogical>,
               &BoolSetter<ILERBase, &ILERBase::SetOnlyLogical>)
        .Caption("Only Logical")
        .Attributes({cp_store, cp_editable})
        .DefaultText("False");
    r.Property("Dependency1", "{41D13017-CA98-4144-9958-01EB2FAA3393}", Boolean,
               &BoolGetter<R, &R::GetDependency1>, &BoolSetter<R, &R::SetDependency1>)
        .Caption("Dependency 1")
        .Attributes({cp_store, cp_editable})
        .DefaultText("False");
    r.Property("Dependency2", "{31883087-06E6-4E72-890F-2AB33B1E28AD}", Boolean,
               &BoolGetter<R, &R::GetDependency2>, &BoolSetter<R, &R::SetDependency2>)
        .Caption("Dependency 2")
        .Attributes({cp_store, cp_editable})
        .DefaultText("True");
    r.Property("Description", "{E81DE6DA-4DA4-4BAD-B11F-35150FC82B4D}", WideString,
               &TextGetter<R, &R::GetDescription>, &TextSetter<R, &R::SetDescription>)
        .Caption("Description")
        .Attributes({cp_store, cp_editable, cp_ResolveAV});
    r.Property("DominantRole1", "{B654CA9F-D858-4207-8885-A122EC1A535C}", Boolean,
               &BoolGetter<R, &R::GetDominantRole1>, &BoolSetter<R, &R::SetDominantRole1>)
        .Caption("Dominant Role 1")
        .Attributes({cp_store, cp_editable});
    r.Property("DominantRole2", "{8F125E5B-D1EA-43B5-A3C2-26046F5D9A8B}", Boolean,
               &BoolGetter<R, &R::GetDominantRole2>, &BoolSetter<R, &R::SetDominantRole2>)
        .Caption("Dominant Role 2")
        .Attributes({cp_store, cp_editable});
    RegisterToDoItems(r, "{2F965649-5746-4952-B260-5470AB9C21B6}", "TToDoFactory");
    r.Property(
         "ForeignUniqueIdentifier", "{F3563450-5A5C-48F7-B06B-7F5FC3E68D47}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(RelationOf(object)->GetForeignUniqueIdentifier());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             RelationOf(object)->SetForeignUniqueIdentifier(ArgAs<ILERUniqueIdentifier>(value).get());
         })
        .Caption("Foreign Unique Identifier")
        .Attributes({cp_store, cp_LinkOnly})
        .AllowedFactories({"TLERUniqueIdentifierFactory"});
    r.Property(
         "ForeignUniqueIdentifierOpposite", "{D35BD79D-E61E-41FD-8839-A905F5D13C7E}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(RelationOf(object)->GetForeignUniqueIdentifierOpposite());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             RelationOf(object)->SetForeignUniqueIdentifierOpposite(ArgAs<ILERUniqueIdentifier>(value).get());
         })
        .Caption("Foreign Unique Identifier Opposite")
        .Attributes({cp_store, cp_LinkOnly})
        .AllowedFactories({"TlerUniqueIdentifierFactory"});
    RegisterCategory(r, "{AD0127A4-2BAD-44D5-89E0-CA380792BDC7}");
    r.Property(
         "O1", "{D501BE9C-D223-4565-AC00-C692FB326777}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<IQuilLinkObject>(object)->GetO1());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<IQuilLinkObject>(object)->SetO1(ArgAs<IQuilBase>(value).get());
         })
        .Caption("O1")
        .Attributes({cp_store, cp_LinkOnly})
        .AllowedFactories({"TLEREntityFactory"})
        .Override();
    r.Property(
         "O2", "{3B274418-44C1-414C-BFC2-FFBB69939891}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<IQuilLinkObject>(object)->GetO2());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<IQuilLinkObject>(object)->SetO2(ArgAs<IQuilBase>(value).get());
         })
        .Caption("O2")
        .Attributes({cp_store, cp_LinkOnly})
        .AllowedFactories({"TLEREntityFactory"})
        .Override();
}

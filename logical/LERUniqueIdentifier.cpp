#include "logical/LERUniqueIdentifier.h"

#include "logical/LERMembers.h"
#include "logical/LERRuleItem.h"
#include "model/HistoryManagerIntf.h"
#include "model/RootBase.h"

using namespace lermembers;

// ---- the key ----------------------------------------------------------------------------------------

TLERUniqueIdentifier::TLERUniqueIdentifier(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLERBase2(owner, scriptClassName)
{
    FItems = NewLERList(FOwnedLists.get(), QStringLiteral("UniqueIdentifierItems"));
    FRelations = NewLERList(FNotOwnedLists.get(), QStringLiteral("LERRelationsUniqueIdentifier"));
}

void* TLERUniqueIdentifier::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILERUniqueIdentifier>(this, iid)) return p;
    return TLERBase2::GetInterface(iid);
}

com::Ptr<IQuilBase> TLERUniqueIdentifier::CreateNewObjectByFactory(std::int32_t objectType,
                                                                   const QByteArray& factoryName, bool temp,
                                                                   bool init)
{
    if (objectType != LERObjectType::UniqueIdentifierItem) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TLERUniqueIdentifierItem>(), temp, init, factoryName);
}

void TLERUniqueIdentifier::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (object->GetObjectType() == LERObjectType::UniqueIdentifierItem)
        FItems->Add(object);
    else
        TLERBase2::AddChildToList(object);
    RegisterInModel(object);
}

com::Ptr<IQuilList> TLERUniqueIdentifier::GetListFor(IQuilBase* object)
{
    if (object && object->GetObjectType() == LERObjectType::UniqueIdentifierItem) return FItems;
    return TLERBase2::GetListFor(object);
}

QString TLERUniqueIdentifier::GenerateChildName(IQuilBase* child)
{
    if (child && child->GetObjectType() == LERObjectType::UniqueIdentifierItem) return QString();
    return TLERBase2::GenerateChildName(child);
}

QString TLERUniqueIdentifier::AdjustNewName(const QString& name, std::int32_t objectType)
{
    if (objectType == LERObjectType::UniqueIdentifierItem) return MakeUniqueName(name, FItems.get());
    return TLERBase2::AdjustNewName(name, objectType);
}

void TLERUniqueIdentifier::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto entity = com::Query<ILEREntity>(FOwner);
    if (!entity || !entity->IsPrimaryIdentifier(this) ||
        com::Identity(sender) == com::Identity(entity.get())) {
        TLERBase2::Remove(sender);
        return;
    }
    const auto history = CanRecordHistory() ? HistoryOf(this) : nullptr;
    InUndoStep(history.get(), FBaseId, [&] {
        entity->BeforeChange(2);
        entity->SetPrimaryIdentifier(nullptr);
        TLERBase2::Remove(sender);
    });
}

void TLERUniqueIdentifier::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (object && object->GetObjectType() == LERObjectType::Relation) {
        FRelations->Add(object);
        return;
    }
    TLERBase2::LinkObject(object, name, flags);
}

void TLERUniqueIdentifier::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    if (object && object->GetObjectType() == LERObjectType::Relation) {
        FRelations->Remove(object);
        return;
    }
    TLERBase2::DoRemoveObjectLink(object, name, flag);
}

QString TLERUniqueIdentifier::GetItemsText()
{
    QStringList names;
    for (int i = 0; i < FItems->GetCount(); ++i) {
        const auto item = com::Query<ILERUniqueIdentifierItem>(FItems->Get(i));
        const auto attribute = item ? item->GetAttribute() : nullptr;
        names << (attribute ? attribute->GetName() : QString());
    }
    return names.join(QStringLiteral(", "));
}

void TLERUniqueIdentifier::SetPrimary(bool primary)
{
    const auto entity = com::Query<ILEREntity>(FOwner);
    if (!entity) return;
    if (primary)
        entity->SetPrimaryIdentifier(this);
    else if (entity->IsPrimaryIdentifier(this))
        entity->SetPrimaryIdentifier(nullptr);
}

bool TLERUniqueIdentifier::IsPrimary()
{
    const auto entity = com::Query<ILEREntity>(FOwner);
    return entity && entity->IsPrimaryIdentifier(this);
}

com::Ptr<ILERAttribute> TLERUniqueIdentifier::FindAttributeById(const GUID& id)
{
    com::Ptr<ILERAttribute> found;
    for (int i = 0; i < FItems->GetCount(); ++i) {
        const auto item = com::Query<ILERUniqueIdentifierItem>(FItems->Get(i));
        const auto attribute = item ? item->GetAttribute() : nullptr;
        if (attribute && attribute->GetId() == id) found = attribute;
    }
    return found;
}

void TLERUniqueIdentifier::AddAttribute(ILERAttribute* attribute)
{
    const auto item = CreateNewObjectInternal(LERObjectType::UniqueIdentifierItem, false, false);
    if (!item) return;
    com::Query<ILERUniqueIdentifierItem>(item)->SetAttribute(attribute);
    if (attribute) attribute->LinkObject(item.get(), QByteArray(), 0);
    item->NotifyRootKind(ObjectMessageKind::Created);
}

void TLERUniqueIdentifierFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Unique Identifier"));
    RegisterCaption(r, "{58E027D2-888A-48B5-9038-43A009F8498A}");
    RegisterOnlyLogicalOverride(r, "{7560CB9D-99ED-4B5D-BDDC-497EA407F0FA}");
    r.Property("UniqueIdentifierItems", "{8C42B8C9-E3C0-4DE2-A1E4-FDF4C72E3949}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILERUniqueIdentifier>(object)->GetItems());
               })
        .Caption("Unique Identifier Items")
        .Attributes({cp_store, cp_list, cp_Feature, cp_NoDefaultValue})
        .AllowedFactories({"TLERUniqueIdentifierItemFactory"});
    r.Property("Relations", "{7AA201FB-0422-4D2E-8E22-EA9F96959051}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILERUniqueIdentifier>(object)->GetRelations());
               })
        .Caption("Relations")
        .Attributes({cp_store, cp_list, cp_LinkOnly})
        .AllowedFactories({"TLERRelationFactory"});
}

// ---- the item ---------------------------------------------------------------------------------------

TLERUniqueIdentifierItem::TLERUniqueIdentifierItem(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLERBase(owner, scriptClassName)
{
    FNotOwnedObjects->Add(nullptr);
    TLERUniqueIdentifierItem::CreateCallSupport();
}

void* TLERUniqueIdentifierItem::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilWrapper, ILERUniqueIdentifierItem>(this, iid)) return p;
    return TLERBase::GetInterface(iid);
}

void TLERUniqueIdentifierItem::CreateCallSupport()
{
    FVerification = Create<TBasicVerificationCallSupport>(static_cast<IQuilBase*>(this));
}

QString TLERUniqueIdentifierItem::GetName()
{
    const auto attribute = GetAttribute();
    return attribute ? attribute->GetName() : QString();
}

com::Ptr<ILERAttribute> TLERUniqueIdentifierItem::GetAttribute()
{
    return com::Query<ILERAttribute>(SlotOf(FNotOwnedObjects.get(), 0));
}

void TLERUniqueIdentifierItem::SetAttribute(ILERAttribute* attribute)
{
    PutSlot(FNotOwnedObjects.get(), 0, attribute);
}

void TLERUniqueIdentifierItem::SetWrapped(IQuilBase* object)
{
    SetAttribute(object ? RequiredInterface<ILERAttribute>(object).get() : nullptr);
}

void TLERUniqueIdentifierItem::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    BeforeChange(2);
    if (object && object->GetObjectType() == LERObjectType::Attribute) {
        SetAttribute(com::Query<ILERAttribute>(object).get());
        return;
    }
    TLERBase::LinkObject(object, name, flags);
}

void TLERUniqueIdentifierItem::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name,
                                                  std::int32_t flag)
{
    BeforeChange(2);
    if (object && object->GetObjectType() == LERObjectType::Attribute) {
        SetAttribute(nullptr);
        return;
    }
    TLERBase::DoRemoveObjectLink(object, name, flag);
}

void TLERUniqueIdentifierItem::UnlinkObject(IQuilBase* object)
{
    if (object && object->GetObjectType() == LERObjectType::Attribute) {
        if (FDeleteState == 0) Remove(object);
        return;
    }
    TLERBase::UnlinkObject(object);
}

void TLERUniqueIdentifierItemFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Unique Identifier Item"));
    RegisterOnlyLogicalOverride(r, "{61E66CCB-2B2A-4142-86DF-3BEE89091C6A}");
    RegisterNameOverride(r, "{CC85B5C6-6B5A-4E93-8D08-5EC282B93E0E}");
    r.Property(
         "Attribute", "{8475B5B3-BBED-45A0-B94E-3C02593A6B84}", QuilAOType::Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<ILERUniqueIdentifierItem>(object)->GetAttribute());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<ILERUniqueIdentifierItem>(object)->SetAttribute(ArgAs<ILERAttribute>(value).get());
         })
        .Caption("Attribute")
        .Attributes({cp_store, cp_LinkOnly, cp_ComparatorAtomic})
        .AllowedFactories({"TLERAttributeFactory"});
}

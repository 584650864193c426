#include "physical/PERKeyConstraint.h"

#include "core/QuilException.h"
#include "model/RootBase.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"

using namespace permembers;

// ---- TPERKeyConstraint ---------------------------------------------------------------------------

TPERKeyConstraint::TPERKeyConstraint(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERBase(owner, scriptClassName)
{
    FKeyItems = NewPERList(QStringLiteral("KeyItems"));
    FOwnedLists->Add(FKeyItems.get());
    FRelations = NewPERList(QStringLiteral("Relations"));
    FNotOwnedLists->Add(FRelations.get());
    FNotOwnedObjects->Add(nullptr);
}

void* TPERKeyConstraint::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERKeyRelation, IPERKeyConstraint>(this, iid)) return p;
    return TPERBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TPERKeyConstraint::CreateNewObjectByFactory(std::int32_t objectType,
                                                                const QByteArray& factoryName, bool temp,
                                                                bool init)
{
    if (objectType == PERObjectType::KeyConstraintItem)
        return CreateObjectOfClass(BaseClassOf<TPERKeyConstraintItem>(), temp, init, factoryName);
    if (auto child = CreateChildOfType(objectType, temp, init)) return child;
    RaiseCannotCreateInternal(objectType);
}

void TPERKeyConstraint::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (object->GetObjectType() == PERObjectType::KeyConstraintItem)
        FKeyItems->Add(object);
    else
        TPERBase::AddChildToList(object);
    RegisterInRoot(object);
}

com::Ptr<IQuilList> TPERKeyConstraint::GetListFor(IQuilBase* object)
{
    if (object && object->GetObjectType() == PERObjectType::KeyConstraintItem) return FKeyItems;
    return TPERBase::GetListFor(object);
}

void TPERKeyConstraint::ObjectCreated(IQuilBase* object)
{
    TPERBase::ObjectCreated(object);
    const auto item = com::Query<IPERKeyRelationItem>(object);
    if (!item || object->GetObjectType() != PERObjectType::KeyConstraintItem) return;
    for (int i = 0; i < FRelations->GetCount(); ++i) {
        const auto relation = ItemAs<IPERRelation>(FRelations.get(), i);
        if (relation && relation->GetParentEntity() && relation->GetChildEntity())
            relation->MigrateKeyItem(item.get(), relation->GetIdentifying());
    }
}

void TPERKeyConstraint::UnlinkObject(IQuilBase* object)
{
    TPERBase::UnlinkObject(object);
    if (object && object->GetObjectType() == PERObjectType::Attribute) Remove(object);
}

void TPERKeyConstraint::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (object->GetObjectType() == PERObjectType::Attribute)
        SetBoundAttribute(com::Query<IPERAttribute>(object).get());
    else if (object->GetObjectType() == PERObjectType::Relation)
        AddOnce(FRelations.get(), object);
    else
        TPERBase::LinkObject(object, name, flags);
}

void TPERKeyConstraint::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) {
        if (flag == PERObjectType::Attribute) SetBoundAttribute(nullptr);
        return;
    }
    if (object->GetObjectType() == PERObjectType::Attribute)
        SetBoundAttribute(nullptr);
    else if (object->GetObjectType() == PERObjectType::Relation)
        RemoveAll(FRelations.get(), object);
    else
        TPERBase::DoRemoveObjectLink(object, name, flag);
}

void TPERKeyConstraint::CheckOwnership()
{
    try {
        TPERBase::CheckOwnership();
    } catch (const EQuilException& e) {
        RaiseOwnershipError(e.Message(), true);
    }
    if (HasDuplicateItems(FKeyItems.get()))
        RaiseOwnershipError(QStringLiteral("Duplicate items in Key Constraint %1").arg(GetName()), true);
}

bool TPERKeyConstraint::CheckValidity()
{
    const bool result = TPERBase::CheckValidity();
    for (int i = FKeyItems->GetCount() - 1; i >= 0; --i) {
        const auto item = ItemAs<IPERKeyRelationItem>(FKeyItems.get(), i);
        if (item && !item->GetAttribute()) item->Delete();
    }
    for (int i = FRelations->GetCount() - 1; i >= 0; --i) {
        const auto relation = ItemAs<IPERRelation>(FRelations.get(), i);
        if (relation && IdOf(relation->GetKey().get()) != FBaseId) FRelations->Delete(i);
    }
    for (int i = FKeyItems->GetCount() - 1; i > 0; --i) {
        const auto item = ItemAs<IPERKeyRelationItem>(FKeyItems.get(), i);
        const GUID attribute = item ? IdOf(item->GetAttribute().get()) : com::NullGuid;
        for (int j = 0; j < i; ++j) {
            const auto earlier = ItemAs<IPERKeyRelationItem>(FKeyItems.get(), j);
            if (earlier && IdOf(earlier->GetAttribute().get()) == attribute) {
                item->Delete();
                break;
            }
        }
    }
    if (FInVisible && FKeyItems->GetCount() > 0) SetInVisible(false);
    return result;
}

void TPERKeyConstraint::ClearReferenceLists()
{
    TPERBase::ClearReferenceLists();
}

com::Ptr<IPERKeyRelationItem> TPERKeyConstraint::FindItemByAttributeId(const GUID& id)
{
    for (int i = 0; i < FKeyItems->GetCount(); ++i) {
        const auto item = ItemAs<IPERKeyRelationItem>(FKeyItems.get(), i);
        if (item && IdOf(item->GetAttribute().get()) == id) return item;
    }
    return nullptr;
}

bool TPERKeyConstraint::IsPrimaryKey()
{
    const auto entity = com::Query<IPEREntity>(GetOwner());
    return entity && entity->IsPrimaryKey(Self());
}

com::Ptr<IPERAttribute> TPERKeyConstraint::GetBoundAttribute()
{
    return PERSlotAs<IPERAttribute>(FNotOwnedObjects.get(), 0);
}

void TPERKeyConstraint::SetBoundAttribute(IPERAttribute* attribute)
{
    PutPERSlot(FNotOwnedObjects.get(), 0, attribute);
}

QString TPERKeyConstraint::GetItemNames()
{
    QStringList names;
    for (int i = 0; i < FKeyItems->GetCount(); ++i) {
        const auto item = ItemAs<IQuilBase>(FKeyItems.get(), i);
        names << (item ? item->GetName() : QString());
    }
    return names.join(QStringLiteral(", "));
}

void TPERKeyConstraint::SetPK()
{
    if (const auto entity = com::Query<IPEREntity>(GetOwner())) entity->SetPK(this);
}

com::Ptr<IPERKeyRelationItem> TPERKeyConstraint::GetKeyItem(std::int32_t index)
{
    return ItemAs<IPERKeyRelationItem>(FKeyItems.get(), index);
}

void TPERKeyConstraint::AddAttribute(IPERAttribute* attribute)
{
    const auto created = CreateNewObjectInternal(PERObjectType::KeyConstraintItem, false, false);
    const auto item = com::Query<IPERKeyRelationItem>(created);
    if (!item) return;
    item->SetAttribute(attribute);
    if (attribute) attribute->LinkObject(created.get(), QByteArray(), 0);
    // Initialised with its column, so that the relationships of the key migrate the new item.
    created->InitNewObject();
    created->NotifyRootKind(ObjectMessageKind::Created);
}

void TPERKeyConstraint::DeleteAttribute(IPERAttribute* attribute)
{
    if (!attribute) return;
    if (const auto item = FindItemByAttributeId(attribute->GetId())) item->Delete();
}

void TPERKeyConstraint::CommitChanges()
{
    for (int i = 0; i < FRelations->GetCount(); ++i)
        if (const auto relation = ItemAs<IPERRelation>(FRelations.get(), i))
            relation->MigrateKey(this, relation->GetIdentifying());
}

void TPERKeyConstraint::SetInVisible(bool value)
{
    const bool turnsVisible = FInVisible && !value;
    // The flag changes first: the default values set it again (to False) on the way.
    FInVisible = value;
    if (turnsVisible) TPERBase::ApplyDefaultValues();
}

// ---- TPERKeyConstraintItem -----------------------------------------------------------------------

TPERKeyConstraintItem::TPERKeyConstraintItem(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERKeyRelationItem(owner, scriptClassName, QStringLiteral("Foreignkeys"))
{
}

void* TPERKeyConstraintItem::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERConversionSupport, IPERKeyConstraintItem>(this, iid)) return p;
    return TPERKeyRelationItem::GetInterface(iid);
}

bool TPERKeyConstraintItem::IsConvertedDirectly()
{
    const auto attribute = GetAttribute();
    return !attribute || attribute->IsMigratedThroughIdentifying();
}

void TPERKeyConstraintItem::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    if (object && object->GetObjectType() == PERObjectType::Attribute) {
        const auto owner = BaseInternal(GetOwner());
        if (owner && owner->GetDeleteState() == 0) {
            HandleAttributeRemoved(object);
            return;
        }
        BeforeChange(2);
        SetAttribute(nullptr);
        return;
    }
    if (object && object->GetObjectType() == PERObjectType::ForeignKey) {
        BeforeChange(2);
        RemoveAll(FForeignKeys.get(), object);
        return;
    }
    TPERKeyRelationItem::DoRemoveObjectLink(object, name, flag);
}

void TPERKeyConstraintItem::HandleAttributeRemoved(IQuilBase* object)
{
    const auto key = GetOwner();
    if (key) key->BeforeChange(2);
    if (!object || object->GetObjectType() != PERObjectType::Attribute) {
        Remove(object);
        return;
    }
    const auto entity = key ? key->GetOwner() : nullptr;
    const auto entityState = BaseInternal(entity);
    if (entityState && entityState->GetDeleteState() != 0) {
        const auto keys =
            com::Query<IPEREntity>(entity) ? com::Query<IPEREntity>(entity)->GetKeys() : nullptr;
        for (int i = 0; keys && i < keys->GetCount(); ++i)
            if (const auto each = ItemAs<IQuilBase>(keys.get(), i)) each->BeforeChange(3);
        return;
    }
    if (!key) {
        Remove(object);
        return;
    }
    const auto constraint = com::Query<IPERKeyConstraint>(key);
    if (constraint && constraint->GetBoundAttribute())
        key->Remove(key.get());
    else
        Remove(object);
}

void TPERKeyConstraintItem::CheckOwnership()
{
    const auto attribute = GetAttribute();
    const auto key = GetOwner();
    if (attribute && key && !SameObject(attribute->GetOwner().get(), key->GetOwner().get()))
        RaiseOwnershipError(
            QStringLiteral(
                "TPERKeyConstraintItem has been assigned attribute that is owned by another entity"),
            true);
    TPERKeyRelationItem::CheckOwnership();
}

// ---- script members ------------------------------------------------------------------------------

namespace {

void KeyAddAttribute(TQuilAOFactory*, rScriptingParams& call)
{
    FaceOf<IPERKeyConstraint>(call.Object)->AddAttribute(ArgAs<IPERAttribute>(call.Params[0]).get());
}

void KeyDeleteAttribute(TQuilAOFactory*, rScriptingParams& call)
{
    FaceOf<IPERKeyConstraint>(call.Object)->DeleteAttribute(ArgAs<IPERAttribute>(call.Params[0]).get());
}

void KeyCommitChanges(TQuilAOFactory*, rScriptingParams& call)
{
    FaceOf<IPERKeyConstraint>(call.Object)->CommitChanges();
}

void KeySetPK(TQuilAOFactory*, rScriptingParams& call)
{
    FaceOf<IPERKeyConstraint>(call.Object)->SetPK();
}

void KeyIsPrimaryKey(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue(FaceOf<IPERKeyRelation>(object)->IsPrimaryKey());
}

template <class I, com::Ptr<IPERAttribute> (I::*Get)()>
void GetItemAttribute(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf((FaceOf<I>(object).get()->*Get)());
}

template <class I, void (I::*Set)(IPERAttribute*)>
void SetItemAttribute(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (FaceOf<I>(object).get()->*Set)(ArgAs<IPERAttribute>(value).get());
}

} // namespace

void TPERKeyConstraintFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Key"));
    r.Procedure("AddAttribute", "{D221E2C5-7982-4F79-BF84-94A2D58AC43B}", &KeyAddAttribute)
        .Param("Attribute", Dispatch);
    r.Procedure("DeleteAttribute", "{42C2C71A-2246-4190-8173-05041C0096DD}", &KeyDeleteAttribute)
        .Param("Attribute", Dispatch);
    r.Procedure("CommitChanges", "{A2BABFE3-7613-4FE8-9E72-9143686B38EB}", &KeyCommitChanges);
    r.Procedure("SetPK", "{FF2D59A9-A9C7-4B11-A294-C266DCEFB3A7}", &KeySetPK);
    r.Property("IsPrimaryKey", "{67DE7736-E06E-475D-B510-9D536D366DCB}", Boolean, &KeyIsPrimaryKey)
        .Caption("Is Primary Key")
        .ReadOnly();
    r.Property("Caption", "{48EFCA3A-1452-44FF-88E3-71C774D94CB3}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    RegisterScriptTextOverride(r, "BeforeScript", "{ED4EB869-CBEA-41C7-A7A0-C0B9EBF57EB1}", "Before Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "AfterScript", "{3A9B823A-675F-4VUZ-BC1B-A6C3FCCDBE98}", "After Script",
                               {1, 53});
    r.Property("InVisible", "{F7B88B99-998E-408C-941E-2E90CBCFE6F3}", Boolean,
               &GetFlag<IPERKeyConstraint, &IPERKeyConstraint::GetInVisible>,
               &SetFlag<IPERKeyConstraint, &IPERKeyConstraint::SetInVisible>)
        .Caption("Invisible")
        .DefaultText("False")
        .Attributes({1});
    r.Property("KeyItems", "{8BAB0E23-DD3E-4EA0-AAED-1A73599FE397}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(CheckedCast<TPERKeyConstraint>(object).GetItems());
               })
        .Caption("Key Items")
        .ReadOnly()
        .Attributes({1, 2, 43, 50})
        .AllowedFactories({"TPERKeyConstraintItemFactory"});
    r.Property("Relations", "{14BD6AC5-06F7-457D-82B0-F5FBA821D378}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(CheckedCast<TPERKeyConstraint>(object).GetRelations());
               })
        .Caption("Relationships")
        .ReadOnly()
        .Attributes({1, 2, 4, 34})
        .AllowedFactories({"TPERRelationFactory"});
    r.Property("Attribute", "{46DE854B-AF87-499E-8E31-854FF19D6661}", Dispatch,
               &GetItemAttribute<IPERKeyConstraint, &IPERKeyConstraint::GetBoundAttribute>,
               &SetItemAttribute<IPERKeyConstraint, &IPERKeyConstraint::SetBoundAttribute>)
        .Caption("Attribute")
        .Attributes({1, 4})
        .AllowedFactories({"TPERAttributeFactory"});
}

void TPERKeyConstraintItemFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Key Item"));
    r.Property("SortDescending", "{8DCB550C-1C33-4044-9FB9-9202FB3A82DE}", Boolean,
               &GetFlag<IQuilItemSortSupports, &IQuilItemSortSupports::GetSortDescending>,
               &SetFlag<IQuilItemSortSupports, &IQuilItemSortSupports::SetSortDescending>)
        .Caption("Sort Descending")
        .DefaultText("False")
        .Attributes({1, 43});
    RegisterScriptTextOverride(r, "AfterScript", "{45D94CE9-BC43-4F67-8C46-45E323C80E03}", "After Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "BeforeScript", "{6A520DED-3A77-4133-8EBE-030F5BA6CD6E}", "Before Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "Comments", "{EACB01D6-1036-49E7-9A5B-53E4E8B066F2}", "Comments", {1});
    RegisterScriptTextOverride(r, "Notes", "{D459E79F-D8DB-4D47-A280-2CF0F5FC950D}", "Notes", {1});
    RegisterGenerateCodeOverride(r, "{150ADA63-08BF-4B4A-8D72-1E5E48A81224}", "GenerateCode");
    r.Property("Attribute", "{AAD817EB-9284-4AAE-A02D-E9D3795522BF}", Dispatch,
               &GetItemAttribute<IPERKeyRelationItem, &IPERKeyRelationItem::GetAttribute>,
               &SetItemAttribute<IPERKeyRelationItem, &IPERKeyRelationItem::SetAttribute>)
        .Caption("Attribute")
        .ReadOnly()
        .Attributes({1, 4, 34});
    r.Property("ForeignKeys", "{388AC923-E7AE-4C7E-BEA9-4EE7AD6E1D55}", Dispatch,
               &GetList<IPERKeyRelationItem, &IPERKeyRelationItem::GetForeignKeys>)
        .Caption("Foreign Keys")
        .ReadOnly()
        .Attributes({1, 2, 4, 34})
        .AllowedFactories({"TPERForeignKeyFactory"});
}

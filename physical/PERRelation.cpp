#include "physical/PERRelation.h"

#include "core/QuilException.h"
#include "model/HistoryManagerIntf.h"
#include "model/Model.h"
#include "model/RootBase.h"
#include "physical/PERAttribute.h"
#include "physical/PERCopyNames.h"
#include "physical/PERForeignKey.h"
#include "physical/PERKeyRelationItem.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERMigrationSettings.h"
#include "physical/PERModel.h"
#include "physical/PERNaming.h"

using namespace permembers;

namespace {

constexpr std::int32_t kToDoType = 1004;

com::Ptr<IHistoryManager> RelationHistoryOf(IQuilBase* object)
{
    const auto root = com::Query<_IQuilBaseInternal>(object ? object->GetRoot() : nullptr);
    return root ? root->GetHistoryManager() : nullptr;
}

// Resets the migration guard on every way out.
class TMigrationGuard {
public:
    explicit TMigrationGuard(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TMigrationGuard() { FFlag = false; }
    TMigrationGuard(const TMigrationGuard&) = delete;
    TMigrationGuard& operator=(const TMigrationGuard&) = delete;

private:
    bool& FFlag;
};

// The item of the child's primary key that stands for the column; nil when none does.
com::Ptr<IPERKeyRelationItem> PrimaryKeyItemOf(IPEREntity* entity, IPERAttribute* column)
{
    const auto key = entity ? entity->GetPK() : nullptr;
    return key && column ? key->FindItemByAttributeId(column->GetId()) : nullptr;
}

// A new item of the child's primary key for the column.
com::Ptr<IQuilBase> AddPrimaryKeyItem(IPEREntity* entity, IPERAttribute* column, bool init)
{
    const auto key = com::Query<IQuilBase>(entity ? entity->GetPK() : nullptr);
    if (!key || !column) return nullptr;
    auto item = key->CreateNewObjectInternal(PERObjectType::KeyConstraintItem, false, false);
    if (!item) return nullptr;
    item->LinkObject(column, QByteArray(), 0);
    if (column->GetKeyConstraintItems()->IndexOfId(item->GetId()) < 0)
        column->LinkObject(item.get(), QByteArray(), 0);
    if (init) item->InitNewObject();
    return item;
}

bool BeingRemoved(IUnknown* object)
{
    const auto state = BaseInternal(object);
    return state && state->GetDeleteState() != 0;
}

// A model comparison or conversion is applying its changes: key changes move references only.
bool ConversionInProgress(IQuilBase* object)
{
    const auto root = object ? object->GetRoot() : nullptr;
    const auto* model = root ? dynamic_cast<TModel*>(root->AsObject()) : nullptr;
    return model && const_cast<TModel*>(model)->GetConversionFlag() != 0;
}

std::int32_t IntegerDefault(const QuilAOVariant& value, bool& ok)
{
    ok = true;
    if (value.Type != QuilAOType::String && value.Type != QuilAOType::WideString) return value.IntValue;
    const QString text = QuilAOVariantText(value).trimmed();
    if (text.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0) return 0;
    return text.toInt(&ok);
}

} // namespace

TPERRelation::TPERRelation(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERLinkObject(owner, scriptClassName)
{
    FForeignKeys = NewPERList(QStringLiteral("ForeignKeys"));
    FOwnedLists->Add(FForeignKeys.get());
    FToDoItems = NewPERList(QStringLiteral("ToDoItems"));
    FNotOwnedLists->Add(FToDoItems.get());
    PutPERSlot(FNotOwnedObjects.get(), PERRelationSlot::Key, nullptr);
}

void* TPERRelation::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICategorySupport, IInverseCaptionSupport, IPERToDoItemsSupport,
                                     IPERRelation, ICopyExtended>(this, iid))
        return p;
    return TPERLinkObject::GetInterface(iid);
}

// ---- children and defaults -----------------------------------------------------------------------

com::Ptr<IQuilBase> TPERRelation::CreateNewObjectByFactory(std::int32_t objectType,
                                                           const QByteArray& factoryName, bool temp,
                                                           bool init)
{
    if (objectType == PERObjectType::ForeignKey)
        return CreateObjectOfClass(BaseClassOf<TPERForeignKey>(), temp, init, factoryName);
    if (auto child = CreateChildOfType(objectType, temp, init)) return child;
    RaiseCannotCreateInternal(objectType);
    return nullptr;
}

void TPERRelation::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (object->GetObjectType() == PERObjectType::ForeignKey)
        FForeignKeys->Add(object);
    else
        TPERLinkObject::AddChildToList(object);
    RegisterInRoot(object);
}

com::Ptr<IQuilList> TPERRelation::GetListFor(IQuilBase* object)
{
    if (object && object->GetObjectType() == PERObjectType::ForeignKey) return FForeignKeys;
    return TPERLinkObject::GetListFor(object);
}

void TPERRelation::ApplyDefaultValues()
{
    // The class defaults are display texts ("Relation Dependent", "N", "None"); the setters keep the
    // values below where a text is no value.
    FIdentifying = true;
    FMandatoryParent = true;
    FCardinalityChild = -1;
    TPERLinkObject::ApplyDefaultValues();
}

com::Ptr<ICategory> TPERRelation::GetCategory()
{
    return PERSlotAs<ICategory>(FNotOwnedObjects.get(), PERRelationSlot::Category);
}

void TPERRelation::SetCategory(ICategory* category)
{
    PutPERSlot(FNotOwnedObjects.get(), PERRelationSlot::Category, category);
}

com::Ptr<IPERKeyRelation> TPERRelation::GetKey()
{
    return PERSlotAs<IPERKeyRelation>(FNotOwnedObjects.get(), PERRelationSlot::Key);
}

void TPERRelation::SetKey(IPERKeyRelation* key)
{
    PutPERSlot(FNotOwnedObjects.get(), PERRelationSlot::Key, key);
}

com::Ptr<IPEREntity> TPERRelation::GetChildEntity()
{
    return com::Query<IPEREntity>(GetO2());
}

com::Ptr<IPEREntity> TPERRelation::GetParentEntity()
{
    return com::Query<IPEREntity>(GetO1());
}

bool TPERRelation::IsParentEntity(const GUID& id)
{
    const auto parent = GetO1();
    return parent && parent->GetId() == id;
}

bool TPERRelation::IsRecursive()
{
    return SameObject(GetO1().get(), GetO2().get());
}

// ---- migration -----------------------------------------------------------------------------------

void TPERRelation::CheckIdentifyingAllowed(bool identifying)
{
    if (!identifying || FIdentifying) return;
    const auto parent = GetO1();
    const auto child = GetO2();
    auto* model = dynamic_cast<TPERModel*>(GetRoot() ? GetRoot()->AsObject() : nullptr);
    const bool allowed = model ? model->CheckIdentifyingNoCycle(IdOf(parent.get()), IdOf(child.get()))
                               : !SameObject(parent.get(), child.get());
    if (!allowed)
        throw EQuilInternalException(
            QStringLiteral("Identifying Relationship cannot be created\r\nrecursion"), QString(), 1000);
}

void TPERRelation::SetIdentifying(bool value)
{
    // Without both ends (while a file is read) there is nothing to test yet.
    if (value && GetO1() && GetO2()) CheckIdentifyingAllowed(true);
    FIdentifying = value;
}

void TPERRelation::MigrateKey(IPERKeyRelation* key, bool identifying)
{
    CheckIdentifyingAllowed(identifying);
    com::Ptr<IPERKeyRelation> used(key ? com::Ptr<IPERKeyRelation>(key) : GetKey());
    if (!used) return;
    const auto items = used->GetItems();
    for (int i = 0; items && i < items->GetCount(); ++i)
        if (const auto item = ItemAs<IPERKeyRelationItem>(items.get(), i))
            MigrateKeyItem(item.get(), identifying);
    if (const auto child = GetO2()) child->NotifyRootKind(ObjectMessageKind::Changed);
    if (const auto parent = GetO1()) parent->NotifyRootKind(ObjectMessageKind::Changed);
}

com::Ptr<IPERForeignKey> TPERRelation::FindForeignKeyByParent(const GUID& parentId)
{
    for (int i = 0; i < FForeignKeys->GetCount(); ++i) {
        const auto foreignKey = ItemAs<IPERForeignKey>(FForeignKeys.get(), i);
        if (foreignKey && IdOf(foreignKey->GetParentAttribute().get()) == parentId) return foreignKey;
    }
    return nullptr;
}

void TPERRelation::NameChildAttribute(IPERAttribute* child)
{
    const auto settings = PERMigrationSettings();
    const bool self = IsRecursive();
    auto* column = dynamic_cast<TPERAttribute*>(child->AsObject());
    if (!column) return;
    column->SetCaption(column->ResolveAppVars(self ? settings.SelfRelationChildAttributeMaskCaption
                                                   : settings.RelationChildAttributeMaskCaption));
    column->SetName(column->ResolveAppVars(self ? settings.SelfRelationChildAttributeMaskName
                                                : settings.RelationChildAttributeMaskName));
    column->NotifyRootKind(ObjectMessageKind::Changed);
}

void TPERRelation::MigrateKeyItem(IPERKeyRelationItem* item, bool identifying)
{
    if (FMigrating || !item) return;
    const com::Ptr<IQuilBase> keep(Self());
    com::Ptr<IPERAttribute> created;
    {
        TMigrationGuard guard(FMigrating);
        const int change = identifying == FIdentifying ? 0 : (FIdentifying ? 1 : 2);
        const auto parent = item->GetAttribute();
        const auto childEntity = GetChildEntity();
        if (!parent || !childEntity) return;
        const auto settings = PERMigrationSettings();
        if (const auto existing = FindForeignKeyByParent(parent->GetId())) {
            const auto child = existing->GetChildAttribute();
            if (child && change == 1) {
                if (const auto pkItem = PrimaryKeyItemOf(childEntity.get(), child.get())) pkItem->Delete();
            } else if (child && change == 2 && !PrimaryKeyItemOf(childEntity.get(), child.get())) {
                child->SetNotNull(parent->GetNotNull());
                if (const auto added = AddPrimaryKeyItem(childEntity.get(), child.get(), true))
                    added->BeforeChange(1);
            }
            if (child) child->AssignFromParent(parent.get(), settings.PropagationFKMode, true);
            return;
        }
        const auto made = CreateNewObject(PERObjectType::ForeignKey, QString());
        const auto foreignKey = com::Query<IPERForeignKey>(made);
        if (!foreignKey) return;
        made->BeforeChange(1);
        foreignKey->SetParentAttribute(parent.get());
        foreignKey->SetKeyItem(item);
        item->BeforeChange(2);
        AddOnce(item->GetForeignKeys().get(), made.get());
        com::Ptr<IPERAttribute> child;
        if (FUseExistingAttributes) child = childEntity->FindMatchingAttribute(parent.get(), FIdentifying);
        if (!child)
            child =
                com::Query<IPERAttribute>(childEntity->CreateNewObject(PERObjectType::Attribute, QString()));
        if (!child) return;
        foreignKey->SetChildAttribute(child.get());
        parent->AddForeignKeyItem(made.get(), true);
        child->AddForeignKeyItem(made.get(), false);
        created = child;
        if (!IsRecursive() && !FUseExistingAttributes) {
            if (const auto caption = com::Query<ICaptionSupport>(parent))
                com::Query<ICaptionSupport>(child)->SetCaption(caption->GetCaption());
            child->SetName(parent->GetName());
        }
        if (!FUseExistingAttributes) child->BeforeChange(1);
        parent->PropagateToChildren(Self(), settings.PropagationFKMode, false);
        if (!FUseExistingAttributes) NameChildAttribute(child.get());
        child->SetMigrated(true);
        if (FUseExistingAttributes &&
            child->GetRelationFKItems()->GetCount() + child->GetRelationPKItems()->GetCount() == 1)
            child->SetKeepForeignKey(true);
        const auto primary = childEntity->GetPK();
        const auto primaryState = BaseInternal(primary);
        if (!primary || (primaryState && primaryState->GetDeleteState() != 0) || !identifying) return;
        auto pkItem = com::Query<IQuilBase>(PrimaryKeyItemOf(childEntity.get(), child.get()));
        const bool isNew = !pkItem;
        child->SetNotNull(parent->GetNotNull());
        if (isNew) pkItem = AddPrimaryKeyItem(childEntity.get(), child.get(), true);
        if (pkItem && isNew) pkItem->BeforeChange(1);
        const auto constraint = com::Query<IPERKeyConstraint>(primary);
        if (constraint && constraint->GetInVisible()) {
            primary->BeforeChange(2);
            constraint->SetInVisible(false);
        }
        if (pkItem && isNew) {
            pkItem->NotifyRootKind(ObjectMessageKind::Created);
            primary->NotifyRootKind(ObjectMessageKind::Changed);
        }
    }
    if (created) created->NotifyRootKind(ObjectMessageKind::Changed);
}

void TPERRelation::MigrateKeyWithMap(IPERKeyRelation* key, bool identifying, const TPERAttributeMap& map)
{
    CheckIdentifyingAllowed(identifying);
    const auto used = key ? com::Ptr<IPERKeyRelation>(key) : GetKey();
    const auto items = used ? used->GetItems() : nullptr;
    for (int i = 0; items && i < items->GetCount(); ++i)
        if (const auto item = ItemAs<IPERKeyRelationItem>(items.get(), i))
            MigrateKeyItemWithMap(item.get(), identifying, map);
}

com::Ptr<IPERAttribute> TPERRelation::ResolveMappedChildAttribute(IPERForeignKey* foreignKey,
                                                                  IPERAttribute* parent,
                                                                  IPEREntity* childEntity,
                                                                  const TPERAttributeMap& map)
{
    const auto mapped = map.value(parent->GetId());
    com::Ptr<IPERAttribute> child;
    const bool reused = mapped && !BeingRemoved(mapped.get());
    if (reused) {
        child = mapped;
        if (const auto names = com::Query<IPEROldNameSupport>(child)) names->SetOldName(child->GetName());
    } else {
        child = com::Query<IPERAttribute>(childEntity->CreateNewObject(
            PERObjectType::Attribute, mapped ? mapped->GetName() : parent->GetName()));
        if (!child) return nullptr;
        if (const auto caption = com::Query<ICaptionSupport>(child))
            caption->SetCaption(caption->GetCaption());
        child->BeforeChange(1);
        child->SetMigrated(true);
    }
    foreignKey->SetChildAttribute(child.get());
    child->AddForeignKeyItem(foreignKey, false);
    parent->PropagateToChildren(Self(), reused ? 1 : 0, false);
    return child;
}

void TPERRelation::MigrateKeyItemWithMap(IPERKeyRelationItem* item, bool identifying,
                                         const TPERAttributeMap& map)
{
    if (FMigrating || !item) return;
    const com::Ptr<IQuilBase> keep(Self());
    TMigrationGuard guard(FMigrating);
    const int change = identifying == FIdentifying ? 0 : (FIdentifying ? 1 : 2);
    const auto parent = item->GetAttribute();
    const auto childEntity = GetChildEntity();
    if (!parent || !childEntity) return;
    // The child column joins the child's primary key unless it is there already.
    const auto joinPrimaryKey = [&](IPERAttribute* child, bool init) {
        if (PrimaryKeyItemOf(childEntity.get(), child)) return;
        child->SetNotNull(parent->GetNotNull());
        if (const auto added = AddPrimaryKeyItem(childEntity.get(), child, false)) {
            added->BeforeChange(1);
            if (init) added->InitNewObject();
        }
    };
    if (const auto existing = FindForeignKeyByParent(parent->GetId())) {
        auto child = existing->GetChildAttribute();
        if (!child || BeingRemoved(child.get()))
            child = ResolveMappedChildAttribute(existing.get(), parent.get(), childEntity.get(), map);
        if (!child) return;
        if (change == 1) {
            if (const auto pkItem = PrimaryKeyItemOf(childEntity.get(), child.get())) pkItem->Delete();
        } else if (change == 2 || identifying) {
            joinPrimaryKey(child.get(), true);
        }
        child->AssignFromParent(parent.get(), 1, false);
        return;
    }
    const auto made = CreateNewObject(PERObjectType::ForeignKey, QString());
    const auto foreignKey = com::Query<IPERForeignKey>(made);
    if (!foreignKey) return;
    made->BeforeChange(1);
    foreignKey->SetParentAttribute(parent.get());
    foreignKey->SetKeyItem(item);
    item->BeforeChange(2);
    AddOnce(item->GetForeignKeys().get(), made.get());
    parent->AddForeignKeyItem(made.get(), true);
    const auto child = ResolveMappedChildAttribute(foreignKey.get(), parent.get(), childEntity.get(), map);
    if (!child || !identifying || BeingRemoved(childEntity->GetPK().get())) return;
    joinPrimaryKey(child.get(), false);
}

void TPERRelation::ChangeIdentifying(IPERKeyRelation* key, bool identifying)
{
    CheckIdentifyingAllowed(identifying);
    const auto used = key ? com::Ptr<IPERKeyRelation>(key) : GetKey();
    const auto items = used ? used->GetItems() : nullptr;
    for (int i = 0; items && i < items->GetCount(); ++i)
        if (const auto item = ItemAs<IPERKeyRelationItem>(items.get(), i))
            MigrateKeyItem(item.get(), identifying);
}

void TPERRelation::ChangeKey(IPERKeyRelation* oldKey, IPERKeyRelation* newKey)
{
    const com::Ptr<IQuilBase> keep(Self());
    std::vector<com::Ptr<IPERKeyRelationItem>> toMigrate;
    std::vector<com::Ptr<IPERForeignKey>> shared;
    std::vector<com::Ptr<IPERForeignKey>> toDrop;
    const auto newItems = newKey ? newKey->GetItems() : nullptr;
    const auto attributeOfItem = [](IPERForeignKey* foreignKey) {
        const auto item = foreignKey->GetKeyItem();
        return item ? IdOf(item->GetAttribute().get()) : com::NullGuid;
    };
    for (int i = 0; i < FForeignKeys->GetCount(); ++i) {
        const auto foreignKey = ItemAs<IPERForeignKey>(FForeignKeys.get(), i);
        if (!foreignKey) continue;
        const bool onNewKey = newKey && newKey->FindItemByAttributeId(attributeOfItem(foreignKey.get())) &&
                              !attributeOfItem(foreignKey.get()).isNull();
        (onNewKey ? shared : toDrop).push_back(foreignKey);
    }
    for (int i = 0; newItems && i < newItems->GetCount(); ++i) {
        const auto item = ItemAs<IPERKeyRelationItem>(newItems.get(), i);
        if (!item) continue;
        bool attached = false;
        for (int j = 0; j < FForeignKeys->GetCount() && !attached; ++j) {
            const auto foreignKey = ItemAs<IPERForeignKey>(FForeignKeys.get(), j);
            attached = foreignKey &&
                       SameObject(foreignKey->GetParentAttribute().get(), item->GetAttribute().get()) &&
                       SameObject(foreignKey->GetKeyItem().get(), item.get());
        }
        if (!attached) toMigrate.push_back(item);
    }
    const auto oldItems = oldKey ? oldKey->GetItems() : nullptr;
    for (const auto& foreignKey : shared) {
        for (int i = oldItems ? oldItems->GetCount() - 1 : -1; i >= 0; --i) {
            const auto item = ItemAs<IQuilBase>(oldItems.get(), i);
            const auto keyItem = com::Query<IPERKeyRelationItem>(item);
            if (!keyItem || IdOf(keyItem->GetAttribute().get()) != attributeOfItem(foreignKey.get()))
                continue;
            item->RemoveObjectLink(foreignKey.get(), 0);
            foreignKey->RemoveObjectLink(item.get(), 0);
            break;
        }
    }
    for (const auto& foreignKey : toDrop) {
        const auto child = foreignKey->GetChildAttribute();
        const auto entity = com::Query<IPEREntity>(child ? child->GetOwner() : nullptr);
        if (const auto pkItem = PrimaryKeyItemOf(entity.get(), child.get());
            pkItem && child->GetRelationFKItems()->GetCount() < 2)
            pkItem->Delete();
        foreignKey->Remove(foreignKey.get());
        RemoveAll(FForeignKeys.get(), foreignKey.get());
    }
    for (const auto& item : toMigrate)
        MigrateKeyItem(item.get(), FIdentifying);
    SortForeignKeys();
}

void TPERRelation::SortForeignKeys()
{
    const auto key = GetKey();
    const auto items = key ? key->GetItems() : nullptr;
    for (int i = 0; i < FForeignKeys->GetCount(); ++i) {
        const auto foreignKey = ItemAs<IPERForeignKey>(FForeignKeys.get(), i);
        const auto item = foreignKey ? foreignKey->GetKeyItem() : nullptr;
        const int ordinal = item && items ? items->IndexOfId(item->GetId()) : -1;
        if (foreignKey) foreignKey->SetOrdinal(ordinal < 0 ? FForeignKeys->GetCount() + i : ordinal);
    }
    FForeignKeys->Sort();
}

void TPERRelation::UpdateMandatoryParent()
{
    for (int i = 0; i < FForeignKeys->GetCount(); ++i) {
        const auto foreignKey = ItemAs<IPERForeignKey>(FForeignKeys.get(), i);
        const auto child = foreignKey ? foreignKey->GetChildAttribute() : nullptr;
        if (child && !child->GetNotNull()) {
            FMandatoryParent = false;
            break;
        }
    }
    const auto model = PERModelOf(this);
    if (model && !FMandatoryParent && FIdentifying && !model->NullAttributesAllowedInPK())
        FMandatoryParent = true;
}

// ---- lifecycle -----------------------------------------------------------------------------------

void TPERRelation::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto child = GetO2();
    const auto history = CanRecordHistory() ? RelationHistoryOf(this) : nullptr;
    const bool hadForeignKeys = FForeignKeys->GetCount() > 0;
    InUndoStep(history.get(), FBaseId, [&] {
        if (history) BeforeChange(3);
        for (int i = FForeignKeys->GetCount() - 1; i >= 0; --i) {
            const auto foreignKey = ItemAs<IQuilBase>(FForeignKeys.get(), i);
            if (!foreignKey) continue;
            if (child) child->BeforeChange(2);
            const auto column = com::Query<IPERForeignKey>(foreignKey)->GetChildAttribute();
            if (column && column->IsFreeOfForeignKeys()) column->BeforeChange(3);
            foreignKey->UnlinkObject(Self());
            foreignKey->Remove(Self());
            RemoveAll(FForeignKeys.get(), foreignKey.get());
        }
        if (const auto key = com::Query<IQuilBase>(GetKey())) key->RemoveObjectLink(Self(), 0);
    });
    TPERLinkObject::Remove(sender);
    if (hadForeignKeys && child) child->NotifyRootKind(ObjectMessageKind::Changed);
}

void TPERRelation::UnlinkObject(IQuilBase* object)
{
    if (object && object->GetObjectType() == PERObjectType::Entity) {
        TPERLinkObject::UnlinkObject(object);
        return;
    }
    RemoveObjectLink(object, 0);
}

void TPERRelation::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (object->GetObjectType() == kToDoType)
        AddOnce(FToDoItems.get(), object);
    else if (object->GetObjectType() == kCategoryObjectType)
        SetCategory(com::Query<ICategory>(object).get());
    else
        TPERLinkObject::LinkObject(object, name, flags);
}

void TPERRelation::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) {
        TPERLinkObject::DoRemoveObjectLink(object, name, flag);
        return;
    }
    switch (object->GetObjectType()) {
    case kToDoType:
        RemoveAll(FToDoItems.get(), object);
        return;
    case kCategoryObjectType:
        SetCategory(nullptr);
        return;
    case PERObjectType::KeyConstraint:
    case PERObjectType::Index: {
        if (!SameObject(GetKey().get(), object)) return;
        const auto parent = GetParentEntity();
        const auto primary = parent ? parent->GetPK() : nullptr;
        if (primary && !SameObject(primary.get(), object)) {
            // While a conversion applies its changes, it migrates the columns itself.
            if (!ConversionInProgress(this)) ChangeKey(GetKey().get(), primary.get());
            SetKey(primary.get());
            primary->LinkObject(Self(), QByteArray(), 0);
            return;
        }
        SetKey(nullptr);
        return;
    }
    default:
        TPERLinkObject::DoRemoveObjectLink(object, name, flag);
    }
}

void TPERRelation::AssignProperties(IQuilBase* source)
{
    TPERLinkObject::AssignProperties(source);
    if (const auto relation = com::Query<IPERRelation>(source)) FIdentifying = relation->GetIdentifying();
}

void TPERRelation::BeforeAssignFrom(IQuilBase* source)
{
    TPERLinkObject::BeforeAssignFrom(source);
    const auto relation = com::Query<IPERRelation>(source);
    if (relation && relation->GetIdentifying() != FIdentifying)
        MigrateKey(nullptr, relation->GetIdentifying());
}

void TPERRelation::AfterCopy(IQuilBase* original, IQuilBase*, ICopyManager* copyManager)
{
    const auto source = com::Query<IPERRelation>(original);
    const auto manager = com::Query<ICopyManagerEx>(copyManager);
    if (!source || !manager) return;
    const auto copyOf = [&manager](IUnknown* object) {
        const auto base = com::Query<IQuilBase>(object);
        return base ? manager->FindCopy(base.get()) : nullptr;
    };
    const auto key = com::Query<IPERKeyRelation>(copyOf(source->GetKey().get()));
    SetKey(key.get());
    if (key) key->LinkObject(Self(), QByteArray(), 0);
    // Each foreign key came with the relationship; it leaves the source's columns for their copies.
    for (int i = 0; i < FForeignKeys->GetCount(); ++i) {
        const auto foreignKey = ItemAs<IPERForeignKey>(FForeignKeys.get(), i);
        const auto sourceKey =
            com::Query<IPERForeignKey>(foreignKey ? manager->FindOriginal(foreignKey.get()) : nullptr);
        if (!sourceKey) continue;
        const auto parent = com::Query<IPERAttribute>(copyOf(sourceKey->GetParentAttribute().get()));
        const auto child = com::Query<IPERAttribute>(copyOf(sourceKey->GetChildAttribute().get()));
        const auto item = com::Query<IPERKeyRelationItem>(copyOf(sourceKey->GetKeyItem().get()));
        foreignKey->SetParentAttribute(parent.get());
        foreignKey->SetChildAttribute(child.get());
        foreignKey->SetKeyItem(item.get());
        if (child) child->AddForeignKeyItem(foreignKey.get(), false);
        if (parent) parent->AddForeignKeyItem(foreignKey.get(), true);
        if (item) AddOnce(item->GetForeignKeys().get(), foreignKey.get());
    }
    if (!CopyKeepsIdentities(copyManager)) {
        const auto model = PERModelOf(this);
        NameCopy(original, Self(), model ? model->GetRelations().get() : nullptr);
        if (FOwner) FOwner->ObjectCreated(Self());
    }
    UpdateMandatoryParent();
}

void TPERRelation::CopyAllProperties(IQuilBase* source)
{
    TPERLinkObject::CopyAllProperties(source);
    if (const auto relation = com::Query<IPERRelation>(source)) SetKey(relation->GetKey().get());
}

void TPERRelation::CheckOwnership()
{
    TPERLinkObject::CheckOwnership();
    const QString cls = ClassName();
    const auto key = GetKey();
    const auto fail = [&](const QString& text) { RaiseOwnershipError(text.arg(cls, GetName()), false); };
    if (!key) fail(QStringLiteral("Class %1 name %2 property Key may not be NIL"));
    const auto items = key->GetItems();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const auto item = ItemAs<IQuilBase>(items.get(), i);
        bool paired = false;
        for (int j = 0; j < FForeignKeys->GetCount() && !paired; ++j) {
            const auto foreignKey = ItemAs<IPERForeignKey>(FForeignKeys.get(), j);
            paired = foreignKey && SameObject(foreignKey->GetKeyItem().get(), item.get());
        }
        if (!paired)
            fail(QStringLiteral(
                "Class %1 name %2 unpaired IPERForeignKey and IPERKeyConstraintItem\rare probably "
                "missing some IPERForeignKey"));
    }
    for (int j = 0; j < FForeignKeys->GetCount(); ++j) {
        const auto foreignKey = ItemAs<IPERForeignKey>(FForeignKeys.get(), j);
        const auto item = foreignKey ? foreignKey->GetKeyItem() : nullptr;
        if (!item || !items || items->IndexOfId(item->GetId()) < 0)
            fail(QStringLiteral(
                "Class %1 name %2 unpaired IPERForeignKey and IPERKeyConstraintItem\rare probably "
                "missing some IPERKeyConstraint"));
    }
}

void TPERRelation::RepairKey()
{
    const auto parent = GetParentEntity();
    if (!parent) return;
    com::Ptr<IPERKeyRelation> key;
    const auto keys = parent->GetKeys();
    for (int i = 0; keys && i < keys->GetCount() && !key; ++i) {
        const auto each = ItemAs<IPERKeyRelation>(keys.get(), i);
        if (each && each->GetName() == GetName()) key = each;
    }
    if (!key) key = parent->GetPK();
    if (!key) return;
    SetKey(key.get());
    key->LinkObject(Self(), QByteArray(), 0);
    MigrateKey(key.get(), FIdentifying);
    LogPERInformation(QStringLiteral("Key %1 from Entity %2 has been added in Relationship %3")
                          .arg(key->GetName(), parent->GetName(), GetName()));
}

bool TPERRelation::CheckValidity()
{
    if (!TPERLinkObject::CheckValidity()) return false;
    if (!GetKey()) RepairKey();
    const auto key = GetKey();
    if (key) AddOnce(key->GetRelations().get(), Self());
    if (GetO1() && GetO2() && IsRecursive()) FIdentifying = false;
    const auto child = GetChildEntity();
    if (child && GetO1() && FIdentifying) {
        for (int i = 0; i < FForeignKeys->GetCount(); ++i) {
            const auto foreignKey = ItemAs<IPERForeignKey>(FForeignKeys.get(), i);
            const auto column = foreignKey ? foreignKey->GetChildAttribute() : nullptr;
            if (column && !PrimaryKeyItemOf(child.get(), column.get()))
                AddPrimaryKeyItem(child.get(), column.get(), false);
        }
    }
    QList<GUID> keyColumns;
    const auto items = key ? key->GetItems() : nullptr;
    for (int i = 0; items && i < items->GetCount(); ++i)
        if (const auto item = ItemAs<IPERKeyRelationItem>(items.get(), i))
            keyColumns << IdOf(item->GetAttribute().get());
    for (int i = FForeignKeys->GetCount() - 1; i >= 0; --i) {
        const auto foreignKey = ItemAs<IPERForeignKey>(FForeignKeys.get(), i);
        const GUID parent = foreignKey ? IdOf(foreignKey->GetParentAttribute().get()) : com::NullGuid;
        if (!parent.isNull() && keyColumns.removeOne(parent)) continue;
        LogPERInformation(
            QStringLiteral("Empty Foreign Key has been deleted in Relationship \"%1\".").arg(GetName()));
        if (const auto object = ItemAs<IQuilBase>(FForeignKeys.get(), i)) object->Delete();
    }
    return true;
}

void TPERRelation::GetMacroName(int index, QString& name)
{
    const int base = TPERLinkObject::GetMacroCount();
    if (index == base)
        name = QStringLiteral("ParentTableName");
    else if (index == base + 1)
        name = QStringLiteral("ChildTableName");
    else
        TPERLinkObject::GetMacroName(index, name);
}

QString TPERRelation::GetMacroValue(int index, IUnknown* codeGenerator)
{
    const int base = TPERLinkObject::GetMacroCount();
    if (index != base && index != base + 1) return TPERLinkObject::GetMacroValue(index, codeGenerator);
    const auto end = com::Query<IPERBase>(index == base ? GetO1() : GetO2());
    return end ? end->GetQuotedNameFor(codeGenerator) : QString();
}

// ---- script members ------------------------------------------------------------------------------

namespace {

TPERRelation& RelationOf(TQuilAO* object)
{
    return CheckedCast<TPERRelation>(object);
}

template <std::uint8_t (IPERRelation::*Get)()>
void GetAction(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOIntegerValue((FaceOf<IPERRelation>(object).get()->*Get)() & 0x7F);
}

// A text that is no number (a display default) leaves the action as it is.
template <void (IPERRelation::*Set)(std::uint8_t)>
void SetAction(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    bool ok = false;
    const std::int32_t number = IntegerDefault(value, ok);
    if (ok) (FaceOf<IPERRelation>(object).get()->*Set)(static_cast<std::uint8_t>(number));
}

void SetMandatoryParentValue(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    if (value.Type == QuilAOType::String || value.Type == QuilAOType::WideString) {
        const QString text = QuilAOVariantText(value).trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0 &&
            text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0) {
            bool ok = false;
            const int number = text.toInt(&ok);
            if (ok) FaceOf<IPERRelation>(object)->SetMandatoryParent(number != 0);
            return;
        }
    }
    FaceOf<IPERRelation>(object)->SetMandatoryParent(FlagOf(value));
}

void SetCardinalityValue(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    bool ok = false;
    const std::int32_t number = IntegerDefault(value, ok);
    if (ok) FaceOf<IPERRelation>(object)->SetCardinalityChild(number);
}

template <com::Ptr<IPEREntity> (IPERRelation::*Get)()>
void GetEnd(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf((FaceOf<IPERRelation>(object).get()->*Get)());
}

} // namespace

void TPERRelationFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Relation"));
    r.Property(
         "Identifying", "{D0ABA1B6-2FFC-40FC-927A-F2E1BF390436}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(RelationOf(object).GetIdentifying());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             RelationOf(object).SetIdentifying(FlagOf(value));
         })
        .Caption("Identifying Relationship")
        .Attributes({1, 3, 43, 50});
    r.Property("MandatoryParent", "{CE4CE89D-4234-4319-BC93-93C499554AC1}", Boolean,
               &GetFlag<IPERRelation, &IPERRelation::GetMandatoryParent>, &SetMandatoryParentValue)
        .Caption("Mandatory Parent")
        .DefaultText("Relation Dependent")
        .Attributes({1, 43});
    r.Property("MandatoryChild", "{53C1FC84-B959-4C1B-8634-49381FC1395B}", Boolean,
               &GetFlag<IPERRelation, &IPERRelation::GetMandatoryChild>,
               &SetFlag<IPERRelation, &IPERRelation::SetMandatoryChild>)
        .Caption("Mandatory Child")
        .DefaultText("False")
        .Attributes({1, 43});
    r.Property("CardinalityChild", "{0DE9BC95-32FC-4E52-9D36-4538E88CA957}", Integer,
               &GetInt<IPERRelation, &IPERRelation::GetCardinalityChild>, &SetCardinalityValue)
        .Caption("Cardinality Child")
        .DefaultText("N")
        .Attributes({1, 43});
    r.Property("InverseName", "{A1458695-42C8-46F8-9331-7D8E5BD6C114}", WideString,
               &GetText<IPERRelation, &IPERRelation::GetInverseName>,
               &SetText<IPERRelation, &IPERRelation::SetInverseName>)
        .Caption("Inverse Name")
        .Attributes({1, 43});
    r.Property("Caption", "{9CDB13E9-BEB2-4444-93D6-435A000AF6DA}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    r.Property("InverseCaption", "{4CE036BF-9A72-4823-813E-8189872B342D}", WideString,
               &GetText<IInverseCaptionSupport, &IInverseCaptionSupport::GetInverseCaption>,
               &SetText<IInverseCaptionSupport, &IInverseCaptionSupport::SetInverseCaption>)
        .Caption("Inverse Caption")
        .Attributes({1, 43});
    r.Property("RefIntegrityParentUpdate", "{57B425AD-53A4-4CB6-9C8A-D70C431B4147}", Integer,
               &GetAction<&IPERRelation::GetRefIntegrityParentUpdate>,
               &SetAction<&IPERRelation::SetRefIntegrityParentUpdate>)
        .Caption("Ref. Integrity Parent Update")
        .DefaultText("None")
        .Attributes({1, 43});
    r.Property("RefIntegrityParentDelete", "{994440B2-120B-441E-8538-E71192BAB539}", Integer,
               &GetAction<&IPERRelation::GetRefIntegrityParentDelete>,
               &SetAction<&IPERRelation::SetRefIntegrityParentDelete>)
        .Caption("Ref. Integrity Parent Delete")
        .DefaultText("None")
        .Attributes({1, 43});
    r.Property("RefIntegrityChildUpdate", "{69E3FE5F-5972-4D67-A822-2155CF00F4F4}", Integer,
               &GetAction<&IPERRelation::GetRefIntegrityChildUpdate>,
               &SetAction<&IPERRelation::SetRefIntegrityChildUpdate>)
        .Caption("Ref. Integrity Child Update")
        .DefaultText("None")
        .Attributes({1, 43});
    r.Property("RefIntegrityChildInsert", "{756EA574-CE30-40D2-91DB-C65E94823751}", Integer,
               &GetAction<&IPERRelation::GetRefIntegrityChildInsert>,
               &SetAction<&IPERRelation::SetRefIntegrityChildInsert>)
        .Caption("Ref. Integrity. Child Insert")
        .DefaultText("None")
        .Attributes({1, 43});
    r.Property(
         "Key", "{D56ED571-BD1D-44EA-A5C3-FB9EE3F378A9}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(RelationOf(object).GetKey());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             RelationOf(object).SetKey(ArgAs<IPERKeyRelation>(value).get());
         })
        .Caption("Key")
        .Attributes({1, 4})
        .AllowedFactories({"TPERKeyConstraintFactory"});
    r.Property("ForeignKeys", "{A285B61B-48B4-486E-A155-5C9BF34ECE33}", Dispatch,
               &GetList<IPERRelation, &IPERRelation::GetForeignKeys>)
        .Caption("Foreign Keys")
        .ReadOnly()
        .Attributes({1, 2, 43, 50})
        .AllowedFactories({"TPERForeignKeyFactory"});
    r.Property("ParentEntity", "{56B389B5-27D1-4F86-A450-7FAB89176E21}", Dispatch,
               &GetEnd<&IPERRelation::GetParentEntity>)
        .Caption("Parent Entity")
        .ReadOnly()
        .Attributes({4})
        .AllowedFactories({"TPEREntityFactory"});
    r.Property("ChildEntity", "{57A4244C-EABD-4239-93E3-CB1AA1C1B28E}", Dispatch,
               &GetEnd<&IPERRelation::GetChildEntity>)
        .Caption("Child Entity")
        .ReadOnly()
        .Attributes({4})
        .AllowedFactories({"TPEREntityFactory"});
    r.Property("ToDoItems", "{C1B82306-5069-42A9-A8A7-17A57A465E52}", Dispatch,
               &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>)
        .Caption("To Do Items")
        .Attributes({1, 2, 4, 23})
        .AllowedFactories({"TToDoFactory"});
    r.Property(
         "Category", "{F8DAC397-F09D-4372-A4CE-61D2101EA2D8}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<ICategorySupport>(object)->GetCategory());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<ICategorySupport>(object)->SetCategory(ArgAs<ICategory>(value).get());
         })
        .Caption("Category")
        .Attributes({1, 4, 23, 33, 37})
        .AllowedFactories({"TCategoryFactory"});
    r.Property(
         "O1", "{BE4B062F-9E4C-4C22-B600-66E83F769BB6}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<IQuilLinkObject>(object)->GetO1());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<IQuilLinkObject>(object)->SetO1(ArgAs<IQuilBase>(value).get());
         })
        .Caption("O1")
        .Attributes({1, 4, 33})
        .AllowedFactories({"TPEREntityFactory"})
        .Override();
    r.Property(
         "O2", "{43796BD5-A97B-4965-B127-EBD37708FFA3}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<IQuilLinkObject>(object)->GetO2());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<IQuilLinkObject>(object)->SetO2(ArgAs<IQuilBase>(value).get());
         })
        .Caption("O2")
        .Attributes({1, 4, 33})
        .AllowedFactories({"TPEREntityFactory"})
        .Override();
}

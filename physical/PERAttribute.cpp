#include "physical/PERAttribute.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/HistoryManagerIntf.h"
#include "model/Model.h"
#include "model/RootBase.h"
#include "physical/PERCheckConstraint.h"
#include "physical/PERCopyNames.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERMigrationSettings.h"
#include "physical/PERNaming.h"
#include "physical/PERStructure.h"

using namespace permembers;

namespace {

constexpr std::int32_t kMigrating = 39;
constexpr std::int32_t kObligatory = 45;
constexpr std::int32_t kReference = 4;

com::Ptr<IHistoryManager> AttributeHistoryOf(IQuilBase* object)
{
    const auto root = com::Query<_IQuilBaseInternal>(object ? object->GetRoot() : nullptr);
    return root ? root->GetHistoryManager() : nullptr;
}

com::Ptr<IPERForeignKey> ForeignKeyAt(IQuilList* list, int index)
{
    return ItemAs<IPERForeignKey>(list, index);
}

// The relationship that owns a foreign key.
com::Ptr<IPERRelation> RelationOf(IPERForeignKey* foreignKey)
{
    return foreignKey ? com::Query<IPERRelation>(foreignKey->GetOwner()) : nullptr;
}

TQuilAO* ScriptObjectOf(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? dynamic_cast<TQuilAO*>(base->AsObject()) : nullptr;
}

} // namespace

TPERAttribute::TPERAttribute(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERBase(owner, scriptClassName)
{
    const auto add = [](IQuilList* lists, const char* name) {
        auto list = NewPERList(QString::fromLatin1(name));
        lists->Add(list.get());
        return list;
    };
    FKeyConstraintItems = add(FNotOwnedLists.get(), "KeyConstraintItems");
    FRelationPKItems = add(FNotOwnedLists.get(), "RelationPKItems");
    FRelationFKItems = add(FNotOwnedLists.get(), "RelationFKItems");
    FIndexItems = add(FNotOwnedLists.get(), "IndexItems");
    FCheckConstraints = add(FOwnedLists.get(), "CheckConstraints");
    FPermissions = add(FNotOwnedLists.get(), "InstanceUserGroupRelations");
    for (int i = 0; i < 6; ++i)
        FNotOwnedObjects->Add(nullptr);
    FViewAttributes = add(FNotOwnedLists.get(), "ViewAttributes");
}

void* TPERAttribute::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<IPERConversionSupport, IPEROldNameSupport, IPERRootDataType,
                               IPERDataTypeOwnerItem, IPERPermissionsSupport, IDataTypeParamsSupport,
                               IPERDataTypeProvider, IPERAttribute, IPERViewAttributeSource, ICopyExtended>(
                this, iid))
        return p;
    return TPERBase::GetInterface(iid);
}

// ---- names ---------------------------------------------------------------------------------------

bool TPERAttribute::MatchesChildAttributeName(IPERAttribute* child, IPERAttribute* candidate)
{
    if (!child || !candidate) return false;
    if (candidate->GetName() == child->GetName()) return true;
    const auto settings = PERMigrationSettings();
    const bool same = SameObject(child->GetOwner().get(), candidate->GetOwner().get());
    const auto macros = com::Query<IAppVarSupport>(child);
    if (!macros) return false;
    const QString mask =
        same ? settings.SelfRelationChildAttributeMaskName : settings.RelationChildAttributeMaskName;
    return macros->ResolveAppVars(mask) == candidate->GetName();
}

bool TPERAttribute::SameParentChildDataTypeOf(IPERAttribute* a, IPERAttribute* b)
{
    if (!a || !b) return false;
    const auto typeA = a->GetDataTypeObject();
    const auto typeB = b->GetDataTypeObject();
    if ((typeA ? typeA->GetObjectType() : 0) != (typeB ? typeB->GetObjectType() : 0)) return false;
    const auto rootA = com::Query<IPERRootDataType>(a);
    const auto rootB = com::Query<IPERRootDataType>(b);
    if (!rootA || !rootB) return false;
    return IdOf(rootA->GetRootDataType().get()) == IdOf(rootB->GetRootDataType().get()) &&
           rootA->GetRootDataTypeParam1() == rootB->GetRootDataTypeParam1() &&
           rootA->GetRootDataTypeParam2() == rootB->GetRootDataTypeParam2();
}

void TPERAttribute::SynchronizeOldName()
{
    FOldName = GetName();
    FOldCaption = GetCaption();
}

void TPERAttribute::GetMacroName(int index, QString& name)
{
    static const char* const kNames[] = {"ParentAttributeName", "ParentAttributeCaption", "TableName",
                                         "TableFullName"};
    const int own = index - TPERBase::GetMacroCount();
    if (own < 0 || own > 3) {
        TPERBase::GetMacroName(index, name);
        return;
    }
    name = QString::fromLatin1(kNames[own]);
}

QString TPERAttribute::GetMacroValue(int index, IUnknown* codeGenerator)
{
    const int own = index - TPERBase::GetMacroCount();
    if (own < 0 || own > 3) return TPERBase::GetMacroValue(index, codeGenerator);
    if (own < 2) {
        const auto parent = GetParentAttribute(0);
        if (own == 0) return parent ? parent->GetName() : GetName();
        const auto caption = com::Query<ICaptionSupport>(parent);
        return caption ? caption->GetCaption() : GetCaption();
    }
    const auto table = com::Query<IPERBase>(GetOwner());
    if (!table) return QString();
    return own == 2 ? table->GetQuotedNameFor(codeGenerator) : table->GetQuotedFullNameFor(codeGenerator);
}

// ---- data types ----------------------------------------------------------------------------------

com::Ptr<IQuilBase> TPERAttribute::GetDictType()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERAttributeSlot::DictType);
}

void TPERAttribute::SetDictType(IQuilBase* type)
{
    PutPERSlot(FNotOwnedObjects.get(), PERAttributeSlot::DictType, type);
}

com::Ptr<IQuilBase> TPERAttribute::GetDomain()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERAttributeSlot::Domain);
}

void TPERAttribute::SetDomain(IQuilBase* domain)
{
    PutPERSlot(FNotOwnedObjects.get(), PERAttributeSlot::Domain, domain);
}

com::Ptr<IPERDataType> TPERAttribute::GetDataType()
{
    return PERSlotAs<IPERDataType>(FNotOwnedObjects.get(), PERAttributeSlot::DataType);
}

void TPERAttribute::StoreDataType(IPERDataType* type)
{
    PutPERSlot(FNotOwnedObjects.get(), PERAttributeSlot::DataType, type);
}

void TPERAttribute::SetDataType(IPERDataType* type)
{
    StoreDataType(type);
    if (!type) return;
    PutPERSlot(FNotOwnedObjects.get(), PERAttributeSlot::Domain, nullptr);
    PutPERSlot(FNotOwnedObjects.get(), PERAttributeSlot::DictType, nullptr);
    PutPERSlot(FNotOwnedObjects.get(), PERAttributeSlot::UserDataType, nullptr);
}

com::Ptr<IQuilBase> TPERAttribute::GetDefault()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERAttributeSlot::Default);
}

void TPERAttribute::SetDefault(IQuilBase* value)
{
    PutPERSlot(FNotOwnedObjects.get(), PERAttributeSlot::Default, value);
}

com::Ptr<IPERUserDataType> TPERAttribute::GetUserDataType()
{
    return PERSlotAs<IPERUserDataType>(FNotOwnedObjects.get(), PERAttributeSlot::UserDataType);
}

void TPERAttribute::SetUserDataType(IPERUserDataType* type)
{
    PutPERSlot(FNotOwnedObjects.get(), PERAttributeSlot::UserDataType, type);
}

com::Ptr<IQuilBase> TPERAttribute::GetKeyConstraint()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERAttributeSlot::KeyConstraint);
}

void TPERAttribute::SetKeyConstraint(IQuilBase* key)
{
    PutPERSlot(FNotOwnedObjects.get(), PERAttributeSlot::KeyConstraint, key);
}

com::Ptr<IQuilBase> TPERAttribute::GetDataTypeObject()
{
    if (auto type = com::Query<IQuilBase>(GetDataType())) return type;
    if (auto type = com::Query<IQuilBase>(GetUserDataType())) return type;
    if (auto type = GetDictType()) return type;
    return GetDomain();
}

com::Ptr<IQuilBase> TPERAttribute::GetRootDataType()
{
    const auto carrier = [](const com::Ptr<IQuilBase>& object) {
        return com::Query<IPERRootDataType>(object);
    };
    if (const auto domain = carrier(GetDomain())) {
        auto root = domain->GetRootDataType();
        const auto platform = com::Query<IPERDataType>(root);
        if (IsFK() && platform)
            if (auto migrated = platform->GetFkMigrateDataType()) return com::Query<IQuilBase>(migrated);
        return root;
    }
    if (const auto dict = carrier(GetDictType())) return dict->GetRootDataType();
    if (auto type = com::Query<IQuilBase>(GetDataType())) return type;
    return com::Query<IQuilBase>(GetUserDataType());
}

QString TPERAttribute::GetRootDataTypeParam1()
{
    if (const auto domain = com::Query<IPERRootDataType>(GetDomain())) {
        const auto platform = com::Query<IPERDataType>(domain->GetRootDataType());
        if (IsFK() && platform && platform->HasFkMigrate()) return platform->GetFkMigrateParam1();
        return domain->GetRootDataTypeParam1();
    }
    if (const auto dict = com::Query<IPERRootDataType>(GetDictType())) return dict->GetRootDataTypeParam1();
    return FDataTypeParam1;
}

QString TPERAttribute::GetRootDataTypeParam2()
{
    if (const auto domain = com::Query<IPERRootDataType>(GetDomain())) {
        const auto platform = com::Query<IPERDataType>(domain->GetRootDataType());
        if (IsFK() && platform && platform->HasFkMigrate()) return platform->GetFkMigrateParam2();
        return domain->GetRootDataTypeParam2();
    }
    if (const auto dict = com::Query<IPERRootDataType>(GetDictType())) return dict->GetRootDataTypeParam2();
    return FDataTypeParam2;
}

QString TPERAttribute::GetDataTypeParamByIndex(std::int32_t index)
{
    if (index == 0) return FDataTypeParam1;
    if (index == 1) return FDataTypeParam2;
    return QString();
}

void TPERAttribute::ApplyDefaultDataTypeParams()
{
    const auto params = com::Query<IPERDataTypeCommonParams>(GetDataTypeObject());
    if (!params) return;
    if (params->HasParam1() && FDataTypeParam1.trimmed().isEmpty())
        FDataTypeParam1 = params->GetParam1Default();
    if (params->HasParam2() && FDataTypeParam2.trimmed().isEmpty())
        FDataTypeParam2 = params->GetParam2Default();
}

void TPERAttribute::ClearUnusedDataTypeParams()
{
    const auto params = com::Query<IPERDataTypeCommonParams>(GetDataTypeObject());
    if (!params) {
        FDataTypeParam1.clear();
        FDataTypeParam2.clear();
        return;
    }
    if (!params->HasParam1()) FDataTypeParam1.clear();
    if (!params->HasParam2()) FDataTypeParam2.clear();
}

// Without a type source there is no text: an error marker would reach generated SQL as a type.
// The validity pass reports such a column.
QString TPERAttribute::GetDataTypeText(std::int32_t flags)
{
    if (IsFK()) flags |= PERDataTypeTextFlag::ForeignKey;
    if (const auto type = com::Query<IPERDataTypeCommonParams>(GetDataType()))
        return type->GetDataTypeAsText(this, flags);
    if (const auto type = GetUserDataType()) return type->GetDataTypeAsText(this, flags);
    if (const auto dict = com::Query<IPERDictType>(GetDictType())) return dict->GetDataTypeText(flags);
    if (const auto domain = com::Query<IPERDomain>(GetDomain())) return domain->GetDataTypeText(flags);
    return QString();
}

QString TPERAttribute::GetDataTypeAsTextFor(IUnknown* generator)
{
    if (const auto type = com::Query<IPERDataTypeCommonParams>(GetDataType()))
        return type->GetDataTypeAsText(this, 0);
    if (const auto dict = com::Query<IPERBase>(GetDictType())) return dict->GetQuotedFullNameFor(generator);
    if (const auto type = com::Query<IPERBase>(GetUserDataType()))
        return type->GetQuotedFullNameFor(generator);
    if (const auto domain = com::Query<IPERDomain>(GetDomain()))
        return domain->GetDataTypeAsText(generator, IsFK());
    return QString();
}

com::Ptr<IQuilList> TPERAttribute::GetCheckConstraintsResolved()
{
    const auto list = NewPERList(QStringLiteral("CheckConstraints"));
    for (int i = 0; i < FCheckConstraints->GetCount(); ++i)
        list->Add(FCheckConstraints->Get(i).get());
    for (const auto& proxy :
         PERDomainCheckConstraintProxies(Self(), com::Query<IPERDomain>(GetDomain()).get()))
        list->Add(proxy.get());
    return list;
}

com::Ptr<IQuilBase> TPERAttribute::CreateNewObjectByFactory(std::int32_t objectType,
                                                            const QByteArray& factoryName, bool temp,
                                                            bool init)
{
    if (objectType == PERObjectType::CheckConstraintAttribute)
        if (const TBaseClass* cls = PERClassOf(objectType))
            return CreateObjectOfClass(*cls, temp, init, factoryName);
    return TPERBase::CreateNewObjectByFactory(objectType, factoryName, temp, init);
}

void TPERAttribute::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == PERObjectType::CheckConstraintAttribute) {
        FCheckConstraints->Add(object);
        RegisterInRoot(object);
        return;
    }
    TPERBase::AddChildToList(object);
}

void TPERAttribute::RestoreBackLinks()
{
    TPERBase::RestoreBackLinks();
    using namespace PERAttributeSlot;
    for (const int slot : {DictType, Domain, UserDataType, Default})
        if (const auto object = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), slot))
            object->LinkObject(Self(), {}, 0);
    SyncUniqueKey();
}

bool TPERAttribute::ChangeDataType(IQuilBase* object)
{
    if (!object || IsFK()) return false;
    using namespace PERAttributeSlot;
    int kept = -1;
    switch (object->GetObjectType()) {
    case PERObjectType::Domain:
        kept = Domain;
        break;
    case PERObjectType::DictType:
        kept = DictType;
        break;
    case PERObjectType::UserDataType:
        kept = UserDataType;
        break;
    case PERObjectType::DataType:
        kept = DataType;
        break;
    default:
        return false;
    }
    // A source of higher precedence left in place would hide the new one for good.
    for (const int slot : {DataType, UserDataType, DictType, Domain}) {
        if (slot == kept) continue;
        if (slot == DataType)
            StoreDataType(nullptr);
        else
            DropSlot(slot);
    }
    if (!SameObject(PERSlotOf(FNotOwnedObjects.get(), kept).get(), object)) DropSlot(kept);
    PutPERSlot(FNotOwnedObjects.get(), kept, object);
    if (kept != DataType) object->LinkObject(Self(), {}, 0);
    if (GetDomain() || GetDictType()) {
        FDataTypeParam1.clear();
        FDataTypeParam2.clear();
    } else {
        ClearUnusedDataTypeParams();
        ApplyDefaultDataTypeParams();
    }
    PropagateToChildren(nullptr, PERMigrationSettings().PropagationFKMode, false);
    return true;
}

QString TPERAttribute::GetDefaultValueAsText()
{
    QuilAOVariant value;
    if (const auto domain = ScriptObjectOf(GetDomain().get())) {
        domain->GetPropertyValueByName(QStringLiteral("DefaultValueAsText"), value);
        const QString text = QuilAOVariantText(value);
        if (!text.trimmed().isEmpty()) return text;
    }
    if (const auto object = ScriptObjectOf(GetDefault().get())) {
        object->GetPropertyValueByName(QStringLiteral("Value"), value);
        return QuilAOVariantText(value);
    }
    return FDefaultValue;
}

// ---- keys and foreign keys -----------------------------------------------------------------------

bool TPERAttribute::IsPrimaryKey()
{
    return static_cast<bool>(GetPrimaryKey());
}

com::Ptr<IPERKeyRelation> TPERAttribute::GetPrimaryKey()
{
    const auto entity = com::Query<IPEREntity>(GetOwner());
    if (!entity) return nullptr;
    for (int i = 0; i < FKeyConstraintItems->GetCount(); ++i) {
        const auto item = ItemAs<IQuilBase>(FKeyConstraintItems.get(), i);
        const auto key = com::Query<IPERKeyRelation>(item ? item->GetOwner() : nullptr);
        if (key && entity->IsPrimaryKey(key.get())) return key;
    }
    return nullptr;
}

bool TPERAttribute::IsAlternateKey()
{
    const auto entity = com::Query<IPEREntity>(GetOwner());
    for (int i = 0; i < FKeyConstraintItems->GetCount(); ++i) {
        const auto item = ItemAs<IQuilBase>(FKeyConstraintItems.get(), i);
        const auto key = item ? item->GetOwner() : nullptr;
        if (key && (!entity || !entity->IsPrimaryKey(key.get()))) return true;
    }
    return false;
}

void TPERAttribute::AddForeignKeyItem(IQuilBase* foreignKey, bool asParent)
{
    BeforeChange(2);
    (asParent ? FRelationPKItems : FRelationFKItems)->Add(foreignKey);
}

com::Ptr<IPERAttribute> TPERAttribute::GetParentAttribute(std::int32_t index)
{
    const auto foreignKey = ForeignKeyAt(FRelationFKItems.get(), index);
    return foreignKey ? foreignKey->GetParentAttribute() : nullptr;
}

com::Ptr<IPERAttribute> TPERAttribute::GetChildAttribute(std::int32_t index)
{
    const auto foreignKey = ForeignKeyAt(FRelationPKItems.get(), index);
    return foreignKey ? foreignKey->GetChildAttribute() : nullptr;
}

bool TPERAttribute::IsMigratedThroughIdentifying()
{
    for (int i = 0; i < FRelationFKItems->GetCount(); ++i) {
        const auto relation = RelationOf(ForeignKeyAt(FRelationFKItems.get(), i).get());
        if (relation && relation->GetIdentifying()) return true;
    }
    return false;
}

QString TPERAttribute::GetForeignKeySourcesText()
{
    QStringList lines;
    for (int i = 0; i < FRelationFKItems->GetCount(); ++i) {
        const auto foreignKey = ForeignKeyAt(FRelationFKItems.get(), i);
        if (!foreignKey) continue;
        const auto parent = foreignKey->GetParentAttribute();
        const auto entity = com::Query<IPERBase>(parent ? parent->GetOwner() : nullptr);
        const auto relation = foreignKey->GetOwner();
        if (!lines.isEmpty()) lines << QString();
        lines << QStringLiteral("Entity - %1").arg(entity ? entity->GetFullName() : QString())
              << QStringLiteral("Relation - %1").arg(relation ? relation->GetName() : QString())
              << QStringLiteral("Attribute - %1").arg(parent ? parent->GetRoleName() : QString());
    }
    return lines.join(QStringLiteral("\r\n"));
}

// ---- migration -----------------------------------------------------------------------------------

bool TPERAttribute::NullAllowedInPK()
{
    const auto model = PERModelOf(this);
    return model && model->NullAttributesAllowedInPK();
}

void TPERAttribute::ApplyKeyNotNull()
{
    if (FNotNull || !PERModelOf(this)) return;
    const auto model = PERModelOf(this);
    if (IsPrimaryKey() && !model->NullAttributesAllowedInPK())
        FNotNull = true;
    else if (IsAlternateKey() && !model->NullAttributesAllowedInAK())
        FNotNull = true;
}

bool TPERAttribute::SameEntityAs(IPERAttribute* other)
{
    return other && SameObject(GetOwner().get(), other->GetOwner().get());
}

QString TPERAttribute::NameMask()
{
    const auto settings = PERMigrationSettings();
    const auto parent = GetParentAttribute(0);
    return parent && SameEntityAs(parent.get()) ? settings.SelfRelationChildAttributeMaskName
                                                : settings.RelationChildAttributeMaskName;
}

bool TPERAttribute::CaptionFollowsParent(IPERAttribute* parent)
{
    const auto old = com::Query<IPEROldNameSupport>(parent);
    if (!old) return false;
    if (SameEntityAs(parent)) {
        QString mask = PERMigrationSettings().SelfRelationChildAttributeMaskCaption;
        mask.replace(QStringLiteral("<%ParentAttributeCaption%>"), old->GetOldCaption(), Qt::CaseInsensitive);
        return ResolveAppVars(mask).compare(GetCaption(), Qt::CaseInsensitive) == 0;
    }
    return GetCaption().compare(old->GetOldCaption(), Qt::CaseInsensitive) == 0;
}

void TPERAttribute::ApplyParentCaption(IPERAttribute* parent)
{
    if (SameEntityAs(parent)) {
        SetCaptionValue(ResolveAppVars(PERMigrationSettings().SelfRelationChildAttributeMaskCaption));
        return;
    }
    const auto caption = com::Query<ICaptionSupport>(parent);
    if (caption) SetCaptionValue(caption->GetCaption());
}

void TPERAttribute::CopyPropertiesFromParent(IPERAttribute* parent, std::int32_t propagationMode,
                                             bool followCaption)
{
    TQuilAO* from = ScriptObjectOf(parent);
    if (!from) return;
    const int count = from->GetPropertyCount();
    for (int i = 0; i < count; ++i) {
        const auto property = from->GetPropertyDef(i);
        if (!property || !property->HasAttribute(kMigrating)) continue;
        if (propagationMode != 0 && !property->HasAttribute(kObligatory)) continue;
        const QString name = property->GetName();
        QuilAOVariant value;
        from->GetPropertyValueByName(name, value);
        if (property->HasAttribute(kReference)) {
            if (property->GetDataType() != QuilAOType::Dispatch) continue;
            QuilAOVariant own;
            GetPropertyValueByName(name, own);
            const auto theirs = com::Query<IQuilBase>(value.DispatchValue.get());
            const auto mine = com::Query<IQuilBase>(own.DispatchValue.get());
            if (IdOf(theirs.get()) == IdOf(mine.get())) continue;
            if (mine) {
                mine->RemoveObjectLink(Self(), 0);
                RemoveObjectLink(mine.get(), 0);
            }
            if (theirs) {
                LinkObject(theirs.get(), QByteArray(), 0);
                theirs->LinkObject(Self(), QByteArray(), 0);
            }
            continue;
        }
        if (name == QLatin1String("Caption")) {
            if (followCaption && CaptionFollowsParent(parent)) ApplyParentCaption(parent);
            continue;
        }
        SetPropertyValueByName(name, value);
    }
}

void TPERAttribute::DropSlot(int slot)
{
    const auto object = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), slot);
    if (!object) return;
    object->RemoveObjectLink(Self(), 0);
    PutPERSlot(FNotOwnedObjects.get(), slot, nullptr);
}

void TPERAttribute::FollowParentDataTypeSource(IPERAttribute* parent)
{
    const auto source = parent ? parent->GetDataTypeObject() : nullptr;
    if (!source) return;
    using namespace PERAttributeSlot;
    switch (source->GetObjectType()) {
    case PERObjectType::Domain:
        StoreDataType(nullptr);
        DropSlot(UserDataType);
        DropSlot(DictType);
        FDataTypeParam1.clear();
        FDataTypeParam2.clear();
        return;
    case PERObjectType::DictType:
        StoreDataType(nullptr);
        DropSlot(UserDataType);
        DropSlot(Domain);
        FDataTypeParam1.clear();
        FDataTypeParam2.clear();
        return;
    case PERObjectType::UserDataType:
        StoreDataType(nullptr);
        DropSlot(DictType);
        DropSlot(Domain);
        return;
    case PERObjectType::DataType: {
        const auto type = com::Query<IPERDataType>(source);
        const auto migrated = type ? type->GetFkMigrateDataType() : nullptr;
        StoreDataType(migrated ? migrated.get() : type.get());
        // The type that names a migration type gives its migration parameters where it has them.
        if (type && type->HasFkMigrate()) {
            if (!type->GetFkMigrateParam1().trimmed().isEmpty()) FDataTypeParam1 = type->GetFkMigrateParam1();
            if (!type->GetFkMigrateParam2().trimmed().isEmpty()) FDataTypeParam2 = type->GetFkMigrateParam2();
        }
        DropSlot(UserDataType);
        DropSlot(DictType);
        DropSlot(Domain);
        return;
    }
    default:
        return;
    }
}

void TPERAttribute::AssignFromParent(IPERAttribute* parent, std::int32_t propagationMode, bool followCaption)
{
    if (!parent) return;
    const QString mine = GetScriptClassName();
    const auto scripting = com::Query<IQuilBaseSerializable>(parent);
    const QString theirs = scripting ? scripting->GetScriptClassName() : QString();
    if (mine != theirs)
        throw EQuilInternalException(QStringLiteral("QuilAOClassName %1 <> %2").arg(mine, theirs), QString(),
                                     1000);
    if (IsPrimaryKey() && !NullAllowedInPK()) FNotNull = true;
    CopyPropertiesFromParent(parent, propagationMode, followCaption);
    FollowParentDataTypeSource(parent);
}

bool TPERAttribute::ChildNameFollowsParent(IPERAttribute* parent)
{
    const auto old = com::Query<IPEROldNameSupport>(parent);
    if (!old) return false;
    if (old->IsOldNameBlank()) return true;
    // The mask expanded as it was before the parent's rename.
    QString mask = NameMask();
    mask.replace(QStringLiteral("<%ParentAttributeName%>"), old->GetOldName(), Qt::CaseInsensitive);
    return ResolveAppVars(mask) == GetName();
}

void TPERAttribute::PropagateToChildren(IQuilBase* relationship, std::int32_t propagationMode,
                                        bool skipAssign)
{
    QList<GUID> visited;
    PropagateFromParent(relationship, this, visited, propagationMode, skipAssign);
}

void TPERAttribute::PropagateFromParent(IQuilBase* relationship, IPERAttribute* parent, QList<GUID>& visited,
                                        std::int32_t propagationMode, bool skipAssign)
{
    if (visited.contains(FBaseId)) return;
    visited << FBaseId;
    if (parent && parent->GetId() != FBaseId) {
        BeforeChange(2);
        if (!skipAssign) {
            AssignFromParent(parent, propagationMode, true);
            if (IsPrimaryKey() && !NullAllowedInPK()) FNotNull = true;
        }
        const auto old = com::Query<IPEROldNameSupport>(parent);
        if (old && old->IsRenamed() && ChildNameFollowsParent(parent)) {
            SetName(parent->GetName());
            SetName(ResolveAppVars(NameMask()));
        }
    }
    NotifyRootKind(ObjectMessageKind::Changed);
    for (int i = 0; i < FRelationPKItems->GetCount(); ++i) {
        const auto foreignKey = ForeignKeyAt(FRelationPKItems.get(), i);
        const auto child = foreignKey ? foreignKey->GetChildAttribute() : nullptr;
        auto* next = child ? dynamic_cast<TPERAttribute*>(child->AsObject()) : nullptr;
        if (!next) continue;
        if (relationship) {
            bool throughIt = false;
            for (int j = 0; j < next->FRelationFKItems->GetCount() && !throughIt; ++j) {
                const auto own = ForeignKeyAt(next->FRelationFKItems.get(), j);
                throughIt = own && SameObject(own->GetOwner().get(), relationship);
            }
            if (!throughIt) continue;
        }
        next->PropagateFromParent(nullptr, this, visited, propagationMode, skipAssign);
    }
    SynchronizeOldName();
}

void TPERAttribute::RenameChildAttributes()
{
    const auto history = AttributeHistoryOf(this);
    InUndoStep(history.get(), FBaseId, [&] {
        for (int i = 0; i < FRelationPKItems->GetCount(); ++i) {
            const auto foreignKey = ForeignKeyAt(FRelationPKItems.get(), i);
            const auto child = foreignKey ? foreignKey->GetChildAttribute() : nullptr;
            if (!child || foreignKey->GetParentAttribute()->GetId() != FBaseId ||
                child->GetName() == GetName())
                continue;
            child->BeforeChange(2);
            child->SetName(GetName());
            child->RenameChildAttributes();
            child->NotifyRootKind(ObjectMessageKind::Changed);
        }
    });
}

// ---- lifecycle and links -------------------------------------------------------------------------

void TPERAttribute::InitNewObject()
{
    TPERBase::InitNewObject();
    const auto model = PERModelOf(this);
    if (!model) return;
    StoreDataType(model->GetDefaultDataType().get());
    // The type's parameters start at their defaults, so that a new column's type text is whole
    // ("varchar(50)", not "varchar()").
    FDataTypeParam1 = model->GetDefaultParam1Value();
    FDataTypeParam2 = model->GetDefaultParam2Value();
}

void TPERAttribute::ApplyDefaultValues()
{
    FNotNull = false;
    FUnique = false;
    TPERBase::ApplyDefaultValues();
}

bool TPERAttribute::CanDelete(QString& reason)
{
    if (IsFK()) {
        reason = QStringLiteral("Attribute is a part of Foreign Key");
        return false;
    }
    reason.clear();
    return true;
}

void TPERAttribute::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto entity = com::Query<IPEREntity>(sender);
    const auto history = entity && CanRecordHistory() ? AttributeHistoryOf(this) : nullptr;
    if (history) {
        BeforeChange(3);
        const auto keys = entity->GetKeys();
        for (int i = 0; keys && i < keys->GetCount(); ++i)
            if (const auto key = ItemAs<IQuilBase>(keys.get(), i)) key->BeforeChange(2);
    }
    TPERBase::Remove(sender);
}

IQuilList* TPERAttribute::ListFor(IQuilBase* object)
{
    using namespace PERObjectType;
    return ListForType({{InstanceUserGroupRelation, FPermissions.get()},
                        {KeyConstraintItem, FKeyConstraintItems.get()},
                        {IndexItem, FIndexItems.get()},
                        {ViewAttribute, FViewAttributes.get()}},
                       object);
}

namespace {
int AttributeSlotOfType(std::int32_t type)
{
    using namespace PERObjectType;
    switch (type) {
    case Domain:
        return PERAttributeSlot::Domain;
    case DictType:
        return PERAttributeSlot::DictType;
    case UserDataType:
        return PERAttributeSlot::UserDataType;
    case DataType:
        return PERAttributeSlot::DataType;
    case KeyConstraint:
        return PERAttributeSlot::KeyConstraint;
    case Default:
        return PERAttributeSlot::Default;
    default:
        return -1;
    }
}
} // namespace

void TPERAttribute::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (object->GetObjectType() == PERObjectType::ForeignKey) return;
    if (IQuilList* list = ListFor(object)) {
        AddOnce(list, object);
        return;
    }
    const int slot = AttributeSlotOfType(object->GetObjectType());
    if (slot >= 0) {
        PutPERSlot(FNotOwnedObjects.get(), slot, object);
        return;
    }
    TPERBase::LinkObject(object, name, flags);
}

void TPERAttribute::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) {
        if (flag == PERObjectType::KeyConstraint || flag == PERObjectType::Index)
            PutPERSlot(FNotOwnedObjects.get(), PERAttributeSlot::KeyConstraint, nullptr);
        return;
    }
    if (object->GetObjectType() == PERObjectType::ForeignKey) {
        const com::Ptr<IQuilBase> keep(Self());
        const com::Ptr<IQuilBase> owner = GetOwner();
        if (flag == 1) {
            RemoveAll(FRelationPKItems.get(), object);
            return;
        }
        if (flag == 2) {
            RemoveAll(FRelationFKItems.get(), object);
            if (!FKeepForeignKey && FRelationFKItems->GetCount() == 0 && !FDeleteState) Remove(object);
            return;
        }
        RemoveAll(FRelationPKItems.get(), object);
        if (FRelationFKItems->IndexOfId(object->GetId()) >= 0) {
            RemoveAll(FRelationFKItems.get(), object);
            if (!FKeepForeignKey && FRelationFKItems->GetCount() == 0 && !FDeleteState) {
                Remove(object);
                if (owner) owner->NotifyRootKind(ObjectMessageKind::Changed);
            }
        }
        NotifyRootKind(ObjectMessageKind::Changed);
        return;
    }
    if (IQuilList* list = ListFor(object)) {
        RemoveAll(list, object);
        return;
    }
    const int slot = AttributeSlotOfType(object->GetObjectType());
    if (slot == PERAttributeSlot::Domain) {
        if (SameObject(GetDomain().get(), object)) SetDomain(nullptr);
        return;
    }
    if (slot >= 0) {
        PutPERSlot(FNotOwnedObjects.get(), slot, nullptr);
        return;
    }
    TPERBase::DoRemoveObjectLink(object, name, flag);
}

void TPERAttribute::UnlinkObject(IQuilBase* object)
{
    TPERBase::UnlinkObject(object);
    if (!object) return;
    if (object->GetObjectType() == PERObjectType::InstanceUserGroupRelation)
        RemoveAll(FPermissions.get(), object);
    if (object->GetObjectType() == PERObjectType::ViewAttribute) RemoveAll(FViewAttributes.get(), object);
    using namespace PERAttributeSlot;
    // A domain that goes away leaves its type behind; the attribute keeps what it has.
    if (object->GetObjectType() == PERObjectType::Domain) {
        if (const auto current = GetDomain(); current && !SameObject(current.get(), object)) return;
        const auto domain = com::Query<IPERDomain>(object);
        if (!domain) return;
        if (const auto dict = com::Query<IQuilBase>(domain->GetDictType()); dict && !GetDictType()) {
            SetDictType(dict.get());
            dict->LinkObject(Self(), {}, 0);
        }
        if (const auto user = domain->GetUserDataType(); user && !GetUserDataType()) {
            SetUserDataType(user.get());
            user->LinkObject(Self(), {}, 0);
        }
        if (const auto type = domain->GetDataType(); type && !GetDataType()) {
            StoreDataType(type.get());
            FDataTypeParam1 = type->HasParam1() ? domain->GetDataTypeParam1() : QString();
            FDataTypeParam2 = type->HasParam2() ? domain->GetDataTypeParam2() : QString();
        }
        NotifyRootKind(ObjectMessageKind::Changed);
        return;
    }
    // A dictionary type that goes away hands over what it rested on.
    if (object->GetObjectType() == PERObjectType::DictType) {
        const auto dict = com::Query<IPERDictType>(object);
        if (!dict || GetDataTypeObject()) return;
        if (const auto type = dict->GetDataType()) {
            StoreDataType(type.get());
            FDataTypeParam1 = dict->GetDataTypeParam1();
            FDataTypeParam2 = dict->GetDataTypeParam2();
        } else if (const auto user = dict->GetUserDataType()) {
            SetUserDataType(user.get());
            com::Query<IQuilBase>(user)->LinkObject(Self(), {}, 0);
        }
        NotifyRootKind(ObjectMessageKind::Changed);
        return;
    }
    // A user data type that goes away leaves the model's default type behind.
    if (object->GetObjectType() == PERObjectType::UserDataType && !GetDataTypeObject()) {
        if (const auto model = PERModelOf(this)) {
            StoreDataType(model->GetDefaultDataType().get());
            FDataTypeParam1 = model->GetDefaultParam1Value();
            FDataTypeParam2 = model->GetDefaultParam2Value();
        }
        NotifyRootKind(ObjectMessageKind::Changed);
    }
}

// ---- copies ------------------------------------------------------------------------------------------

void TPERAttribute::NameCopyInTable(IQuilBase* source)
{
    const auto table = com::Query<IPEREntity>(GetOwner());
    if (table) NameCopy(source, Self(), table->GetAttributes().get());
}

void TPERAttribute::AfterCopy(IQuilBase* original, IQuilBase*, ICopyManager* copyManager)
{
    if (!CopyKeepsIdentities(copyManager)) NameCopyInTable(original);
    FOldName = GetName();
    SyncUniqueKey();
}

void TPERAttribute::AfterCopyPlain(IQuilBase* original, IQuilBase*, ICopyManager* copyManager)
{
    if (!CopyKeepsIdentities(copyManager)) NameCopyInTable(original);
    SynchronizeOldName();
    ApplyKeyNotNull();
}

void TPERAttribute::SyncUniqueKey()
{
    using namespace PERAttributeSlot;
    if (const auto key = GetKeyConstraint();
        key && BaseInternal(key.get()) && BaseInternal(key.get())->GetDeleteState() != 0) {
        PutPERSlot(FNotOwnedObjects.get(), KeyConstraint, nullptr);
        key->Delete();
    }
    if (GetKeyConstraint()) {
        FUnique = true;
        return;
    }
    if (!FUnique) return;
    const auto table = GetOwner();
    const auto key =
        table ? table->CreateNewObjectInternal(PERObjectType::KeyConstraint, false, true) : nullptr;
    if (!key) return;
    PutPERSlot(FNotOwnedObjects.get(), KeyConstraint, key.get());
    if (const auto caption = com::Query<ICaptionSupport>(key)) caption->SetCaption(GetCaption());
    key->LinkObject(Self(), QByteArray(), 0);
    const auto item = key->CreateNewObjectInternal(PERObjectType::KeyConstraintItem, false, true);
    if (const auto keyItem = com::Query<IPERKeyRelationItem>(item)) {
        keyItem->SetAttribute(this);
        item->LinkObject(Self(), QByteArray(), 0);
        LinkObject(item.get(), QByteArray(), 0);
    }
    key->BeforeChange(1);
    if (item) item->BeforeChange(1);
}

void TPERAttribute::CopyAllProperties(IQuilBase* source)
{
    TPERBase::CopyAllProperties(source);
    if (const auto permissions = com::Query<IPERPermissionsSupport>(source))
        ReplaceItems(FPermissions.get(), permissions->GetInstanceUserGroupRelations().get());
}

void TPERAttribute::ConsolidateReferences()
{
    TPERBase::ConsolidateReferences();
    SynchronizeOldName();
}

bool TPERAttribute::CheckValidity()
{
    const bool result = TPERBase::CheckValidity();
    using namespace PERAttributeSlot;
    const auto model = PERModelOf(this);
    if (!GetDataType() && !GetUserDataType() && !GetDomain() && !GetDictType() && model) {
        StoreDataType(model->GetDefaultDataType().get());
        FDataTypeParam1 = model->GetDefaultParam1Value();
        FDataTypeParam2 = model->GetDefaultParam2Value();
        const auto owner = GetOwner();
        LogPERInformation(QStringLiteral("Default Data Type has been assigned to \"%1.%2\".")
                              .arg(owner ? owner->GetName() : QString(), GetName()));
    }
    // The strongest reference survives.
    if (GetDataType()) {
        SetUserDataType(nullptr);
        SetDictType(nullptr);
        SetDomain(nullptr);
    } else if (GetUserDataType()) {
        SetDictType(nullptr);
        SetDomain(nullptr);
    } else if (GetDictType()) {
        SetDomain(nullptr);
    }
    if (GetDomain() || GetDictType()) {
        FDataTypeParam1.clear();
        FDataTypeParam2.clear();
    } else {
        ClearUnusedDataTypeParams();
        ApplyDefaultDataTypeParams();
    }
    if (GetDataTypeText(0).isEmpty()) {
        const auto owner = GetOwner();
        LogPERInformation(
            QStringLiteral("The data type of \"%1.%2\" has no text: its type source names no type.")
                .arg(owner ? owner->GetName() : QString(), GetName()));
    }
    if (const auto parent = GetParentAttribute(0); parent && parent->GetName() != GetName())
        FOriginalName = parent->GetName();
    if (IsMigratedThroughIdentifying() && !NullAllowedInPK()) FNotNull = true;
    if (!FKeepForeignKey && IsFK()) FMigrated = true;
    ApplyKeyNotNull();
    return result;
}

// ---- script members ------------------------------------------------------------------------------

namespace {

using TAttrObjectGet = com::Ptr<IQuilBase> (*)(IPERAttribute*);

template <class I, com::Ptr<I> (IPERAttribute::*Get)()>
void GetAttributeObject(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf((FaceOf<IPERAttribute>(object).get()->*Get)());
}

template <class I, void (IPERAttribute::*Set)(I*)>
void SetAttributeObject(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (FaceOf<IPERAttribute>(object).get()->*Set)(ArgAs<I>(value).get());
}

void AttrParentAttributes(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = DispatchOf(FaceOf<IPERAttribute>(call.Object)->GetParentAttribute(IntegerOf(call.Params[0])));
}

void AttrChildAttributes(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = DispatchOf(FaceOf<IPERAttribute>(call.Object)->GetChildAttribute(IntegerOf(call.Params[0])));
}

void AttrDataTypeAsText(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    const auto generator = ArgAs<IUnknown>(call.Params[0]);
    result =
        QuilAOWideStringValue(CheckedCast<TPERAttribute>(call.Object).GetDataTypeAsTextFor(generator.get()));
}

void AttrCheckConstraintsResolved(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = DispatchOf(CheckedCast<TPERAttribute>(call.Object).GetCheckConstraintsResolved());
}

void AttrSameParentChildDataType(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    auto& self = CheckedCast<TPERAttribute>(call.Object);
    const auto other = ArgAs<IPERAttribute>(call.Params[0]);
    result = QuilAOBooleanValue(TPERAttribute::SameParentChildDataTypeOf(&self, other.get()));
}

void AttrRootParam1(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOWideStringValue(FaceOf<IPERRootDataType>(call.Object)->GetRootDataTypeParam1());
}

void AttrRootParam2(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOWideStringValue(FaceOf<IPERRootDataType>(call.Object)->GetRootDataTypeParam2());
}

void AttrRootDataType(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = DispatchOf(FaceOf<IPERRootDataType>(call.Object)->GetRootDataType());
}

void AttrIsFK(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOBooleanValue(FaceOf<IPERAttribute>(call.Object)->IsFK());
}

void AttrChangeDataType(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    auto& attribute = CheckedCast<TPERAttribute>(call.Object);
    result = QuilAOBooleanValue(attribute.ChangeDataType(ArgAs<IQuilBase>(call.Params[0]).get()));
}

void AttrChangeDataTypeByName(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    auto& attribute = CheckedCast<TPERAttribute>(call.Object);
    const QString name = QuilAOVariantText(call.Params[0]);
    com::Ptr<IQuilBase> found;
    if (const auto model = PERModelOf(&attribute)) {
        for (const auto& list :
             {model->GetDataTypes(), model->GetUserDataTypes(), model->GetDictTypes(), model->GetDomains()}) {
            if (found || !list) continue;
            found = com::Query<IQuilBase>(list->FindByName(name));
        }
    }
    result = QuilAOBooleanValue(found && attribute.ChangeDataType(found.get()));
}

void AttrSynchronizeOldName(TQuilAOFactory*, rScriptingParams& call)
{
    FaceOf<IPEROldNameSupport>(call.Object)->SynchronizeOldName();
}

template <com::Ptr<IQuilList> (IPERAttribute::*Get)()>
void AttrList(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf((CheckedCast<TPERAttribute>(object).*Get)());
}

} // namespace

void TPERAttributeFactory::SetNameValue(IQuilBase* object, const QuilAOVariant& value)
{
    Inherited::SetNameValue(object, value);
    if (const auto old = com::Query<IPEROldNameSupport>(object)) old->SetOldName(object->GetName());
}

void TPERAttributeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Attribute"));
    r.Function("ParentAttributes", "{F3FA520F-26DD-42C7-845A-A5FE7CAD244E}", &AttrParentAttributes)
        .Param("Index", Integer);
    r.Function("ChildAttributes", "{107E0B29-4D87-4670-9E6F-E5B979FD9486}", &AttrChildAttributes)
        .Param("Index", Integer);
    r.Function("GetDataTypeAsText", "{940A103F-5980-4641-80B8-6BD7DB4FB8E1}", &AttrDataTypeAsText)
        .Param("Generator", Dispatch);
    r.Function("GetCheckConstraintsResolved", "{8521E473-8884-49C8-AC54-3DDE4DA56313}",
               &AttrCheckConstraintsResolved);
    r.Function("SameParentChildDataType", "{ABD3A4C9-EF54-4F78-8295-2292D5E660F0}",
               &AttrSameParentChildDataType)
        .Param("AChildAttr", Dispatch);
    r.Function("GetRootDataTypeParam1", "{54B0AABF-AC81-4VUZ-A600-E6B211BE506B}", &AttrRootParam1);
    r.Function("GetRootDataType", "{A385F8ED-28BB-46C6-BE39-64F32A90F7AA}", &AttrRootDataType);
    r.Function("GetRootDataTypeParam2", "{7B89C2C8-3A91-4780-9FE2-2B3AF73EB31A}", &AttrRootParam2);
    r.Function("IsFK", "{00C0C6D7-E24A-4B97-B43E-84891D227DD6}", &AttrIsFK);
    r.Function("ChangeDataType", "{A6C720ED-788B-4863-986C-927CDC43766C}", &AttrChangeDataType)
        .Param("NewDT", Dispatch);
    r.Function("ChangeDataType", "{4B9017F8-1C65-4A5E-B152-2598B0B734B3}", &AttrChangeDataTypeByName)
        .Param("DTName", WideString);
    r.Procedure("SynchronizeOldName", "{2A617307-7FD8-4964-8F62-5F73B82FDACC}", &AttrSynchronizeOldName);
    r.Property("DataTypeParam1", "{C057052E-9472-4FC3-8D11-A7359A53E01D}", WideString,
               &GetText<IPERAttribute, &IPERAttribute::GetDataTypeParam1>,
               &SetText<IPERAttribute, &IPERAttribute::SetDataTypeParam1>)
        .Caption("1st Parameter of Data Type")
        .Attributes({1, 39, 43, 45, 50});
    r.Property("DataTypeParam2", "{3301DC0F-17F2-44CA-A872-0EF5BDB7C02A}", WideString,
               &GetText<IPERAttribute, &IPERAttribute::GetDataTypeParam2>,
               &SetText<IPERAttribute, &IPERAttribute::SetDataTypeParam2>)
        .Caption("2nd Parameter of Data Type")
        .Attributes({1, 39, 43, 45, 50});
    r.Property("KeepForeignKey", "{6BBE31A6-F552-4E18-85D3-F076574EB352}", Boolean,
               &GetFlag<IPERAttribute, &IPERAttribute::GetKeepForeignKey>,
               &SetFlag<IPERAttribute, &IPERAttribute::SetKeepForeignKey>)
        .Caption("Keep Foreign Key")
        .Attributes({1, 43, 50});
    r.Property("DefaultValue", "{88DEF750-C211-4A69-A793-4371C49B29DC}", WideString,
               &GetText<IPERAttribute, &IPERAttribute::GetDefaultValue>,
               &SetText<IPERAttribute, &IPERAttribute::SetDefaultValue>)
        .Caption("Default Value")
        .Attributes({1, 39, 43});
    r.Property("DefaultValueAsText", "{83E9C512-B45E-4C9E-B229-5EFFE976A7E7}", WideString,
               &GetText<IPERAttribute, &IPERAttribute::GetDefaultValueAsText>)
        .Caption("Default Value as Text")
        .ReadOnly();
    r.Property("IsPrimaryKey", "{D28F7671-7CAB-4E02-9D64-7E6CC3F86153}", Boolean,
               &GetFlag<IPERAttribute, &IPERAttribute::IsPrimaryKey>)
        .Caption("Is Primary Key")
        .ReadOnly();
    r.Property("NotNull", "{F2B5726D-539C-4922-A312-B1B662C9368A}", Boolean,
               &GetFlag<IPERAttribute, &IPERAttribute::GetNotNull>,
               &SetFlag<IPERAttribute, &IPERAttribute::SetNotNull>)
        .Caption("Not Null")
        .DefaultText("False")
        .Attributes({1, 3, 43});
    r.Property("Migrated", "{8A0B6ABF-2821-4892-BB8A-9A6978C8F747}", Boolean,
               &GetFlag<IPERAttribute, &IPERAttribute::GetMigrated>,
               &SetFlag<IPERAttribute, &IPERAttribute::SetMigrated>)
        .Caption("Migrated")
        .Attributes({1, 43, 50});
    r.Property("Caption", "{FE534187-97B7-446F-988B-C3DC349894CC}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 39, 43, 45});
    r.Property("RoleName", "{3DD7E218-A3AE-483F-BF2F-03D594B51184}", WideString,
               &GetText<IPERAttribute, &IPERAttribute::GetRoleName>)
        .Caption("Role")
        .ReadOnly();
    r.Property("Unique", "{41F641B8-7CB9-43A7-ADD9-815733FC03FE}", Boolean,
               &GetFlag<IPERAttribute, &IPERAttribute::GetUnique>,
               &SetFlag<IPERAttribute, &IPERAttribute::SetUnique>)
        .Caption("Unique")
        .DefaultText("False")
        .Attributes({1, 43});
    r.Property("CountParentAttributes", "{55EB7F3C-4303-46E0-A7E5-EEBFD456B147}", Integer,
               &GetInt<IPERAttribute, &IPERAttribute::GetParentAttributeCount>)
        .Caption("Parent Attributes")
        .ReadOnly();
    r.Property("CountChildAttributes", "{D60914FD-7F16-42E5-BE13-54BCEB9C3B76}", Integer,
               &GetInt<IPERAttribute, &IPERAttribute::GetChildAttributeCount>)
        .Caption("Child Attributes Count")
        .ReadOnly();
    r.Property("OriginalName", "{66A2BE00-93FF-4C9B-B74D-737DEE938F26}", WideString,
               &GetText<IPERAttribute, &IPERAttribute::GetOriginalName>,
               &SetText<IPERAttribute, &IPERAttribute::SetOriginalName>)
        .Caption("Original Name")
        .Attributes({1, 43, 50});
    r.Property("IsNotNull", "{6F9C77F4-4307-4636-88EB-FFB677518AE4}", Boolean,
               &GetFlag<IPERAttribute, &IPERAttribute::GetNotNull>)
        .Caption("Is Not Null")
        .ReadOnly();
    r.Property("CheckConstraint", "{4CF61521-16FB-47F0-9D9C-7FF4C39F8951}", WideString,
               &GetText<IPERAttribute, &IPERAttribute::GetCheckConstraint>,
               &SetText<IPERAttribute, &IPERAttribute::SetCheckConstraint>)
        .Caption("Check Constraint")
        .Attributes({1, 43});
    r.Property("CheckConstraintName", "{23DA6A08-8A01-4EEC-9518-8C7830542BF9}", WideString,
               &GetText<IPERAttribute, &IPERAttribute::GetCheckConstraintName>,
               &SetText<IPERAttribute, &IPERAttribute::SetCheckConstraintName>)
        .Caption("Check Constraint Name")
        .Attributes({1, 43});
    // The replacements keep the stored and SQL-text codes: without them the scripts would not be
    // saved nor renamed in.
    RegisterScriptTextOverride(r, "AfterScript", "{34353463-5B3D-47EB-910F-83F3B1A1BA08}", "After Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "BeforeScript", "{C91CF4BA-96F0-475F-AC3F-BB6CC0B170F4}", "Before Script",
                               {1, 53});
    RegisterGenerateCodeOverride(r, "{3283F22D-D8F9-469E-BAC5-C3AAF7C18ECD}", "Generate Code");
    r.Property("KeyConstraintItems", "{8C953532-8496-4668-AC92-3D7C7F0F45AC}", Dispatch,
               &GetList<IPERAttribute, &IPERAttribute::GetKeyConstraintItems>)
        .Caption("Key Items")
        .ReadOnly()
        .Attributes({1, 2, 4, 25})
        .AllowedFactories({"TPERKeyConstraintItemFactory"});
    r.Property("PKForeignKeys", "{88E6E4E7-01F2-439E-AE92-A427963AC9B2}", Dispatch,
               &AttrList<&IPERAttribute::GetRelationPKItems>)
        .Caption("Foreign Primary Keys")
        .ReadOnly()
        .Attributes({1, 2, 4})
        .AllowedFactories({"TPERForeignKeyFactory"});
    r.Property("FKForeignKeys", "{2BFCA93F-2033-4FC6-B3FD-85CB2FD179C2}", Dispatch,
               &AttrList<&IPERAttribute::GetRelationFKItems>)
        .Caption("Foreign Other Keys")
        .ReadOnly()
        .Attributes({1, 2, 4})
        .AllowedFactories({"TPERForeignKeyFactory"});
    r.Property("DictType", "{24807798-C9F0-4350-8C35-94FD70E32722}", Dispatch,
               &GetAttributeObject<IQuilBase, &IPERAttribute::GetDictType>,
               &SetAttributeObject<IQuilBase, &IPERAttribute::SetDictType>)
        .Caption("Dictionary Type")
        .ReadOnly()
        .Attributes({1, 4, 23, 33, 37, 39, 45})
        .AllowedFactories({"TPERDictTypeFactory"});
    r.Property("Domain", "{4E608FC4-6694-433D-929B-E0F234D1CC0C}", Dispatch,
               &GetAttributeObject<IQuilBase, &IPERAttribute::GetDomain>,
               &SetAttributeObject<IQuilBase, &IPERAttribute::SetDomain>)
        .Caption("Domain")
        .ReadOnly()
        .Attributes({1, 4, 23, 33, 37, 39, 45})
        .AllowedFactories({"TPERDomainFactory"});
    r.Property("DataType", "{AE846697-DAD3-4C90-9223-716F437EF7D0}", Dispatch,
               &GetAttributeObject<IPERDataType, &IPERAttribute::GetDataType>,
               [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
                   CheckedCast<TPERAttribute>(object).StoreDataType(ArgAs<IPERDataType>(value).get());
               })
        .Caption("Data Type")
        .ReadOnly()
        .Attributes({1, 4, 23, 33, 37, 50, 51})
        .AllowedFactories({"TPERDataTypeFactory"});
    r.Property("UserDataType", "{23F88363-7D7D-4E5D-81C9-CFA6AC5CE684}", Dispatch,
               &GetAttributeObject<IPERUserDataType, &IPERAttribute::GetUserDataType>,
               &SetAttributeObject<IPERUserDataType, &IPERAttribute::SetUserDataType>)
        .Caption("User Data Type")
        .ReadOnly()
        .Attributes({1, 4, 23, 33, 37, 39, 45})
        .AllowedFactories({"TPERUserDataTypeFactory"});
    r.Property("IndexItems", "{805473E3-6CE7-4CFF-BE42-E4881351607A}", Dispatch,
               &GetList<IPERAttribute, &IPERAttribute::GetIndexItems>)
        .Caption("Index Items")
        .ReadOnly()
        .Attributes({1, 2, 4, 25})
        .AllowedFactories({"TPERIndexItemFactory"});
    r.Property("Default", "{14BD667A-E79E-4EFE-A2FB-0FF9A8829A3D}", Dispatch,
               &GetAttributeObject<IQuilBase, &IPERAttribute::GetDefault>,
               &SetAttributeObject<IQuilBase, &IPERAttribute::SetDefault>)
        .Caption("Default")
        .ReadOnly()
        .Attributes({1, 4, 23, 33, 37})
        .AllowedFactories({"TPERDefaultFactory"});
    r.Property("InstanceUserGroupRelations", "{EAE97A2F-A0BB-4DEF-8EF9-43F4BA8E172E}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(CheckedCast<TPERAttribute>(object).GetInstanceUserGroupRelations());
               })
        .Caption("Permissions to Objects")
        .ReadOnly()
        .Attributes({2, 4, 33})
        .AllowedFactories({"TInstanceUserGroupRelationFactory"});
    r.Property("CheckConstraints", "{A87B701D-B8F4-4A3C-8BE4-11325FD0B440}", Dispatch,
               &GetList<IPERAttribute, &IPERAttribute::GetCheckConstraints>)
        .Caption("Check Constraints")
        .ReadOnly()
        .Attributes({1, 2, 32, 43, 46})
        .AllowedFactories({"TPERCHeckConstraintAttributeFactory"});
    r.Property("KeyConstraint", "{C8AD2E00-5FC1-4342-88E1-9731C78DD7BA}", Dispatch,
               &GetAttributeObject<IQuilBase, &IPERAttribute::GetKeyConstraint>,
               &SetAttributeObject<IQuilBase, &IPERAttribute::SetKeyConstraint>)
        .Caption("Key")
        .Attributes({1, 4, 25, 33})
        .AllowedFactories({"TPERKeyConstraintFactory"});
    r.Property("ViewAttributes", "{78243818-82E3-4424-8BD9-48B5A010883A}", Dispatch,
               &GetList<IPERAttribute, &IPERAttribute::GetViewAttributes>)
        .Caption("ViewAttributes")
        .ReadOnly()
        .Attributes({1, 2, 4});
}

#include "physical/PERForeignKey.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "physical/PERAttribute.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERMigrationSettings.h"
#include "physical/PERNaming.h"

using namespace permembers;

namespace {

bool ListsObject(const com::Ptr<IQuilList>& list, const GUID& id)
{
    return list && list->IndexOfId(id) >= 0;
}

// The topmost attribute that the attribute was migrated from; a cycle ends the walk.
com::Ptr<IPERAttribute> RootAttributeOf(IPERAttribute* start)
{
    com::Ptr<IPERAttribute> current(start);
    QList<GUID> met;
    while (current) {
        met << current->GetId();
        com::Ptr<IPERAttribute> next;
        const int count = current->GetParentAttributeCount();
        for (int i = 0; i < count && !next; ++i) {
            const auto parent = current->GetParentAttribute(i);
            if (parent && !met.contains(parent->GetId())) next = parent;
        }
        if (!next) break;
        current = next;
    }
    return current;
}

QString OwnerNameOf(IQuilBase* object)
{
    const auto owner = object ? object->GetOwner() : nullptr;
    return owner ? owner->GetName() : QString();
}

} // namespace

TPERForeignKey::TPERForeignKey(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERBase(owner, scriptClassName)
{
    for (int i = 0; i < 3; ++i)
        FNotOwnedObjects->Add(nullptr);
    // The base made its call supports before this class existed.
    CreateCallSupport();
}

void TPERForeignKey::CreateCallSupport()
{
    TPERBase::CreateCallSupport();
    // A foreign key's name is made from its columns: verification skips the name and caption checks.
    FVerification = Create<TBasicVerificationCallSupport>(static_cast<IQuilBase*>(this));
}

void* TPERForeignKey::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERForeignKey>(this, iid)) return p;
    return TPERBase::GetInterface(iid);
}

QString TPERForeignKey::GetName()
{
    const auto parent = GetParentAttribute();
    const auto child = GetChildAttribute();
    if (!parent || !child) return QString();
    return QStringLiteral("FK %1 - %2").arg(parent->GetName(), child->GetName());
}

com::Ptr<IPERKeyRelationItem> TPERForeignKey::GetKeyItem()
{
    return PERSlotAs<IPERKeyRelationItem>(FNotOwnedObjects.get(), PERForeignKeySlot::KeyItem);
}

void TPERForeignKey::SetKeyItem(IPERKeyRelationItem* item)
{
    PutPERSlot(FNotOwnedObjects.get(), PERForeignKeySlot::KeyItem, item);
}

com::Ptr<IPERAttribute> TPERForeignKey::GetChildAttribute()
{
    return PERSlotAs<IPERAttribute>(FNotOwnedObjects.get(), PERForeignKeySlot::ChildAttribute);
}

void TPERForeignKey::SetChildAttribute(IPERAttribute* attribute)
{
    PutPERSlot(FNotOwnedObjects.get(), PERForeignKeySlot::ChildAttribute, attribute);
}

com::Ptr<IPERAttribute> TPERForeignKey::GetParentAttribute()
{
    return PERSlotAs<IPERAttribute>(FNotOwnedObjects.get(), PERForeignKeySlot::ParentAttribute);
}

void TPERForeignKey::SetParentAttribute(IPERAttribute* attribute)
{
    PutPERSlot(FNotOwnedObjects.get(), PERForeignKeySlot::ParentAttribute, attribute);
}

QString TPERForeignKey::GetParentAttributeName()
{
    const auto parent = GetParentAttribute();
    return parent ? parent->GetRoleName() : QString();
}

QString TPERForeignKey::GetChildAttributeName()
{
    const auto child = GetChildAttribute();
    return child ? child->GetRoleName() : QString();
}

void TPERForeignKey::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    const std::int32_t type = object->GetObjectType();
    if (type == PERObjectType::KeyConstraintItem || type == PERObjectType::IndexItem) {
        SetKeyItem(com::Query<IPERKeyRelationItem>(object).get());
        return;
    }
    TPERBase::LinkObject(object, name, flags);
}

void TPERForeignKey::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    if (type == PERObjectType::Attribute) {
        const bool parent = flag == 1 || (flag != 2 && SameObject(GetParentAttribute().get(), object));
        const bool child = flag == 2 || (flag != 1 && SameObject(GetChildAttribute().get(), object));
        if (parent) SetParentAttribute(nullptr);
        if (child) SetChildAttribute(nullptr);
        return;
    }
    if (type == PERObjectType::KeyConstraintItem || type == PERObjectType::IndexItem) {
        if (!SameObject(GetKeyItem().get(), object)) return;
        SetKeyItem(nullptr);
        Remove(Self());
        return;
    }
    TPERBase::DoRemoveObjectLink(object, name, flag);
}

void TPERForeignKey::CheckOwnership()
{
    TPERBase::CheckOwnership();
    const QString cls = ClassName();
    const auto raise = [&cls](const char* text) {
        throw EQuilInternalException(QString::fromLatin1(text).arg(cls), QString(), 1024);
    };
    const auto parent = GetParentAttribute();
    if (!parent) raise("Class %1, property AttrParent may not be NIL");
    if (!ListsObject(parent->GetRelationPKItems(), FBaseId))
        raise("Class %1, to property AttrParent is not available link from opposite object");
    const auto child = GetChildAttribute();
    if (!child) raise("Class %1, property AttrChild may not be NIL");
    if (!ListsObject(child->GetRelationFKItems(), FBaseId))
        raise("Class %1, to property AttrChild is not available link from opposite object");
    const auto item = GetKeyItem();
    if (!item) raise("Class %1, property KeyConstraintItem may not be NIL");
    if (!ListsObject(item->GetForeignKeys(), FBaseId))
        raise("Class %1, to property KeyConstraintItem is not available link from opposite object");
}

bool TPERForeignKey::CheckValidity()
{
    const bool result = TPERBase::CheckValidity();
    SynchronizeChildAttribute(false);
    return result;
}

void TPERForeignKey::SynchronizeChildAttribute(bool report)
{
    const auto parent = GetParentAttribute();
    const auto child = GetChildAttribute();
    const auto root = parent ? RootAttributeOf(parent.get()) : nullptr;
    if (!root || !child) return;
    const auto source = root->GetDataTypeObject();
    if (!source || source->GetObjectType() != PERObjectType::DataType) return;
    const auto type = root->GetDataType();
    const auto migrated = type ? type->GetFkMigrateDataType() : nullptr;
    if (report) {
        const auto current = child->GetDataType();
        const QStringList values{child->GetName(), OwnerNameOf(child.get()), root->GetName(),
                                 OwnerNameOf(root.get())};
        QString text;
        if (!current ||
            (!SameObject(current.get(), type.get()) && !SameObject(current.get(), migrated.get())))
            text = QStringLiteral(
                "Child Attribute \"%1\" of Entity \"%2\" has a different data type from Parent "
                "Attribute \"%3\" of Entity \"%4\". Data type in child entity has been changed.");
        else if (child->GetDataTypeParam1() != root->GetDataTypeParam1() ||
                 child->GetDataTypeParam2() != root->GetDataTypeParam2())
            text = QStringLiteral(
                "Child Attribute \"%1\" of Entity \"%2\" has different data type parameters from "
                "Parent Attribute \"%3\" of Entity \"%4\". Data type parameters in child entity "
                "have been changed.");
        if (!text.isEmpty()) LogPERInformation(text.arg(values[0], values[1], values[2], values[3]));
    }
    // A column that loses its domain, dictionary type or user data type says so in the log.
    const auto dropped = child->GetDomain()     ? child->GetDomain()
                         : child->GetDictType() ? child->GetDictType()
                                                : com::Query<IQuilBase>(child->GetUserDataType());
    if (dropped)
        LogPERInformation(
            QStringLiteral("Child Attribute \"%1\" of Entity \"%2\" takes the data type of Parent "
                           "Attribute \"%3\" of Entity \"%4\" in place of \"%5\".")
                .arg(child->GetName(), OwnerNameOf(child.get()), root->GetName(), OwnerNameOf(root.get()),
                     dropped->GetName()));
    for (const auto& object :
         {child->GetDictType(), child->GetDomain(), com::Query<IQuilBase>(child->GetUserDataType())})
        if (object) object->RemoveObjectLink(child.get(), 0);
    child->SetDictType(nullptr);
    child->SetDomain(nullptr);
    child->SetUserDataType(nullptr);
    auto* attribute = dynamic_cast<TPERAttribute*>(child->AsObject());
    if (!attribute) return;
    if (!type || !type->HasFkMigrate()) {
        attribute->StoreDataType(type.get());
        child->SetDataTypeParam1(root->GetDataTypeParam1());
        child->SetDataTypeParam2(root->GetDataTypeParam2());
        return;
    }
    attribute->StoreDataType(migrated.get());
    if (migrated) {
        child->SetDataTypeParam1(migrated->GetFkMigrateParam1());
        child->SetDataTypeParam2(migrated->GetFkMigrateParam2());
    }
}

void TPERForeignKey::ChangeChildAttribute(IPERAttribute* attribute)
{
    const auto parent = GetParentAttribute();
    const auto old = GetChildAttribute();
    const auto relation = com::Query<IPERRelation>(GetOwner());
    if (!attribute || !relation) return;
    const auto settings = PERMigrationSettings();
    const QString caption = com::Query<ICaptionSupport>(attribute)->GetCaption();
    if (parent) attribute->AssignFromParent(parent.get(), settings.PropagationFKMode, true);
    if (settings.SynchronizeNotNullMandatoryParent) attribute->SetNotNull(relation->GetMandatoryParent());
    if (const auto names = com::Query<IPEROldNameSupport>(attribute)) names->StoreCaption(caption);
    if (!attribute->GetMigrated()) attribute->SetKeepForeignKey(true);
    const auto child = relation->GetChildEntity();
    const auto primary = child ? child->GetPK() : nullptr;
    if (relation->GetIdentifying() && old && primary && old->GetRelationFKItems()->GetCount() <= 1)
        if (const auto item = primary->FindItemByAttributeId(old->GetId())) item->Delete();
    const com::Ptr<IQuilBase> keep(Self());
    if (old) {
        old->RemoveObjectLink(Self(), 2);
        RemoveObjectLink(old.get(), 2);
    }
    attribute->AddForeignKeyItem(Self(), false);
    if (parent && parent->GetName() != attribute->GetName()) attribute->SetOriginalName(parent->GetName());
    SetChildAttribute(attribute);
    if (relation->GetIdentifying() && primary) {
        const auto created = com::Query<IQuilBase>(primary)->CreateNewObjectInternal(
            PERObjectType::KeyConstraintItem, false, false);
        if (created) {
            created->LinkObject(attribute, QByteArray(), 0);
            attribute->LinkObject(created.get(), QByteArray(), 0);
            created->InitNewObject();
        }
    }
    if (attribute->IsPrimaryKey() && parent) attribute->SetNotNull(parent->GetNotNull());
}

void TPERForeignKey::SetAttributes(IPERAttribute* parent, IPERAttribute* child)
{
    if (GetParentAttribute() || GetChildAttribute()) return;
    SetParentAttribute(parent);
    if (parent) parent->AddForeignKeyItem(Self(), true);
    SetChildAttribute(child);
    if (child) child->AddForeignKeyItem(Self(), false);
    const auto relation = com::Query<IPERRelation>(GetOwner());
    const auto key = relation ? relation->GetKey() : nullptr;
    const auto item = key && parent ? key->FindItemByAttributeId(parent->GetId()) : nullptr;
    SetKeyItem(item.get());
    if (item) AddOnce(item->GetForeignKeys().get(), Self());
}

// ---- script members ------------------------------------------------------------------------------

namespace {

void ForeignKeyChangeChild(TQuilAOFactory*, rScriptingParams& call)
{
    FaceOf<IPERForeignKey>(call.Object)->ChangeChildAttribute(ArgAs<IPERAttribute>(call.Params[0]).get());
}

void ForeignKeySetAttributes(TQuilAOFactory*, rScriptingParams& call)
{
    FaceOf<IPERForeignKey>(call.Object)
        ->SetAttributes(ArgAs<IPERAttribute>(call.Params[0]).get(),
                        ArgAs<IPERAttribute>(call.Params[1]).get());
}

template <class I, com::Ptr<I> (IPERForeignKey::*Get)()>
void GetForeignKeyObject(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf((FaceOf<IPERForeignKey>(object).get()->*Get)());
}

template <class I, void (IPERForeignKey::*Set)(I*)>
void SetForeignKeyObject(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (FaceOf<IPERForeignKey>(object).get()->*Set)(ArgAs<I>(value).get());
}

} // namespace

void TPERForeignKeyFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Foreign Key"));
    r.Procedure("ChangeChildAttribute", "{8FC0BA39-1FB6-470A-85F6-D38D7AD0E1DB}", &ForeignKeyChangeChild)
        .Param("ANewChildAttribute", Dispatch);
    r.Procedure("SetAttributes", "{EAE4F98A-F204-4E1B-9788-CD2AC6FD2A14}", &ForeignKeySetAttributes)
        .Param("AParentAttribute", Dispatch)
        .Param("AChildAttribute", Dispatch);
    RegisterScriptTextOverride(r, "BeforeScript", "{7D910E82-2E6E-4D0A-B03A-2B6FDD509CBE}", "Before Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "AfterScript", "{473422F6-DE40-427F-A7F3-335B5D5F71A2}", "After Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "Comments", "{9FCCA2D4-7A76-4B3F-A77D-027E7D60582F}", "Comments", {1});
    RegisterScriptTextOverride(r, "Notes", "{B7F35512-E67F-4EF8-A83B-3CB77A12F224}", "Notes", {1});
    RegisterGenerateCodeOverride(r, "{71B9CFFA-5A02-405E-901B-A33653460616}", "Generate Code");
    r.Property("AttrParent", "{BFA49706-9E87-4D23-A403-7672D4F5CF70}", Dispatch,
               &GetForeignKeyObject<IPERAttribute, &IPERForeignKey::GetParentAttribute>,
               &SetForeignKeyObject<IPERAttribute, &IPERForeignKey::SetParentAttribute>)
        .Caption("Parent Attribute")
        .ReadOnly()
        .Attributes({1, 4})
        .AllowedFactories({"TPERAttributeFactory"});
    r.Property("AttrChild", "{E44F31C4-E34E-4898-A497-09670281D208}", Dispatch,
               &GetForeignKeyObject<IPERAttribute, &IPERForeignKey::GetChildAttribute>,
               &SetForeignKeyObject<IPERAttribute, &IPERForeignKey::SetChildAttribute>)
        .Caption("Child Attribute")
        .ReadOnly()
        .Attributes({1, 4})
        .AllowedFactories({"TPERAttributeFactory"});
    r.Property("KeyConstraintItem", "{B394107D-63B4-4F26-8987-74876C94D2AE}", Dispatch,
               &GetForeignKeyObject<IPERKeyRelationItem, &IPERForeignKey::GetKeyItem>,
               &SetForeignKeyObject<IPERKeyRelationItem, &IPERForeignKey::SetKeyItem>)
        .Caption("Key Constraint Item")
        .ReadOnly()
        .Attributes({1, 4})
        .AllowedFactories({"TPERKeyConstraintItemFactory"});
}

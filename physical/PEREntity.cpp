#include "physical/PEREntity.h"

#include "core/QuilException.h"
#include "model/HistoryManagerIntf.h"
#include "model/Model.h"
#include "model/RootBase.h"
#include "physical/PERAttribute.h"
#include "physical/PERCopyNames.h"
#include "physical/PERIndex.h"
#include "physical/PERKeyConstraint.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"
#include "physical/PERStructure.h"

using namespace permembers;

namespace {

constexpr std::int32_t kNoteLine = 1003;
constexpr std::int32_t kToDo = 1004;

com::Ptr<IHistoryManager> EntityHistoryOf(IQuilBase* object)
{
    const auto root = com::Query<_IQuilBaseInternal>(object ? object->GetRoot() : nullptr);
    return root ? root->GetHistoryManager() : nullptr;
}

} // namespace

TPEREntity::TPEREntity(IQuilBase* owner, const QByteArray& scriptClassName) : TPERBase(owner, scriptClassName)
{
    const auto add = [](IQuilList* lists, const char* name) {
        auto list = NewPERList(QString::fromLatin1(name));
        lists->Add(list.get());
        return list;
    };
    FAttributes = add(FOwnedLists.get(), "Attributes");
    FRelations = add(FNotOwnedLists.get(), "RelationsNoOwnedList");
    FTriggers = add(FOwnedLists.get(), "Triggers");
    FNoteLines = add(FNotOwnedLists.get(), "NoteLinesNoOwnedList");
    FToDoItems = add(FNotOwnedLists.get(), "ToDoItems");
    FKeys = add(FOwnedLists.get(), "Keys");
    FIndexes = add(FOwnedLists.get(), "Indexes");
    FCheckConstraints = add(FOwnedLists.get(), "CheckConstraints");
    FPermissions = add(FNotOwnedLists.get(), "InstanceUserGroupRelations");
    FViewRelations = add(FNotOwnedLists.get(), "ViewRelations");
    for (int i = 0; i < 4; ++i)
        FNotOwnedObjects->Add(nullptr);
}

void* TPEREntity::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICategorySupport, IPERToDoItemsSupport, IPERPermissionsSupport,
                                     IPEREntity, IPERViewSource, ICopyExtended>(this, iid))
        return p;
    return TPERBase::GetInterface(iid);
}

QString TPEREntity::GetKindAndNameText()
{
    return QStringLiteral("Entity\r") + GetName();
}

QString TPEREntity::FormatName(const QString& name)
{
    return QualifiedName(this, name);
}

// ---- children ------------------------------------------------------------------------------------

IQuilList* TPEREntity::ListOfChildType(std::int32_t objectType)
{
    using namespace PERObjectType;
    switch (objectType) {
    case Attribute:
        return FAttributes.get();
    case KeyConstraint:
        return FKeys.get();
    case Index:
        return FIndexes.get();
    case TriggerEntity:
        return FTriggers.get();
    case CheckConstraintEntity:
        return FCheckConstraints.get();
    default:
        return nullptr;
    }
}

com::Ptr<IQuilBase> TPEREntity::CreateNewObjectByFactory(std::int32_t objectType,
                                                         const QByteArray& factoryName, bool temp, bool init)
{
    switch (objectType) {
    case PERObjectType::Attribute:
        return CreateObjectOfClass(BaseClassOf<TPERAttribute>(), temp, init, factoryName);
    case PERObjectType::KeyConstraint:
        return CreateObjectOfClass(BaseClassOf<TPERKeyConstraint>(), temp, init, factoryName);
    case PERObjectType::Index:
        return CreateObjectOfClass(BaseClassOf<TPERIndex>(), temp, init, factoryName);
    case PERObjectType::CheckConstraintEntity:
    case PERObjectType::TriggerEntity:
        // These classes register themselves by object type.
        if (const TBaseClass* cls = PERClassOf(objectType))
            return CreateObjectOfClass(*cls, temp, init, factoryName);
        break;
    default:
        break;
    }
    if (auto child = CreateChildOfType(objectType, temp, init)) return child;
    RaiseCannotCreateInternal(objectType);
}

void TPEREntity::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (IQuilList* list = ListOfChildType(object->GetObjectType()))
        list->Add(object);
    else
        TPERBase::AddChildToList(object);
    RegisterInRoot(object);
}

com::Ptr<IQuilList> TPEREntity::GetListFor(IQuilBase* object)
{
    if (object && object->GetObjectType() == PERObjectType::Attribute) return FAttributes;
    return TPERBase::GetListFor(object);
}

QString TPEREntity::GenerateChildName(IQuilBase* child)
{
    if (!child) return QString();
    const auto model = com::Query<IModel>(GetRoot());
    if (!model) return QString();
    if (child->GetObjectType() == PERObjectType::KeyConstraint) {
        const auto registry = com::Query<IObjectRegistry>(GetRoot());
        return registry ? model->GenerateNameWithKey(child, registry->GetAllObjects().get(), Self())
                        : QString();
    }
    if (IQuilList* list = ListOfChildType(child->GetObjectType()))
        return model->GenerateNameWithKey(child, list, Self());
    return QString();
}

QString TPEREntity::AdjustNewName(const QString& name, std::int32_t objectType)
{
    if (IQuilList* list = ListOfChildType(objectType)) return MakeUniqueName(name, list);
    return name;
}

// ---- lifecycle -----------------------------------------------------------------------------------

void TPEREntity::NameKey(IQuilBase* key)
{
    const auto caption = com::Query<ICaptionSupport>(key);
    const auto model = com::Query<IModel>(GetRoot());
    const auto registry = com::Query<IObjectRegistry>(GetRoot());
    if (caption && model && registry && caption->GetCaption().isEmpty())
        caption->SetCaption(model->GenerateNameWithKey(key, registry->GetAllObjects().get(), Self()));
}

com::Ptr<IQuilBase> TPEREntity::CreatePrimaryKey(bool temp)
{
    const auto key = CreateNewObjectInternal(PERObjectType::KeyConstraint, temp, true);
    if (!key) return nullptr;
    if (temp) {
        FPrimaryKeyPending = true;
        FKeys->Add(key.get());
    }
    PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::PrimaryKey, key.get());
    NameKey(key.get());
    return key;
}

void TPEREntity::InitNewObject()
{
    TPERBase::InitNewObject();
    const auto key = CreatePrimaryKey(FTempObj);
    if (const auto constraint = com::Query<IPERKeyConstraint>(key)) constraint->SetInVisible(true);
    if (key && !FTempObj) key->NotifyRootKind(ObjectMessageKind::Created);
}

void TPEREntity::ApplyDefaultValues()
{
    FSize = 0;
    TPERBase::ApplyDefaultValues();
}

void TPEREntity::BeforeChange(std::uint8_t kind)
{
    TPERBase::BeforeChange(kind);
    if (kind != 1) return;
    if (const auto key = GetPK()) key->BeforeChange(1);
}

void TPEREntity::ObjectCreated(IQuilBase* object)
{
    TPERBase::ObjectCreated(object);
    if (!FPrimaryKeyPending) return;
    const auto key = GetPK();
    if (!key) return;
    FPrimaryKeyPending = false;
    RegisterInRoot(key.get());
}

void TPEREntity::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto history = CanRecordHistory() ? EntityHistoryOf(this) : nullptr;
    InUndoStep(history.get(), FBaseId, [&] {
        if (history) BeforeChange(3);
        PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::PrimaryKey, nullptr);
        TPERBase::Remove(sender);
    });
}

void TPEREntity::AfterCopy(IQuilBase* original, IQuilBase*, ICopyManager* copyManager)
{
    const auto source = com::Query<IPEREntity>(original);
    if (!source) return;
    const auto manager = com::Query<ICopyManagerEx>(copyManager);
    const auto sourceKey = com::Query<IQuilBase>(source->GetPK());
    const auto keyCopy = manager && sourceKey ? manager->FindCopy(sourceKey.get()) : nullptr;
    SetPK(com::Query<IPERKeyRelation>(keyCopy).get());
    if (CopyKeepsIdentities(copyManager)) return;
    const auto model = PERModelOf(this);
    NameCopy(original, Self(), model ? model->GetEntities().get() : nullptr);
    if (FOwner) FOwner->ObjectCreated(Self());
}

void TPEREntity::CopyAllProperties(IQuilBase* source)
{
    TPERBase::CopyAllProperties(source);
    const auto entity = com::Query<IPEREntity>(source);
    if (!entity) return;
    if (const auto permissions = com::Query<IPERPermissionsSupport>(source))
        ReplaceItems(FPermissions.get(), permissions->GetInstanceUserGroupRelations().get());
    if (const auto toDo = com::Query<IPERToDoItemsSupport>(source))
        ReplaceItems(FToDoItems.get(), toDo->GetToDoItems().get());
    ReplaceItems(FNoteLines.get(), entity->GetNoteLines().get());
}

bool TPEREntity::CheckValidity()
{
    if (!GetPK()) {
        const auto key = CreateNewObjectInternal(PERObjectType::KeyConstraint, false, true);
        PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::PrimaryKey, key.get());
        NameKey(key.get());
    }
    return TPERBase::CheckValidity();
}

// ---- links ---------------------------------------------------------------------------------------

IQuilList* TPEREntity::ListFor(IQuilBase* object)
{
    using namespace PERObjectType;
    return ListForType({{kNoteLine, FNoteLines.get()},
                        {kToDo, FToDoItems.get()},
                        {InstanceUserGroupRelation, FPermissions.get()},
                        {Relation, FRelations.get()},
                        {RelationView, FViewRelations.get()}},
                       object);
}

void TPEREntity::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (IQuilList* list = ListFor(object)) {
        AddOnce(list, object);
        return;
    }
    switch (object->GetObjectType()) {
    case kCategoryObjectType:
        PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::Category, object);
        return;
    case PERObjectType::User:
    case PERObjectType::UserGroup:
        PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::DbOwner, object);
        return;
    case PERObjectType::Schema:
        PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::Schema, object);
        return;
    default:
        TPERBase::LinkObject(object, name, flags);
    }
}

void TPEREntity::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) {
        switch (flag) {
        case kCategoryObjectType:
            PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::Category, nullptr);
            return;
        case PERObjectType::User:
            PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::DbOwner, nullptr);
            return;
        case PERObjectType::Schema:
            PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::Schema, nullptr);
            return;
        default:
            throw EQuilInternalException(QStringLiteral("TPEREntity.RemoveNoOwnedLInk, Sender = nil"),
                                         QString(), 1024);
        }
    }
    if (IQuilList* list = ListFor(object)) {
        RemoveAll(list, object);
        return;
    }
    // A reference is cleared only by the object it holds: a user group that goes away leaves
    // another owner in place.
    const auto clearIfHeld = [&](int slot) {
        if (SameObject(PERSlotOf(FNotOwnedObjects.get(), slot).get(), object))
            PutPERSlot(FNotOwnedObjects.get(), slot, nullptr);
    };
    switch (object->GetObjectType()) {
    case kCategoryObjectType:
        clearIfHeld(PEREntitySlot::Category);
        return;
    case PERObjectType::User:
    case PERObjectType::UserGroup:
        clearIfHeld(PEREntitySlot::DbOwner);
        return;
    case PERObjectType::Schema:
        clearIfHeld(PEREntitySlot::Schema);
        return;
    default:
        TPERBase::DoRemoveObjectLink(object, name, flag);
    }
}

void TPEREntity::UnlinkObject(IQuilBase* object)
{
    TPERBase::UnlinkObject(object);
    if (object && object->GetObjectType() == PERObjectType::InstanceUserGroupRelation)
        RemoveAll(FPermissions.get(), object);
}

// ---- IPEREntity ----------------------------------------------------------------------------------

com::Ptr<ICategory> TPEREntity::GetCategory()
{
    return PERSlotAs<ICategory>(FNotOwnedObjects.get(), PEREntitySlot::Category);
}

void TPEREntity::SetCategory(ICategory* category)
{
    PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::Category, category);
}

std::int32_t TPEREntity::GetCategoryColor()
{
    const auto category = GetCategory();
    return category ? category->GetColor() : 16777215;
}

com::Ptr<IPERKeyRelation> TPEREntity::GetPK()
{
    return PERSlotAs<IPERKeyRelation>(FNotOwnedObjects.get(), PEREntitySlot::PrimaryKey);
}

void TPEREntity::SetPK(IPERKeyRelation* key)
{
    PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::PrimaryKey, key);
}

bool TPEREntity::IsPrimaryKey(IUnknown* key)
{
    return SameObject(GetPK().get(), key);
}

std::int32_t TPEREntity::GetPKAttributeCount()
{
    const auto key = GetPK();
    const auto items = key ? key->GetItems() : nullptr;
    return items ? items->GetCount() : 0;
}

bool TPEREntity::GetDependent()
{
    for (int i = 0; i < FRelations->GetCount(); ++i) {
        const auto relation = ItemAs<IPERRelation>(FRelations.get(), i);
        if (relation && relation->GetIdentifying() && SameObject(relation->GetChildEntity().get(), Self()))
            return true;
    }
    return false;
}

com::Ptr<IQuilBase> TPEREntity::GetDbOwner()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PEREntitySlot::DbOwner);
}

void TPEREntity::SetDbOwner(IQuilBase* owner)
{
    PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::DbOwner, owner);
}

com::Ptr<IPERSchema> TPEREntity::GetSchema()
{
    return PERSlotAs<IPERSchema>(FNotOwnedObjects.get(), PEREntitySlot::Schema);
}

void TPEREntity::SetSchema(IPERSchema* schema)
{
    PutPERSlot(FNotOwnedObjects.get(), PEREntitySlot::Schema, schema);
}

com::Ptr<IQuilList> TPEREntity::GetKeysAndIndexes()
{
    const auto list = NewPERList(QStringLiteral("KeysAndIndexes"));
    list->AddList(FKeys.get());
    list->AddList(FIndexes.get());
    return list;
}

com::Ptr<IPERAttribute> TPEREntity::FindMatchingAttribute(IPERAttribute* parent, bool includePrimaryKey)
{
    if (!parent) return nullptr;
    for (int i = 0; i < FAttributes->GetCount(); ++i) {
        const auto candidate = ItemAs<IPERAttribute>(FAttributes.get(), i);
        if (!candidate || candidate->GetId() == parent->GetId()) continue;
        if (!TPERAttribute::MatchesChildAttributeName(parent, candidate.get())) continue;
        if (!TPERAttribute::SameParentChildDataTypeOf(parent, candidate.get())) continue;
        if (!includePrimaryKey && candidate->IsPrimaryKey()) continue;
        return candidate;
    }
    return nullptr;
}

void TPEREntity::GetMatchingKeys(IPEREntity* other, IQuilList* target, bool allowPK)
{
    if (!other || !target) return;
    for (int i = 0; i < FKeys->GetCount(); ++i) {
        const auto key = ItemAs<IPERKeyRelation>(FKeys.get(), i);
        const auto items = key ? key->GetItems() : nullptr;
        if (!items || items->GetCount() == 0) continue;
        bool matches = true;
        for (int j = 0; j < items->GetCount() && matches; ++j) {
            const auto item = ItemAs<IPERKeyRelationItem>(items.get(), j);
            const auto column = item ? item->GetAttribute() : nullptr;
            matches = column && other->FindMatchingAttribute(column.get(), allowPK);
        }
        if (matches) target->Add(FKeys->Get(i).get());
    }
}

com::Ptr<IPERAttribute> TPEREntity::FindAttributeByName(const QString& name)
{
    return com::Query<IPERAttribute>(FAttributes->FindByName(name));
}

com::Ptr<IQuilBase> TPEREntity::GetAttribute(std::int32_t index)
{
    return ItemAs<IQuilBase>(FAttributes.get(), index);
}

// ---- script members ------------------------------------------------------------------------------

namespace {

template <class I, com::Ptr<I> (IPEREntity::*Get)()>
void GetEntityObject(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf((FaceOf<IPEREntity>(object).get()->*Get)());
}

template <class I, void (IPEREntity::*Set)(I*)>
void SetEntityObject(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (FaceOf<IPEREntity>(object).get()->*Set)(ArgAs<I>(value).get());
}

void EntityCheckConstraintsResolved(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = DispatchOf(FaceOf<IPEREntity>(call.Object)->GetCheckConstraintsResolved());
}

void EmptyText(TQuilAOFactory*, TQuilAO*, QuilAOVariant& value)
{
    value = QuilAOWideStringValue(QString());
}

} // namespace

void TPEREntityFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Entity"));
    r.Function("GetCheckConstraintsResolved", "{266660DA-B1C1-44FB-BF3F-2174B0D56E06}",
               &EntityCheckConstraintsResolved);
    r.Property("Caption", "{86BDC314-2B4E-4DEF-A4BC-4DC8CAF3BBC8}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    r.Property("Size", "{47434414-420A-4388-BB63-31E8B1196FC9}", Integer,
               &GetInt<IPEREntity, &IPEREntity::GetSize>, &SetInt<IPEREntity, &IPEREntity::SetSize>)
        .Caption("Size")
        .DefaultText("0")
        .Attributes({1, 43});
    r.Property("Dependent", "{22710C3B-11CE-46AD-9A79-E95BAA656942}", Boolean,
               &GetFlag<IPEREntity, &IPEREntity::GetDependent>)
        .Caption("Dependent")
        .ReadOnly();
    r.Property("DataWarehouseType", "{DD785748-7F87-4106-97EB-BDC741C97F09}", Integer,
               &GetInt<IPEREntity, &IPEREntity::GetDataWarehouseType>,
               &SetInt<IPEREntity, &IPEREntity::SetDataWarehouseType>)
        .Caption("Data Warehouse Type")
        .Attributes({1, 3, 43});
    r.Property("AttributesOrder", "{13923A33-4F78-4E7B-9CE7-EF9FC9E3F4B4}", WideString, &EmptyText)
        .Caption("Attributes Order")
        .ReadOnly()
        .Attributes({43, 57});
    r.Property("Relations", "{CF4C25FC-5655-44C2-93D9-37D51424FCA6}", Dispatch,
               &GetList<IPEREntity, &IPEREntity::GetRelations>)
        .Caption("Relationship")
        .ReadOnly()
        .Attributes({1, 2, 4})
        .AllowedFactories({"TPERRelationFactory"});
    const auto ownedList = [&r](const char* name, const char* guid, const char* caption, auto getter,
                                const char* factory) {
        r.Property(QString::fromLatin1(name), QString::fromLatin1(guid), Dispatch, getter)
            .Caption(QString::fromLatin1(caption))
            .ReadOnly()
            .Attributes({1, 2, 32, 43, 46})
            .AllowedFactories({factory});
    };
    ownedList("Attributes", "{7A69BEF7-DD61-433E-BC85-FC9343AD2163}", "Attributes",
              &GetList<IPEREntity, &IPEREntity::GetAttributes>, "TPERAttributeFactory");
    ownedList("Keys", "{106C089F-8A02-4B74-8786-8C07AEC992AB}", "Keys",
              &GetList<IPEREntity, &IPEREntity::GetKeys>, "TPERKeyConstraintFactory");
    r.Property("PK", "{7965EE26-71F0-4606-996E-FA72A3FCD241}", Dispatch,
               &GetEntityObject<IPERKeyRelation, &IPEREntity::GetPK>,
               &SetEntityObject<IPERKeyRelation, &IPEREntity::SetPK>)
        .Caption("Primary Keys")
        .Attributes({1, 4, 37})
        .AllowedFactories({"TPERKeyConstraintFactory"});
    ownedList("Indexes", "{F3C724F8-471B-4E44-9168-F31A7A163C00}", "Indexes",
              &GetList<IPEREntity, &IPEREntity::GetIndexes>, "TPERIndexFactory");
    ownedList("CheckConstraints", "{B3C48380-86EE-45DF-A88E-F126ABBC69B7}", "Check Constraints",
              &GetList<IPEREntity, &IPEREntity::GetCheckConstraints>, "TPERCheckConstraintEntityFactory");
    r.Property("Category", "{3492C01E-A3B8-4140-AC57-83270F849BB8}", Dispatch,
               &GetEntityObject<ICategory, &IPEREntity::GetCategory>,
               &SetEntityObject<ICategory, &IPEREntity::SetCategory>)
        .Caption("Categories")
        .Attributes({1, 4, 23, 33, 37})
        .AllowedFactories({"TCategoryFactory"});
    r.Property("InstanceUserGroupRelations", "{9354EDDC-7E41-4C81-B0F7-0E099442909A}", Dispatch,
               &GetList<IPERPermissionsSupport, &IPERPermissionsSupport::GetInstanceUserGroupRelations>)
        .Caption("Permissions to Objects")
        .ReadOnly()
        .Attributes({2, 4, 33})
        .AllowedFactories({"TInstanceUserGroupRelationFactory"});
    ownedList("Triggers", "{DA803400-11CC-41BE-9C7D-1D9426BAB1ED}", "Triggers",
              &GetList<IPEREntity, &IPEREntity::GetTriggers>, "TPERTriggerEntityFactory");
    r.Property("ToDoItems", "{0CE0C63F-D6F7-4931-A5A0-24ADE40C394E}", Dispatch,
               &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>)
        .Caption("To Do Items")
        .Attributes({1, 2, 4, 23})
        .AllowedFactories({"TToDoFactory"});
    r.Property("DbOwner", "{9680A6E9-17B1-49AA-A2FC-22C3662487EC}", Dispatch,
               &GetEntityObject<IQuilBase, &IPEREntity::GetDbOwner>,
               &SetEntityObject<IQuilBase, &IPEREntity::SetDbOwner>)
        .Caption("DB Owner")
        .Attributes({1, 4, 23, 33})
        .AllowedFactories({"TUserFactory"});
    r.Property("Schema", "{1CA29571-BB3C-4B01-A233-B2A39A973471}", Dispatch,
               &GetEntityObject<IPERSchema, &IPEREntity::GetSchema>,
               &SetEntityObject<IPERSchema, &IPEREntity::SetSchema>)
        .Caption("Schema")
        .Attributes({1, 4, 23, 33})
        .AllowedFactories({"TPERSchemaFactory"});
    r.Property("NoteLines", "{A563CF36-D373-4D95-80D9-3F4B9CA73251}", Dispatch,
               &GetList<IPEREntity, &IPEREntity::GetNoteLines>)
        .Caption("Note Lines")
        .Attributes({1, 2, 4, 34})
        .AllowedFactories({"TNoteLineFactory"});
    r.Property("RelationViews", "{D32AE4E1-619F-4BB3-A030-221D44CFEE34}", Dispatch,
               &GetList<IPEREntity, &IPEREntity::GetRelationViews>)
        .Caption("View Relations")
        .ReadOnly()
        .Attributes({1, 2, 4});
}

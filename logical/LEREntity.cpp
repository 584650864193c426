#include "logical/LEREntity.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "logical/LERAttribute.h"
#include "logical/LERMembers.h"
#include "logical/LERServices.h"
#include "logical/LERUniqueIdentifier.h"
#include "model/Model.h"
#include "model/RootBase.h"

#include <algorithm>

using namespace lermembers;

namespace {

constexpr std::int32_t kNoteLineType = 1003;

template <class I> com::Ptr<I> ItemOf(IQuilList* list, int index)
{
    return com::Query<I>(list->Get(index));
}

// The child entity of each child link of the inheritance.
bool HasChildEntity(ILERInheritance* inheritance, const GUID& entityId)
{
    const auto links = inheritance->GetChildLinks();
    for (int i = 0; links && i < links->GetCount(); ++i) {
        const auto link = ItemOf<ILERInheritanceChildLink>(links.get(), i);
        const auto entity = link ? link->GetEntity() : nullptr;
        if (entity && entity->GetId() == entityId) return true;
    }
    return false;
}

} // namespace

TLEREntity::TLEREntity(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLERBase2(owner, scriptClassName)
{
    FRelations = NewLERList(FNotOwnedLists.get(), QStringLiteral("Relations"));
    FInheritanceChilds = NewLERList(FNotOwnedLists.get(), QStringLiteral("InheritanceChilds"));
    FInheritanceParents = NewLERList(FNotOwnedLists.get(), QStringLiteral("InheritanceParents"));
    FNoteLines = NewLERList(FNotOwnedLists.get(), QStringLiteral("NoteLines"));
    FAttributes = NewLERList(FOwnedLists.get(), QStringLiteral("Attributes"));
    FUniqueIdentifiers = NewLERList(FOwnedLists.get(), QStringLiteral("UniqueIdentifiers"));
    FToDoItems = NewLERList(FNotOwnedLists.get(), QStringLiteral("ToDoItems"));
    FNotOwnedObjects->Add(nullptr);
    FNotOwnedObjects->Add(nullptr);
}

void* TLEREntity::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<ILEREntity, ICategorySupport, ICopyExtended, IToDoItemsHolder>(this, iid))
        return p;
    return TLERBase2::GetInterface(iid);
}

// ---- children ---------------------------------------------------------------------------------------

com::Ptr<IQuilBase> TLEREntity::CreateNewObjectByFactory(std::int32_t objectType,
                                                         const QByteArray& factoryName, bool temp, bool init)
{
    switch (objectType) {
    case LERObjectType::Attribute:
        return CreateObjectOfClass(BaseClassOf<TLERAttribute>(), temp, init, factoryName);
    case LERObjectType::UniqueIdentifier:
        return CreateObjectOfClass(BaseClassOf<TLERUniqueIdentifier>(), temp, init, factoryName);
    default:
        return nullptr;
    }
}

void TLEREntity::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (object->GetObjectType() == LERObjectType::Attribute) FAttributes->Add(object);
    if (object->GetObjectType() == LERObjectType::UniqueIdentifier) FUniqueIdentifiers->Add(object);
    RegisterInModel(object);
}

com::Ptr<IQuilList> TLEREntity::GetListFor(IQuilBase* object)
{
    if (object && object->GetObjectType() == LERObjectType::Attribute) return FAttributes;
    return TLERBase2::GetListFor(object);
}

QString TLEREntity::GenerateChildName(IQuilBase* child)
{
    const auto model = com::Query<IModel>(GetRoot());
    if (child && model) {
        if (child->GetObjectType() == LERObjectType::Attribute)
            return model->GenerateNameWithKey(child, FAttributes.get(), Self());
        if (child->GetObjectType() == LERObjectType::UniqueIdentifier)
            return model->GenerateNameWithKey(child, FUniqueIdentifiers.get(), Self());
    }
    return TLERBase2::GenerateChildName(child);
}

QString TLEREntity::GenerateNameInRoot(IQuilBase* object)
{
    if (object) return GenerateChildName(object);
    return TLERBase2::GenerateNameInRoot(object);
}

QString TLEREntity::AdjustNewName(const QString& name, std::int32_t objectType)
{
    if (objectType == LERObjectType::Attribute) return MakeUniqueName(name, FAttributes.get());
    if (objectType == LERObjectType::UniqueIdentifier) return MakeUniqueName(name, FUniqueIdentifiers.get());
    return name;
}

com::Ptr<ILERAttribute> TLEREntity::GetAttribute(std::int32_t index)
{
    return ItemOf<ILERAttribute>(FAttributes.get(), index);
}

// ---- lifecycle --------------------------------------------------------------------------------------

void TLEREntity::InitNewObject()
{
    TLERBase2::InitNewObject();
    const auto key = CreateNewObjectInternal(LERObjectType::UniqueIdentifier, FTempObj, true);
    if (!key) return;
    SetPrimaryIdentifier(com::Query<ILERUniqueIdentifier>(key).get());
    // Temporary children are not filed by the creation.
    if (FTempObj) {
        FPrimaryFiledByHand = true;
        FUniqueIdentifiers->Add(key.get());
    }
    const auto caption = com::Query<ICaptionSupport>(key);
    const auto model = com::Query<IModel>(GetRoot());
    const auto registry = com::Query<IObjectRegistry>(GetRoot());
    if (caption && model && registry && caption->GetCaption().isEmpty())
        caption->SetCaption(model->GenerateNameWithKey(key.get(), registry->GetAllObjects().get(), Self()));
    if (!FTempObj) key->NotifyRootKind(ObjectMessageKind::Created);
}

void TLEREntity::ApplyDefaultValues()
{
    FSize = 0;
    TLERBase2::ApplyDefaultValues();
}

void TLEREntity::BeforeChange(std::uint8_t kind)
{
    TLERBase2::BeforeChange(kind);
    if (kind != 1) return;
    if (const auto key = GetPrimaryIdentifier()) key->BeforeChange(1);
}

void TLEREntity::ObjectCreated(IQuilBase* object)
{
    TLERBase2::ObjectCreated(object);
    if (!FPrimaryFiledByHand) return;
    if (const auto key = GetPrimaryIdentifier()) RegisterInModel(key.get());
}

void TLEREntity::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto history = CanRecordHistory() ? HistoryOf(this) : nullptr;
    InUndoStep(history.get(), FBaseId, [&] {
        if (history) BeforeChange(3);
        PutSlot(FNotOwnedObjects.get(), LEREntitySlot::PrimaryIdentifier, nullptr);
        TLERBase2::Remove(sender);
    });
}

void TLEREntity::CopyAllProperties(IQuilBase* source)
{
    TLERBase2::CopyAllProperties(source);
    const auto from = com::Query<ILEREntity>(source);
    const auto toDo = com::Query<IToDoItemsHolder>(source);
    if (!from || !toDo) return;
    RefillList(FToDoItems.get(), toDo->GetToDoItems().get());
    RefillList(FInheritanceChilds.get(), from->GetInheritancesChild().get());
    RefillList(FInheritanceParents.get(), from->GetInheritancesParent().get());
    RefillList(FNoteLines.get(), from->GetNoteLines().get());
}

// ---- links ------------------------------------------------------------------------------------------

void TLEREntity::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t)
{
    BeforeChange(2);
    if (!object || FileByType(object, LinkedLists(), true)) return;
    if (object->GetObjectType() == kCategoryObjectType) SetCategory(com::Query<ICategory>(object).get());
}

void TLEREntity::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object || FileByType(object, LinkedLists(), false)) return;
    if (object->GetObjectType() == kCategoryObjectType)
        SetCategory(nullptr);
    else
        TLERBase2::DoRemoveObjectLink(object, name, flag);
}

std::vector<TTypedList> TLEREntity::LinkedLists()
{
    return {{kNoteLineType, FNoteLines.get()},
            {kToDoObjectType, FToDoItems.get()},
            {LERObjectType::Relation, FRelations.get()},
            {LERObjectType::InheritanceParentLink, FInheritanceParents.get()},
            {LERObjectType::InheritanceChildLink, FInheritanceChilds.get()}};
}

void TLEREntity::RemoveLinkOfType(std::int32_t objectType)
{
    BeforeChange(2);
    if (objectType != kCategoryObjectType)
        throw EQuilInternalException(QStringLiteral("TLEREntity.RemoveNoOwnedLInk, Sender = nil"), QString(),
                                     1025, 0);
    SetCategory(nullptr);
}

// ---- ILEREntity -------------------------------------------------------------------------------------

com::Ptr<ICategory> TLEREntity::GetCategory()
{
    return com::Query<ICategory>(SlotOf(FNotOwnedObjects.get(), LEREntitySlot::Category));
}

void TLEREntity::SetCategory(ICategory* category)
{
    PutSlot(FNotOwnedObjects.get(), LEREntitySlot::Category, category);
}

std::int32_t TLEREntity::GetCategoryColor()
{
    const auto category = GetCategory();
    return category ? category->GetColor() : kWhiteColor;
}

void TLEREntity::SetPrimaryIdentifier(ILERUniqueIdentifier* key)
{
    PutSlot(FNotOwnedObjects.get(), LEREntitySlot::PrimaryIdentifier, key);
}

com::Ptr<ILERUniqueIdentifier> TLEREntity::GetPrimaryIdentifier()
{
    return com::Query<ILERUniqueIdentifier>(SlotOf(FNotOwnedObjects.get(), LEREntitySlot::PrimaryIdentifier));
}

bool TLEREntity::IsPrimaryIdentifier(ILERUniqueIdentifier* key)
{
    const auto primary = GetPrimaryIdentifier();
    return key && primary && key->GetId() == primary->GetId();
}

com::Ptr<IUnknown> TLEREntity::CreateUniqueIdentifierEditObject(const GUID& id)
{
    TLEREditObjectRequest request;
    request.ClassName = "TLERUniqueIdentifierEditObject";
    request.Model = GetRoot().get();
    const auto key = com::Query<IQuilBase>(FUniqueIdentifiers->GetById(id));
    request.Object = key.get();
    request.Owner = Self();
    request.List = FUniqueIdentifiers.get();
    return CreateLEREditObject(LERObjectType::UniqueIdentifier, TLEREditObjectKind::Single, request);
}

bool TLEREntity::IsChildOf(ILERInheritance* inheritance)
{
    return HasChildEntity(inheritance, FBaseId);
}

bool TLEREntity::CanBeParentOf(ILERInheritance* inheritance)
{
    return inheritance && !IsChildOf(inheritance);
}

bool TLEREntity::CanBeChildOf(ILERInheritance* inheritance)
{
    if (!inheritance) return false;
    const auto parentLink = inheritance->GetParentLink();
    if (parentLink && FInheritanceParents->IndexOfId(parentLink->GetId()) >= 0) return false;
    if (IsChildOf(inheritance)) return false;
    const auto parent = parentLink ? parentLink->GetEntity() : nullptr;
    if (!parent) return true;
    for (int i = 0; i < FInheritanceParents->GetCount(); ++i) {
        const auto link = ItemOf<ILERInheritanceParentLink>(FInheritanceParents.get(), i);
        const auto own = link ? link->GetInheritance() : nullptr;
        if (own && own->HasDescendant(parent->GetId())) return false;
    }
    return true;
}

bool TLEREntity::IsDependent()
{
    std::vector<GUID> visited;
    return IsDependentVisiting(visited);
}

bool TLEREntity::IsDependentVisiting(std::vector<GUID>& visited)
{
    if (std::find(visited.begin(), visited.end(), FBaseId) != visited.end()) return false;
    visited.push_back(FBaseId);
    for (int i = 0; i < FRelations->GetCount(); ++i) {
        const auto relation = ItemOf<ILERRelation>(FRelations.get(), i);
        const auto link = com::Query<IQuilLinkObject>(relation);
        if (!relation || !link) continue;
        const auto o1 = link->GetO1();
        const auto o2 = link->GetO2();
        if (relation->GetDependency1() && o1 && o1->GetId() == FBaseId) return true;
        if (relation->GetDependency2() && o2 && o2->GetId() == FBaseId) return true;
    }
    for (int i = 0; i < FInheritanceChilds->GetCount(); ++i) {
        const auto link = ItemOf<ILERInheritanceChildLink>(FInheritanceChilds.get(), i);
        const auto inheritance = link ? link->GetInheritance() : nullptr;
        const auto parentLink = inheritance ? inheritance->GetParentLink() : nullptr;
        const auto parent = parentLink ? com::Query<ILERBase>(parentLink->GetEntity()) : nullptr;
        auto* entity = parent ? dynamic_cast<TLEREntity*>(parent->AsObject()) : nullptr;
        if (entity && entity->IsDependentVisiting(visited)) return true;
    }
    return false;
}

// ---- copying ----------------------------------------------------------------------------------------

void TLEREntity::AfterCopy(IQuilBase* original, IQuilBase*, ICopyManager* copyManager)
{
    const auto source = com::Query<ILEREntity>(original);
    if (!source) return;
    const auto manager = com::Query<ICopyManagerEx>(copyManager);
    const auto sourceKey = source->GetPrimaryIdentifier();
    const auto keyCopy = manager && sourceKey ? manager->FindCopy(sourceKey.get()) : nullptr;
    SetPrimaryIdentifier(com::Query<ILERUniqueIdentifier>(keyCopy).get());
    if (auto* model = dynamic_cast<TModel*>(GetRoot() ? GetRoot()->AsObject() : nullptr)) {
        SetName(model->MakeUniqueObjectName(Self(), original->GetName()));
        const auto caption = com::Query<ICaptionSupport>(original);
        StoreCaption(this, FCaption,
                     CaptionWithNameNumber(GetName(), caption ? caption->GetCaption() : QString()), false);
    }
    if (FOwner) FOwner->ObjectCreated(Self());
}

// ---- script members ---------------------------------------------------------------------------------

void TLEREntityFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Entity"));
    RegisterCaption(r, "{D691D832-2739-47F4-8FA0-6233663DA19D}");
    r.Property("Size", "{91D7B6AD-DF9D-4F92-9760-4A66353BC18C}", Integer,
               &IntGetter<ILEREntity, &ILEREntity::GetSize>, &IntSetter<ILEREntity, &ILEREntity::SetSize>)
        .Caption("Size")
        .Attributes({cp_store, cp_editable})
        .DefaultText("0");
    r.Property("Description", "{4689A6BE-2456-4668-B217-8AC8EFA37160}", WideString,
               &TextGetter<ILEREntity, &ILEREntity::GetDescription>,
               &TextSetter<ILEREntity, &ILEREntity::SetDescription>)
        .Caption("Description")
        .Attributes({cp_store, cp_editable, cp_ResolveAV});
    r.Property("Nature", "{9B24129F-7809-433D-9C18-012F954E3984}", WideString,
               &TextGetter<ILEREntity, &ILEREntity::GetNature>,
               &TextSetter<ILEREntity, &ILEREntity::SetNature>)
        .Caption("Nature")
        .Attributes({cp_store, cp_editable});
    r.Property("Relations", "{6D512A64-BFD9-4CD6-B123-FA1CBDC4396E}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILEREntity>(object)->GetRelations());
               })
        .Caption("Relationship")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_LinkOnly})
        .AllowedFactories({"TLERRelationFactory"});
    r.Property("Attributes", "{0271D5FE-FC0C-49A7-8916-CA29C243C18C}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILEREntity>(object)->GetAttributes());
               })
        .Caption("Attributes")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_ShowInExplorers, cp_Feature})
        .AllowedFactories({"TLERAttributeFactory"});
    r.Property("UniqueIdentifiers", "{72BBDB34-011E-48B3-8B59-7E4F22F0F271}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILEREntity>(object)->GetUniqueIdentifiers());
               })
        .Caption("Unique Identifiers")
        .Attributes({cp_store, cp_list, cp_ShowInExplorers, cp_Feature})
        .AllowedFactories({"TLERUniqueIdentifierFactory"});
    r.Property(
         "PrimaryIdentifier", "{4B873874-8C22-43DD-B1C7-C5E10D455F1E}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<ILEREntity>(object)->GetPrimaryIdentifier());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<ILEREntity>(object)->SetPrimaryIdentifier(ArgAs<ILERUniqueIdentifier>(value).get());
         })
        .Caption("Primary Identifier")
        .Attributes({cp_store, cp_LinkOnly, cp_ComparatorAtomic})
        .AllowedFactories({"TLERUniqueIdentifierFactory"});
    RegisterToDoItems(r, "{742F8825-E569-43D4-A6BB-E6F188D9712C}", "TTODoFactory");
    RegisterCategory(r, "{7220EE24-7371-4D9B-A996-DFD5785AD463}");
    r.Property("InheritancesChild", "{AD87CA65-1D3F-4473-99C4-A6287A8A6305}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILEREntity>(object)->GetInheritancesChild());
               })
        .AllowedFactories({"TLERInheritanceChildLinkFactory"});
    r.Property("InheritancesParent", "{B73C82F0-9833-4E4D-8EBA-D48BCC983B7A}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILEREntity>(object)->GetInheritancesParent());
               })
        .AllowedFactories({"TLERInheritanceParentLinkFactory"});
    r.Property("NoteLines", "{58D46E53-7A90-4566-8EC6-73F6F38CEB3E}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(FaceOf<ILEREntity>(object)->GetNoteLines());
               })
        .AllowedFactories({"TNOTELineFactory"});
}

#include "physical/PERView.h"

#include "model/Model.h"
#include "physical/PERCopyNames.h"
#include "physical/PERLists.h"
#include "physical/PERMaterializedView.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"
#include "physical/PERReferences.h"
#include "physical/PERRelationView.h"
#include "physical/PERStructure.h"
#include "physical/PERViewAttribute.h"
#include "scripting/QuilAOProperty.h"

using namespace permembers;

TPERView::TPERView(IQuilBase* owner, const QByteArray& scriptClassName) : TPERBase(owner, scriptClassName)
{
    const auto add = [](IQuilList* lists, const char* name) {
        auto list = NewPERList(QString::fromLatin1(name));
        lists->Add(list.get());
        return list;
    };
    FViewRelations = add(FNotOwnedLists.get(), "ViewRelations");
    FNoteLines = add(FNotOwnedLists.get(), "NoteLines");
    FTriggers = add(FOwnedLists.get(), "Triggers");
    FPermissions = add(FNotOwnedLists.get(), "InstanceUserGroupRelations");
    FToDoItems = add(FNotOwnedLists.get(), "ToDoItems");
    FViewAttributes = add(FOwnedLists.get(), "ViewAttributes");
    FOrderBy = add(FOwnedLists.get(), "ViewAttributesOrderBy");
    FGroup = add(FOwnedLists.get(), "ViewAttributesGroup");
    for (int i = 0; i < 3; ++i)
        FNotOwnedObjects->Add(nullptr);
}

void* TPERView::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICategorySupport, IPERToDoItemsSupport, IPERPermissionsSupport,
                                     IPERViewSource, ICopyExtended, IPERView>(this, iid))
        return p;
    return TPERBase::GetInterface(iid);
}

// ---- children ------------------------------------------------------------------------------------

IQuilList* TPERView::ListOfChildType(std::int32_t objectType)
{
    using namespace PERObjectType;
    switch (objectType) {
    case TriggerView:
        return FTriggers.get();
    case ViewAttribute:
        return FViewAttributes.get();
    case ViewAttributeOrderBy:
        return FOrderBy.get();
    case ViewAttributeGroup:
        return FGroup.get();
    default:
        return nullptr;
    }
}

com::Ptr<IQuilBase> TPERView::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                       bool temp, bool init)
{
    if (ListOfChildType(objectType))
        if (const TBaseClass* cls = PERClassOf(objectType))
            return CreateObjectOfClass(*cls, temp, init, factoryName);
    if (auto child = CreateChildOfType(objectType, temp, init)) return child;
    RaiseCannotCreateInternal(objectType);
}

void TPERView::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (IQuilList* list = ListOfChildType(object->GetObjectType()))
        list->Add(object);
    else
        TPERBase::AddChildToList(object);
    RegisterInRoot(object);
}

QString TPERView::GenerateChildName(IQuilBase* child)
{
    if (!child) return QString();
    const std::int32_t type = child->GetObjectType();
    if (type != PERObjectType::TriggerView && type != PERObjectType::ViewAttribute) return QString();
    const auto model = com::Query<IModel>(GetRoot());
    return model ? model->GenerateNameWithKey(child, ListOfChildType(type), Self()) : QString();
}

// ---- lifecycle -----------------------------------------------------------------------------------

void TPERView::ApplyDefaultValues()
{
    FGenerateSQLOnly = false;
    FSelectInViewsAsText = false;
    TPERBase::ApplyDefaultValues();
}

void TPERView::ClearPropertyValue(IQuilAOProperty* property)
{
    TPERBase::ClearPropertyValue(property);
    if (property && property->GetName() == QStringLiteral("SelectInViewsAsText")) FSelectInViewsAsText = true;
}

void TPERView::CopyAllProperties(IQuilBase* source)
{
    TPERBase::CopyAllProperties(source);
    if (const auto permissions = com::Query<IPERPermissionsSupport>(source))
        ReplaceItems(FPermissions.get(), permissions->GetInstanceUserGroupRelations().get());
    if (const auto toDo = com::Query<IPERToDoItemsSupport>(source))
        ReplaceItems(FToDoItems.get(), toDo->GetToDoItems().get());
    if (const auto view = com::Query<IPERView>(source))
        ReplaceItems(FNoteLines.get(), view->GetNoteLines().get());
}

void TPERView::RestoreBackLinks()
{
    TPERBase::RestoreBackLinks();
    if (const auto schema = GetSchema()) schema->LinkObject(Self(), {}, 0);
    if (const auto category = GetCategory()) category->LinkObject(Self(), {}, 0);
}

bool TPERView::ImportQuil2Object(IUnknown* importObject)
{
    const auto old = com::Query<IQuilAO>(importObject);
    if (const auto named = com::Query<IQuilBaseCore>(importObject)) {
        SetNameInternal(named->GetName());
        SetCaption(named->GetName());
    }
    FGenerateSQLOnly = true;
    if (old) {
        QuilAOVariant value;
        old->GetPropertyValueByName(QStringLiteral("SOURCE"), value);
        FSQL = QuilAOVariantText(value);
        old->GetPropertyValueByName(QStringLiteral("ENABLED"), value);
        SetGenerateCode(FlagOf(value));
    }
    return TPERBase::ImportQuil2Object(importObject);
}

// ---- links ---------------------------------------------------------------------------------------

namespace {

TPERReferenceRules ViewRules(IQuilList* notes, IQuilList* toDo, IQuilList* permissions, IQuilList* relations)
{
    return {{{ModelObjectType::NoteLine, notes},
             {ModelObjectType::ToDo, toDo},
             {PERObjectType::InstanceUserGroupRelation, permissions},
             {PERObjectType::RelationView, relations}},
            {{kCategoryObjectType, PERViewSlot::Category},
             {PERObjectType::User, PERViewSlot::DbOwner},
             {PERObjectType::UserGroup, PERViewSlot::DbOwner},
             {PERObjectType::Schema, PERViewSlot::Schema}}};
}

} // namespace

void TPERView::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (!LinkByRules(FNotOwnedObjects.get(),
                     ViewRules(FNoteLines.get(), FToDoItems.get(), FPermissions.get(), FViewRelations.get()),
                     object))
        TPERBase::LinkObject(object, name, flags);
}

void TPERView::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!UnlinkByRules(
            FNotOwnedObjects.get(),
            ViewRules(FNoteLines.get(), FToDoItems.get(), FPermissions.get(), FViewRelations.get()), object,
            flag))
        TPERBase::DoRemoveObjectLink(object, name, flag);
}

void TPERView::UnlinkObject(IQuilBase* object)
{
    TPERBase::UnlinkObject(object);
    if (object && object->GetObjectType() == PERObjectType::InstanceUserGroupRelation)
        RemoveAll(FPermissions.get(), object);
}

// ---- IPERView ------------------------------------------------------------------------------------

com::Ptr<IQuilBase> TPERView::GetAttribute(std::int32_t index)
{
    return ItemAs<IQuilBase>(FViewAttributes.get(), index);
}

com::Ptr<ICategory> TPERView::GetCategory()
{
    return PERSlotAs<ICategory>(FNotOwnedObjects.get(), PERViewSlot::Category);
}

void TPERView::SetCategory(ICategory* category)
{
    PutPERSlot(FNotOwnedObjects.get(), PERViewSlot::Category, category);
}

com::Ptr<IPERSchema> TPERView::GetSchema()
{
    return PERSlotAs<IPERSchema>(FNotOwnedObjects.get(), PERViewSlot::Schema);
}

void TPERView::SetSchema(IPERSchema* schema)
{
    PutPERSlot(FNotOwnedObjects.get(), PERViewSlot::Schema, schema);
}

com::Ptr<IQuilBase> TPERView::GetDbOwner()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERViewSlot::DbOwner);
}

void TPERView::SetDbOwner(IQuilBase* owner)
{
    PutPERSlot(FNotOwnedObjects.get(), PERViewSlot::DbOwner, owner);
}

std::int32_t TPERView::GetCategoryColor()
{
    const auto category = GetCategory();
    return category ? category->GetColor() : 16777215;
}

bool TPERView::DependsOn(IQuilBase* other)
{
    QSet<GUID> visited;
    return DependsOnVisiting(other, visited);
}

bool TPERView::DependsOnVisiting(IQuilBase* other, QSet<GUID>& visited)
{
    if (!other) return false;
    visited.insert(FBaseId);
    for (int i = 0; i < FViewRelations->GetCount(); ++i) {
        const auto relation = ItemAs<IQuilLinkObject>(FViewRelations.get(), i);
        const auto source = relation ? relation->GetO1() : nullptr;
        if (!source) continue;
        if (source->GetId() == other->GetId()) return true;
        if (source->GetObjectType() != PERObjectType::View || visited.contains(source->GetId())) continue;
        if (auto* view = dynamic_cast<TPERView*>(source->AsObject()))
            if (view->DependsOnVisiting(other, visited)) return true;
    }
    return false;
}

// ---- script members ------------------------------------------------------------------------------

void TPERViewFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using V = IPERView;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("View"));
    r.Property("SQL", "{4A2AB08A-1792-4D17-84E2-F06BD44BE959}", WideString, &GetText<V, &V::GetSQL>,
               &SetText<V, &V::SetSQL>)
        .Caption("SQL")
        .Attributes({1, 9, 42, 43, 48, 49, 53});
    r.Property("Caption", "{ECFD1871-A2CD-476A-91D0-06B4A2D03863}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    r.Property("GenerateSQLOnly", "{1CEEA9A5-7E8F-48E9-B05D-9C47E8A953A8}", Boolean,
               &GetFlag<V, &V::GetGenerateSQLOnly>, &SetFlag<V, &V::SetGenerateSQLOnly>)
        .DefaultText("False")
        .Caption("Generate SQL Only")
        .Attributes({1, 43});
    r.Property("OrderByText", "{B0DC77B6-6D6E-40DD-9F45-9DA3798E103C}", WideString,
               &GetText<V, &V::GetOrderByText>, &SetText<V, &V::SetOrderByText>)
        .Caption("Order By Text")
        .Attributes({1, 3, 43, 53});
    r.Property("GroupText", "{EC6BF5C7-E9BA-4905-B482-E4AC2FD5A4CA}", WideString,
               &GetText<V, &V::GetGroupText>, &SetText<V, &V::SetGroupText>)
        .Caption("GroupText")
        .Attributes({1, 3, 43, 53});
    r.Property("WhereText", "{01FB72AA-2520-4284-951E-085AB3724EC2}", WideString,
               &GetText<V, &V::GetWhereText>, &SetText<V, &V::SetWhereText>)
        .Caption("Where Text")
        .Attributes({1, 3, 43, 53});
    r.Property("HavingText", "{0479CF84-413A-49CE-85A3-199D3F515847}", WideString,
               &GetText<V, &V::GetHavingText>, &SetText<V, &V::SetHavingText>)
        .Caption("Having Text")
        .Attributes({1, 3, 43, 53});
    r.Property("SelectInViewsAsText", "{46F4F687-4576-4805-81C0-3E3C76056EAA}", Boolean,
               &GetFlag<V, &V::GetSelectInViewsAsText>, &SetFlag<V, &V::SetSelectInViewsAsText>)
        .DefaultText("False")
        .Caption("SELECT in Views as Text")
        .Attributes({1, 3, 43});
    r.Property("Distinct", "{E67BDF25-8E78-4436-8D34-1535A2D434D3}", Boolean, &GetFlag<V, &V::GetDistinct>,
               &SetFlag<V, &V::SetDistinct>)
        .Caption("Distinct")
        .Attributes({1, 3, 43});
    r.Property("InstanceUserGroupRelations", "{1DFB7F0E-4DBA-48ED-AF89-74DDB286EA19}", Dispatch,
               &GetList<IPERPermissionsSupport, &IPERPermissionsSupport::GetInstanceUserGroupRelations>)
        .Caption("Permissions to Views")
        .ReadOnly()
        .Attributes({2, 4, 33})
        .AllowedFactories({"TInstanceUserGroupRelationFactory"});
    r.Property("ToDoItems", "{FD9AA4A7-9EEF-4168-82C2-1E1FE696A060}", Dispatch,
               &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>)
        .Caption("To Do Items")
        .Attributes({1, 2, 4, 23})
        .AllowedFactories({"TToDoFactory"});
    r.Property("Triggers", "{FFA31C0B-147F-450F-8EFE-6AE6EFF2BAD9}", Dispatch, &GetList<V, &V::GetTriggers>)
        .Caption("Triggers")
        .ReadOnly()
        .Attributes({1, 2, 32, 43, 46})
        .AllowedFactories({"TPERTriggerViewFactory"});
    r.Property(
         "Schema", "{67D5168A-7178-4A4F-8DAF-9F5DF7E2D63C}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<V>(object)->GetSchema());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<V>(object)->SetSchema(ArgAs<IPERSchema>(value).get());
         })
        .Caption("Schema")
        .Attributes({1, 4, 23, 33})
        .AllowedFactories({"TPERSchemaFactory"});
    r.Property(
         "DbOwner", "{E966B09A-918A-4136-AF93-ECA2FC63C7BE}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<V>(object)->GetDbOwner());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<V>(object)->SetDbOwner(ArgAs<IQuilBase>(value).get());
         })
        .Caption("DB Owner")
        .Attributes({1, 4, 23, 33})
        .AllowedFactories({"TuserFactory"});
    r.Property(
         "Category", "{D498EC58-1FFE-4EAC-B331-B29B690D2568}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<V>(object)->GetCategory());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<V>(object)->SetCategory(ArgAs<ICategory>(value).get());
         })
        .Caption("Category")
        .Attributes({1, 4, 23, 33, 37})
        .AllowedFactories({"TCategoryFactory"});
    r.Property("NoteLines", "{C485FD99-839E-4CF9-BDBC-E3C359AE6E35}", Dispatch, &GetList<V, &V::GetNoteLines>)
        .Caption("Note Lines")
        .Attributes({1, 2, 4});
    r.Property("RelationViews", "{F2881665-762B-44C2-9CFE-118AEF1E33C5}", Dispatch,
               &GetList<V, &V::GetRelationViews>)
        .Caption("View Relations")
        .ReadOnly()
        .Attributes({1, 2, 4, 33});
    r.Property("ViewAttributes", "{4969B4AD-B0CB-47CC-B8D4-D40A7DFD3660}", Dispatch,
               &GetList<V, &V::GetViewAttributes>)
        .Caption("Attributes")
        .ReadOnly()
        .Attributes({1, 2, 32, 43})
        .AllowedFactories({"TPERViewAttributeFactory"});
    r.Property("ViewAttributesOrderBy", "{F537D81B-B202-44A7-951F-9A58341C72FC}", Dispatch,
               &GetList<V, &V::GetViewAttributesOrderBy>)
        .Caption("View Attributes Order By")
        .ReadOnly()
        .Attributes({1, 2, 43})
        .AllowedFactories({"TPERViewAttributeOrderByFactory"});
    r.Property("ViewAttributesGroup", "{A5BB54B2-F5C1-4F11-8A76-F35D3CFB4074}", Dispatch,
               &GetList<V, &V::GetViewAttributesGroup>)
        .Caption("View Attributes Group")
        .ReadOnly()
        .Attributes({1, 2, 43})
        .AllowedFactories({"TPERViewAttributeGroupFactory"});
}

void RegisterPERViewClasses()
{
    using namespace PERObjectType;
    RegisterPERClass(View, &BaseClassOf<TPERView>());
    RegisterPERClass(ViewAttribute, &BaseClassOf<TPERViewAttribute>());
    RegisterPERClass(ViewAttributeOrderBy, &BaseClassOf<TPERViewAttributeOrderBy>());
    RegisterPERClass(ViewAttributeGroup, &BaseClassOf<TPERViewAttributeGroup>());
    RegisterPERClass(RelationView, &BaseClassOf<TPERRelationView>());
    RegisterPERClass(MaterializedView, &BaseClassOf<TPERMaterializedView>());
}

// ---- copying -------------------------------------------------------------------------------------

namespace {

// Drops from list every entry for which keep answers false.
template <class Keep> void KeepEntries(IQuilList* list, Keep&& keep)
{
    for (int i = list ? list->GetCount() - 1 : -1; i >= 0; --i)
        if (!keep(ItemAs<IQuilBase>(list, i).get())) list->Delete(i);
}

} // namespace

void TPERView::AfterCopy(IQuilBase* original, IQuilBase*, ICopyManager* copyManager)
{
    const auto source = com::Query<IPERView>(original);
    const auto manager = com::Query<ICopyManagerEx>(copyManager);
    if (!source || !manager) return;
    // A copy that takes new ids is named apart from the model's views.
    const bool newIdentity = !CopyKeepsIdentities(copyManager);
    if (newIdentity) {
        const auto model = PERModelOf(this);
        NameCopy(original, Self(), model ? model->GetViews().get() : nullptr);
    }
    const auto copyOf = [&](IUnknown* object) {
        const auto base = com::Query<IQuilBase>(object);
        return base ? manager->FindCopy(base.get()) : nullptr;
    };
    const GUID root = IdOf(GetRoot().get());
    // The copied relationships list only the columns of this copy, added below.
    const auto relations = source->GetRelationViews();
    for (int i = 0; relations && i < relations->GetCount(); ++i)
        if (const auto relation = com::Query<IPERRelationView>(copyOf(relations->Get(i).get())))
            KeepEntries(relation->GetViewAttributes().get(),
                        [&](IQuilBase* column) { return column && column->GetOwner().get() == Self(); });

    const auto columns = source->GetViewAttributes();
    for (int i = 0; columns && i < columns->GetCount(); ++i) {
        const auto sourceColumn = ItemAs<IPERViewAttribute>(columns.get(), i);
        const auto column = com::Query<IPERViewAttribute>(copyOf(sourceColumn.get()));
        if (!sourceColumn || !column) continue;
        const auto sourceRelation = sourceColumn->GetRelation();
        const auto relation = com::Query<IPERRelationView>(copyOf(sourceRelation.get()));
        column->SetRelation(nullptr);
        column->SetAttribute(nullptr);
        if (sourceRelation && !relation) {
            // Its relationship stayed behind: the column would select through another view's join.
            com::Query<IQuilBase>(column)->Delete();
            continue;
        }
        if (relation) {
            column->LinkObject(relation.get(), QByteArray(), 0);
            relation->LinkObject(column.get(), QByteArray(), 0);
        }
        const auto sourceAttribute = com::Query<IQuilBase>(sourceColumn->GetAttribute());
        auto attribute = copyOf(sourceAttribute.get());
        // A source column that was not copied and lies in this model is still selected from.
        if (!attribute && sourceAttribute && IdOf(sourceAttribute->GetRoot().get()) == root)
            attribute = sourceAttribute;
        if (attribute) {
            column->LinkObject(attribute.get(), QByteArray(), 0);
            attribute->LinkObject(column.get(), QByteArrayLiteral("ViewAttributes"), 0);
        }
    }

    // ORDER BY and GROUP BY items take the copies of their columns, found among this copy's columns.
    for (const auto& [items, orderBy] : {std::pair{FOrderBy, true}, std::pair{FGroup, false}}) {
        for (int i = items ? items->GetCount() - 1 : -1; i >= 0; --i) {
            const auto item = ItemAs<IPERViewAttributeWrapper>(items.get(), i);
            const auto sourceItem = com::Query<IPERViewAttributeWrapper>(
                item ? manager->FindOriginal(com::Query<IQuilBase>(item).get()) : nullptr);
            const auto sourceColumn = sourceItem ? sourceItem->GetAttribute() : nullptr;
            const auto copied = copyOf(sourceColumn.get());
            const auto column = copied
                                    ? ItemAs<IPERViewAttribute>(FViewAttributes.get(),
                                                                FViewAttributes->IndexOfId(copied->GetId()))
                                    : nullptr;
            if (!item) continue;
            if (!column) {
                item->SetAttribute(nullptr);
                items->Delete(i);
                continue;
            }
            item->SetAttribute(column.get());
            if (orderBy)
                column->SetViewAttributeOrder(com::Query<IQuilBase>(item).get());
            else
                column->SetViewAttributeGroup(com::Query<IQuilBase>(item).get());
        }
    }
    // Told once its columns are in place, so what follows the view (a diagram) sees them.
    if (newIdentity && FOwner) FOwner->ObjectCreated(Self());
}

#include "physical/PERMaterializedView.h"

#include "model/Model.h"
#include "physical/PERCopyNames.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"
#include "physical/PERReferences.h"
#include "physical/PERView.h"

using namespace permembers;

namespace {

TPERReferenceRules MaterializedViewRules(IQuilList* notes, IQuilList* toDo, IQuilList* permissions)
{
    // A user group is no owner of a materialized view.
    return {{{ModelObjectType::NoteLine, notes},
             {ModelObjectType::ToDo, toDo},
             {PERObjectType::InstanceUserGroupRelation, permissions}},
            {{kCategoryObjectType, PERViewSlot::Category},
             {PERObjectType::User, PERViewSlot::DbOwner},
             {PERObjectType::Schema, PERViewSlot::Schema}}};
}

} // namespace

TPERMaterializedView::TPERMaterializedView(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERBase(owner, scriptClassName)
{
    FNoteLines = NewPERList(QStringLiteral("NoteLines"));
    FPermissions = NewPERList(QStringLiteral("InstanceUserGroupRelations"));
    FToDoItems = NewPERList(QStringLiteral("ToDoItems"));
    for (const auto& list : {FNoteLines, FPermissions, FToDoItems})
        FNotOwnedLists->Add(list.get());
    for (int i = 0; i < 3; ++i)
        FNotOwnedObjects->Add(nullptr);
}

void* TPERMaterializedView::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERToDoItemsSupport, IPERPermissionsSupport, ICategorySupport,
                                     ICopyExtended, IPERMaterializedView>(this, iid))
        return p;
    return TPERBase::GetInterface(iid);
}

void TPERMaterializedView::ApplyDefaultValues()
{
    FGenerateSQLOnly = false;
    TPERBase::ApplyDefaultValues();
}

void TPERMaterializedView::CopyAllProperties(IQuilBase* source)
{
    TPERBase::CopyAllProperties(source);
    if (const auto permissions = com::Query<IPERPermissionsSupport>(source))
        ReplaceItems(FPermissions.get(), permissions->GetInstanceUserGroupRelations().get());
    if (const auto toDo = com::Query<IPERToDoItemsSupport>(source))
        ReplaceItems(FToDoItems.get(), toDo->GetToDoItems().get());
    if (const auto view = com::Query<IPERMaterializedView>(source))
        ReplaceItems(FNoteLines.get(), view->GetNoteLines().get());
}

void TPERMaterializedView::RestoreBackLinks()
{
    TPERBase::RestoreBackLinks();
    if (const auto category = GetCategory()) category->LinkObject(Self(), {}, 0);
}

void TPERMaterializedView::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (!LinkByRules(FNotOwnedObjects.get(),
                     MaterializedViewRules(FNoteLines.get(), FToDoItems.get(), FPermissions.get()), object))
        TPERBase::LinkObject(object, name, flags);
}

void TPERMaterializedView::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!UnlinkByRules(FNotOwnedObjects.get(),
                       MaterializedViewRules(FNoteLines.get(), FToDoItems.get(), FPermissions.get()), object,
                       flag) &&
        object)
        TPERBase::DoRemoveObjectLink(object, name, flag);
}

void TPERMaterializedView::UnlinkObject(IQuilBase* object)
{
    TPERBase::UnlinkObject(object);
    if (object && object->GetObjectType() == PERObjectType::InstanceUserGroupRelation)
        RemoveAll(FPermissions.get(), object);
}

com::Ptr<IQuilBase> TPERMaterializedView::GetDbOwner()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERViewSlot::DbOwner);
}

void TPERMaterializedView::SetDbOwner(IQuilBase* user)
{
    PutPERSlot(FNotOwnedObjects.get(), PERViewSlot::DbOwner, user);
}

com::Ptr<IPERSchema> TPERMaterializedView::GetSchema()
{
    return PERSlotAs<IPERSchema>(FNotOwnedObjects.get(), PERViewSlot::Schema);
}

void TPERMaterializedView::SetSchema(IPERSchema* schema)
{
    PutPERSlot(FNotOwnedObjects.get(), PERViewSlot::Schema, schema);
}

com::Ptr<ICategory> TPERMaterializedView::GetCategory()
{
    return PERSlotAs<ICategory>(FNotOwnedObjects.get(), PERViewSlot::Category);
}

void TPERMaterializedView::SetCategory(ICategory* category)
{
    PutPERSlot(FNotOwnedObjects.get(), PERViewSlot::Category, category);
}

std::int32_t TPERMaterializedView::GetCategoryColor()
{
    const auto category = GetCategory();
    return category ? category->GetColor() : 16777215;
}

void TPERMaterializedViewFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using M = IPERMaterializedView;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Materialized View"));
    r.Property("Caption", "{58C301BB-B71A-4935-A301-6E068DE8E032}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    r.Property("SQL", "{76567AA5-4011-4AE5-822D-C06C085B41E1}", WideString, &GetText<M, &M::GetSQL>,
               &SetText<M, &M::SetSQL>)
        .Caption("SQL")
        .Attributes({1, 9, 42, 43, 48, 49, 53});
    r.Property("GenerateSQLOnly", "{7ECE9063-34EA-4C7C-9EBD-1D045472FF89}", Boolean,
               &GetFlag<M, &M::GetGenerateSQLOnly>, &SetFlag<M, &M::SetGenerateSQLOnly>)
        .DefaultText("False")
        .Caption("Generate SQL Only")
        .Attributes({1, 43});
    r.Property(
         "DbOwner", "{55084D53-73C0-486A-8702-6830E765B43B}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<M>(object)->GetDbOwner());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             // A user only.
             const auto user = ArgAs<IQuilBase>(value);
             if (user && user->GetObjectType() != PERObjectType::User) throw rtl::EIntfCastError();
             FaceOf<M>(object)->SetDbOwner(user.get());
         })
        .Caption("DB Owner")
        .Attributes({1, 4, 23, 33})
        .AllowedFactories({"TUserFactory"});
    r.Property(
         "Schema", "{E0E3A43B-62DF-4E71-A265-3CFB42B88A3F}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<M>(object)->GetSchema());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<M>(object)->SetSchema(ArgAs<IPERSchema>(value).get());
         })
        .Caption("Schema")
        .Attributes({1, 4, 23, 33})
        .AllowedFactories({"TPERSchemaFactory"});
    r.Property(
         "Category", "{7523B32B-694F-41F9-B099-2F9F4A91D843}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<M>(object)->GetCategory());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<M>(object)->SetCategory(ArgAs<ICategory>(value).get());
         })
        .Caption("Category")
        .Attributes({1, 4, 23, 33, 37})
        .AllowedFactories({"TCategoryFactory"});
    r.Property("InstanceUserGroupRelations", "{41B7D98D-77E6-4CD1-8A95-47187DA46BEE}", Dispatch,
               &GetList<IPERPermissionsSupport, &IPERPermissionsSupport::GetInstanceUserGroupRelations>)
        .Caption("Permissions to Materialized Views")
        .ReadOnly()
        .Attributes({2, 4, 33})
        .AllowedFactories({"TInstanceUserGroupRelationFactory"});
    r.Property("ToDoItems", "{3B295D79-4C3B-4267-A391-1E44A08126DF}", Dispatch,
               &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>)
        .Caption("To Do Items")
        .ReadOnly()
        .Attributes({1, 2, 4, 23})
        .AllowedFactories({"TToDoFactory"});
    r.Property("NoteLines", "{3D9329DE-331C-47EC-AB79-604943C69A5E}", Dispatch, &GetList<M, &M::GetNoteLines>)
        .Caption("Note Lines")
        .Attributes({1, 2, 4})
        .AllowedFactories({"TNoteLineFactory"});
}

void TPERMaterializedView::AfterCopy(IQuilBase* original, IQuilBase*, ICopyManager* copyManager)
{
    if (!original || CopyKeepsIdentities(copyManager)) return;
    const auto model = PERModelOf(this);
    NameCopy(original, Self(), model ? model->GetMaterializedViews().get() : nullptr);
    if (FOwner) FOwner->ObjectCreated(Self());
}

#include "physical/PERSchema.h"

#include "model/Model.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"

using namespace permembers;

TPERSchema::TPERSchema(IQuilBase* owner, const QByteArray& scriptClassName) : TPERBase(owner, scriptClassName)
{
    FPermissions = NewPERList(QStringLiteral("InstanceUserGroupRelations"));
    FToDoItems = NewPERList(QStringLiteral("ToDoItems"));
    FObjects = NewPERList(QStringLiteral("Objects"));
    for (const auto& list : {FPermissions, FToDoItems, FObjects})
        FNotOwnedLists->Add(list.get());
}

void* TPERSchema::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERToDoItemsSupport, IPERPermissionsSupport, IPERSchema>(this, iid))
        return p;
    return TPERBase::GetInterface(iid);
}

IQuilList* TPERSchema::ListFor(IQuilBase* object)
{
    using namespace PERObjectType;
    return ListForType({{ModelObjectType::ToDo, FToDoItems.get()},
                        {InstanceUserGroupRelation, FPermissions.get()},
                        {Entity, FObjects.get()},
                        {View, FObjects.get()},
                        {Procedure, FObjects.get()},
                        {Function, FObjects.get()},
                        {MaterializedView, FObjects.get()}},
                       object);
}

void TPERSchema::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    IQuilList* list = ListFor(object);
    if (!list) {
        TPERBase::LinkObject(object, name, flags);
        return;
    }
    BeforeChange(2);
    AddOnce(list, object);
}

void TPERSchema::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    IQuilList* list = ListFor(object);
    if (!list) {
        TPERBase::DoRemoveObjectLink(object, name, flag);
        return;
    }
    BeforeChange(2);
    RemoveAll(list, object);
}

void TPERSchema::UnlinkObject(IQuilBase* object)
{
    if (object && object->GetObjectType() == PERObjectType::InstanceUserGroupRelation)
        RemoveAll(FPermissions.get(), object);
}

void TPERSchema::CopyAllProperties(IQuilBase* source)
{
    TPERBase::CopyAllProperties(source);
    if (const auto permissions = com::Query<IPERPermissionsSupport>(source))
        ReplaceItems(FPermissions.get(), permissions->GetInstanceUserGroupRelations().get());
    if (const auto toDo = com::Query<IPERToDoItemsSupport>(source))
        ReplaceItems(FToDoItems.get(), toDo->GetToDoItems().get());
}

void TPERSchema::ClearReferenceLists()
{
    TPERBase::ClearReferenceLists();
    FObjects->Clear();
}

void TPERSchemaFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Schema"));
    r.Property("Caption", "{16551341-4765-4721-BF47-D2DC3442C630}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    // The scripts keep their stored and SQL-text codes: without 1 the files would lose them.
    RegisterScriptTextOverride(r, "BeforeScript", "{2C54C45D-BC9A-44DC-9CB3-B0FB637016FD}", "Before Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "AfterScript", "{32FF82E1-0C44-4483-B798-D807C8190F1B}", "After Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "Comments", "{15DC13C3-741B-4EFA-BAFE-94B27678211B}", "Comments", {1});
    r.Property("InstanceUserGroupRelations", "{DF4F27E1-986F-43B8-A346-369C92EFA6A8}", Dispatch,
               &GetList<IPERPermissionsSupport, &IPERPermissionsSupport::GetInstanceUserGroupRelations>)
        .Caption("Permissions to Schemas")
        .ReadOnly()
        .Attributes({2, 4, 33})
        .AllowedFactories({"TInstanceUserGroupRelationFactory"});
    r.Property("ToDoItems", "{3A80DE05-DCB7-4B36-8E21-B36261D3BB25}", Dispatch,
               &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>)
        .Caption("To Do Items")
        .Attributes({1, 2, 4, 23})
        .AllowedFactories({"TToDoFactory"});
    r.Property("Objects", "{D3378E67-83D9-443F-A19B-CE375838D6D0}", Dispatch,
               &GetList<IPERSchema, &IPERSchema::GetObjects>)
        .Caption("Objects")
        .Attributes({1, 2, 4, 55});
}

#include "physical/PERProcedure.h"

#include "model/Model.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERReferences.h"
#include "physical/PERStructure.h"
#include "physical/PERTrigger.h"
#include "scripting/InvalidCast.h"

#include <type_traits>

using namespace permembers;

namespace {

TPERReferenceRules RoutineRules(IQuilList* toDo, IQuilList* permissions)
{
    return {
        {{ModelObjectType::ToDo, toDo}, {PERObjectType::InstanceUserGroupRelation, permissions}},
        {{PERObjectType::User, PERRoutineSlot::DbOwner}, {PERObjectType::Schema, PERRoutineSlot::Schema}}};
}

// The older generation's "SOURCE" as the SQL text and "ENABLED" as the GenerateCode switch; the
// object keeps its SQL only.
template <class Object> void ImportSQLObject(Object& object, IUnknown* importObject)
{
    if (const auto named = com::Query<IQuilBaseCore>(importObject)) {
        object.SetNameInternal(named->GetName());
        object.SetCaption(named->GetName());
    }
    object.SetGenerateSQLOnly(true);
    if (const auto old = com::Query<IQuilAO>(importObject)) {
        QuilAOVariant value;
        old->GetPropertyValueByName(QStringLiteral("SOURCE"), value);
        object.SetSQL(QuilAOVariantText(value));
        old->GetPropertyValueByName(QStringLiteral("ENABLED"), value);
        object.SetGenerateCode(FlagOf(value));
    }
}

} // namespace

template <class Face>
TPERRoutine<Face>::TPERRoutine(IQuilBase* owner, const QByteArray& scriptClassName, bool permissionsFirst)
    : TPERBase(owner, scriptClassName)
{
    FToDoItems = NewPERList(QStringLiteral("ToDoItems"));
    FPermissions = NewPERList(QStringLiteral("InstanceUserGroupRelations"));
    if (permissionsFirst) {
        FNotOwnedLists->Add(FPermissions.get());
        FNotOwnedLists->Add(FToDoItems.get());
    } else {
        FNotOwnedLists->Add(FToDoItems.get());
        FNotOwnedLists->Add(FPermissions.get());
    }
    FNotOwnedObjects->Add(nullptr);
    FNotOwnedObjects->Add(nullptr);
}

template <class Face> void* TPERRoutine<Face>::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERToDoItemsSupport, IPERPermissionsSupport, Face>(this, iid)) return p;
    return TPERBase::GetInterface(iid);
}

template <class Face>
com::Ptr<IQuilBase> TPERRoutine<Face>::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray&,
                                                                bool temp, bool init)
{
    if (auto child = CreateChildOfType(objectType, temp, init)) return child;
    RaiseCannotCreateInternal(objectType);
}

template <class Face> void TPERRoutine<Face>::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    FileCustomChild(object);
    TPERBase::AddChildToList(object);
    RegisterInRoot(object);
}

template <class Face> void TPERRoutine<Face>::ApplyDefaultValues()
{
    FGenerateSQLOnly = false;
    TPERBase::ApplyDefaultValues();
}

template <class Face> void TPERRoutine<Face>::CopyAllProperties(IQuilBase* source)
{
    TPERBase::CopyAllProperties(source);
    if (const auto permissions = com::Query<IPERPermissionsSupport>(source))
        ReplaceItems(FPermissions.get(), permissions->GetInstanceUserGroupRelations().get());
    if (const auto toDo = com::Query<IPERToDoItemsSupport>(source))
        ReplaceItems(FToDoItems.get(), toDo->GetToDoItems().get());
}

template <class Face> void TPERRoutine<Face>::RestoreBackLinks()
{
    TPERBase::RestoreBackLinks();
    if (const auto schema = GetSchema()) schema->LinkObject(Self(), {}, 0);
}

template <class Face> bool TPERRoutine<Face>::ImportQuil2Object(IUnknown* importObject)
{
    ImportSQLObject(*this, importObject);
    return TPERBase::ImportQuil2Object(importObject);
}

template <class Face>
void TPERRoutine<Face>::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (!LinkByRules(FNotOwnedObjects.get(), RoutineRules(FToDoItems.get(), FPermissions.get()), object))
        TPERBase::LinkObject(object, name, flags);
}

template <class Face>
void TPERRoutine<Face>::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!UnlinkByRules(FNotOwnedObjects.get(), RoutineRules(FToDoItems.get(), FPermissions.get()), object,
                       flag) &&
        object)
        TPERBase::DoRemoveObjectLink(object, name, flag);
}

template <class Face> void TPERRoutine<Face>::UnlinkObject(IQuilBase* object)
{
    TPERBase::UnlinkObject(object);
    if (object && object->GetObjectType() == PERObjectType::InstanceUserGroupRelation)
        RemoveAll(FPermissions.get(), object);
}

template <class Face> com::Ptr<IPERSchema> TPERRoutine<Face>::GetSchema()
{
    return PERSlotAs<IPERSchema>(FNotOwnedObjects.get(), PERRoutineSlot::Schema);
}

template <class Face> void TPERRoutine<Face>::SetSchema(IPERSchema* schema)
{
    PutPERSlot(FNotOwnedObjects.get(), PERRoutineSlot::Schema, schema);
}

template <class Face> com::Ptr<IQuilBase> TPERRoutine<Face>::GetDbOwner()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERRoutineSlot::DbOwner);
}

template <class Face> void TPERRoutine<Face>::SetDbOwner(IQuilBase* user)
{
    PutPERSlot(FNotOwnedObjects.get(), PERRoutineSlot::DbOwner, user);
}

template class TPERRoutine<IPERStoredProcedure>;
template class TPERRoutine<IPERFunction>;

// ---- script members ------------------------------------------------------------------------------

namespace {

struct TRoutineMemberIds {
    const char* SQL;
    const char* Caption;
    const char* GenerateSQLOnly;
    const char* Permissions;
    const char* ToDoItems;
    const char* Schema;
    const char* DbOwner;
};

// The procedure's SQL carries 9 and the function's does not; the function's ToDoItems carries 33
// and comes before its permissions.
template <class Face> void RegisterRoutineMembers(TQuilAOMemberRegistrar& r, const TRoutineMemberIds& ids)
{
    using namespace QuilAOType;
    constexpr bool function = std::is_same_v<Face, IPERFunction>;
    {
        auto sql = r.Property("SQL", ids.SQL, WideString, &GetText<Face, &Face::GetSQL>,
                              &SetText<Face, &Face::SetSQL>);
        sql.Caption("SQL");
        if (function)
            sql.Attributes({1, 42, 43, 48, 49, 53});
        else
            sql.Attributes({1, 9, 42, 43, 48, 49, 53});
    }
    r.Property("Caption", ids.Caption, WideString, &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    r.Property("GenerateSQLOnly", ids.GenerateSQLOnly, Boolean, &GetFlag<Face, &Face::GetGenerateSQLOnly>,
               &SetFlag<Face, &Face::SetGenerateSQLOnly>)
        .DefaultText("False")
        .Caption("Generate SQL Only")
        .Attributes({1, 43});
    const auto permissions = [&] {
        r.Property("InstanceUserGroupRelations", ids.Permissions, Dispatch,
                   &GetList<IPERPermissionsSupport, &IPERPermissionsSupport::GetInstanceUserGroupRelations>)
            .Caption("Permissions to Procedures")
            .ReadOnly()
            .Attributes({2, 4, 33})
            .AllowedFactories({"TInstanceUserGroupRelationFactory"});
    };
    const auto toDo = [&] {
        auto entry = r.Property("ToDoItems", ids.ToDoItems, Dispatch,
                                &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>);
        entry.Caption("To Do Items");
        if (function)
            entry.Attributes({1, 2, 4, 23, 33});
        else
            entry.Attributes({1, 2, 4, 23});
        entry.AllowedFactories({"TToDoFactory"});
    };
    if (function) {
        toDo();
        permissions();
    } else {
        permissions();
        toDo();
    }
    r.Property(
         "Schema", ids.Schema, Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<Face>(object)->GetSchema());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<Face>(object)->SetSchema(ArgAs<IPERSchema>(value).get());
         })
        .Caption("Schema")
        .Attributes({1, 4, 23, 33})
        .AllowedFactories({"TPERSchemaFactory"});
    r.Property(
         "DbOwner", ids.DbOwner, Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<Face>(object)->GetDbOwner());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             // A database owner is a user; a user group or anything else is refused.
             const auto user = ArgAs<IQuilBase>(value);
             if (user && user->GetObjectType() != PERObjectType::User) throw rtl::EIntfCastError();
             FaceOf<Face>(object)->SetDbOwner(user.get());
         })
        .Caption("DB Owner")
        .Attributes({1, 4, 23, 33})
        .AllowedFactories({"TUserFactory"});
}

} // namespace

void TPERProcedureFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Procedure"));
    RegisterRoutineMembers<IPERStoredProcedure>(
        r, {"{1EAA1A58-D832-4158-8977-BF279F43AF7B}", "{01BE8D61-075F-41C6-B14E-AB029130DF41}",
            "{D24EA9D9-AAA5-46A6-9D44-DEB8F591D958}", "{CC1C1E5E-326A-4D7C-A7DD-EC75D2EDE9B4}",
            "{CDBC26E6-304E-40A1-BB9D-25B2871CB7CA}", "{7D697A09-985A-4E48-9804-5A526053930C}",
            "{934110ED-8409-4B2B-82B8-3B73DDCFCD3E}"});
}

void TPERFunctionFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Function"));
    RegisterRoutineMembers<IPERFunction>(
        r, {"{BAD98CBC-DB2C-4725-8FA8-C54D036E889E}", "{E9D72CF1-A46A-41A6-ACB2-C7DDBC140798}",
            "{1A181224-967D-4415-9D57-9E634519F9A8}", "{52EE67B7-6EDD-4F1F-9199-09419AC45BBF}",
            "{9B8D4801-310E-4025-87F7-A6B5F8CAE68C}", "{56532129-67AF-47BA-BB2E-203D2D4024A3}",
            "{AD336FF9-5CAF-4874-95EF-5838ED57231C}"});
}

void RegisterPERRoutineClasses()
{
    using namespace PERObjectType;
    RegisterPERClass(Procedure, &BaseClassOf<TPERStoredProcedure>());
    RegisterPERClass(Function, &BaseClassOf<TPERFunction>());
    RegisterPERClass(TriggerEntity, &BaseClassOf<TPERTriggerEntity>());
    RegisterPERClass(TriggerView, &BaseClassOf<TPERTriggerView>());
}

std::vector<com::Ptr<IQuilBase>> PERFunctionsOf(IQuilBase* model)
{
    std::vector<com::Ptr<IQuilBase>> functions;
    const auto per = com::Query<IPERModel>(model);
    const auto list = per ? per->GetFunctions() : nullptr;
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (auto function = com::Query<IQuilBase>(list->Get(i))) functions.push_back(std::move(function));
    return functions;
}

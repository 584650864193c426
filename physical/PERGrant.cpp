#include "physical/PERGrant.h"

#include "core/QuilLog.h"
#include "model/HistoryManagerIntf.h"
#include "model/Model.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"

using namespace permembers;

namespace {

constexpr int kOperationSlot = 0;
constexpr int kPrivilegeSlot = 1;

com::Ptr<IHistoryManager> GrantHistoryOf(IQuilBase* object)
{
    const auto root = com::Query<_IQuilBaseInternal>(object ? object->GetRoot() : nullptr);
    return root ? root->GetHistoryManager() : nullptr;
}

bool IsUserOrGroup(IQuilBase* object)
{
    return object && (object->GetObjectType() == PERObjectType::User ||
                      object->GetObjectType() == PERObjectType::UserGroup);
}

} // namespace

// ---- TRight --------------------------------------------------------------------------------------

TRight::TRight(IQuilBase* owner, const QByteArray& scriptClassName) : TUserRightBase(owner, scriptClassName)
{
    FNotOwnedObjects->Add(nullptr);
    FNotOwnedObjects->Add(nullptr);
}

void* TRight::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IRight>(this, iid)) return p;
    return TUserRightBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TRight::GetOperation()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), kOperationSlot);
}

com::Ptr<IUserRightObjectPrivilege> TRight::GetPrivilege()
{
    return PERSlotAs<IUserRightObjectPrivilege>(FNotOwnedObjects.get(), kPrivilegeSlot);
}

void TRight::SetOperation(IQuilBase* operation)
{
    PutPERSlot(FNotOwnedObjects.get(), kOperationSlot, operation);
    RefreshName();
}

void TRight::SetPrivilege(IQuilBase* privilege)
{
    PutPERSlot(FNotOwnedObjects.get(), kPrivilegeSlot, privilege);
    if (privilege) SetNameInternal(privilege->GetName());
    RefreshName();
}

void TRight::RefreshName()
{
    const auto operation = GetOperation();
    const auto privilege = GetPrivilege();
    if (operation && privilege) SetNameInternal(operation->GetName() + privilege->GetName());
}

void TRight::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    switch (object->GetObjectType()) {
    case PERObjectType::UserRightObjectPrivilege:
        SetPrivilege(object);
        return;
    case PERObjectType::UserRightOperation:
        SetOperation(object);
        return;
    default:
        TUserRightBase::LinkObject(object, name, flags);
    }
}

void TRight::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    const std::int32_t type = object ? object->GetObjectType() : flag;
    if (type == PERObjectType::UserRightObjectPrivilege)
        PutPERSlot(FNotOwnedObjects.get(), kPrivilegeSlot, nullptr);
    else if (type == PERObjectType::UserRightOperation)
        PutPERSlot(FNotOwnedObjects.get(), kOperationSlot, nullptr);
    else
        TUserRightBase::DoRemoveObjectLink(object, name, flag);
}

void TRight::AssignProperties(IQuilBase* source)
{
    TUserRightBase::AssignProperties(source);
    const auto right = com::Query<IRight>(source);
    if (!right) return;
    SetOperation(right->GetOperation().get());
    SetPrivilege(com::Query<IQuilBase>(right->GetPrivilege()).get());
    SetGrantOption(right->GetGrantOption());
}

// ---- TInstanceUserGroupRelation ------------------------------------------------------------------

TInstanceUserGroupRelation::TInstanceUserGroupRelation(IQuilBase* owner, const QByteArray& scriptClassName)
    : TUserRightBase(owner, scriptClassName)
{
    FRights = NewPERList(QStringLiteral("Rights"));
    FOwnedLists->Add(FRights.get());
    for (int i = 0; i < 3; ++i)
        FNotOwnedObjects->Add(nullptr);
}

void* TInstanceUserGroupRelation::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IInstanceUserGroupRelation, IPERLoadRepair>(this, iid)) return p;
    return TUserRightBase::GetInterface(iid);
}

QString TInstanceUserGroupRelation::GetName()
{
    const auto instance = GetInstance();
    const auto grantee = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERGrantSlot::Grantee);
    return (instance ? instance->GetName() : QString()) + (grantee ? grantee->GetName() : QString());
}

void TInstanceUserGroupRelation::RefreshStoredName()
{
    const auto grantee = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERGrantSlot::Grantee);
    if (!grantee) return;
    QString name = grantee->GetName();
    if (const auto instance = GetInstance()) {
        name += instance->GetName();
        if (const auto grantor = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERGrantSlot::Grantor))
            name += grantor->GetName();
    }
    SetNameInternal(name);
}

com::Ptr<IUserGroupRelation> TInstanceUserGroupRelation::GetUserGroupRelation()
{
    return PERSlotAs<IUserGroupRelation>(FNotOwnedObjects.get(), PERGrantSlot::Grantee);
}

com::Ptr<IQuilBase> TInstanceUserGroupRelation::GetInstance()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERGrantSlot::Instance);
}

void TInstanceUserGroupRelation::SetInstance(IQuilBase* instance)
{
    PutPERSlot(FNotOwnedObjects.get(), PERGrantSlot::Instance, instance);
    RefreshStoredName();
}

void TInstanceUserGroupRelation::SetUserGroupRelation(IQuilBase* grantee)
{
    PutPERSlot(FNotOwnedObjects.get(), PERGrantSlot::Grantee, grantee);
    RefreshStoredName();
}

com::Ptr<IUserGroupRelation> TInstanceUserGroupRelation::GetGrantor()
{
    return PERSlotAs<IUserGroupRelation>(FNotOwnedObjects.get(), PERGrantSlot::Grantor);
}

void TInstanceUserGroupRelation::SetGrantor(IQuilBase* grantor)
{
    const auto before = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERGrantSlot::Grantor);
    if (before && !SameObject(before.get(), grantor))
        if (auto* relation = dynamic_cast<TUserGroupRelation*>(before->AsObject()))
            RemoveAll(relation->GetGrantorOf().get(), Self());
    PutPERSlot(FNotOwnedObjects.get(), PERGrantSlot::Grantor, grantor);
    // A working copy is no grant of the model yet: filing it would leave the grantor holding a copy
    // that goes with its dialog. The commit files the grant it makes.
    if (grantor && !IsTempObj())
        if (auto* relation = dynamic_cast<TUserGroupRelation*>(grantor->AsObject()))
            AddOnce(relation->GetGrantorOf().get(), Self());
    RefreshStoredName();
}

void TInstanceUserGroupRelation::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (IsUserOrGroup(object))
        SetUserGroupRelation(object);
    else if (object->GetObjectType() == PERObjectType::Entity)
        SetInstance(object);
    TUserRightBase::LinkObject(object, name, flags);
}

void TInstanceUserGroupRelation::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name,
                                                    std::int32_t flag)
{
    BeforeChange(2);
    if (IsUserOrGroup(object))
        SetUserGroupRelation(nullptr);
    else if (object && object->GetObjectType() == PERObjectType::Entity)
        SetInstance(nullptr);
    TUserRightBase::DoRemoveObjectLink(object, name, flag);
}

void TInstanceUserGroupRelation::UnlinkObject(IQuilBase* object)
{
    if (!object || FDeleteState != 0) return;
    if (object->GetObjectType() == PERObjectType::Right) return;
    // Whatever the grant refers to going away takes the grant: its instance (a user or group the
    // permissions are on included), its grantee and its grantor.
    const bool held = SameObject(GetInstance().get(), object) ||
                      SameObject(com::Query<IQuilBase>(GetUserGroupRelation()).get(), object) ||
                      SameObject(com::Query<IQuilBase>(GetGrantor()).get(), object);
    if (held) {
        BeforeChange(3);
        Remove(object);
        return;
    }
    if (!IsUserOrGroup(object)) TUserRightBase::UnlinkObject(object);
}

void TInstanceUserGroupRelation::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto history = CanRecordHistory() ? GrantHistoryOf(this) : nullptr;
    InUndoStep(history.get(), FBaseId, [&] {
        BeforeChange(3);
        if (const auto instance = GetInstance()) instance->RemoveObjectLink(Self(), 4);
        if (const auto grantee = com::Query<IQuilBase>(GetUserGroupRelation()))
            grantee->RemoveObjectLink(Self(), 5);
        if (const auto grantor = com::Query<IQuilBase>(GetGrantor()))
            if (auto* relation = dynamic_cast<TUserGroupRelation*>(grantor->AsObject()))
                RemoveAll(relation->GetGrantorOf().get(), Self());
    });
    TUserRightBase::Remove(sender);
}

com::Ptr<IQuilBase> TInstanceUserGroupRelation::CreateNewObjectByFactory(std::int32_t objectType,
                                                                         const QByteArray& factoryName,
                                                                         bool temp, bool init)
{
    if (objectType != PERObjectType::Right) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TRight>(), temp, init, factoryName);
}

void TInstanceUserGroupRelation::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (object->GetObjectType() == PERObjectType::Right)
        FRights->Add(object);
    else
        TUserRightBase::AddChildToList(object);
    RegisterInRoot(object);
}

void TInstanceUserGroupRelation::AssignProperties(IQuilBase* source)
{
    TUserRightBase::AssignProperties(source);
    const auto grant = com::Query<IInstanceUserGroupRelation>(source);
    if (!grant) return;
    SetGrantor(com::Query<IQuilBase>(grant->GetGrantor()).get());
    std::vector<com::Ptr<IQuilBase>> remaining;
    for (int i = 0; i < FRights->GetCount(); ++i)
        if (auto right = ItemAs<IQuilBase>(FRights.get(), i)) remaining.push_back(std::move(right));
    SetInstance(grant->GetInstance().get());
    SetUserGroupRelation(com::Query<IQuilBase>(grant->GetUserGroupRelation()).get());
    const auto rights = grant->GetRights();
    for (int i = 0; rights && i < rights->GetCount(); ++i) {
        const auto right = ItemAs<IRight>(rights.get(), i);
        if (!right) continue;
        const auto operation = right->GetOperation();
        const bool none = !operation || operation->GetOrdinal() == 0;
        const auto own = com::Query<IQuilBase>(FRights->GetById(right->GetId()));
        if (own) {
            std::erase_if(remaining,
                          [&](const com::Ptr<IQuilBase>& r) { return r->GetId() == own->GetId(); });
            if (none)
                own->Delete();
            else
                com::Query<IQuilBaseEditable>(own)->AssignProperties(right.get());
            continue;
        }
        if (none) continue;
        const auto created = CreateNewObjectInternal(PERObjectType::Right, true, false);
        if (!created) continue;
        created->SetId(right->GetId());
        com::Query<IQuilBaseEditable>(created)->AssignProperties(right.get());
        FRights->Add(created.get());
        // A filed right is a right of the model: no longer temporary, in the index, and recorded
        // as created.
        if (const auto internal = com::Query<_IQuilBaseInternal>(created)) internal->SetTempObj(false);
        const auto root = GetRoot();
        if (const auto registry = com::Query<IObjectRegistry>(root))
            if (!root->FindObjectById(right->GetId())) registry->RegisterObject(created.get());
        created->BeforeChange(1);
    }
    for (const auto& right : remaining)
        right->Delete();
}

void TInstanceUserGroupRelation::RepairAfterLoad()
{
    const auto instance = GetInstance();
    if (!instance) {
        GlobalLog->AddMessage(QStringLiteral("Error during consolidation"),
                              QStringLiteral("Instance of Instance User Group Relation is nil"), 1000, 4, 0,
                              false);
        if (GetOwner()) Delete();
        return;
    }
    instance->LinkObject(Self(), {}, 4);
    if (const auto grantee = com::Query<IQuilBase>(GetUserGroupRelation()))
        grantee->LinkObject(Self(), {}, 0);
    if (const auto grantor = com::Query<IQuilBase>(GetGrantor())) SetGrantor(grantor.get());
}

bool TInstanceUserGroupRelation::CheckValidity()
{
    const bool valid = TUserRightBase::CheckValidity();
    if (GetInstance()) return valid;
    if (GetOwner()) Delete();
    return false;
}

// ---- AddUserRight --------------------------------------------------------------------------------

com::Ptr<IQuilBase> AddUserRight(IQuilBase* model, IQuilBase* instance, IQuilBase* grantee,
                                 IQuilBase* privilege, IQuilBase* operation, IQuilBase* grantor)
{
    const auto per = com::Query<IPERModel>(model);
    const auto definition = per ? com::Query<IUserRightDefSupport>(per->GetDatabaseDef()) : nullptr;
    if (!definition || !instance || !grantee || !privilege || !operation) return nullptr;
    const auto privileges = definition->GetUserRightObjectPrivilegesByObjectType(instance->GetObjectType());
    const auto items = com::Query<IInterfaceList>(privileges);
    if (!items || items->IndexOf(privilege) < 0) return nullptr;
    const auto permissions = com::Query<IPERPermissionsSupport>(instance);
    const auto list = permissions ? permissions->GetInstanceUserGroupRelations() : nullptr;
    com::Ptr<IInstanceUserGroupRelation> grant;
    for (int i = 0; list && i < list->GetCount() && !grant; ++i) {
        const auto each = ItemAs<IInstanceUserGroupRelation>(list.get(), i);
        if (each && SameObject(com::Query<IQuilBase>(each->GetUserGroupRelation()).get(), grantee))
            grant = each;
    }
    if (!grant) {
        const auto created =
            model->CreateNewObjectInternal(PERObjectType::InstanceUserGroupRelation, false, true);
        grant = com::Query<IInstanceUserGroupRelation>(created);
        if (!grant) return nullptr;
        grant->SetInstance(instance);
        instance->LinkObject(created.get(), QByteArrayLiteral("InstanceUserGroupRelations"), 4);
        grant->SetUserGroupRelation(grantee);
        grantee->LinkObject(created.get(), {}, 0);
        created->NotifyRootKind(6);
    }
    com::Ptr<IRight> right;
    const auto rights = grant->GetRights();
    for (int i = 0; rights && i < rights->GetCount() && !right; ++i) {
        const auto each = ItemAs<IRight>(rights.get(), i);
        if (each && SameObject(com::Query<IQuilBase>(each->GetPrivilege()).get(), privilege)) right = each;
    }
    if (!right) right = com::Query<IRight>(grant->CreateNewObject(PERObjectType::Right, QString()));
    if (!right) return nullptr;
    right->SetOperation(operation);
    right->SetPrivilege(privilege);
    if (grantor) grant->SetGrantor(grantor);
    return com::Query<IQuilBase>(grant);
}

// ---- script members ------------------------------------------------------------------------------

namespace {

template <class I, com::Ptr<IQuilBase> (I::*Get)()>
void GetObjectOf(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf((FaceOf<I>(object).get()->*Get)());
}

template <class I, com::Ptr<IUserGroupRelation> (I::*Get)()>
void GetRelationOf(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf((FaceOf<I>(object).get()->*Get)());
}

} // namespace

void TRightFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("DBRight"));
    r.Property("GrantOption", "{9A5FFBA6-D898-54C7-BFE0-9EB3CDC0B08F}", Boolean,
               &GetFlag<IRight, &IRight::GetGrantOption>, &SetFlag<IRight, &IRight::SetGrantOption>)
        .DefaultText("False")
        .Caption("Grant Option")
        .Attributes({1, 43});
    r.Property(
         "Name", "{2E5DEF59-679C-48DC-8549-1478F13442A1}", WideString,
         [](TQuilAOFactory* factory, TQuilAO* object, QuilAOVariant& value) {
             static_cast<TBaseFactory*>(factory)->GetNameValue(static_cast<TBase*>(object)->AsObject(),
                                                               value);
         },
         [](TQuilAOFactory* factory, TQuilAO* object, const QuilAOVariant& value) {
             static_cast<TBaseFactory*>(factory)->SetNameValue(static_cast<TBase*>(object)->AsObject(),
                                                               value);
         })
        .Caption("Name")
        .Attributes({1, 3, 16, 43})
        .Override();
    r.Property(
         "UserRightObjectPrivilege", "{80236F6E-7845-5CBC-A38B-4D025ECCCA89}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<IRight>(object)->GetPrivilege());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<IRight>(object)->SetPrivilege(ArgAs<IQuilBase>(value).get());
         })
        .Caption("Privilege")
        .Attributes({1, 4})
        .AllowedFactories({"TUserRightObjectPrivilegeFactory"});
    r.Property("UserRightOperation", "{A21B58B8-6D1F-5607-8D7A-E8112735EB36}", Dispatch,
               &GetObjectOf<IRight, &IRight::GetOperation>,
               [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
                   FaceOf<IRight>(object)->SetOperation(ArgAs<IQuilBase>(value).get());
               })
        .Caption("Operation")
        .Attributes({1, 4})
        .AllowedFactories({"TUserRightOperationFactory"});
}

void TInstanceUserGroupRelationFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using G = IInstanceUserGroupRelation;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("InstanceDBUserGroupRelation"));
    // The stored name (grantee, instance, grantor) is what files keep, not the displayed one.
    r.Property(
         "Name", "{2E5DEF59-679C-48DC-8549-1478F13442A1}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(CheckedCast<TInstanceUserGroupRelation>(object).GetStoredName());
         },
         [](TQuilAOFactory* factory, TQuilAO* object, const QuilAOVariant& value) {
             static_cast<TBaseFactory*>(factory)->SetNameValue(static_cast<TBase*>(object)->AsObject(),
                                                               value);
         })
        .Caption("Name")
        .Attributes({1, 3, 16, 43})
        .Override();
    r.Property("Instance", "{D874E7E3-DAF3-53E0-B7FB-2AAFCCF57C34}", Dispatch,
               &GetObjectOf<G, &G::GetInstance>,
               [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
                   FaceOf<G>(object)->SetInstance(ArgAs<IQuilBase>(value).get());
               })
        .Caption("Instance")
        .Attributes({1, 4});
    r.Property("Rights", "{7A0A4BC6-2ABC-5CBD-B125-8EEB9775BBA5}", Dispatch, &GetList<G, &G::GetRights>)
        .Caption("Rights")
        .ReadOnly()
        .Attributes({1, 2, 32})
        .AllowedFactories({"TRightFactory"});
    r.Property("UserGroupRelation", "{EE168466-4A0D-594E-AA96-BACB7E21BA6E}", Dispatch,
               &GetRelationOf<G, &G::GetUserGroupRelation>,
               [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
                   FaceOf<G>(object)->SetUserGroupRelation(
                       com::Query<IQuilBase>(ArgAs<IUserGroupRelation>(value)).get());
               })
        .Caption("User Group Relation")
        .Attributes({1, 4});
    r.Property(
         "Grantor", "{03B77A01-BA77-5DB7-901E-D6C86C8D11C4}", Dispatch, &GetRelationOf<G, &G::GetGrantor>,
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<G>(object)->SetGrantor(com::Query<IQuilBase>(ArgAs<IUserGroupRelation>(value)).get());
         })
        .Caption("Grantor")
        .Attributes({1, 4});
}

void ScriptAddUserRight(TQuilAO* model, const TQuilAOVariantList& params, bool withGrantor,
                        QuilAOVariant& result)
{
    result = DispatchOf(com::Ptr<IQuilBase>());
    const auto modelBase = com::Query<IQuilBase>(static_cast<IUnknown*>(model));
    const auto objectOf = [](const QuilAOVariant& value) {
        return value.Type == QuilAOType::Dispatch ? com::Query<IQuilBase>(value.DispatchValue.get())
                                                  : nullptr;
    };
    com::Ptr<IQuilBase> privilege = objectOf(params[2]);
    com::Ptr<IQuilBase> operation = objectOf(params[3]);
    if (params[2].Type != QuilAOType::Dispatch) {
        // By names: the privilege and the operation of the platform's catalogue.
        const auto per = com::Query<IPERModel>(modelBase);
        const auto definition = per ? com::Query<IUserRightDefSupport>(per->GetDatabaseDef()) : nullptr;
        if (!definition) return;
        privilege = com::Query<IQuilBase>(
            definition->GetUserRightObjectPrivileges()->FindByName(QuilAOVariantText(params[2])));
        operation = com::Query<IQuilBase>(
            definition->GetUserRightOperations()->FindByName(QuilAOVariantText(params[3])));
    }
    const auto grantor = withGrantor ? objectOf(params[4]) : nullptr;
    result = DispatchOf(AddUserRight(modelBase.get(), objectOf(params[0]).get(), objectOf(params[1]).get(),
                                     privilege.get(), operation.get(), grantor.get()));
}

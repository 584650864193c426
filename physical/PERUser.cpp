#include "physical/PERUser.h"

#include "core/SixBitEncoding.h"
#include "model/HistoryManagerIntf.h"
#include "model/Model.h"
#include "model/QuilSerializer.h"
#include "physical/PERGrant.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"
#include "physical/PERStructure.h"
#include "platform/dataprotection/DataProtection.h"
#include "scripting/QuilAOProperty.h"

using namespace permembers;

namespace {

constexpr char kSealedPassword[] = "SealedPassword";

com::Ptr<IHistoryManager> UserHistoryOf(IQuilBase* object)
{
    const auto root = com::Query<_IQuilBaseInternal>(object ? object->GetRoot() : nullptr);
    return root ? root->GetHistoryManager() : nullptr;
}

bool ListHoldsId(IQuilList* list, const GUID& id)
{
    return list && list->GetById(id);
}

void RemoveById(IQuilList* list, const GUID& id)
{
    const auto items = com::Query<IInterfaceList>(list);
    for (int i = items ? items->GetCount() - 1 : -1; i >= 0; --i)
        if (IdOf(items->Get(i).get()) == id) items->Delete(i);
}

// The depth-first walk of the membership graph along one direction; a node met again on the path
// is a cycle and answers true.
bool ReachesIn(IQuilBase* node, const GUID& target, bool downwards, QList<GUID>& path)
{
    if (!node) return false;
    const GUID id = node->GetId();
    if (path.contains(id) || id == target) return true;
    const auto relation = com::Query<IUserGroupRelation>(node);
    if (!relation) return false;
    path << id;
    const auto next = downwards ? relation->GetChildren() : relation->GetParents();
    bool found = false;
    for (int i = 0; next && i < next->GetCount() && !found; ++i)
        found = ReachesIn(ItemAs<IQuilBase>(next.get(), i).get(), target, downwards, path);
    path.removeLast();
    return found;
}

} // namespace

// ---- TUserRightBase ------------------------------------------------------------------------------

void* TUserRightBase::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERQuotedNameSupport, IUserRightBase>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

QString TUserRightBase::GetFullName()
{
    QuilAOVariant value;
    GetPropertyValueByName(QStringLiteral("FullName"), value);
    return QuilAOVariantText(value);
}

QString TUserRightBase::GetQuotedFullName()
{
    return QuotedFullNameFor(DefaultCodeGeneratorOf(this).get());
}

QString TUserRightBase::GetQuotedName()
{
    return QuotedNameFor(DefaultCodeGeneratorOf(this).get());
}

QString TUserRightBase::QuotedFullNameFor(IUnknown* generator)
{
    return ::QuotedNameFor(GetName(), generator);
}

QString TUserRightBase::QuotedNameFor(IUnknown* generator)
{
    return ::QuotedNameFor(GetName(), generator);
}

// ---- TUserGroupRelation --------------------------------------------------------------------------

TUserGroupRelation::TUserGroupRelation(IQuilBase* owner, const QByteArray& scriptClassName)
    : TUserRightBase(owner, scriptClassName)
{
    const auto add = [this](const char* name) {
        auto list = NewPERList(QString::fromLatin1(name));
        FNotOwnedLists->Add(list.get());
        return list;
    };
    FGrants = add("InstanceUserGroupRelations");
    FParents = add("Parents");
    FChildren = add("Children");
    FOwnGrants = add("OwnInstanceUserGroupRelations");
    FToDoItems = add("ToDoItems");
    FObjects = add("Objects");
    FGrantorOf = add("GrantorOf");
}

void* TUserGroupRelation::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICaptionSupport, INamingConventionSupport, IVerificationObject,
                                     IPERToDoItemsSupport, IPERPermissionsSupport, IUserGroupRelation,
                                     IPERLoadRepair>(this, iid))
        return p;
    return TUserRightBase::GetInterface(iid);
}

void TUserGroupRelation::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    using namespace PERObjectType;
    switch (object->GetObjectType()) {
    case ModelObjectType::ToDo:
        AddOnce(FToDoItems.get(), object);
        return;
    case User:
        AddChild(object);
        return;
    case UserGroup:
        if (flags == 1 ||
            QString::fromLatin1(name).compare(QLatin1String("Children"), Qt::CaseInsensitive) == 0)
            AddChild(object);
        else
            AddParent(object);
        return;
    case InstanceUserGroupRelation:
        if (flags == 4 ||
            QString::fromLatin1(name).compare(QLatin1String("Instance"), Qt::CaseInsensitive) == 0)
            AddOnce(FOwnGrants.get(), object);
        else
            AddOnce(FGrants.get(), object);
        return;
    case Entity:
    case View:
    case Procedure:
    case Function:
    case MaterializedView:
        AddOnce(FObjects.get(), object);
        return;
    default:
        TUserRightBase::LinkObject(object, name, flags);
    }
}

void TUserGroupRelation::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) return;
    using namespace PERObjectType;
    switch (object->GetObjectType()) {
    case ModelObjectType::ToDo:
        RemoveAll(FToDoItems.get(), object);
        return;
    case User:
        RemoveChild(object);
        RemoveParent(object);
        return;
    case UserGroup:
        RemoveParent(object);
        RemoveChild(object);
        return;
    case InstanceUserGroupRelation:
        if (flag != 5) RemoveAll(FOwnGrants.get(), object);
        if (flag != 4) RemoveAll(FGrants.get(), object);
        RemoveAll(FGrantorOf.get(), object);
        return;
    case Entity:
    case View:
    case Procedure:
    case Function:
        RemoveAll(FObjects.get(), object);
        return;
    default:
        TUserRightBase::DoRemoveObjectLink(object, name, flag);
    }
}

void TUserGroupRelation::AfterLoadOwned()
{
    TUserRightBase::AfterLoadOwned();
    RepairMemberships();
}

void TUserGroupRelation::RepairAfterLoad()
{
    RepairMemberships();
}

void TUserGroupRelation::RepairMemberships()
{
    for (int i = 0; i < FParents->GetCount(); ++i) {
        const auto group = ItemAs<IUserGroupRelation>(FParents.get(), i);
        if (group && !ListHoldsId(group->GetChildren().get(), FBaseId)) group->LinkObject(Self(), {}, 1);
    }
    for (int i = 0; i < FChildren->GetCount(); ++i) {
        const auto member = ItemAs<IUserGroupRelation>(FChildren.get(), i);
        if (member && !ListHoldsId(member->GetParents().get(), FBaseId)) member->LinkObject(Self(), {}, 0);
    }
}

void TUserGroupRelation::CopyAllProperties(IQuilBase* source)
{
    TUserRightBase::CopyAllProperties(source);
    const auto relation = com::Query<IUserGroupRelation>(source);
    if (!relation) return;
    ReplaceItems(FOwnGrants.get(), relation->GetOwnInstanceUserGroupRelations().get());
    ReplaceItems(FGrants.get(), relation->GetInstanceUserGroupRelations().get());
}

void TUserGroupRelation::AssignDefaultName()
{
    if (!FCaption.isEmpty()) {
        TUserRightBase::AssignDefaultName();
        return;
    }
    if (FOwner) SetCaption(FOwner->GenerateChildName(Self()));
}

void TUserGroupRelation::ApplyDefaultValues()
{
    TUserRightBase::ApplyDefaultValues();
    FVerifyState = 0;
}

void TUserGroupRelation::SetCaption(const QString& caption)
{
    if (FName.isEmpty() || FName == FCaption) SetNameInternal(caption);
    FCaption = caption;
}

void TUserGroupRelation::AddChild(IQuilBase* object)
{
    if (object && !ListHoldsId(FChildren.get(), object->GetId())) FChildren->Add(object);
}

void TUserGroupRelation::RemoveChild(IQuilBase* object)
{
    if (object) RemoveById(FChildren.get(), object->GetId());
}

void TUserGroupRelation::AddParent(IQuilBase* object)
{
    if (object && !ListHoldsId(FParents.get(), object->GetId())) FParents->Add(object);
}

void TUserGroupRelation::RemoveParent(IQuilBase* object)
{
    if (object) RemoveById(FParents.get(), object->GetId());
}

bool TUserGroupRelation::IsAncestorOf(IQuilBase* other)
{
    QList<GUID> path;
    return ReachesIn(other, FBaseId, false, path);
}

bool TUserGroupRelation::IsDescendantOf(IQuilBase* other)
{
    QList<GUID> path;
    return ReachesIn(other, FBaseId, true, path);
}

// ---- TUser ---------------------------------------------------------------------------------------

void* TUser::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUser>(this, iid)) return p;
    return TUserGroupRelation::GetInterface(iid);
}

void TUser::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (object && (object->GetObjectType() == PERObjectType::User ||
                   object->GetObjectType() == PERObjectType::UserGroup)) {
        BeforeChange(2);
        AddParent(object);
        return;
    }
    TUserGroupRelation::LinkObject(object, name, flags);
}

void TUser::UnlinkObject(IQuilBase* object)
{
    TUserGroupRelation::UnlinkObject(object);
    if (!object || object->GetObjectType() != PERObjectType::User) return;
    for (const auto& list : {FGrants, FOwnGrants})
        for (int i = list->GetCount() - 1; i >= 0; --i)
            if (i < list->GetCount())
                if (const auto grant = ItemAs<IQuilBase>(list.get(), i)) grant->UnlinkObject(object);
}

void TUser::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto history = CanRecordHistory() ? UserHistoryOf(this) : nullptr;
    InUndoStep(history.get(), FBaseId, [&] {
        if (history) BeforeChange(3);
        const auto model = com::Query<IPERUserRightsModel>(GetRoot());
        const auto users = model ? model->GetUsers() : nullptr;
        std::vector<com::Ptr<IQuilBase>> others;
        for (int i = 0; users && i < users->GetCount(); ++i)
            if (auto user = ItemAs<IQuilBase>(users.get(), i); user && user->GetId() != FBaseId)
                others.push_back(std::move(user));
        for (const auto& other : others)
            other->UnlinkObject(Self());
        TUserGroupRelation::Remove(sender);
    });
}

bool TUser::IsStoredProperty(IQuilAOProperty* property)
{
    // Saved sealed beside the properties, never in the clear.
    if (property && property->GetName() == QLatin1String("Password")) return false;
    return TUserGroupRelation::IsStoredProperty(property);
}

void TUser::SaveExtraData(IUnknown* writer)
{
    TUserGroupRelation::SaveExtraData(writer);
    if (FSealedPassword.isEmpty()) return;
    const auto serializer = com::Query<IQuilSerializer>(writer);
    if (!serializer) throw rtl::EIntfCastError();
    serializer->WriteWideString(QString::fromLatin1(kSealedPassword), SixBitEncode(FSealedPassword));
}

void TUser::LoadExtraData(IUnknown* reader)
{
    TUserGroupRelation::LoadExtraData(reader);
    const auto deserializer = com::Query<IQuilDeserializer>(reader);
    if (!deserializer) throw rtl::EIntfCastError();
    const QString sealed = deserializer->ReadWideString(kSealedPassword);
    if (!sealed.isEmpty()) {
        FSealedPassword = SixBitDecode(sealed);
        return;
    }
    // An older file holds the password in the clear: it is sealed now and saved sealed.
    SetPassword(deserializer->ReadWideString("Password"));
}

QString TUser::GetPassword()
{
    if (FSealedPassword.isEmpty()) return QString();
    try {
        return QString::fromUtf8(dataprotection::UnprotectData(FSealedPassword));
    } catch (const dataprotection::EDataProtectionError&) {
        // Sealed with another user's key, or changed: the password has to be given again.
        return QString();
    }
}

void TUser::SetPassword(const QString& password)
{
    FSealedPassword = password.isEmpty() ? QByteArray() : dataprotection::ProtectData(password.toUtf8());
}

// ---- TUserGroup ----------------------------------------------------------------------------------

void* TUserGroup::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IUserGroup>(this, iid)) return p;
    return TUserGroupRelation::GetInterface(iid);
}

// ---- script members ------------------------------------------------------------------------------

namespace {

template <TTextGet<IUserRightBase> Get>
void QuotedHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOWideStringValue((FaceOf<IUserRightBase>(call.Object).get()->*Get)());
}

template <QString (IUserRightBase::*Get)(IUnknown*)>
void QuotedForHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOWideStringValue(
        (FaceOf<IUserRightBase>(call.Object).get()->*Get)(call.Params[0].DispatchValue.get()));
}

void AssignNothing(TQuilAOFactory*, TQuilAO*, const QuilAOVariant&) {}

} // namespace

void TUserRightBaseFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using B = IUserRightBase;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("UserRightBase"));
    r.Function("QuotedName", "{DD1E32A2-FC23-5131-9656-D5C79B7BED65}", &QuotedHandler<&B::GetQuotedName>);
    r.Function("QuotedName", "{10C1309B-10BA-5517-AD2A-77B599455418}",
               &QuotedForHandler<&B::GetQuotedNameFor>)
        .Param("CodeGenerator", Dispatch);
    r.Function("QuotedFullName", "{3A56DF73-34EC-52E7-994D-8408CD4556CA}",
               &QuotedHandler<&B::GetQuotedFullName>);
    r.Function("QuotedFullName", "{84206017-B753-50D5-81E6-90DB687B5BC1}",
               &QuotedForHandler<&B::GetQuotedFullNameFor>)
        .Param("CodeGenerator", Dispatch);
    r.Property("FullName", "{FEE93F7C-5FE3-5361-851B-0B36DC0B8EB2}", WideString,
               &GetText<B, &B::GetDefaultFullName>)
        .Caption("Full Name")
        .ReadOnly();
    r.Property("FullNameRE", "{F88C7222-D99C-5B89-A73D-AED1B7B49A50}", WideString,
               &GetText<B, &B::GetFullName>)
        .Caption("Full Name RE")
        .ReadOnly();
}

void TUserGroupRelationFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using G = IUserGroupRelation;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("DBUserGroupRelation"));
    r.Property("Caption", "{98C64218-C0CA-5865-90C6-2F1CA8F35EB7}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    r.Property(
         "IgnoreNC", "{7066F185-F1C9-5832-AC0A-F82BA9F7A121}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             const auto nc = com::Query<INamingConventionSupport>(static_cast<IUnknown*>(object));
             value = QuilAOBooleanValue(nc && nc->GetIgnoreNC());
         },
         &SetFlag<INamingConventionSupport, &INamingConventionSupport::SetIgnoreNC>)
        .Caption("IgnoreNC")
        .Attributes({1, 50});
    r.Property("RNLength", "{723D84AC-2264-56E4-BB66-7DF365BF2157}", Integer,
               &GetInt<INamingConventionSupport, &INamingConventionSupport::GetRNLength>,
               &SetInt<INamingConventionSupport, &INamingConventionSupport::SetRNLength>)
        .Caption("Real Name Length")
        .Attributes({1, 50});
    r.Property("RNOffset", "{7E6ACBAB-B671-5FB3-B54F-9DF00D17269C}", Integer,
               &GetInt<INamingConventionSupport, &INamingConventionSupport::GetRNOffset>,
               &SetInt<INamingConventionSupport, &INamingConventionSupport::SetRNOffset>)
        .Caption("Real Name Offset")
        .Attributes({1, 50});
    r.Property("VerifyState", "{93E85E10-D7DC-5464-98A8-A97A0603F162}", Integer,
               &GetInt<IVerificationObject, &IVerificationObject::GetVerifyState>,
               &SetInt<IVerificationObject, &IVerificationObject::SetVerifyState>)
        .Caption("Verify State")
        .Attributes({1, 3});
    r.Property("InstanceUserGroupRelations", "{21AEB034-DCD6-5A2C-8196-0FA5906E4804}", Dispatch,
               &GetList<G, &G::GetInstanceUserGroupRelations>)
        .Caption("Permissions")
        .ReadOnly()
        .Attributes({2, 4})
        .AllowedFactories({"TInstanceUserGroupRelationFactory"});
    r.Property("Children", "{75F13C19-B79F-56C5-B98D-A2010E8315AB}", Dispatch, &GetList<G, &G::GetChildren>,
               &AssignNothing)
        .Caption("Children")
        .Attributes({1, 2, 4});
    r.Property("Parents", "{424AB2B5-A4E1-5CD8-9A46-E98A590E7876}", Dispatch, &GetList<G, &G::GetParents>,
               &AssignNothing)
        .Caption("Parents")
        .Attributes({1, 2, 4});
    r.Property("OwnInstanceUserGroupRelations", "{5C3D8708-3CA1-5287-9104-E232684AC823}", Dispatch,
               &GetList<G, &G::GetOwnInstanceUserGroupRelations>)
        .Caption("Own Permissions")
        .ReadOnly()
        .Attributes({2, 4})
        .AllowedFactories({"TInstanceUserGroupRelationFactory"});
    r.Property("Objects", "{4C7E31D0-3456-5CE3-805E-0B9ED76CC1B4}", Dispatch, &GetList<G, &G::GetObjects>)
        .Caption("Objects")
        .ReadOnly()
        .Attributes({2, 4});
    r.Property("ToDoItems", "{F0F3CC8E-2EA7-5642-A01B-8A668B54C69B}", Dispatch,
               &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>)
        .Caption("To Do Items")
        .ReadOnly()
        .Attributes({1, 2, 4, 23})
        .AllowedFactories({"TToDoFactory"});
}

void TUserFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("DBUser"));
    r.Property("Password", "{CC1D8A0B-101A-5531-8335-072983DB0FEA}", WideString,
               &GetText<IUser, &IUser::GetPassword>, &SetText<IUser, &IUser::SetPassword>)
        .Caption("Password")
        .Attributes({1, 43});
}

void TUserGroupFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("DBUserGroup"));
}

void RegisterPERUserClasses()
{
    using namespace PERObjectType;
    RegisterPERClass(User, &BaseClassOf<TUser>());
    RegisterPERClass(UserGroup, &BaseClassOf<TUserGroup>());
    RegisterPERClass(InstanceUserGroupRelation, &BaseClassOf<TInstanceUserGroupRelation>());
    RegisterPERClass(Right, &BaseClassOf<TRight>());
}

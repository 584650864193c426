#include "physical/PERDictType.h"

#include "model/Model.h"
#include "model/RootBase.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"
#include "physical/PERTypeCarrier.h"

using namespace permembers;

// ---- TPERDictType --------------------------------------------------------------------------------

TPERDictType::TPERDictType(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERBase(owner, scriptClassName)
{
    FAttributes = NewPERList(QStringLiteral("Attributes"));
    FDomains = NewPERList(QStringLiteral("Domains"));
    FToDoItems = NewPERList(QStringLiteral("ToDoItems"));
    for (const auto& list : {FAttributes, FDomains, FToDoItems})
        FNotOwnedLists->Add(list.get());
    FNotOwnedObjects->Add(nullptr);
    FNotOwnedObjects->Add(nullptr);
}

void* TPERDictType::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERRootDataType, IPERDataTypeOwnerItem, IPERToDoItemsSupport,
                                     IDataTypeParamsSupport, IPERDataTypeProvider, IPERDictType>(this, iid))
        return p;
    return TPERBase::GetInterface(iid);
}

void TPERDictType::SetDataType(IPERDataType* type)
{
    PutPERSlot(FNotOwnedObjects.get(), PERDictTypeSlot::DataType, type);
}

com::Ptr<IPERDataType> TPERDictType::GetDataType()
{
    return PERSlotAs<IPERDataType>(FNotOwnedObjects.get(), PERDictTypeSlot::DataType);
}

void TPERDictType::SetUserDataType(IPERUserDataType* type)
{
    PutPERSlot(FNotOwnedObjects.get(), PERDictTypeSlot::UserDataType, type);
}

com::Ptr<IPERUserDataType> TPERDictType::GetUserDataType()
{
    return PERSlotAs<IPERUserDataType>(FNotOwnedObjects.get(), PERDictTypeSlot::UserDataType);
}

com::Ptr<IQuilBase> TPERDictType::GetTypeObject()
{
    if (auto type = com::Query<IQuilBase>(GetDataType())) return type;
    return com::Query<IQuilBase>(GetUserDataType());
}

// Without a type there is no text: an error marker here would reach generated SQL as a type.
QString TPERDictType::GetDataTypeText(std::int32_t flags)
{
    if (flags & PERDataTypeTextFlag::OwnName) return GetName();
    if (const auto type = GetDataType())
        return PERCarrierPlatformTypeText(type.get(), flags & PERDataTypeTextFlag::ForeignKey, this);
    if (const auto type = GetUserDataType()) return PERCarrierTypeText(type.get(), this);
    return QString();
}

QString TPERDictType::GetDataTypeAsText(IUnknown* generator, bool useFkMigration)
{
    if (const auto type = GetDataType()) return PERCarrierPlatformTypeText(type.get(), useFkMigration, this);
    if (const auto type = com::Query<IPERBase>(GetUserDataType()))
        return type->GetQuotedFullNameFor(generator);
    return QString();
}

QString TPERDictType::GetDataTypeParamByIndex(std::int32_t index)
{
    return PERCarrierParamByIndex(index, FDataTypeParam1, FDataTypeParam2);
}

void TPERDictType::ApplyDefaultDataTypeParams()
{
    PERApplyModelDefaultParams(this, FDataTypeParam1, FDataTypeParam2);
    NotifyRootKind(ObjectMessageKind::Changed);
}

void TPERDictType::ClearUnusedDataTypeParams()
{
    PERClearUnusedParams(GetTypeObject().get(), FDataTypeParam1, FDataTypeParam2);
}

void TPERDictType::TakeModelDefaultType()
{
    com::Ptr<IPERDataType> type;
    PERModelDefaultType(this, type, FDataTypeParam1, FDataTypeParam2);
    SetDataType(type.get());
}

com::Ptr<IQuilBase> TPERDictType::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray&,
                                                           bool temp, bool init)
{
    auto child = CreateChildOfType(objectType, temp, init);
    if (!child) RaiseCannotCreateInternal(objectType);
    return child;
}

void TPERDictType::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    using namespace PERObjectType;
    switch (object->GetObjectType()) {
    case ModelObjectType::ToDo:
        AddOnce(FToDoItems.get(), object);
        return;
    case Attribute:
        AddOnce(FAttributes.get(), object);
        return;
    case Domain:
        AddOnce(FDomains.get(), object);
        return;
    case UserDataType:
        SetUserDataType(com::Query<IPERUserDataType>(object).get());
        return;
    case DataType:
        SetDataType(com::Query<IPERDataType>(object).get());
        return;
    default:
        TPERBase::LinkObject(object, name, flags);
    }
}

void TPERDictType::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) return;
    using namespace PERObjectType;
    switch (object->GetObjectType()) {
    case ModelObjectType::ToDo:
        RemoveAll(FToDoItems.get(), object);
        return;
    case Attribute:
        RemoveAll(FAttributes.get(), object);
        return;
    case Domain:
        RemoveAll(FDomains.get(), object);
        return;
    case UserDataType:
        if (SameObject(GetUserDataType().get(), object)) SetUserDataType(nullptr);
        return;
    case DataType:
        if (SameObject(GetDataType().get(), object)) SetDataType(nullptr);
        return;
    default:
        TPERBase::DoRemoveObjectLink(object, name, flag);
    }
}

void TPERDictType::UnlinkObject(IQuilBase* object)
{
    TPERBase::UnlinkObject(object);
    if (!object || object->GetObjectType() != PERObjectType::UserDataType || GetTypeObject()) return;
    TakeModelDefaultType();
    NotifyRootKind(ObjectMessageKind::Changed);
}

void TPERDictType::InitNewObject()
{
    TPERBase::InitNewObject();
    TakeModelDefaultType();
}

void TPERDictType::CopyAllProperties(IQuilBase* source)
{
    TPERBase::CopyAllProperties(source);
    PERCopyToDoItems(FToDoItems.get(), source);
}

void TPERDictType::AddChildToList(IQuilBase* object)
{
    FileCustomChild(object);
    TPERBase::AddChildToList(object);
    if (const auto registry = com::Query<IObjectRegistry>(GetRoot())) registry->RegisterObject(object);
}

void TPERDictType::ClearReferenceLists()
{
    TPERBase::ClearReferenceLists();
    FAttributes->Clear();
    FDomains->Clear();
}

void TPERDictType::RestoreBackLinks()
{
    TPERBase::RestoreBackLinks();
    if (const auto type = com::Query<IQuilBase>(GetUserDataType())) type->LinkObject(Self(), {}, 0);
}

bool TPERDictType::CheckValidity()
{
    const bool result = TPERBase::CheckValidity();
    // The user data type that loses also lets the dictionary type go from its list.
    if (GetDataType())
        if (const auto user = com::Query<IQuilBase>(GetUserDataType())) {
            user->RemoveObjectLink(Self(), 0);
            SetUserDataType(nullptr);
        }
    ClearUnusedDataTypeParams();
    return result;
}

void TPERDictType::SetLinkedObject(const QByteArray& propertyName, IQuilBase* object)
{
    if (object) {
        const std::int32_t type = object->GetObjectType();
        if (type == PERObjectType::UserDataType && GetDataType()) SetDataType(nullptr);
        if (type == PERObjectType::DataType)
            if (const auto user = com::Query<IQuilBase>(GetUserDataType())) {
                user->RemoveObjectLink(Self(), 0);
                RemoveObjectLink(user.get(), 0);
            }
    }
    TPERBase::SetLinkedObject(propertyName, object);
}

// ---- script members ------------------------------------------------------------------------------

void TPERDictTypeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Dictionary Type"));
    r.Function("GetDataTypeAsText", "{06FD5ED5-BA40-406C-91B0-359C97039EA1}",
               &PERCarrierTypeAsText<IPERDictType, &IPERDictType::GetDataTypeAsText>)
        .Param("Generator", Dispatch);
    r.Property("DataTypeParam1", "{48FAD510-B712-4EBC-AE02-9CFAAC21E437}", WideString,
               &GetText<IPERDictType, &IPERDictType::GetDataTypeParam1>,
               &SetText<IPERDictType, &IPERDictType::SetDataTypeParam1>)
        .Caption("Parameter 1")
        .Attributes({1, 43, 50});
    r.Property("DataTypeParam2", "{EE025CE7-1EF4-4FC4-9608-1BC2E8D920C8}", WideString,
               &GetText<IPERDictType, &IPERDictType::GetDataTypeParam2>,
               &SetText<IPERDictType, &IPERDictType::SetDataTypeParam2>)
        .Caption("Parameter 2")
        .Attributes({1, 43, 50});
    r.Property("Caption", "{87283527-0228-46B5-923E-BB810657361D}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    // The script keeps its stored and SQL-text codes: without 1 the files would lose it.
    RegisterScriptTextOverride(r, "BeforeScript", "{582DD27B-6026-4378-9C83-197A0AA4147F}", "Before Script",
                               {1, 53});
    r.Property("Attributes", "{C0BCB1D8-5C34-4872-B714-519C66CB6355}", Dispatch,
               &GetList<IPERDictType, &IPERDictType::GetAttributes>)
        .Caption("Attributes")
        .Attributes({1, 2, 4, 41})
        .AllowedFactories({"TPERAttributeFactory"});
    r.Property("Domains", "{764AB685-D5EA-4BDA-B57D-6B2BBDC1A0CE}", Dispatch,
               &GetList<IPERDictType, &IPERDictType::GetDomains>)
        .Caption("Domains")
        .Attributes({1, 2, 4, 41})
        .AllowedFactories({"TPERDomainFactory"});
    r.Property("DataType", "{F91B2C1F-355E-456C-B606-7DA3BB73700E}", Dispatch,
               &PERGetCarrierRef<IPERDictType, IPERDataType, &IPERDictType::GetDataType>,
               &PERSetCarrierRef<IPERDictType, IPERDataType, &IPERDictType::SetDataType>)
        .Caption("Data Type")
        .ReadOnly()
        .Attributes({1, 4, 8, 23, 33, 37, 50, 51})
        .AllowedFactories({"TPERDataTypeFactory"});
    r.Property("UserDataType", "{603533EE-7F0E-49C0-AE2E-8CE8C4944EFB}", Dispatch,
               &PERGetCarrierRef<IPERDictType, IPERUserDataType, &IPERDictType::GetUserDataType>,
               &PERSetCarrierRef<IPERDictType, IPERUserDataType, &IPERDictType::SetUserDataType>)
        .Caption("User Data Type")
        .ReadOnly()
        .Attributes({1, 4, 23, 33, 37})
        .AllowedFactories({"TPERUserDataTypeFactory"});
    r.Property("ToDoItems", "{AF69D47C-40A1-4007-B5E4-C2BB6BB7A537}", Dispatch,
               &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>)
        .Caption("To Do Items")
        .Attributes({1, 2, 4, 23})
        .AllowedFactories({"TToDoFactory"});
}

#include "physical/PERDomain.h"

#include "model/Model.h"
#include "model/NameSuffix.h"
#include "model/RootBase.h"
#include "physical/PERCheckConstraint.h"
#include "physical/PERDictType.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"
#include "physical/PERTypeCarrier.h"

using namespace permembers;

TPERDomain::TPERDomain(IQuilBase* owner, const QByteArray& scriptClassName) : TPERBase(owner, scriptClassName)
{
    FAttributes = NewPERList(QStringLiteral("Attributes"));
    FNotOwnedLists->Add(FAttributes.get());
    FCheckConstraints = NewPERList(QStringLiteral("CheckConstraints"));
    FOwnedLists->Add(FCheckConstraints.get());
    FToDoItems = NewPERList(QStringLiteral("ToDoItems"));
    FNotOwnedLists->Add(FToDoItems.get());
    for (int i = 0; i < 4; ++i)
        FNotOwnedObjects->Add(nullptr);
}

void* TPERDomain::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERRootDataType, IPERDataTypeOwnerItem, IPERToDoItemsSupport,
                                     IDataTypeParamsSupport, IPERDataTypeProvider, IPERDomain>(this, iid))
        return p;
    return TPERBase::GetInterface(iid);
}

// ---- the type choice -----------------------------------------------------------------------------

com::Ptr<IPERDataType> TPERDomain::GetDataType()
{
    return PERSlotAs<IPERDataType>(FNotOwnedObjects.get(), PERDomainSlot::DataType);
}

void TPERDomain::SetDataType(IQuilBase* type)
{
    PutPERSlot(FNotOwnedObjects.get(), PERDomainSlot::DataType,
               type ? RequiredInterface<IPERDataType>(type).get() : nullptr);
}

void TPERDomain::SetDataType(IPERDataType* type)
{
    PutPERSlot(FNotOwnedObjects.get(), PERDomainSlot::DataType, type);
    if (!type) return;
    PutPERSlot(FNotOwnedObjects.get(), PERDomainSlot::DictType, nullptr);
    PutPERSlot(FNotOwnedObjects.get(), PERDomainSlot::UserDataType, nullptr);
}

com::Ptr<IPERDictType> TPERDomain::GetDictType()
{
    return PERSlotAs<IPERDictType>(FNotOwnedObjects.get(), PERDomainSlot::DictType);
}

void TPERDomain::SetDictType(IPERDictType* type)
{
    PutPERSlot(FNotOwnedObjects.get(), PERDomainSlot::DictType, type);
}

com::Ptr<IPERUserDataType> TPERDomain::GetUserDataType()
{
    return PERSlotAs<IPERUserDataType>(FNotOwnedObjects.get(), PERDomainSlot::UserDataType);
}

void TPERDomain::SetUserDataType(IPERUserDataType* type)
{
    PutPERSlot(FNotOwnedObjects.get(), PERDomainSlot::UserDataType, type);
}

com::Ptr<IPERDefault> TPERDomain::GetDefault()
{
    return PERSlotAs<IPERDefault>(FNotOwnedObjects.get(), PERDomainSlot::Default);
}

void TPERDomain::SetDefault(IPERDefault* value)
{
    PutPERSlot(FNotOwnedObjects.get(), PERDomainSlot::Default, value);
}

com::Ptr<IQuilBase> TPERDomain::GetTypeObject()
{
    if (auto type = com::Query<IQuilBase>(GetDataType())) return type;
    if (auto type = com::Query<IQuilBase>(GetUserDataType())) return type;
    return com::Query<IQuilBase>(GetDictType());
}

QString TPERDomain::GetDefaultValueAsText()
{
    if (const auto value = GetDefault()) return value->GetValue();
    return FDefaultValue;
}

bool TPERDomain::IsDefaultEmpty()
{
    return !GetDefault() && FDefaultValue.trimmed().isEmpty();
}

// Without a type there is no text: an error marker here would reach generated SQL as a type.
QString TPERDomain::GetDataTypeText(std::int32_t flags)
{
    if (flags & PERDataTypeTextFlag::OwnName) return GetName();
    if (const auto dict = GetDictType()) return dict->GetDataTypeText(flags);
    if (const auto type = GetUserDataType()) return PERCarrierTypeText(type.get(), this);
    if (const auto type = GetDataType())
        return PERCarrierPlatformTypeText(type.get(), flags & PERDataTypeTextFlag::ForeignKey, this);
    return QString();
}

QString TPERDomain::GetDataTypeAsText(IUnknown* generator, bool useFkMigration)
{
    if (const auto type = GetDataType()) return PERCarrierPlatformTypeText(type.get(), useFkMigration, this);
    if (const auto dict = com::Query<IPERBase>(GetDictType())) return dict->GetQuotedFullNameFor(generator);
    if (const auto type = com::Query<IPERBase>(GetUserDataType()))
        return type->GetQuotedFullNameFor(generator);
    return QString();
}

com::Ptr<IQuilBase> TPERDomain::GetRootDataType()
{
    if (const auto dict = com::Query<IPERRootDataType>(GetDictType())) return dict->GetRootDataType();
    if (auto type = com::Query<IQuilBase>(GetDataType())) return type;
    return com::Query<IQuilBase>(GetUserDataType());
}

QString TPERDomain::GetRootDataTypeParam1()
{
    if (const auto dict = com::Query<IPERRootDataType>(GetDictType())) return dict->GetRootDataTypeParam1();
    return FDataTypeParam1;
}

QString TPERDomain::GetRootDataTypeParam2()
{
    if (const auto dict = com::Query<IPERRootDataType>(GetDictType())) return dict->GetRootDataTypeParam2();
    return FDataTypeParam2;
}

QString TPERDomain::GetDataTypeParamByIndex(std::int32_t index)
{
    return PERCarrierParamByIndex(index, FDataTypeParam1, FDataTypeParam2);
}

void TPERDomain::ApplyDefaultDataTypeParams()
{
    PERApplyModelDefaultParams(this, FDataTypeParam1, FDataTypeParam2);
    NotifyRootKind(ObjectMessageKind::Changed);
}

void TPERDomain::ClearUnusedDataTypeParams()
{
    auto type = com::Query<IQuilBase>(GetDataType());
    if (!type) type = com::Query<IQuilBase>(GetUserDataType());
    PERClearUnusedParams(type.get(), FDataTypeParam1, FDataTypeParam2);
}

void TPERDomain::TakeModelDefaultType()
{
    com::Ptr<IPERDataType> type;
    PERModelDefaultType(this, type, FDataTypeParam1, FDataTypeParam2);
    PutPERSlot(FNotOwnedObjects.get(), PERDomainSlot::DataType, type.get());
}

// The object of the slot forgets the domain and the domain forgets it.
void TPERDomain::DropLink(int slot)
{
    const auto object = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), slot);
    if (!object) return;
    object->RemoveObjectLink(Self(), 0);
    RemoveObjectLink(object.get(), 0);
    PutPERSlot(FNotOwnedObjects.get(), slot, nullptr);
}

// ---- lifecycle -----------------------------------------------------------------------------------

void TPERDomain::Remove(IQuilBase* sender)
{
    for (const int slot : {PERDomainSlot::DictType, PERDomainSlot::UserDataType})
        if (const auto type = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), slot)) type->UnlinkObject(Self());
    TPERBase::Remove(sender);
}

void TPERDomain::UnlinkObject(IQuilBase* object)
{
    TPERBase::UnlinkObject(object);
    if (!object) return;
    if (object->GetObjectType() == PERObjectType::DictType) {
        const auto dict = com::Query<IPERDictType>(object);
        if (const auto type = dict ? dict->GetDataType() : nullptr) {
            PutPERSlot(FNotOwnedObjects.get(), PERDomainSlot::DataType, type.get());
            FDataTypeParam1 = dict->GetDataTypeParam1();
            FDataTypeParam2 = dict->GetDataTypeParam2();
        } else if (const auto user = com::Query<IQuilBase>(dict ? dict->GetUserDataType() : nullptr)) {
            SetUserDataType(com::Query<IPERUserDataType>(user).get());
            user->LinkObject(Self(), {}, 0);
        }
        NotifyRootKind(ObjectMessageKind::Changed);
    } else if (object->GetObjectType() == PERObjectType::UserDataType && !GetTypeObject()) {
        TakeModelDefaultType();
    }
}

com::Ptr<IQuilBase> TPERDomain::CreateNewObjectByFactory(std::int32_t objectType,
                                                         const QByteArray& factoryName, bool temp, bool init)
{
    if (objectType != PERObjectType::CheckConstraintDomain) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TPERCheckConstraintDomain>(), temp, init, factoryName);
}

QString TPERDomain::GenerateNameInRoot(IQuilBase* object)
{
    if (!object || object->GetObjectType() != PERObjectType::CheckConstraintDomain) return QString();
    return QStringLiteral("CheckConstraint%1").arg(++FCheckConstraintCounter);
}

QString TPERDomain::GenerateChildName(IQuilBase* child)
{
    if (child && child->GetObjectType() == PERObjectType::CheckConstraintDomain)
        if (const auto model = com::Query<IModel>(GetRoot()))
            return model->GenerateNameInList(child, FCheckConstraints.get());
    return TPERBase::GenerateChildName(child);
}

void TPERDomain::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    BeforeChange(2);
    if (!object) return;
    using namespace PERObjectType;
    const auto put = [this](int slot, IUnknown* value) { PutPERSlot(FNotOwnedObjects.get(), slot, value); };
    switch (object->GetObjectType()) {
    case ModelObjectType::ToDo:
        AddOnce(FToDoItems.get(), object);
        return;
    case Attribute:
        AddOnce(FAttributes.get(), object);
        return;
    case DictType:
        put(PERDomainSlot::DictType, object);
        put(PERDomainSlot::UserDataType, nullptr);
        put(PERDomainSlot::DataType, nullptr);
        return;
    case UserDataType:
        put(PERDomainSlot::UserDataType, object);
        put(PERDomainSlot::DataType, nullptr);
        put(PERDomainSlot::DictType, nullptr);
        return;
    case DataType:
        put(PERDomainSlot::DataType, object);
        put(PERDomainSlot::UserDataType, nullptr);
        put(PERDomainSlot::DictType, nullptr);
        return;
    case Default:
        put(PERDomainSlot::Default, object);
        return;
    default:
        TPERBase::LinkObject(object, name, flags);
    }
}

void TPERDomain::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) return;
    using namespace PERObjectType;
    const auto clear = [this, object](int slot) {
        if (SameObject(PERSlotOf(FNotOwnedObjects.get(), slot).get(), object))
            PutPERSlot(FNotOwnedObjects.get(), slot, nullptr);
    };
    switch (object->GetObjectType()) {
    case ModelObjectType::ToDo:
        RemoveAll(FToDoItems.get(), object);
        return;
    case Attribute:
        RemoveAll(FAttributes.get(), object);
        return;
    case DictType:
        clear(PERDomainSlot::DictType);
        return;
    case UserDataType:
        clear(PERDomainSlot::UserDataType);
        return;
    case DataType:
        clear(PERDomainSlot::DataType);
        return;
    case Default:
        clear(PERDomainSlot::Default);
        return;
    default:
        TPERBase::DoRemoveObjectLink(object, name, flag);
    }
}

void TPERDomain::InitNewObject()
{
    TPERBase::InitNewObject();
    TakeModelDefaultType();
}

void TPERDomain::CopyAllProperties(IQuilBase* source)
{
    TPERBase::CopyAllProperties(source);
    PERCopyToDoItems(FToDoItems.get(), source);
}

void TPERDomain::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == PERObjectType::CheckConstraintDomain)
        FCheckConstraints->Add(object);
    else
        TPERBase::AddChildToList(object);
    if (const auto registry = com::Query<IObjectRegistry>(GetRoot())) registry->RegisterObject(object);
}

void TPERDomain::ConsolidateReferences()
{
    FCheckConstraintCounter =
        GetHighestNameSuffix(FCheckConstraints.get(), QStringLiteral("CheckConstraint"));
    TPERBase::ConsolidateReferences();
}

void TPERDomain::ClearReferenceLists()
{
    TPERBase::ClearReferenceLists();
    FAttributes->Clear();
}

void TPERDomain::RestoreBackLinks()
{
    TPERBase::RestoreBackLinks();
    for (const int slot : {PERDomainSlot::Default, PERDomainSlot::UserDataType, PERDomainSlot::DictType})
        if (const auto object = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), slot))
            object->LinkObject(Self(), QByteArrayLiteral("Domains"), 0);
}

bool TPERDomain::CheckValidity()
{
    const bool result = TPERBase::CheckValidity();
    // The types that lose also let the domain go from their lists.
    const auto drop = [this](int slot) {
        if (const auto object = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), slot)) {
            object->RemoveObjectLink(Self(), 0);
            PutPERSlot(FNotOwnedObjects.get(), slot, nullptr);
        }
    };
    if (GetDataType()) {
        drop(PERDomainSlot::DictType);
        drop(PERDomainSlot::UserDataType);
    } else if (GetUserDataType()) {
        drop(PERDomainSlot::DictType);
    }
    if (GetDictType()) {
        FDataTypeParam1.clear();
        FDataTypeParam2.clear();
    } else {
        ClearUnusedDataTypeParams();
    }
    return result;
}

void TPERDomain::SetLinkedObject(const QByteArray& propertyName, IQuilBase* object)
{
    if (object) {
        switch (object->GetObjectType()) {
        case PERObjectType::DictType:
            PutPERSlot(FNotOwnedObjects.get(), PERDomainSlot::DataType, nullptr);
            DropLink(PERDomainSlot::UserDataType);
            break;
        case PERObjectType::UserDataType:
            PutPERSlot(FNotOwnedObjects.get(), PERDomainSlot::DataType, nullptr);
            DropLink(PERDomainSlot::DictType);
            break;
        case PERObjectType::DataType:
            DropLink(PERDomainSlot::UserDataType);
            DropLink(PERDomainSlot::DictType);
            break;
        default:
            break;
        }
    }
    TPERBase::SetLinkedObject(propertyName, object);
}

// ---- script members ------------------------------------------------------------------------------

namespace {

void SetDomainDataType(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    FaceOf<IPERDomain>(object)->SetDataType(com::Query<IQuilBase>(ArgAs<IPERDataType>(value)).get());
}

} // namespace

void TPERDomainFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Domain"));
    r.Function("GetDataTypeAsText", "{CAFFA905-7A9D-4C67-BC8F-903BCEDF8051}",
               &PERCarrierTypeAsText<IPERDomain, &IPERDomain::GetDataTypeAsText>)
        .Param("Generator", Dispatch);
    r.Function("GetCheckConstraintsResolved", "{542FA5CD-0EFC-4283-90B2-D087408732CD}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = DispatchOf(FaceOf<IPERDomain>(call.Object)->GetCheckConstraints());
               });
    r.Property("DataTypeParam1", "{4232380A-F2B5-44FB-8A4D-07EBE2A03D36}", WideString,
               &GetText<IPERDomain, &IPERDomain::GetDataTypeParam1>,
               &SetText<IPERDomain, &IPERDomain::SetDataTypeParam1>)
        .Caption("1st Parameter of Data Type")
        .Attributes({1, 43, 50});
    r.Property("DataTypeParam2", "{6C38494D-BDA6-49D2-B25E-49E20474E9F4}", WideString,
               &GetText<IPERDomain, &IPERDomain::GetDataTypeParam2>,
               &SetText<IPERDomain, &IPERDomain::SetDataTypeParam2>)
        .Caption("2nd Parameter of Data Type")
        .Attributes({1, 43, 50});
    r.Property("DefaultValue", "{941C46D6-B5CA-44EF-AEAA-662A1053E56F}", WideString,
               &GetText<IPERDomain, &IPERDomain::GetDefaultValue>,
               &SetText<IPERDomain, &IPERDomain::SetDefaultValue>)
        .Caption("Default Value")
        .Attributes({1, 43});
    r.Property("Caption", "{50CA62C3-9BA1-4D9C-99DD-1E6E07B4F2FA}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    r.Property("DefaultValueAsText", "{7E21C005-A658-44FB-8C89-A3989F42CE14}", WideString,
               &GetText<IPERDomain, &IPERDomain::GetDefaultValueAsText>)
        .Caption("Default Value as Text")
        .ReadOnly();
    // The scripts, the comments and the switch keep their stored codes (the scripts their SQL-text
    // code too): without them the files would lose the values.
    RegisterScriptTextOverride(r, "AfterScript", "{11F7AB04-1D6A-4E79-8E31-DA3573C72817}", "After Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "BeforeScript", "{88F720FD-B8E0-4860-96E2-D7ED6861B42F}", "Before Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "Comments", "{63EF32BA-26A0-4A8D-9B26-8A383BB4D69A}", "Comments", {1});
    RegisterGenerateCodeOverride(r, "{9867CE7D-F7A7-4BC8-8B0C-2AF48E370BA7}", "Generate Code");
    r.Property("DictType", "{637ECFD8-4D0C-486A-A509-04843FDE10E1}", Dispatch,
               &PERGetCarrierRef<IPERDomain, IPERDictType, &IPERDomain::GetDictType>,
               &PERSetCarrierRef<IPERDomain, IPERDictType, &IPERDomain::SetDictType>)
        .Caption("Dictionary Type")
        .ReadOnly()
        .Attributes({1, 4, 23, 33, 37})
        .AllowedFactories({"TPERDictTypeFactory"});
    r.Property("DataType", "{C7CA2AC2-2F91-47A8-9A72-021A44DCAA2C}", Dispatch,
               &PERGetCarrierRef<IPERDomain, IPERDataType, &IPERDomain::GetDataType>, &SetDomainDataType)
        .Caption("Data Type")
        .ReadOnly()
        .Attributes({1, 4, 23, 33, 37, 50, 51})
        .AllowedFactories({"TPERDataTypeFactory"});
    r.Property("UserDataType", "{06FF2CD0-8E3E-4EB4-9173-C9737DB2B23E}", Dispatch,
               &PERGetCarrierRef<IPERDomain, IPERUserDataType, &IPERDomain::GetUserDataType>,
               &PERSetCarrierRef<IPERDomain, IPERUserDataType, &IPERDomain::SetUserDataType>)
        .Caption("User Data Type")
        .ReadOnly()
        .Attributes({1, 4, 23, 33, 37})
        .AllowedFactories({"TPERUserDataTypeFactory"});
    r.Property("Attributes", "{FDE9C52B-FE35-4078-8932-19FDF2973662}", Dispatch,
               &GetList<IPERDomain, &IPERDomain::GetAttributes>)
        .Caption("Attributes")
        .Attributes({1, 2, 4, 41});
    r.Property("Default", "{467FB7FC-1330-4645-BA3D-870D4C6E1DAA}", Dispatch,
               &PERGetCarrierRef<IPERDomain, IPERDefault, &IPERDomain::GetDefault>,
               &PERSetCarrierRef<IPERDomain, IPERDefault, &IPERDomain::SetDefault>)
        .Caption("Default")
        .Attributes({1, 4, 23, 33, 37})
        .AllowedFactories({"TPERDefaultFactory"});
    r.Property("CheckConstraints", "{EE47FF38-FD58-4979-8468-941CAA193F6E}", Dispatch,
               &GetList<IPERDomain, &IPERDomain::GetCheckConstraints>)
        .Caption("Check Constraints")
        .ReadOnly()
        .Attributes({1, 2, 32, 43})
        .AllowedFactories({"TPERCHeckConstraintDomainFactory"});
    r.Property("ToDoItems", "{75892A74-D22E-4FD5-9FE8-ED4AF70800FB}", Dispatch,
               &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>)
        .Caption("To Do")
        .Attributes({1, 2, 4, 23})
        .AllowedFactories({"TToDoFactory"});
}

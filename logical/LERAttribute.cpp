#include "logical/LERAttribute.h"

#include "core/QuilList.h"
#include "logical/LERDataType.h"
#include "logical/LERMembers.h"
#include "logical/LERRuleItem.h"
#include "model/Model.h"
#include "model/RootBase.h"
#include "model/validvalues/ValidValueClasses.h"
#include "model/validvalues/ValidValueIntf.h"
#include "platform/com/Guid.h"

using namespace lermembers;

namespace {

// The data type whose NULL valid values are rebuilt after loading.
constexpr GUID kRebuiltDataTypeId = com::Guid("{587F9111-78D2-428B-877B-C83D807313FD}");

bool IsValidValuesType(std::int32_t objectType)
{
    return objectType >= ValidValueObjectType::ValuesInt && objectType <= ValidValueObjectType::ValuesNULL;
}

// The owner as an entity; nil when the attribute has none (a working copy, a transfer copy).
com::Ptr<ILEREntity> EntityOf(IQuilBase* attribute)
{
    return com::Query<ILEREntity>(attribute->GetOwner());
}

TLERAttribute* AttributeOf(TQuilAO* object)
{
    return &CheckedCast<TLERAttribute>(object);
}

} // namespace

std::int32_t ValidValuesTypeFor(ILERDataType* dataType)
{
    if (!dataType) return ValidValueObjectType::ValuesNULL;
    const QString name = dataType->GetName();
    if (name == QLatin1String("Bigint") || name == QLatin1String("Byte") || name == QLatin1String("Integer"))
        return ValidValueObjectType::ValuesInt;
    if (name == QLatin1String("Float(%p1)")) return ValidValueObjectType::ValuesFloat;
    if (name == QLatin1String("VarChar") || name == QLatin1String("VarChar(%p1)") ||
        name == QLatin1String("Character(%p1)"))
        return ValidValueObjectType::ValuesWStr;
    return ValidValueObjectType::ValuesNULL;
}

TLERAttribute::TLERAttribute(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLERBase2(owner, scriptClassName)
{
    FRuleItems = NewLERList(FOwnedLists.get(), QStringLiteral("RuleItems"));
    FUniqueIdentifierItems = NewLERList(FNotOwnedLists.get(), QStringLiteral("UniqueIdentifierItems"));
    FRelationPKItems = NewLERList(FNotOwnedLists.get(), QStringLiteral("RelationPKItems"));
    FDiscriminators = NewLERList(FNotOwnedLists.get(), QStringLiteral("Discriminators"));
    for (int i = 0; i < 3; ++i)
        FNotOwnedObjects->Add(nullptr);
    FOwnedObjects->Add(nullptr);
}

void* TLERAttribute::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILERAttribute, ILERDataTypeOwner, IDataTypeParams, ICopyExtended,
                                     IDataTypeParamByIndex>(this, iid))
        return p;
    return TLERBase2::GetInterface(iid);
}

// ---- children and links -----------------------------------------------------------------------------

com::Ptr<IQuilBase> TLERAttribute::CreateNewObjectByFactory(std::int32_t objectType,
                                                            const QByteArray& factoryName, bool temp,
                                                            bool init)
{
    if (IsValidValuesType(objectType))
        return CreateObjectOfClass(*ValidValueObjectClass(objectType), temp, init, factoryName);
    if (objectType == LERObjectType::RuleItem)
        return CreateObjectOfClass(BaseClassOf<TLERRuleItem>(), temp, init, factoryName);
    // The values' own children (value items) are made by the valid values.
    const auto values = com::Query<IQuilBase>(GetValidValues());
    return values ? values->CreateNewObjectByFactory(objectType, factoryName, temp, init) : nullptr;
}

void TLERAttribute::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    const std::int32_t type = object->GetObjectType();
    if (IsValidValuesType(type))
        PutSlot(FOwnedObjects.get(), 0, object);
    else if (type == LERObjectType::Inheritance)
        FDiscriminators->Add(object);
    else if (type == LERObjectType::RuleItem)
        FRuleItems->Add(object);
    else
        TLERBase2::AddChildToList(object);
    RegisterInModel(object);
}

void TLERAttribute::RemoveOwnedObject(IQuilBase* object)
{
    const auto values = com::Query<IQuilBase>(GetValidValues());
    if (object && values && values->GetId() == object->GetId()) PutSlot(FOwnedObjects.get(), 0, nullptr);
    TLERBase2::RemoveOwnedObject(object);
}

void TLERAttribute::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    BeforeChange(2);
    if (!object) return;
    switch (object->GetObjectType()) {
    case LERObjectType::DataType:
        SetDataType(com::Query<ILERDataType>(object).get());
        break;
    case LERObjectType::Inheritance:
        FDiscriminators->Add(object);
        break;
    case LERObjectType::Domain:
        SetDomain(com::Query<ILERDomain>(object).get());
        break;
    case LERObjectType::Default:
        SetDefault(com::Query<ILERDefault>(object).get());
        break;
    case LERObjectType::UniqueIdentifierItem:
        FUniqueIdentifierItems->Add(object);
        break;
    default:
        TLERBase2::LinkObject(object, name, flags);
        break;
    }
}

void TLERAttribute::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object) return;
    switch (object->GetObjectType()) {
    case LERObjectType::DataType:
        PutSlot(FNotOwnedObjects.get(), LERAttributeSlot::DataType, nullptr);
        break;
    case LERObjectType::Inheritance:
        FDiscriminators->Remove(object);
        break;
    case LERObjectType::Domain: {
        PutSlot(FNotOwnedObjects.get(), LERAttributeSlot::Domain, nullptr);
        if (GetDataType() || !GetRoot()) break;
        const auto model = LERModelOf(this);
        const auto dataType = model ? model->GetDefaultDataType() : nullptr;
        SetDataType(dataType.get());
        UpdateValidValues(dataType.get());
        break;
    }
    case LERObjectType::Default:
        PutSlot(FNotOwnedObjects.get(), LERAttributeSlot::Default, nullptr);
        break;
    case LERObjectType::UniqueIdentifierItem:
        FUniqueIdentifierItems->Remove(object);
        break;
    default:
        TLERBase2::DoRemoveObjectLink(object, name, flag);
        break;
    }
}

// ---- lifecycle --------------------------------------------------------------------------------------

void TLERAttribute::InitNewObject()
{
    TLERBase2::InitNewObject();
    const auto nullValues = CreateObjectOfClass(*ValidValueObjectClass(ValidValueObjectType::ValuesNULL),
                                                FTempObj, true, QByteArray());
    PutSlot(FOwnedObjects.get(), 0, nullValues.get());
    nullValues->BeforeChange(1);
    const auto model = LERModelOf(this);
    const auto dataType = model ? model->GetDefaultDataType() : nullptr;
    SetDataType(dataType.get());
    UpdateValidValues(dataType.get());
}

void TLERAttribute::ApplyDefaultValues()
{
    FMandatory = false;
    TLERBase2::ApplyDefaultValues();
}

void TLERAttribute::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const bool byEntity = sender && sender->GetObjectType() == LERObjectType::Entity;
    const auto history = CanRecordHistory() ? HistoryOf(this) : nullptr;
    // Removed on its own, the attribute is one undo step with everything its removal changes.
    InUndoStep(history.get(), FBaseId, [&] {
        if (history && byEntity) {
            BeforeChange(3);
            if (const auto entity = EntityOf(this)) {
                const auto keys = entity->GetUniqueIdentifiers();
                for (int i = keys->GetCount() - 1; i >= 0; --i)
                    if (const auto key = com::Query<IQuilBase>(keys->Get(i))) key->BeforeChange(2);
            }
        }
        TLERBase2::Remove(sender);
    });
}

void TLERAttribute::AssignProperties(IQuilBase* source)
{
    TLERBase2::AssignProperties(source);
    auto* from = dynamic_cast<TLERAttribute*>(source ? source->AsObject() : nullptr);
    if (!from) return;
    for (int slot : {LERAttributeSlot::DataType, LERAttributeSlot::Default, LERAttributeSlot::Domain})
        PutSlot(FNotOwnedObjects.get(), slot, SlotOf(from->FNotOwnedObjects.get(), slot).get());
}

void TLERAttribute::CopyAllProperties(IQuilBase* source)
{
    TLERBase2::CopyAllProperties(source);
    const auto from = com::Query<ILERAttribute>(source);
    if (!from) return;
    PutSlot(FNotOwnedObjects.get(), LERAttributeSlot::Domain, from->GetDomain().get());
    RefillList(FDiscriminators.get(), from->GetDiscriminators().get());
}

void TLERAttribute::ConsolidateReferences()
{
    TLERBase2::ConsolidateReferences();
    const auto dataType = GetDataType();
    const auto values = com::Query<IQuilBase>(GetValidValues());
    if (dataType && dataType->GetId() == kRebuiltDataTypeId && values &&
        values->GetObjectType() == ValidValueObjectType::ValuesNULL)
        UpdateValidValuesForOwnDataType();
}

bool TLERAttribute::CheckValidity()
{
    const bool valid = TLERBase2::CheckValidity();
    if (GetDataType()) PutSlot(FNotOwnedObjects.get(), LERAttributeSlot::Domain, nullptr);
    if (const auto domain = GetDomain()) {
        const auto attributes = domain->GetAttributes();
        if (attributes && attributes->IndexOfId(FBaseId) < 0) attributes->Add(Self());
    }
    return valid;
}

// ---- references ---------------------------------------------------------------------------------------

com::Ptr<ILERDataType> TLERAttribute::GetDataType()
{
    return com::Query<ILERDataType>(SlotOf(FNotOwnedObjects.get(), LERAttributeSlot::DataType));
}

void TLERAttribute::SetDataType(ILERDataType* dataType)
{
    PutSlot(FNotOwnedObjects.get(), LERAttributeSlot::DataType, dataType);
    if (dataType) PutSlot(FNotOwnedObjects.get(), LERAttributeSlot::Domain, nullptr);
}

com::Ptr<ILERDefault> TLERAttribute::GetDefault()
{
    return com::Query<ILERDefault>(SlotOf(FNotOwnedObjects.get(), LERAttributeSlot::Default));
}

void TLERAttribute::SetDefault(ILERDefault* value)
{
    PutSlot(FNotOwnedObjects.get(), LERAttributeSlot::Default, value);
    if (value) PutSlot(FNotOwnedObjects.get(), LERAttributeSlot::Domain, nullptr);
}

com::Ptr<ILERDomain> TLERAttribute::GetDomain()
{
    return com::Query<ILERDomain>(SlotOf(FNotOwnedObjects.get(), LERAttributeSlot::Domain));
}

void TLERAttribute::SetDomain(ILERDomain* domain)
{
    PutSlot(FNotOwnedObjects.get(), LERAttributeSlot::Domain, domain);
}

com::Ptr<ILERDataType> TLERAttribute::GetEffectiveDataType()
{
    if (const auto domain = GetDomain()) return domain->GetDataType();
    return GetDataType();
}

com::Ptr<ILERDefault> TLERAttribute::GetEffectiveDefault()
{
    if (const auto domain = GetDomain()) return domain->GetDefault();
    return GetDefault();
}

com::Ptr<IValidValues> TLERAttribute::GetValidValues()
{
    return com::Query<IValidValues>(SlotOf(FOwnedObjects.get(), 0));
}

void TLERAttribute::SetValidValues(IValidValues* values)
{
    if (FOwnedObjects->GetCount() > 0) PutSlot(FOwnedObjects.get(), 0, values);
}

void TLERAttribute::SetUniqueIdentifierItems(IQuilList* list)
{
    // The list object itself takes the place of the old one among the not-owned lists.
    const auto lists = com::Query<IInterfaceList>(FNotOwnedLists);
    const int index = lists->IndexOf(FUniqueIdentifierItems.get());
    FUniqueIdentifierItems = list;
    if (index >= 0) lists->Put(index, list);
}

void TLERAttribute::SetDiscriminators(IQuilList* list)
{
    const auto lists = com::Query<IInterfaceList>(FNotOwnedLists);
    const int index = lists->IndexOf(FDiscriminators.get());
    FDiscriminators = list;
    if (index >= 0) lists->Put(index, list);
}

void TLERAttribute::UpdateValidValues(ILERDataType* dataType)
{
    const TBaseClass* cls = ValidValueObjectClass(ValidValuesTypeFor(dataType));
    const auto old = GetValidValues();
    if (old && old->GetClassType() == cls) return;
    const bool temp = FTempObj || !GetRoot();
    // Filing the new values (AddChildToList) puts them into the slot already.
    const auto values = CreateObjectOfClass(*cls, temp, true, QByteArray());
    if (const auto oldObject = com::Query<IQuilBase>(old)) oldObject->Delete();
    PutSlot(FOwnedObjects.get(), 0, values.get());
    values->BeforeChange(1);
}

bool TLERAttribute::IsInPrimaryIdentifier()
{
    const auto entity = EntityOf(this);
    const auto primary = entity ? entity->GetPrimaryIdentifier() : nullptr;
    if (!primary) return false;
    for (int i = 0; i < FUniqueIdentifierItems->GetCount(); ++i) {
        const auto item = com::Query<IQuilBase>(FUniqueIdentifierItems->Get(i));
        const auto key = item ? item->GetOwner() : nullptr;
        if (key && key->GetId() == primary->GetId()) return true;
    }
    return false;
}

QString TLERAttribute::GetDataTypeAsText(std::int32_t index)
{
    if (const auto dataType = GetDataType()) return dataType->GetDataTypeAsText(this, index);
    if (const auto domain = GetDomain()) return domain->GetDataTypeAsText(index);
    return QStringLiteral("error");
}

bool TLERAttribute::ChangeDataType(IQuilBase* object)
{
    if (!object) return false;
    if (object->GetObjectType() == LERObjectType::DataType) {
        SetDataType(com::Query<ILERDataType>(object).get());
        UpdateValidValuesForOwnDataType();
        return true;
    }
    if (object->GetObjectType() == LERObjectType::Domain) {
        SetDomain(com::Query<ILERDomain>(object).get());
        PutSlot(FNotOwnedObjects.get(), LERAttributeSlot::DataType, nullptr);
        object->LinkObject(Self(), QByteArray(), 0);
        return true;
    }
    return false;
}

bool TLERAttribute::ChangeDataTypeByName(const QString& name)
{
    const auto model = LERModelOf(this);
    const auto source = model ? model->GetDataTypeSource() : nullptr;
    const auto dataTypes = source ? source->GetDataTypes() : nullptr;
    const int index = dataTypes ? dataTypes->IndexOfName(name) : -1;
    if (index < 0) return false;
    return ChangeDataType(com::Query<IQuilBase>(dataTypes->Get(index)).get());
}

com::Ptr<IQuilBase> TLERAttribute::GetDataTypeObject()
{
    if (const auto dataType = GetDataType()) return dataType;
    const auto owner = com::Query<ILERDataTypeOwner>(GetDomain());
    return owner ? owner->GetDataTypeObject() : nullptr;
}

QString TLERAttribute::GetEffectiveDataTypeParam1()
{
    if (GetDataType()) return FDataTypeParam1;
    if (const auto domain = GetDomain()) return domain->GetDataTypeParam1();
    return QString();
}

QString TLERAttribute::GetEffectiveDataTypeParam2()
{
    if (GetDataType()) return FDataTypeParam2;
    if (const auto domain = GetDomain()) return domain->GetDataTypeParam2();
    return QString();
}

void TLERAttribute::GetDataTypeParam(std::int32_t index, QString& text)
{
    if (index == 0) text = FDataTypeParam1;
    if (index == 1) text = FDataTypeParam2;
}

// ---- copying ----------------------------------------------------------------------------------------

void TLERAttribute::AfterCopy(IQuilBase* original, IQuilBase*, ICopyManager*)
{
    const auto entity = EntityOf(this);
    if (!original || !entity) return;
    SetName(MakeUniqueNameExcept(original->GetName(), entity->GetAttributes().get(), FBaseId));
    const auto caption = com::Query<ICaptionSupport>(original);
    StoreCaption(this, FCaption,
                 CaptionWithNameNumber(GetName(), caption ? caption->GetCaption() : QString()), false);
}

// ---- script members ---------------------------------------------------------------------------------

namespace {

using TAttributeText = QString (TLERAttribute::*)();
using TAttributeSetText = void (TLERAttribute::*)(const QString&);

template <TAttributeText Get> void GetAttributeText(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue((AttributeOf(object)->*Get)());
}

template <TAttributeSetText Set>
void SetAttributeText(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (AttributeOf(object)->*Set)(QuilAOVariantText(value));
}

void ChangeDataTypeResult(TLERAttribute* attribute, IQuilBase* object, QuilAOVariant& result)
{
    result = QuilAOBooleanValue(attribute->ChangeDataType(object));
}

} // namespace

void TLERAttributeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Attribute"));
    r.Function("ChangeDataType", "{D332EA8C-BFE4-42FF-963B-5E4923C9F458}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   ChangeDataTypeResult(AttributeOf(call.Object), ArgAs<IQuilBase>(call.Params[0]).get(),
                                        result);
               })
        .Param("NewDT", Dispatch);
    r.Function("ChangeDataType", "{1EDA7713-964F-4F95-BDAA-962A5AF789B5}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOBooleanValue(
                       AttributeOf(call.Object)->ChangeDataTypeByName(QuilAOVariantText(call.Params[0])));
               })
        .Param("NewDTName", WideString);
    r.Procedure("SetValidValuesByDataType", "{F060A29F-4F33-4363-9208-3B7211BB9F2E}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    AttributeOf(call.Object)->UpdateValidValuesForOwnDataType();
                });
    r.Procedure("SetValidValuesByDataType", "{746AA01E-86A8-4A78-BB4D-86730A5EE9CF}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    AttributeOf(call.Object)->UpdateValidValues(ArgAs<ILERDataType>(call.Params[0]).get());
                })
        .Param("ADataType", Dispatch);
    RegisterCaption(r, "{A8EF0FF0-DCC7-42A9-A1E5-6E9D75968E14}");
    r.Property("Mandatory", "{E302353E-031B-487C-A2E0-1E5B3207F95E}", Boolean,
               &BoolGetter<ILERAttribute, &ILERAttribute::GetMandatory>,
               &BoolSetter<ILERAttribute, &ILERAttribute::SetMandatory>)
        .Caption("Mandatory")
        .Attributes({cp_store, cp_editable})
        .DefaultText("False");
    r.Property("Description", "{D2D17F78-7C56-4B8E-A488-1D2BCC9A7B1E}", WideString,
               &GetAttributeText<&TLERAttribute::GetDescription>,
               &SetAttributeText<&TLERAttribute::SetDescription>)
        .Caption("Description")
        .Attributes({cp_store, cp_editable, cp_ResolveAV});
    r.Property("DataTypeParam1", "{49A6AF63-09C2-4E46-B1C0-6E0115E2B84F}", WideString,
               &GetAttributeText<&TLERAttribute::GetDataTypeParam1>,
               &SetAttributeText<&TLERAttribute::SetDataTypeParam1>)
        .Caption("Data Type Param1")
        .Attributes({cp_store, cp_Feature, cp_NoDefaultValue});
    r.Property("DataTypeParam2", "{AAB4E8EE-15BD-4444-8A02-D8C0FECD2E56}", WideString,
               &GetAttributeText<&TLERAttribute::GetDataTypeParam2>,
               &SetAttributeText<&TLERAttribute::SetDataTypeParam2>)
        .Caption("Data Type Param2")
        .Attributes({cp_store, cp_Feature, cp_NoDefaultValue});
    r.Property("PropagateName", "{0E2347EF-A304-42E0-88DA-2964123BE2FC}", WideString,
               &GetAttributeText<&TLERAttribute::GetPropagateName>,
               &SetAttributeText<&TLERAttribute::SetPropagateName>)
        .Caption("Propagate Name")
        .Attributes({cp_store, cp_editable});
    r.Property(
         "DataType", "{A3E5A222-B26D-4EFB-A44E-7930CEBC4B1D}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(AttributeOf(object)->GetDataType());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             AttributeOf(object)->SetDataType(ArgAs<ILERDataType>(value).get());
         })
        .Caption("Data Type")
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned, cp_ComparatorAtomic,
                     cp_NoOwnedAlwaysVisibleInConvertor})
        .AllowedFactories({"TLERDataTypeFactory"});
    r.Property(
         "Default", "{4FEA94DB-3511-47BA-A7CC-203448527024}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(AttributeOf(object)->GetDefault());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             AttributeOf(object)->SetDefault(ArgAs<ILERDefault>(value).get());
         })
        .Caption("Default Value")
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned, cp_ComparatorAtomic})
        .AllowedFactories({"TLERDefaultFactory"});
    r.Property(
         "Domain", "{DC0C02DD-5957-4FCD-AE03-5EAEF36F9C0D}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(AttributeOf(object)->GetDomain());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             AttributeOf(object)->SetDomain(ArgAs<ILERDomain>(value).get());
         })
        .Caption("Domain")
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned, cp_ComparatorAtomic})
        .AllowedFactories({"TLERDomainFactory"});
    r.Property("RuleItems", "{62970096-B120-4235-A38F-A1D28720A642}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(AttributeOf(object)->GetRuleItems());
               })
        .Caption("Rules")
        .Attributes({cp_store, cp_list})
        .AllowedFactories({"TLERRuleItemFactory"});
    r.Property(
         "UniqueIdentifierItems", "{142D79D2-51C2-4AC7-B2AF-21826E2F6223}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(AttributeOf(object)->GetUniqueIdentifierItems());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             AttributeOf(object)->SetUniqueIdentifierItems(ListArg(value).get());
         })
        .Caption("Unique Identifier Items")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_editable, cp_LinkOnly, cp_CopyAutoFindInside})
        .AllowedFactories({"TLERUniqueIdentifierItemFactory"});
    r.Property(
         "ValidValues", "{E4C1C456-EC67-49D4-B388-4EB3C0867A05}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(AttributeOf(object)->GetValidValues());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             AttributeOf(object)->SetValidValues(ArgAs<IValidValues>(value).get());
         })
        .Caption("Valid Values")
        .ReadOnly()
        .Attributes(
            {cp_store, cp_editable, cp_NotForCompare, cp_Feature, cp_NotMacroSupport, cp_NoDefaultValue})
        .AllowedFactories({"TValidValuesFloatFactory", "TValidValuesIntFactory", "TValidValuesWStrFactory"});
}

#include "logical/LERDomain.h"

#include "logical/LERMembers.h"
#include "logical/LERRuleItem.h"

using namespace lermembers;

namespace {

constexpr int kDataTypeSlot = 0;
constexpr int kDefaultSlot = 1;

TLERDomain* DomainOf(TQuilAO* object)
{
    return &CheckedCast<TLERDomain>(object);
}

} // namespace

TLERDomain::TLERDomain(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLERBase2(owner, scriptClassName)
{
    FAttributes = NewLERList(FNotOwnedLists.get(), QStringLiteral("Attributes"));
    FToDoItems = NewLERList(FNotOwnedLists.get(), QStringLiteral("ToDoItems"));
    FDomainRuleItems = NewLERList(FOwnedLists.get(), QStringLiteral("DomainRuleItems"));
    FNotOwnedObjects->Add(nullptr);
    FNotOwnedObjects->Add(nullptr);
}

void* TLERDomain::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILERDomain, ILERDataTypeOwner, IDataTypeParams, IDataTypeParamByIndex,
                                     IToDoItemsHolder>(this, iid))
        return p;
    return TLERBase2::GetInterface(iid);
}

com::Ptr<IQuilBase> TLERDomain::CreateNewObjectByFactory(std::int32_t objectType,
                                                         const QByteArray& factoryName, bool temp, bool init)
{
    if (objectType != LERObjectType::DomainRuleItem) RaiseCannotCreateInternal(objectType);
    return CreateObjectOfClass(BaseClassOf<TLERDomainRuleItem>(), temp, init, factoryName);
}

void TLERDomain::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (object->GetObjectType() == LERObjectType::DomainRuleItem)
        FDomainRuleItems->Add(object);
    else
        TLERBase2::AddChildToList(object);
    RegisterInModel(object);
}

void TLERDomain::RemoveOwnedObject(IQuilBase* object)
{
    if (object && object->GetObjectType() == LERObjectType::DomainRuleItem) {
        FDomainRuleItems->Remove(object);
        return;
    }
    TLERBase2::RemoveOwnedObject(object);
}

void TLERDomain::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    BeforeChange(2);
    if (!object || FileByType(object, LinkedLists(), true)) return;
    if (object->GetObjectType() == LERObjectType::DataType)
        SetDataType(com::Query<ILERDataType>(object).get());
    else if (object->GetObjectType() == LERObjectType::Default)
        SetDefault(com::Query<ILERDefault>(object).get());
    else
        TLERBase2::LinkObject(object, name, flags);
}

void TLERDomain::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (!object || FileByType(object, LinkedLists(), false)) return;
    if (object->GetObjectType() == LERObjectType::Default)
        SetDefault(nullptr);
    else
        TLERBase2::DoRemoveObjectLink(object, name, flag);
}

std::vector<TTypedList> TLERDomain::LinkedLists()
{
    return {{kToDoObjectType, FToDoItems.get()},
            {LERObjectType::Attribute, FAttributes.get()},
            {LERObjectType::DomainRuleItem, FDomainRuleItems.get()}};
}

void TLERDomain::InitNewObject()
{
    TLERBase2::InitNewObject();
    if (const auto model = LERModelOf(this)) SetDataType(model->GetDefaultDataType().get());
}

void TLERDomain::AssignProperties(IQuilBase* source)
{
    TLERBase2::AssignProperties(source);
    auto* from = dynamic_cast<TLERDomain*>(source ? source->AsObject() : nullptr);
    if (!from) return;
    for (int slot : {kDataTypeSlot, kDefaultSlot})
        PutSlot(FNotOwnedObjects.get(), slot, SlotOf(from->FNotOwnedObjects.get(), slot).get());
}

void TLERDomain::CopyAllProperties(IQuilBase* source)
{
    TLERBase2::CopyAllProperties(source);
    const auto from = com::Query<ILERDomain>(source);
    const auto toDo = com::Query<IToDoItemsHolder>(source);
    if (!from || !toDo) return;
    RefillList(FToDoItems.get(), toDo->GetToDoItems().get());
    RefillList(FAttributes.get(), from->GetAttributes().get());
}

void TLERDomain::AfterLoadOwned()
{
    TLERBase2::AfterLoadOwned();
    if (const auto value = com::Query<IQuilBase>(GetDefault())) LinkBothWays(value.get(), Self());
    if (const auto dataType = com::Query<IQuilBase>(GetDataType())) LinkBothWays(dataType.get(), Self());
    for (int i = 0; i < FDomainRuleItems->GetCount(); ++i)
        if (const auto item = com::Query<IQuilBase>(FDomainRuleItems->Get(i)))
            item->LinkObject(Self(), QByteArray(), 0);
}

void TLERDomain::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto history = CanRecordHistory() ? HistoryOf(this) : nullptr;
    InUndoStep(history.get(), FBaseId, [&] { TLERBase2::Remove(sender); });
}

com::Ptr<ILERDataType> TLERDomain::GetDataType()
{
    return com::Query<ILERDataType>(SlotOf(FNotOwnedObjects.get(), kDataTypeSlot));
}

void TLERDomain::SetDataType(ILERDataType* dataType)
{
    PutSlot(FNotOwnedObjects.get(), kDataTypeSlot, dataType);
}

com::Ptr<ILERDefault> TLERDomain::GetDefault()
{
    return com::Query<ILERDefault>(SlotOf(FNotOwnedObjects.get(), kDefaultSlot));
}

void TLERDomain::SetDefault(ILERDefault* value)
{
    PutSlot(FNotOwnedObjects.get(), kDefaultSlot, value);
}

QString TLERDomain::GetDataTypeAsText(std::int32_t index)
{
    const auto dataType = GetDataType();
    return dataType ? dataType->GetDataTypeAsText(this, index) : QStringLiteral("error");
}

void TLERDomain::GetDataTypeParam(std::int32_t index, QString& text)
{
    if (index == 0) text = FDataTypeParam1;
    if (index == 1) text = FDataTypeParam2;
}

void TLERDomainFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Domain"));
    RegisterCaption(r, "{5256E960-D422-4D88-8F24-50DDC60DBB55}");
    r.Property(
         "DataTypeParam1", "{93321785-C3FE-459C-A93F-524999F1E52E}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(DomainOf(object)->GetDataTypeParam1());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             DomainOf(object)->SetDataTypeParam1(QuilAOVariantText(value));
         })
        .Caption("Data Type Param1")
        .Attributes({cp_store, cp_Feature, cp_NoDefaultValue});
    r.Property(
         "DataTypeParam2", "{74367407-96D2-467E-AD4C-347C18587949}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(DomainOf(object)->GetDataTypeParam2());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             DomainOf(object)->SetDataTypeParam2(QuilAOVariantText(value));
         })
        .Caption("Data Type Param2")
        .Attributes({cp_store, cp_Feature, cp_NoDefaultValue});
    RegisterOnlyLogicalOverride(r, "{C2D973BC-FF51-4DB1-945E-77152462387C}");
    r.Property(
         "DataType", "{1545A6BB-54A5-4DF3-950D-E7A72D58C96D}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(DomainOf(object)->GetDataType());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             DomainOf(object)->SetDataType(ArgAs<ILERDataType>(value).get());
         })
        .Caption("Data Type")
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned, cp_ComparatorAtomic,
                     cp_NoOwnedAlwaysVisibleInConvertor})
        .AllowedFactories({"TLERDataTypeFactory"});
    r.Property(
         "Default", "{B181AE5C-DBF1-4BFC-AE7D-01D150D0BA1C}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(DomainOf(object)->GetDefault());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             DomainOf(object)->SetDefault(ArgAs<ILERDefault>(value).get());
         })
        .Caption("Default Value")
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned, cp_ComparatorAtomic})
        .AllowedFactories({"TLERDEFaultFactory"});
    RegisterToDoItems(r, "{FB32BC13-1B9C-4176-B095-C0C80199266C}", "TToDoFactory");
    r.Property("DomainRuleItems", "{B28A7519-9CA0-4383-A64F-B23584927EB5}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(DomainOf(object)->GetDomainRuleItems());
               })
        .Caption("Rules")
        .Attributes({cp_store, cp_list})
        .AllowedFactories({"TLERDomainRuleItemFactory"});
    r.Property("Attributes", "{E197FE36-333D-4C98-99B1-232C5DA700E2}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(DomainOf(object)->GetAttributes());
               })
        .Caption("Attributes")
        .Attributes({cp_store, cp_list, cp_LinkOnly, cp_NoCheckDupl});
}

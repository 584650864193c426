#include "packages/items/DefaultValue.h"

#include "core/BaseList.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"

namespace {

TDefaultValue* DefaultValueOf(TQuilAO* object)
{
    return dynamic_cast<TDefaultValue*>(object);
}

TDefaultValuesContainer* ContainerOf(TQuilAO* object)
{
    return dynamic_cast<TDefaultValuesContainer*>(object);
}

} // namespace

// ---- members -----------------------------------------------------------------------------------

void TDefaultValuesContainerFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("DefaultValues", "{E8236AB1-20B1-4041-BEC3-1B6D0762939A}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValue(
                       com::Query<IDispatch>(ContainerOf(object)->GetDefaultValues()).get());
               })
        .Caption("Default Property Values")
        .Attributes({1, 2})
        .ReadOnly();
}

void TDefaultValueFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "DefaultValue", "{5AC0A313-CF25-4ECA-B3FE-3403D0E59115}", QuilAOType::Variant,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOVariant();
             VariantToQuilAOVariant(DefaultValueOf(object)->GetValue(), value);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             VARIANT variant;
             QuilAOVariantToVariant(value, variant);
             DefaultValueOf(object)->SetValue(variant);
         })
        .Attributes({1});
}

// ---- the value -----------------------------------------------------------------------------------

void* TDefaultValue::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IDefaultValue>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

void TDefaultValue::CopyAllProperties(IQuilBase* source)
{
    TBase::CopyAllProperties(source);
    if (const auto value = com::Query<IDefaultValue>(source)) FValue = value->GetValue();
}

// ---- the container -------------------------------------------------------------------------------

TDefaultValuesContainer::TDefaultValuesContainer(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPackageLoadableItem(owner, scriptClassName), FDefaultValues(Create<TBaseList>())
{
    FDefaultValues->SetName(QStringLiteral("DefaultValues"));
    FOwnedLists->Add(static_cast<IQuilList*>(FDefaultValues.get()));
}

void* TDefaultValuesContainer::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICopyExtended, IDefaultValuesContainer>(this, iid)) return p;
    return TPackageLoadableItem::GetInterface(iid);
}

com::Ptr<IQuilList> TDefaultValuesContainer::GetDefaultValues()
{
    return com::Ptr<IQuilList>(FDefaultValues.get());
}

bool TDefaultValuesContainer::CanBeCopied()
{
    if (com::Query<IPackage>(FOwner)) Load();
    return IsLoaded();
}

com::Ptr<IQuilBase> TDefaultValuesContainer::CreateNewObjectByFactory(std::int32_t objectType,
                                                                      const QByteArray& factoryName,
                                                                      bool temp, bool init)
{
    if (objectType == PackageObjectType::DefaultValue)
        return CreateObjectOfClass(BaseClassOf<TDefaultValue>(), temp, init, factoryName);
    return TPackageLoadableItem::CreateNewObjectByFactory(objectType, factoryName, temp, init);
}

void TDefaultValuesContainer::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == PackageObjectType::DefaultValue &&
        FDefaultValues->IndexOfId(object->GetId()) < 0)
        FDefaultValues->Add(object);
}

void TDefaultValuesContainer::InitNewObject()
{
    TPackageLoadableItem::InitNewObject();
    if (com::Query<IPackage>(FOwner)) MarkChanged();
}

void TDefaultValuesContainer::ConsolidateReferences()
{
    TPackageLoadableItem::ConsolidateReferences();
    FLoaded = 1;
}

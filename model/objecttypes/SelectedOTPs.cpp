#include "model/objecttypes/SelectedOTPs.h"

#include "core/QuilListProxy.h"
#include "model/QuilListOfLists.h"
#include "platform/com/Dispatch.h"
#include "scripting/InvalidCast.h"

namespace {

com::Ptr<IQuilList> NewSelectionList(const QString& name)
{
    com::Ptr<IQuilList> list(Create<TQuilNamedObjectList>().get());
    list->SetName(name);
    return list;
}

template <class T> T* SelectionObjectAt(IQuilList* list, int index)
{
    const auto object = com::Query<IQuilBase>(list->Get(index));
    return object ? dynamic_cast<T*>(object->AsObject()) : nullptr;
}

// The object of the list whose name is exactly the text; nil when none.
template <class T> T* SelectionObjectNamed(IQuilList* list, const QString& name)
{
    for (int i = 0; i < list->GetCount(); ++i)
        if (auto* object = SelectionObjectAt<T>(list, i); object && object->GetName() == name) return object;
    return nullptr;
}

QuilAOVariant SelectionListValue(IQuilList* list)
{
    return QuilAODispatchValueOf(list);
}

} // namespace

// ---- property entries --------------------------------------------------------------------------

void* TSelectedOTPsProperty::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ISelectedOTPsProperty>(this, iid)) return p;
    return TModelBase::GetInterface(iid);
}

void TSelectedOTPsProperty::Remove()
{
    const auto owner = GetOwner();
    auto* container = owner ? dynamic_cast<TSelectedOTPsClassContainer*>(owner->AsObject()) : nullptr;
    if (container) container->GetProperties()->Remove(static_cast<IQuilBase*>(this));
}

void TSelectedOTPsPropertyFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TSelectedOTPsPropertyFactory"));
    r.Property(
         "ExtensionValue", "{74794B4F-34F7-409F-86DD-2A96614A5A8B}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(CheckedCast<TSelectedOTPsProperty>(object).ExtensionValue);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<TSelectedOTPsProperty>(object).ExtensionValue = QuilAOVariantText(value);
         })
        .Caption("Extension Value")
        .Attributes({1});
}

// ---- class containers --------------------------------------------------------------------------

TSelectedOTPsClassContainer::TSelectedOTPsClassContainer(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelBase(owner, scriptClassName)
{
    FProperties = NewSelectionList(QStringLiteral("Properties"));
    FOwnedLists->Add(FProperties.get());
}

void* TSelectedOTPsClassContainer::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ISelectedOTPsClassContainer>(this, iid)) return p;
    return TModelBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TSelectedOTPsClassContainer::CreateNewObjectByFactory(std::int32_t objectType,
                                                                          const QByteArray& factoryName,
                                                                          bool temp, bool init)
{
    if (objectType != 120) RaiseCannotCreateInternal(objectType);
    return CreateObjectOfClass(BaseClassOf<TSelectedOTPsProperty>(), temp, init, factoryName);
}

void TSelectedOTPsClassContainer::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == 120)
        FProperties->Add(object);
    else
        TModelBase::AddChildToList(object);
}

com::Ptr<ISelectedOTPsProperty> TSelectedOTPsClassContainer::GetProperty(int index)
{
    return com::Query<ISelectedOTPsProperty>(FProperties->Get(index));
}

com::Ptr<ISelectedOTPsProperty> TSelectedOTPsClassContainer::FindOrCreateProperty(const QString& name)
{
    if (auto* found = SelectionObjectNamed<TSelectedOTPsProperty>(FProperties.get(), name))
        return com::Ptr<ISelectedOTPsProperty>(found);
    const auto created = CreateNewObjectInternal(120, false, true);
    created->SetName(name);
    return com::Query<ISelectedOTPsProperty>(created);
}

void TSelectedOTPsClassContainerFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TSelectedOTPsClassContainerFactory"));
    r.Property("Properties", "{920DFAEE-1939-48A2-A4C5-0023381B9D1C}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = SelectionListValue(
                       CheckedCast<TSelectedOTPsClassContainer>(object).GetProperties().get());
               })
        .Caption("Properties")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TSelectedOTPsPropertyFactory"});
}

// ---- selections --------------------------------------------------------------------------------

TSelectedOTPs::TSelectedOTPs(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelBase(owner, scriptClassName)
{
    FClassContainers = NewSelectionList(QStringLiteral("Class Containers"));
    FOwnedLists->Add(FClassContainers.get());
}

void* TSelectedOTPs::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ISelectedOTPs>(this, iid)) return p;
    return TModelBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TSelectedOTPs::CreateNewObjectByFactory(std::int32_t objectType,
                                                            const QByteArray& factoryName, bool temp,
                                                            bool init)
{
    if (objectType != 119) RaiseCannotCreateInternal(objectType);
    return CreateObjectOfClass(BaseClassOf<TSelectedOTPsClassContainer>(), temp, init, factoryName);
}

void TSelectedOTPs::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == 119)
        FClassContainers->Add(object);
    else
        TModelBase::AddChildToList(object);
}

com::Ptr<ISelectedOTPsClassContainer> TSelectedOTPs::GetClassContainer(int index)
{
    return com::Query<ISelectedOTPsClassContainer>(FClassContainers->Get(index));
}

TSelectedOTPsClassContainer* TSelectedOTPs::FindOrCreateClassContainer(const QString& className)
{
    if (auto* found = SelectionObjectNamed<TSelectedOTPsClassContainer>(FClassContainers.get(), className))
        return found;
    const auto created = CreateNewObjectInternal(119, false, true);
    created->SetName(className);
    return dynamic_cast<TSelectedOTPsClassContainer*>(created->AsObject());
}

com::Ptr<ISelectedOTPsProperty> TSelectedOTPs::FindProperty(const QString& className,
                                                            const QString& propertyName)
{
    auto* container = SelectionObjectNamed<TSelectedOTPsClassContainer>(FClassContainers.get(), className);
    if (!container) return nullptr;
    return com::Ptr<ISelectedOTPsProperty>(
        SelectionObjectNamed<TSelectedOTPsProperty>(container->GetProperties().get(), propertyName));
}

void TSelectedOTPsFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using S = TSelectedOTPs;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TSelectedOTPsFactory"));
    r.Function("FindProperty", "{E2272B02-A1FC-493E-AB70-D40773C21453}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto entry = CheckedCast<S>(call.Object)
                                          .FindProperty(QuilAOVariantText(call.Params[0]),
                                                        QuilAOVariantText(call.Params[1]));
                   result = QuilAODispatchValueOf(entry);
               })
        .Param("AOwnerName", WideString)
        .Param("APropertyName", WideString);
    r.Property(
         "Category", "{883D9298-597E-47FC-B336-A4538C20BA30}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(CheckedCast<S>(object).Category);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<S>(object).Category = QuilAOVariantText(value);
         })
        .Caption("Category")
        .Attributes({1});
    r.Property(
         "IsDefault", "{5F8F965F-0E68-4689-B843-C80F6A09A0D7}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(CheckedCast<S>(object).GetIsDefault());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<S>(object).IsDefault = value.BooleanValue();
         })
        .Caption("IsDefault")
        .Attributes({1});
    r.Property(
         "IsSystem", "{0C955AC5-5F00-41BF-816A-CA703E61F2F0}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(CheckedCast<S>(object).IsSystem);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<S>(object).IsSystem = value.BooleanValue();
         })
        .Caption("Is System")
        .Attributes({1});
    r.Property("ClassContainers", "{7511C594-DA89-4E43-867B-DA1512B95AAF}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = SelectionListValue(CheckedCast<S>(object).GetClassContainers().get());
               })
        .Caption("Class Containers")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TSelectedOTPsClassContainerFactory"});
}

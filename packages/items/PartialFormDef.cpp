#include "packages/items/PartialFormDef.h"

#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"

#include "platform/com/Guid.h"

namespace {

TPartialFormDef* FormDefOf(TQuilAO* object)
{
    return dynamic_cast<TPartialFormDef*>(object);
}

} // namespace

void TPartialFormDefFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "FormId", "{9F571456-66D5-40E9-B920-8B531B39C422}", QuilAOType::String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(com::GuidToString(FormDefOf(object)->GetFormId()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             // Empty (or malformed) text stores the null GUID.
             QUuid id;
             if (!com::TryParseGuid(QuilAOVariantText(value).trimmed(), id)) id = com::NullGuid;
             FormDefOf(object)->SetFormId(id);
         })
        .Caption("Form Id")
        .Attributes({1});
    r.Property("Components", "{88F5BD9E-9A97-43BD-A975-44BA0FE4AF66}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value =
                       QuilAODispatchValue(com::Query<IDispatch>(FormDefOf(object)->GetComponents()).get());
               })
        .Caption("Components")
        .Attributes({2});
}

TPartialFormDef::TPartialFormDef(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPackageLoadableItem(owner, scriptClassName)
{
    const auto components = Create<TBaseList>();
    components->SetName(QStringLiteral("Components"));
    FComponents = com::Ptr<IQuilList>(components.get());
}

void* TPartialFormDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPartialFormDef>(this, iid)) return p;
    return TPackageLoadableItem::GetInterface(iid);
}

com::Ptr<IQuilList> TPartialFormDef::GetComponents()
{
    return FComponents;
}

void TPartialFormDef::SetComponents(IQuilList* components)
{
    FComponents = components;
}

GUID TPartialFormDef::GetPackageId()
{
    return com::Query<IPackage>(FOwner) ? FOwner->GetId() : com::NullGuid;
}

bool TPartialFormDef::RemoveComponent(const GUID& id)
{
    if (!FComponents) return false;
    const int index = FComponents->IndexOfId(id);
    if (index < 0) return false;
    FComponents->Delete(index);
    return true;
}

com::Ptr<IQuilList> TPartialFormDef::FindComponentsByName(const QString& name)
{
    const auto result = Create<TQuilList>();
    for (int i = 0; FComponents && i < FComponents->GetCount(); ++i)
        if (const auto component = FComponents->Get(i); component && component->GetName() == name)
            result->Add(component.get());
    return com::Ptr<IQuilList>(result.get());
}

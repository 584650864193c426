#include "scripting/BaseLightFactory.h"

#include "core/QuilBaseCore.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAO.h"

namespace {

com::Ptr<IQuilBaseCore> CoreOf(TQuilAO* object)
{
    com::Ptr<IQuilBaseCore> core =
        object ? com::Query<IQuilBaseCore>(static_cast<IUnknown*>(object)) : nullptr;
    if (!core) throw rtl::EIntfCastError();
    return core;
}

void LightFactoryNameGetter(TQuilAOFactory* factory, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue(static_cast<TBaseLightFactory*>(factory)->GetLightObjectName(object));
}

void LightFactoryNameSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    CoreOf(object)->SetName(QuilAOVariantText(value));
}

} // namespace

void TBaseLightFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Base Light"));
    r.Property("Name", "{E9D22B9C-5C65-4E76-A75A-7A362D78706A}", QuilAOType::WideString,
               &LightFactoryNameGetter, &LightFactoryNameSetter)
        .Caption("Name")
        .Attributes({1});
}

QString TBaseLightFactory::GetLightObjectName(TQuilAO* object)
{
    return CoreOf(object)->GetName();
}

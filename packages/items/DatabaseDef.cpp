#include "packages/items/DatabaseDef.h"

#include "core/QuilInterfaceList.h"
#include "scripting/QuilAOVariant.h"

namespace {

constexpr std::int32_t kConnectionType = 110;

TDatabaseDef* DatabaseDefOf(TQuilAO* object)
{
    return dynamic_cast<TDatabaseDef*>(object);
}

} // namespace

void TDatabaseDefFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    // Read-only for scripts; the reader stores the connection type it read through the setter.
    r.Property(
         "ConnectionType", "{B47C2E19-0D5A-4F83-9E61-2A8D3C7F5B90}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value =
                 QuilAODispatchValue(com::Query<IDispatch>(DatabaseDefOf(object)->GetConnectionType()).get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             DatabaseDefOf(object)->SetConnectionType(value.DispatchValue.get());
         })
        .Caption("Connection Type")
        .ReadOnly()
        .Attributes({1});
}

com::Ptr<IConnectionType> TDatabaseDef::GetConnectionType()
{
    if (FConnectionTypeIndex < 0 || FConnectionTypeIndex >= FOwnedObjects->GetCount()) return nullptr;
    const auto list = com::Query<IInterfaceList>(FOwnedObjects);
    return com::Query<IConnectionType>(list ? list->Get(FConnectionTypeIndex) : nullptr);
}

void TDatabaseDef::SetConnectionType(IUnknown* connectionType)
{
    const auto object = com::Query<IQuilBase>(connectionType);
    const auto list = com::Query<IInterfaceList>(FOwnedObjects);
    if (!list) return;
    if (FConnectionTypeIndex < 0 || FConnectionTypeIndex >= list->GetCount())
        FConnectionTypeIndex = list->Add(object.get());
    else
        list->Put(FConnectionTypeIndex, object.get());
}

com::Ptr<IQuilBase> TDatabaseDef::CreateNewObjectByFactory(std::int32_t objectType,
                                                           const QByteArray& factoryName, bool temp,
                                                           bool init)
{
    if (objectType != kConnectionType) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TConnectionType>(), temp, init, factoryName);
}

#include "model/PropertyListView.h"

#include "core/QuilBaseCore.h"
#include "core/QuilInterfacedObject.h"
#include "core/QuilListProxy.h"
#include "model/Base.h"
#include "scripting/QuilAOVariant.h"

ListView ListOf(const QuilAOVariant& value)
{
    IUnknown* holder = value.DispatchValue ? static_cast<IUnknown*>(value.DispatchValue.get())
                                           : static_cast<IUnknown*>(value.ListValue.get());
    if (!holder) return {};
    if (const auto proxy = com::Query<IQuilListProxy>(holder))
        if (const auto list = proxy->GetList()) return {list, com::Query<IInterfaceList>(list)};
    if (const auto list = com::Query<IQuilList>(holder)) return {list, com::Query<IInterfaceList>(list)};
    return {nullptr, com::Query<IInterfaceList>(holder)};
}

bool IdOf(IUnknown* item, GUID& id)
{
    if (!item) return false;
    if (const auto object = com::Query<IQuilBaseSerializable>(item)) {
        id = object->GetId();
        return true;
    }
    if (const auto core = com::Query<IQuilBaseCore>(item)) {
        id = core->GetId();
        return true;
    }
    if (const auto placeholder = com::Query<_IBaseIdOnly>(item)) {
        id = placeholder->GetId();
        return true;
    }
    return false;
}

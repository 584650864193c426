#include "scripting/QuilAOWrappableObject.h"

#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOWrapper.h"

#include <QHash>
#include <QMutex>

namespace {

struct WrapperRegistry {
    QMutex Lock;
    QHash<QString, TQuilAOWrapperMaker> Makers;
};

WrapperRegistry& Registry()
{
    static WrapperRegistry registry;
    return registry;
}

// A wrapper answers the interfaces it lacks from the object it wraps; the object must not wrap
// itself again then, or the two would ask each other without end.
thread_local int t_wrapping = 0;

} // namespace

void RegisterQuilAOWrapperClass(const QString& className, TQuilAOWrapperMaker maker)
{
    WrapperRegistry& registry = Registry();
    QMutexLocker lock(&registry.Lock);
    registry.Makers.insert(className, maker);
}

com::Ptr<IDispatch> CreateQuilAOWrapper(const QString& className, IUnknown* wrapped, TQuilAO* instance)
{
    TQuilAOWrapperMaker maker = nullptr;
    {
        WrapperRegistry& registry = Registry();
        QMutexLocker lock(&registry.Lock);
        maker = registry.Makers.value(className, nullptr);
    }
    return maker ? maker(wrapped, instance) : nullptr;
}

HRESULT TQuilAOWrappableObject::QueryInterface(const IID& iid, void** object)
{
    const HRESULT own = TNamedObject::QueryInterface(iid, object);
    if (own != E_NOINTERFACE || t_wrapping > 0) return own;
    const QString wrapperClass = GetWrapperClass();
    if (wrapperClass.isEmpty()) return own;
    ++t_wrapping;
    HRESULT result = E_NOINTERFACE;
    try {
        if (com::Ptr<IDispatch> wrapper = CreateQuilAOWrapper(wrapperClass, static_cast<INamedObject*>(this)))
            result = wrapper->QueryInterface(iid, object);
    } catch (...) {
        --t_wrapping;
        throw;
    }
    --t_wrapping;
    if (Failed(result)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return result;
}

bool TQuilAOSerializableWrappableObject::IsStoredProperty(IUnknown* property)
{
    com::Ptr<_IPropertyAttributes> attributes = com::Query<_IPropertyAttributes>(property);
    return attributes && attributes->IndexOfAttribute(1) >= 0;
}

void* TQuilAOSerializableWrappableObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilBaseCore>(this, iid)) return p;
    return TQuilAOWrappableObject::GetInterface(iid);
}

TQuilAOSerializableWrappableObject* AsSerializable(IUnknown* object)
{
    if (!object) return nullptr;
    if (auto* own = dynamic_cast<TQuilAOSerializableWrappableObject*>(object)) return own;
    com::Ptr<IQuilAOWrapper> wrapper = com::Query<IQuilAOWrapper>(object);
    return wrapper ? dynamic_cast<TQuilAOSerializableWrappableObject*>(wrapper->GetWrapped().get()) : nullptr;
}

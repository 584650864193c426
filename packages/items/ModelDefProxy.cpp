#include "packages/items/ModelDefProxy.h"

#include "scripting/ClassDefStruct.h"

#include "platform/com/Guid.h"

void* TModelDefProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModelDef, IPackageModelDef, IPackageLoadableItem, IModelDefInternal>(
            this, iid))
        return p;
    return TBase::GetInterface(iid);
}

void TModelDefProxy::ReleaseReferences()
{
    TBase::ReleaseReferences();
    FClassDefStruct = nullptr;
}

QString ModelDefProxyName(const GUID& id)
{
    return QStringLiteral("Unknown Model Definition [") + com::GuidToString(id) + QLatin1Char(']');
}

com::Ptr<TModelDefProxy> CreateModelDefProxy(const GUID& id)
{
    auto proxy = Create<TModelDefProxy>(nullptr, QByteArray());
    proxy->SetId(id);
    proxy->SetName(ModelDefProxyName(id));
    return proxy;
}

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

void TModelDefProxy::SetClassDefStruct(IClassDefStruct* value)
{
    ReplaceClassDefStruct(FClassDefStruct, value);
}

void TModelDefProxy::ReleaseReferences()
{
    TBase::ReleaseReferences();
    ReplaceClassDefStruct(FClassDefStruct, nullptr);
}

QString ModelDefProxyName(const GUID& id)
{
    return QStringLiteral("Unknown Model Definition [") + com::GuidToString(id) + QLatin1Char(']');
}

com::Ptr<TModelDefProxy> CreateModelDefProxy(const GUID& id, IQuilBase* owner)
{
    auto proxy = Create<TModelDefProxy>(owner, QByteArray());
    proxy->SetId(id);
    proxy->SetName(ModelDefProxyName(id));
    return proxy;
}

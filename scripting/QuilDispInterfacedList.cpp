#include "scripting/QuilDispInterfacedList.h"

HRESULT QueryListProxy(TQuilDispInterfacedListProxyClass proxyClass, IQuilDispInterfacedList* list,
                       void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    com::Ptr<IDispatch> proxy = proxyClass ? proxyClass(list) : nullptr;
    if (!proxy) return E_NOINTERFACE;
    *object = proxy.detach();
    return S_OK;
}

HRESULT TQuilDispInterfacedList::QueryInterface(const IID& iid, void** object)
{
    if (iid == IID_OF(IDispatch)) return QueryListProxy(GetProxyClass(), this, object);
    return TQuilInterfacedList::QueryInterface(iid, object);
}

void* TQuilDispInterfacedList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilDispInterfacedList, IQuilSerializableList>(this, iid)) return p;
    return TQuilInterfacedList::GetInterface(iid);
}

#include "core/QuilListProxy.h"

#include "platform/rtl/CodePage.h"

com::Ptr<IQuilBaseCore> TQuilListProxy::FindByName(const QByteArray& name)
{
    return FItems->FindByName(rtl::FromAnsi(name));
}

void* TQuilListProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilListProxy>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

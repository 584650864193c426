#include "model/CopyManagerIntf.h"

#include "core/QuilList.h"
#include "platform/rtl/Exception.h"

com::Ptr<IQuilList> IExternalCopyWrapper::GetItems()
{
    throw rtl::EIntfCastError();
}

GUID IExternalCopyWrapper::GetWrapperId()
{
    throw rtl::EIntfCastError();
}

void IExternalCopyWrapper::SetWrapperId(const GUID&)
{
    throw rtl::EIntfCastError();
}

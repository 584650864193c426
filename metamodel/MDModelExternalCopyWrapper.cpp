#include "metamodel/MDModelExternalCopyWrapper.h"

void TMDModelExternalCopyWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool)
{
    Inherited::RegisterMembers(target, true);
}

const TQuilAOFactoryClass* TMDModelExternalCopyWrapper::GetQuilAOFactoryClass() const
{
    return &TMDModelExternalCopyWrapperFactory::StaticClass();
}

void* TMDModelExternalCopyWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDModelExternalCopyWrapper>(this, iid)) return p;
    return TModelExternalCopyWrapper::GetInterface(iid);
}

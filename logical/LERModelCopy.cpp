// The copy machinery the logical model hands out.

#include "logical/LERCopyManager.h"
#include "logical/LERModel.h"
#include "logical/LERModelExternalCopyWrapper.h"

com::Ptr<ICopyManager> TLERModel::CreateCopyManager()
{
    return com::Ptr<ICopyManager>(Create<TLERCopyManager>(static_cast<IQuilBase*>(this)).get());
}

com::Ptr<IExternalCopyManager> TLERModel::CreateExternalCopyManager()
{
    return com::Ptr<IExternalCopyManager>(
        Create<TLERExternalCopyManager>(static_cast<IQuilBase*>(this)).get());
}

com::Ptr<IExternalCopyWrapper> TLERModel::CreateExternalCopyWrapper(IQuilBase* source, IUnknown*)
{
    const auto wrapper = Create<TLERModelExternalCopyWrapper>(source, QByteArray());
    wrapper->SetModelDefId(GetModelDefId());
    return com::Ptr<IExternalCopyWrapper>(static_cast<IExternalCopyWrapper*>(wrapper.get()));
}

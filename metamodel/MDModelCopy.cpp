// The copy machinery the metamodel hands out.

#include "metamodel/MDCopyManager.h"
#include "metamodel/MDModel.h"
#include "metamodel/MDModelExternalCopyWrapper.h"

com::Ptr<ICopyManager> TMDModel::CreateCopyManager()
{
    return com::Ptr<ICopyManager>(Create<TMDCopyManager>(static_cast<IQuilBase*>(this)).get());
}

com::Ptr<IExternalCopyManager> TMDModel::CreateExternalCopyManager()
{
    return com::Ptr<IExternalCopyManager>(
        Create<TMDExternalCopyManager>(static_cast<IQuilBase*>(this)).get());
}

com::Ptr<IExternalCopyWrapper> TMDModel::CreateExternalCopyWrapper(IQuilBase* source, IUnknown*)
{
    const auto wrapper = Create<TMDModelExternalCopyWrapper>(source, QByteArray());
    wrapper->SetModelDefId(GetModelDefId());
    return com::Ptr<IExternalCopyWrapper>(static_cast<IExternalCopyWrapper*>(wrapper.get()));
}

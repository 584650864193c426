#include "metamodel/MDPackageModel.h"

#include "packages/items/ModelDef.h"

TMDPackageModel::TMDPackageModel(IQuilBase* owner, const QByteArray& scriptClassName)
    : TMDModel(owner, scriptClassName)
{
    // The synchroniser does not hold the model counted, so the model can be released.
    FSynchronizer = std::make_unique<TMDPackageSynchronizer>(static_cast<IMDModel*>(this), false);
}

void* TMDPackageModel::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDPackageModel>(this, iid)) return p;
    return TMDModel::GetInterface(iid);
}

void TMDPackageModel::SynchronizeMetaModel()
{
    FSynchronizer->SynchronizeMetaModel();
}

void TMDPackageModel::SynchronizePackage()
{
    FSynchronizer->SynchronizePackage();
}

void TMDPackageModel::BeforeSave()
{
    SynchronizePackage();
    TMDModel::BeforeSave();
}

void TMDPackageModel::AfterLoadOwned()
{
    TMDModel::AfterLoadOwned();
    SynchronizeMetaModel();
}

com::Ptr<TMDPackageModel> CreatePackageMetamodel(IQuilBase* package, IModelDef* modelDef)
{
    const auto model = Create<TMDPackageModel>(nullptr, QByteArray());
    model->NewId();
    if (modelDef) model->SetModelDef(modelDef);
    model->InitNewObject();
    if (package) {
        model->SetName(package->GetName());
        model->SetPackageID(package->GetId());
    }
    model->SynchronizeMetaModel();
    return model;
}

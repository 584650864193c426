#include "logical/LERRegistration.h"

#include "logical/LERModel.h"
#include "logical/LERModelDef.h"
#include "packages/PackageManagerIntf.h"
#include "packages/ProtoTypeList.h"

void RegisterLogicalPrototypes(IUnknown* packageManager)
{
    const auto manager = com::Query<IPackageManager>(packageManager);
    const auto prototypes = manager ? com::Query<IProtoTypeListS>(manager->GetPrototypes()) : nullptr;
    if (prototypes && !prototypes->FindClass(LERObjectType::ModelDef))
        prototypes->Add(LERObjectType::ModelDef, &LERModelDefClass());
}

com::Ptr<IQuilBase> CreateLogicalModel(IQuilBase* owner, const QByteArray& className, IModelDef* modelDef)
{
    const auto model = Create<TLERModel>(owner, className);
    if (modelDef) model->SetModelDef(modelDef);
    return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
}

#include "metamodel/MDRegistration.h"

#include "core/QuilList.h"
#include "metamodel/MDModel.h"
#include "metamodel/MDPackageModel.h"
#include "packages/PackageManagerIntf.h"
#include "packages/ProtoTypeList.h"

namespace {

IPackageManager* g_mdPackageManager = nullptr;

com::Ptr<IPackageManager> MDPackageManager()
{
    return com::Ptr<IPackageManager>(g_mdPackageManager);
}

// The package id of the script's owner; the null GUID without one.
GUID MDScriptPackageId(IQuilBase* script)
{
    const auto owner = script ? script->GetOwner() : nullptr;
    return owner ? owner->GetId() : GUID();
}

} // namespace

void RegisterMetamodelPrototypes(IUnknown* packageManager)
{
    const auto manager = com::Query<IPackageManager>(packageManager);
    g_mdPackageManager = manager.get();
    MDServices().GetPackageManager = manager ? &MDPackageManager : nullptr;
    const auto prototypes = manager ? com::Query<IProtoTypeListS>(manager->GetPrototypes()) : nullptr;
    if (prototypes && !prototypes->FindClass(MDObjectType::ModelDef))
        prototypes->Add(MDObjectType::ModelDef, &MDModelDefClass());
}

com::Ptr<IQuilBase> CreateMetamodel(IQuilBase* owner, const QByteArray& className, IModelDef* modelDef)
{
    const auto model = Create<TMDModel>(owner, className);
    if (modelDef) model->SetModelDef(modelDef);
    return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
}

com::Ptr<IQuilBase> CreatePackageMetamodelObject(IQuilBase* owner, const QByteArray& className,
                                                 IModelDef* modelDef)
{
    const auto model = Create<TMDPackageModel>(owner, className);
    if (modelDef) model->SetModelDef(modelDef);
    return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
}

QString ScriptNameForMember(const QString& className, IMDMember* member, const GUID& userPackageId)
{
    const GUID packageId = member ? member->GetQuilPackageID() : GUID();
    const QString base =
        !packageId.isNull() && packageId == userPackageId ? QStringLiteral("My") + className : className;
    const auto manager = MDPackageManager();
    const auto scripts = manager ? manager->GetScripts() : nullptr;
    for (int counter = 1;; ++counter) {
        const QString candidate = counter == 1 ? base : base + QLatin1Char('_') + QString::number(counter);
        const auto script = scripts ? com::Query<IQuilBase>(scripts->FindByName(candidate)) : nullptr;
        if (!script || MDScriptPackageId(script.get()) == packageId) return candidate;
    }
}

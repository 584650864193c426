#pragma once
// The metamodel of one package (3001): before it is saved its package is rewritten from it, and
// once it is loaded it is rewritten from its package. A failed synchronisation passes out of the
// save or load that ran it.

#include "metamodel/MDModel.h"
#include "metamodel/MDSynchronizer.h"

#include <memory>

struct IMDPackageModel : virtual IMDModel {
    ZMR_INTERFACE("{D9A9EAD2-62E9-4860-AE72-F85E726E8768}")
    virtual void SynchronizeMetaModel() = 0;
    virtual void SynchronizePackage() = 0;
};

class TMDPackageModel : public TMDModel, public virtual IMDPackageModel {
public:
    TMDPackageModel(IQuilBase* owner, const QByteArray& scriptClassName);

    std::int64_t GetInstanceSize() override { return sizeof(TMDPackageModel); }
    std::int32_t GetObjectType() override { return MDObjectType::PackageModel; }

    void SynchronizeMetaModel() override;
    void SynchronizePackage() override;

    void BeforeSave() override;
    void AfterLoadOwned() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::unique_ptr<TMDPackageSynchronizer> FSynchronizer;
};

// A new package metamodel for the package: named after it, describing it and synchronised from it.
// Raises what the synchronisation raises.
com::Ptr<TMDPackageModel> CreatePackageMetamodel(IQuilBase* package, IModelDef* modelDef);

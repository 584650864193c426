#pragma once
// The transfer wrapper of metamodels: the model wrapper's lists ("Categories", "ToDos",
// "CustomObjects") and nothing more; object type 7.

#include "model/CopyWrapperFactories.h"
#include "model/Model.h"
#include "model/copy/ExternalCopyWrapper.h"

struct IMDModelExternalCopyWrapper : virtual IModelExternalCopyWrapper {
    ZMR_INTERFACE("{FF229BB5-BB8B-43FF-86AF-A0D575F544D6}")
};

// Script class "MDModelExternalCopyWrapper"; only the inherited "ModelDefID" is a member.
class TMDModelExternalCopyWrapperFactory : public TModelExternalCopyWrapperFactory {
    ZMR_QUILAO_FACTORY(TMDModelExternalCopyWrapperFactory, TModelExternalCopyWrapperFactory,
                       "MDModelExternalCopyWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDModelExternalCopyWrapper : public TModelExternalCopyWrapper,
                                    public virtual IMDModelExternalCopyWrapper {
public:
    static constexpr std::int32_t kMDObjectType = 7;

    using TModelExternalCopyWrapper::TModelExternalCopyWrapper;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    std::int32_t GetObjectType() override { return kMDObjectType; }
    std::int64_t GetInstanceSize() override { return sizeof(TMDModelExternalCopyWrapper); }

protected:
    void* GetInterface(const IID& iid) override;
};

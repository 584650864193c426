#pragma once
// The base of the settings of one model kind (physical, logical, metamodel).

#include "app/config/Config.h"

struct IModelConfig : virtual IUnknown {
    ZMR_INTERFACE("{98FB1444-E3E2-4CE3-847C-153AE54FDE84}")
    // Copies the model kind's diagram settings into a newly created workspace.
    virtual void ApplyToWorkspace(IUnknown* workspace) = 0;
    // The object type of the model kind the settings belong to (2001 physical, 4003 logical).
    virtual std::int32_t GetModelType() = 0;
};

class TModelConfig : public TConfig, public virtual IModelConfig {
public:
    using TConfig::TConfig;

    // Nothing here; the kinds that have diagram settings copy them.
    void ApplyToWorkspace(IUnknown*) override {}
    std::int32_t GetModelType() override = 0;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IModelConfig>(this, iid)) return p;
        return TConfig::GetInterface(iid);
    }
};

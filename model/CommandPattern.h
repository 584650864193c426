#pragma once
// A command object: one operation, run through its interface.

#include "core/QuilInterfacedObject.h"

struct ICommandPattern : virtual IUnknown {
    ZMR_INTERFACE("{AE00D589-0488-431C-BC4B-9B1BEECE01DB}")
    virtual void Execute() = 0;
};

class TCommandPattern : public TQuilInterfacedObject, public ICommandPattern {
public:
    void Execute() override = 0;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<ICommandPattern>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }
};

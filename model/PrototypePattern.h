#pragma once
// The class a copy of an object of a given type is made of. The base maps nothing; models and the
// package manager supply their mappings.

#include "core/QuilInterfacedObject.h"

#include <cstdint>

struct TBaseClass;

struct IPrototypePattern : virtual IUnknown {
    ZMR_INTERFACE("{EA2FBF23-E885-4228-BA23-F7D4EE9E01B8}")
    // Nil when the type has no class here.
    virtual const TBaseClass* GetClassForType(std::int32_t objectType) = 0;
};

class TPrototypePattern : public TQuilInterfacedObject, public IPrototypePattern {
public:
    const TBaseClass* GetClassForType(std::int32_t) override { return nullptr; }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IPrototypePattern>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }
};

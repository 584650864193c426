#pragma once
// Items that stand for another model object (the items of a key stand for its columns); edit
// objects match such items through the object they wrap.

#include "platform/com/Com.h"

struct IQuilBase;

struct IQuilWrapper : virtual IUnknown {
    ZMR_INTERFACE("{C686547C-0A82-447E-8003-52F4D97A51AB}")
    // Nil when the item wraps nothing.
    virtual com::Ptr<IQuilBase> GetWrappedObject() = 0;
    virtual void SetWrappedObject(IQuilBase* object) = 0;
};

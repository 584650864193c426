#pragma once
// Whether an object offers an interface known here only by its id.

#include "platform/com/Com.h"

inline bool SupportsInterface(IUnknown* object, const IID& iid)
{
    void* p = nullptr;
    if (!object || Failed(object->QueryInterface(iid, &p)) || !p) return false;
    // p points at the interface iid names, not at an IUnknown: the reference is given back through
    // the object, whose count it is.
    object->Release();
    return true;
}

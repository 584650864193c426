#pragma once
// What the locking of a model object needs of its root besides IQuilRootBase: the key under which
// the object manager keeps the root's message sender and lock service.

#include "platform/com/Com.h"
#include "platform/com/Guid.h"

struct IQuilRootSenderKey : virtual IUnknown {
    ZMR_INTERFACE("{20F89A86-F3E6-4EEC-BD0D-CC43EEFD46E8}")
    virtual GUID GetSenderKey() = 0;
};

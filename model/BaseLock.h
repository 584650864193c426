#pragma once
// The key under which the object manager keeps a root's message sender and lock service, for code
// that needs only the key. Roots answer it through IQuilRootBase as well.

#include "platform/com/Com.h"
#include "platform/com/Guid.h"

struct IQuilRootSenderKey : virtual IUnknown {
    ZMR_INTERFACE("{20F89A86-F3E6-4EEC-BD0D-CC43EEFD46E8}")
    virtual GUID GetSenderKey() = 0;
};

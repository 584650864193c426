#pragma once
// Class-definition structures: the tree of a scripting class's properties and the classes of the
// objects they own. Only the interface's identity is declared so far; the structure joins it where
// it is built.

#include "platform/com/Com.h"

struct IClassDefStruct : virtual IUnknown {
    ZMR_INTERFACE("{F401E131-9B2C-4816-B18B-1586120F3A87}")
};

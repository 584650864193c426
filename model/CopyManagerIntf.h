#pragma once
// The copy machinery as the roots hand it out: a copy manager serves one copy or paste inside the
// program's trees, an external copy manager one copy to or paste from text, and a transfer wrapper
// carries the copied objects between roots. Their operations belong to the copy subsystem; here
// they are known by their ids, so a root can create them without depending on that subsystem.

#include "platform/com/Com.h"

struct ICopyManager : virtual IUnknown {
    ZMR_INTERFACE("{FC91BF4C-1014-4D42-A4E4-FB3643F9DEC3}")
};

struct IExternalCopyManager : virtual ICopyManager {
    ZMR_INTERFACE("{02C27A2D-70B7-4B7E-8806-AFC84F71F62E}")
};

struct IExternalCopyWrapper : virtual IUnknown {
    ZMR_INTERFACE("{03CA7ECA-AFEC-444F-97A1-4A09C2701E99}")
};

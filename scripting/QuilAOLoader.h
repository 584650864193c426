#pragma once
// The package manager's face towards the QuilAO manager: it adds the members that packages define
// for a scripting class to the class definition of a factory. The package manager registers itself
// with the QuilAO manager (SetPackageManager) when it is made.

#include "platform/com/Com.h"

struct IQuilAOFactory;

struct IQuilAOLoader : virtual IUnknown {
    ZMR_INTERFACE("{14F51398-EDF2-4E54-A200-946C55ABB3B4}")
    // Callers ignore the answer.
    virtual bool LoadExtensions(IQuilAOFactory* factory) = 0;
};

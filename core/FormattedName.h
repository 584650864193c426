#pragma once
// The display form of an object's name (a model object passes its name through its formatting).

#include "platform/com/Com.h"

#include <QString>

struct IFormattedName : virtual IUnknown {
    ZMR_INTERFACE("{22985409-297D-4011-813A-6CC4F6E4EE1F}")
    virtual QString GetFormattedName() = 0;
};

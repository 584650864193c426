#pragma once
// The package manager as the rest of the program sees it: the root of the package tree.

#include "core/MessageSender.h"
#include "core/QuilList.h"

struct IPackageManager : virtual IUnknown {
    ZMR_INTERFACE("{20ECEC47-0152-4F66-AD5D-E7A0484C5551}")
    // The packages in load order, the user package last.
    virtual com::Ptr<IQuilList> GetPackages() = 0;
    // Every notification about packages and their items goes through it.
    virtual com::Ptr<IMessageSender> GetMessageSender() = 0;
};

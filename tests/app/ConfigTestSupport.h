#pragma once
// What the settings tests share: the scripting classes the settings objects need, made once.

#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"

namespace configtest {

inline void EnsureScripting()
{
    static bool done = false;
    if (done) return;
    done = true;
    if (!GlobalQuilAOManager) CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
}

} // namespace configtest

#include "scripting/QuilAOHooks.h"

TQuilAOHooks& QuilAOHooks()
{
    static TQuilAOHooks hooks;
    return hooks;
}

#include "core/CurrentInstallation.h"

#include <mutex>

namespace {

std::mutex g_mutex;
TCurrentInstallation g_installation;

} // namespace

TCurrentInstallation CurrentInstallation()
{
    std::lock_guard lock(g_mutex);
    return g_installation;
}

void SetCurrentInstallation(const TCurrentInstallation& installation)
{
    std::lock_guard lock(g_mutex);
    g_installation = installation;
}

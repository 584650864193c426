#include "core/CurrentInstallation.h"

#include <mutex>

namespace {

std::mutex g_installationMutex;
TCurrentInstallation g_installation;

} // namespace

TCurrentInstallation CurrentInstallation()
{
    std::lock_guard lock(g_installationMutex);
    return g_installation;
}

void SetCurrentInstallation(const TCurrentInstallation& installation)
{
    std::lock_guard lock(g_installationMutex);
    g_installation = installation;
}

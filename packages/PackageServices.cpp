#include "packages/PackageServices.h"

TPackageServices& PackageServices()
{
    static TPackageServices services;
    return services;
}

bool IsPackageReadOnly(bool fileReadOnly, bool systemPackage)
{
    if (fileReadOnly) return true;
    if (!systemPackage) return false;
    const auto expertMode = PackageServices().GetExpertMode;
    return !(expertMode && expertMode());
}

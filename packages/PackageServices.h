#pragma once
// What the package system needs of the application above it. Filled once at start-up by the
// application; while a hook is empty the package system answers as noted.

struct TPackageServices {
    // The application setting "ExpertMode". Empty: off, so system packages stay read-only.
    bool (*GetExpertMode)() = nullptr;
};

TPackageServices& PackageServices();

// The read-only rule of packages: a file opened read-only, or a system package while the expert
// mode is off.
bool IsPackageReadOnly(bool fileReadOnly, bool systemPackage);

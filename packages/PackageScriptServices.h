#pragma once
// The script engines find the package manager's scripts and macros, event scripts and internal
// scripts through the hooks of the script-engine services; these fill and empty them.

void InstallPackageScriptServices();
void UninstallPackageScriptServices();

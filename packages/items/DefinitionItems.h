#pragma once
// Start-up registration of the definition items with the package reader: database types are read
// as package items; model and database definitions come through the package manager's prototype
// list (their concrete classes register there), connection types through their database definition.

struct IPackageManager;

void RegisterDefinitionItemClasses();
void UnregisterDefinitionItemClasses();

// Runs the database-type resolution once more for every model definition of the manager whose
// first attempt failed; the attempts that fail now are logged.
void RetryUnresolvedDatabaseTypes(IPackageManager* manager);

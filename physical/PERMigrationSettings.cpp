#include "physical/PERMigrationSettings.h"

namespace {
TPERMigrationSettingsProvider gMigrationSettingsProvider = nullptr;
} // namespace

TPERMigrationSettings PERMigrationSettings()
{
    return gMigrationSettingsProvider ? gMigrationSettingsProvider() : TPERMigrationSettings();
}

void SetPERMigrationSettingsProvider(TPERMigrationSettingsProvider provider)
{
    gMigrationSettingsProvider = provider;
}

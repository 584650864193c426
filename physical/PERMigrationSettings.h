#pragma once
// The physical-model settings that foreign-key migration reads at each use: how much of a parent
// column travels to its child columns, the name and caption masks of migrated columns, and the
// key and mandatory-parent switches. The application installs a provider that reads its settings
// object; without one the defaults below hold.

#include <QString>

#include <cstdint>

struct TPERMigrationSettings {
    // 0 passes every migrating property down, 1 only the obligatory ones.
    std::int32_t PropagationFKMode = 0;
    QString RelationChildAttributeMaskName = QStringLiteral("<%ParentAttributeName%>");
    QString RelationChildAttributeMaskCaption = QStringLiteral("<%ParentAttributeCaption%>");
    QString SelfRelationChildAttributeMaskName = QStringLiteral("Parent_<%ParentAttributeName%>");
    QString SelfRelationChildAttributeMaskCaption = QStringLiteral("Parent <%ParentAttributeCaption%>");
    // Null key columns are allowed where the database definition allows them as well.
    bool AllowNullAttributesInKeys = true;
    bool SynchronizeNotNullMandatoryParent = false;
};

using TPERMigrationSettingsProvider = TPERMigrationSettings (*)();

TPERMigrationSettings PERMigrationSettings();
// Nil restores the defaults.
void SetPERMigrationSettingsProvider(TPERMigrationSettingsProvider provider);

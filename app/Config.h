#pragma once
// The settings store: named aliases for key paths over an XML driver, and the keys opened through
// them. Key paths are names separated by '\'; the empty path is the root. Changes stay in memory
// until Save.

#include "app/XMLDriver.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One key of the store. Each operation finds the key again from the root, so a key stays usable
// while other keys on the same driver change the tree.
class TConfigKey {
public:
    TConfigKey(std::shared_ptr<TXMLDriver> driver, TAType type, const QString& path);

    QString Path() const { return FNames.join(QLatin1Char('\\')); }
    TAType Type() const { return FType; }

    // The subkey at a key path below this key, created (with the keys on the way) when missing.
    TConfigKey OpenKey(const QString& name) const;
    // The existing subkey; raises "Path: %s doesn't exist." when there is none.
    TConfigKey GetKey(const QString& name) const;
    bool KeyExists(const QString& name) const;
    bool ValueExists(const QString& name) const;
    // Replace the named value (whatever its type was) or add it.
    void WriteInteger(const QString& name, int value) const;
    void WriteString(const QString& name, const QString& value) const;
    // Raise "Value doesn't Integer." / "Value doesn't String." when the value is missing or of
    // another type.
    int ReadInteger(const QString& name) const;
    QString ReadString(const QString& name) const;

private:
    TConfigElement& Element() const;
    TConfigElement* FindKey(const QStringList& names) const;
    void WriteValue(const QString& name, const QString& type, const QString& text) const;
    const TConfigElement* FindValue(const QString& name) const;

    std::shared_ptr<TXMLDriver> FDriver;
    TAType FType;
    QStringList FNames;
};

struct TAlias {
    QString Name;
    QString Path;
    TAType AType = TAType::Machine;
};

class TConfig {
public:
    TConfig();
    ~TConfig();
    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;

    void SetDriver(std::shared_ptr<TXMLDriver> driver) { FDriver = std::move(driver); }
    const std::shared_ptr<TXMLDriver>& Driver() const { return FDriver; }

    // Raises "Alias name's:\"%s\" is exist, already." (code 3) for a name already taken.
    void AddAlias(const QString& name, const QString& path, TAType type);
    bool AliasExists(const QString& name) const;
    // The key of the alias, which must exist. Raises "Alias name's:\"%s\" doesn't exist." for an
    // unknown alias.
    TConfigKey OpenKey(const QString& aliasName) const;
    // Writes the target's file (see TXMLDriver::Save).
    void Save(TAType type = TAType::Machine);

private:
    const TAlias* FindAlias(const QString& name) const;

    std::vector<TAlias> FAliases;
    std::shared_ptr<TXMLDriver> FDriver;
};

#pragma once
// The settings store: a driver that keeps the key tree, and aliases, names that stand for a key
// path (or an item path) in one target. Callers open keys through aliases and work on the keys.

#include "app/config/ConfigDriver.h"
#include "app/config/KeyList.h"

#include <QString>

#include <vector>

struct TAlias {
    QString Name;
    // A key path, or an item path for ValueExists.
    QString Path;
    TAType AType = TAType::Machine;
};

class TConfigStore {
public:
    TConfigStore();
    explicit TConfigStore(com::Ptr<IConfigDriver> driver);
    ~TConfigStore();
    TConfigStore(const TConfigStore&) = delete;
    TConfigStore& operator=(const TConfigStore&) = delete;

    const com::Ptr<IConfigDriver>& GetDriver() const { return FDriver; }
    void SetDriver(com::Ptr<IConfigDriver> driver) { FDriver = std::move(driver); }

    // Names are compared exactly; a name already taken raises "Alias name's:\"%s\" is exist,
    // already.".
    void AddAlias(const QString& name, const QString& path, TAType type);
    void RemoveAlias(const QString& name);
    bool FindAlias(const QString& name, QString& path, TAType& type) const;
    bool AliasExists(const QString& name) const;

    // Opens the alias's target in the driver and answers the alias's key. An unknown alias raises
    // "Alias name's:\"%s\" doesn't exist.".
    com::Ptr<IKeyList> OpenKey(const QString& aliasName);
    // Adds an item to the alias's key; an unknown alias raises as OpenKey does.
    bool AddItemAt(const QString& aliasName, const QString& name, TConfigItemType type, const QString& value);
    // Adds a key to the alias's key, saves the alias's target and answers the new key; nothing when
    // it was not added.
    com::Ptr<IKeyList> AddKeyAt(const QString& aliasName, const QString& name);
    // Whether the item at the alias's item path exists; false for an unknown alias.
    bool ValueExists(const QString& aliasName);

private:
    const TAlias* Find(const QString& name) const;
    const TAlias& Existing(const QString& name) const;
    IConfigDriver& Driver() const;

    std::vector<TAlias> FAliases;
    com::Ptr<IConfigDriver> FDriver;
};

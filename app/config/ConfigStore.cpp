#include "app/config/ConfigStore.h"

#include "core/QuilException.h"

namespace {

const QString kAddKeyAlias = QStringLiteral("ADD_KEY_ALIAS");

} // namespace

TConfigStore::TConfigStore() = default;

TConfigStore::TConfigStore(com::Ptr<IConfigDriver> driver) : FDriver(std::move(driver)) {}

TConfigStore::~TConfigStore() = default;

const TAlias* TConfigStore::Find(const QString& name) const
{
    for (const TAlias& alias : FAliases)
        if (alias.Name == name) return &alias;
    return nullptr;
}

const TAlias& TConfigStore::Existing(const QString& name) const
{
    const TAlias* alias = Find(name);
    if (!alias)
        RaiseConfigError(QStringLiteral("Alias name's:\"%1\" doesn't exist.").arg(name),
                         kConfigStoreErrorCode);
    return *alias;
}

IConfigDriver& TConfigStore::Driver() const
{
    if (!FDriver) throw EQuilInternalException(QStringLiteral("The settings store has no driver."));
    return *FDriver;
}

void TConfigStore::AddAlias(const QString& name, const QString& path, TAType type)
{
    if (Find(name))
        RaiseConfigError(QStringLiteral("Alias name's:\"%1\" is exist, already.").arg(name),
                         kConfigStoreErrorCode);
    FAliases.push_back({name, path, type});
}

void TConfigStore::RemoveAlias(const QString& name)
{
    for (auto it = FAliases.begin(); it != FAliases.end(); ++it) {
        if (it->Name != name) continue;
        FAliases.erase(it);
        return;
    }
}

bool TConfigStore::FindAlias(const QString& name, QString& path, TAType& type) const
{
    const TAlias* alias = Find(name);
    if (!alias) return false;
    path = alias->Path;
    type = alias->AType;
    return true;
}

bool TConfigStore::AliasExists(const QString& name) const
{
    return Find(name) != nullptr;
}

com::Ptr<IKeyList> TConfigStore::OpenKey(const QString& aliasName)
{
    const TAlias alias = Existing(aliasName);
    Driver().Open(alias.Path, alias.AType);
    return com::Ptr<IKeyList>(new TKeyList(FDriver, alias.Path));
}

bool TConfigStore::AddItemAt(const QString& aliasName, const QString& name, TConfigItemType type,
                             const QString& value)
{
    const TAlias alias = Existing(aliasName);
    // The alias's own target, whichever target the driver worked on last.
    Driver().Open(alias.Path, alias.AType);
    Driver().SetKey(alias.Path);
    return Driver().AddItem(name, value, type);
}

com::Ptr<IKeyList> TConfigStore::AddKeyAt(const QString& aliasName, const QString& name)
{
    if (!AddItemAt(aliasName, name, citKey, QString())) return nullptr;
    const TAlias alias = Existing(aliasName);
    Driver().Save(alias.AType);
    AddAlias(kAddKeyAlias, JoinKeyPath(alias.Path, name), alias.AType);
    try {
        com::Ptr<IKeyList> key = OpenKey(kAddKeyAlias);
        RemoveAlias(kAddKeyAlias);
        return key;
    } catch (...) {
        RemoveAlias(kAddKeyAlias);
        throw;
    }
}

bool TConfigStore::ValueExists(const QString& aliasName)
{
    const TAlias* alias = Find(aliasName);
    if (!alias) return false;
    const TItemPath split = SplitItemPath(alias->Path);
    Driver().Open(split.KeyPath, alias->AType);
    Driver().SetKey(split.KeyPath);
    return Driver().ItemExists(split.Name);
}

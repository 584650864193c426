#include "app/config/RegDriver.h"

using registry::DataType;

namespace {

[[noreturn]] void RegDriverFail(const QString& text)
{
    RaiseConfigError(text, kRegDriverErrorCode);
}

QString FromRoot(const QString& path)
{
    return QLatin1Char('\\') + path;
}

} // namespace

TRegDriver::TRegDriver() = default;

void TRegDriver::Open(const QString& path, TAType type)
{
    FRegistry = registry::Registry(type == TAType::Machine ? registry::Hive::LocalMachine
                                                           : registry::Hive::CurrentUser);
    FCurrentPath.clear();
    FRegistry.OpenKey(FromRoot(path), false);
}

void TRegDriver::SetKey(const QString& path)
{
    if (!FRegistry.OpenKey(FromRoot(path), false))
        RegDriverFail(QStringLiteral("Key:\"%1\" didn't found").arg(path));
    FCurrentPath = path;
}

TRegDriver::TRegItem TRegDriver::ItemAt(int index)
{
    const QStringList keys = FRegistry.GetKeyNames();
    if (index >= 0 && index < keys.size()) return {keys[index], true};
    const QStringList values = FRegistry.GetValueNames();
    const int valueIndex = index - static_cast<int>(keys.size());
    if (index < 0 || valueIndex >= values.size()) throw rtl::EListError::IndexOutOfBounds(index);
    return {values[valueIndex], false};
}

TConfigItemType TRegDriver::TypeOfValue(const QString& name)
{
    const std::optional<DataType> type = FRegistry.GetDataType(name);
    if (!type) return citNone;
    switch (*type) {
    case DataType::String:
        return citString;
    case DataType::DWord:
        return citInteger;
    case DataType::Binary:
        return citBinary;
    default:
        return citNone;
    }
}

QString TRegDriver::GetItemName(int index)
{
    return ItemAt(index).Name;
}

QString TRegDriver::CheckItemName(const QString& name)
{
    if (!FRegistry.KeyExists(name) && !FRegistry.ValueExists(name))
        RegDriverFail(QStringLiteral("Key doesn't exist with name:\"%1\".").arg(name));
    return name;
}

QString TRegDriver::GetItemString(int index)
{
    const TRegItem item = ItemAt(index);
    if (item.IsKey) return QString();
    if (FRegistry.GetDataType(item.Name) != DataType::String)
        RegDriverFail(QStringLiteral("Type doesn't compatibility with String"));
    return FRegistry.ReadString(item.Name);
}

std::int32_t TRegDriver::GetItemInteger(int index)
{
    const TRegItem item = ItemAt(index);
    if (item.IsKey) RegDriverFail(QStringLiteral("Item doesn't atomic value"));
    if (FRegistry.GetDataType(item.Name) != DataType::DWord)
        RegDriverFail(QStringLiteral("Type doesn't compatibility with Integer"));
    return FRegistry.ReadInteger(item.Name);
}

QString TRegDriver::GetValueString(const QString& name)
{
    const std::optional<DataType> type = FRegistry.GetDataType(name);
    if (!type) RegDriverFail(QStringLiteral("Value doesn't exist with name:\"%1\".").arg(name));
    if (*type != DataType::String) RegDriverFail(QStringLiteral("Type doesn't string or compatible."));
    return FRegistry.ReadString(name);
}

std::int32_t TRegDriver::GetValueInteger(const QString& name)
{
    const std::optional<DataType> type = FRegistry.GetDataType(name);
    if (!type) RegDriverFail(QStringLiteral("Value doesn't exist with name:\"%1\".").arg(name));
    if (*type != DataType::DWord) RegDriverFail(QStringLiteral("Type Doesn't integer or compatibility."));
    return FRegistry.ReadInteger(name);
}

void TRegDriver::SetValueString(const QString& name, const QString& text)
{
    const std::optional<DataType> type = FRegistry.GetDataType(name);
    if (!type) RegDriverFail(QStringLiteral("Value doesn't exist with name:\"%1\".").arg(name));
    if (*type != DataType::String) RegDriverFail(QStringLiteral("Type does'nt compatibility with String"));
    FRegistry.WriteString(name, text);
}

void TRegDriver::SetValueInteger(const QString& name, std::int32_t value)
{
    const std::optional<DataType> type = FRegistry.GetDataType(name);
    if (!type) RegDriverFail(QStringLiteral("Value doesn't exist with name:\"%1\".").arg(name));
    if (*type != DataType::DWord) RegDriverFail(QStringLiteral("Type doesn't compatibility with Integer"));
    FRegistry.WriteInteger(name, value);
}

void TRegDriver::SetItemName(int index, const QString& name)
{
    const TRegItem item = ItemAt(index);
    if (item.IsKey) {
        if (FRegistry.KeyExists(name))
            RegDriverFail(QStringLiteral("Key with name:\"%1\" is allready exists.").arg(name));
        FRegistry.MoveKey(item.Name, name, true);
        return;
    }
    if (item.Name == name) return;
    if (FRegistry.ValueExists(name))
        RegDriverFail(QStringLiteral("Value with name:\"%1\" is allready exists.").arg(name));
    FRegistry.RenameValue(item.Name, name);
}

void TRegDriver::RenameItem(const QString& oldName, const QString& newName)
{
    if (FRegistry.KeyExists(oldName)) {
        if (FRegistry.KeyExists(newName))
            RegDriverFail(QStringLiteral("Key with name \"%1\" is allready exist.").arg(newName));
        FRegistry.MoveKey(oldName, newName, true);
        return;
    }
    if (!FRegistry.ValueExists(oldName))
        RegDriverFail(QStringLiteral("Key or value with name :\"%1\" doesn't exist.").arg(oldName));
    if (FRegistry.ValueExists(newName))
        RegDriverFail(QStringLiteral("Value with name :\"%1\" is allready exist.").arg(newName));
    FRegistry.RenameValue(oldName, newName);
}

bool TRegDriver::AddItem(const QString& name, const QString& value, TConfigItemType type)
{
    switch (type) {
    case citString:
        if (FRegistry.ValueExists(name)) return false;
        FRegistry.WriteString(name, value);
        return true;
    case citInteger: {
        if (FRegistry.ValueExists(name)) return false;
        bool ok = false;
        const std::int32_t number = value.toInt(&ok);
        if (!ok) return false;
        FRegistry.WriteInteger(name, number);
        return true;
    }
    case citKey:
        return FRegistry.CreateKey(name);
    default:
        return false;
    }
}

int TRegDriver::ItemCount()
{
    return static_cast<int>(FRegistry.GetKeyNames().size() + FRegistry.GetValueNames().size());
}

TConfigItemType TRegDriver::GetItemType(int index)
{
    const TRegItem item = ItemAt(index);
    return item.IsKey ? citKey : TypeOfValue(item.Name);
}

TConfigItemType TRegDriver::GetValueType(const QString& name)
{
    if (FRegistry.HasCurrentKey() && FRegistry.KeyExists(name)) return citKey;
    return TypeOfValue(name);
}

bool TRegDriver::DeleteItem(const QString& name)
{
    return FRegistry.HasCurrentKey() && FRegistry.KeyExists(name) && FRegistry.DeleteKey(name);
}

bool TRegDriver::ItemExists(const QString& itemPath)
{
    const TItemPath split = SplitItemPath(itemPath);
    // Looked up with a registry object of its own, so the driver's current key stays.
    registry::Registry lookup(FRegistry.RootKey());
    if (!lookup.OpenKeyReadOnly(FromRoot(JoinKeyPath(FCurrentPath, split.KeyPath)))) return false;
    return lookup.KeyExists(split.Name) || lookup.ValueExists(split.Name);
}

#include "app/config/KeyList.h"

#include <QStringList>

TKeyItem::TKeyItem(QString name, QString value, TConfigItemType type)
    : FName(std::move(name)), FValue(std::move(value)), FType(type)
{
}

QString TKeyItem::GetString()
{
    if (FType != citString) RaiseConfigError(QStringLiteral("Value doesn't String."), kConfigStoreErrorCode);
    return FValue;
}

std::int32_t TKeyItem::GetInteger()
{
    if (FType != citInteger)
        RaiseConfigError(QStringLiteral("Value doesn't Integer."), kConfigStoreErrorCode);
    return ConfigStrToInt(FValue);
}

TKeyList::TKeyList(com::Ptr<IConfigDriver> driver, QString path)
    : FDriver(std::move(driver)), FPath(std::move(path))
{
}

QString TKeyList::EnterItemPath(const QString& itemPath)
{
    const TItemPath split = SplitItemPath(itemPath);
    FDriver->SetKey(JoinKeyPath(FPath, split.KeyPath));
    return split.Name;
}

com::Ptr<IKeyItem> TKeyList::First()
{
    FPosition = 0;
    return GetItem(FPosition);
}

com::Ptr<IKeyItem> TKeyList::Next()
{
    ++FPosition;
    return GetItem(FPosition);
}

namespace {

// An item with its value as text: a string as it is, an integer in decimal, nothing for the rest.
template <class ReadString, class ReadInteger>
com::Ptr<IKeyItem> MakeItem(const QString& name, TConfigItemType type, ReadString readString,
                            ReadInteger readInteger)
{
    QString value;
    if (type == citString)
        value = readString();
    else if (type == citInteger)
        value = QString::number(readInteger());
    return com::Ptr<IKeyItem>(new TKeyItem(name, value, type));
}

} // namespace

com::Ptr<IKeyItem> TKeyList::GetItem(int index)
{
    FDriver->SetKey(FPath);
    return MakeItem(
        FDriver->GetItemName(index), FDriver->GetItemType(index),
        [&] { return FDriver->GetItemString(index); }, [&] { return FDriver->GetItemInteger(index); });
}

com::Ptr<IKeyItem> TKeyList::GetItemByName(const QString& itemPath)
{
    const QString name = EnterItemPath(itemPath);
    return MakeItem(
        name, FDriver->GetValueType(name), [&] { return FDriver->GetValueString(name); },
        [&] { return FDriver->GetValueInteger(name); });
}

QString TKeyList::ReadString(const QString& itemPath)
{
    const QString name = EnterItemPath(itemPath);
    return FDriver->GetValueString(name);
}

std::int32_t TKeyList::ReadInteger(const QString& itemPath)
{
    const QString name = EnterItemPath(itemPath);
    return FDriver->GetValueInteger(name);
}

int TKeyList::ItemCount()
{
    FDriver->SetKey(FPath);
    return FDriver->ItemCount();
}

void TKeyList::SetItem(const QString& oldName, const QString& newName, TConfigItemType type,
                       const QString& value)
{
    FDriver->SetKey(FPath);
    if (oldName != newName) FDriver->RenameItem(oldName, newName);
    if (type == citString)
        FDriver->SetValueString(newName, value);
    else if (type == citInteger)
        FDriver->SetValueInteger(newName, ConfigStrToInt(value));
    FDriver->Save(TAType::Machine);
}

void TKeyList::WriteString(const QString& itemPath, const QString& text)
{
    const QString name = EnterItemPath(itemPath);
    FDriver->SetValueString(name, text);
}

void TKeyList::WriteInteger(const QString& itemPath, std::int32_t value)
{
    const QString name = EnterItemPath(itemPath);
    FDriver->SetValueInteger(name, value);
}

void TKeyList::RenameByPath(const QString& itemPath, const QString& newName)
{
    const QString name = EnterItemPath(itemPath);
    FDriver->RenameItem(name, newName);
}

bool TKeyList::AddItem(const QString& name, const QString& value, TConfigItemType type)
{
    FDriver->SetKey(FPath);
    return FDriver->AddItem(name, value, type);
}

bool TKeyList::AddString(const QString& name, const QString& text)
{
    return AddItem(name, text, citString);
}

bool TKeyList::AddInteger(const QString& name, std::int32_t value)
{
    return AddItem(name, QString::number(value), citInteger);
}

com::Ptr<IKeyList> TKeyList::AddKey(const QString& name)
{
    if (!AddItem(name, QString(), citKey)) return nullptr;
    return OpenSubKey(name);
}

com::Ptr<IKeyList> TKeyList::ForceKey(const QString& keyPath)
{
    // A leading '\' does not lead to the root: the path is always taken below this key.
    const QString path = keyPath.startsWith(QLatin1Char('\\')) ? keyPath.mid(1) : keyPath;
    QString current = FPath;
    for (const QString& name : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        FDriver->SetKey(current);
        if (!FDriver->ItemExists(name)) FDriver->AddItem(name, QString(), citKey);
        current = JoinKeyPath(current, name);
    }
    FDriver->SetKey(FPath);
    if (path.isEmpty()) return com::Ptr<IKeyList>(new TKeyList(FDriver, FPath));
    return OpenSubKey(path);
}

com::Ptr<IKeyList> TKeyList::OpenSubKey(const QString& keyPath)
{
    const QString path = FPath.isEmpty() ? keyPath : FPath + QLatin1Char('\\') + keyPath;
    FDriver->SetKey(path);
    return com::Ptr<IKeyList>(new TKeyList(FDriver, path));
}

bool TKeyList::DeleteItem(const QString& name)
{
    FDriver->SetKey(FPath);
    return FDriver->DeleteItem(name);
}

bool TKeyList::ItemExists(const QString& itemPath)
{
    FDriver->SetKey(FPath);
    return FDriver->ItemExists(itemPath);
}

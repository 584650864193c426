#pragma once
// The settings store's driver over the registry: Machine is HKEY_LOCAL_MACHINE, User is
// HKEY_CURRENT_USER; key paths are taken below the hive's root. The items of a key are its subkeys,
// then its values. Every change is written at once.

#include "app/config/ConfigDriver.h"

#include "platform/com/Object.h"
#include "platform/registry/Registry.h"

#include <QString>
#include <QStringList>

class TRegDriver : public com::Object<IConfigDriver> {
public:
    TRegDriver();

    // Opens the path's key when it exists; a missing key is not reported.
    void Open(const QString& path, TAType type) override;
    // Nothing to do: the registry is written at once.
    void Save(TAType type) override {}
    QString GetItemName(int index) override;
    QString CheckItemName(const QString& name) override;
    QString GetItemString(int index) override;
    QString GetValueString(const QString& name) override;
    std::int32_t GetItemInteger(int index) override;
    std::int32_t GetValueInteger(const QString& name) override;
    void SetItemName(int index, const QString& name) override;
    void RenameItem(const QString& oldName, const QString& newName) override;
    void SetValueString(const QString& name, const QString& text) override;
    void SetValueInteger(const QString& name, std::int32_t value) override;
    bool AddItem(const QString& name, const QString& value, TConfigItemType type) override;
    int ItemCount() override;
    TConfigItemType GetItemType(int index) override;
    TConfigItemType GetValueType(const QString& name) override;
    void SetKey(const QString& path) override;
    // Deletes a subkey with its content; values are not deleted.
    bool DeleteItem(const QString& name) override;
    bool ItemExists(const QString& itemPath) override;

private:
    struct TRegItem {
        QString Name;
        bool IsKey = false;
    };
    // The current key's subkeys, then its values; raises the list index error outside them.
    TRegItem ItemAt(int index);
    TConfigItemType TypeOfValue(const QString& name);

    registry::Registry FRegistry;
    QString FCurrentPath;
};

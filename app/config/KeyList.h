#pragma once
// A key of the settings store and the items read from it. Every operation of a key list first makes
// its own key current in the driver, so any number of key lists may share one driver.

#include "app/config/ConfigDriver.h"

#include "platform/com/Object.h"

#include <QString>

#include <cstdint>

struct IKeyItem : virtual IUnknown {
    ZMR_INTERFACE("{858BE360-873C-4E46-B5B3-383AA69E67F8}")
    // Raises "Value doesn't String." unless the item is a string value.
    virtual QString GetString() = 0;
    // Raises "Value doesn't Integer." unless the item is an integer value.
    virtual std::int32_t GetInteger() = 0;
    virtual void SetName(const QString& name) = 0;
    virtual QString GetName() = 0;
    virtual void SetValue(const QString& value) = 0;
    // The value as text whatever the type: a number in decimal, empty for keys and binary values.
    virtual QString GetValue() = 0;
    virtual void SetType(TConfigItemType type) = 0;
    virtual TConfigItemType GetType() = 0;
};

struct IKeyList : virtual IUnknown {
    ZMR_INTERFACE("{242AFF10-A733-4F47-A354-F700E2BB4BFC}")
    // The first item; the enumeration goes on with Next.
    virtual com::Ptr<IKeyItem> First() = 0;
    virtual com::Ptr<IKeyItem> Next() = 0;
    virtual com::Ptr<IKeyItem> GetItem(int index) = 0;
    // Item paths below this key.
    virtual com::Ptr<IKeyItem> GetItemByName(const QString& itemPath) = 0;
    virtual QString ReadString(const QString& itemPath) = 0;
    virtual std::int32_t ReadInteger(const QString& itemPath) = 0;
    virtual int ItemCount() = 0;
    // Renames the item when the names differ, writes the value under the new name and saves the
    // Machine target.
    virtual void SetItem(const QString& oldName, const QString& newName, TConfigItemType type,
                         const QString& value) = 0;
    virtual void WriteString(const QString& itemPath, const QString& text) = 0;
    virtual void WriteInteger(const QString& itemPath, std::int32_t value) = 0;
    virtual void RenameByPath(const QString& itemPath, const QString& newName) = 0;
    virtual bool AddItem(const QString& name, const QString& value, TConfigItemType type) = 0;
    virtual bool AddString(const QString& name, const QString& text) = 0;
    virtual bool AddInteger(const QString& name, std::int32_t value) = 0;
    // The new key, or nothing when it was not added.
    virtual com::Ptr<IKeyList> AddKey(const QString& name) = 0;
    // The key at the path below this key, made with the keys on the way where missing.
    virtual com::Ptr<IKeyList> ForceKey(const QString& keyPath) = 0;
    // The existing key at the path below this key; the driver raises when there is none.
    virtual com::Ptr<IKeyList> OpenSubKey(const QString& keyPath) = 0;
    virtual bool DeleteItem(const QString& name) = 0;
    virtual bool ItemExists(const QString& itemPath) = 0;
};

class TKeyItem : public com::Object<IKeyItem> {
public:
    TKeyItem(QString name, QString value, TConfigItemType type);

    QString GetString() override;
    std::int32_t GetInteger() override;
    void SetName(const QString& name) override { FName = name; }
    QString GetName() override { return FName; }
    void SetValue(const QString& value) override { FValue = value; }
    QString GetValue() override { return FValue; }
    void SetType(TConfigItemType type) override { FType = type; }
    TConfigItemType GetType() override { return FType; }

private:
    QString FName;
    QString FValue;
    TConfigItemType FType;
};

class TKeyList : public com::Object<IKeyList> {
public:
    TKeyList(com::Ptr<IConfigDriver> driver, QString path);

    const QString& Path() const { return FPath; }

    com::Ptr<IKeyItem> First() override;
    com::Ptr<IKeyItem> Next() override;
    com::Ptr<IKeyItem> GetItem(int index) override;
    com::Ptr<IKeyItem> GetItemByName(const QString& itemPath) override;
    QString ReadString(const QString& itemPath) override;
    std::int32_t ReadInteger(const QString& itemPath) override;
    int ItemCount() override;
    void SetItem(const QString& oldName, const QString& newName, TConfigItemType type,
                 const QString& value) override;
    void WriteString(const QString& itemPath, const QString& text) override;
    void WriteInteger(const QString& itemPath, std::int32_t value) override;
    void RenameByPath(const QString& itemPath, const QString& newName) override;
    bool AddItem(const QString& name, const QString& value, TConfigItemType type) override;
    bool AddString(const QString& name, const QString& text) override;
    bool AddInteger(const QString& name, std::int32_t value) override;
    com::Ptr<IKeyList> AddKey(const QString& name) override;
    com::Ptr<IKeyList> ForceKey(const QString& keyPath) override;
    com::Ptr<IKeyList> OpenSubKey(const QString& keyPath) override;
    bool DeleteItem(const QString& name) override;
    bool ItemExists(const QString& itemPath) override;

private:
    // Makes the key part of an item path below this key current and answers the item's name.
    QString EnterItemPath(const QString& itemPath);

    com::Ptr<IConfigDriver> FDriver;
    int FPosition = 0;
    QString FPath;
};

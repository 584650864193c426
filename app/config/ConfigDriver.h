#pragma once
// The back end of the settings store: a tree of keys that hold keys and typed values, addressed by
// key paths of names separated by '\' (the empty path is the root). A driver keeps one current key;
// index arguments count from 0 over the current key's items.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>

// The target of an alias and of a driver call.
enum class TAType : std::uint8_t { Machine = 0, User = 1 };

// Item type codes.
enum TConfigItemType : std::uint8_t {
    citString = 0,
    citInteger = 1,
    citKey = 2,
    // No item, or one of a type the store does not know.
    citNone = 3,
    // Read only: a binary registry value, whose value text is empty.
    citBinary = 4,
};

struct IConfigDriver : virtual IUnknown {
    ZMR_INTERFACE("{7651DBC3-7636-4992-A6B5-AAF189214D36}")
    // Selects the target and, on its first use, the current key.
    virtual void Open(const QString& path, TAType type) = 0;
    // Writes the target where the driver does not write at once.
    virtual void Save(TAType type) = 0;
    virtual QString GetItemName(int index) = 0;
    // The name when an item of that name exists in the current key; raises otherwise.
    virtual QString CheckItemName(const QString& name) = 0;
    virtual QString GetItemString(int index) = 0;
    virtual QString GetValueString(const QString& name) = 0;
    virtual std::int32_t GetItemInteger(int index) = 0;
    virtual std::int32_t GetValueInteger(const QString& name) = 0;
    virtual void SetItemName(int index, const QString& name) = 0;
    virtual void RenameItem(const QString& oldName, const QString& newName) = 0;
    // The value must exist and be of the type written.
    virtual void SetValueString(const QString& name, const QString& text) = 0;
    virtual void SetValueInteger(const QString& name, std::int32_t value) = 0;
    // Adds a string value, an integer value (the text in decimal) or a key to the current key;
    // false when it was not added.
    virtual bool AddItem(const QString& name, const QString& value, TConfigItemType type) = 0;
    virtual int ItemCount() = 0;
    virtual TConfigItemType GetItemType(int index) = 0;
    // citNone when there is no such item.
    virtual TConfigItemType GetValueType(const QString& name) = 0;
    // Makes the key at the path (from the root) the current key.
    virtual void SetKey(const QString& path) = 0;
    virtual bool DeleteItem(const QString& name) = 0;
    // The item path's key part is taken below the current key.
    virtual bool ItemExists(const QString& itemPath) = 0;
};

// An item path split at its last '\': the key part before it, the item's name after it. A path
// without '\' is a name in the current key.
struct TItemPath {
    QString KeyPath;
    QString Name;
};
TItemPath SplitItemPath(const QString& itemPath);
// The key path of a key below another: "path\sub", or sub alone below the root; the path itself
// when sub is empty.
QString JoinKeyPath(const QString& path, const QString& sub);

// Error codes of the store's exceptions.
inline constexpr int kXMLDriverErrorCode = 1;
inline constexpr int kRegDriverErrorCode = 2;
inline constexpr int kConfigStoreErrorCode = 3;

// Raises EQuilException with the text, code and details, level 4 (error).
[[noreturn]] void RaiseConfigError(const QString& text, int code, const QString& details = QString());
// A decimal integer; raises rtl::EConvertError "'%s' is not a valid integer value" otherwise.
std::int32_t ConfigStrToInt(const QString& text);

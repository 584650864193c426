#pragma once
// The keys and values the program keeps in the Windows registry, held here as one XML file per
// hive in the user's config folder (or in the folder the environment names, for tests). Keys hold
// subkeys and typed values; names are compared ignoring case and kept as written. Every change is
// written to the hive's file at once; every read sees what another registry object or process
// wrote last.
//
// Key paths are names separated by '\'. A path that begins with '\' starts at the hive's root;
// any other path starts at the registry object's current key (the root while none is open).

#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace registry {

enum class Hive : std::uint8_t { LocalMachine = 0, CurrentUser = 1 };

// The registry's own type codes.
enum class DataType : std::uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    DWord = 4,
    MultiString = 7,
    QWord = 11,
};

class ERegistryException : public rtl::Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "ERegistryException"; }
};

// Names the folder of the hive files; tests point it at a folder of their own.
inline constexpr char kRegistryFolderVariable[] = "ZMR_REGISTRY_DIR";

// "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER".
QString HiveName(Hive hive);
// The folder of the hive files, without a trailing separator: the environment's folder when set,
// otherwise "Vexa Software/Registry" in the user's config folder.
QString HiveFolder();
// The hive's file: its name with ".xml" in HiveFolder.
QString HiveFileName(Hive hive);

class Registry {
public:
    explicit Registry(Hive root = Hive::CurrentUser);

    Hive RootKey() const { return FRoot; }
    // Closes the current key.
    void SetRootKey(Hive root);

    // Makes the key current; a missing key is created (with the keys on the way) when canCreate is
    // set. False when the key is missing or cannot be made; the current key then stays as it was.
    bool OpenKey(const QString& key, bool canCreate);
    // The same without creating; changes through this object then fail.
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool HasCurrentKey() const { return FOpen; }
    // The current key's path from the root, without a leading '\'; empty while none is open.
    QString CurrentPath() const;

    bool KeyExists(const QString& key) const;
    // Creates the key (and the keys on the way); true also when it existed.
    bool CreateKey(const QString& key);
    // Deletes the key with everything below it; false when there is none.
    bool DeleteKey(const QString& key);
    // Copies the subkey of the current key to a new name, unless the source is missing or the new
    // name is taken; the old key is then deleted when deleteOld is set.
    void MoveKey(const QString& oldName, const QString& newName, bool deleteOld);

    // Names in the order the hive keeps them; empty while no key is open.
    QStringList GetKeyNames() const;
    QStringList GetValueNames() const;
    bool HasSubKeys() const;

    bool ValueExists(const QString& name) const;
    // The value's type; nothing when there is no such value.
    std::optional<DataType> GetDataType(const QString& name) const;

    // The text of a string value; "" when there is none. A value of another type raises
    // "Invalid data type for '%s'".
    QString ReadString(const QString& name) const;
    // A missing or unreadable value raises "Failed to get data for '%s'"; a value of another type
    // raises "Invalid data type for '%s'".
    std::int32_t ReadInteger(const QString& name) const;
    QByteArray ReadBinaryData(const QString& name) const;

    // Each replaces a value of that name whatever its type. Raises "Failed to set data for '%s'"
    // when no key is open or it was opened read-only, and ERegistryException when the hive's file
    // cannot be written (the hive then stays as the file holds it).
    void WriteString(const QString& name, const QString& value);
    void WriteExpandString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, std::int32_t value);
    void WriteBinaryData(const QString& name, const QByteArray& value);
    bool DeleteValue(const QString& name);
    // Renames a value unless it is missing or the new name is taken.
    void RenameValue(const QString& oldName, const QString& newName);

private:
    QStringList Resolve(const QString& key) const;
    void CheckWritable(const QString& name) const;

    Hive FRoot;
    bool FOpen = false;
    bool FReadOnly = false;
    QStringList FCurrent;
};

} // namespace registry

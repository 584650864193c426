#include "platform/registry/Registry.h"

#include "platform/rtl/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <sys/stat.h>

#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace registry {

namespace {

// A value as its file holds it: the type and the data as text (a string as it is, a number in
// decimal, anything else in hexadecimal), so a value this layer cannot decode is written back as
// it was read.
struct Value {
    QString name;
    DataType type = DataType::None;
    QString data;
};

struct Key {
    QString name;
    std::vector<std::unique_ptr<Key>> keys;
    std::vector<Value> values;

    Key* FindKey(const QString& keyName) const
    {
        for (const auto& k : keys)
            if (k->name.compare(keyName, Qt::CaseInsensitive) == 0) return k.get();
        return nullptr;
    }
    Value* FindValue(const QString& valueName)
    {
        for (Value& v : values)
            if (v.name.compare(valueName, Qt::CaseInsensitive) == 0) return &v;
        return nullptr;
    }
    std::unique_ptr<Key> Copy() const
    {
        auto copy = std::make_unique<Key>();
        copy->name = name;
        copy->values = values;
        for (const auto& k : keys)
            copy->keys.push_back(k->Copy());
        return copy;
    }
};

struct TypeName {
    DataType type;
    QLatin1StringView name;
};

constexpr TypeName kTypeNames[] = {
    {DataType::None, QLatin1StringView("REG_NONE")},
    {DataType::String, QLatin1StringView("REG_SZ")},
    {DataType::ExpandString, QLatin1StringView("REG_EXPAND_SZ")},
    {DataType::Binary, QLatin1StringView("REG_BINARY")},
    {DataType::DWord, QLatin1StringView("REG_DWORD")},
    {DataType::MultiString, QLatin1StringView("REG_MULTI_SZ")},
    {DataType::QWord, QLatin1StringView("REG_QWORD")},
};

// Known types by name; other types by their code in decimal.
QString TypeToText(DataType type)
{
    for (const TypeName& t : kTypeNames)
        if (t.type == type) return t.name;
    return QString::number(static_cast<std::uint32_t>(type));
}

bool TypeFromText(const QString& text, DataType& type)
{
    for (const TypeName& t : kTypeNames) {
        if (text == t.name) {
            type = t.type;
            return true;
        }
    }
    bool ok = false;
    const std::uint32_t code = text.toUInt(&ok);
    if (ok) type = static_cast<DataType>(code);
    return ok;
}

bool IsTextType(DataType type)
{
    return type == DataType::String || type == DataType::ExpandString;
}

// Text XML 1.0 can hold, and that reads back as written (a CR would come back as LF).
bool IsStorable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        const bool valid = c == 0x9 || c == 0xA || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        if (!valid) return false;
    }
    return true;
}

[[noreturn]] void Fail(const char* format, const QString& name)
{
    throw ERegistryException(QString::fromLatin1(format).arg(name));
}

// --- the hive files ---

QStringList SplitKey(const QString& key)
{
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

class HiveReader {
public:
    explicit HiveReader(const QByteArray& bytes) : FReader(bytes) {}

    std::unique_ptr<Key> Read(QString& error)
    {
        auto root = std::make_unique<Key>();
        bool seenRoot = false;
        while (!FReader.atEnd()) {
            switch (FReader.readNext()) {
            case QXmlStreamReader::DTD:
                // The hive has no document type; one could declare entities.
                FReader.raiseError(QStringLiteral("A document type declaration is not allowed"));
                break;
            case QXmlStreamReader::StartElement:
                if (seenRoot || FReader.name() != QLatin1String("registry")) {
                    FReader.raiseError(QStringLiteral("The root element must be \"registry\""));
                    break;
                }
                seenRoot = true;
                ReadKeyContent(*root, 0);
                break;
            default:
                break;
            }
        }
        if (!FReader.hasError() && !seenRoot) FReader.raiseError(QStringLiteral("The file holds no element"));
        if (FReader.hasError()) {
            error = QStringLiteral("%1 (line %2)").arg(FReader.errorString()).arg(FReader.lineNumber());
            return nullptr;
        }
        return root;
    }

private:
    // Reads the children of the element the reader stands on, up to its end tag.
    void ReadKeyContent(Key& key, int depth)
    {
        // Deeper hives are refused rather than read by unbounded recursion.
        if (depth > 512) {
            FReader.raiseError(QStringLiteral("Keys are nested too deeply"));
            return;
        }
        while (!FReader.atEnd()) {
            const QXmlStreamReader::TokenType token = FReader.readNext();
            if (token == QXmlStreamReader::EndElement) return;
            if (token == QXmlStreamReader::Characters && !FReader.isWhitespace()) {
                FReader.raiseError(QStringLiteral("Text outside a value"));
                return;
            }
            if (token != QXmlStreamReader::StartElement) continue;
            const QString name = FReader.attributes().value(QLatin1String("name")).toString();
            if (FReader.name() == QLatin1String("key")) {
                if (key.FindKey(name)) return Duplicate(name);
                auto sub = std::make_unique<Key>();
                sub->name = name;
                ReadKeyContent(*sub, depth + 1);
                key.keys.push_back(std::move(sub));
            } else if (FReader.name() == QLatin1String("value")) {
                if (key.FindValue(name)) return Duplicate(name);
                Value value;
                value.name = name;
                if (!TypeFromText(FReader.attributes().value(QLatin1String("type")).toString(), value.type)) {
                    FReader.raiseError(QStringLiteral("Value \"%1\" has no known type").arg(name));
                    return;
                }
                value.data = FReader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                key.values.push_back(std::move(value));
            } else {
                FReader.raiseError(
                    QStringLiteral("Unexpected element \"%1\"").arg(FReader.name().toString()));
                return;
            }
            if (FReader.hasError()) return;
        }
    }

    void Duplicate(const QString& name)
    {
        FReader.raiseError(QStringLiteral("\"%1\" appears twice in one key").arg(name));
    }

    QXmlStreamReader FReader;
};

void WriteKey(QXmlStreamWriter& writer, const Key& key)
{
    for (const auto& sub : key.keys) {
        writer.writeStartElement(QStringLiteral("key"));
        writer.writeAttribute(QStringLiteral("name"), sub->name);
        WriteKey(writer, *sub);
        writer.writeEndElement();
    }
    for (const Value& value : key.values) {
        writer.writeStartElement(QStringLiteral("value"));
        writer.writeAttribute(QStringLiteral("name"), value.name);
        writer.writeAttribute(QStringLiteral("type"), TypeToText(value.type));
        writer.writeCharacters(value.data);
        writer.writeEndElement();
    }
}

// What tells that a file changed since it was read: a rename over it gives another inode.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
    }
};

FileStamp StampOf(const QString& fileName)
{
    struct stat st {};
    FileStamp stamp;
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    return stamp;
}

struct HiveData {
    FileStamp stamp;
    std::unique_ptr<Key> root;
};

// The hives of the process, each read again whenever its file changed.
class HiveStore {
public:
    static HiveStore& Instance()
    {
        static HiveStore store;
        return store;
    }

    std::mutex& Mutex() { return FMutex; }

    // The hive's root as its file holds it now; the caller holds the mutex.
    Key& Root(const QString& fileName)
    {
        HiveData& hive = FHives[fileName];
        const FileStamp stamp = StampOf(fileName);
        if (hive.root && stamp == hive.stamp) return *hive.root;
        hive.root.reset();
        if (!stamp.exists) {
            hive.stamp = stamp;
            hive.root = std::make_unique<Key>();
            return *hive.root;
        }
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw ERegistryException(
                QStringLiteral("Registry file \"%1\" cannot be read: %2").arg(fileName, file.errorString()));
        const QByteArray bytes = file.readAll();
        QString error;
        std::unique_ptr<Key> root = HiveReader(bytes).Read(error);
        if (!root)
            throw ERegistryException(
                QStringLiteral("Registry file \"%1\" cannot be read: %2").arg(fileName, error));
        hive.stamp = stamp;
        hive.root = std::move(root);
        return *hive.root;
    }

    // Writes the hive through a temporary file renamed over the old one. On failure the hive is
    // read again from the file on next use, so memory never holds what the file lacks.
    void Save(const QString& fileName, Hive hive)
    {
        HiveData& data = FHives[fileName];
        try {
            Write(fileName, hive, *data.root);
        } catch (...) {
            data.root.reset();
            throw;
        }
        data.stamp = StampOf(fileName);
    }

private:
    static void Write(const QString& fileName, Hive hive, const Key& root)
    {
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QFileInfo::exists(folder)) {
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QSaveFile file(fileName);
        if (file.open(QIODevice::WriteOnly)) {
            QXmlStreamWriter writer(&file);
            writer.setAutoFormatting(true);
            writer.setAutoFormattingIndent(2);
            writer.writeStartDocument();
            writer.writeStartElement(QStringLiteral("registry"));
            writer.writeAttribute(QStringLiteral("hive"), HiveName(hive));
            WriteKey(writer, root);
            writer.writeEndElement();
            writer.writeEndDocument();
            if (!writer.hasError() && CommitSaveFile(file)) return;
            file.cancelWriting();
        }
        throw ERegistryException(
            QStringLiteral("Registry file \"%1\" cannot be written: %2").arg(fileName, file.errorString()));
    }

    std::mutex FMutex;
    std::map<QString, HiveData> FHives;
};

// Runs an operation on the hive under the store's lock.
template <class Operation> auto WithHive(Hive hive, Operation operation)
{
    HiveStore& store = HiveStore::Instance();
    std::lock_guard lock(store.Mutex());
    return operation(store.Root(HiveFileName(hive)));
}

template <class Operation> auto ChangeHive(Hive hive, Operation operation)
{
    HiveStore& store = HiveStore::Instance();
    std::lock_guard lock(store.Mutex());
    const QString fileName = HiveFileName(hive);
    const bool changed = operation(store.Root(fileName));
    if (changed) store.Save(fileName, hive);
    return changed;
}

Key* FindPath(Key& root, const QStringList& names)
{
    Key* key = &root;
    for (const QString& name : names) {
        key = key->FindKey(name);
        if (!key) return nullptr;
    }
    return key;
}

// The path's keys, made where missing; nothing when a name cannot be stored.
Key* ForcePath(Key& root, const QStringList& names, bool& created)
{
    Key* key = &root;
    for (const QString& name : names) {
        if (Key* sub = key->FindKey(name)) {
            key = sub;
            continue;
        }
        if (!IsStorable(name)) return nullptr;
        key->keys.push_back(std::make_unique<Key>());
        key = key->keys.back().get();
        key->name = name;
        created = true;
    }
    return key;
}

QString HexText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

std::optional<QByteArray> FromHexText(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).remove(QLatin1Char('\t'));
    if (digits.size() % 2 != 0) return std::nullopt;
    for (QChar c : digits)
        if (!isxdigit(c.toLatin1()) || c.unicode() > 0x7F) return std::nullopt;
    return QByteArray::fromHex(digits.toLatin1());
}

} // namespace

QString HiveName(Hive hive)
{
    return hive == Hive::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                      : QStringLiteral("HKEY_CURRENT_USER");
}

QString HiveFolder()
{
    const QString folder = qEnvironmentVariable(kRegistryFolderVariable);
    if (!folder.isEmpty()) return QDir::cleanPath(folder);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vexa Software/Registry");
}

QString HiveFileName(Hive hive)
{
    return HiveFolder() + QLatin1Char('/') + HiveName(hive) + QStringLiteral(".xml");
}

Registry::Registry(Hive root) : FRoot(root) {}

void Registry::SetRootKey(Hive root)
{
    CloseKey();
    FRoot = root;
}

QStringList Registry::Resolve(const QString& key) const
{
    if (key.startsWith(QLatin1Char('\\')) || !FOpen) return SplitKey(key);
    return FCurrent + SplitKey(key);
}

bool Registry::OpenKey(const QString& key, bool canCreate)
{
    const QStringList names = Resolve(key);
    bool found = false;
    if (canCreate) {
        ChangeHive(FRoot, [&](Key& root) {
            bool created = false;
            found = ForcePath(root, names, created) != nullptr;
            return created;
        });
    } else {
        found = WithHive(FRoot, [&](Key& root) { return FindPath(root, names) != nullptr; });
    }
    if (!found) return false;
    FCurrent = names;
    FOpen = true;
    FReadOnly = false;
    return true;
}

bool Registry::OpenKeyReadOnly(const QString& key)
{
    const QStringList names = Resolve(key);
    if (!WithHive(FRoot, [&](Key& root) { return FindPath(root, names) != nullptr; })) return false;
    FCurrent = names;
    FOpen = true;
    FReadOnly = true;
    return true;
}

void Registry::CloseKey()
{
    FOpen = false;
    FReadOnly = false;
    FCurrent.clear();
}

QString Registry::CurrentPath() const
{
    return FCurrent.join(QLatin1Char('\\'));
}

bool Registry::KeyExists(const QString& key) const
{
    const QStringList names = Resolve(key);
    return WithHive(FRoot, [&](Key& root) { return FindPath(root, names) != nullptr; });
}

bool Registry::CreateKey(const QString& key)
{
    if (FReadOnly) return false;
    const QStringList names = Resolve(key);
    bool made = false;
    ChangeHive(FRoot, [&](Key& root) {
        bool created = false;
        made = ForcePath(root, names, created) != nullptr;
        return created;
    });
    return made;
}

bool Registry::DeleteKey(const QString& key)
{
    if (FReadOnly) return false;
    const QStringList names = Resolve(key);
    if (names.isEmpty()) return false;
    return ChangeHive(FRoot, [&](Key& root) {
        Key* parent = FindPath(root, names.mid(0, names.size() - 1));
        if (!parent) return false;
        for (auto it = parent->keys.begin(); it != parent->keys.end(); ++it) {
            if ((*it)->name.compare(names.last(), Qt::CaseInsensitive) != 0) continue;
            parent->keys.erase(it);
            return true;
        }
        return false;
    });
}

void Registry::MoveKey(const QString& oldName, const QString& newName, bool deleteOld)
{
    CheckWritable(newName);
    if (!IsStorable(newName) || newName.contains(QLatin1Char('\\')) || newName.isEmpty()) return;
    ChangeHive(FRoot, [&](Key& root) {
        Key* parent = FindPath(root, FCurrent);
        if (!parent || parent->FindKey(newName)) return false;
        auto it = parent->keys.begin();
        while (it != parent->keys.end() && (*it)->name.compare(oldName, Qt::CaseInsensitive) != 0)
            ++it;
        if (it == parent->keys.end()) return false;
        if (deleteOld) {
            (*it)->name = newName;
            return true;
        }
        std::unique_ptr<Key> copy = (*it)->Copy();
        copy->name = newName;
        parent->keys.push_back(std::move(copy));
        return true;
    });
}

QStringList Registry::GetKeyNames() const
{
    QStringList names;
    if (!FOpen) return names;
    WithHive(FRoot, [&](Key& root) {
        if (Key* key = FindPath(root, FCurrent))
            for (const auto& sub : key->keys)
                names << sub->name;
        return 0;
    });
    return names;
}

QStringList Registry::GetValueNames() const
{
    QStringList names;
    if (!FOpen) return names;
    WithHive(FRoot, [&](Key& root) {
        if (Key* key = FindPath(root, FCurrent))
            for (const Value& value : key->values)
                names << value.name;
        return 0;
    });
    return names;
}

bool Registry::HasSubKeys() const
{
    return !GetKeyNames().isEmpty();
}

bool Registry::ValueExists(const QString& name) const
{
    return GetDataType(name).has_value();
}

std::optional<DataType> Registry::GetDataType(const QString& name) const
{
    if (!FOpen) return std::nullopt;
    return WithHive(FRoot, [&](Key& root) -> std::optional<DataType> {
        Key* key = FindPath(root, FCurrent);
        Value* value = key ? key->FindValue(name) : nullptr;
        if (!value) return std::nullopt;
        return value->type;
    });
}

QString Registry::ReadString(const QString& name) const
{
    if (!FOpen) Fail("Failed to get data for '%1'", name);
    return WithHive(FRoot, [&](Key& root) {
        Key* key = FindPath(root, FCurrent);
        if (!key) Fail("Failed to get data for '%1'", name);
        Value* value = key->FindValue(name);
        if (!value) return QString();
        if (!IsTextType(value->type)) Fail("Invalid data type for '%1'", name);
        return value->data;
    });
}

namespace {

// Decodes the data of a value that must exist and be of the wanted type; a value whose data does
// not decode cannot be read.
template <class Decode>
auto ReadData(Hive hive, const QStringList& path, const QString& name, DataType wanted, Decode decode)
{
    return WithHive(hive, [&](Key& root) {
        Key* key = FindPath(root, path);
        Value* value = key ? key->FindValue(name) : nullptr;
        if (!value) Fail("Failed to get data for '%1'", name);
        if (value->type != wanted) Fail("Invalid data type for '%1'", name);
        const auto data = decode(value->data);
        if (!data) Fail("Failed to get data for '%1'", name);
        return *data;
    });
}

} // namespace

std::int32_t Registry::ReadInteger(const QString& name) const
{
    if (!FOpen) Fail("Failed to get data for '%1'", name);
    return ReadData(FRoot, FCurrent, name, DataType::DWord,
                    [](const QString& data) -> std::optional<std::int32_t> {
                        bool ok = false;
                        const std::uint32_t number = data.trimmed().toUInt(&ok);
                        if (!ok) return std::nullopt;
                        return static_cast<std::int32_t>(number);
                    });
}

QByteArray Registry::ReadBinaryData(const QString& name) const
{
    if (!FOpen) Fail("Failed to get data for '%1'", name);
    return ReadData(FRoot, FCurrent, name, DataType::Binary, FromHexText);
}

void Registry::CheckWritable(const QString& name) const
{
    if (!FOpen || FReadOnly) Fail("Failed to set data for '%1'", name);
}

namespace {

void PutValue(Hive hive, const QStringList& path, const QString& name, DataType type, const QString& data)
{
    if (!IsStorable(name) || !IsStorable(data)) Fail("Failed to set data for '%1'", name);
    ChangeHive(hive, [&](Key& root) {
        Key* key = FindPath(root, path);
        if (!key) Fail("Failed to set data for '%1'", name);
        if (Value* value = key->FindValue(name)) {
            value->type = type;
            value->data = data;
        } else {
            key->values.push_back({name, type, data});
        }
        return true;
    });
}

} // namespace

void Registry::WriteString(const QString& name, const QString& value)
{
    CheckWritable(name);
    PutValue(FRoot, FCurrent, name, DataType::String, value);
}

void Registry::WriteExpandString(const QString& name, const QString& value)
{
    CheckWritable(name);
    PutValue(FRoot, FCurrent, name, DataType::ExpandString, value);
}

void Registry::WriteInteger(const QString& name, std::int32_t value)
{
    CheckWritable(name);
    PutValue(FRoot, FCurrent, name, DataType::DWord, QString::number(static_cast<std::uint32_t>(value)));
}

void Registry::WriteBinaryData(const QString& name, const QByteArray& value)
{
    CheckWritable(name);
    PutValue(FRoot, FCurrent, name, DataType::Binary, HexText(value));
}

bool Registry::DeleteValue(const QString& name)
{
    if (!FOpen || FReadOnly) return false;
    return ChangeHive(FRoot, [&](Key& root) {
        Key* key = FindPath(root, FCurrent);
        if (!key) return false;
        for (auto it = key->values.begin(); it != key->values.end(); ++it) {
            if (it->name.compare(name, Qt::CaseInsensitive) != 0) continue;
            key->values.erase(it);
            return true;
        }
        return false;
    });
}

void Registry::RenameValue(const QString& oldName, const QString& newName)
{
    CheckWritable(newName);
    if (!IsStorable(newName)) return;
    ChangeHive(FRoot, [&](Key& root) {
        Key* key = FindPath(root, FCurrent);
        if (!key || key->FindValue(newName)) return false;
        Value* value = key->FindValue(oldName);
        if (!value) return false;
        value->name = newName;
        return true;
    });
}

} // namespace registry

#include "app/Config.h"

#include "core/QuilException.h"

namespace {

constexpr int kDriverCode = 1;
constexpr int kStoreCode = 3;
constexpr int kErrorLevel = 4;

[[noreturn]] void Fail(const QString& text, int code)
{
    throw EQuilException(text, QString(), code, kErrorLevel, 0);
}

QStringList SplitKeyPath(const QString& path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Characters XML 1.0 can hold; anything else would make the file unreadable.
void CheckStorable(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            Fail(QStringLiteral("Text \"%1\" holds a character that can't be stored.").arg(text),
                 kDriverCode);
    }
}

const QString kKeyTag = QStringLiteral("Key");
const QString kValueTag = QStringLiteral("Value");

} // namespace

TConfigKey::TConfigKey(std::shared_ptr<TXMLDriver> driver, TAType type, const QString& path)
    : FDriver(std::move(driver)), FType(type), FNames(SplitKeyPath(path))
{
}

TConfigElement* TConfigKey::FindKey(const QStringList& names) const
{
    TConfigElement* element = &FDriver->Root(FType);
    for (const QString& name : names) {
        element = element->FindChild(kKeyTag, name);
        if (!element) return nullptr;
    }
    return element;
}

TConfigElement& TConfigKey::Element() const
{
    TConfigElement* element = FindKey(FNames);
    if (!element) Fail(QStringLiteral("Path: %1 doesn't exist.").arg(Path()), kDriverCode);
    return *element;
}

TConfigKey TConfigKey::OpenKey(const QString& name) const
{
    TConfigElement* element = &Element();
    for (const QString& part : SplitKeyPath(name)) {
        if (TConfigElement* key = element->FindChild(kKeyTag, part)) {
            element = key;
            continue;
        }
        if (element->FindItem(part))
            Fail(QStringLiteral("Key or value with name \"%1\" exist.").arg(part), kDriverCode);
        CheckStorable(part);
        auto key = std::make_unique<TConfigElement>();
        key->Tag = kKeyTag;
        key->Attributes = {{QStringLiteral("Name"), part}, {QStringLiteral("Type"), QStringLiteral("vKey")}};
        element->Children.push_back(std::move(key));
        element = element->Children.back().get();
    }
    return TConfigKey(FDriver, FType, Path() + QLatin1Char('\\') + name);
}

TConfigKey TConfigKey::GetKey(const QString& name) const
{
    TConfigKey key(FDriver, FType, Path() + QLatin1Char('\\') + name);
    key.Element();
    return key;
}

bool TConfigKey::KeyExists(const QString& name) const
{
    return FindKey(FNames + SplitKeyPath(name)) != nullptr;
}

const TConfigElement* TConfigKey::FindValue(const QString& name) const
{
    return Element().FindChild(kValueTag, name);
}

bool TConfigKey::ValueExists(const QString& name) const
{
    return FindValue(name) != nullptr;
}

void TConfigKey::WriteValue(const QString& name, const QString& type, const QString& text) const
{
    CheckStorable(name);
    CheckStorable(text);
    TConfigElement& key = Element();
    TConfigElement* value = key.FindItem(name);
    if (value && value->Tag != kValueTag)
        Fail(QStringLiteral("Key or value with name \"%1\" exist.").arg(name), kDriverCode);
    if (!value) {
        auto added = std::make_unique<TConfigElement>();
        added->Tag = kValueTag;
        added->Attributes = {{QStringLiteral("Name"), name}, {QStringLiteral("Type"), type}};
        key.Children.push_back(std::move(added));
        value = key.Children.back().get();
    }
    value->SetAttribute(QStringLiteral("Type"), type);
    value->Children.clear();
    value->Text = text;
}

void TConfigKey::WriteInteger(const QString& name, int value) const
{
    WriteValue(name, QStringLiteral("vInt"), QString::number(value));
}

void TConfigKey::WriteString(const QString& name, const QString& value) const
{
    WriteValue(name, QStringLiteral("vStr"), value);
}

int TConfigKey::ReadInteger(const QString& name) const
{
    const TConfigElement* value = FindValue(name);
    bool ok = false;
    const int result = value && value->ItemType() == citInteger ? value->Text.trimmed().toInt(&ok) : 0;
    if (!ok) Fail(QStringLiteral("Value doesn't Integer."), kStoreCode);
    return result;
}

QString TConfigKey::ReadString(const QString& name) const
{
    const TConfigElement* value = FindValue(name);
    if (!value || value->ItemType() != citString) Fail(QStringLiteral("Value doesn't String."), kStoreCode);
    return value->Text;
}

TConfig::TConfig() = default;
TConfig::~TConfig() = default;

const TAlias* TConfig::FindAlias(const QString& name) const
{
    for (const TAlias& alias : FAliases)
        if (alias.Name == name) return &alias;
    return nullptr;
}

void TConfig::AddAlias(const QString& name, const QString& path, TAType type)
{
    if (FindAlias(name)) Fail(QStringLiteral("Alias name's:\"%1\" is exist, already.").arg(name), kStoreCode);
    FAliases.push_back({name, path, type});
}

bool TConfig::AliasExists(const QString& name) const
{
    return FindAlias(name) != nullptr;
}

TConfigKey TConfig::OpenKey(const QString& aliasName) const
{
    const TAlias* alias = FindAlias(aliasName);
    if (!alias) Fail(QStringLiteral("Alias name's:\"%1\" doesn't exist.").arg(aliasName), kStoreCode);
    if (!FDriver) throw EQuilInternalException(QStringLiteral("The settings store has no driver."));
    TConfigKey key(FDriver, alias->AType, alias->Path);
    // Reads the target's file and checks that the alias's key is there.
    if (!key.KeyExists(QString()))
        Fail(QStringLiteral("Path: %1 doesn't exist.").arg(alias->Path), kDriverCode);
    return key;
}

void TConfig::Save(TAType type)
{
    if (FDriver) FDriver->Save(type);
}

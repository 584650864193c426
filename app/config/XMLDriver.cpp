#include "app/config/XMLDriver.h"

#include "app/config/XmlFile.h"
#include "core/PathTools.h"

namespace {

const QString kName = QStringLiteral("Name");
const QString kType = QStringLiteral("Type");
const QString kKeyTag = QStringLiteral("Key");
const QString kValueTag = QStringLiteral("Value");
const QString kString = QStringLiteral("vStr");
const QString kInteger = QStringLiteral("vInt");
const QString kKey = QStringLiteral("vKey");

[[noreturn]] void XmlDriverFail(const QString& text)
{
    RaiseConfigError(text, kXMLDriverErrorCode);
}

// Every name of a non-empty path is a key, even an empty one; the empty path is the root.
QStringList KeyNames(const QString& path)
{
    return path.isEmpty() ? QStringList() : path.split(QLatin1Char('\\'));
}

TConfigItemType TypeOf(const msxml::Node& item)
{
    const QString type = item.GetAttribute(kType);
    if (type == kString) return citString;
    if (type == kInteger) return citInteger;
    if (type == kKey) return citKey;
    return citNone;
}

msxml::Node KeyChildElement(const msxml::Node& parent, const QString& tag, const QString& name)
{
    for (const msxml::Node& child : parent.ChildNodes()) {
        if (child.Type() != msxml::NodeType::Element) continue;
        if (!tag.isEmpty() && child.NodeName() != tag) continue;
        if (child.HasAttribute(kName) && child.GetAttribute(kName) == name) return child;
    }
    return {};
}

} // namespace

TXMLDriver::TXMLDriver() = default;
TXMLDriver::~TXMLDriver() = default;

QString TXMLDriver::GetMachineFileName()
{
    return FMachineFileName.isEmpty() ? QStringLiteral("M4.xml") : FMachineFileName;
}

QString TXMLDriver::GetUserFileName()
{
    return FUserFileName.isEmpty() ? QStringLiteral("U4.xml") : FUserFileName;
}

void TXMLDriver::SetFolder(const QString& folder)
{
    FFolder = AddTrailingBackslash(PathWithSlashes(folder));
}

QString TXMLDriver::FileName(TAType type)
{
    return FFolder + (type == TAType::Machine ? GetMachineFileName() : GetUserFileName());
}

std::unique_ptr<msxml::Document>& TXMLDriver::Document(TAType type)
{
    return type == TAType::Machine ? FMachineDocument : FUserDocument;
}

void TXMLDriver::Open(const QString& path, TAType type)
{
    FCurrentType = type;
    std::unique_ptr<msxml::Document>& document = Document(type);
    if (document) return;
    auto loaded = std::make_unique<msxml::Document>();
    const QString fileName = FileName(type);
    QString error;
    if (!LoadXmlFile(*loaded, fileName, error)) {
        const QString message = type == TAType::Machine ? QStringLiteral("Error reading XML file: %1.")
                                                        : QStringLiteral("Error reading XML file:  %1.");
        RaiseConfigError(message.arg(fileName), kXMLDriverErrorCode, error);
    }
    // Settings files are written without a declaration.
    loaded->SetDeclaration(false);
    document = std::move(loaded);
    SetKey(path);
}

void TXMLDriver::Save(TAType type)
{
    const std::unique_ptr<msxml::Document>& document = Document(type);
    if (!document) return;
    const QString fileName = FileName(type);
    QString error;
    if (!SaveXmlFile(*document, fileName, error))
        RaiseConfigError(QStringLiteral("Error writing XML file: %1.").arg(fileName), kXMLDriverErrorCode,
                         error);
}

msxml::Node TXMLDriver::KeyElement(const QStringList& names)
{
    const std::unique_ptr<msxml::Document>& document = Document(FCurrentType);
    if (!document) return {};
    msxml::Node element = document->DocumentElement();
    for (const QString& name : names) {
        element = KeyChildElement(element, kKeyTag, name);
        if (!element) return {};
    }
    return element;
}

std::vector<msxml::Node> TXMLDriver::CurrentItems()
{
    std::vector<msxml::Node> items;
    for (const msxml::Node& child : CurrentKeyElement().ChildNodes())
        if (child.Type() == msxml::NodeType::Element) items.push_back(child);
    return items;
}

msxml::Node TXMLDriver::Item(int index)
{
    const std::vector<msxml::Node> items = CurrentItems();
    if (index < 0 || index >= static_cast<int>(items.size()))
        XmlDriverFail(QStringLiteral("Key doesn't exist."));
    return items[static_cast<std::size_t>(index)];
}

msxml::Node TXMLDriver::FindItem(const QString& name, const QString& tag)
{
    const msxml::Node key = CurrentKeyElement();
    return key ? KeyChildElement(key, tag, name) : msxml::Node();
}

void TXMLDriver::SetKey(const QString& path)
{
    const QStringList names = KeyNames(path);
    if (!names.isEmpty() && !KeyElement(names))
        XmlDriverFail(QStringLiteral("Path: %1 doesn't exist.").arg(path));
    FCurrentKey = names;
    FCurrentKeyPath = path;
}

QString TXMLDriver::GetItemName(int index)
{
    const msxml::Node item = Item(index);
    if (!item.HasAttribute(kName)) XmlDriverFail(QStringLiteral("Key doesn't exist."));
    return item.GetAttribute(kName);
}

TConfigItemType TXMLDriver::GetItemType(int index)
{
    return TypeOf(Item(index));
}

QString TXMLDriver::GetItemString(int index)
{
    const msxml::Node item = Item(index);
    if (item.GetAttribute(kType) != kString)
        XmlDriverFail(QStringLiteral("Type doesn't compatibility with string."));
    return item.Text();
}

std::int32_t TXMLDriver::GetItemInteger(int index)
{
    const msxml::Node item = Item(index);
    if (item.GetAttribute(kType) != kInteger)
        XmlDriverFail(QStringLiteral("Type doesn't compatability with integer."));
    return ConfigStrToInt(item.Text());
}

msxml::Node TXMLDriver::CheckedValue(const QString& name, const QString& type, const char* typeMessage)
{
    const msxml::Node value = FindItem(name, kValueTag);
    if (!value) XmlDriverFail(QStringLiteral("Value's name:\"%1\" doesn't exist.").arg(name));
    if (value.GetAttribute(kType) != type) XmlDriverFail(QString::fromLatin1(typeMessage).arg(name));
    return value;
}

QString TXMLDriver::GetValueString(const QString& name)
{
    return CheckedValue(name, kString, "Value's type is not string. Value's name:\"%1\".").Text();
}

std::int32_t TXMLDriver::GetValueInteger(const QString& name)
{
    return ConfigStrToInt(
        CheckedValue(name, kInteger, "Value's type is not integer. Value's name:\"%1\".").Text());
}

void TXMLDriver::SetValueString(const QString& name, const QString& text)
{
    msxml::Node value = CheckedValue(name, kString, "Value's type is not string. Value's name:\"%1\".");
    value.SetText(text);
}

void TXMLDriver::SetValueInteger(const QString& name, std::int32_t number)
{
    msxml::Node value = CheckedValue(name, kInteger, "Value's type is not integer. Value's name:\"%1\".");
    value.SetText(QString::number(number));
}

TConfigItemType TXMLDriver::GetValueType(const QString& name)
{
    const msxml::Node item = FindItem(name);
    if (!item) XmlDriverFail(QStringLiteral("Key's or value's name:\"%1\" doesn't exist.").arg(name));
    return TypeOf(item);
}

QString TXMLDriver::CheckItemName(const QString& name)
{
    if (!FindItem(name)) XmlDriverFail(QStringLiteral("Key's name:\"%1\" doesn't exist.").arg(name));
    return name;
}

void TXMLDriver::SetItemName(int index, const QString& name)
{
    Item(index).SetAttribute(kName, name);
}

void TXMLDriver::RenameItem(const QString& oldName, const QString& newName)
{
    msxml::Node item = FindItem(oldName);
    if (!item) XmlDriverFail(QStringLiteral("Key with name \"%1\" doesn't exist.").arg(oldName));
    if (FindItem(newName)) XmlDriverFail(QStringLiteral("Key with name \"%1\" is exist.").arg(newName));
    item.SetAttribute(kName, newName);
}

bool TXMLDriver::AddItem(const QString& name, const QString& value, TConfigItemType type)
{
    try {
        if (FindItem(name)) XmlDriverFail(QStringLiteral("Key or value with name \"%1\" exist.").arg(name));
        msxml::Node parent = CurrentKeyElement();
        if (!parent)
            XmlDriverFail(QStringLiteral("Key with path \"%1\" doesn't exist.").arg(FCurrentKeyPath));
        if (type != citString && type != citInteger && type != citKey)
            XmlDriverFail(QStringLiteral("Value Type doesn't correct."));
        // An integer that could not be read back is not stored.
        if (type == citInteger) ConfigStrToInt(value);
        msxml::Document& document = *Document(FCurrentType);
        msxml::Node item = document.CreateElement(type == citKey ? kKeyTag : kValueTag);
        item.SetAttribute(kName, name);
        item.SetAttribute(kType, type == citString ? kString : type == citInteger ? kInteger : kKey);
        if (type != citKey) item.SetText(value);
        parent.AppendChild(item);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int TXMLDriver::ItemCount()
{
    return static_cast<int>(CurrentItems().size());
}

bool TXMLDriver::DeleteItem(const QString& name)
{
    const msxml::Node item = FindItem(name);
    if (!item) XmlDriverFail(QStringLiteral("Item's name:\"%1\" doesn't exist.").arg(name));
    CurrentKeyElement().RemoveChild(item);
    return true;
}

bool TXMLDriver::ItemExists(const QString& itemPath)
{
    const TItemPath split = SplitItemPath(itemPath);
    const msxml::Node key = KeyElement(FCurrentKey + KeyNames(split.KeyPath));
    return key && KeyChildElement(key, QString(), split.Name);
}

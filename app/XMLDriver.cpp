#include "app/XMLDriver.h"

#include "core/PathTools.h"
#include "core/QuilException.h"
#include "core/SaveFile.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

constexpr int kDriverCode = 1;
constexpr int kErrorLevel = 4;
// Deeper files are refused rather than read by unbounded recursion.
constexpr int kMaxDepth = 256;

[[noreturn]] void Fail(const QString& text, const QString& details = QString())
{
    throw EQuilException(text, details, kDriverCode, kErrorLevel, 0);
}

// Reads one element and everything inside it; the reader stands on its start tag.
std::unique_ptr<TConfigElement> ReadElement(QXmlStreamReader& reader, int depth)
{
    auto element = std::make_unique<TConfigElement>();
    element->Tag = reader.name().toString();
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        element->Attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth >= kMaxDepth) {
                reader.raiseError(QStringLiteral("Elements are nested too deeply."));
                break;
            }
            element->Children.push_back(ReadElement(reader, depth + 1));
            break;
        case QXmlStreamReader::Characters:
            element->Text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            // Layout between child elements is not a value.
            if (!element->Children.empty() && element->Text.trimmed().isEmpty()) element->Text.clear();
            return element;
        default:
            break;
        }
    }
    return element;
}

std::unique_ptr<TConfigElement> ReadDocument(const QByteArray& bytes, QString& error)
{
    QXmlStreamReader reader(bytes);
    std::unique_ptr<TConfigElement> root;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Settings files have no document type; one could declare entities.
        if (token == QXmlStreamReader::DTD)
            reader.raiseError(QStringLiteral("A document type declaration is not allowed."));
        else if (token == QXmlStreamReader::StartElement)
            root = ReadElement(reader, 1);
    }
    if (reader.hasError() || !root) {
        error = reader.hasError() ? QStringLiteral("%1 (line %2, column %3)")
                                        .arg(reader.errorString())
                                        .arg(reader.lineNumber())
                                        .arg(reader.columnNumber())
                                  : QStringLiteral("The file holds no element.");
        return nullptr;
    }
    return root;
}

void WriteElement(QXmlStreamWriter& writer, const TConfigElement& element)
{
    writer.writeStartElement(element.Tag);
    for (const auto& [name, value] : element.Attributes)
        writer.writeAttribute(name, value);
    if (element.Children.empty()) {
        writer.writeCharacters(element.Text);
    } else {
        for (const auto& child : element.Children)
            WriteElement(writer, *child);
    }
    writer.writeEndElement();
}

} // namespace

QString TConfigElement::Attribute(const QString& name) const
{
    for (const auto& [key, value] : Attributes)
        if (key == name) return value;
    return QString();
}

void TConfigElement::SetAttribute(const QString& name, const QString& value)
{
    for (auto& attribute : Attributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    }
    Attributes.append({name, value});
}

TConfigItemType TConfigElement::ItemType() const
{
    const QString type = Attribute(QStringLiteral("Type"));
    if (type == QLatin1String("vStr")) return citString;
    if (type == QLatin1String("vInt")) return citInteger;
    if (type == QLatin1String("vKey")) return citKey;
    return citNone;
}

TConfigElement* TConfigElement::FindItem(const QString& name) const
{
    for (const auto& child : Children)
        if (child->Name() == name) return child.get();
    return nullptr;
}

TConfigElement* TConfigElement::FindChild(const QString& tag, const QString& name) const
{
    for (const auto& child : Children)
        if (child->Tag == tag && child->Name() == name) return child.get();
    return nullptr;
}

TXMLDriver::TXMLDriver() = default;
TXMLDriver::~TXMLDriver() = default;

void TXMLDriver::SetFolder(const QString& folder)
{
    FFolder = AddTrailingBackslash(PathWithSlashes(folder));
}

QString TXMLDriver::GetMachineFileName() const
{
    return FMachineFileName.isEmpty() ? QStringLiteral("M4.xml") : FMachineFileName;
}

QString TXMLDriver::GetUserFileName() const
{
    return FUserFileName.isEmpty() ? QStringLiteral("U4.xml") : FUserFileName;
}

QString TXMLDriver::FileName(TAType type) const
{
    return FFolder + (type == TAType::Machine ? GetMachineFileName() : GetUserFileName());
}

std::unique_ptr<TConfigElement>& TXMLDriver::Document(TAType type)
{
    return type == TAType::Machine ? FMachineDocument : FUserDocument;
}

TConfigElement& TXMLDriver::Root(TAType type)
{
    std::unique_ptr<TConfigElement>& document = Document(type);
    if (document) return *document;
    const QString fileName = FileName(type);
    const QString message = type == TAType::Machine ? QStringLiteral("Error reading XML file: %1.")
                                                    : QStringLiteral("Error reading XML file:  %1.");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) Fail(message.arg(fileName), file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) Fail(message.arg(fileName), file.errorString());
    QString error;
    document = ReadDocument(bytes, error);
    if (!document) Fail(message.arg(fileName), error);
    return *document;
}

void TXMLDriver::Save(TAType type)
{
    const std::unique_ptr<TConfigElement>& document = Document(type);
    if (!document) return;
    const QString fileName = FileName(type);
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        QXmlStreamWriter writer(&file);
        WriteElement(writer, *document);
        if (!writer.hasError() && CommitSaveFile(file)) return;
    }
    Fail(QStringLiteral("Error writing XML file: %1.").arg(fileName), file.errorString());
}

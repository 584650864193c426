#include "model/FormatterXML.h"
#include "model/LibXmlText.h"

#include "core/QuilFormatterException.h"
#include "core/QuilLog.h"
#include "core/TextTools.h"
#include "model/Base.h"
#include "scripting/ThreadSaveDialogs.h"

#include "platform/com/Guid.h"
#include "platform/msxml/XmlInput.h"
#include "platform/rtl/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

namespace {

constexpr std::int32_t kFormatterCategory = 1020;

QString FromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// A parse that failed, as the error messages show it.
struct ParseFailure {
    QString Reason;
    int Code = 0;
    int Line = 0;
    int Column = 0;
};

// Whitespace between elements is layout, not content (the indented form adds it), so it is dropped
// after parsing as the system's DOM does.
void DropBlankText(xmlNodePtr node)
{
    for (xmlNodePtr child = node->children; child;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE && xmlIsBlankNode(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            DropBlankText(child);
        }
        child = next;
    }
}

// Parses outside input through the safe parser. A document type declaration is refused as well:
// the documents of this format never have one, and its entities could only be used to inflate text.
xmlDocPtr ParseDocument(const QByteArray& data, const QString& url, const char* encoding,
                        ParseFailure& failure)
{
    msxml::InitXml();
    xmlResetLastError();
    QString reason;
    msxml::DocHandle doc = msxml::ParseXml(data, url, encoding, 0, &reason);
    if (!doc) {
        failure.Reason = reason;
        if (const xmlError* e = xmlGetLastError()) {
            failure.Code = e->code;
            failure.Line = e->line;
            failure.Column = e->int2;
            if (e->message) failure.Reason = QString::fromUtf8(e->message).trimmed();
        }
        return nullptr;
    }
    if (doc->intSubset || doc->extSubset) {
        failure.Reason = QStringLiteral("A document type declaration is not allowed");
        failure.Code = XML_ERR_DOCTYPE_NOT_FINISHED;
        failure.Line =
            xmlGetLineNo(reinterpret_cast<xmlNodePtr>(doc->intSubset ? doc->intSubset : doc->extSubset));
        return nullptr;
    }
    DropBlankText(reinterpret_cast<xmlNodePtr>(doc.get()));
    return doc.release();
}

QString FailureDetails(const ParseFailure& failure)
{
    return QStringLiteral("%1\r\nError number: %2\r\nrow: %3\r\ncolumn: %4")
        .arg(failure.Reason, QString::number(static_cast<unsigned>(failure.Code), 16))
        .arg(failure.Line)
        .arg(failure.Column);
}

QString EscapeXml(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += attribute ? QStringLiteral(">") : QStringLiteral("&gt;");
            break;
        case '"':
            out += attribute ? QStringLiteral("&quot;") : QStringLiteral("\"");
            break;
        // Kept as references, or the parser would turn them into blanks (attributes) or drop the CR.
        case '\r':
            out += QLatin1String("&#13;");
            break;
        case '\n':
            out += attribute ? QStringLiteral("&#10;") : QStringLiteral("\n");
            break;
        case '\t':
            out += attribute ? QStringLiteral("&#9;") : QStringLiteral("\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The indenting writer: one element per line, tabs by depth; a property's text stays on the line of
// its tags.
class IndentedWriter {
public:
    QStringList Lines;

    void Write(xmlNodePtr node, int depth)
    {
        switch (node->type) {
        case XML_ELEMENT_NODE: {
            EndLine();
            FLine = QString(depth, QLatin1Char('\t')) + QLatin1Char('<') + FromXml(node->name);
            for (xmlAttrPtr a = node->properties; a; a = a->next) {
                xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
                FLine += QLatin1Char(' ') + FromXml(a->name) + QStringLiteral("=\"") +
                         EscapeXml(FromXml(value), true) + QLatin1Char('"');
                xmlFree(value);
            }
            if (!node->children) {
                FLine += QStringLiteral("/>");
                return;
            }
            FLine += QLatin1Char('>');
            for (xmlNodePtr child = node->children; child; child = child->next)
                Write(child, depth + 1);
            const QString endTag = QStringLiteral("</") + FromXml(node->name) + QLatin1Char('>');
            if (FLine.isEmpty())
                FLine = QString(depth, QLatin1Char('\t')) + endTag;
            else
                FLine += endTag;
            return;
        }
        case XML_TEXT_NODE:
            FLine += EscapeXml(FromXml(node->content), false);
            return;
        case XML_CDATA_SECTION_NODE:
            FLine += QStringLiteral("\r\n<![CDATA[") + FromXml(node->content) + QStringLiteral("]]>");
            EndLine();
            return;
        case XML_PI_NODE:
            EndLine();
            Lines << QStringLiteral("<?") + FromXml(node->name) + QLatin1Char(' ') + FromXml(node->content) +
                         QStringLiteral("?>");
            return;
        default:
            return;
        }
    }

    void EndLine()
    {
        if (FLine.isEmpty()) return;
        Lines << FLine;
        FLine.clear();
    }

private:
    QString FLine;
};

} // namespace

void TFormatterXML::DocFree::operator()(_xmlDoc* document) const
{
    xmlFreeDoc(document);
}

TFormatterXML::TFormatterXML()
{
    msxml::InitXml();
    SetVersion(kCurrentVersion);
    FDocument.reset(xmlNewDoc(BAD_CAST "1.0"));
}

TFormatterXML::~TFormatterXML() = default;

void* TFormatterXML::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IFormatterFile, IQuilSerializer, IFormatterXML>(this, iid)) return p;
    return TFormatter::GetInterface(iid);
}

_xmlDoc* TFormatterXML::GetDocument()
{
    return FDocument.get();
}

void TFormatterXML::SetDocument(_xmlDoc* document)
{
    if (document == FDocument.get()) return;
    FCurrentElement = nullptr;
    FDocument.reset(document ? document : xmlNewDoc(BAD_CAST "1.0"));
}

void TFormatterXML::TakeDocument(_xmlDoc* document)
{
    FCurrentElement = nullptr;
    FDocument.reset(document);
}

void TFormatterXML::Reset()
{
    // The current element belonged to the old document.
    TakeDocument(xmlNewDoc(BAD_CAST "1.0"));
    // A new document is written in the formatter's own version, not in that of the last one read:
    // a file with current content under an old version number would be read with the old rules.
    if (FOwnVersionNumber >= 0) {
        FVersionNumber = FOwnVersionNumber;
        FOwnVersionNumber = -1;
    }
}

_xmlNode* TFormatterXML::DocumentElement()
{
    xmlNodePtr root = FDocument ? xmlDocGetRootElement(FDocument.get()) : nullptr;
    if (!root) throw EQuilFormatterException(QByteArray("The XML document is empty."));
    return root;
}

// --- writing ---

_xmlNode* TFormatterXML::NewElement(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    if (name.isEmpty() || xmlValidateName(XmlChars(utf8), 0) != 0)
        throw EQuilFormatterException(
            QStringLiteral("\"%1\" cannot be the name of an XML element.").arg(name), QString());
    if (!FDocument) Reset();
    return xmlNewDocNode(FDocument.get(), nullptr, XmlChars(utf8), nullptr);
}

_xmlNode* TFormatterXML::AppendTextElement(_xmlNode* parent, const QString& name, const QString& text)
{
    if (!parent) throw EQuilFormatterException(QByteArray("There is no current element to write to."));
    xmlNodePtr element = NewElement(name);
    xmlAddChild(parent, element);
    if (!text.isEmpty()) xmlAddChild(element, xmlNewDocText(FDocument.get(), XmlChars(text.toUtf8())));
    return element;
}

void TFormatterXML::Serialize(IQuilBaseSerializable* object)
{
    if (!FDocument) Reset();
    WriteObject(xmlDocGetRootElement(FDocument.get()), object);
}

void TFormatterXML::WriteBoolean(const QString& name, bool value)
{
    AppendTextElement(FCurrentElement, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TFormatterXML::WriteInteger(const QString& name, std::int32_t value)
{
    AppendTextElement(FCurrentElement, name, QString::number(value));
}

void TFormatterXML::WriteString(const QString& name, const QByteArray& value)
{
    AppendTextElement(FCurrentElement, name, rtl::FromAnsi(value));
}

void TFormatterXML::WriteWideString(const QString& name, const QString& value)
{
    AppendTextElement(FCurrentElement, name, value);
}

void TFormatterXML::WriteGUID(const QString& name, const GUID& value)
{
    AppendTextElement(FCurrentElement, name, com::GuidToString(value));
}

void TFormatterXML::BeginElement(const QString& name)
{
    if (!FCurrentElement)
        throw EQuilFormatterException(QByteArray("There is no current element to write to."));
    xmlNodePtr element = NewElement(name);
    xmlAddChild(FCurrentElement, element);
    FCurrentElement = element;
}

void TFormatterXML::EndElement()
{
    if (!FCurrentElement) return;
    xmlNodePtr parent = FCurrentElement->parent;
    FCurrentElement = parent && parent->type == XML_ELEMENT_NODE ? parent : nullptr;
}

QString TFormatterXML::GetXML()
{
    if (!FDocument) return QString();
    xmlChar* buffer = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(FDocument.get(), &buffer, &size, "UTF-8");
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(buffer), size);
    xmlFree(buffer);
    return text;
}

QString TFormatterXML::GetIndentedText()
{
    IndentedWriter writer;
    writer.Lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    if (FDocument)
        for (xmlNodePtr node = FDocument->children; node; node = node->next)
            writer.Write(node, 0);
    writer.EndLine();
    return writer.Lines.join(QStringLiteral("\r\n"));
}

bool TFormatterXML::SaveToFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    // Read-only: no write permission for the owner (the super-user may write any file).
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))) {
        ThreadSafeMessageDlg(
            QStringLiteral("Error during saving file \"%1\". File is read only.").arg(fileName),
            rtl::MsgDlgType::Error, rtl::mbOK, 0);
        return false;
    }
    try {
        xmlSetProp(DocumentElement(), BAD_CAST "Version", XmlChars(GetVersion()));
        QByteArray bytes;
        if (FIndentedOutput) {
            bytes = QByteArray("\xEF\xBB\xBF") + GetIndentedText().toUtf8() + QByteArray("\r\n");
        } else {
            xmlChar* buffer = nullptr;
            int size = 0;
            xmlDocDumpMemoryEnc(FDocument.get(), &buffer, &size, "UTF-8");
            bytes = QByteArray(reinterpret_cast<const char*>(buffer), size);
            xmlFree(buffer);
        }
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !CommitSaveFile(file))
            throw rtl::Exception(file.errorString());
    } catch (const rtl::Exception& e) {
        throw EQuilException::CreateDetailed(QStringLiteral("Error during saving file \"%1\".").arg(fileName),
                                             e.Message(), 0, 4, 0);
    } catch (const std::exception& e) {
        throw EQuilException::CreateDetailed(QStringLiteral("Error during saving file \"%1\".").arg(fileName),
                                             QString::fromUtf8(e.what()), 0, 4, 0);
    }
    return true;
}

// --- reading ---

void TFormatterXML::ReadDocumentVersion()
{
    xmlNodePtr root = DocumentElement();
    xmlChar* version = xmlGetProp(root, BAD_CAST "Version");
    const QByteArray text = version ? QByteArray(reinterpret_cast<const char*>(version)) : QByteArray("0.1");
    xmlFree(version);
    const std::int32_t own = FVersionNumber;
    SetVersion(text);
    if (FOwnVersionNumber < 0) FOwnVersionNumber = own;
    SetIsCurrentVersion(FVersionNumber == kCurrentVersionNumber);
}

bool TFormatterXML::LoadFromFile(const QString& fileName)
{
    FLastFileName = fileName;
    TakeDocument(nullptr);
    ParseFailure failure;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        failure.Reason = file.errorString();
    } else if (xmlDocPtr doc = ParseDocument(file.readAll(), fileName, nullptr, failure)) {
        TakeDocument(doc);
        ReadDocumentVersion();
        return true;
    }
    if (failure.Code == XML_ERR_INVALID_CHAR) {
        const QString question =
            QStringLiteral("XML document %1 contains invalid characters and cannot be opened.\r\n"
                           "Replacing invalid characters with spaces allows you to open the damaged file.\r\n"
                           "Replace invalid characters?")
                .arg(fileName);
        if (ThreadSafeMessageDlg(question, rtl::MsgDlgType::Warning, rtl::mbYes | rtl::mbNo, 0) ==
            rtl::mrYes) {
            // The text is UTF-8 now, whatever the file's declaration said.
            if (xmlDocPtr doc =
                    ParseDocument(LoadTextFileWide(fileName).toUtf8(), fileName, "UTF-8", failure)) {
                TakeDocument(doc);
                ReadDocumentVersion();
                return true;
            }
        }
    }
    throw EQuilFormatterException(QStringLiteral("Error during loading of XML document %1.").arg(fileName),
                                  FailureDetails(failure));
}

void TFormatterXML::LoadFromText(const QString& text)
{
    TakeDocument(nullptr);
    ParseFailure failure;
    if (xmlDocPtr doc = ParseDocument(text.toUtf8(), QString(), "UTF-8", failure)) {
        TakeDocument(doc);
        return;
    }
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    const QString source =
        failure.Line > 0 && failure.Line <= lines.size() ? lines[failure.Line - 1] : QString();
    const QString longText =
        QStringList{QStringLiteral("Position in XML document: \"\""),
                    QStringLiteral("Error: \"%1\"").arg(failure.Reason),
                    QStringLiteral("Row / column: %1 / %2").arg(failure.Line).arg(failure.Column),
                    QStringLiteral("Source text: \"%1\"").arg(source)}
            .join(QStringLiteral("\r\n"));
    GlobalLog->AddMessage(QStringLiteral("Error in XML..."), longText, kFormatterCategory, kLogFatalError, 0,
                          false);
    throw EQuilFormatterException(
        QStringLiteral("Error during processing XML in object %1!").arg(ClassName()), QString());
}

void TFormatterXML::LoadFromTextChecked(const QString& text)
{
    TakeDocument(nullptr);
    ParseFailure failure;
    xmlDocPtr doc = ParseDocument(text.toUtf8(), QString(), "UTF-8", failure);
    if (!doc)
        throw EQuilFormatterException(QStringLiteral("Error during loading of XML document."),
                                      FailureDetails(failure));
    TakeDocument(doc);
    ReadDocumentVersion();
}

void TFormatterXML::FinishLoad(IQuilBaseSerializable* object)
{
    if (const auto extended = com::Query<IQuilBaseSerializableExtended>(object)) {
        extended->ConsolidateReferences();
        extended->AfterLoadOwned();
    }
}

com::Ptr<IQuilBaseSerializable> TFormatterXML::ReadRootObject(IQuilBaseSerializable* owner, _xmlNode* element)
{
    return ReadObject(owner, element, false);
}

com::Ptr<IQuilBaseSerializable> TFormatterXML::ReadObjectInto(IQuilBaseSerializable* object,
                                                              _xmlNode* element)
{
    return ReadObject(object, element, true);
}

com::Ptr<IQuilBaseSerializable> TFormatterXML::Deserialize(IQuilBaseSerializable* owner)
{
    return DeserializeNode(owner, DocumentElement());
}

com::Ptr<IQuilBaseSerializable> TFormatterXML::DeserializeInto(IQuilBaseSerializable* object)
{
    return DeserializeNodeInto(object, DocumentElement());
}

com::Ptr<IQuilBaseSerializable> TFormatterXML::DeserializeNode(IQuilBaseSerializable* owner, _xmlNode* node)
{
    if (!owner) throw EQuilFormatterException(QByteArray("An owner must be given to load an object."));
    if (!node || node->type != XML_ELEMENT_NODE)
        throw EQuilFormatterException(QByteArray("The XML node to load is not an element."));
    const auto object = ReadRootObject(owner, node);
    FinishLoad(object.get());
    return object;
}

com::Ptr<IQuilBaseSerializable> TFormatterXML::DeserializeNodeInto(IQuilBaseSerializable* object,
                                                                   _xmlNode* node)
{
    if (!object) throw EQuilFormatterException(QByteArray("An object must be given to load into."));
    if (!node || node->type != XML_ELEMENT_NODE)
        throw EQuilFormatterException(QByteArray("The XML node to load is not an element."));
    const auto read = ReadObjectInto(object, node);
    FinishLoad(read.get());
    return read;
}

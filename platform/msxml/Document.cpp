#include "platform/msxml/Document.h"

#include "platform/rtl/SaveFile.h"

#include "platform/msxml/XmlInput.h"

#include <QFile>
#include <QSaveFile>

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <unordered_set>

namespace msxml {

namespace detail {

// One libxml2 document with the nodes made for it or taken out of it that have no parent yet.
// libxml2 frees only what hangs in the document, so those are freed here, with the document.
struct Tree {
    Tree(xmlDocPtr d, bool withDeclaration) : doc(d), declaration(withDeclaration) {}
    ~Tree()
    {
        // A node enters this set when it loses its parent and leaves it when it gets one, so each
        // node here is the root of its own subtree and is freed exactly once.
        for (xmlNodePtr n : detached)
            xmlFreeNode(n);
        xmlFreeDoc(doc);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    xmlDocPtr doc;
    std::unordered_set<xmlNodePtr> detached;
    bool declaration;
};

} // namespace detail

namespace {

using detail::Tree;

std::shared_ptr<Tree> NewTree()
{
    InitXml();
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (!doc) throw XmlError(QStringLiteral("Out of memory"));
    return std::make_shared<Tree>(doc, false);
}

const xmlChar* X(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

QString FromXml(const xmlChar* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// Text that XML 1.0 can hold: other characters (control characters, lone surrogates) become U+FFFD,
// since the serializer would write them as references no parser accepts.
QByteArray XmlText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            clean.append(text[i]).append(text[i + 1]);
            ++i;
            continue;
        }
        const bool valid =
            c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        clean.append(valid ? QChar(c) : QChar(QChar::ReplacementCharacter));
    }
    return clean.toUtf8();
}

QByteArray XmlName(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    if (name.isEmpty() || xmlValidateName(X(utf8), 0) != 0)
        throw XmlError(QStringLiteral("\"%1\" is not a valid XML name").arg(name));
    return utf8;
}

QString LocalPath(const QString& fileName)
{
    return QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void LinkLast(xmlNodePtr parent, xmlNodePtr child)
{
    // Linked by hand: libxml2's own append merges adjacent text nodes and frees the appended one,
    // which a Node may still hold.
    child->parent = parent;
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

// Only elements and the document show their children: those of entity references and DTDs belong
// to the declarations and must not be moved or freed through the tree.
bool HasTreeChildren(xmlNodePtr node)
{
    return node && (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE);
}

// The nodes that may be appended and removed; the DTD and its declarations stay where they are.
bool IsMovable(xmlNodePtr node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
        return true;
    default:
        return false;
    }
}

xmlNodePtr AsXmlNode(xmlDocPtr doc)
{
    return reinterpret_cast<xmlNodePtr>(doc);
}

QString Dump(xmlDocPtr doc, xmlNodePtr node, bool declaration)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer) throw XmlError(QStringLiteral("Out of memory"));
    int result = -1;
    if (node) {
        result = xmlNodeDump(buffer, doc, node, 0, 0);
    } else if (xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(buffer, "UTF-8", declaration ? 0 : XML_SAVE_NO_DECL)) {
        result = static_cast<int>(xmlSaveDoc(ctxt, doc));
        if (xmlSaveClose(ctxt) < 0) result = -1;
    }
    QString text;
    if (result >= 0)
        text = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                                 xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    if (result < 0) throw XmlError(QStringLiteral("The document cannot be written as XML"));
    return text;
}

} // namespace

// --- Node ---

Node::Node(std::shared_ptr<detail::Tree> tree, _xmlNode* node)
    : FTree(node ? std::move(tree) : nullptr), FNode(node)
{
}

_xmlNode* Node::Checked(const char* operation) const
{
    if (!FNode) throw XmlError(QStringLiteral("%1 of an empty node").arg(QLatin1String(operation)));
    return FNode;
}

NodeType Node::Type() const
{
    if (!FNode) return NodeType::Other;
    switch (FNode->type) {
    case XML_ELEMENT_NODE:
        return NodeType::Element;
    case XML_TEXT_NODE:
        return NodeType::Text;
    case XML_CDATA_SECTION_NODE:
        return NodeType::CData;
    case XML_PI_NODE:
        return NodeType::ProcessingInstruction;
    case XML_COMMENT_NODE:
        return NodeType::Comment;
    case XML_DOCUMENT_NODE:
        return NodeType::Document;
    default:
        return NodeType::Other;
    }
}

QString Node::NodeName() const
{
    switch (Type()) {
    case NodeType::Element: {
        const QString local = FromXml(FNode->name);
        if (FNode->ns && FNode->ns->prefix) return FromXml(FNode->ns->prefix) + QLatin1Char(':') + local;
        return local;
    }
    case NodeType::Text:
        return QStringLiteral("#text");
    case NodeType::CData:
        return QStringLiteral("#cdata-section");
    case NodeType::Comment:
        return QStringLiteral("#comment");
    case NodeType::Document:
        return QStringLiteral("#document");
    default:
        return FNode ? FromXml(FNode->name) : QString();
    }
}

QString Node::Text() const
{
    if (!FNode) return QString();
    xmlChar* content = xmlNodeGetContent(FNode);
    const QString text = FromXml(content);
    xmlFree(content);
    return text;
}

void Node::SetText(const QString& text)
{
    xmlNodePtr node = Checked("SetText");
    const QByteArray utf8 = XmlText(text);
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE ||
        node->type == XML_COMMENT_NODE) {
        xmlNodeSetContent(node, X(utf8));
        return;
    }
    if (node->type != XML_ELEMENT_NODE)
        throw XmlError(QStringLiteral("Only elements and text nodes take a text"));
    while (xmlNodePtr child = node->children) {
        xmlUnlinkNode(child);
        FTree->detached.insert(child);
    }
    if (utf8.isEmpty()) return;
    xmlNodePtr textNode = xmlNewDocText(FTree->doc, X(utf8));
    if (!textNode) throw XmlError(QStringLiteral("Out of memory"));
    LinkLast(node, textNode);
}

Node Node::ParentNode() const
{
    return FNode ? Node(FTree, FNode->parent) : Node();
}

Node Node::FirstChild() const
{
    return HasTreeChildren(FNode) ? Node(FTree, FNode->children) : Node();
}

Node Node::ChildElement(const QString& name) const
{
    for (Node child = FirstChild(); child; child = child.NextSibling())
        if (child.Type() == NodeType::Element && child.NodeName() == name) return child;
    return Node();
}

Node Node::LastChild() const
{
    return HasTreeChildren(FNode) ? Node(FTree, FNode->last) : Node();
}

Node Node::NextSibling() const
{
    return FNode && FNode->type != XML_DOCUMENT_NODE ? Node(FTree, FNode->next) : Node();
}

Node Node::PreviousSibling() const
{
    return FNode && FNode->type != XML_DOCUMENT_NODE ? Node(FTree, FNode->prev) : Node();
}

std::vector<Node> Node::ChildNodes() const
{
    std::vector<Node> result;
    if (!HasTreeChildren(FNode)) return result;
    for (xmlNodePtr c = FNode->children; c; c = c->next)
        result.push_back(Node(FTree, c));
    return result;
}

Node Node::AppendChild(const Node& child)
{
    xmlNodePtr parent = Checked("AppendChild");
    xmlNodePtr node = child.Checked("AppendChild");
    if (child.FTree != FTree) throw XmlError(QStringLiteral("The node belongs to another document"));
    if (!HasTreeChildren(parent)) throw XmlError(QStringLiteral("Only elements and documents have children"));
    if (!IsMovable(node)) throw XmlError(QStringLiteral("This kind of node cannot be appended"));
    for (xmlNodePtr p = parent; p; p = p->parent)
        if (p == node) throw XmlError(QStringLiteral("A node cannot be appended inside itself"));
    if (parent->type == XML_DOCUMENT_NODE) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE ||
            node->type == XML_ENTITY_REF_NODE)
            throw XmlError(QStringLiteral("A document holds no text"));
        xmlNodePtr root = xmlDocGetRootElement(FTree->doc);
        if (node->type == XML_ELEMENT_NODE && root && root != node)
            throw XmlError(QStringLiteral("The document already has a document element"));
    }
    if (node->parent) xmlUnlinkNode(node);
    FTree->detached.erase(node);
    LinkLast(parent, node);
    return child;
}

Node Node::RemoveChild(const Node& child)
{
    xmlNodePtr parent = Checked("RemoveChild");
    xmlNodePtr node = child.Checked("RemoveChild");
    if (child.FTree != FTree || node->parent != parent || !IsMovable(node))
        throw XmlError(QStringLiteral("The node is not a child of this node"));
    xmlUnlinkNode(node);
    FTree->detached.insert(node);
    return child;
}

QString Node::GetAttribute(const QString& name) const
{
    if (!FNode || FNode->type != XML_ELEMENT_NODE) return QString();
    const QByteArray utf8 = name.toUtf8();
    // Read from the element itself: libxml2's own look-up would also answer DTD defaults.
    for (xmlAttrPtr a = FNode->properties; a; a = a->next) {
        if (xmlStrcmp(a->name, X(utf8)) != 0 || a->ns) continue;
        xmlChar* value = xmlNodeListGetString(FNode->doc, a->children, 1);
        const QString text = FromXml(value);
        xmlFree(value);
        return text;
    }
    return QString();
}

bool Node::HasAttribute(const QString& name) const
{
    if (!FNode || FNode->type != XML_ELEMENT_NODE) return false;
    const QByteArray utf8 = name.toUtf8();
    for (xmlAttrPtr a = FNode->properties; a; a = a->next)
        if (!a->ns && xmlStrcmp(a->name, X(utf8)) == 0) return true;
    return false;
}

void Node::SetAttribute(const QString& name, const QString& value)
{
    xmlNodePtr node = Checked("SetAttribute");
    if (node->type != XML_ELEMENT_NODE) throw XmlError(QStringLiteral("Only elements have attributes"));
    if (!xmlSetProp(node, X(XmlName(name)), X(XmlText(value))))
        throw XmlError(QStringLiteral("Out of memory"));
}

QString Node::Xml() const
{
    if (!FNode) return QString();
    if (FNode->type == XML_DOCUMENT_NODE) return Dump(FTree->doc, nullptr, FTree->declaration);
    return Dump(FTree->doc, FNode, false);
}

// --- Document ---

Document::Document() : FTree(NewTree()) {}

Document::~Document() = default;

void Document::Clear()
{
    FTree = NewTree();
    FParseError.clear();
}

bool Document::Load(const QString& fileName)
{
    Clear();
    const QString path = LocalPath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        FParseError = QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FParseError = QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    // Whitespace between elements is not kept, so a document reads back as it was built.
    DocHandle doc = ParseXml(data, path, nullptr, XML_PARSE_NOBLANKS, &FParseError);
    if (!doc) return false;
    FTree = std::make_shared<Tree>(doc.release(), true);
    return true;
}

bool Document::LoadXml(const QString& text)
{
    Clear();
    // The text is already decoded: an encoding named in its declaration no longer applies.
    DocHandle doc =
        ParseXml(text.toUtf8(), QString(), "UTF-8", XML_PARSE_NOBLANKS | XML_PARSE_IGNORE_ENC, &FParseError);
    if (!doc) return false;
    FTree = std::make_shared<Tree>(doc.release(), true);
    return true;
}

void Document::Save(const QString& fileName) const
{
    const QString path = LocalPath(fileName);
    const QByteArray data = Xml().toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw XmlError(QStringLiteral("Cannot save \"%1\": %2").arg(path, file.errorString()));
    if (file.write(data) != data.size() || !CommitSaveFile(file))
        throw XmlError(QStringLiteral("Cannot save \"%1\": %2").arg(path, file.errorString()));
}

QString Document::Xml() const
{
    return Dump(FTree->doc, nullptr, FTree->declaration);
}

Node Document::AsNode() const
{
    return Node(FTree, AsXmlNode(FTree->doc));
}

Node Document::DocumentElement() const
{
    return Node(FTree, xmlDocGetRootElement(FTree->doc));
}

Node Document::CreateElement(const QString& tagName)
{
    xmlNodePtr node = xmlNewDocNode(FTree->doc, nullptr, X(XmlName(tagName)), nullptr);
    if (!node) throw XmlError(QStringLiteral("Out of memory"));
    FTree->detached.insert(node);
    return Node(FTree, node);
}

Node Document::CreateTextNode(const QString& text)
{
    xmlNodePtr node = xmlNewDocText(FTree->doc, X(XmlText(text)));
    if (!node) throw XmlError(QStringLiteral("Out of memory"));
    FTree->detached.insert(node);
    return Node(FTree, node);
}

bool Document::HasDeclaration() const
{
    return FTree->declaration;
}

void Document::SetDeclaration(bool on)
{
    FTree->declaration = on;
}

} // namespace msxml

#pragma once
// The XML DOM the program builds and reads its XML files with: a document of elements, attributes
// and text on a libxml2 tree. Documents are read only through the safe parser (XmlInput.h) and
// saved to a temporary file in the target's folder that then replaces the old file.

#include "platform/rtl/Exception.h"

#include <QString>

#include <memory>
#include <vector>

struct _xmlNode;

namespace msxml {

namespace detail {
struct Tree;
}

// A DOM operation that cannot be done (an invalid name, a node in the wrong place, a failed save).
class XmlError : public rtl::Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "XmlError"; }
};

enum class NodeType {
    Other = 0,
    Element = 1,
    Text = 3,
    CData = 4,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9
};

// A node of a document, held by value; an empty node stands for "none". A node keeps its tree
// alive, also after it was removed from the tree or its document loaded another file, so a node
// held anywhere never dangles; a removed node is freed with its tree (when the document is cleared,
// loads another file or goes). Reading an empty node answers empty values; changing one raises.
class Node {
public:
    Node() = default;
    explicit operator bool() const { return FNode != nullptr; }
    friend bool operator==(const Node& a, const Node& b) { return a.FNode == b.FNode; }

    NodeType Type() const;
    // The qualified name of an element ("prefix:local"), "#text", "#document"...
    QString NodeName() const;
    // The text of the node and all its descendants, joined.
    QString Text() const;
    // An element's children make way for one text node holding the text; a text node takes the text.
    void SetText(const QString& text);

    Node ParentNode() const;
    Node FirstChild() const;
    Node LastChild() const;
    Node NextSibling() const;
    Node PreviousSibling() const;
    std::vector<Node> ChildNodes() const;
    // The first child element of that name; a null node when there is none.
    Node ChildElement(const QString& name) const;

    // Appends `child` as the last child, taking it from its old place first, and answers it. The
    // child must come from the same document; a document holds one element and no text.
    Node AppendChild(const Node& child);
    // Takes a child out of the tree and answers it; it can be appended again.
    Node RemoveChild(const Node& child);

    // Attributes of an element, as the document holds them (no DTD defaults).
    QString GetAttribute(const QString& name) const;
    bool HasAttribute(const QString& name) const;
    void SetAttribute(const QString& name, const QString& value);

    // The node as XML text.
    QString Xml() const;

private:
    friend class Document;
    Node(std::shared_ptr<detail::Tree> tree, _xmlNode* node);
    _xmlNode* Checked(const char* operation) const;

    std::shared_ptr<detail::Tree> FTree;
    _xmlNode* FNode = nullptr;
};

class Document {
public:
    // An empty document: no declaration, no document element.
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Replace the document by one read through the safe parser. A missing, unreadable or malformed
    // input leaves the document empty and answers false; ParseError then tells why.
    bool Load(const QString& fileName);
    bool LoadXml(const QString& text);
    QString ParseError() const { return FParseError; }
    // Back to an empty document.
    void Clear();

    // Writes the document as UTF-8 to a temporary file beside `fileName` and renames it over that
    // file. Raises XmlError when that fails; the old file is then left as it was.
    void Save(const QString& fileName) const;
    // The document as XML text, as Save writes it.
    QString Xml() const;

    // The document node: the document element is appended to it.
    Node AsNode() const;
    Node DocumentElement() const;
    Node CreateElement(const QString& tagName);
    Node CreateTextNode(const QString& text);

    // The XML declaration (version "1.0", encoding "UTF-8") written at the top; a loaded document has one.
    bool HasDeclaration() const;
    void SetDeclaration(bool on);

private:
    std::shared_ptr<detail::Tree> FTree;
    QString FParseError;
};

} // namespace msxml

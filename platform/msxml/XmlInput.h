#pragma once
// Reading XML from outside: never with network access, DTD loading or external entities.

#include <QByteArray>
#include <QString>

#include <libxml/parser.h>

#include <memory>

namespace msxml {

// Parser options for every document the program reads.
constexpr int kSafeParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
// Never used, whatever a caller asks for: entity substitution, DTD loading, DTD attribute defaults,
// validation, XInclude and lifting the size limits all let a document reach outside itself or grow
// without bound; compact text nodes would break later edits of the tree.
constexpr int kRefusedParseOptions = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR |
                                     XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE | XML_PARSE_HUGE |
                                     XML_PARSE_COMPACT;

struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocHandle = std::unique_ptr<xmlDoc, DocDeleter>;

// Calls libxml2's one-time set-up; every entry point of this folder calls it first.
void InitXml();

// Parses XML bytes with the safe options plus `extraOptions` (the refused ones are dropped). Nothing
// outside the bytes is ever read: any external entity or DTD the parser asks for is refused.
// `baseUrl` only names the document in messages; `encoding` overrides the declaration (nullptr:
// the declaration or the byte-order mark decides). Answers nullptr and the reason in `error` when
// the bytes are not a well-formed document.
DocHandle ParseXml(const QByteArray& data, const QString& baseUrl, const char* encoding, int extraOptions,
                   QString* error);

} // namespace msxml

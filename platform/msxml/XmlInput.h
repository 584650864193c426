#pragma once
// Reading XML from outside: never with network access, DTD loading or external entities.

#include <libxml/parser.h>

namespace msxml {

// Parser options for every document the program reads.
constexpr int kSafeParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

} // namespace msxml

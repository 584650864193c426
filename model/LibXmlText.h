#pragma once
// Text handed to libxml2, which takes UTF-8 as xmlChar strings.

#include <QByteArray>

#include <libxml/xmlstring.h>

// Points into the bytes, which must outlive its use (a temporary lives to the end of the statement).
inline const xmlChar* XmlChars(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

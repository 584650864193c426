#pragma once
// Reading and writing the settings folder's XML files: read as outside input, written through a
// temporary file in the same folder that replaces the old file only when it was written whole.

#include <QByteArray>
#include <QString>

namespace msxml {
class Document;
}

// Loads the file into the document; false, with the reason, when it is missing, unreadable, not
// well-formed or carries a document type declaration (settings files have none; one could declare
// entities).
bool LoadXmlFile(msxml::Document& document, const QString& fileName, QString& error);
// Writes the bytes as the file's new content; false, with the reason, when that fails, and the old
// file is then left as it was.
bool SaveFileContent(const QString& fileName, const QByteArray& content, QString& error);
// Writes the document as UTF-8 (with the declaration the document has) through SaveFileContent.
bool SaveXmlFile(const msxml::Document& document, const QString& fileName, QString& error);

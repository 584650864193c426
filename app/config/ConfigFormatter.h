#pragma once
// Writes configuration objects to settings files and reads them back, in the program's object XML
// format (version "1.20"): the object's element is named after its scripting class and carries the
// attributes "ObjectType", "QuilAOName" and "QuilAOCaption"; each stored property (attribute 1,
// not 31) is an element of its own name, in the order of the class definition: integers in decimal,
// texts as text, booleans "1" or "0", and a list of owned objects (attribute 2) as one element per
// object. Settings files keep empty lists. References (attribute 4), variants and string lists,
// which no settings object holds, are neither written nor read.
//
// Reading goes into an existing object (the current or default settings object): a property the
// file lacks is reset through the object's ClearPropertyValue, which for settings takes the default
// object's value. Objects that offer IConfigStoredValues convert values on the way (passwords).

#include "platform/msxml/Document.h"

#include <QString>

struct IQuilBase;

class TConfigFormatter {
public:
    TConfigFormatter();
    ~TConfigFormatter();
    TConfigFormatter(const TConfigFormatter&) = delete;
    TConfigFormatter& operator=(const TConfigFormatter&) = delete;

    // Builds a new document of the object.
    void WriteRoot(IQuilBase* object);
    // Writes the document, with "Version" on its element, through a temporary file renamed over the
    // old one. Raises EQuilException "Error during saving file \"%s\"." (the cause as details), also
    // for a read-only file, which is left untouched.
    void SaveToFile(const QString& fileName);

    // Raises EQuilFormatterException "Error during loading of XML document %s." (the parser's reason
    // as details) when the file is missing, unreadable or not well-formed.
    void LoadFromFile(const QString& fileName);
    // Reads the document element into the object, then runs its after-loading steps. Conversion
    // errors (a boolean that is not "1" or "0", an integer that is not decimal) reach the caller.
    void ReadRootInto(IQuilBase* object);

    msxml::Document& Document() { return FDocument; }

private:
    msxml::Document FDocument;
};

#pragma once
// How the SQL Server generator reads model objects: every property by its script name, so that the
// properties a platform's definition adds read like the built-in ones; a property the object does
// not have reads as empty, false, nil or an empty list.

#include "model/Base.h"
#include "scripting/QuilAO.h"

#include <QString>

#include <vector>

namespace mssqlgen {

TQuilAO* AO(IUnknown* object);
IQuilBase* BaseOf(TQuilAO* object);
QString NameOf(TQuilAO* object);
std::int32_t TypeOf(TQuilAO* object);
TQuilAO* OwnerOf(TQuilAO* object);

// The raw value; Empty when the object has no such property.
QuilAOVariant Value(TQuilAO* object, const char* name);
QString Text(TQuilAO* object, const char* name);
bool Flag(TQuilAO* object, const char* name);
// False only when the property holds false: a missing or empty property answers true.
bool FlagOrTrue(TQuilAO* object, const char* name);
std::int32_t Int(TQuilAO* object, const char* name);
TQuilAO* Object(TQuilAO* object, const char* name);
std::vector<TQuilAO*> List(TQuilAO* object, const char* name);

// A text inside '...': every quote doubled.
QString Literal(const QString& text);
// Whether a line of the text reads as a batch terminator ("go" alone, or followed by a count): such
// a line ends the batch in every client, inside literals, quoted names and comments too.
bool HasTerminatorLine(const QString& text);
// A text inside /* ... */: no closing or opening mark survives, and no line reads as a terminator.
QString BlockCommentText(const QString& text);
// A text after "-- ": each further line starts its own "-- " comment.
QString LineCommentText(const QString& text);

} // namespace mssqlgen

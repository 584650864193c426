#pragma once
// Names of the copies that a copy manager makes of tables, columns and relationships.

#include <QString>

struct IQuilBase;
struct IQuilList;
struct ICopyManager;

// The copies take their originals' ids (a copy into a transfer wrapper): names stay as they are.
bool CopyKeepsIdentities(ICopyManager* copyManager);

// The name of a copy under the source's naming convention: the source's prefix and suffix around
// its real part, which takes the caption's trailing number.
QString BuildCopyName(IQuilBase* source, const QString& caption);

// Names the copy after the source: its caption (its name when the caption is empty) and its name,
// as long as no other object of siblings bears that caption or, ignoring case, that name (engines
// that ignore the case of names would see two tables of one name); otherwise the caption's trailing
// number is raised until both are free, and the name is built from each new caption. The caption
// is stored as it is; the name is stored without a renamer-log entry, since the copy never bore it
// in a database; a rebuilt name sets the real-name offset and length.
void NameCopy(IQuilBase* source, IQuilBase* copy, IQuilList* siblings);

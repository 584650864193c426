#pragma once
// The naming operations that the physical classes share: the name qualified by its owner, schema
// or database as the platform wants it, the same names between a code generator's quotation marks,
// the renamer-log step of a rename and the enumeration of SQL-text properties (attribute 53).

#include "physical/PERIntf.h"

#include <QString>

#include <cstdint>

class TBase;
class TQuilAO;

// The physical model of the object's root; nil outside one.
com::Ptr<IPERModel> PERModelOf(IQuilBase* object);
// The database definition of the object's physical model; nil without one.
com::Ptr<IPERDatabaseDef> DatabaseDefOf(IQuilBase* object);
// The model's default code generator; nil outside a model or without one.
com::Ptr<IUnknown> DefaultCodeGeneratorOf(IQuilBase* object);

// The object in the object's script property "DbOwner", "Schema" or "Database" as the model's
// FullNameMode is 1, 2 or 3; nil for any other mode, without a model or without a value.
com::Ptr<IQuilBase> NameQualifierOf(IQuilBase* object);
// The qualifier's name, ".", the name; the name alone without a qualifier.
QString QualifiedName(IQuilBase* object, const QString& name);

// The marks a generator quotes with: its quotation marks when it quotes, else none.
struct TQuoteMarks {
    QString Left;
    QString Right;
};
TQuoteMarks QuoteMarksOf(IUnknown* generator);
// The name between the marks; a closing mark inside the name is doubled, so no name can end the
// quoted identifier early.
QString QuoteIdentifier(const QString& name, const TQuoteMarks& marks);
// The name between the generator's marks; never qualified.
QString QuotedNameFor(const QString& name, IUnknown* generator);
// The qualified name with each part between the generator's marks; the qualifier only when the
// generator uses qualified names. Without a generator the plain qualified name.
QString QuotedFullNameFor(IQuilBase* object, const QString& name, IUnknown* generator);

// The default object name followed by text that reads as an integer (prefix in any case).
bool IsGeneratedDefaultName(const QString& name, const QString& defaultName);
// Before a rename of a kind that logs renames: the object's current name goes into its model's
// renamer log unless the rename keeps the name, the name is empty or generated, the object is
// temporary or the log knows the object already.
void LogRename(TBase* object, const QString& newName);

// The properties of the object's class with attribute 53, counted from 1 in member order.
std::int32_t SQLPropertyCount(TQuilAO* object);
// Leaves text untouched when index names no such property.
void GetSQLPropertyValue(TQuilAO* object, std::int32_t index, QString& text);
void SetSQLPropertyValue(TQuilAO* object, std::int32_t index, const QString& text);
void GetSQLPropertyName(TQuilAO* object, std::int32_t index, QString& name);

#pragma once
// Free functions the package system and its users share: finding the script that runs for a name
// (scripts of one name in several packages override one another along the script tree), the load
// order of a package, naming copies of items and version texts "major.minor".

#include "core/QuilInterfacedList.h"
#include "core/QuilList.h"
#include "model/Base.h"

#include <QString>

#include <cstdint>
#include <vector>

struct IPackage;

// The language key that matches every language.
inline const QString AnyScriptLanguage = QStringLiteral("---");

// --- scripts ---

// The scripts and then the macros of the package manager named name, visible for modelDef (any
// for nil) and of a matching language, ordered so that every chain of overriding scripts runs from
// its base to its most derived script. Nil when there is none.
com::Ptr<IQuilList> FindPackageScripts(const QString& name, IQuilBase* modelDef, const QString& language);
// The last of FindPackageScripts: the most derived script of the last chain; nil when none.
com::Ptr<IQuilBase> FindScript(const QString& name, IQuilBase* modelDef, const QString& language);
// Whether a script's language matches the key: either is "---", or both are equal. Keys are cut to
// nine characters, as the scripts store them.
bool ScriptLanguageMatches(const QString& scriptLanguage, const QString& language);

// The event scripts of a user form or a scripting class: each script of the manager's "ScriptList"
// named name (exactly), in list order, that is visible for modelDef (any for nil); a script with
// children in the script tree is passed over when a version below it is visible.
std::vector<com::Ptr<IQuilBase>> FindEventScripts(const QString& name, IQuilBase* modelDef);

// The scripts of FindPackageScripts for the object's name (no model definition) whose visibility
// covers the object's.
com::Ptr<IQuilList> FindScriptsForObject(IQuilBase* object, const QString& language);

// --- visibility (items answering IModelVisibilitySupport: their models and model kinds) ---

// Whether modelDef is among models, or one of models is among the objects of the visibility parent
// of modelDef's package, or of that package's visibility parent, and so on up the chain.
bool ModelDefInModels(IQuilBase* modelDef, IQuilList* models);
// Whether the visibility of a covers that of b. An object without visibility has none.
bool VisibilityCovers(IUnknown* a, IUnknown* b);
// Whether the item's models and model kinds differ from the given ones (count or position).
bool VisibilityDiffers(IUnknown* item, IQuilList* models, IQuilInterfacedList* modelTypes);
// Makes the target's visibility follow the source's; nothing when it covers the source's already.
void SyncVisibility(IUnknown* source, IUnknown* target);

// --- packages ---

// True for nil modelDef, else the package's answer for the model definition.
bool PackageVisibleFor(IPackage* package, IQuilBase* modelDef);
// Builds the load order of a package into ids: read from its end to its start, each package comes
// after what it needs and before what extends it, the user package last when appendUserPackage.
void AddPackageWithDependencies(std::vector<GUID>& ids, IPackage* package, IQuilBase* modelDef,
                                bool includeMultiPlatform, bool appendUserPackage);
bool IsUserPackageId(const GUID& id);
// Raises "User Package has not been found!" (Error, category 1006).
[[noreturn]] void RaiseUserPackageNotFound();

// --- lists ---

void AppendObjects(IQuilList* source, IQuilList* target);
// Empties target, then appends every object of source.
void CopyObjectList(IQuilList* source, IQuilList* target);
void CopyIntegerList(const std::vector<std::int32_t>& source, std::vector<std::int32_t>& target);
// Position of the first object of the object type; -1.
int IndexOfObjectType(std::int32_t objectType, IQuilList* list);

// --- names and versions ---

// Names of the form "Copy (n) - X": true with n; any other name false with 0.
bool ParseCopyName(const QString& name, int& number);
// The first free copy name for name among the names of list: Copy - X, Copy (2) - X, ...
QString MakeCopyName(const QString& name, IQuilList* list);
// True with the value when the text is a decimal integer.
bool TryParseInt(const QString& text, int& value);
// True when the text before the first "." and the text after it are both integers.
bool ParseVersion(const QString& text, int& major, int& minor);
QString FormatVersion(int major, int minor);

// --- the package unit ---

using TNameCompare = int (*)(const QString& a, const QString& b);
// Starts the package unit: names of package items are compared with compare (natural order: digits
// as numbers) when one is given, else ordinally.
void InitializePackageUnit(TNameCompare compare);
// Ends it: the comparison falls back and the global PackageManager is cleared.
void FinalizePackageUnit();
// Compares two item names with the unit's comparison.
int ComparePackageNames(const QString& a, const QString& b);

#pragma once
// Turns the five-record parameter array of the program's own calls into the argument block of a
// dispatch call, copies a block that a script passed in, and frees blocks.
//
// An argument array always has room for its count plus two variants. Variants hold their texts
// and interfaces by counted reference, so freeing an array releases everything it holds and a
// copied block shares the caller's texts and objects without ever freeing them twice.

#include "platform/com/Variant.h"
#include "scripting/QuilAOVariant.h"

#include <QString>

// The number of leading non-empty records, 0 to 5.
int CountParams(const TQuilAOVariantList& params);
// Type 0 for all five records.
void ClearParams(TQuilAOVariantList& params);
// A new text for an argument; no string (a null BSTR) for the empty text.
BSTR AllocWideCopy(const QString& text);

// A new argument array of CountParams variants. Reversed, record i goes to position count - 1 - i,
// the dispatch order that puts the last argument first.
VARIANTARG* BuildVariantArgs(const TQuilAOVariantList& params, bool reverse);
// Fills block with a new argument array, no named arguments. Whatever block held is not freed.
void BuildDispParams(DISPPARAMS& block, const TQuilAOVariantList& params, bool reverse);

// Frees the argument array of block (its texts first when freeStrings is set) and clears the
// pointer. Never raises.
void FreeVariantArgs(DISPPARAMS& block, int count, bool freeStrings) noexcept;
// FreeVariantArgs with the block's count, which becomes 0; also frees the named-argument ids that
// CopyDispParams gave the block. Only for blocks built or copied here.
void FreeDispParams(DISPPARAMS& block, bool freeStrings) noexcept;
// Frees what dest held, then gives it a copy of source's arguments and named-argument ids.
// By-reference arguments still point into the caller's storage, so the callee can change the
// caller's variables through the copy.
void CopyDispParams(const DISPPARAMS& source, DISPPARAMS& dest);

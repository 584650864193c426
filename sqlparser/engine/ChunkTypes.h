#pragma once
// The catalogue of statement kinds (chunk types), ids 1 to 1402, shared by all languages: their names
// in identifier style and friendly style, the look-up by name, and which types a language can parse.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

namespace ChunkType {
#define CHUNK_TYPE(id, name) constexpr int name = id;
#include "sqlparser/engine/ChunkTypeList.inc"
#undef CHUNK_TYPE
constexpr int Count = 1403;
} // namespace ChunkType

// "bad_ID" outside 1 to 1402; "" for an unused id.
const char* StatementKindName(int id);
// "Block Comment", "Deallocate Cursor Statement", "MySQL Help"; "no code" for 2.
const String& StatementKindFriendlyName(int id);
// -1 for "bad_ID" and unknown names; otherwise the first id whose name equals the text exactly.
int ChunkTypeIdByName(const char* name);
// Whether the language has a parsability table, and whether the type is parsable in it.
bool LanguageHasParsabilityTable(int languageId);
bool IsChunkTypeParsable(int languageId, int chunkType);

} // namespace dovek5

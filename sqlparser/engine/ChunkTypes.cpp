#include "sqlparser/engine/ChunkTypes.h"

#include "sqlparser/Dovekbase/DLList.h"
#include "sqlparser/engine/LanguageFactory.h"

#include <cstring>

namespace dovek5 {

namespace {

struct TypeNames {
    const char* names[ChunkType::Count] = {};
    TypeNames()
    {
        for (const char*& n : names)
            n = "";
        names[0] = "bad_ID";
#define CHUNK_TYPE(id, name) names[id] = #name;
#include "sqlparser/engine/ChunkTypeList.inc"
#undef CHUNK_TYPE
    }
};

const TypeNames& Names()
{
    static const TypeNames names;
    return names;
}

bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks before capitals that follow a small letter or an underscore and before digits that follow a
// small letter; then the words Stmt, Dbcc and "My Sql" take their friendly forms.
String Friendly(const char* name)
{
    String out;
    for (const char* p = name; *p; ++p) {
        if (p != name) {
            const char prev = p[-1];
            if ((IsUpper(*p) && (IsLower(prev) || prev == '_')) || (IsDigit(*p) && IsLower(prev))) out += ' ';
        }
        out += *p;
    }
    String words;
    StringList* parts = out.Split(" ");
    bool first = true;
    for (String* w = parts->First(); w; w = parts->Next()) {
        const char* word = w->Text();
        if (!std::strcmp(word, "Stmt"))
            word = "Statement";
        else if (!std::strcmp(word, "Dbcc"))
            word = "DBCC";
        if (!first) words += ' ';
        words += word;
        first = false;
    }
    delete parts;
    if (words.StartsWith("My Sql")) words.ReplaceFirst("My Sql", "MySQL");
    return words;
}

struct FriendlyNames {
    String names[ChunkType::Count];
    FriendlyNames()
    {
        const TypeNames& n = Names();
        for (int i = 1; i < ChunkType::Count; ++i)
            names[i] = Friendly(n.names[i]);
        names[0] = "bad_ID";
        names[ChunkType::NoCode] = "no code";
        names[ChunkType::Dovek5Pragma] = "Dovek5Pragma";
    }
};

struct NotParsable {
    int languageId;
    int type;
};

constexpr NotParsable NotParsableTypes[] = {
#define NOT_PARSABLE(language, name) {language, ChunkType::name},
#include "sqlparser/engine/ChunkParsability.inc"
#undef NOT_PARSABLE
};

constexpr int LanguagesWithTables[] = {10, 11, 12, 20, 21, 30, 35, 40, 41, 50, 51, 60, 70, 80, 90};

} // namespace

const char* StatementKindName(int id)
{
    return id >= 1 && id < ChunkType::Count ? Names().names[id] : "bad_ID";
}

const String& StatementKindFriendlyName(int id)
{
    static const FriendlyNames names;
    return names.names[id >= 1 && id < ChunkType::Count ? id : 0];
}

int ChunkTypeIdByName(const char* name)
{
    if (!name || !std::strcmp(name, "bad_ID")) return -1;
    const TypeNames& n = Names();
    for (int i = 1; i < ChunkType::Count; ++i)
        if (n.names[i][0] && !std::strcmp(n.names[i], name)) return i;
    return -1;
}

bool LanguageHasParsabilityTable(int languageId)
{
    for (int id : LanguagesWithTables)
        if (id == languageId) return true;
    const LanguageEntry* entry = LanguageFactory::Find(languageId);
    return entry != nullptr;
}

bool IsChunkTypeParsable(int languageId, int chunkType)
{
    if (!LanguageHasParsabilityTable(languageId)) return false;
    if (chunkType < 1 || chunkType >= ChunkType::Count) return false;
    const int table = languageId == 21 ? 20 : languageId;
    for (const NotParsable& np : NotParsableTypes)
        if (np.languageId == table && np.type == chunkType) return false;
    const LanguageEntry* entry = LanguageFactory::Find(languageId);
    if (entry && entry->isParsable) return entry->isParsable(chunkType);
    return true;
}

} // namespace dovek5

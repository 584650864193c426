#pragma once
// The grammars of each language, registered at start-up by the dialects (and by tests under a test
// language id): the chunk list asks here for its statement splitter, full grammar and auxiliary
// grammar, and builds a language's keyword tables once per process through its entry.

namespace dovek5 {

class Language;

struct LanguageEntry {
    int languageId = 0;
    // The display name of a language outside the built-in table of Environment.
    const char* name = nullptr;
    Language* (*createSeparator)() = nullptr;
    Language* (*createSecondSeparator)() = nullptr;
    Language* (*createGrammar)() = nullptr;
    Language* (*createAuxiliaryGrammar)() = nullptr;
    // Builds the keyword tables of every grammar the language uses; called once under the table lock.
    void (*buildKeywordTables)() = nullptr;
    // The language property word of a language outside the built-in table.
    unsigned properties = 0;
    // The chunk types the splitter assigns, ended by 0; null while the language lists none.
    const int* chunkTypes = nullptr;
    // Whether a chunk type can be parsed; null: every type of the language can.
    bool (*isParsable)(int chunkType) = nullptr;
};

class LanguageFactory {
public:
    // Registers or replaces the entry of its language id; ids 0 to 127.
    static bool Register(const LanguageEntry& entry);
    static void Unregister(int languageId);
    // The entry of a language id (21 finds 20's when it has none of its own); null when none.
    static const LanguageEntry* Find(int languageId);
};

} // namespace dovek5

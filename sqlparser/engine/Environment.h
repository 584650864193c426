#pragma once
// The library's process-wide environment as the engine sees it: the names of node and token kinds,
// the display names and properties of the languages, the test-mode switch, the message language,
// version codes, and the locks and flags that guard the once-per-process keyword tables.

#include "sqlparser/Dovekbase/CriticalSection.h"

#include <cstdint>

namespace dovek5 {

class Environment {
public:
    // The RPN_/RPT_ name of a kind: "" for an unnamed id inside a named range, "RPN_temp_node" and
    // "RPN_list_node" for 99999 and 99988, "bad_ID" otherwise.
    static const char* GetRpName(int id);
    // The kind of an "RPT_..." or "RPN_..." name; -1 when the name is unknown (also for "bad_ID").
    static int GetRpId(const char* name);

    // "Oracle", "TSQL", ...; a registered test language by its own name; "bad_ID" otherwise.
    static const char* GetLanguageName(int languageId);
    // By a name in any letter case ("ora", "oracle", "tsql", ...); -1 when unknown.
    static int GetLanguageIdByName(const char* name);
    // The language property word (bit 4: a batch language with a batch start rule).
    static unsigned LanguageProperties(int languageId);
    static bool IsBatchLanguage(int languageId) { return (LanguageProperties(languageId) >> 2) & 1; }

    // Messages of severity 4 are shown, and unconsumed clause groups reported, only in test mode.
    static bool IsTestMode();
    static void SetTestMode(bool on, bool value = true);
    static bool IsTestModeWithValue();

    // "1033", "0x409", "en-US": English; "2052", "0x804", "zh-CN": Simplified Chinese; anything else
    // selects English and answers false.
    static bool SetMessageLanguage(const char* name);
    static const char* MessageLanguage();
    static bool IsChineseMessages();

    // The version code of a version text: -1 unless, after blanks, tabs, line feeds and commas are
    // removed, it starts and ends with a digit and holds only digits and at most two dots.
    static int GetSqlVersionCode(const char* text);

    // The library's full version text, "5.262.14011.37232".
    static const char* GetVersionText();

    // Whether the text is one of the feature labels callers can test for (exact comparison).
    static bool HasLabel(const char* text);
    // The chunk types the language's splitter produces, ended by 0; null for a language without a
    // list (20 and 21 share one).
    static const int* ChunkTypesOfLanguage(int languageId);
    // -1 for "bad_ID" and for unknown names; otherwise the id of the first chunk type of the name.
    static int GetChunkTypeIdByName(const char* name);

    // The formatter's switches: compile and output tags (either one on marks tags in use; off leaves
    // that mark), and the detail-message level.
    static void SetCompileTags(bool on);
    static void SetOutputTags(bool on);
    static bool TagsInUse();
    static bool CompileTags();
    static bool OutputTags();
    static void SetDetailMessages(int value);
    static int DetailMessages();
    // Product extension flags, OR-ed in until reset.
    static void AddProductExtensions(uint32_t flags);
    static void ResetProductExtensions();
    static uint32_t ProductExtensions();

    static void CountChunkType(int type);
    static unsigned ChunkTypeCount(int type);

    // Keyword tables are built once per language under the table lock; 20 and 21 share theirs.
    static bool TablesReady(int languageId);
    static void SetTablesReady(int languageId);
    static CriticalSection& TableLock();

    // Guards the lists of registered XPath iterators of every chunk.
    static CriticalSection& IteratorLock();
};

} // namespace dovek5

#include "sqlparser/engine/Environment.h"

#include "sqlparser/engine/ChunkTypes.h"
#include "sqlparser/engine/LanguageFactory.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace dovek5 {

namespace {

struct KindName {
    int id;
    const char* name;
};

constexpr KindName KindNames[] = {
#define KIND(id, name) {id, #name},
#include "sqlparser/engine/NodeKindList.inc"
#undef KIND
};

// The kinds sorted by name, for the look-up by name.
struct NameIndex {
    const KindName* entries[sizeof KindNames / sizeof KindNames[0]];
    NameIndex()
    {
        for (size_t i = 0; i < sizeof KindNames / sizeof KindNames[0]; ++i)
            entries[i] = &KindNames[i];
        std::sort(std::begin(entries), std::end(entries),
                  [](const KindName* a, const KindName* b) { return std::strcmp(a->name, b->name) < 0; });
    }
};

const NameIndex& KindNameIndex()
{
    static const NameIndex index;
    return index;
}

struct LanguageName {
    int id;
    const char* name;
};

constexpr LanguageName DisplayNames[] = {
    {10, "Oracle"}, {11, "RMAN"},      {12, "TNSNames"}, {20, "TSQL"},     {21, "Azure"},
    {30, "MySQL"},  {35, "KelvarSql"}, {40, "UDB_LUW"},  {41, "UDB_zOS"},  {50, "Sybase"},
    {51, "Watcom"}, {60, "PgSQL"},     {70, "Netezza"},  {80, "Teradata"}, {90, "Hive"},
};

constexpr LanguageName NamesById[] = {
    {10, "ora"},    {10, "oracle"},   {11, "rman"}, {11, "ora_rman"},  {20, "tsql"},     {21, "azure"},
    {30, "mysql"},  {40, "udb_luw"},  {40, "udb"},  {41, "udb_zos"},   {41, "zos"},      {50, "sybase"},
    {50, "syb"},    {51, "watcom"},   {51, "wsql"}, {51, "watcomsql"}, {60, "pgsql"},    {60, "postgresql"},
    {70, "ntz"},    {70, "netezza"},  {12, "tns"},  {12, "oranames"},  {12, "tnsnames"}, {35, "kelvarsql"},
    {35, "kelvar"}, {80, "teradata"}, {80, "tera"}, {90, "hive"},
};

std::atomic<bool> g_testMode{false};
std::atomic<bool> g_testValue{false};
std::atomic<bool> g_chinese{false};
std::atomic<unsigned> g_chunkTypeCounts[1403];
std::atomic<bool> g_tablesReady[128];
std::atomic<bool> g_tagsInUse{false};
std::atomic<bool> g_compileTags{false};
std::atomic<bool> g_outputTags{false};
std::atomic<int> g_detailMessages{0};
std::atomic<uint32_t> g_productExtensions{0};

constexpr const char* FeatureLabels[] = {
    "5.175_test_label",
    "5.176_multi_threaded_safe",
    "5.178_attributes_byte_removed",
    "5.181_repeated_dollar_sign_in_xpath_expr",
    "5.182_parse_info_into_file",
    "sql_tagging",
    "ast_rpn_todo_under_rpn_stmtlist",
    "chk_terminator_requires_newline",
    "dovek5_any_get_internal_info",
    "dovek5_shl_parse_info_flags_to_string",
    "xpath_get_single_item",
    "xpath_pii_copy_ctor_bugfix",
    "too_many_parser_threads_CR90,906",
    "pi_crash_on_syntax_error",
    "xpath_completed_unary_minus",
    "Dovek5_GET_PI_FLAGS_USED_WITH_XPATH_EXPR",
    "GET_SINGLE_PI_ITEM_STRING_VALUE fix",
    "has Dovek5_SHL_INIT_CHUNKER_FILE",
    "has Dovek5_CLS_GET_FRAGMENT",
    "xpath_get_single_item_PI_delete",
    "xpath_completed_add_mul",
    "pii_delete_from_pii_get_attribute",
    "Dovek5_XPI_USED_COLLECT_XPATH_PLANS",
    "5.250_formatter_nonglobal_APIs",
    "Dovek5_SHL_GET_KEYWORD_LIST",
    "Dovek5_CHK_GET_TERMINATOR_LOCATION",
    "PiDoc stack overflow fixed",
    "tsql_many_dot_name_bugfix",
    "PiItemSeqIter expr_iter.GetXPathIter was null on single PiItem",
    "string_undelimit_gpf_fix",
    "sl_comments_for_batch",
    "RMAN_SQL_SUPPORT",
    "Dovek5_GET_RUNTIME_PERFORMANCE_QUERY_BUG_LEAPS",
    "Dovek5_CHK_PI_ELEMENT_LOCATION_TEST",
    "translatable_messages",
};

} // namespace

const char* Environment::GetRpName(int id)
{
    if (id == 99999) return "RPN_temp_node";
    if (id == 99988) return "RPN_list_node";
    const bool named =
        (id >= 10001 && id <= 10283) || (id >= 20001 && id <= 24163) || (id >= 40001 && id <= 42840);
    if (!named) return "bad_ID";
    const KindName* end = std::end(KindNames);
    const KindName* at =
        std::lower_bound(std::begin(KindNames), end, id, [](const KindName& k, int v) { return k.id < v; });
    return at != end && at->id == id ? at->name : "";
}

int Environment::GetRpId(const char* name)
{
    if (!name || !*name) return -1;
    const NameIndex& index = KindNameIndex();
    const KindName* const* end = std::end(index.entries);
    const KindName* const* at =
        std::lower_bound(std::begin(index.entries), end, name,
                         [](const KindName* k, const char* n) { return std::strcmp(k->name, n) < 0; });
    return at != end && std::strcmp((*at)->name, name) == 0 ? (*at)->id : -1;
}

const char* Environment::GetLanguageName(int languageId)
{
    for (const LanguageName& n : DisplayNames)
        if (n.id == languageId) return n.name;
    if (const LanguageEntry* entry = LanguageFactory::Find(languageId))
        if (entry->name) return entry->name;
    return "bad_ID";
}

int Environment::GetLanguageIdByName(const char* name)
{
    if (!name) return -1;
    char lower[32];
    size_t n = 0;
    for (; name[n] && n + 1 < sizeof lower; ++n)
        lower[n] = name[n] >= 'A' && name[n] <= 'Z' ? char(name[n] + 32) : name[n];
    if (name[n]) return -1;
    lower[n] = 0;
    for (const LanguageName& entry : NamesById)
        if (std::strcmp(entry.name, lower) == 0) return entry.id;
    return -1;
}

unsigned Environment::LanguageProperties(int languageId)
{
    switch (languageId) {
    case 10:
        return 75;
    case 11:
    case 12:
        return 9;
    case 20:
    case 21:
    case 50:
        return 119;
    case 30:
    case 35:
        return 115;
    case 40:
    case 41:
    case 80:
        return 99;
    case 51:
        return 7;
    case 60:
        return 67;
    case 70:
        return 3;
    case 90:
        return 11;
    default:
        if (const LanguageEntry* entry = LanguageFactory::Find(languageId)) return entry->properties;
        return 0;
    }
}

bool Environment::IsTestMode()
{
    return g_testMode.load(std::memory_order_relaxed);
}

void Environment::SetTestMode(bool on, bool value)
{
    g_testMode = on;
    g_testValue = on && value;
}

bool Environment::IsTestModeWithValue()
{
    return g_testMode && g_testValue;
}

bool Environment::SetMessageLanguage(const char* name)
{
    const char* n = name ? name : "";
    const bool english = !std::strcmp(n, "1033") || !std::strcmp(n, "0x409") || !std::strcmp(n, "en-US");
    const bool chinese = !std::strcmp(n, "2052") || !std::strcmp(n, "0x804") || !std::strcmp(n, "zh-CN");
    g_chinese = chinese;
    return english || chinese;
}

const char* Environment::MessageLanguage()
{
    return g_chinese ? "zh-CN" : "en-US";
}

bool Environment::IsChineseMessages()
{
    return g_chinese.load(std::memory_order_relaxed);
}

int Environment::GetSqlVersionCode(const char* text)
{
    char clean[64];
    size_t n = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == ' ' || *p == '\t' || *p == '\n' || *p == ',') continue;
        if (n + 1 >= sizeof clean) return -1;
        clean[n++] = *p;
    }
    clean[n] = 0;
    if (!n || clean[0] < '0' || clean[0] > '9' || clean[n - 1] < '0' || clean[n - 1] > '9') return -1;
    int dots = 0;
    for (size_t i = 0; i < n; ++i) {
        if (clean[i] == '.')
            ++dots;
        else if (clean[i] < '0' || clean[i] > '9')
            return -1;
    }
    if (dots > 2) return -1;
    static const struct {
        const char* text;
        int code;
    } Known[] = {{"7.0.0", 65539}, {"6.5.0", 65555}, {"4.1.0", 65611}, {"12.0.0", 65676}};
    for (const auto& k : Known)
        if (!std::strcmp(clean, k.text)) return k.code;
    return 0;
}

const char* Environment::GetVersionText()
{
    return "5.262.14011.37232";
}

bool Environment::HasLabel(const char* text)
{
    if (!text) return false;
    for (const char* label : FeatureLabels)
        if (std::strcmp(label, text) == 0) return true;
    return false;
}

const int* Environment::ChunkTypesOfLanguage(int languageId)
{
    const LanguageEntry* entry = LanguageFactory::Find(languageId);
    return entry ? entry->chunkTypes : nullptr;
}

int Environment::GetChunkTypeIdByName(const char* name)
{
    return ChunkTypeIdByName(name);
}

void Environment::SetCompileTags(bool on)
{
    if (on) g_tagsInUse = true;
    g_compileTags = on;
}

void Environment::SetOutputTags(bool on)
{
    if (on) g_tagsInUse = true;
    g_outputTags = on;
}

bool Environment::TagsInUse()
{
    return g_tagsInUse;
}

bool Environment::CompileTags()
{
    return g_compileTags;
}

bool Environment::OutputTags()
{
    return g_outputTags;
}

void Environment::SetDetailMessages(int value)
{
    g_detailMessages = value;
}

int Environment::DetailMessages()
{
    return g_detailMessages;
}

void Environment::AddProductExtensions(uint32_t flags)
{
    g_productExtensions.fetch_or(flags);
}

void Environment::ResetProductExtensions()
{
    g_productExtensions = 0;
}

uint32_t Environment::ProductExtensions()
{
    return g_productExtensions;
}

void Environment::CountChunkType(int type)
{
    if (type >= 0 && type < 1403) ++g_chunkTypeCounts[type];
}

unsigned Environment::ChunkTypeCount(int type)
{
    return type >= 0 && type < 1403 ? g_chunkTypeCounts[type].load() : 0;
}

bool Environment::TablesReady(int languageId)
{
    return languageId >= 0 && languageId < 128 && g_tablesReady[languageId].load(std::memory_order_acquire);
}

void Environment::SetTablesReady(int languageId)
{
    if (languageId < 0 || languageId >= 128) return;
    g_tablesReady[languageId].store(true, std::memory_order_release);
    if (languageId == 20) g_tablesReady[21].store(true, std::memory_order_release);
    if (languageId == 21) g_tablesReady[20].store(true, std::memory_order_release);
}

CriticalSection& Environment::TableLock()
{
    static CriticalSection lock("GlobalTableLock");
    return lock;
}

CriticalSection& Environment::IteratorLock()
{
    static CriticalSection lock("XPathIteratorLock");
    return lock;
}

} // namespace dovek5

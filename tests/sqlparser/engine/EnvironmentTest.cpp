// The environment's look-ups by name and its switches, and test-mode messages.

#include "sqlparser/engine/Environment.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkTypes.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"
#include "tests/sqlparser/toy/ToyLanguage.h"

#include <gtest/gtest.h>

#include <string>

using namespace dovek5;

TEST(Environment, LanguageIdsByNameInAnyCase)
{
    static const struct {
        const char* name;
        int id;
    } Cases[] = {
        {"Oracle", 10},   {"ORACLE", 10},    {"ora", 10},  {"Ora_Rman", 11},   {"tsql", 20},
        {"Azure", 21},    {"MySQL", 30},     {"udb", 40},  {"UDB_LUW", 40},    {"zos", 41},
        {"syb", 50},      {"WatcomSQL", 51}, {"wsql", 51}, {"PostgreSQL", 60}, {"ntz", 70},
        {"TNSNAMES", 12}, {"kelvar", 35},    {"Tera", 80}, {"hive", 90},       {"sqlite", -1},
        {"", -1},         {"oracle ", -1},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(Environment::GetLanguageIdByName(c.name), c.id) << c.name;
    EXPECT_EQ(Environment::GetLanguageIdByName(nullptr), -1);
}

TEST(Environment, FeatureLabelsAreExact)
{
    static const struct {
        const char* label;
        bool has;
    } Cases[] = {
        {"sql_tagging", true},
        {"SQL_TAGGING", false},
        {"5.175_test_label", true},
        {"translatable_messages", true},
        {"too_many_parser_threads_CR90,906", true},
        {"PiItemSeqIter expr_iter.GetXPathIter was null on single PiItem", true},
        {"sql_tagging ", false},
        {"", false},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(Environment::HasLabel(c.label), c.has) << c.label;
    EXPECT_FALSE(Environment::HasLabel(nullptr));
}

TEST(Environment, ChunkTypeAndKindNames)
{
    EXPECT_EQ(Environment::GetChunkTypeIdByName("bad_ID"), -1);
    EXPECT_EQ(Environment::GetChunkTypeIdByName("Unknown"), 1);
    EXPECT_EQ(Environment::GetChunkTypeIdByName("NoCode"), 2);
    EXPECT_EQ(Environment::GetChunkTypeIdByName("DbccCheckdb"), 965);
    EXPECT_EQ(Environment::GetChunkTypeIdByName("unknown"), -1);
    EXPECT_EQ(Environment::GetChunkTypeIdByName("NoSuchType"), -1);
    EXPECT_STREQ(Environment::GetRpName(RPN_Stmt), "RPN_Stmt");
    EXPECT_STREQ(Environment::GetRpName(RPT_Semicolon), "RPT_Semicolon");
    EXPECT_STREQ(Environment::GetRpName(99999), "RPN_temp_node");
    EXPECT_STREQ(Environment::GetRpName(99988), "RPN_list_node");
    EXPECT_STREQ(Environment::GetRpName(5), "bad_ID");
    EXPECT_EQ(Environment::GetRpId("RPN_QName"), RPN_QName);
    EXPECT_EQ(Environment::GetRpId("bad_ID"), -1);
    // The test language lists no chunk types of its own; a language without an entry has no list.
    EXPECT_EQ(Environment::ChunkTypesOfLanguage(toy::ToyLanguageId), nullptr);
    EXPECT_EQ(Environment::ChunkTypesOfLanguage(127), nullptr);
    EXPECT_STREQ(Environment::GetVersionText(), "5.262.14011.37232");
}

TEST(Environment, FormatterSwitchesAndProductExtensions)
{
    Environment::SetCompileTags(true);
    EXPECT_TRUE(Environment::TagsInUse());
    EXPECT_TRUE(Environment::CompileTags());
    Environment::SetCompileTags(false);
    EXPECT_FALSE(Environment::CompileTags());
    EXPECT_TRUE(Environment::TagsInUse()); // switching off leaves tags in use
    Environment::SetOutputTags(true);
    EXPECT_TRUE(Environment::OutputTags());
    Environment::SetOutputTags(false);
    EXPECT_FALSE(Environment::OutputTags());
    Environment::SetDetailMessages(3);
    EXPECT_EQ(Environment::DetailMessages(), 3);
    Environment::SetDetailMessages(0);
    Environment::ResetProductExtensions();
    Environment::AddProductExtensions(0x5);
    Environment::AddProductExtensions(0x30);
    EXPECT_EQ(Environment::ProductExtensions(), 0x35u);
    Environment::ResetProductExtensions();
    EXPECT_EQ(Environment::ProductExtensions(), 0u);
}

TEST(Environment, SeverityFourMessagesShowOnlyInTestMode)
{
    auto testMessages = [] {
        enginetest::Script s = enginetest::Split("SELECT 1");
        Chunk* chunk = s.First();
        chunk->Parse(false);
        chunk->ReportCheckMessage(Message::Test, chunk->Root(), 999, "a test note");
        chunk->RebuildMergedMessages();
        int shown = 0;
        for (Message* m = chunk->FirstMessage(); m; m = Chunk::NextMessage(m))
            shown += m->Severity() == Message::Test;
        return shown;
    };
    const bool was = Environment::IsTestMode();
    Environment::SetTestMode(false);
    EXPECT_EQ(testMessages(), 0);
    Environment::SetTestMode(true, true);
    EXPECT_TRUE(Environment::IsTestModeWithValue());
    EXPECT_EQ(testMessages(), 1);
    Environment::SetTestMode(was);
}

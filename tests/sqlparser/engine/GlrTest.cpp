// The GLR parse loop over the toy grammar: the generated tables against a second generator, the
// reductions against byacc's own parser, splits decided by actions (-93, -96, -97, -98, stamps),
// ambiguity, error-token recovery, the syntax-error message, and the limits of a split parse.

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/ChunkParseInfo.h"
#include "sqlparser/engine/ChunkStatements.h"
#include "sqlparser/engine/Language.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/SqlParserTestSupport.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"
#include "tests/sqlparser/toy/ToyLanguage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace dovek5;
using namespace enginetest;
using ::testing::HasSubstr;

namespace {

// The log of the toy grammar's actions, on for one test.
struct ActionLogScope {
    ActionLogScope()
    {
        toy::ToyGrammar::ActionLog().Clear();
        toy::ToyGrammar::ActionLog().enabled = true;
    }
    ~ActionLogScope() { toy::ToyGrammar::ActionLog().enabled = false; }
    const toy::ToyGrammar::Log& log() const { return toy::ToyGrammar::ActionLog(); }
};

int CountOf(const std::vector<std::string>& v, const std::string& s)
{
    return int(std::count(v.begin(), v.end(), s));
}

} // namespace

TEST(GrammarTables, ByaccAndBtyaccWriteTheSameTables)
{
    const std::string prefix = sqlparsertest::TempPath("bt");
    std::string output;
    ASSERT_EQ(sqlparsertest::Run({"btyacc", "-t", "-b", prefix, TOY_GRAMMAR_Y}, &output), 0) << output;
    std::string byacc, btyacc;
    ASSERT_EQ(sqlparsertest::Run({DOVEK5_GRAMMAR_EXTRACT, "--dump", TOY_GRAMMAR_C}, &byacc), 0) << byacc;
    ASSERT_EQ(sqlparsertest::Run({DOVEK5_GRAMMAR_EXTRACT, "--dump", prefix + ".tab.c"}, &btyacc), 0)
        << btyacc;
    EXPECT_THAT(byacc, HasSubstr("conflictTable -1"));
    EXPECT_EQ(byacc, btyacc);
}

TEST(GlrParse, ReductionsOutsideTrialEqualByaccsOwnParser)
{
    // Inputs where one alternative survives, several of them through a split and a replay.
    static const char* const Inputs[] = {
        "SELECT a, b FROM t WHERE a = 1 ORDER BY b DESC LIMIT 10",
        "SELECT f(10) FROM t",
        "SELECT DECIMAL(10) '5'",
        "SELECT CHAR(65), x FROM t",
        "SELECT (SELECT 1) AS s, c IN (1, 2) FROM t1 JOIN t2 ON t1.a = t2.b LEFT JOIN t3 USING (c)",
        "SELECT a FROM t WHERE b BETWEEN 1 AND 2 AND c LIKE 'x%' OR d IS NOT NULL GROUP BY a HAVING count(*) "
        "> 1",
        "INSERT INTO t (a, b) VALUES (1, 'x'), (2, 'y') ON DUPLICATE KEY UPDATE b = VALUES(b)",
        "INSERT INTO t SELECT * FROM u",
        "CREATE TABLE s.t (a INT NOT NULL PRIMARY KEY, b VARCHAR(10) DEFAULT 'x', KEY k (b)) ENGINE=InnoDB",
        "CREATE TABLE t2 LIKE t1",
        "CREATE TABLE t3 AS SELECT a, repeat('x', 3) FROM t1",
    };
    ActionLogScope scope;
    for (const char* input : Inputs) {
        SCOPED_TRACE(input);
        toy::ToyGrammar::ActionLog().Clear();
        Script s = ParseFirst(input);
        ASSERT_TRUE(s.First()->ParseResult()) << ::testing::PrintToString(Messages(*s.First()));
        bool accepted = false;
        const std::vector<int> yacc = YaccReductions(TokenNumbers(input), &accepted);
        ASSERT_TRUE(accepted);
        EXPECT_EQ(scope.log().reductions, yacc);
    }
}

TEST(GlrParse, SplitsAreReplayedAndEachActionRunsOnce)
{
    ActionLogScope scope;
    Script s = ParseFirst("SELECT f(10), g(1) FROM t");
    Language* grammar = s.First()->GetParser();
    ASSERT_TRUE(s.First()->ParseResult());
    EXPECT_EQ(grammar->ParseCounters().replays, 2u);
    // The type reading is tried in trial only and rejected there; the call reading runs for real once.
    EXPECT_EQ(CountOf(scope.log().decisions, "TypeCtor trial"), 2);
    EXPECT_EQ(CountOf(scope.log().decisions, "TypeCtor"), 0);
    const std::string tree = TreeDump(*s.First());
    EXPECT_THAT(tree, HasSubstr("FunctionCall  [f...)]"));
    EXPECT_THAT(tree, HasSubstr("FunctionCall  [g...)]"));
    EXPECT_THAT(tree, ::testing::Not(HasSubstr("DataType")));

    // When the type reading survives, its action runs once for real in the replay.
    toy::ToyGrammar::ActionLog().Clear();
    Script typed = ParseFirst("SELECT DECIMAL(10) '5'");
    ASSERT_TRUE(typed.First()->ParseResult());
    EXPECT_EQ(CountOf(scope.log().decisions, "TypeCtor trial"), 1);
    EXPECT_EQ(CountOf(scope.log().decisions, "TypeCtor"), 1);
    EXPECT_THAT(TreeDump(*typed.First()), HasSubstr("TypedLiteral"));
}

TEST(GlrParse, ActionsDecideBetweenAlternatives)
{
    static const struct {
        const char* text;
        bool ok;
        const char* decisions; // what the decision actions reported, in order
        const char* message;   // a message the chunk must hold, or ""
    } Cases[] = {
        // -97 with another head: the table reading dies, the index reading stays.
        {"DROP INDEX i ON t", true, "IndexName trial,TableIndex trial,IndexName,", ""},
        {"DROP INDEX i", true, "IndexName trial,TableIndex trial,IndexName,", ""},
        // -96: the table reading keeps only itself and is replayed alone.
        {"DROP INDEX t.i", true, "IndexName trial,TableIndex trial,TableIndex,", ""},
        // Different stamps: the later head dies silently at the duplicate.
        {"DROP INDEX stamp1", true, "IndexName trial,TableIndex trial,IndexName,", ""},
        // Equal states and stacks without stamps: ambiguous.
        {"DROP INDEX amb1", false, "IndexName trial,TableIndex trial,", "115:1:"},
        // -93 on the type reading and a syntax error on the call reading: nothing survives.
        {"SELECT f(10) 'x'", false, "TypeCtor trial,", "106:1:"},
        // -98: accepted at once, the rest unparsed.
        {"HELP me ) now", true, "HelpNow,", ""},
    };
    ActionLogScope scope;
    for (const auto& c : Cases)
        for (bool autocomplete : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (autocomplete ? " (autocompletion)" : ""));
            toy::ToyGrammar::ActionLog().Clear();
            Script s = ParseFirst(c.text, autocomplete);
            EXPECT_EQ(s.First()->ParseResult(), c.ok);
            std::string decisions;
            for (const std::string& d : scope.log().decisions)
                decisions += d + ",";
            EXPECT_EQ(decisions, c.decisions);
            const std::vector<std::string> messages = Messages(*s.First());
            if (*c.message) {
                ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
                EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
            } else {
                EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
            }
        }
}

TEST(GlrParse, AmbiguityNamesTheGrammarLineAndContext)
{
    Script s = ParseFirst("\n\nDROP INDEX amb1, amb2");
    const std::vector<std::string> texts = MessageTexts(*s.First());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0],
                HasSubstr("This statement may be ambiguous, please report it to Nurvik Software Group\n"
                          "Parser: TOY, on line: 3, context: DROP INDEX amb1, amb2"));
}

TEST(GlrParse, ParenthesisedQueriesReadTwoWaysAreDecidedByStamps)
{
    for (const char* text : {"SELECT ((SELECT 1))", "SELECT a FROM ((SELECT 1)) AS q"}) {
        SCOPED_TRACE(text);
        Script s = ParseFirst(text);
        EXPECT_TRUE(s.First()->ParseResult()) << ::testing::PrintToString(Messages(*s.First()));
        EXPECT_TRUE(Messages(*s.First()).empty());
    }
}

TEST(GlrParse, ErrorTokenRecoveryReportsAndGoesOn)
{
    // The error token is taken where a select item may begin; the bad token is then dropped.
    Script s = ParseFirst("SELECT = , a FROM t");
    Chunk* chunk = s.First();
    EXPECT_FALSE(chunk->ParseResult());
    const std::vector<std::string> texts = MessageTexts(*chunk);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0], HasSubstr("line 1, column 8, ending line 1, column 8: Found '=': Expecting: "));
    // The statement after the bad token is in the tree.
    const std::string tree = TreeDump(*chunk);
    EXPECT_THAT(tree, HasSubstr("Identifier  [a]"));
    EXPECT_THAT(tree, HasSubstr("TableRefList  [FROM...t]"));
    // A token that fails again starts a new recovery, which fails here; the error is reported once.
    Script twice = ParseFirst("SELECT = = , a FROM t");
    EXPECT_FALSE(twice.First()->ParseResult());
    EXPECT_EQ(MessageTexts(*twice.First()).size(), 1u);
}

TEST(GlrParse, SyntaxErrorMessageText)
{
    Script s = ParseFirst("DROP INDEX i ON\n\n      FROM t");
    const std::vector<std::string> texts = MessageTexts(*s.First());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0],
              "ERROR: line 3, column 7, ending line 3, column 10: Found 'FROM': Expecting: identifier");

    // The same message without an end position, as the text composer writes it.
    Message* m = s.First()->FirstMergedMessage();
    Message bare(3, 7, m->Offset(), nullptr);
    bare.SetFoundText(m->FoundText());
    bare.SetExpected(m->TakeExpected());
    EXPECT_EQ(std::string(bare.GetText(0, 0, 0).Text()),
              "ERROR: line 3, column 7: Found 'FROM': Expecting: identifier");
}

TEST(GlrParse, EndOfInputInsideAStatement)
{
    Script s = ParseFirst("SELECT a FROM");
    const std::vector<std::string> texts = MessageTexts(*s.First());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0], HasSubstr("line 1, column 14: Expecting: "));
    // Ending inside a split: every reading dies at the end and the error is still reported.
    Script split = ParseFirst("SELECT f(10");
    EXPECT_EQ(MessageTexts(*split.First()).size(), 1u);
}

TEST(GlrParse, LimitsOfASplitParseStopItWithAMessage)
{
    Script heads = Split("SELECT f(10) FROM t");
    heads.First()->GetParser()->SetLimits(1, 100);
    EXPECT_FALSE(heads.First()->Parse(false));
    ASSERT_EQ(Messages(*heads.First()).size(), 1u);
    EXPECT_EQ(Messages(*heads.First())[0].rfind("523:1:", 0), 0u);

    // CHAR(65) is a type too: both readings live on to the next token, which is queued.
    Script queue = Split("SELECT CHAR(65) FROM t");
    queue.First()->GetParser()->SetLimits(256, 1);
    EXPECT_FALSE(queue.First()->Parse(false));
    ASSERT_EQ(Messages(*queue.First()).size(), 1u);
    EXPECT_EQ(Messages(*queue.First())[0].rfind("524:1:", 0), 0u);
}

TEST(GlrParse, AutocompletionCompletesATextThatEndsEarly)
{
    Script s = ParseFirst("SELECT a FROM t WHERE", true);
    Chunk* chunk = s.First();
    // The syntax error stays; the completed tree covers what was written.
    EXPECT_FALSE(chunk->ParseResult());
    EXPECT_TRUE(chunk->HasErrorMessages());
    ASSERT_NE(chunk->Root(), nullptr);
    EXPECT_TRUE(chunk->HasAutocompletedTree());
    EXPECT_THAT(TreeDump(*chunk), HasSubstr("TableRefList  [FROM...t]"));
}

TEST(GlrParse, AutocompletionOfATrialHeadThatIsNeverReplayedEnds)
{
    // The control character leaves a trial head alone at the end of the text.
    Script s = ParseFirst("DROP INDEX m.\x01", true);
    Chunk* chunk = s.First();
    EXPECT_FALSE(chunk->ParseResult());
    EXPECT_TRUE(chunk->HasErrorMessages());
}

TEST(GlrParse, AFailedAutocompletedParseReadsTheTextAfterTheCut)
{
    // The autocompletion ends the text at the token where the parse failed and completes it there;
    // afterwards the rest of the text is read as tokens all the same, as a parse without
    // autocompletion reads it.
    static const char* const Texts[] = {
        "SELECT a FROM t WHERE = 5 ORDER BY a",
        "SELECT a, FROM t x y z",
        "SELECT a FROM t WHERE a = ORDER BY b\n-- done",
        "DROP INDEX i ON t.u.v, w",
    };
    const auto tokenTexts = [](const Chunk& chunk) {
        std::vector<std::string> texts;
        for (const Token* t = chunk.FirstToken(); t; t = t->next)
            if (t->textLength > 0) texts.emplace_back(t->text, size_t(t->textLength));
        return texts;
    };
    for (const char* text : Texts) {
        SCOPED_TRACE(text);
        Script plain = ParseFirst(text, false);
        Script completed = ParseFirst(text, true);
        Chunk* chunk = completed.First();
        EXPECT_FALSE(chunk->ParseResult());
        EXPECT_TRUE(chunk->HasErrorMessages());
        EXPECT_EQ(tokenTexts(*chunk), tokenTexts(*plain.First()));
        const Token* last = chunk->LastToken();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(size_t(last->charOffset + last->charLength), std::string(text).size());
        // The statement's piece covers the whole text, and the parse info holds every token where
        // it lies.
        ASSERT_NE(chunk->GetFirstPiece(), nullptr);
        EXPECT_EQ(std::string(chunk->GetFirstPiece()->TextString().Text()), text);
        EXPECT_EQ(std::string(chunk->ParseInfo()
                                  .ElementLocationTest(33, 0x25000000 | piflags::NodeLocation)
                                  .Text()),
                  "");
    }
}

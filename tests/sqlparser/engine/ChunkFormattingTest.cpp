// The chunk's side of formatting with a stand-in formatter: status names, the fallback to wrapping and
// its messages, chunks that are not formattable, re-parsing before a second run, the tab conversion of
// one option set, and offsets between input and formatted text.

#include "sqlparser/engine/ChunkFormatting.h"
#include "sqlparser/Dovekbase/DiagHooks.h"
#include "sqlparser/Dovekbase/PerfStats.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/Message.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/SqlParserTestSupport.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"
#include "tests/sqlparser/engine/HandBuiltTree.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

using namespace dovek5;
using namespace enginetest;

namespace {

// Upper-cases the tokens and joins them with single blanks; long lines are broken after 20 characters.
class StandInFormatter : public ChunkFormatter {
public:
    int code = 200;
    bool freshParse = false;
    std::map<std::string, std::string> options;

    int Format(Chunk& chunk, String& output) override
    {
        std::string out;
        freshParse = chunk.FirstToken() && !chunk.FirstToken()->Layout();
        for (Token* t = chunk.FirstToken(); t; t = t->next) {
            if (!out.empty()) out += ' ';
            std::string text(t->text, size_t(t->textLength));
            if (t->Kind() != 10015 && t->Kind() != 10024)
                for (char& c : text)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
            else
                text = "/* x */"; // a reflowed comment
            t->SetLayout(int(out.size()), int(text.size()), 1);
            out += text;
        }
        output = String(out.c_str());
        return code;
    }
    bool BreakLines(Chunk&, String& text) override
    {
        if (text.Length() <= 20) return false;
        std::string s = text.Text();
        s.insert(20, "\n");
        text = String(s.c_str());
        return true;
    }
    String OptionSet() const override { return String("V5"); }
    String Option(const char* name) const override
    {
        auto it = options.find(name);
        return String(it == options.end() ? "" : it->second.c_str());
    }
};

} // namespace

TEST(ChunkFormatting, StatusNames)
{
    const std::vector<std::pair<int, const char*>> names = {{200, "fully_formatted"},
                                                            {201, "formatted_with_bulkcopy"},
                                                            {300, "cannot_be_deep_parsed"},
                                                            {301, "no_AST_created"},
                                                            {350, "rule_errors"},
                                                            {351, "matcher_timeout"},
                                                            {352, "matcher_memory_overflow"},
                                                            {353, "no_match"},
                                                            {354, "formatter_timeout"},
                                                            {355, "formatter_memory_overflow"},
                                                            {356, "content_differences"},
                                                            {0, "unknown_formatter_status"},
                                                            {202, "unknown_formatter_status"}};
    for (auto& [code, name] : names)
        EXPECT_STREQ(FormatterStatusName(code), name) << code;
}

TEST(ChunkFormatting, SpacesToTabs)
{
    struct Case {
        const char* in;
        int width;
        const char* out;
    };
    for (const Case& c : std::vector<Case>{
             {"        x", 4, "\t\tx"},
             {"abc d", 4, "abc d"},
             {"ab  c", 4, "ab\tc"},
             {"x\n    y", 4, "x\n\ty"},
             {"x = '    a'", 4, "x = '    a'"},
             {"x = 'it\\'s    a'    y", 4, "x = 'it\\'s    a'\ty"},
             {"--    a    b\n    c", 4, "--    a    b\n\tc"},
             {"/*    a */    z", 4, "/*    a */\t  z"},
             {"q'[a    ]'    z", 4, "q'[a    ]'\t  z"},
             {"    y", 1, "    y"},
             {"x 'open    ", 4, "x 'open    "}, // runs to the end: what was output so far
         }) {
        SCOPED_TRACE(c.in);
        const String out = ConvertSpacesToTabs(String(c.in), c.width, true);
        if (std::string(c.in) == "x 'open    ")
            EXPECT_EQ(std::string(out.Text()), "x ");
        else
            EXPECT_EQ(std::string(out.Text()), c.out);
    }
}

TEST(ChunkFormatting, FormatWrapAndNotFormattable)
{
    StandInFormatter f;
    Script s = ParseFirst("select a, b from t");
    Chunk* chunk = s.First();
    EXPECT_EQ(std::string(ChunkFormatting::FormatText(*chunk, &f).Text()), "SELECT A , B FROM T");
    EXPECT_EQ(std::string(f.status.Text()), "fully_formatted");
    EXPECT_TRUE(Messages(*chunk).empty());

    // A second run parses again.
    f.code = 353;
    EXPECT_EQ(std::string(ChunkFormatting::FormatText(*chunk, &f).Text()), "SELECT A , B FROM T");
    EXPECT_TRUE(f.freshParse);
    EXPECT_EQ(std::string(f.status.Text()), "no_match");
    EXPECT_EQ(Messages(*chunk), std::vector<std::string>{"111:3:INFO: Text not formatted"});

    Script longer = ParseFirst("select alpha, beta, gamma from t");
    EXPECT_EQ(std::string(ChunkFormatting::FormatText(*longer.First(), &f).Text()),
              "SELECT ALPHA , BETA \n, GAMMA FROM T");
    EXPECT_EQ(std::string(f.status.Text()), "no_match, wrapped");
    EXPECT_EQ(Messages(*longer.First()),
              std::vector<std::string>{"110:3:INFO: Text not formatted but wrapped"});

    // Tabs when the option set asks for them.
    f.code = 200;
    f.options = {{"V45_insert_tabs", "1"}, {"V45_output_tabs", "4"}};
    EXPECT_EQ(std::string(ChunkFormatting::FormatText(*chunk, &f).Text()), "SELECT A , B FROM T");
    f.options.clear();

    // A comment chunk is not formattable: its text unchanged, no message.
    Script comment = ParseFirst("-- only a comment");
    EXPECT_EQ(std::string(ChunkFormatting::FormatText(*comment.First(), &f).Text()), "-- only a comment");
    EXPECT_EQ(std::string(f.status.Text()), "not_formattable;");
    EXPECT_TRUE(Messages(*comment.First()).empty());

    // Wrap only: the statement text with long lines broken.
    EXPECT_EQ(std::string(ChunkFormatting::Wrap(*longer.First(), &f).Text()),
              "select alpha, beta, \ngamma from t");
    EXPECT_EQ(std::string(f.status.Text()), ", wrapped");
    EXPECT_EQ(std::string(ChunkFormatting::Wrap(*comment.First(), &f).Text()), "-- only a comment\n");

    // Without any formatter nothing is done.
    EXPECT_EQ(std::string(ChunkFormatting::FormatText(*chunk, nullptr).Text()), "");
}

TEST(ChunkFormatting, OffsetsBetweenInputAndFormattedText)
{
    StandInFormatter f;
    Script s = ParseFirst("select  a ,/* c  c */ b from t");
    Chunk* chunk = s.First();
    ASSERT_EQ(std::string(ChunkFormatting::FormatText(*chunk, &f).Text()), "SELECT A , /* x */ B FROM T");
    struct Case {
        int input;
        int output;
    };
    // In: "select" 0-5, "a" 8, "," 10, comment 11-20, "b" 22, "from" 24-27, "t" 29.
    // Out: "SELECT" 0-5, "A" 7, "," 9, comment 11-17, "B" 19, "FROM" 21-24, "T" 26.
    for (const Case& c : std::vector<Case>{
             {0, 0}, {3, 3}, {6, 7}, {8, 7}, {14, 11}, {22, 19}, {26, 23}, {29, 26}, {40, -1}}) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ChunkFormatting::InputToFormattedOffset(*chunk, c.input), c.output);
    }
    for (const Case& c : std::vector<Case>{
             {0, 0}, {3, 3}, {7, 8}, {13, 11}, {18, 22}, {19, 22}, {22, 25}, {24, 27}, {99, -1}}) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ChunkFormatting::FormattedToInputOffset(*chunk, c.input), c.output);
    }
}

namespace {

// Kind names with their children in parentheses; tokens as their text.
std::string Shape(const SyntaxNode* n)
{
    if (IsTokenKind(int(n->kind))) return std::string(n->GetText().Text());
    std::string out = n->GetKindShortName(false).Text();
    if (!n->firstChild) return out;
    out += "(";
    for (const SyntaxNode* c = n->firstChild; c; c = c->nextSibling)
        out += (c == n->firstChild ? "" : " ") + Shape(c);
    return out + ")";
}

class TableFormatter : public StandInFormatter {
public:
    int ExpressionTextEntry(int valueKind) const override
    {
        return valueKind == 164 || valueKind == 165 ? 1 : valueKind == 161 ? 2 : 0;
    }
};

} // namespace

TEST(ChunkFormatting, TreeRewriteForTheFormatter)
{
    struct Case {
        const char* name;
        D tree;
        bool rewritten;
        const char* shape;
    };
    const D plus = T(RPT_PlusSign, "+");
    const D minus = T(RPT_MinusSign, "-");
    const D times = T(RPT_Asterisk, "*");
    const std::vector<Case> cases = {
        {"a chain of plus and minus",
         E(164, {E(165, {E(164, {I("a"), plus, I("b")}), minus, I("c")}), plus, I("d")}), true,
         "Expr(a + b - c + d)"},
        {"another entry stays", E(164, {E(161, {I("a"), times, I("b")}), plus, I("c")}), false,
         "Expr(Expr(a * b) + c)"},
        {"an expression without entry", E(210, {E(164, {I("a"), plus, I("b")})}), false, "Expr(Expr(a + b))"},
        {"joins become a flat list",
         N(RPN_TableRefList,
           {I("FROM"),
            N(RPN_TableRef, {N(RPN_JoinClause,
                               {N(RPN_TableRef, {I("t")}), N(RPN_JoinOperator, {I("JOIN")}),
                                N(RPN_TableRef, {I("u")}), N(RPN_JoinOnUsing, {I("ON"), E(1, {I("x")})})})}),
            T(RPT_Comma, ","), N(RPN_TableRef, {I("v")})}),
         true,
         "TableRefList(FROM TableRef(t) JoinWith(JoinOperator(JOIN) TableRef(u) JoinOnUsing(ON Expr(x))) , "
         "TableRef(v))"},
        {"a list without joins", N(RPN_TableRefList, {I("FROM"), N(RPN_TableRef, {I("t")})}), false,
         "TableRefList(FROM TableRef(t))"},
    };
    TableFormatter f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b = Build(c.tree);
        Chunk* chunk = b.chunk;
        chunk->SetParseState(1);
        EXPECT_EQ(ChunkFormatting::ExpandBindVariables(*chunk, &f), c.rewritten);
        EXPECT_EQ(Shape(chunk->Root()->firstChild), c.shape);
        EXPECT_EQ(chunk->IsParsed(), !c.rewritten);
        // Once per parse.
        EXPECT_FALSE(ChunkFormatting::ExpandBindVariables(*chunk, &f) && c.rewritten);
    }
}

namespace {
// The text as a caller of the width gets it: converted by iconv, ended by a zero character.
std::string FormattedInWidth(const char* encoding, int width, const std::string& utf8)
{
    return sqlparsertest::Iconv("UTF-8", encoding, utf8) + std::string(size_t(width / 8), '\0');
}
} // namespace

TEST(ChunkFormatting, ResultInTheCallersWidthAndTheSplitStateCopy)
{
    StandInFormatter f;
    Script s = Split("select \xC3\xA9, \xE6\x97\xA5 from t");
    Chunk* chunk = s.First();
    s.list->SetSplitState(1, 7);
    s.list->SetSplitState(4, 3);
    EXPECT_EQ(s.list->FormatSplitState(1), 0) << "copied only by a format run";
    const std::string utf8 = ChunkFormatting::FormatText(*chunk, &f).Text();
    EXPECT_EQ(s.list->FormatSplitState(0), 1);
    EXPECT_EQ(s.list->FormatSplitState(1), 7);
    EXPECT_EQ(s.list->FormatSplitState(4), 3);
    for (const auto& [width, encoding] : {std::pair<int, const char*>{16, "UTF-16LE"}, {32, "UTF-32LE"}}) {
        SCOPED_TRACE(width);
        const String& wide = ChunkFormatting::FormatText(*chunk, &f, width);
        EXPECT_EQ(std::string(wide.Text(), wide.Length()), FormattedInWidth(encoding, width, utf8));
        const std::string wrapped8 = ChunkFormatting::Wrap(*chunk, &f).Text();
        const String& wrapped = ChunkFormatting::Wrap(*chunk, &f, width);
        EXPECT_EQ(std::string(wrapped.Text(), wrapped.Length()), FormattedInWidth(encoding, width, wrapped8));
    }
    EXPECT_FALSE(chunk->HasErrorMessages());

    // A formatted text that is not UTF-8 cannot be converted: message 116.
    class BadBytes : public StandInFormatter {
        int Format(Chunk&, String& output) override
        {
            output = String("SELECT \xFF");
            return 200;
        }
    } bad;
    ChunkFormatting::FormatText(*chunk, &bad, 16);
    bool found = false;
    for (Message* m = chunk->FirstMergedMessage(); m; m = m->next)
        found = found || m->Number() == 116;
    EXPECT_TRUE(found) << ::testing::PrintToString(Messages(*chunk));
}

TEST(ChunkFormatting, TheWaitForTheFormatterLockIsTimed)
{
    const bool was = diag::g_monitoring.exchange(true);
    StandInFormatter f;
    Script s = Split("SELECT a FROM t");
    const int64_t before = PerfStats::Instance().TimerTicks(PerfStats::FormattingSerializationWait);
    ChunkFormatting::FormatText(*s.First(), &f);
    EXPECT_GT(PerfStats::Instance().TimerTicks(PerfStats::FormattingSerializationWait), before);
    diag::g_monitoring.store(was);
}

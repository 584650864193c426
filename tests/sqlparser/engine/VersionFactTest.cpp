// Version facts: their texts, their push-down to tokens and the dump; version code texts and target
// versions per language.

#include "sqlparser/engine/VersionFact.h"
#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/NodeKinds.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace dovek5;
using namespace enginetest;
using ::testing::HasSubstr;

namespace {

std::string MinVersion(const Token* t)
{
    return t && t->MinimumVersion() ? t->MinimumVersion()->Text() : "";
}

const Token* TokenWithText(const Chunk& chunk, const char* text)
{
    for (const Token* t = chunk.FirstToken(); t; t = t->next)
        if (std::string(t->text, size_t(t->textLength)) == text) return t;
    return nullptr;
}

} // namespace

TEST(VersionFacts, ToyActionsFactsReachTheTokensAndTheDump)
{
    Script s = ParseFirst("DROP INDEX i ON t");
    Chunk* chunk = s.First();
    ASSERT_TRUE(chunk->ParseResult());
    // The fact covers "ON t" only.
    EXPECT_EQ(MinVersion(TokenWithText(*chunk, "ON")), "8.1.5");
    EXPECT_EQ(MinVersion(TokenWithText(*chunk, "t")), "8.1.5");
    EXPECT_EQ(MinVersion(TokenWithText(*chunk, "i")), "");
    EXPECT_EQ(MinVersion(TokenWithText(*chunk, "DROP")), "");
    const std::string dump = TreeDump(*chunk, 0x10);
    EXPECT_THAT(dump, HasSubstr("<support=\"8.1.5\", txt=\"DROP INDEX ... ON\", RPN_DropOnTable>"));
    EXPECT_THAT(TreeDump(*chunk, 0x14), ::testing::Not(HasSubstr("support=")));
}

TEST(VersionFacts, TextsSpansAndTheHighestSupportWins)
{
    Script s = ParseFirst("SELECT a, b FROM t");
    Chunk* chunk = s.First();
    ASSERT_TRUE(chunk->Root());
    SyntaxNode* select = chunk->Root()->FindDescendant(RPN_Select);
    ASSERT_NE(select, nullptr);
    SyntaxNode* list = select->FindDescendant(RPN_SelectList);
    ASSERT_NE(list, nullptr);
    SyntaxNode* first = list->firstChild;
    SyntaxNode* last = list->lastChild;

    AddVersionFact(list, "", "8.1.5", "", "", "X");
    AddVersionFactSpan(list, "7.0", "9.0.1", "10.1.0", "use Y", first, nullptr, "Z");
    AddVersionFactSpan(list, "", "", "", "", nullptr, nullptr, "never"); // no span: nothing
    AddVersionFactSpan(list, "", "", "", "", first, last, "empty support");
    ASSERT_NE(list->versionFacts, nullptr);
    const VersionFact* f = list->versionFacts->first;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(f->GetText().Text()), "support=\"8.1.5\", txt=\"X\", RPN_SelectList");
    f = f->next;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(
        std::string(f->GetText().Text()),
        std::string("undoc=\"7.0\", support=\"9.0.1\", depr=\"10.1.0\", action=\"use Y\", txt=\"Z\", ") +
            first->GetKindName());
    f = f->next;
    ASSERT_NE(f, nullptr);
    EXPECT_THAT(std::string(f->GetText().Text()), HasSubstr(" & "));
    EXPECT_EQ(f->next, nullptr);

    PropagateVersionsToTokens(chunk->Root());
    EXPECT_EQ(MinVersion(TokenWithText(*chunk, "a")), "9.0.1"); // 8.1.5 and 9.0.1 meet: 9.0.1
    EXPECT_EQ(MinVersion(TokenWithText(*chunk, "b")), "8.1.5");
    EXPECT_EQ(MinVersion(TokenWithText(*chunk, "FROM")), "");
    // A second push-down raises nothing further.
    PropagateVersionsToTokens(chunk->Root());
    EXPECT_EQ(MinVersion(TokenWithText(*chunk, "a")), "9.0.1");
    EXPECT_THAT(std::string(GetVersionFactsText(*list, 1).Text()), HasSubstr("\n    <support=\"8.1.5\""));
}

TEST(VersionFacts, VersionCodeTexts)
{
    static const struct {
        int code, language;
        const char* text;
    } Cases[] = {
        {920, 10, "9.2.0"}, {1020, 10, "10.2.0"}, {0, 10, "0"},     {-1, 10, ""},   {650, 10, "6.5"},
        {12345, 10, "?"},   {800, 20, "8.0"},     {12345, 20, "?"}, {920, 21, "?"}, {0, 21, "?"},
        {401, 30, "4.1.0"}, {999, 30, ""},        {0, 50, "0"},     {920, 50, ""},  {0, 60, "0"},
        {920, 40, ""},      {0, 98, ""},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(std::string(VersionText(c.code, c.language).Text()), c.text) << c.code << " " << c.language;
}

TEST(VersionFacts, TargetVersionsPerLanguage)
{
    static const struct {
        const char* text;
        int language;
        bool known;
    } Cases[] = {
        {"8.1.7", 10, true},  {"8.1.7", 40, true},  {"8.1.7", 20, false},   {"6.5.0", 20, true},
        {"7.3.0", 41, true},  {"8.1.7", 41, false}, {"anything", 30, true}, {"x", 90, true},
        {"8.1.7", 98, false}, {"10.2", 10, false},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(IsKnownTargetVersion(c.text, c.language), c.known) << c.text << " " << c.language;
}

// Tokens: categories, end positions and minimum versions; and the other services the parser engine
// takes from the base library.

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/Dovekbase/OrvHeap.h"
#include "sqlparser/Dovekbase/PerfStats.h"
#include "sqlparser/Dovekbase/SystemInfo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace dovek5;

namespace {

class TestChunk : public TokenChunk {
public:
    explicit TestChunk(int version) : version(version) {}
    int ParseInfoVersion() const override { return version; }
    OrvHeap* NodeHeap() override { return &heap; }
    int version;
    OrvHeap heap;
};

} // namespace

TEST(Token, Categories)
{
    static const struct {
        int kind;
        int version;
        int category;
        const char* name;
    } Cases[] = {
        {20001, 32, 1, "keyword"},    {39999, 32, 1, "keyword"},     {10075, 33, 1, "keyword"},
        {10075, 32, 3, "identifier"}, {10082, 32, 2, "punctuation"}, {40000, 32, 2, "punctuation"},
        {10068, 32, 3, "identifier"}, {10081, 32, 3, "identifier"},  {10055, 32, 4, "literal"},
        {10067, 32, 4, "literal"},    {10052, 32, 5, "label"},       {10053, 32, 6, "text"},
        {10007, 32, 7, "other"},      {10032, 32, 7, "other"},       {10054, 32, 8, "other"},
        {1, 32, 8, "other"},
    };
    for (const auto& c : Cases) {
        TestChunk chunk(c.version);
        Token token(&chunk, 1);
        token.SetKind(c.kind);
        EXPECT_EQ(token.Category(), c.category) << c.kind << " v" << c.version;
        EXPECT_STREQ(Token::CategoryName(token.Category()), c.name);
    }
}

TEST(Token, EndPositions)
{
    TestChunk chunk(33);
    Token token(&chunk, 1);
    token.text = "a\r\nbc";
    token.textLength = 5;
    token.line = 4;
    token.byteColumn = token.charColumn = 10;
    token.byteOffset = token.charOffset = 100;
    token.charLength = 5;
    int line, column, offset;
    token.GetEndPosition(false, line, column, offset);
    EXPECT_EQ(line, 5);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(offset, 104);

    token.text = "\xC3\xA9t\xC3\xA9";
    token.textLength = 5;
    token.charLength = 3;
    token.GetEndPosition(true, line, column, offset);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(column, 12);
    EXPECT_EQ(offset, 102);
    token.GetEndPosition(false, line, column, offset);
    EXPECT_EQ(column, 14);

    token.text = "x\n\xC3\xA9\xC3\xA9";
    token.textLength = 6;
    token.GetEndPosition(true, line, column, offset);
    EXPECT_EQ(line, 5);
    EXPECT_EQ(column, 2) << "characters after the last line break";
    Token empty(&chunk, 2);
    empty.line = 7;
    empty.byteColumn = 3;
    empty.GetEndPosition(false, line, column, offset);
    EXPECT_EQ(line, 7);
    EXPECT_EQ(column, 3);
}

TEST(Token, MinimumVersionRisesOnlyOnTheFirstThreeFields)
{
    EXPECT_EQ(CompareVersions("10.2.0", "9.2.0", 3), 1);
    EXPECT_EQ(CompareVersions("8.1", "8.1.0", 3), 0);
    EXPECT_EQ(CompareVersions("8.1.0.5", "8.1.0.7", 3), 0);
    EXPECT_EQ(CompareVersions("12c", "12", 3), 0);
    EXPECT_EQ(CompareVersions("11-2", "11:3", 3), -1);
    TestChunk chunk(33);
    Token token(&chunk, 1);
    EXPECT_EQ(token.MinimumVersion(), nullptr);
    token.RaiseMinimumVersion("9.2");
    token.RaiseMinimumVersion("10.1.0");
    token.RaiseMinimumVersion("10.1.0.4");
    token.RaiseMinimumVersion("8");
    ASSERT_NE(token.MinimumVersion(), nullptr);
    EXPECT_EQ(*token.MinimumVersion(), "10.1.0");
    Token loose(nullptr, 2);
    loose.RaiseMinimumVersion("1.0");
    EXPECT_EQ(*loose.MinimumVersion(), "1.0");
}

TEST(BaseServices, PerfTableAndErrorTexts)
{
    PerfStats::Instance().AddTimer(PerfStats::DeepParsing, 5, 10);
    EXPECT_EQ(PerfStats::Instance().TimerTicks(PerfStats::DeepParsing), 5);
    EXPECT_EQ(SystemErrorText(ENOENT), std::strerror(ENOENT));
    EXPECT_FALSE(SystemErrorText(ENOENT).EndsWith("."));
}

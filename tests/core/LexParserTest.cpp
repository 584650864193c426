#include "core/LexParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Tok {
    int Type;
    int Start;
    int End;
    std::string Text;
    bool HitEnd = false;
    int OpenKind = 0;
    bool operator==(const Tok&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Tok& t)
{
    return out << "{" << t.Type << ", " << t.Start << ", " << t.End << ", \"" << t.Text << "\", " << t.HitEnd
               << ", " << t.OpenKind << "}";
}

std::vector<Tok> Tokens(TLexParser& lexer)
{
    std::vector<Tok> out;
    for (int i = 0; i < lexer.TokenCount(); ++i) {
        TToken t;
        lexer.GetToken(i, t);
        out.push_back({t.TokenType, t.StartPos, t.EndPos, t.Text.toStdString(), t.HitEnd, t.OpenKind});
    }
    return out;
}

std::vector<Tok> Lex(const QByteArray& source)
{
    TQuil3LexParser lexer;
    lexer.SetSource(source);
    lexer.Tokenize();
    return Tokens(lexer);
}

std::string LexError(const QByteArray& source)
{
    TQuil3LexParser lexer;
    lexer.SetSource(source);
    try {
        lexer.Tokenize();
    } catch (const EQuil3LexParserException& e) {
        return e.what();
    }
    return "no error";
}

struct LexCase {
    const char* Name;
    QByteArray Source;
    std::vector<Tok> Expected;
};

class Quil3LexParserTokens : public ::testing::TestWithParam<LexCase> {};

TEST_P(Quil3LexParserTokens, ScansTheTextIntoTokensWithTheirPositions)
{
    EXPECT_EQ(Lex(GetParam().Source), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Quil3LexParserTokens,
    ::testing::Values(
        LexCase{"Empty", "", {{ttEnd, 1, 1, ""}}},
        LexCase{"LongestSymbolWins",
                "a<=b",
                {{ttIdentifier, 1, 2, "a"},
                 {ttSymbol, 2, 4, "<="},
                 {ttIdentifier, 4, 5, "b"},
                 {ttEnd, 5, 5, ""}}},
        LexCase{"OpenBlockComment", "/* x", {{ttBlockComment, 1, 5, " x", true, 2}, {ttEnd, 5, 5, ""}}},
        LexCase{"PartlyClosedBlockComment",
                "/* x*",
                {{ttBlockComment, 1, 5, " x", true, 2}, {ttSymbol, 5, 6, "*"}, {ttEnd, 6, 6, ""}}},
        LexCase{"QuoteClosedAtTheEnd", "'ab'", {{ttString, 1, 5, "ab", true, 1}, {ttEnd, 5, 5, ""}}},
        LexCase{"UnclosedString", "'ab", {{ttString, 1, 4, "ab", true, 1}, {ttEnd, 4, 4, ""}}},
        LexCase{"LoneQuoteAtTheEnd",
                "x '",
                {{ttIdentifier, 1, 2, "x"}, {ttString, 3, 4, "", true, 1}, {ttEnd, 4, 4, ""}}},
        LexCase{"EscapedQuoteStaysInside",
                "'a\\'b' c",
                {{ttString, 1, 7, "a\\'b"}, {ttIdentifier, 8, 9, "c"}, {ttEnd, 9, 9, ""}}},
        LexCase{"TwoBackslashesEscapeNothing",
                "'a\\\\' b",
                {{ttString, 1, 6, "a\\\\"}, {ttIdentifier, 7, 8, "b"}, {ttEnd, 8, 8, ""}}},
        LexCase{"DoubleQuotedNameSpansLines",
                "\"a\r\nb\"",
                {{ttQuotedName, 1, 7, "a\r\nb", true, 1}, {ttEnd, 7, 7, ""}}},
        LexCase{"BlockCommentsDoNotNest",
                "/* a /* b */ c */",
                {{ttBlockComment, 1, 13, " a /* b "},
                 {ttIdentifier, 14, 15, "c"},
                 {ttSymbol, 16, 17, "*"},
                 {ttSymbol, 17, 18, "/"},
                 {ttEnd, 18, 18, ""}}},
        LexCase{"LineCommentEndsBeforeTheBreak",
                "a // b\r\nc",
                {{ttIdentifier, 1, 2, "a"},
                 {ttLineComment, 3, 7, " b"},
                 {ttIdentifier, 9, 10, "c"},
                 {ttEnd, 10, 10, ""}}},
        LexCase{"NumbersAreDigitsOnly",
                "12.5x",
                {{ttNumber, 1, 3, "12"},
                 {ttSymbol, 3, 4, "."},
                 {ttNumber, 4, 5, "5"},
                 {ttIdentifier, 5, 6, "x"},
                 {ttEnd, 6, 6, ""}}},
        LexCase{"BackslashTakesAnyCharacterIntoAnIdentifier",
                "a\\$b c",
                {{ttIdentifier, 1, 5, "a\\$b"}, {ttIdentifier, 6, 7, "c"}, {ttEnd, 7, 7, ""}}},
        LexCase{"BackslashLetterSymbols",
                "\\n\\r\\x",
                {{ttSymbol, 1, 3, "\\n"},
                 {ttSymbol, 3, 5, "\\r"},
                 {ttIdentifier, 5, 7, "\\x"},
                 {ttEnd, 7, 7, ""}}},
        LexCase{
            "ZeroByteEndsTheText", QByteArray("a\0b", 3), {{ttIdentifier, 1, 2, "a"}, {ttEnd, 2, 2, ""}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Quil3LexParser, RejectsAnUnknownCharacterNamingItsRowAndColumn)
{
    EXPECT_EQ(LexError("ab\r\n  $"), "Source text can't be processed!\r\nChar $, row 2, column\\ 3");
    // A lone LF counts as one line break as well.
    EXPECT_EQ(LexError("ab\nc\n%"), "Source text can't be processed!\r\nChar %, row 3, column\\ 1");
}

TEST(Quil3LexParser, KeepsTheTokensBeforeAnError)
{
    TQuil3LexParser lexer;
    lexer.SetSource("a b $");
    EXPECT_THROW(lexer.Tokenize(), EQuil3LexParserException);
    EXPECT_EQ(Tokens(lexer), (std::vector<Tok>{{ttIdentifier, 1, 2, "a"}, {ttIdentifier, 3, 4, "b"}}));
}

TEST(Quil3LexParser, ALoneBackslashAtTheEndCannotBeRead)
{
    EXPECT_EQ(LexError("a \\"),
              "Next char can't be given\r\nPosition of character is beyond the end of the source text.");
    EXPECT_EQ(LexError("ab\\"),
              "Next char can't be given\r\nPosition of character is beyond the end of the source text.");
}

TEST(Quil3LexParser, AddedSymbolsAndTheDoubleBackslash)
{
    TQuil3LexParser lexer;
    for (const char* symbol : {"<@", "@>", "{", "\\\\"})
        lexer.AddSymbol(symbol);
    lexer.SetSource("<@x@>{ \\\\y");
    lexer.Tokenize();
    EXPECT_EQ(Tokens(lexer), (std::vector<Tok>{{ttSymbol, 1, 3, "<@"},
                                               {ttIdentifier, 3, 4, "x"},
                                               {ttSymbol, 4, 6, "@>"},
                                               {ttSymbol, 6, 7, "{"},
                                               {ttSymbol, 8, 10, "\\"},
                                               {ttIdentifier, 10, 11, "y"},
                                               {ttEnd, 11, 11, ""}}));
}

TEST(Quil3LexParser, TokenizeAppendsAndRemoveCommentsDropsComments)
{
    TQuil3LexParser lexer;
    lexer.SetSource("a /* c */ b // d");
    lexer.Tokenize();
    lexer.Tokenize();
    ASSERT_EQ(lexer.TokenCount(), 10);
    EXPECT_EQ(lexer.TokenAt(4).TokenType, ttEnd);
    EXPECT_EQ(lexer.TokenAt(9).TokenType, ttEnd);
    lexer.RemoveComments();
    ASSERT_EQ(lexer.TokenCount(), 6);
    EXPECT_EQ(lexer.TokenAt(3).Text, "a");
    lexer.TokenAt(0).Text = "changed";
    TToken copy;
    lexer.GetToken(0, copy);
    EXPECT_EQ(copy.Text, "changed") << "TokenAt gives the stored record";
    EXPECT_THROW(lexer.GetToken(6, copy), rtl::EListError);
    EXPECT_THROW(lexer.TokenAt(-1), rtl::EListError);
    lexer.ClearTokens();
    EXPECT_EQ(lexer.TokenCount(), 0);
}

// A lexer of its own: a custom delimited kind registered by the override, which runs even though
// the base class is constructed first.
class BracketLexer : public TLexParser {
protected:
    void RegisterTokenKinds() override
    {
        AddTokenKind(7, "[", "]", ttQuotedName, true);
        AddSymbol("[");
    }
};

TEST(LexParser, ASubclassRegistersItsOwnKinds)
{
    BracketLexer lexer;
    lexer.SetSource("[a b] x");
    lexer.Tokenize();
    EXPECT_EQ(Tokens(lexer),
              (std::vector<Tok>{{ttQuotedName, 1, 6, "a b"}, {ttIdentifier, 7, 8, "x"}, {ttEnd, 8, 8, ""}}));
}

TEST(LexParser, PositionToRowColumnCountsTwoCharactersPerLineBreak)
{
    const QList<QByteArray> lines{"abc", "", "de"};
    struct Case {
        int Position, Row, Column;
    };
    for (const Case c : {Case{1, 0, 0}, Case{3, 0, 2}, Case{4, 0, 3}, Case{6, 1, 0}, Case{8, 2, 0},
                         Case{9, 2, 1}, Case{12, 3, 0}}) {
        int row = -1;
        int column = -1;
        PositionToRowColumn(lines, c.Position, column, row);
        EXPECT_EQ(row, c.Row) << c.Position;
        EXPECT_EQ(column, c.Column) << c.Position;
    }
}

} // namespace

// The rename tool's delimiter lexer: a table of texts and their tokens, rebuilt texts, positions
// that follow text changes (from the kept prefix sums), navigation and look-ups.

#include "sqlgen/rename/SQLLexParser.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The lexer of the text, parsed; cleared when the test ends.
struct Lexed {
    explicit Lexed(const QString& text) : Lexer(new TSQLLexParser())
    {
        Lexer->SetText(text);
        Lexer->Parse();
    }
    ~Lexed() { Lexer->Clear(); }
    TSQLLexParser* operator->() { return Lexer.get(); }
    com::Ptr<ISQLToken> Word(std::size_t index)
    {
        return com::Query<ISQLToken>(Lexer->GetTokens().at(index));
    }
    com::Ptr<ISQLTokenBase> Token(std::size_t index) { return Lexer->GetTokens().at(index); }

    com::Ptr<TSQLLexParser> Lexer;
};

// The tokens as "w:text" for words and "d:text" for delimiters.
QStringList Tokens(TSQLLexParser* lexer)
{
    QStringList result;
    for (const auto& token : lexer->GetTokens())
        result << (com::Query<ISQLToken>(token) ? QStringLiteral("w:") : QStringLiteral("d:")) +
                      token->GetText();
    return result;
}

TEST(SqlLexParser, SplitsTextsAtItsDelimiters)
{
    struct Case {
        const char* What;
        QString Text;
        QStringList Expected;
    };
    const Case cases[] = {
        {"two-character operator", "a<>b", {"w:a", "d:<>", "w:b"}},
        {"three-character operator", "a::=b", {"w:a", "d:::=", "w:b"}},
        {"a double colon is two delimiters", "a::b", {"w:a", "d::", "d::", "w:b"}},
        {"an assignment is two delimiters", "x:=1", {"w:x", "d::", "d:=", "w:1"}},
        {"a tab stays inside its word", "a\tb", {"w:a\tb"}},
        {"a blank separates", "a b", {"w:a", "d: ", "w:b"}},
        {"backslash n is a delimiter", "a\\nb", {"w:a", "d:\\n", "w:b"}},
        {"backslash capital N is not", "a\\Nb", {"w:a\\Nb"}},
        {"brackets are no unit", "[my name]", {"d:[", "w:my", "d: ", "w:name", "d:]"}},
        {"strings are no unit", "'it s'", {"d:'", "w:it", "d: ", "w:s", "d:'"}},
        {"comment markers are single characters",
         "-- x /*",
         {"d:-", "d:-", "d: ", "w:x", "d: ", "d:/", "d:*"}},
        {"quoted names keep their quotes apart",
         "\"Old\".\"Col\"",
         {"d:\"", "w:Old", "d:\"", "d:.", "d:\"", "w:Col", "d:\""}},
        {"real line breaks", "a\r\nb", {"w:a", "d:\r", "d:\n", "w:b"}},
        {"a trailing delimiter adds no empty word", "a;", {"w:a", "d:;"}},
        {"underscores and digits are word characters", "T_1.c2", {"w:T_1", "d:.", "w:c2"}},
        {"non-ASCII letters are word characters", "Zürich", {"w:Zürich"}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        Lexed lexed(c.Text);
        EXPECT_EQ(Tokens(lexed.Lexer.get()), c.Expected) << c.What;
        EXPECT_EQ(lexed->GetSourceText(), c.Text) << c.What;
        EXPECT_EQ(lexed->GetResultText(), c.Text) << c.What;
        EXPECT_EQ(lexed->GetSuggestedText(), c.Text) << c.What;
        // Recorded positions and lengths cover the text without gaps.
        std::int32_t position = 1;
        for (const auto& token : lexed->GetTokens()) {
            EXPECT_EQ(token->GetPosition(), position) << c.What;
            EXPECT_EQ(token->GetTextPos(), position) << c.What;
            position += token->GetLength();
        }
    }
}

TEST(SqlLexParser, PositionsFollowChangedTexts)
{
    Lexed lexed(QStringLiteral("ab cd ef"));
    const auto second = lexed.Word(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetPosition(), 4);
    EXPECT_EQ(second->GetLength(), 2);
    EXPECT_EQ(lexed.Token(3)->GetTextPos(), 6);
    second->SetText(QStringLiteral("xyz"));
    EXPECT_EQ(second->GetPosition(), 4);
    EXPECT_EQ(second->GetLength(), 2);
    EXPECT_EQ(lexed.Token(3)->GetTextPos(), 7);
    EXPECT_EQ(lexed.Token(4)->GetTextPos(), 8);
    EXPECT_EQ(second->GetOriginalText(), QStringLiteral("cd"));
    EXPECT_EQ(lexed->GetSourceText(), QStringLiteral("ab cd ef"));
    EXPECT_EQ(lexed->GetResultText(), QStringLiteral("ab xyz ef"));

    // A proposal moves the suggested positions only.
    const auto first = lexed.Word(0);
    first->AddAlternative(QStringLiteral("longer"));
    EXPECT_EQ(lexed.Token(1)->GetSuggestedPos(), 7);
    EXPECT_EQ(lexed.Token(1)->GetTextPos(), 3);
    EXPECT_EQ(lexed->GetSuggestedText(), QStringLiteral("longer xyz ef"));
    EXPECT_EQ(lexed.Token(4)->GetFullOriginalPos(), 7);
}

TEST(SqlLexParser, KeepsPrefixSumsUntilATextChanges)
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("w%1 ").arg(i);
    Lexed lexed(text);
    const std::size_t count = lexed->GetTokens().size();
    const auto last = lexed.Token(count - 1);
    const std::int32_t before = last->GetTextPos();
    const int builds = lexed->PositionBuilds();
    for (std::size_t i = 0; i < count; i += 97)
        EXPECT_EQ(lexed->FindTokenAt(lexed.Token(i)->GetTextPos()).get(), lexed.Token(i).get());
    EXPECT_EQ(lexed->PositionBuilds(), builds);

    lexed.Word(0)->SetText(QStringLiteral("renamed"));
    EXPECT_EQ(last->GetTextPos(), before + 5);
    EXPECT_EQ(lexed->FindTokenAt(before + 5).get(), last.get());
    EXPECT_EQ(lexed->PositionBuilds(), builds + 1);
}

TEST(SqlLexParser, AlternativesNavigationAndLookUps)
{
    Lexed lexed(QStringLiteral("select a from t"));
    const auto a = lexed.Word(2);
    const auto t = lexed.Word(6);
    a->AddAlternative(QStringLiteral("b"));
    a->AddAlternative(QStringLiteral("b"));
    a->AddAlternative(QStringLiteral("B"));
    EXPECT_EQ(a->GetAlternatives().size(), 2u);
    t->AddAlternative(QStringLiteral("t2"));

    // Prior from nothing selects the first token only when it has proposals.
    lexed->PriorSuggestion();
    EXPECT_FALSE(lexed->GetCurrentToken());
    lexed->NextSuggestion();
    EXPECT_EQ(lexed->GetCurrentToken()->GetId(), a->GetId());
    lexed->NextSuggestion();
    EXPECT_EQ(lexed->GetCurrentToken()->GetId(), t->GetId());
    lexed->NextSuggestion();
    EXPECT_EQ(lexed->GetCurrentToken()->GetId(), t->GetId());
    lexed->PriorSuggestion();
    EXPECT_EQ(lexed->GetCurrentToken()->GetId(), a->GetId());

    EXPECT_EQ(lexed->GetSuggestedText(), QStringLiteral("select b from t2"));
    lexed->ApplyFirstAlternatives();
    EXPECT_EQ(lexed->GetResultText(), QStringLiteral("select b from t2"));
    EXPECT_EQ(lexed->GetSourceText(), QStringLiteral("select a from t"));

    EXPECT_EQ(lexed->FindTokenAt(1).get(), lexed.Token(0).get());
    EXPECT_EQ(lexed->FindTokenAt(6).get(), lexed.Token(0).get());
    EXPECT_EQ(lexed->FindTokenAt(7).get(), lexed.Token(1).get());
    EXPECT_FALSE(lexed->FindTokenAt(0));
    EXPECT_FALSE(lexed->FindTokenAt(lexed->GetResultText().size() + 1));
    EXPECT_EQ(lexed->FindSourceTokenAt(8).get(), a.get());
    EXPECT_FALSE(lexed->FindSourceTokenAt(100));
}

TEST(SqlLexParser, ParsingTwiceAppendsASecondChain)
{
    Lexed lexed(QStringLiteral("a b"));
    lexed->Parse();
    ASSERT_EQ(lexed->GetTokens().size(), 6u);
    EXPECT_FALSE(lexed.Token(3)->GetPrior());
    EXPECT_EQ(lexed.Token(5)->GetTextPos(), 3);
    EXPECT_EQ(lexed->GetSourceText(), QStringLiteral("a ba b"));
}

} // namespace

// The regular-expression engine: matches and group positions, error texts, the bound on backtracking,
// and the String operations built on it.

#include "sqlparser/Dovekbase/Regex.h"
#include "sqlparser/Dovekbase/DLList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace dovek5;

namespace {

std::string Group(const Regex& r, unsigned n)
{
    if (!r.MatchStart(n) || !r.MatchEnd(n)) return "<none>";
    return std::string(r.MatchStart(n), r.MatchEnd(n));
}

} // namespace

TEST(Regex, MatchesAndPositions)
{
    static const struct {
        const char* pattern;
        const char* text;
        bool matches;
        const char* whole;
        const char* group1;
    } Cases[] = {
        {"a*", "", true, "", "<none>"},
        {"abc+", "xxabccc", true, "abccc", "<none>"},
        {"\\<word\\>", "a word.", true, "word", "<none>"},
        {"\\<word\\>", "swordfish", false, "", ""},
        {"x.*?y", "xaybyc", true, "xay", "<none>"},
        {"x.*y", "xaybyc", true, "xayby", "<none>"},
        {"a.*?", "a", true, "a", "<none>"},
        {"a.+?b", "aab", true, "aab", "<none>"},
        {"^ab", "cab", false, "", ""},
        {"b$", "abc", false, "", ""},
        {"c$", "abc", true, "c", "<none>"},
        {"key=([a-z]*)", "x key=abc;", true, "key=abc", "abc"},
        {"(a|b)(c|d)", "zbd", true, "bd", "b"},
        {"[^0-9]+", "12ab3", true, "ab", "<none>"},
        {"[]a]+", "x]a]y", true, "]a]", "<none>"},
        {"[a-]+", "--a-", true, "--a-", "<none>"},
        {"[a-a]", "a", true, "a", "<none>"},
        {"colou?r", "the color", true, "color", "<none>"},
        {"(ab)*c", "ababc", true, "ababc", "ab"},
        {"(a+)+b", "aaab", true, "aaab", "aaa"},
        {"a\\.b", "axb a.b", true, "a.b", "<none>"},
        {"\\n", "a\nb", true, "\n", "<none>"},
        {"a??b", "ab", true, "ab", "<none>"},
        {"", "anything", true, "", "<none>"},
        {"(x)|y", "y", true, "y", "<none>"},
        {"\xC3\xA9+", "caf\xC3\xA9\xA9", true, "\xC3\xA9\xA9", "<none>"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.text);
        Regex r;
        ASSERT_TRUE(r.Compile(c.pattern)) << r.ErrorText().Text();
        EXPECT_EQ(r.Match(c.text), c.matches);
        if (!c.matches) continue;
        EXPECT_EQ(Group(r, 0), c.whole);
        EXPECT_EQ(Group(r, 1), c.group1);
    }
}

TEST(Regex, CompileErrors)
{
    static const struct {
        const char* pattern;
        const char* error;
    } Cases[] = {
        {"*a", "regexp: ?+* follows nothing"},
        {"(a*)*", "regexp: *+ operand could be empty"},
        {"(a*)*b", "regexp: *+ operand could be empty"},
        {"a**", "regexp: nested *?+"},
        {"a*?+", "regexp: nested *?+"},
        {"(a", "regexp: unmatched ()"},
        {"a)", "regexp: unmatched ()"},
        {"[a", "regexp: unmatched []"},
        {"[z-a]", "regexp: invalid [] range"},
        {"a\\", "regexp: trailing \\"},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "regexp: too many ()"},
    };
    for (const auto& c : Cases) {
        Regex r;
        EXPECT_FALSE(r.Compile(c.pattern)) << c.pattern;
        EXPECT_EQ(r.TakeErrorText(), c.error) << c.pattern;
        EXPECT_FALSE(r.HasProgram());
    }
    Regex tooBig;
    EXPECT_FALSE(tooBig.Compile(std::string(40000, 'x').c_str()));
    EXPECT_EQ(tooBig.TakeErrorText(), "regexp: regexp too big");
    Regex nine;
    EXPECT_TRUE(nine.Compile("(a)(b)(c)(d)(e)(f)(g)(h)(i)"));
    EXPECT_TRUE(nine.Match("abcdefghi"));
    EXPECT_EQ(Group(nine, 9), "i");
}

TEST(Regex, ErrorTextsAccumulateUntilTaken)
{
    Regex r;
    EXPECT_FALSE(r.Compile("(a"));
    EXPECT_FALSE(r.Compile("[a"));
    EXPECT_EQ(r.ErrorText(), "regexp: unmatched ()\nregexp: unmatched []");
    EXPECT_EQ(r.TakeErrorText(), "regexp: unmatched ()\nregexp: unmatched []");
    EXPECT_FALSE(r.Compile("*"));
    EXPECT_EQ(r.ErrorText(), "regexp: ?+* follows nothing") << "taking the text armed replacement";
    EXPECT_FALSE(r.Match(nullptr));
    EXPECT_EQ(r.ErrorText(), "regexp: ?+* follows nothing\nregexp: NULL parameter");
    for (int i = 0; i < 300; ++i)
        r.Error("x");
    EXPECT_LE(r.ErrorText().Length(), 4095u);
    Regex empty;
    EXPECT_TRUE(empty.Match("no program matches all"));
}

TEST(Regex, BacktrackingIsBounded)
{
    Regex r;
    ASSERT_TRUE(r.Compile("(a+)+b"));
    const std::string as(40, 'a');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(r.Match(as.c_str()));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);
    EXPECT_EQ(r.TakeErrorText(), "regexp: match too complex");
    // A long repetition that would recurse too deep fails the same way instead of overflowing the stack.
    Regex deep;
    ASSERT_TRUE(deep.Compile("(ab)*c"));
    std::string abs;
    for (int i = 0; i < 20000; ++i)
        abs += "ab";
    EXPECT_FALSE(deep.Match((abs + "c").c_str()));
    EXPECT_EQ(deep.TakeErrorText(), "regexp: match too complex");
    // An ordinary search over a long text stays well inside the bound.
    Regex plain;
    ASSERT_TRUE(plain.Compile("needle[0-9]+"));
    std::string hay(1 << 20, 'h');
    hay += "needle42";
    EXPECT_TRUE(plain.Match(hay.c_str()));
    EXPECT_EQ(Group(plain, 0), "needle42");
}

TEST(Regex, Substitute)
{
    Regex r;
    ASSERT_TRUE(r.Compile("(a+)(b+)"));
    ASSERT_TRUE(r.Match("xaabbby"));
    char out[32];
    EXPECT_TRUE(r.Substitute("[\\2|\\1|\\\\|\\x|&]", out, sizeof out));
    EXPECT_STREQ(out, "[bbb|aa|\\|\\x|&]");
    char small[5];
    EXPECT_TRUE(r.Substitute("\\0\\0", small, sizeof small));
    EXPECT_STREQ(small, "aabb") << "cut to the room, the terminator always written";
    EXPECT_FALSE(r.Substitute(nullptr, out, sizeof out));
    EXPECT_EQ(r.TakeErrorText(), "regexp: NULL parm to regsub");
    Regex none;
    EXPECT_FALSE(none.Substitute("x", out, sizeof out));
    EXPECT_EQ(none.TakeErrorText(), "regexp: damaged regexp fed to regsub");
}

TEST(Regex, StringOperations)
{
    String foo("foo");
    EXPECT_TRUE(foo.ReplaceAll("oo", ReplaceTemplates{{"xy"}}));
    EXPECT_EQ(foo, "fxy");
    String foo2("foo");
    EXPECT_TRUE(foo2.ReplaceAll("oo", ReplaceTemplates{{"[\\0]"}}));
    EXPECT_EQ(foo2, "f[oo]");
    String many("a1b22c333");
    EXPECT_TRUE(many.ReplaceAll("[0-9]+", ReplaceTemplates{{"#"}}));
    EXPECT_EQ(many, "a#b#c#");
    String first("a1b22");
    EXPECT_TRUE(first.ReplaceFirst("[0-9]+", ReplaceTemplates{{"#"}}));
    EXPECT_EQ(first, "a#b22");
    String groups("key=val;k2=v2");
    ReplaceTemplates byGroup;
    byGroup.t[2] = "<\\2>";
    EXPECT_TRUE(groups.ReplaceAll("([a-z0-9]+)=([a-z0-9]+)", byGroup));
    EXPECT_EQ(groups, "key=<val>;k2=<v2>");
    String caret("aaa");
    EXPECT_TRUE(caret.ReplaceAll("^a", ReplaceTemplates{{"b"}}));
    EXPECT_EQ(caret, "bbb") << "each further search starts a new text";
    String empties("ab");
    EXPECT_TRUE(empties.ReplaceAll("x*", ReplaceTemplates{{"-"}}));
    EXPECT_EQ(empties, "-a-b-");
    String unchanged("abc");
    ReplaceTemplates mixed;
    mixed.t[0] = "x";
    mixed.t[1] = "y";
    EXPECT_FALSE(unchanged.ReplaceAll("b", mixed));
    EXPECT_FALSE(unchanged.ReplaceAll("(", ReplaceTemplates{{"x"}}));
    EXPECT_FALSE(unchanged.ReplaceAll("z", ReplaceTemplates{{"x"}}));
    EXPECT_EQ(unchanged, "abc");

    EXPECT_EQ(String("key=abc;").FirstMatch("key=([a-z]*)"), "abc");
    EXPECT_EQ(String("key=abc;").FirstMatch("key=[a-z]*"), "key=abc");
    EXPECT_EQ(String("nothing").FirstMatch("[0-9]"), "");
    StringList* all = String("a1 b22 c333").AllMatches("[a-z]([0-9]+)");
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->Count(), 3u);
    EXPECT_EQ(*all->First(), "1");
    EXPECT_EQ(*all->Next(), "22");
    EXPECT_EQ(*all->Next(), "333");
    delete all;
    StringList* empties2 = String("ab").AllMatches("x*");
    ASSERT_NE(empties2, nullptr);
    EXPECT_EQ(empties2->Count(), 3u);
    delete empties2;
    EXPECT_EQ(String("abc").AllMatches("("), nullptr);
    StringList* none = String("").AllMatches("a");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Count(), 0u);
    delete none;
}

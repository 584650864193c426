// The "Testing class String" group of the ORVIN suite.

#include "sqlparser/Dovekbase/DLList.h"
#include "sqlparser/Dovekbase/OrvinChecks.h"
#include "sqlparser/Dovekbase/TextEncoding.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace dovek5 {

namespace {

bool StringListIs(StringList* list, std::initializer_list<const char*> expected)
{
    bool ok = list && list->Count() == expected.size();
    if (ok) {
        const DLList::Node* node = list->Head();
        for (const char* e : expected) {
            ok = ok && *StringList::ItemOf(node) == e;
            node = node->next;
        }
    }
    delete list;
    return ok;
}

bool StringSpanIs(const TextSpan& span, const char* expected)
{
    const size_t n = std::strlen(expected);
    return span.length == n && (n == 0 || std::memcmp(span.text, expected, n) == 0);
}

} // namespace

void OrvinSelfTest::StringChecks()
{
    Heading("ctor");
    ORV_CHECK(String(123) == "123");
    ORV_CHECK(String(-123) == "-123");
    ORV_CHECK(String(0) == "0");
    ORV_CHECK(String(123456789) == "123456789");
    ORV_CHECK(String(-123456789) == "-123456789");
    ORV_CHECK(String(123456789u) == "123456789");
    ORV_CHECK(String(123456789ll) == "123456789");
    ORV_CHECK(String(123456789ull) == "123456789");
    ORV_CHECK(String(-123456789ll) == "-123456789");
    ORV_CHECK(String(123.456).StartsWith("123.456000"));
    ORV_CHECK(String(-123.456).StartsWith("-123.456000"));
    ORV_CHECK(String(std::nan("")) == "NaN");
    {
        static constexpr struct {
            const char* text;
            unsigned n;
            const char* suffix;
            const char* expected;
        } Cut[] = {
            {"hello", 6, "...", "hello"},
            {"hello", 5, "...", "hello"},
            {"hello", 4, "...", "h..."},
            {"hello", 3, "...", "..."},
            {"hello", 2, "...", ".."},
            {"hello", 1, "...", "."},
            {"helloworld", 9999, "...", "helloworld"},
            {"helloworld", 11, "...", "helloworld"},
            {"helloworld", 10, "...", "helloworld"},
            {"helloworld", 9, "...", "hellow..."},
            {"helloworld", 8, "...", "hello..."},
            {"helloworld", 7, "...", "hell..."},
            {"helloworld", 6, "...", "hel..."},
            {"helloworld", 5, "...", "he..."},
            {"helloworld", 4, "...", "h..."},
            {"helloworld", 3, "...", "..."},
            {"helloworld", 2, "...", ".."},
            {"helloworld", 1, "...", "."},
            {"hello", 4, "", "hell"},
            {"helloworld", 5, "", "hello"},
        };
        for (const auto& c : Cut)
            ORV_CHECK(String(c.text, c.n, c.suffix) == c.expected);
    }
    ORV_CHECK(String() == "");

    Heading("Breakup");
    ORV_CHECK(StringListIs(String("").Breakup(" "), {}));
    ORV_CHECK(StringListIs(String("  \t   ").Breakup(" \t"), {}));
    ORV_CHECK(StringListIs(String("a b").Breakup(" "), {"a", "b"}));
    ORV_CHECK(StringListIs(String("aaa    bbb").Breakup(" "), {"aaa", "bbb"}));
    ORV_CHECK(StringListIs(String("   aaa    bbb").Breakup(" "), {"aaa", "bbb"}));
    ORV_CHECK(StringListIs(String("   aaa    bbb    ").Breakup(" "), {"aaa", "bbb"}));
    ORV_CHECK(StringListIs(String(" \t  aaa    bbb  \t  ").Breakup(" \t"), {"aaa", "bbb"}));
    Heading("BreakupLines");
    ORV_CHECK(StringListIs(String("").BreakupLines(), {}));
    ORV_CHECK(StringListIs(String("  \t   ").BreakupLines(), {"  \t   "}));
    ORV_CHECK(StringListIs(String("  \n   ").BreakupLines(), {"  ", "   "}));
    ORV_CHECK(StringListIs(String("aaa\nbbb").BreakupLines(), {"aaa", "bbb"}));
    ORV_CHECK(StringListIs(String("\n").BreakupLines(), {""}));
    ORV_CHECK(StringListIs(String("  \n   \n").BreakupLines(), {"  ", "   "}));
    ORV_CHECK(StringListIs(String("  \n   \n ").BreakupLines(), {"  ", "   ", " "}));
    ORV_CHECK(StringListIs(String("  \n\n\n   ").BreakupLines(), {"  ", "", "", "   "}));
    Heading("BreakupIncludingDelimiters");
    ORV_CHECK(StringListIs(String("").BreakupIncludingDelimiters(" \t"), {}));
    ORV_CHECK(
        StringListIs(String("  \t   ").BreakupIncludingDelimiters(" \t"), {" ", " ", "\t", " ", " ", " "}));
    ORV_CHECK(StringListIs(String("a b").BreakupIncludingDelimiters(" "), {"a", " ", "b"}));
    ORV_CHECK(StringListIs(String("aaa    bbb").BreakupIncludingDelimiters(" "),
                           {"aaa", " ", " ", " ", " ", "bbb"}));
    {
        StringList* list = String("   aaa    bbb").BreakupIncludingDelimiters(" ");
        ORV_CHECK(list->Count() == 9);
        delete list;
        list = String("   aaa    bbb    ").BreakupIncludingDelimiters(" ");
        ORV_CHECK(list->Count() == 13);
        delete list;
    }
    ORV_CHECK(
        StringListIs(String(" \t  aaa    bbb  \t  ").BreakupIncludingDelimiters(" \t"),
                     {" ", "\t", " ", " ", "aaa", " ", " ", " ", " ", "bbb", " ", " ", "\t", " ", " "}));

    Heading("Fill");
    {
        String s;
        s.Fill('a', 1);
        ORV_CHECK(s == "a");
        s.Fill('a', 3);
        ORV_CHECK(s == "aaa");
        s.Fill('a', 100);
        ORV_CHECK(s.Length() == 100 && s.Tally('a') == 100);
        s = "a";
        ORV_CHECK(s == "a" && s.IsValid());
    }

    Heading("String copy ctor");
    {
        const char* forty = "0123456789012345678901234567890123456789";
        for (const char* text : {"", "hello", forty}) {
            String source(text);
            String copy(source);
            ORV_CHECK(copy == text && source.IsValid() && copy.IsValid());
            copy += "x";
            ORV_CHECK(source == text && source.IsValid() && copy.IsValid());
        }
    }
    Heading("String operator=");
    {
        const char* forty = "0123456789012345678901234567890123456789";
        const char* texts[] = {"", "hello", forty};
        for (const char* from : texts) {
            for (const char* to : texts) {
                String source(from);
                String target(to);
                target = source;
                ORV_CHECK(target == from && source.IsValid() && target.IsValid());
                target += "x";
                ORV_CHECK(source == from && source.IsValid() && target.IsValid());
            }
        }
    }

    Heading("Replace");
    {
        static constexpr struct {
            const char* text;
            const char* find;
            const char* by;
            const char* expected;
        } Cases[] = {
            {"hello", "el", "al", "hallo"},
            {"hello", "o", "z", "hellz"},
            {"hello", "e", "zz", "hzzllo"},
            {"hello", "h", "zz", "zzello"},
            {"hello", "o", "zz", "hellzz"},
            {"hello", "ello", "z", "hz"},
            {"helloo", "oo", "zz", "hellzz"},
            {"helloo", "oo", "zzz", "hellzzz"},
            {"helloo", "oo", "z", "hellz"},
            {"hellohello", "el", "al", "hallohallo"},
            {"hellohello", "o", "z", "hellzhellz"},
            {"hellohello", "e", "zz", "hzzllohzzllo"},
            {"hellohello", "ello", "z", "hzhz"},
            {"hellohellohello", "h", "zz", "zzellozzellozzello"},
            {"hellohellohello", "o", "zz", "hellzzhellzzhellzz"},
            {"hellohellohello", "ello", "z", "hzhzhz"},
            {"helloohelloohelloo", "oo", "zz", "hellzzhellzzhellzz"},
            {"helloohelloohelloo", "oo", "z", "hellzhellzhellz"},
            {"helloohelloo", "oo", "zzz", "hellzzzhellzzz"},
            {"helloohelloo", "oo", "z", "hellzhellz"},
            {"hello", "yy", "z", "hello"},
            {"hello", "", "z", "hello"},
            {"hello", "helloo", "z", "hello"},
            {"", "a", "b", ""},
        };
        for (const auto& c : Cases) {
            String s(c.text);
            s.Replace(c.find, c.by);
            ORV_CHECK(s == c.expected && s.IsValid());
        }
    }

    Heading("ReplaceEnvironmentVariables");
    {
        setenv("TESTEV_A", "123", 1);
        setenv("TESTEV_(B)", "123", 1);
        const char* a = std::getenv("TESTEV_A");
        const char* b = std::getenv("TESTEV_(B)");
        ORV_CHECK(a && std::strcmp(a, "123") == 0);
        ORV_CHECK(b && std::strcmp(b, "123") == 0);
        static constexpr struct {
            const char* text;
            const char* expected;
        } Cases[] = {
            {"", ""},
            {"h", "h"},
            {"%", "%"},
            {"%h", "%h"},
            {"hello", "hello"},
            {"helloTESTEV_A", "helloTESTEV_A"},
            {"hello%TESTEV_A", "hello%TESTEV_A"},
            {"helloTESTEV_A%", "helloTESTEV_A%"},
            {"hello%TESTEV A%", "hello%TESTEV A%"},
            {"hello%TESTEV_A ", "hello%TESTEV_A "},
            {"hello%TESTEV_A %", "hello%TESTEV_A %"},
            {"hello% TESTEV_A%", "hello% TESTEV_A%"},
            {"hello%TESTEV_A%hello", "hello123hello"},
            {"%TESTEV_A%hello", "123hello"},
            {"hello%TESTEV_A%", "hello123"},
            {"hello%TESTEV_A%hello%TESTEV_A%", "hello123hello123"},
            {"hello%TESTEV_A%%TESTEV_A%", "hello123123"},
            {"hello%TESTEV_A%TESTEV_A%", "hello123TESTEV_A%"},
            {"%TESTEV_A%", "123"},
            {"%Testev_A%", "123"},
            {"%TESTEV_(B)%", "123"},
        };
        for (const auto& c : Cases) {
            String s(c.text);
            s.ReplaceEnvironmentVariables();
            ORV_CHECK(s == c.expected);
        }
    }

    Heading("Truncate");
    {
        static constexpr struct {
            int n;
            const char* expected;
        } Cases[] = {{3, "hel"}, {1, "h"},  {0, ""},  {100, "hello"}, {999999999, "hello"}, {-1, "hell"},
                     {-3, "he"}, {-4, "h"}, {-5, ""}, {-100, ""},     {-999999999, ""}};
        for (const auto& c : Cases)
            ORV_CHECK(String("hello").Truncated(c.n) == c.expected);
    }

    Heading("BlockWidth");
    {
        static constexpr struct {
            const char* text;
            unsigned width;
        } Cases[] = {{"abc", 3},        {"", 0},           {"abc\nd", 3},       {"a\nbcd", 3},
                     {"a\nbcd\nef", 3}, {"a\nbc\ndef", 3}, {"a\nbc\ndef\n", 3}, {"\na\nbc\ndef", 3},
                     {"\n", 0},         {"\n\n", 0},       {"\n\n\n", 0},       {"\n\n\nA", 1},
                     {"\n\n\nbbbbb", 5}};
        for (const auto& c : Cases)
            ORV_CHECK(String(c.text).BlockWidth(0) == c.width);
        String hundred;
        hundred.AppendRepeated('x', 100);
        ORV_CHECK(hundred.BlockWidth(0) == 100);
    }

    Heading("Tally");
    {
        ORV_CHECK(String("abc").Tally('a') == 1);
        ORV_CHECK(String("abcabc").Tally('a') == 2);
        ORV_CHECK(String("").Tally('a') == 0);
        ORV_CHECK(String("ababcababcab").Tally('a') == 5);
        ORV_CHECK(String("aaaaaabbbbbb").Tally('a') == 6);
        static constexpr struct {
            const char* text;
            const char* find;
            unsigned count;
        } Cases[] = {
            {"abc", "abc", 1},          {" abc", "abc", 1},
            {"  abc", "abc", 1},        {"  abcc", "abc", 1},
            {"abcabc", "abc", 2},       {" abcabc", "abc", 2},
            {"abc abc", "abc", 2},      {"abc       abc", "abc", 2},
            {"ababcababcab", "abc", 2}, {"abcabc  abc", "abc", 3},
            {"aBcabc  aBc", "abc", 1},  {"abc", "aBc", 0},
            {"ababcababcab", "", 0},    {"", "abc", 0},
            {"ababcababcab", "a", 5},   {"aaaaaabbbbbb", "aa", 3},
            {"aaaaaabbbbbb", "aaa", 2},
        };
        for (const auto& c : Cases)
            ORV_CHECK(String(c.text).Tally(c.find) == c.count);
    }

    Heading("Delete");
    {
        static constexpr struct {
            int start;
            int count;
            const char* expected;
        } Cases[] = {
            {5555, 1555, "hello"}, {0, 0, "hello"}, {3, 0, "hello"}, {5, 1, "hello"}, {5, 9, "hello"},
            {4, 1, "hell"},        {4, 5, "hell"},  {3, 1, "helo"},  {3, 2, "hel"},   {3, 5, "hel"},
            {2, 1, "helo"},        {2, 2, "heo"},   {2, 3, "he"},    {2, 5, "he"},    {1, 1, "hllo"},
            {1, 2, "hlo"},         {0, 1, "ello"},
        };
        for (const auto& c : Cases) {
            String s("hello");
            s.Delete(c.start, c.count);
            ORV_CHECK(s == c.expected);
        }
    }

    Heading("UTF");
    {
        bool error;
        ORV_CHECK(Utf8CharCount("", -1, error) == 0 && !error);
        ORV_CHECK(Utf8CharCount("hello", -1, error) == 5 && !error);
        ORV_CHECK(Utf8CharCount("hello\xC3\xA9", -1, error) == 6 && !error);
        ORV_CHECK(Utf8CharCount("hello\xC3\xA9hello", -1, error) == 11 && !error);
        ORV_CHECK(Utf8CharCount("hello\xFF\xFF\xFF", -1, error) == 5 && error);
        ORV_CHECK(Utf16CharCount(u"", error) == 0 && !error);
        ORV_CHECK(Utf16CharCount(u"hello", error) == 5 && !error);
        ORV_CHECK(Utf16CharCount(u"hello\u4433", error) == 6 && !error);
        ORV_CHECK(Utf16CharCount(u"hello\u4433hello", error) == 11 && !error);
        ORV_CHECK(Utf16CharCount(u"hello\U00010100", error) == 6 && !error);
        ORV_CHECK(Utf8ByteLength("", -1, error) == 0 && !error);
        ORV_CHECK(Utf8ByteLength("hello", -1, error) == 5 && !error);
        ORV_CHECK(Utf8ByteLength("hello\xC3\xA9", -1, error) == 7 && !error);
        ORV_CHECK(Utf8ByteLength("hello\xC3\xA9hello", -1, error) == 12 && !error);
        ORV_CHECK(Utf8ByteLength("hello\xFF\xFF\xFF", -1, error) == 5 && error);

        char16_t sample16[400];
        unsigned n16 = 0;
        for (char16_t u = 0x0001; u <= 0x007F; ++u)
            sample16[n16++] = u;
        for (char16_t u = 0x3370; u <= 0x338F; ++u)
            sample16[n16++] = u;
        for (char16_t u = 0xEE70; u <= 0xEE8F; ++u)
            sample16[n16++] = u;
        unsigned pairs = 0;
        for (char32_t base : {char32_t(0x10070), char32_t(0x10FF70)}) {
            for (char32_t c = base; c < base + 0x20; ++c, ++pairs) {
                sample16[n16++] = char16_t(0xD800 + ((c - 0x10000) >> 10));
                sample16[n16++] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        }
        sample16[n16++] = 0;
        char16_t swapped16[400], back16[400];
        SwapBytes16(sample16, swapped16, n16);
        SwapBytes16(swapped16, back16, n16);
        ORV_CHECK(std::memcmp(sample16, back16, n16 * 2) == 0);

        char32_t sample32[600];
        unsigned n32 = 0;
        for (char32_t c = 0x0001; c <= 0x00FF; ++c)
            sample32[n32++] = c;
        for (char32_t base : {char32_t(0x3370), char32_t(0xEE70), char32_t(0x10070), char32_t(0x10FF70)})
            for (char32_t c = base; c < base + 0x20; ++c)
                sample32[n32++] = c;
        sample32[n32++] = 0;
        char32_t swapped32[600], back32[600];
        SwapBytes32(sample32, swapped32, n32);
        SwapBytes32(swapped32, back32, n32);
        ORV_CHECK(std::memcmp(sample32, back32, n32 * 4) == 0);

        // Round trips, first to the terminator, then with explicit counts and zero units inside.
        for (int pass = 0; pass < 2; ++pass) {
            const long long count16 = pass ? (long long)(n16 - pairs) : -1; // a pair is one character
            const long long count32 = pass ? (long long)n32 : -1;
            if (pass) {
                sample16[3] = sample16[23] = 0;
                sample32[3] = sample32[23] = 0;
            }
            char utf8[2400];
            const unsigned bytes16 = Utf16ToUtf8(sample16, count16, utf8, sizeof utf8, error);
            ORV_CHECK(!error);
            if (!pass) ORV_CHECK(Utf8CharCount(utf8, -1, error) == n16 - 1 - pairs && !error);
            char16_t again16[800];
            const unsigned units16 =
                Utf8ToUtf16(utf8, pass ? (long long)bytes16 : -1, again16, 2 * n16, error);
            ORV_CHECK(!error && units16 == n16 && std::memcmp(again16, sample16, n16 * 2) == 0);

            const unsigned bytes32 = Utf32ToUtf8(sample32, count32, utf8, sizeof utf8, error);
            ORV_CHECK(!error);
            char32_t again32[1200];
            const unsigned units32 =
                Utf8ToUtf32(utf8, pass ? (long long)bytes32 : -1, again32, 2 * n32, error);
            ORV_CHECK(!error && units32 == n32 && std::memcmp(again32, sample32, n32 * 4) == 0);
        }
        {
            char32_t out[3];
            const unsigned units = Utf8ToUtf32("a\xF0\x90\x80\x80", 5, out, 3, error);
            ORV_CHECK(!error && units == 2 && out[1] == 0x10000);
        }
        {
            const bool previous = SetUtfBomOutput(true);
            const String wide = String("a").ToUtf(16, error);
            SetUtfBomOutput(previous);
            const char16_t expected[] = {0xFEFF, 0x0061, 0x0000};
            ORV_CHECK(!error && wide.Length() == 6 && std::memcmp(wide.Text(), expected, 6) == 0);
        }
    }

    Heading("DecodeXML");
    {
        ORV_CHECK(String("hello").DecodedXML(true) == "hello");
        ORV_CHECK(String("&#xe9;l&#xE8;ve").DecodedXML(true) == "\xC3\xA9l\xC3\xA8ve");
        ORV_CHECK(String("&#233;l&#232;ve").DecodedXML(true) == "\xC3\xA9l\xC3\xA8ve");
        // A surrogate is no character: it decodes to U+FFFD.
        ORV_CHECK(String("&#xD834;").DecodedXML(true) == "\xEF\xBF\xBD");
        ORV_CHECK(String("&#55348;").DecodedXML(true) == "\xEF\xBF\xBD");
        ORV_CHECK(String("&#x1d367;").DecodedXML(true) == "\xF0\x9D\x8D\xA7");
        ORV_CHECK(String("&#119655;").DecodedXML(true) == "\xF0\x9D\x8D\xA7");
        ORV_CHECK(String("&#xe9;l&#xE8;ve").DecodedXML(false) == "\xE9l\xE8ve");
        ORV_CHECK(String("&#233;l&#232;ve").DecodedXML(false) == "\xE9l\xE8ve");
        ORV_CHECK(String("1 & 2").DecodedXML(true) == "1 & 2");
    }

    Heading("Squeeze(d)");
    {
        static constexpr struct {
            const char* text;
            const char* set;
            const char* expected;
        } Cases[] = {
            {"hello", "e", "hllo"},
            {"hello", "oe", "hll"},
            {"hello", "l", "heo"},
            {"hello", "ll", "heo"},
            {"hello", "oleh", ""},
            {" h e l l o ", " ", "hello"},
            {" hello   ", " \t\n\r\v", "hello"},
            {" h\t\tel\nlo\r   ", " \t\n\r\v", "hello"},
            {"abc", "ac", "b"},
            {"abc", "aacc", "b"},
            {"Abc", "ac", "Ab"},
            {"bbb", "B", "bbb"},
        };
        for (const auto& c : Cases) {
            const String source(c.text);
            ORV_CHECK(source.Squeezed(c.set) == c.expected && source == c.text);
        }
    }

    Heading("IsNumeric");
    for (const char* yes : {"", "0", "1"})
        ORV_CHECK(String(yes).IsNumeric());
    for (const char* no : {"-3", "+4", "10a", "1 0", " "})
        ORV_CHECK(!String(no).IsNumeric());
    Heading("IsNumericDot");
    for (const char* yes : {"", "0", "1.", ".", "5.7", ".8", "1.2.3"})
        ORV_CHECK(String(yes).IsNumericDot());
    for (const char* no : {"+45", "10a", "1 0", " ", ". ", "1.0a"})
        ORV_CHECK(!String(no).IsNumericDot());

    Heading("DoubleNaN");
    {
        ORV_CHECK(std::isnan(String("").ToDouble()));
        ORV_CHECK(std::isnan(String("abc").ToDouble()));
        ORV_CHECK(String("0").ToDouble() == 0);
        ORV_CHECK(String("123").ToDouble() == 123);
        ORV_CHECK(String("-456").ToDouble() == -456);
        ORV_CHECK(String("12.34").ToDouble() == 12.34);
        ORV_CHECK(String("1E-1").ToDouble() == 0.1);
        ORV_CHECK(String(String("abc").ToDouble()).ContainsNaN());
        ORV_CHECK(!String(String("123").ToDouble()).ContainsNaN());
    }

    Heading("Substring");
    {
        ORV_CHECK(StringSpanIs(String("").Substring(0, ' '), ""));
        const String hw("hello world");
        ORV_CHECK(StringSpanIs(hw.Substring(0, ' '), "hello"));
        ORV_CHECK(StringSpanIs(hw.Substring(1, ' '), "world"));
        ORV_CHECK(StringSpanIs(hw.Substring(2, ' '), ""));
        ORV_CHECK(StringSpanIs(hw.Substring(777, ' '), ""));
        ORV_CHECK(StringSpanIs(String("   hello   ").Substring(0, ' '), "hello"));
        ORV_CHECK(StringSpanIs(String("   hello   ").Substring(1, ' '), ""));
        const String tabs("hello world\thow do you do\t?");
        ORV_CHECK(StringSpanIs(tabs.Substring(0, '\t'), "hello world"));
        ORV_CHECK(StringSpanIs(tabs.Substring(1, '\t'), "how do you do"));
        ORV_CHECK(StringSpanIs(tabs.Substring(2, '\t'), "?"));
        const String mixed("hello world\t\t\thow do you do\t?");
        ORV_CHECK(StringSpanIs(mixed.Substring(0, "\t "), "hello"));
        ORV_CHECK(StringSpanIs(mixed.Substring(2, "\t "), "how"));
        ORV_CHECK(StringSpanIs(mixed.Substring(6, "\n\rXYZ\t UVW"), "?"));
    }
    Heading("AfterSubstring");
    {
        ORV_CHECK(String("").AfterSubstring(0, ' ') == "");
        ORV_CHECK(String("hello world").AfterSubstring(777, ' ') == "");
        ORV_CHECK(String("   hello   ").AfterSubstring(0, ' ') == "");
        ORV_CHECK(String("   hello   ").AfterSubstring(1, ' ') == "");
        ORV_CHECK(String("hello world").AfterSubstring(0, ' ') == "world");
        for (int n : {1, 2, 777})
            ORV_CHECK(String("hello world").AfterSubstring(n, ' ') == "");
        ORV_CHECK(String("hello world how do you do?").AfterSubstring(0, ' ') == "world how do you do?");
        ORV_CHECK(String("hello world\thow do you do?").AfterSubstring(0, '\t') == "how do you do?");
        ORV_CHECK(String("hello world\thow do you do?").AfterSubstring(0, "ABC\tDEF") == "how do you do?");
        const String s("hello world\thow\t\tdo you do?");
        ORV_CHECK(s.AfterSubstring(0, '\t') == "how\t\tdo you do?");
        ORV_CHECK(s.AfterSubstring(1, '\t') == "do you do?");
        ORV_CHECK(s.AfterSubstring(2, '\t') == "");
    }
    Heading("QuotedSubstring");
    {
        const String plain("hello world");
        ORV_CHECK(plain.QuotedSubstring(0, ' ') == "hello" && plain.QuotedSubstring(1, ' ') == "world");
        ORV_CHECK(plain.QuotedSubstring(2, ' ') == "");
        const String q("hello world \"how do you\" do?");
        ORV_CHECK(q.QuotedSubstring(0, ' ') == "hello");
        ORV_CHECK(q.QuotedSubstring(1, ' ') == "world");
        ORV_CHECK(q.QuotedSubstring(2, ' ') == "\"how do you\"");
        ORV_CHECK(q.QuotedSubstring(3, ' ') == "do?");
        const String qt("hello world \"how\t\tdo you\" do?");
        for (const char* set : {"\t ", "ABC\tDE F"}) {
            ORV_CHECK(qt.QuotedSubstring(2, set) == "\"how\t\tdo you\"");
            ORV_CHECK(qt.QuotedSubstring(3, set) == "do?");
        }
        ORV_CHECK(qt.QuotedSubstring(0, '\t') == qt);
        ORV_CHECK(qt.QuotedSubstring(1, '\t') == "");
        const String t("hello world\thow do you do?");
        ORV_CHECK(t.QuotedSubstring(0, '\t') == "hello world" &&
                  t.QuotedSubstring(1, '\t') == "how do you do?");
        ORV_CHECK(t.QuotedSubstring(0, "ABC\tDEF") == "hello world");
        ORV_CHECK(t.QuotedSubstring(1, "ABC\tDEF") == "how do you do?");
    }
    Heading("EmbracedSubstring");
    {
        ORV_CHECK(String("").EmbracedSubstring(0, ' ', ' ', '\\') == "");
        ORV_CHECK(String("hello").EmbracedSubstring(0, ' ', ' ', '\\') == "");
        for (int n : {0, 1, 2, 777})
            ORV_CHECK(String("hello world").EmbracedSubstring(n, ' ', ' ', '\\') == "");
        const String s("hello world how do you do?");
        ORV_CHECK(s.EmbracedSubstring(0, ' ', ' ', '\\') == "world");
        ORV_CHECK(s.EmbracedSubstring(0, 'w', 'y', '\\') == "orld how do ");
        ORV_CHECK(s.EmbracedSubstring(0, 'o', 'o', '\\') == " w");
        ORV_CHECK(s.EmbracedSubstring(1, 'o', 'o', '\\') == "rld h");
        ORV_CHECK(s.EmbracedSubstring(2, 'o', 'o', '\\') == "w d");
        ORV_CHECK(s.EmbracedSubstring(1, 'X', 'Z', '\\') == "");
    }

    Heading("Undelimited");
    {
        for (const char* same :
             {"", "   ", "abc", "  abc  ", "a", "[", "  '", " ] ", "{ ]", "<   ", "[aaa]}"})
            ORV_CHECK(String(same).Undelimited() == same);
        for (const char* empty : {"''", "\"\"", "()", "<>", "[]", "{}", "  ''", "\n ()", "\t\t<>", "''\n\n",
                                  "() ", "<>\n\r", " [] ", "\t{}  "})
            ORV_CHECK(String(empty).Undelimited() == "");
        static constexpr struct {
            const char* text;
            const char* expected;
        } Cases[] = {{"'a'", "a"},         {"\"bb\"", "bb"},
                     {"( )", " "},         {"<\t>", "\t"},
                     {"[ eee ]", " eee "}, {"{f}", "f"},
                     {"   'aa'", "aa"},    {"\"b\"  \t", "b"},
                     {" (c) ", "c"},       {" <dd dd dd>", "dd dd dd"},
                     {"\n\n[\n]", "\n"},   {"{f\t}\t", "f\t"}};
        for (const auto& c : Cases)
            ORV_CHECK(String(c.text).Undelimited() == c.expected);
    }

    Heading("FindBinary");
    {
        ORV_CHECK(String("hello").FindBinary("hello", 0, 0, -2) == 0);
        const String s("hhhelloooo");
        ORV_CHECK(s.FindBinary("hello", 0, 0, -2) == 2);
        ORV_CHECK(s.FindBinary("hello", 0, 1, -2) == 2);
        ORV_CHECK(s.FindBinary("hello", 4, 1, -2) == 2);
        ORV_CHECK(s.FindBinary("hello", 2, 1, -2) == 2);
        ORV_CHECK(s.FindBinary("hello", 0, 10, -2) == -1);
        ORV_CHECK(s.FindBinary("hello", 6, 0, -2) == -1);
        String bytes;
        bytes.AppendBytes("\xC3\xA9\xFF", 3);
        ORV_CHECK(bytes.FindBinary("\xC3\xA9\xFF", 3, 0, -2) == 0);
        ORV_CHECK(bytes.FindBinary("\xA9", 1, 0, -2) == 1);
        ORV_CHECK(bytes.FindBinary("\xA9\xA9", 2, 0, -2) == -1);
    }

    {
        static constexpr struct {
            const char* text;
            uint32_t value;
        } Cases[] = {{"0", 0},
                     {"1", 1},
                     {"9", 9},
                     {"a", 10},
                     {"A", 10},
                     {"f", 15},
                     {"F", 15},
                     {"10", 16},
                     {"1F", 31},
                     {"100", 256},
                     {"123", 291},
                     {"12AB", 4779},
                     {"00BC614E", 12345678},
                     {"DDDDDDDD", 3722304989u},
                     {"FFFFFFFF", 4294967295u}};
        for (const auto& c : Cases)
            ORV_CHECK(String(c.text).HexValue() == c.value);
    }
}

} // namespace dovek5

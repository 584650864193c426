// The UTF converters and code-page conversions, checked against the C library's iconv.

#include "sqlparser/Dovekbase/TextEncoding.h"
#include "sqlparser/Dovekbase/String.h"
#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace dovek5;
using sqlparsertest::Iconv;

namespace {

// Every scalar value from U+0000 to U+10FFFF, surrogates left out, in UTF-8 (built by hand).
std::string AllScalarsUtf8(unsigned& count)
{
    std::string s;
    count = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        ++count;
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xF0 | (c >> 18));
            s += char(0x80 | ((c >> 12) & 0x3F));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
    }
    return s;
}

template <class Unit> std::string Bytes(const std::vector<Unit>& units, size_t n)
{
    return std::string(reinterpret_cast<const char*>(units.data()), n * sizeof(Unit));
}

// Restores the byte-order-mark switch at the end of a test.
struct BomSwitch {
    explicit BomSwitch(bool on) : previous(SetUtfBomOutput(on)) {}
    ~BomSwitch() { SetUtfBomOutput(previous); }
    bool previous;
};

} // namespace

TEST(TextEncoding, EveryScalarValueRoundTripsLikeIconv)
{
    unsigned scalars;
    const std::string utf8 = AllScalarsUtf8(scalars);
    ASSERT_EQ(Iconv("UTF-8", "UTF-8", utf8), utf8) << "iconv accepts the sample";
    bool error;

    // UTF-8 to UTF-16, little-endian, big-endian and with a byte-order mark.
    std::vector<char16_t> u16(utf8.size() + 2);
    const unsigned units16 =
        Utf8ToUtf16(utf8.data(), (long long)utf8.size(), u16.data(), unsigned(u16.size()), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(Bytes(u16, units16), Iconv("UTF-8", "UTF-16LE", utf8));
    std::vector<char16_t> be16(units16 + 1);
    be16[0] = 0xFFFE; // a byte-order mark, swapped
    SwapBytes16(u16.data(), be16.data() + 1, units16);
    EXPECT_EQ(Bytes(be16, units16 + 1).substr(2), Iconv("UTF-8", "UTF-16BE", utf8));
    {
        BomSwitch bom(true);
        std::vector<char16_t> withMark(utf8.size() + 2);
        const unsigned n = Utf8ToUtf16(utf8.data(), (long long)utf8.size(), withMark.data(),
                                       unsigned(withMark.size()), error);
        ASSERT_FALSE(error);
        EXPECT_EQ(Bytes(withMark, n), Iconv("UTF-8", "UTF-16", utf8));
        // Back to UTF-8 from the marked text in either byte order.
        std::string back(utf8.size() + 1, '\0');
        unsigned written = Utf16ToUtf8(withMark.data(), scalars, back.data(), unsigned(back.size()), error);
        EXPECT_FALSE(error);
        EXPECT_EQ(back.substr(0, written), utf8);
        written = Utf16ToUtf8(be16.data(), scalars, back.data(), unsigned(back.size()), error);
        EXPECT_FALSE(error);
        EXPECT_EQ(back.substr(0, written), utf8);
    }

    // UTF-8 to UTF-32 and back.
    std::vector<char32_t> u32(scalars + 2);
    const unsigned units32 =
        Utf8ToUtf32(utf8.data(), (long long)utf8.size(), u32.data(), unsigned(u32.size()), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(units32, scalars);
    EXPECT_EQ(Bytes(u32, units32), Iconv("UTF-8", "UTF-32LE", utf8));
    std::string back(utf8.size() + 1, '\0');
    const unsigned written = Utf32ToUtf8(u32.data(), units32, back.data(), unsigned(back.size()), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(back.substr(0, written), utf8);

    // Counting agrees with converting.
    EXPECT_EQ(Utf8CharCount(utf8.data(), (long long)utf8.size(), error), 0u)
        << "counting stops at a zero byte";
    EXPECT_EQ(Utf8CharCount(utf8.data() + 1, (long long)utf8.size() - 1, error), scalars - 1);
    EXPECT_FALSE(error);
    EXPECT_EQ(Utf8ByteLength(utf8.data() + 1, -1, error), utf8.size() - 1);
}

TEST(TextEncoding, StringConversionsMatchIconv)
{
    unsigned scalars;
    const std::string utf8 = AllScalarsUtf8(scalars).substr(1); // without U+0000
    String text(utf8.c_str());
    bool error;
    const String wide16 = text.ToUtf(16, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(std::string(wide16.Text(), wide16.Length()),
              Iconv("UTF-8", "UTF-16LE", utf8) + std::string(2, '\0'));
    const String wide32 = text.ToUtf(32, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(std::string(wide32.Text(), wide32.Length()),
              Iconv("UTF-8", "UTF-32LE", utf8) + std::string(4, '\0'));
    EXPECT_EQ(wide16.Utf16CharCount(error), scalars - 1);
    EXPECT_EQ(wide32.Utf32CharCount(error), scalars - 1);
    EXPECT_EQ(text.Utf8Length(error), scalars - 1);

    String again;
    again.AssignFromText(16, wide16.Text(), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(again, text);
    again.AssignFromText(32, wide32.Text(), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(again, text);
    EXPECT_EQ(String(16, wide16.Text(), nullptr), text);

    char* fresh = Utf16ToNewUtf8(reinterpret_cast<const char16_t*>(wide16.Text()), error);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(std::string(fresh), utf8);
    std::free(fresh);
    fresh = Utf32ToUtf8Text(reinterpret_cast<const char32_t*>(wide32.Text()), error);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(std::string(fresh), utf8);
    std::free(fresh);
}

TEST(TextEncoding, MalformedUtf8SetsTheFlagWhereCountingAndConvertingAgree)
{
    static const struct {
        const char* what;
        const char* bytes;
        unsigned badOffset; // byte offset of the bad sequence's lead byte
    } Cases[] = {
        {"overlong two bytes", "ab\xC0\x80", 2},
        {"overlong C1", "\xC1\xBF", 0},
        {"overlong three bytes", "x\xE0\x80\xAF", 1},
        {"overlong four bytes", "\xF0\x80\x80\xAF", 0},
        {"high surrogate", "a\xED\xA0\x80", 1},
        {"low surrogate", "\xED\xBF\xBFz", 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"lead byte F5", "ok\xF5\x80\x80\x80", 2},
        {"lead byte FF", "hello\xFF\xFF\xFF", 5},
        {"lone continuation", "a\x80", 1},
        {"cut two-byte", "abc\xC3", 3},
        {"cut three-byte", "\xE2\x82", 0},
        {"cut four-byte", "\xE2\x82\xAC\xF0\x9F\x98", 3},
        {"quote after lead byte", "\xC3\"abc\"", 0},
        {"blank after three-byte lead", "\xE2\x82 ", 0},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.what);
        bool ok;
        Iconv("UTF-8", "UTF-32LE", c.bytes, &ok);
        EXPECT_FALSE(ok) << "iconv rejects it too";
        bool error;
        EXPECT_EQ(Utf8CharCount(c.bytes, -1, error), c.badOffset);
        EXPECT_TRUE(error);
        EXPECT_EQ(Utf8CharCount(c.bytes, (long long)std::strlen(c.bytes), error), c.badOffset);
        EXPECT_TRUE(error);
        EXPECT_EQ(Utf8ByteLength(c.bytes, -1, error), c.badOffset);
        EXPECT_TRUE(error);
        // The converters stop at the same place: the characters before it were written.
        bool prefixError;
        const unsigned before = Utf8CharCount(std::string(c.bytes, c.badOffset).c_str(), -1, prefixError);
        ASSERT_FALSE(prefixError);
        char32_t out32[32];
        EXPECT_EQ(Utf8ToUtf32(c.bytes, -1, out32, 32, error), before);
        EXPECT_TRUE(error);
        EXPECT_EQ(out32[before], 0u);
        char16_t out16[32];
        Utf8ToUtf16(c.bytes, (long long)std::strlen(c.bytes), out16, 32, error);
        EXPECT_TRUE(error);
        String s(c.bytes);
        s.Utf8Length(error);
        EXPECT_TRUE(error);
        s.ToUtf(16, error);
        EXPECT_TRUE(error);
    }
}

TEST(TextEncoding, UnpairedSurrogatesInWideTextSetTheFlag)
{
    static const struct {
        const char* what;
        std::u16string text;
        unsigned goodChars;
    } Cases[] = {
        {"lone high", u"ab\xD800z", 2},
        {"lone low", u"a\xDC00", 1},
        {"high then terminator", u"abc\xDBFF", 3},
        {"two highs", u"\xD800\xD800\xDC00", 0},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.what);
        bool error;
        EXPECT_EQ(Utf16CharCount(c.text.c_str(), error), c.goodChars);
        EXPECT_TRUE(error);
        Utf8LengthOfUtf16(c.text.c_str(), -1, error);
        EXPECT_TRUE(error);
        char out[64];
        const unsigned written = Utf16ToUtf8(c.text.c_str(), -1, out, sizeof out, error);
        EXPECT_TRUE(error);
        EXPECT_EQ(written, c.goodChars);
        EXPECT_EQ(out[written], 0) << "the terminator marks where it stopped";
        EXPECT_EQ(Utf16ToNewUtf8(c.text.c_str(), error), nullptr);
    }
    bool error;
    const char32_t bad32[] = {U'a', 0xD800, 0};
    char out[16];
    EXPECT_EQ(Utf32ToUtf8(bad32, -1, out, sizeof out, error), 1u);
    EXPECT_TRUE(error);
    const char32_t beyond[] = {0x110000, 0};
    Utf8LengthOfUtf32(beyond, -1, error);
    EXPECT_TRUE(error);
}

TEST(TextEncoding, ConvertersStopWhenTheBufferIsFull)
{
    bool error;
    char16_t out16[3];
    // Room is the size less the unit kept for a terminator.
    EXPECT_EQ(Utf8ToUtf16("abc", 3, out16, 3, error), 2u);
    EXPECT_TRUE(error);
    EXPECT_EQ(Utf8ToUtf16("ab", -1, out16, 3, error), 3u) << "the terminator takes the unit kept for it";
    EXPECT_FALSE(error);
    EXPECT_EQ(Utf8ToUtf16("a\xF0\x9F\x98\x80", -1, out16, 3, error), 1u) << "a pair needs two units";
    EXPECT_TRUE(error);
    char out8[4];
    EXPECT_EQ(Utf16ToUtf8(u"\u00E9\u00E9", -1, out8, 4, error), 2u);
    EXPECT_TRUE(error);
    EXPECT_EQ(out8[2], 0);
    EXPECT_EQ(Utf16ToUtf8(u"\u00E9", -1, out8, 4, error), 3u);
    EXPECT_FALSE(error);
    // Null arguments and empty counts.
    EXPECT_EQ(Utf8ToUtf16(nullptr, 3, out16, 3, error), 0u);
    EXPECT_TRUE(error);
    EXPECT_EQ(Utf8ToUtf16("abc", 0, out16, 3, error), 0u);
    EXPECT_FALSE(error);
    EXPECT_EQ(Utf16ToUtf8(u"a", 1, nullptr, 4, error), 0u);
    EXPECT_TRUE(error);
    // A maximum cuts at a character boundary and the result carries the flag.
    char* cut = Utf16ToNewUtf8(u"\u00E9\u00E9\u00E9", error, 5);
    ASSERT_NE(cut, nullptr);
    EXPECT_STREQ(cut, "\xC3\xA9\xC3\xA9");
    EXPECT_TRUE(error);
    std::free(cut);
}

TEST(TextEncoding, CodePagesRoundTripAgainstIconv)
{
    static const struct {
        unsigned codePage;
        const char* charset;
    } Pages[] = {{1252, "CP1252"}, {1251, "CP1251"}, {932, "CP932"}};
    for (const auto& page : Pages) {
        SCOPED_TRACE(page.charset);
        // Every byte the code page defines, and for the multi-byte page a run of double-byte characters.
        std::string bytes;
        for (int b = 1; b < 256; ++b) {
            bool ok;
            Iconv(page.charset, "UTF-8", std::string(1, char(b)), &ok);
            if (ok) bytes += char(b);
        }
        if (page.codePage == 932) bytes += "\x82\xA0\x82\xA2\x93\xFA\x96\x7B\x8C\xEA";
        const String source(bytes.c_str());
        bool error;
        const String utf8 = source.CodePageToUtf8(page.codePage, error);
        ASSERT_FALSE(error);
        EXPECT_EQ(std::string(utf8.Text()), Iconv(page.charset, "UTF-8", bytes));
        const String utf16 = source.ToUtf16(page.codePage, error);
        ASSERT_FALSE(error);
        EXPECT_EQ(std::string(utf16.Text(), utf16.Length()),
                  Iconv(page.charset, "UTF-16LE", bytes) + std::string(2, '\0'));
        char* back =
            Utf16ToNewCodePage(reinterpret_cast<const char16_t*>(utf16.Text()), page.codePage, error);
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(error);
        EXPECT_EQ(std::string(back), bytes);
        std::free(back);
    }
}

TEST(TextEncoding, CodePageEdges)
{
    bool error;
    // A character the code page lacks becomes its question mark.
    char* latin = Utf16ToNewCodePage(u"a\u4E2Db", 1252, error);
    ASSERT_NE(latin, nullptr);
    EXPECT_STREQ(latin, "a?b");
    std::free(latin);
    // A mark of the other byte order is refused, one of machine order skipped.
    EXPECT_EQ(Utf16ToNewCodePage(u"\xFFFE"
                                 u"ab",
                                 1252, error),
              nullptr);
    char* marked = Utf16ToNewCodePage(u"\xFEFF"
                                      u"ab",
                                      1252, error);
    ASSERT_NE(marked, nullptr);
    EXPECT_STREQ(marked, "ab");
    std::free(marked);
    // 65001 is UTF-8 itself.
    char* utf8 = Utf16ToNewCodePage(u"\u00E9", 65001, error);
    ASSERT_NE(utf8, nullptr);
    EXPECT_STREQ(utf8, "\xC3\xA9");
    std::free(utf8);
    // An unknown code page fails and leaves the text unconverted.
    const String text("abc");
    EXPECT_EQ(text.CodePageToUtf8(4711, error), "abc");
    EXPECT_TRUE(error);
    EXPECT_EQ(String("").ToUtf16(1252, error), "");
    EXPECT_FALSE(error);
    // A byte the code page leaves undefined reads as U+FFFD.
    EXPECT_EQ(String("a\x81z").CodePageToUtf8(1252, error), "a\xEF\xBF\xBDz");
    EXPECT_FALSE(error);
}

TEST(TextEncoding, ByteOrderMarksOnInputAndOutput)
{
    bool error;
    const char16_t swapped[] = {0xFFFE, 0x6100, 0x6200, 0};
    char out[8];
    EXPECT_EQ(Utf16ToUtf8(swapped, -1, out, sizeof out, error), 3u);
    EXPECT_STREQ(out, "ab");
    const char32_t swapped32[] = {0xFFFE0000u, 0x61000000u, 0};
    EXPECT_EQ(Utf32ToUtf8(swapped32, -1, out, sizeof out, error), 2u);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(Utf32CharCount(swapped32, error), 1u);
    BomSwitch bom(true);
    const String marked = String("a").ToUtf(32, error);
    const char32_t expected[] = {0xFEFF, U'a', 0};
    ASSERT_EQ(marked.Length(), sizeof expected);
    EXPECT_EQ(std::memcmp(marked.Text(), expected, sizeof expected), 0);
    EXPECT_EQ(String("a").ToUtf(12, error), "a");
    EXPECT_TRUE(error);
}

// String storage: inline and block texts, sharing and copy on write across threads and heaps,
// formatting, and numbers that read and print the same in every locale.

#include "sqlparser/Dovekbase/String.h"
#include "sqlparser/Dovekbase/OrvHeap.h"
#include "sqlparser/Dovekbase/StringSink.h"
#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace dovek5;

TEST(StringStorage, InlineUpTo31BytesThenCapacitySteps)
{
    static const struct {
        unsigned length;
        unsigned capacity;
    } Cases[] = {{0, 0},     {31, 0},    {32, 56},   {54, 56},   {55, 120},
                 {118, 120}, {119, 248}, {246, 248}, {247, 504}, {1000, 1016}};
    for (const auto& c : Cases) {
        const std::string text(c.length, 'x');
        const String s(text.c_str());
        EXPECT_EQ(s.Capacity(), c.capacity) << c.length;
        EXPECT_TRUE(s.IsValid());
    }
    String s(std::string(31, 'a').c_str());
    s += 'b';
    EXPECT_EQ(s.Capacity(), 56u) << "one more byte moves the text into a block";
    EXPECT_EQ(StringCapacityStep(200100101), 200100101u + 200100092u);
    // A shrinking text keeps its block.
    s.Truncate(3);
    EXPECT_EQ(s.Capacity(), 56u);
    EXPECT_EQ(s, "aaa");
    s.Reset();
    EXPECT_EQ(s.Capacity(), 0u);
}

TEST(StringStorage, CopiesShareUntilOneChanges)
{
    const String source(std::string(40, 's').c_str());
    String copy(source);
    EXPECT_EQ(copy.Text(), source.Text()) << "the block is shared";
    EXPECT_TRUE(source.IsShared());
    copy += "!";
    EXPECT_NE(copy.Text(), source.Text());
    EXPECT_FALSE(source.IsShared());
    EXPECT_EQ(source, std::string(40, 's').c_str());

    String self("abcdefghijklmnopqrstuvwxyz0123456789");
    self += self;
    EXPECT_EQ(self, "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789");
    String shared(self);
    self += self;
    EXPECT_EQ(self.Length(), 144u);
    EXPECT_EQ(shared.Length(), 72u);

    // Appending raw bytes keeps zero bytes inside the length.
    String raw;
    raw.AppendBytes("a\0b", 3);
    EXPECT_EQ(raw.Length(), 3u);
    EXPECT_EQ(raw.FindChar('b'), 2);
}

TEST(StringStorage, SharersOnEightThreads)
{
    const String source(std::string(100, 'q').c_str());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&source, t] {
            for (int i = 0; i < 2000; ++i) {
                String copy(source);
                String other;
                other = copy;
                if (i % 3 == 0) copy.AppendFormat("%d", t);
                if (i % 5 == 0) other.MakeUpper();
                ASSERT_TRUE(copy.IsValid());
                ASSERT_TRUE(other.IsValid());
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(source.IsShared()) << "every sharer gave its share back";
    EXPECT_EQ(source, std::string(100, 'q').c_str());
}

TEST(StringStorage, MoreThan32767Sharers)
{
    const String source(std::string(64, 'm').c_str());
    std::vector<String> copies(40000, source);
    for (const String& c : copies)
        ASSERT_EQ(c.Text(), source.Text());
    copies.back() += "x";
    EXPECT_EQ(source.Length(), 64u);
    copies.clear();
    EXPECT_FALSE(source.IsShared());
}

TEST(StringStorage, BlocksGoBackToTheHeapThatMadeThem)
{
    OrvHeap heapA;
    OrvHeap heapB;
    const unsigned k = OrvHeap::SizeClass(56 + 16);
    {
        String a(std::string(40, 'a').c_str(), &heapA);
        String b(&heapB);
        b = a; // b shares a's block but keeps its own heap
        EXPECT_EQ(b.Heap(), &heapB);
        a.Reset();
        EXPECT_EQ(heapA.FreedBlocks(k), 0u);
        b.Reset();
        EXPECT_EQ(heapA.FreedBlocks(k), 1u) << "freed through the heap that made it";
        EXPECT_EQ(heapB.FreedBlocks(k), 0u);
        b += std::string(40, 'b').c_str();
        EXPECT_EQ(heapB.NewBlocks(k), 1u) << "new blocks come from the string's own heap";
    }
    EXPECT_EQ(heapB.FreedBlocks(k), 1u);
}

TEST(StringStorage, AppendFormatSizesItsBufferFromTheFormatter)
{
    String s("x");
    const std::string big(20000, 'b');
    EXPECT_EQ(s.AppendFormat("%s|%d", big.c_str(), 7), 20002);
    EXPECT_EQ(s.Length(), 20003u);
    EXPECT_TRUE(s.EndsWith("b|7"));
    String wide;
    EXPECT_EQ(wide.AppendFormat("%*d", 3000000, 5), 3000000);
    EXPECT_EQ(wide.Length(), 3000000u);
    StringSink sink;
    EXPECT_EQ(SinkPrintf(sink, "%s", big.c_str()), 20000u);
    EXPECT_EQ(sink.Text().Length(), 20000u);
}

TEST(StringStorage, SinkWritesAndTrims)
{
    StringSink sink;
    EXPECT_EQ(sink.Write("abc"), 3u);
    EXPECT_EQ(sink.Write(nullptr), 0u);
    EXPECT_EQ(sink.WriteChar('d'), 'd');
    EXPECT_EQ(sink.WriteN("efgh", 2), 2u);
    EXPECT_EQ(sink.Text(), "abcdef");
    sink.Assign(String("ab  "));
    sink.TrimTrailingWhitespace();
    EXPECT_EQ(sink.Text(), "ab");
    sink.Assign(String("   "));
    sink.TrimTrailingWhitespace();
    EXPECT_EQ(sink.Text(), " ");
    StringSink copy(sink);
    EXPECT_EQ(copy.Text(), " ");
}

TEST(StringStorage, AssignmentsBetweenInlineAndBlockStrings)
{
    // A short text assigned to a block string stays in that block.
    String target(std::string(50, 't').c_str());
    const unsigned capacity = target.Capacity();
    target = "short";
    EXPECT_EQ(target.Capacity(), capacity);
    target = String(target.Text() + 2); // a text from the string's own block
    EXPECT_EQ(target, "ort");
    String inlineTarget("in");
    inlineTarget = inlineTarget.Text() + 1;
    EXPECT_EQ(inlineTarget, "n");
    TextSpan span{3, "abcdef"};
    inlineTarget = span;
    EXPECT_EQ(inlineTarget, "abc");
    inlineTarget = static_cast<const char*>(nullptr);
    EXPECT_EQ(inlineTarget, "");
    String moved(std::move(target));
    EXPECT_EQ(moved, "ort");
    EXPECT_EQ(target, "");
    EXPECT_TRUE(target.IsValid());
}

namespace {

// Switches the process to a decimal-comma locale made with localedef in the test's folder.
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
    {
        const std::string dir = sqlparsertest::TempPath("locales");
        std::filesystem::create_directory(dir);
        std::string output;
        const int rc =
            sqlparsertest::Run({"localedef", "-i", "de_DE", "-f", "UTF-8", dir + "/de_DE.UTF-8"}, &output);
        // localedef warns (exit 1) about things it still writes; the locale is usable unless it failed.
        EXPECT_LE(rc, 1) << output;
        setenv("LOCPATH", dir.c_str(), 1);
        FActive = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~DecimalCommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
    bool Active() const { return FActive; }

private:
    bool FActive = false;
};

} // namespace

TEST(StringNumbers, ReadAndPrintAlikeUnderADecimalCommaLocale)
{
    DecimalCommaLocale locale;
    ASSERT_TRUE(locale.Active());
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale is in force";

    EXPECT_EQ(String(1.5), "1.500000000000000");
    EXPECT_EQ(String(-123.456).Left(11), "-123.456000");
    EXPECT_EQ(String("1.25").ToDouble(), 1.25);
    EXPECT_TRUE(std::isnan(String("1,25").ToDouble()));
    EXPECT_EQ(String("  2.5xyz").ToFloat(), 2.5);
    EXPECT_EQ(String("-7e2").ToDouble(), -700);
    bool whole;
    EXPECT_EQ(String("3.75").ToDoubleChecked(whole), 3.75);
    EXPECT_TRUE(whole);
    String formatted;
    formatted.AppendFormat("%.2f|%g|%'d", 1.5, 0.25, 1234567);
    EXPECT_EQ(formatted, "1.50|0.25|1234567");
    EXPECT_EQ(String("12345").ToInt(), 12345);
    EXPECT_EQ(String("99999999999999999999").ToLong(), 9223372036854775807LL);
    EXPECT_EQ(String("-12abc").ToLongChecked(whole), -12);
    EXPECT_FALSE(whole);
}

TEST(StringNumbers, IntegerTextsOfEveryWidth)
{
    EXPECT_EQ(String(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(String(4294967295u), "4294967295");
    EXPECT_EQ(String(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(String(18446744073709551615ULL), "18446744073709551615");
    EXPECT_EQ(String(1.0 / 0.0), "inf");
    EXPECT_EQ(String(String("").ToDouble()), "NaN");
    bool valid = true;
    EXPECT_FALSE(String("").ToBool(valid));
    EXPECT_TRUE(valid) << "left alone for an empty text";
    EXPECT_TRUE(String("1").ToBool(valid));
    EXPECT_FALSE(String("True").ToBool(valid));
    EXPECT_FALSE(valid);
}

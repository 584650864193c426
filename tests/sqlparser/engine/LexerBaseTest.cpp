// The character lexer base without a grammar: dollar-quoted texts with tags of any length, the
// start-state stack's limit, and the chunk heap's alignment and blocks freed twice.

#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/LanguageLexer.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace dovek5;

namespace {

class BareLexer : public LanguageLexer {
public:
    int Role() const override { return 2; }
    const String& GrammarName() const override { return FName; }
    void ErrorAtToken(int number, const char* argument) override { errors.push_back(number); }

    // The position after a dollar-quoted text at the start of the text, or -1 when none starts there.
    int SkipDollar(const std::string& text)
    {
        FText = text;
        SetText(FText.c_str(), int(FText.size()));
        Advance();
        return SkipDollarQuoted() ? CurrentIndex() : -1;
    }

    std::vector<int> errors;

private:
    String FName = "TEST";
    std::string FText;
};

} // namespace

TEST(LexerBase, DollarQuotedTextsWithTagsOfAnyLength)
{
    const std::string longTag(5000, 't');
    const struct {
        std::string text;
        int end; // index of the last character of the quoted text, -1 when none
        std::vector<int> errors;
    } Cases[] = {
        {"$$ a $ b $$ rest", 10, {}},
        {"$q$ x $$ y $q$;", 13, {}},
        {"$" + longTag + "$ body $" + longTag + "$;", int(2 * longTag.size() + 9), {}},
        {"$" + longTag + "$ never closed", int(longTag.size() + 14), {}},
        {"$" + longTag, -1, {505}}, // a tag without its closing dollar at the end
        {"$tag$", 4, {506}},        // nothing after the opening tag
        {"$1 + 2", -1, {}},         // a positional parameter
        {"$ x", -1, {}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        BareLexer lexer;
        EXPECT_EQ(lexer.SkipDollar(c.text), c.end);
        EXPECT_EQ(lexer.errors, c.errors);
    }
}

TEST(LexerBase, StartStateStackOverflowEndsTheCallWithAnException)
{
    BareLexer lexer;
    for (int i = 1; i < LanguageLexer::StateStackSize; ++i)
        lexer.PushState(i);
    EXPECT_EQ(lexer.StateDepth(), LanguageLexer::StateStackSize - 1);
    EXPECT_THROW(lexer.PushState(7), StartStateOverflow);
    EXPECT_EQ(lexer.TopState(), LanguageLexer::StateStackSize - 1);
    EXPECT_EQ(StartStateOverflow::Code, 1001);
}

TEST(ChunkHeap, BlocksAreAlignedForAnyTypeAndFreedOnce)
{
    enginetest::Script s = enginetest::Split("SELECT 1");
    Chunk* chunk = s.First();
    ASSERT_NE(chunk, nullptr);
    for (std::size_t size : {1u, 3u, 8u, 17u, 100u, 4000u}) {
        void* a = ChunkPlace(size, chunk);
        void* b = ChunkAlloc(size, chunk);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u) << size;
        EXPECT_EQ(static_cast<unsigned char*>(b)[size - 1], 0);
        ChunkFree(b, chunk);
    }
    EXPECT_EQ(ChunkPlace(0, chunk), nullptr);
    // A block freed twice is freed once: the next two allocations of its size do not share it.
    void* once = ChunkAlloc(24, chunk);
    ChunkFree(once, chunk);
    ChunkFree(once, chunk);
    ChunkFree(nullptr, chunk);
    void* again = ChunkAlloc(24, chunk);
    void* other = ChunkAlloc(24, chunk);
    EXPECT_NE(again, other);
    struct alignas(std::max_align_t) Wide {
        long double v = 1.5L;
    };
    Wide* w = ChunkNew<Wide>(chunk);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->v, 1.5L);
}

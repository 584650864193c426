// Code fragments: with span records written by hand into a chunk of the test language, a fragment is
// wrapped in its enclosing openers and closers, and its chunks, tokens and messages report positions
// of the source script, in characters for multibyte text.

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/FragmentWrapper.h"
#include "sqlparser/engine/Message.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace dovek5;
using namespace enginetest;

namespace {

void AddSpan(Chunk* chunk, const std::string& script, int kind, int depth, int startByte, int length)
{
    auto* r = new SpanRecord;
    r->kind = kind;
    r->depth = depth;
    r->startOffset = startByte;
    r->length = length;
    r->line = 1 + int(std::count(script.begin(), script.begin() + startByte, '\n'));
    const size_t lineStart = script.rfind('\n', size_t(startByte > 0 ? startByte - 1 : 0));
    const size_t from = lineStart == std::string::npos || startByte == 0 ? 0 : lineStart + 1;
    r->column = 1 + int(CountUtf8Chars(script.data() + from, unsigned(size_t(startByte) - from)));
    chunk->AppendSpan(r);
}

// "SELECT <first>,\n  <rest>\nFROM t": the select list is a block (opener SELECT, closer FROM t) and
// the first item a plain span, as a splitter might record them.
Script SelectBlock(const std::string& script)
{
    Script s = Split(script);
    Chunk* c = s.First();
    const int firstItemEnd = int(script.find(",\n")) + 1;
    const int from = int(script.find("FROM"));
    AddSpan(c, script, 100, 0, 0, 0);
    AddSpan(c, script, 101, 1, 0, 6);
    AddSpan(c, script, 1, 2, 0, firstItemEnd);
    AddSpan(c, script, 501, 1, from, int(script.size()) - from);
    AddSpan(c, script, 500, 0, int(script.size()), 0);
    return s;
}

std::string TokenPositions(Chunk* chunk)
{
    std::string out;
    for (Token* t = chunk->FirstToken(); t; t = t->next)
        out += std::string(t->text, size_t(t->textLength)) + "@" + std::to_string(t->line) + ":" +
               std::to_string(t->charColumn) + ":" + std::to_string(t->charOffset) + "/" +
               std::to_string(t->charLength) + " ";
    return out;
}

} // namespace

TEST(Fragment, TokensAndChunksReportSourcePositions)
{
    struct Case {
        const char* script;
        const char* fragment; // the text asked for (its first occurrence)
        const char* wrapped;
        const char* tokens;
    };
    const std::vector<Case> cases = {
        {"SELECT a,\n  b, c\nFROM t", "b, c", "SELECT\n         \n  b, c\nFROM t",
         "@2:3:12/0 b@2:3:12/1 ,@2:4:13/1 c@2:6:15/1 FROM@3:1:17/4 t@3:6:22/1 "},
        {"SELECT \xC3\xA9,\n  \xC3\xBC, \xC3\xA7\nFROM t", "\xC3\xBC, \xC3\xA7",
         "SELECT\n         \n  \xC3\xBC, \xC3\xA7\nFROM t",
         "@2:3:12/0 \xC3\xBC@2:3:12/1 ,@2:4:13/1 \xC3\xA7@2:6:15/1 FROM@3:1:17/4 t@3:6:22/1 "},
        {"SELECT \xE6\x97\xA5\xE6\x9C\xAC,\n  x, \xE6\x9C\xAC\nFROM t", "\xE6\x9C\xAC\nFROM",
         "SELECT\n          \n  x, \xE6\x9C\xAC\nFROM t",
         "@2:3:13/0 x@2:3:13/1 ,@2:4:14/1 \xE6\x9C\xAC@2:6:16/1 FROM@3:1:18/4 t@3:6:23/1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script s = SelectBlock(c.script);
        const std::string script = c.script;
        const int startByte = int(script.find(c.fragment));
        const int start = s.list->OffsetOfByte(startByte);
        const int length = s.list->OffsetOfByte(startByte + int(std::strlen(c.fragment))) - start;
        std::unique_ptr<ChunkList> fragment(s.list->GetFragment(start, length));
        ASSERT_NE(fragment, nullptr);
        EXPECT_EQ(std::string(fragment->ScriptText(), fragment->ScriptLength()), c.wrapped);
        Chunk* chunk = fragment->GetFirstChunk();
        ASSERT_NE(chunk, nullptr);
        EXPECT_TRUE(chunk->Parse(false)) << ::testing::PrintToString(Messages(*chunk));
        EXPECT_EQ(TokenPositions(chunk), c.tokens);
        // The chunk starts where the body does.
        EXPECT_EQ(chunk->GetLine(), 1);
        EXPECT_EQ(chunk->GetByteOffset(), int(script.find(",\n")) + 1);
    }
}

TEST(Fragment, MessagesOfTheBodyAreInSourceTermsAndPrefixPositionsMap)
{
    const std::string script = "SELECT \xC3\xA9,\n  \xC3\xBC, , \xC3\xA7\nFROM t";
    Script s = SelectBlock(script);
    const int startByte = int(script.find("\xC3\xBC"));
    const int start = s.list->OffsetOfByte(startByte);
    std::unique_ptr<ChunkList> fragment(s.list->GetFragment(start, 6));
    ASSERT_NE(fragment, nullptr);
    Chunk* chunk = fragment->GetFirstChunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_FALSE(chunk->Parse(false));
    Message* m = chunk->FirstMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Number(), 106);
    EXPECT_EQ(m->Line(), 2);
    EXPECT_EQ(m->Column(), 6);
    EXPECT_EQ(m->Offset(), 15);

    // The prefix's first line is the opener's own line; a line of spaces has no origin.
    int line = fragment->FirstLine(), column = 4, offset = 99;
    fragment->MapFragmentPosition(line, column, offset);
    EXPECT_EQ(std::vector<int>({line, column, offset}), std::vector<int>({1, 4, 3}));
    line = fragment->FirstLine() + 1, column = 4, offset = 99;
    fragment->MapFragmentPosition(line, column, offset);
    EXPECT_EQ(std::vector<int>({line, column, offset}), std::vector<int>({1, 1, 0}));
    // Outside fragment lists positions stay.
    line = 3, column = 2, offset = 7;
    s.list->MapFragmentPosition(line, column, offset);
    EXPECT_EQ(std::vector<int>({line, column, offset}), std::vector<int>({3, 2, 7}));
}

TEST(Fragment, UnsupportedCallsAndChunksWithoutSpans)
{
    const std::string script = "SELECT a,\n  b, c\nFROM t";
    Script s = SelectBlock(script);
    EXPECT_EQ(s.list->GetFragment(0, 0), nullptr);
    EXPECT_EQ(s.list->GetFragment(int(script.size()), 1), nullptr);
    EXPECT_EQ(s.list->GetFragment(-1, 1), nullptr);
    std::unique_ptr<ChunkList> fragment(s.list->GetFragment(12, 4));
    ASSERT_NE(fragment, nullptr);
    EXPECT_TRUE(fragment->IsFragment());
    EXPECT_EQ(fragment->GetFragment(0, 1), nullptr); // no fragment of a fragment

    // Without span records the fragment list has no chunk.
    Script plain = Split(script);
    std::unique_ptr<ChunkList> none(plain.list->GetFragment(12, 4));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetFirstChunk(), nullptr);

    // Inside the leading text before the first record: the text itself, unwrapped.
    Script lead = Split("-- note\nSELECT a FROM t");
    AddSpan(lead.First(), "-- note\nSELECT a FROM t", 100, 0, 8, 0);
    std::unique_ptr<ChunkList> comment(lead.list->GetFragment(3, 4));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(std::string(comment->ScriptText(), comment->ScriptLength()), "   note");
}

TEST(Fragment, DummyStatementsOfTheEnclosingBlocksPerLanguage)
{
    // "BEGIN\n  a;\n  b;\nEND;" with the statements as plain spans; the fragment is "b;".
    const std::string script = "BEGIN\n  a;\n  b;\nEND;";
    struct Case {
        int language;
        int openerKind;
        const char* wrapped;
    };
    for (const Case& c : std::vector<Case>{{10, 101, "BEGIN\n\nNULL;\n    \n  b;\nEND;"},
                                           {10, 104, "BEGIN\n\nWHEN fake THEN\n    \n  b;\nEND;"},
                                           {30, 106, "BEGIN\n\nGOTO nurvik;\n    \n  b;\nEND;"},
                                           {60, 104, "BEGIN\n\nWHEN fake THEN\n    \n  b;\nEND;"},
                                           {60, 101, "BEGIN\n    \n  b;\nEND;"}}) {
        SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(c.openerKind));
        ShellSettings settings;
        settings.languageId = c.language;
        ChunkList list(settings, 8, script.c_str(), unsigned(script.size()));
        Chunk* chunk = new Chunk(&list, 0); // the list owns it
        AddSpan(chunk, script, 100, 0, 0, 0);
        AddSpan(chunk, script, c.openerKind, 1, 0, 5);
        AddSpan(chunk, script, 1, 2, 8, 2);
        AddSpan(chunk, script, 1, 2, 13, 2);
        AddSpan(chunk, script, 501, 1, 16, 4);
        AddSpan(chunk, script, 500, 0, 20, 0);
        const FragmentWrap w = WrapFragment(list, chunk, chunk, 13, 15);
        EXPECT_EQ(w.text, c.wrapped);
        EXPECT_EQ(w.bodyLine, 2);
        EXPECT_EQ(w.bodyColumn, 5);
        EXPECT_EQ(w.sourceByteOffset, 10);
        EXPECT_EQ(w.firstLine, 2 - int(std::count(w.text.begin(), w.text.begin() + w.prefixLength, '\n')));
        ASSERT_FALSE(w.prefixLines.empty());
        EXPECT_TRUE(w.prefixLines[0].known);
        EXPECT_EQ(w.prefixLines[0].line, 1);
    }
}

TEST(Fragment, RangeOfAChunkIsTheBodyWhenTheWrapperReachesIntoIt)
{
    const std::string script = "SELECT a,\n  b, c\nFROM t";
    Script s = SelectBlock(script);
    int start = -1, end = -1;
    s.First()->GetFragmentRange(start, end);
    EXPECT_EQ(std::vector<int>({start, end}), std::vector<int>({0, INT_MAX})) << "not a fragment list";

    const int from = int(script.find("b, c"));
    std::unique_ptr<ChunkList> fragment(s.list->GetFragment(from, 4));
    ASSERT_NE(fragment, nullptr);
    Chunk* chunk = fragment->GetFirstChunk();
    ASSERT_NE(chunk, nullptr);
    chunk->Parse(false);
    chunk->GetFragmentRange(start, end);
    EXPECT_EQ(std::vector<int>({start, end}),
              std::vector<int>({fragment->FragmentBodyStart(), fragment->FragmentBodyEnd()}));
    // The wrapper's opener lies before the range: it alone has lost its length and moved into it.
    int empty = 0;
    for (Token* t = chunk->FirstToken(); t; t = t->next)
        if (!t->charLength) {
            ++empty;
            EXPECT_TRUE(t->charOffset >= start && t->charOffset < end) << t->charOffset;
        }
    EXPECT_EQ(empty, 1);
}

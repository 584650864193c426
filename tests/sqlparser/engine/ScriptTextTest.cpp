// Script texts as callers hand them over: UTF-8, 8-bit, UTF-16 and UTF-32 copies of one script give the
// same UTF-8 chunks, lines, character columns and offsets; chunk and message XML is well-formed; zero
// bytes and positions outside the text are handled.

#include "sqlparser/Dovekbase/XmlDoc.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/Message.h"
#include "tests/sqlparser/SqlParserTestSupport.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"
#include "tests/sqlparser/toy/ToyLanguage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dovek5;
using namespace enginetest;
using ::testing::HasSubstr;

namespace {

struct ChunkFacts {
    std::string text;
    int line, column, offset, chars;
    std::vector<std::string> messages; // "line:column:offset"
    bool operator==(const ChunkFacts&) const = default;
};

void PrintTo(const ChunkFacts& f, std::ostream* os)
{
    *os << "'" << f.text << "' " << f.line << ":" << f.column << " @" << f.offset << " chars " << f.chars
        << " messages " << ::testing::PrintToString(f.messages);
}

std::vector<ChunkFacts> Facts(ChunkList& list)
{
    std::vector<ChunkFacts> out;
    for (Chunk* c = list.GetFirstChunk(); c; c = c->GetNextChunk()) {
        c->Parse(false);
        ChunkFacts f{
            c->StatementString().Text(), c->GetLine(), c->GetColumn(), c->GetOffset(), c->GetCharCount(), {}};
        for (const Message* m = c->FirstMergedMessage(); m; m = m->publishedNext)
            f.messages.push_back(std::to_string(m->Line()) + ":" + std::to_string(m->Column()) + ":" +
                                 std::to_string(m->Offset()));
        out.push_back(f);
    }
    return out;
}

} // namespace

TEST(ScriptText, WideCopiesGiveTheUtf8ChunksAndCharacterPositions)
{
    // Two- three- and four-byte characters before, inside and between the statements.
    const std::string script = "SELECT 'é€😀' FROM t;\n  SELECT ü FROM 日本 WHERE;\nDROP INDEX 𝔞";
    ChunkList utf8(toy::ToySettings(), 8, script.c_str(), unsigned(script.size()));
    const std::vector<ChunkFacts> want = Facts(utf8);
    ASSERT_EQ(want.size(), 3u);
    EXPECT_EQ(want[0], (ChunkFacts{"SELECT 'é€😀' FROM t", 1, 1, 0, 19, {}}));
    EXPECT_EQ(want[1].text, "SELECT ü FROM 日本 WHERE");
    EXPECT_EQ(want[1].line, 2);
    EXPECT_EQ(want[1].column, 3);
    EXPECT_EQ(want[1].offset, 23); // characters, not bytes
    ASSERT_EQ(want[1].messages.size(), 1u);
    EXPECT_EQ(want[1].messages[0], "2:25:45"); // the end after "WHERE"
    EXPECT_EQ(want[2].offset, 47);
    for (const char* encoding : {"UTF-16LE", "UTF-32LE"}) {
        SCOPED_TRACE(encoding);
        bool ok = false;
        std::string wide = sqlparsertest::Iconv("UTF-8", encoding, script, &ok);
        ASSERT_TRUE(ok);
        wide.append(4, '\0');
        ChunkList list(toy::ToySettings(), encoding[4] == '1' ? 16 : 32, wide.data());
        EXPECT_EQ(Facts(list), want);
    }
}

TEST(ScriptText, BadWideTextBecomesAConversionErrorText)
{
    const char16_t lone[] = {u'S', 0xD800, u'x', 0};
    ChunkList list(toy::ToySettings(), 16, lone);
    EXPECT_THAT(std::string(list.ScriptText()), HasSubstr("UTF-16 to UTF-8 conversion error"));
}

TEST(ScriptText, ZeroBytesInsideTheLengthKeepTheRestAndTheOffsets)
{
    const std::string script("SELECT 1\0 FROM t;\nSELECT 2", 26);
    Script s = Split(script);
    ASSERT_EQ(s.chunks.size(), 2u);
    EXPECT_EQ(std::string(s.chunks[0]->StatementString().Text()), "SELECT 1  FROM t");
    EXPECT_TRUE(s.chunks[0]->Parse(false));
    EXPECT_EQ(s.chunks[1]->GetOffset(), 18);
    EXPECT_EQ(s.chunks[1]->GetLine(), 2);
}

TEST(ScriptText, LineAndColumnOutsideTheTextHaveNoOffset)
{
    Script s = Split("SELECT 1;\nSELECT 22");
    const ChunkList& list = *s.list;
    EXPECT_EQ(list.LineColumnToOffset(1, 1), 0);
    EXPECT_EQ(list.LineColumnToOffset(2, 8), 17);
    for (const auto& [line, column] : std::vector<std::pair<int, int>>{{0, 1}, {3, 1}, {-5, 1}, {1000000, 1}})
        EXPECT_EQ(list.LineColumnToOffset(line, column), -1) << line << ":" << column;
}

TEST(ScriptText, ChunkAndMessageXmlAreWellFormed)
{
    Script s =
        Split("SELECT '<&>\"' AS \"a&b\" FROM t WHERE;\nDROP INDEX i ON\n  FROM t; -- x < y\nSELECT ü");
    ASSERT_EQ(s.chunks.size(), 3u);
    int messages = 0;
    for (Chunk* c : s.chunks) {
        c->Parse(true);
        const std::string xml = c->GetChunkXml(0).Text();
        EXPECT_THAT(xml, HasSubstr("<CHUNK"));
        EXPECT_EQ(XmlLint(xml), "") << xml;
        for (Message* m = c->FirstMessage(); m; m = Chunk::NextMessage(m)) {
            XmlTextWriter writer;
            m->WriteXml(writer);
            writer.CloseAll();
            const std::string text = writer.GetText().Text();
            EXPECT_THAT(text, HasSubstr("<MESSAGE"));
            EXPECT_EQ(XmlLint(text), "") << text;
            ++messages;
        }
    }
    EXPECT_GE(messages, 2);
}

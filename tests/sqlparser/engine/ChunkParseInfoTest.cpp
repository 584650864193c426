// A chunk's parse info: frame elements and their attributes, the version gate, the cache per version
// and flags, the XML (through xmllint), the messages element, the per-piece split and the position
// check of the elements.

#include "sqlparser/engine/ChunkParseInfo.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/ChunkStatements.h"
#include "sqlparser/engine/SyntaxNode.h"
#include "tests/sqlparser/SqlParserTestSupport.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"
#include "tests/sqlparser/engine/MariaDbCorpus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace dovek5;
using namespace enginetest;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

std::string PiXml(Chunk* chunk, unsigned flags)
{
    return chunk->ParseInfo().XmlText(flags).Text();
}

} // namespace

TEST(ChunkParseInfo, XmlOfToyChunksIsWellFormedWithTheFrameAttributesInOrder)
{
    static const char* const Scripts[] = {
        "SELECT a FROM t",
        "CREATE TABLE s.t (a INT) -- trailing",
        "/* lead */ SELECT `x`, 'it''s <&>' FROM t WHERE a = 1",
        "DROP INDEX a, b",
        "SELECT FROM", // does not parse
    };
    for (const char* script : Scripts)
        for (unsigned flags : {0x24000000u, 0x25800000u}) {
            SCOPED_TRACE(std::string(script) + " flags " + std::to_string(flags));
            Script s = Split(script);
            s.list->SetParseInfoVersion(33);
            const std::string xml = PiXml(s.First(), flags);
            EXPECT_EQ(XmlLint(xml), "") << xml;
            const std::string flagText = flags == 0x24000000u ? "0x24000000" : "0x25800000";
            EXPECT_THAT(xml,
                        ContainsRegex("<PARSEINFO language=\"[a-z_0-9]*\" version=\"33\" parser=\"[^\"]*\" "
                                      "flags=\"" +
                                      flagText + "\" source_encoding=\"UTF-8\">"));
            EXPECT_THAT(xml, ContainsRegex("<CHUNK line=\"1\" col=\"1\" offset=\"0\" size=\"[0-9]+\" "
                                           "status=\"(ok|with_errors)\" type=\"[A-Za-z]+\">"));
            EXPECT_THAT(xml, Not(HasSubstr("content=")));
            if (flags & 0x800000) {
                EXPECT_THAT(xml, HasSubstr("cat=\"keyword\""));
            }
        }
}

TEST(ChunkParseInfo, VersionRulesAndInvalidVersion)
{
    Script s = Split("SELECT a FROM t");
    s.list->SetParseInfoVersion(31);
    EXPECT_THAT(PiXml(s.First(), 0), HasSubstr("type=\"Select\" content=\"Select\""));
    Script bad = Split("SELECT a FROM t");
    bad.list->SetParseInfoVersion(999);
    const std::string xml = PiXml(bad.First(), 0);
    EXPECT_EQ(XmlLint(xml), "");
    EXPECT_THAT(
        xml, HasSubstr("<ERROR>Invalid/unsupported/obsoleted parse info version for this language</ERROR>"));
    EXPECT_THAT(xml, Not(HasSubstr("<CHUNK")));
    // The pieces of such a chunk get the error too.
    bad.First()->ParseInfo().BuildPieceTrees();
    ASSERT_EQ(bad.First()->ParseInfo().PieceTreeCount(), 1);
    PiElement* root = bad.First()->ParseInfo().PieceTree(0)->Root();
    ASSERT_NE(root->firstChild, nullptr);
    EXPECT_EQ(root->firstChild->GetId(), pi::PIE_ERROR);
}

TEST(ChunkParseInfo, TreesAreCachedPerVersionAndFlags)
{
    Script s = Split("SELECT a FROM t");
    ChunkParseInfo& info = s.First()->ParseInfo();
    PiWriter* first = info.Get(33, 0x24000000);
    EXPECT_EQ(info.Get(33, 0x24000000), first);
    EXPECT_EQ(info.BuildCount(), 1);
    PiWriter* other = info.Get(33, 0x25800000);
    EXPECT_NE(other, first);
    EXPECT_EQ(info.BuildCount(), 2);
    EXPECT_EQ(info.Current(), other);
    // A new build goes on with the sequence numbers of the chunk.
    EXPECT_EQ(first->Root()->GetSequence(), 10);
    EXPECT_EQ(other->Root()->GetSequence(), 10 + first->ElementCount());
}

TEST(ChunkParseInfo, MessagesElementUnlessLeftOut)
{
    Script ok = Split("SELECT a FROM t");
    ok.list->SetParseInfoVersion(33);
    EXPECT_THAT(PiXml(ok.First(), 0), Not(HasSubstr("<MESSAGES")));
    Script bad = Split("SELECT FROM");
    bad.list->SetParseInfoVersion(33);
    const std::string xml = PiXml(bad.First(), 0);
    EXPECT_THAT(xml, HasSubstr("status=\"with_errors\""));
    EXPECT_THAT(xml,
                ContainsRegex("<MESSAGES count=\"[1-9][0-9]*\">[[:space:]]*<MESSAGE severity=\"error\""));
    EXPECT_THAT(PiXml(bad.First(), 0x100), Not(HasSubstr("<MESSAGES")));
}

TEST(ChunkParseInfo, PieceTreesTakeTheirElements)
{
    Script s = Split("SELECT a FROM t; /* note */");
    s.list->SetParseInfoVersion(33);
    for (Chunk* chunk : s.chunks) {
        ChunkParseInfo& info = chunk->ParseInfo();
        info.Get(33, 0x24000000);
        const int pieces = chunk->GetPieceCount();
        info.BuildPieceTrees();
        ASSERT_EQ(info.PieceTreeCount(), pieces);
        for (int n = 0; n < pieces; ++n) {
            PiElement* root = info.PieceTree(n)->Root();
            ASSERT_NE(root->firstChild, nullptr);
            PiElement* piece = root->firstChild;
            EXPECT_EQ(piece->GetId(), pi::PIE_PIECE);
            ASSERT_NE(piece->firstChild, nullptr);
            EXPECT_EQ(piece->GetSequence(), piece->firstChild->GetSequence() - 1);
            const std::string xml = piece->ToXml().Text();
            EXPECT_EQ(XmlLint(xml), "") << xml;
            EXPECT_THAT(xml, StartsWith("<PIECE line=\"1\" col=\""));
        }
    }
    // The statement's tokens all moved into its piece.
    PiWriter* chunkTree = s.First()->ParseInfo().Current();
    PiElement* chunkElement = chunkTree->Root()->firstChild;
    EXPECT_EQ(chunkElement->FirstChild(0), nullptr);
    const std::string xml = s.First()->ParseInfo().PieceTree(0)->Root()->ToXml().Text();
    EXPECT_THAT(xml, HasSubstr("value=\"SELECT\""));
    EXPECT_THAT(xml, HasSubstr("value=\"t\""));
    EXPECT_THAT(xml, HasSubstr("type=\"Select\""));
}

TEST(ChunkParseInfo, ElementLocationCheckFindsNothingInBuiltTreesAndReportsWrongOnes)
{
    static const char* const Scripts[] = {
        "SELECT a FROM t",
        "CREATE TABLE s.t (a INT) -- trailing",
        "SELECT a, b FROM t WHERE a = 'x' /* c */",
    };
    for (const char* script : Scripts) {
        SCOPED_TRACE(script);
        Script s = Split(script);
        EXPECT_EQ(s.First()->ParseInfo().ElementLocationTest(33, 0x04000000), String("")); // not asked
        const String report =
            s.First()->ParseInfo().ElementLocationTest(33, 0x25000000 | piflags::NodeLocation);
        EXPECT_EQ(std::string(report.Text()), "");
    }

    Script s = Split("SELECT a FROM t");
    Chunk* chunk = s.First();
    PiWriter w(chunk, 33, 0);
    w.OpenElement(pi::PIE_CHUNK, nullptr);
    w.AddText(pi::PIA_type, "Select");
    w.AddInteger(pi::PIA_line, 2);
    w.AddInteger(pi::PIA_col, 1);
    w.AddInteger(pi::PIA_offset, 0);
    w.AddInteger(pi::PIA_size, 3);
    for (int n = 0; n < 2; ++n) {
        w.OpenElement(pi::PIE_TOKEN, nullptr);
        w.AddInteger(pi::PIA_line, 1);
        w.AddInteger(pi::PIA_col, 1 + 7 * n);
        w.AddInteger(pi::PIA_offset, 7 * n);
        w.AddInteger(pi::PIA_size, n ? 1 : 6);
        w.CloseElement();
    }
    w.OpenElement(pi::PIE_STMT, nullptr);
    w.AddInteger(pi::PIA_line, 1);
    w.CloseElement();
    String report;
    PiElement *first = nullptr, *last = nullptr;
    CheckParseInfoLocations(w.Root(), report, first, last);
    EXPECT_EQ(std::string(report.Text()),
              "line attribute found when having no child tokens, in element STMT\n"
              "size attribute not found (when having no child tokens), in element STMT\n"
              "got 2, expecting 1: wrong line, in element CHUNK\n"
              "got 3, expecting 8: wrong size, in element CHUNK\n");
    EXPECT_EQ(first, w.Root()->firstChild);

    // A NoCode chunk without tokens may carry no position.
    PiWriter empty(chunk, 33, 0);
    empty.OpenElement(pi::PIE_CHUNK, nullptr);
    empty.AddText(pi::PIA_type, "NoCode");
    empty.AddInteger(pi::PIA_offset, 4);
    report = String();
    CheckParseInfoLocations(empty.Root(), report, first, last);
    EXPECT_EQ(std::string(report.Text()), "");
    empty.Root()->SetTextValue(pi::PIA_type, "Select");
    CheckParseInfoLocations(empty.Root(), report, first, last);
    EXPECT_EQ(std::string(report.Text()),
              "offset attribute found when having no child tokens, in element CHUNK\n"
              "size attribute not found (when having no child tokens), in element CHUNK\n");
}

TEST(ChunkParseInfo, CorpusStatementsHaveNoElementOutsideItsChunkOrPosition)
{
    size_t checked = 0, elements = 0;
    for (const char* kind : {"CREATE TABLE", "SELECT", "INSERT INTO"}) {
        const std::vector<std::string> all = mariadbcorpus::CorpusStatements(kind);
        ASSERT_GT(all.size(), 300u) << kind;
        const size_t stride = all.size() / 300;
        for (size_t i = 0; i < all.size(); i += stride) {
            Script s = Split(all[i] + ";\n");
            for (Chunk* chunk : s.chunks) {
                if (!chunk->CanBeParsed() || !chunk->Parse(false) || chunk->HasErrorMessages()) continue;
                const String report =
                    chunk->ParseInfo().ElementLocationTest(33, 0x25000000 | piflags::NodeLocation);
                EXPECT_EQ(std::string(report.Text()), "") << all[i];
                const PiWriter* tree = chunk->ParseInfo().Current();
                ASSERT_NE(tree, nullptr);
                const int from = chunk->GetOffset();
                const int to = from + chunk->GetSize();
                for (PiElement* e = tree->Root(); e; e = e->NextInPreorder()) {
                    if (!e->GetSyntaxNode() || !e->GetSyntaxNode()->firstToken) continue;
                    ++elements;
                    EXPECT_TRUE(e->Offset() >= from && e->Offset() + e->Size() <= to)
                        << e->GetName() << " at " << e->Offset() << " in " << all[i];
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 800u);
    EXPECT_GT(elements, checked);
}

TEST(ChunkParseInfo, StatusAndTokenNodeCheck)
{
    Script s = Split("SELECT a FROM t /* c */");
    Chunk* chunk = s.First();
    EXPECT_EQ(chunk->ParseInfo().Status(), 3);
    chunk->ParseInfo().Get(33, 0);
    EXPECT_EQ(chunk->ParseInfo().Status(), 1);
    EXPECT_EQ(std::string(CheckChunkTokenNodes(*chunk).Text()), "");

    // A token node of another kind than its token is reported where it stands.
    SyntaxNode* a = static_cast<SyntaxNode*>(chunk->FirstToken()->next->syntaxNode);
    const int kind = int(a->kind);
    a->kind = uint32_t(chunk->FirstToken()->Kind());
    const std::string report = CheckChunkTokenNodes(*chunk).Text();
    EXPECT_THAT(report, MatchesRegex("\\*\\*\\* AST: token-node [0-9]+ \\([^)]*\\) WHILE token " +
                                     std::to_string(kind) + " \\([^)]*\\) \\*\\*\\*\n"));
    a->kind = uint32_t(kind);
}

TEST(ChunkParseInfo, XmlIntoAFileHandleIsTheSameText)
{
    Script s = Split("SELECT a FROM t");
    s.list->SetParseInfoVersion(33);
    ChunkParseInfo& info = s.First()->ParseInfo();
    EXPECT_TRUE(info.Generate(0x24000000));
    const std::string file = sqlparsertest::TempPath("pi.xml");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(info.WriteXmlIntoHandle(0x24000000, fd));
    ::close(fd);
    const std::string text = PiXml(s.First(), 0x24000000);
    EXPECT_EQ(sqlparsertest::ReadFile(file), text);
    EXPECT_EQ(info.BytesWritten(), text.size());
    EXPECT_EQ(info.BuildCount(), 1);
    EXPECT_FALSE(info.WriteXmlIntoHandle(0x24000000, -1));
}

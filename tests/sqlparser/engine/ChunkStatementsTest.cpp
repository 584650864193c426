// Pieces of parsed chunks of the test language: type, name, positions in characters, text, comment
// pieces, and the PIECE XML.

#include "sqlparser/engine/ChunkStatements.h"
#include "sqlparser/Dovekbase/XmlDoc.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkTypes.h"
#include "sqlparser/engine/NodeKinds.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dovek5;
using namespace enginetest;
using ::testing::HasSubstr;

TEST(Piece, StatementPiecesHaveTypeNamePositionAndText)
{
    static const struct {
        const char* script;
        int chunk;        // which chunk of the script
        const char* type; // chunk-type name of the piece
        const char* name; // object name(s)
        int line, column; // of the first token, in characters
        int offset, size; // characters
        const char* text;
    } Cases[] = {
        {"CREATE TABLE s.t (a INT)", 0, "CreateTable", "s.t", 1, 1, 0, 24, "CREATE TABLE s.t (a INT)"},
        {"DROP INDEX a, b", 0, "DropIndex", "a\nb", 1, 1, 0, 15, "DROP INDEX a, b"},
        {"DROP INDEX i ON t", 0, "DropIndex", "i", 1, 1, 0, 17, "DROP INDEX i ON t"},
        {"SELECT a FROM t", 0, "Select", "", 1, 1, 0, 15, "SELECT a FROM t"},
        {"INSERT INTO t VALUES (1)", 0, "Insert", "", 1, 1, 0, 24, "INSERT INTO t VALUES (1)"},
        // A leading comment belongs to the chunk, not to the piece; columns and offsets count characters.
        {"SELECT 1;\n  /* é */ SELECT é FROM t", 1, "Select", "", 2, 11, 20, 15, "SELECT é FROM t"},
        {"CREATE TABLE ü.日本 (a INT) -- trailing", 0, "CreateTable", "ü.日本", 1, 1, 0, 37,
         "CREATE TABLE ü.日本 (a INT) -- trailing"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.script);
        Script s = Split(c.script);
        ASSERT_GT(s.chunks.size(), size_t(c.chunk));
        Chunk* chunk = s.chunks[size_t(c.chunk)];
        ASSERT_EQ(chunk->GetPieceCount(), 1);
        Piece* p = chunk->GetFirstPiece();
        EXPECT_TRUE(chunk->ParseResult());
        EXPECT_EQ(p->HandleType(), ApiHandle::PieceHandle);
        EXPECT_STREQ(StatementKindName(p->Type()), c.type);
        EXPECT_EQ(p->Subtype(), 900);
        EXPECT_EQ(std::string(p->Name().Text()), c.name);
        EXPECT_EQ(p->Line(), c.line);
        EXPECT_EQ(p->Column(), c.column);
        EXPECT_EQ(p->GetOffset(), c.offset);
        EXPECT_EQ(p->GetSize(), c.size);
        EXPECT_EQ(std::string(p->TextString().Text()), c.text);
        EXPECT_EQ(p->GetChunk(), chunk);
        EXPECT_EQ(p->next, nullptr);
    }
}

TEST(Piece, CommentChunksGiveCommentPieces)
{
    static const struct {
        const char* script;
        const char* type;
        const char* text;
    } Cases[] = {
        {"SELECT 1; -- dash", "DashComment", "-- dash"},
        {"SELECT 1; /* block\n comment */", "BlockComment", "/* block\n comment */"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.script);
        Script s = Split(c.script);
        ASSERT_EQ(s.chunks.size(), 2u);
        Piece* p = s.chunks[1]->GetFirstPiece();
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(StatementKindName(p->Type()), c.type);
        EXPECT_EQ(std::string(p->TextString().Text()), c.text);
        EXPECT_EQ(p->Node(), nullptr);
        EXPECT_EQ(p->StartToken(), p->EndToken());
        EXPECT_EQ(std::string(p->Name().Text()), "");
    }
}

TEST(Piece, PiecesAreRebuiltAfterATrimAndStayValidWhileTheChunkLives)
{
    Script s = Split("CREATE TABLE a.b (x INT); DROP INDEX c");
    Chunk* first = s.chunks[0];
    Piece* p = first->GetFirstPiece();
    ASSERT_NE(p, nullptr);
    // Splitting further and parsing the next chunk leave the first chunk's piece alone.
    s.chunks[1]->GetFirstPiece();
    EXPECT_EQ(std::string(p->Name().Text()), "a.b");
    EXPECT_EQ(std::string(p->TextString().Text()), "CREATE TABLE a.b (x INT)");
    first->Trim();
    Piece* again = first->GetFirstPiece();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::string(again->Name().Text()), "a.b");
}

TEST(Piece, PieceXmlIsWellFormedWithItsAttributesInOrder)
{
    Script s = Split("DROP INDEX \"a<b\", c&d");
    Piece* p = s.First()->GetFirstPiece();
    ASSERT_NE(p, nullptr);
    const std::string xml = p->GetXml(0).Text();
    EXPECT_EQ(XmlLint(xml), "") << xml;
    EXPECT_THAT(
        xml, ::testing::ContainsRegex("<PIECE version=\"10\" type=\"DropIndex\" content=\"DropIndex\" "
                                      "name=\"[^\"]*\" line=\"1\" col=\"1\" size=\"[0-9]+\" offset=\"0\">"));
    EXPECT_THAT(xml, HasSubstr("<TEXT>"));
    const std::string bare = p->GetXml(1).Text();
    EXPECT_EQ(XmlLint(bare), "") << bare;
    EXPECT_THAT(bare, ::testing::Not(HasSubstr("<TEXT")));
}

TEST(Piece, LineFeedsOfANameAreCharacterReferencesInTheAttribute)
{
    Script s = Split("DROP INDEX a, b");
    Piece* p = s.First()->GetFirstPiece();
    ASSERT_NE(p, nullptr);
    const std::string xml = p->GetXml(0).Text();
    EXPECT_EQ(XmlLint(xml), "") << xml;
    EXPECT_THAT(xml, HasSubstr("name=\"a&#10;b\""));
    EXPECT_EQ(DecodeXML("a&#10;b", true), String("a\nb"));
    // The element text keeps its line feeds and tabs as they are.
    Script two = Split("DROP INDEX a,\n\tb");
    const std::string other = two.First()->GetFirstPiece()->GetXml(0).Text();
    EXPECT_THAT(other, HasSubstr("name=\"a&#10;b\""));
    EXPECT_THAT(other, HasSubstr("DROP INDEX a,\n\tb"));
}

TEST(Piece, StatementNodeKindsOfBatchLanguagesHaveTheirChunkTypes)
{
    EXPECT_STREQ(StatementKindName(Piece::TypeOfNodeKind(RPN_DropIndex)), "DropIndex");
    EXPECT_STREQ(StatementKindName(Piece::TypeOfNodeKind(RPN_Dbcc)), "Dbcc");
    EXPECT_STREQ(StatementKindName(Piece::TypeOfNodeKind(RPN_Set)), "Set");
    EXPECT_EQ(Piece::TypeOfNodeKind(RPN_QName), 1);
    EXPECT_EQ(Piece::TypeOfNodeKind(0), 1);
}

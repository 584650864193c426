// What chunks and pieces hand to callers: texts in the caller's width (checked against iconv), the
// room reserved for the parse-info XML, each piece's own parse-info XML as text and into a file, the
// phase timers of the statistics and the diagnostic dump of the parse-info XML.

#include "sqlparser/Dovekbase/DiagHooks.h"
#include "sqlparser/Dovekbase/DiagSettings.h"
#include "sqlparser/Dovekbase/PerfStats.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/ChunkParseInfo.h"
#include "sqlparser/engine/ChunkStatements.h"
#include "tests/sqlparser/SqlParserTestSupport.h"
#include "tests/sqlparser/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace dovek5;
using namespace enginetest;

namespace {

std::string Bytes(const String& s)
{
    return std::string(s.Text(), s.Length());
}

const std::vector<std::pair<int, const char*>>& WideEncodings()
{
    static const std::vector<std::pair<int, const char*>> encodings = {{16, "UTF-16LE"}, {32, "UTF-32LE"}};
    return encodings;
}

// The text as a caller of the width gets it: converted by iconv, ended by a zero character.
std::string InWidth(const char* encoding, int width, const std::string& utf8)
{
    return sqlparsertest::Iconv("UTF-8", encoding, utf8) + std::string(size_t(width / 8), '\0');
}

// Performance statistics on for one test.
struct MonitoringScope {
    bool was = diag::g_monitoring.exchange(true);
    ~MonitoringScope() { diag::g_monitoring.store(was); }
};

} // namespace

TEST(ChunkOutput, PieceResultsInTheCallersWidth)
{
    Script s = Split("CREATE TABLE \xC3\xBC.\xE6\x97\xA5\xE6\x9C\xAC (a INT); DROP INDEX a, \xC3\xA7");
    for (Chunk* chunk : s.chunks) {
        Piece* piece = chunk->GetFirstPiece();
        ASSERT_NE(piece, nullptr);
        const std::string name = piece->Name().Text();
        const std::string text = piece->TextString().Text();
        const std::string xml = piece->GetXml(0).Text();
        EXPECT_EQ(Bytes(piece->GetName(8)), name);
        EXPECT_EQ(Bytes(piece->GetText(0)), text);
        for (const auto& [width, encoding] : WideEncodings()) {
            SCOPED_TRACE(name + " " + std::to_string(width));
            EXPECT_EQ(Bytes(piece->GetName(width)), InWidth(encoding, width, name));
            EXPECT_EQ(Bytes(piece->GetText(width)), InWidth(encoding, width, text));
            EXPECT_EQ(Bytes(piece->GetXml(0, width)), InWidth(encoding, width, xml));
        }
    }
    EXPECT_EQ(std::string(s.chunks.at(1)->GetFirstPiece()->Name().Text()), "a\n\xC3\xA7");
}

TEST(ChunkOutput, ChunkParseInfoXmlAndLocationReportInTheCallersWidth)
{
    Script s = Split("SELECT \xC3\xA9 FROM t");
    s.list->SetParseInfoVersion(33);
    ChunkParseInfo& info = s.First()->ParseInfo();
    const std::string xml = info.XmlText(0x24000000).Text();
    EXPECT_EQ(Bytes(info.GetXml(0x24000000, 8)), xml);
    for (const auto& [width, encoding] : WideEncodings())
        EXPECT_EQ(Bytes(info.GetXml(0x24000000, width)), InWidth(encoding, width, xml));
    EXPECT_EQ(info.BuildCount(), 1) << "the tree is built once";

    // A tree made wrong on purpose gives a report, converted like the XML.
    const unsigned flags = 0x25000000 | piflags::NodeLocation;
    PiWriter* tree = info.Get(33, flags);
    tree->Root()->firstChild->SetIntegerValue(pi::PIA_size, 1);
    const std::string report = info.ElementLocationTest(33, flags).Text();
    ASSERT_NE(report, "");
    for (const auto& [width, encoding] : WideEncodings())
        EXPECT_EQ(Bytes(info.ElementLocationTest(33, flags, width)), InWidth(encoding, width, report));
}

TEST(ChunkOutput, RoomReservedForTheParseInfoXml)
{
    using namespace piflags;
    static const struct {
        unsigned flags;
        unsigned length;
        bool indented;
        bool expanded;
        unsigned bytes;
    } Cases[] = {
        {0, 100, false, false, 400},                    // 3 + token location
        {WithoutTokenLocation, 100, false, false, 300}, //
        {DataTokens | LanguageTokens | WithUndelimitedValues, 100, false, false, 900},
        {0, 100, false, true, 1200},                          // nodes
        {NodeLocation, 100, false, true, 1400},               // nodes with their location
        {NodeLocation | WithoutNodes, 100, false, true, 400}, // no nodes asked for
        {NodeLocation, 100, true, false, 800},                // indented: twice
        {0x25800000, 1000, true, true, 2 * 16 * 1000},        // the program's flags
        {0x25800000, 10000000, false, true, 20100100},        // never above the cap
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(ChunkParseInfo::XmlReserve(c.flags, c.length, c.indented, c.expanded), c.bytes);
    }
}

TEST(ChunkOutput, EachPieceWritesItsOwnParseInfo)
{
    Script s = Split("SELECT a FROM t; /* note */");
    s.list->SetParseInfoVersion(33);
    Chunk* chunk = s.First();
    Piece* piece = chunk->GetFirstPiece();
    ASSERT_NE(piece, nullptr);
    const std::string xml = piece->GetParseInfoXml(0x24000000, 8).Text();
    EXPECT_EQ(XmlLint(xml), "") << xml;
    EXPECT_NE(xml.find("<PIECE line=\"1\" col=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("value=\"SELECT\""), std::string::npos) << xml;
    // Asked again, the piece finds its tree: the split is not repeated (it would find nothing left).
    EXPECT_EQ(std::string(piece->GetParseInfoXml(0x24000000, 8).Text()), xml);
    EXPECT_EQ(chunk->ParseInfo().PieceTreeCount(), chunk->GetPieceCount());
    for (const auto& [width, encoding] : WideEncodings())
        EXPECT_EQ(Bytes(piece->GetParseInfoXml(0x24000000, width)), InWidth(encoding, width, xml));

    // Into an open file: the same text.
    const std::string path = sqlparsertest::TempPath("piece.xml");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(piece->WriteParseInfoXml(0x24000000, fd));
    close(fd);
    EXPECT_EQ(sqlparsertest::ReadFile(path), xml);
    EXPECT_FALSE(piece->WriteParseInfoXml(0x24000000, -1));

    // Other flags split their own tree.
    const std::string plain = piece->GetParseInfoXml(0x100, 8).Text();
    EXPECT_EQ(XmlLint(plain), "") << plain;
    EXPECT_NE(plain.find("flags=\"0x00000100\""), std::string::npos) << plain;
}

TEST(ChunkOutput, BuildingAndWritingTheParseInfoAreTimed)
{
    MonitoringScope monitoring;
    Script s = Split("SELECT a FROM t");
    s.list->SetParseInfoVersion(33);
    Chunk* chunk = s.First();
    chunk->Parse(false);
    PerfStats& stats = PerfStats::Instance();
    const int64_t treeTicks = stats.TimerTicks(PerfStats::ParseInfoTree);
    const uint32_t treeBytes = stats.TimerBytes(PerfStats::ParseInfoTree);
    const int64_t xmlTicks = stats.TimerTicks(PerfStats::ParseInfoXml);
    chunk->ParseInfo().XmlText(0x24000000);
    EXPECT_GT(stats.TimerTicks(PerfStats::ParseInfoTree), treeTicks);
    EXPECT_EQ(stats.TimerBytes(PerfStats::ParseInfoTree), treeBytes + uint32_t(chunk->GetSize()));
    EXPECT_GT(stats.TimerTicks(PerfStats::ParseInfoXml), xmlTicks);
    const int64_t pieceTicks = stats.TimerTicks(PerfStats::ParseInfoXml);
    chunk->GetFirstPiece()->GetParseInfoXml(0x24000000, 8);
    EXPECT_GT(stats.TimerTicks(PerfStats::ParseInfoXml), pieceTicks);
}

TEST(ChunkOutput, DiagnosticDumpOfTheParseInfoXml)
{
    const std::string folder = sqlparsertest::HomeDir();
    Script s = Split("\n  SELECT a FROM t");
    s.list->SetParseInfoVersion(33);
    ChunkParseInfo& info = s.First()->ParseInfo();
    const std::string dumped = folder + "/ParseInfo-2-3.xml";

    info.GetXml(0x24000000, 8);
    EXPECT_FALSE(std::ifstream(dumped).good()) << "no dump without the switch";

    setenv("Dovek5DIAG", "DumpParseInfoXml", 1);
    setenv("Dovek5DUMPPATH", folder.c_str(), 1);
    DiagSettings::Instance().Reload();
    info.GetXml(0x24000000, 16);
    const std::string xml = info.XmlText(0x24000000).Text();
    unsetenv("Dovek5DIAG");
    unsetenv("Dovek5DUMPPATH");
    DiagSettings::Instance().Reload();
    EXPECT_EQ(sqlparsertest::ReadFile(dumped), xml);
    EXPECT_EQ(XmlLint(xml), "");
}

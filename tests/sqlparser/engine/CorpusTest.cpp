// The CREATE TABLE, SELECT and INSERT INTO statements of MariaDB's own test suite run through the test
// driver under the sanitizers: no crash, every error placed inside its chunk, every rejected chunk with
// an error, every accepted tree covering its tokens. The default run takes a fixed sample of each kind;
// the "corpus" label runs them all.

#include "tests/sqlparser/SqlParserTestSupport.h"
#include "tests/sqlparser/engine/MariaDbCorpus.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using mariadbcorpus::CorpusStatements;
using mariadbcorpus::ScriptStatements;

namespace {

// Runs the driver over the statements (every stride-th one) and checks its verdict; prints its summary.
void RunDriver(const std::string& kind, size_t sample)
{
    const std::vector<std::string> all = CorpusStatements(kind);
    ASSERT_GT(all.size(), 1000u) << kind;
    const size_t stride = sample && all.size() > sample ? all.size() / sample : 1;
    std::string script;
    size_t count = 0, bytes = 0;
    for (size_t i = 0; i < all.size() && (!sample || count < sample); i += stride, ++count) {
        script += all[i] + ";\n";
        bytes += all[i].size();
    }
    const std::string file = sqlparsertest::TempPath("corpus.sql");
    sqlparsertest::WriteFile(file, script);
    std::string output;
    const int status = sqlparsertest::Run({DOVEK5_PARSE, "--quiet", "--summary", file}, &output);
    EXPECT_TRUE(status == 0 || status == 1) << kind << ": status " << status << "\n" << output;
    EXPECT_EQ(output.find("INVARIANT"), std::string::npos) << output;
    EXPECT_NE(output.find("SUMMARY"), std::string::npos) << output;
    std::printf("%s: %zu statements, %zu bytes\n%s", kind.c_str(), count, bytes, output.c_str());
}

} // namespace

TEST(MariaDbCorpus, ScriptStatementsFollowDelimitersAndSkipCommands)
{
    const std::vector<std::string> got = ScriptStatements("# comment\n--error 1064\nSELECT 1;\n"
                                                          "delimiter //;\nCREATE TABLE t (a int); x //\n"
                                                          "delimiter ;//\ninsert into t\n  values (1);\n");
    const std::vector<std::string> want = {"SELECT 1", "CREATE TABLE t (a int); x",
                                           "insert into t\n  values (1)"};
    EXPECT_EQ(got, want);
}

class MariaDbCorpusKind : public testing::TestWithParam<const char*> {};

TEST_P(MariaDbCorpusKind, SampleRunsThroughTheDriver)
{
    RunDriver(GetParam(), 2000);
}

// Run by the "corpus" label: every statement of the kind.
TEST_P(MariaDbCorpusKind, DISABLED_AllStatementsRunThroughTheDriver)
{
    RunDriver(GetParam(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MariaDbCorpusKind, testing::Values("CREATE TABLE", "SELECT", "INSERT INTO"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

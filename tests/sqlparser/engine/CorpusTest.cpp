// The CREATE TABLE, SELECT and INSERT INTO statements of MariaDB's own test suite run through the test
// driver under the sanitizers: no crash, every error placed inside its chunk, every rejected chunk with
// an error, every accepted tree covering its tokens. The default run takes a fixed sample of each kind;
// the "corpus" label runs them all.

#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const MariaDbMainSuite = "/usr/share/mysql/mysql-test/main";

std::string Trimmed(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a]))
        ++a;
    while (b > a && std::isspace((unsigned char)s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// The first two words, upper-cased and joined by one space.
std::string Lead(const std::string& s)
{
    std::string out;
    int words = 0;
    bool inWord = false;
    for (char c : s) {
        if (std::isspace((unsigned char)c)) {
            if (inWord && ++words == 2) break;
            inWord = false;
            continue;
        }
        if (!inWord && !out.empty()) out += ' ';
        inWord = true;
        out += char(std::toupper((unsigned char)c));
    }
    return out;
}

// The statements of a mysqltest script: commands end at the current delimiter at the end of a line;
// "#" and "--" lines between statements are comments or one-line commands; "delimiter X" changes it.
std::vector<std::string> ScriptStatements(const std::string& text)
{
    std::vector<std::string> out;
    std::string delimiter = ";", current;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::string s = Trimmed(line);
        if (current.empty()) {
            if (s.empty() || s[0] == '#' || s.rfind("--", 0) == 0) continue;
            if (Lead(s).rfind("DELIMITER ", 0) == 0) {
                std::string d = Trimmed(s.substr(10));
                if (d.size() > delimiter.size() &&
                    d.compare(d.size() - delimiter.size(), delimiter.size(), delimiter) == 0)
                    d.resize(d.size() - delimiter.size());
                if (!d.empty()) delimiter = d;
                continue;
            }
        }
        current += line;
        current += '\n';
        if (s.size() >= delimiter.size() &&
            s.compare(s.size() - delimiter.size(), delimiter.size(), delimiter) == 0) {
            std::string st = Trimmed(current);
            st = Trimmed(st.substr(0, st.size() - delimiter.size()));
            current.clear();
            if (!st.empty()) out.push_back(st);
        }
    }
    return out;
}

// The statements of one kind ("CREATE TABLE", "SELECT", "INSERT INTO") in the main suite, in file
// order; statements with mysqltest variables are left out.
std::vector<std::string> CorpusStatements(const std::string& kind)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(MariaDbMainSuite))
        if (entry.path().extension() == ".test") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const auto& file : files)
        for (std::string& st : ScriptStatements(sqlparsertest::ReadFile(file.string()))) {
            if (st.find('$') != std::string::npos) continue;
            const std::string lead = Lead(st);
            if (lead == kind || lead.rfind(kind + " ", 0) == 0 ||
                (kind == "SELECT" && lead.rfind("SELECT", 0) == 0 && (lead.size() == 6 || lead[6] == ' ')))
                out.push_back(std::move(st));
        }
    return out;
}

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

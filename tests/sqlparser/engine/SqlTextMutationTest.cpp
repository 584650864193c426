// The reader of SQL text: the seed corpus of the fuzz target and seeded mutations of it (byte flips,
// cuts, stray quotes and comment openers, NUL, bad UTF-8) split and parse under the sanitizers without
// a crash, with every error inside its chunk and every accepted tree covering its tokens.

#include "tests/sqlparser/SqlParserTestSupport.h"
#include "tests/sqlparser/toy/ToyChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SqlSeeds()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SQLPARSER_TEST_DIR) / "corpus" / "sql"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> seeds;
    for (const auto& file : files)
        seeds.push_back(sqlparsertest::ReadFile(file.string()));
    return seeds;
}

std::string MutateSql(std::string s, std::mt19937& rng)
{
    static const char* const Stray[] = {"'",
                                        "\"",
                                        "`",
                                        "/*",
                                        "*/",
                                        "--",
                                        "#",
                                        "$$",
                                        "$a$",
                                        "(",
                                        ")",
                                        ";",
                                        "" /* NUL */,
                                        "\x80",
                                        "\xC3",
                                        "\xED\xA0\x80",
                                        "\xF4\x90\x80\x80",
                                        "\xFF\xFE",
                                        "\n",
                                        "\r\n"};
    const int steps = 1 + int(rng() % 6);
    for (int i = 0; i < steps; ++i) {
        const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
        case 0: // byte flip
            if (at < s.size()) s[at] = char(s[at] ^ (1 << (rng() % 8)));
            break;
        case 1: // cut
            s.resize(at);
            break;
        case 2: { // stray quote, comment opener or bad UTF-8
            const char* stray = Stray[rng() % std::size(Stray)];
            s.insert(at, *stray ? std::string(stray) : std::string(1, '\0'));
            break;
        }
        case 3: // NUL
            s.insert(at, 1, '\0');
            break;
        case 4: // a piece dropped
            if (at < s.size()) s.erase(at, 1 + rng() % 12);
            break;
        default: // a piece repeated
            if (at < s.size()) s.insert(at, s.substr(at, 1 + rng() % 24));
            break;
        }
    }
    return s;
}

} // namespace

TEST(SqlTextReader, SeedCorpusKeepsTheEnginesPromises)
{
    for (const std::string& seed : SqlSeeds())
        EXPECT_EQ(toy::ExerciseScript(seed), "") << seed;
}

TEST(SqlTextReader, SeededMutationsKeepTheEnginesPromises)
{
    const std::vector<std::string> seeds = SqlSeeds();
    ASSERT_FALSE(seeds.empty());
    std::mt19937 rng(20261217);
    for (int i = 0; i < 800; ++i) {
        const std::string text = MutateSql(seeds[size_t(i) % seeds.size()], rng);
        const std::string why = toy::ExerciseScript(text);
        ASSERT_EQ(why, "") << "mutation " << i << ": " << testing::PrintToString(text);
    }
}

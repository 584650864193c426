// Every test of the parser library runs with its own temporary HOME and XDG folders, made before the
// test and removed after it; the environment and the working folder it found are given back after it,
// so that tests that share a process (CTest runs them in shards) do not see each other's changes.

#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace sqlparsertest {

namespace {

std::string g_home;
std::vector<std::string> g_environment;
std::string g_workingFolder;
// The system's temporary folder, read before any test points TMPDIR into its own home.
const std::string g_systemTemp = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp");
}();

class PerTestHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        g_environment.clear();
        for (char** entry = environ; entry && *entry; ++entry)
            g_environment.emplace_back(*entry);
        std::error_code cwdError;
        g_workingFolder = std::filesystem::current_path(cwdError).string();
        std::string pattern = g_systemTemp + "/dovek5-test-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        g_home = pattern;
        for (const char* sub : {"config", "data", "cache", "state", "runtime"})
            std::filesystem::create_directory(g_home + "/" + sub);
        std::filesystem::permissions(g_home + "/runtime", std::filesystem::perms::owner_all);
        setenv("HOME", g_home.c_str(), 1);
        setenv("TMPDIR", g_home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (g_home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (g_home + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (g_home + "/cache").c_str(), 1);
        setenv("XDG_STATE_HOME", (g_home + "/state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (g_home + "/runtime").c_str(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::error_code ignored;
        if (!g_workingFolder.empty()) std::filesystem::current_path(g_workingFolder, ignored);
        std::filesystem::remove_all(g_home, ignored);
        g_home.clear();
        // The environment as the test found it: the strings stay alive, as putenv keeps them.
        static std::vector<std::string> kept;
        clearenv();
        kept = g_environment;
        for (std::string& entry : kept)
            putenv(entry.data());
    }
};

} // namespace

std::string HomeDir()
{
    return g_home;
}

} // namespace sqlparsertest

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new sqlparsertest::PerTestHome);
    return RUN_ALL_TESTS();
}

#include "tests/sqlparser/SqlParserTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iconv.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sqlparsertest {

std::string TempPath(const std::string& name)
{
    return HomeDir() + "/" + name;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Run(const std::vector<std::string>& argv, std::string* output)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string gathered;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        gathered.append(buffer, size_t(n));
    }
    close(pipeFds[0]);
    if (output) *output = gathered;
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Iconv(const char* from, const char* to, const std::string& bytes, bool* ok)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) {
        if (ok) *ok = false;
        return {};
    }
    std::string out;
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    bool good = true;
    char chunk[65536];
    while (inLeft) {
        char* o = chunk;
        size_t outLeft = sizeof chunk;
        const size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
        out.append(chunk, size_t(o - chunk));
        if (rc == size_t(-1) && errno != E2BIG) {
            good = false;
            break;
        }
    }
    char* o = chunk;
    size_t outLeft = sizeof chunk;
    iconv(cd, nullptr, nullptr, &o, &outLeft);
    out.append(chunk, size_t(o - chunk));
    iconv_close(cd);
    if (ok) *ok = good;
    return out;
}

} // namespace sqlparsertest

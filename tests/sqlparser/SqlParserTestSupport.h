#pragma once
// Helpers shared by the parser library's tests.

#include <string>
#include <vector>

namespace sqlparsertest {

// The current test's temporary home folder (also TMPDIR).
std::string HomeDir();
// A path inside the current test's home.
std::string TempPath(const std::string& name);

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Runs a program with arguments (no shell); returns its exit status, or 128 + n for signal n. Standard
// output and error are gathered into output when it is given. environment adds or replaces variables
// ("NAME=value"); input names a file for standard input.
int Run(const std::vector<std::string>& argv, std::string* output = nullptr,
        const std::vector<std::string>& environment = {}, const std::string& input = "");

// Starts a program in the background with its output discarded; Wait gives its exit status.
int Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
int Wait(int pid);

// Converts bytes with the C library's iconv; ok tells whether every byte converted.
std::string Iconv(const char* from, const char* to, const std::string& bytes, bool* ok = nullptr);

} // namespace sqlparsertest

#include "tests/sqlparser/engine/MariaDbCorpus.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mariadbcorpus {

namespace {

std::string CorpusReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string CorpusTrimmed(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a]))
        ++a;
    while (b > a && std::isspace((unsigned char)s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// The first two words, upper-cased and joined by one space.
std::string CorpusLead(const std::string& s)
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

} // namespace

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
        const std::string s = CorpusTrimmed(line);
        if (current.empty()) {
            if (s.empty() || s[0] == '#' || s.rfind("--", 0) == 0) continue;
            if (CorpusLead(s).rfind("DELIMITER ", 0) == 0) {
                std::string d = CorpusTrimmed(s.substr(10));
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
            std::string st = CorpusTrimmed(current);
            st = CorpusTrimmed(st.substr(0, st.size() - delimiter.size()));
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
    for (const auto& entry : std::filesystem::directory_iterator(MainSuite))
        if (entry.path().extension() == ".test") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const auto& file : files)
        for (std::string& st : ScriptStatements(CorpusReadAll(file))) {
            if (st.find('$') != std::string::npos) continue;
            const std::string lead = CorpusLead(st);
            if (lead == kind || lead.rfind(kind + " ", 0) == 0 ||
                (kind == "SELECT" && lead.rfind("SELECT", 0) == 0 && (lead.size() == 6 || lead[6] == ' ')))
                out.push_back(std::move(st));
        }
    return out;
}

} // namespace mariadbcorpus

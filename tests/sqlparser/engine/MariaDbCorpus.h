#pragma once
// Statements of the main suite of MariaDB's own tests (Debian's mariadb-test-data), for the parser's
// corpus tests and benchmarks.

#include <string>
#include <vector>

namespace mariadbcorpus {

inline const char* const MainSuite = "/usr/share/mysql/mysql-test/main";

// The statements of a mysqltest script: commands end at the current delimiter at the end of a line;
// "#" and "--" lines between statements are comments or one-line commands; "delimiter X" changes it.
std::vector<std::string> ScriptStatements(const std::string& text);

// The statements of one kind ("CREATE TABLE", "SELECT", "INSERT INTO") in the main suite, in file
// order; statements with mysqltest variables are left out.
std::vector<std::string> CorpusStatements(const std::string& kind);

} // namespace mariadbcorpus

#pragma once
// Helpers shared by the parser library's tests.

#include <string>

namespace sqlparsertest {

// The current test's temporary home folder (also TMPDIR).
std::string HomeDir();

} // namespace sqlparsertest

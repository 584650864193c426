#pragma once
// Every test runs with its own temporary HOME and XDG folders, made before the test and removed
// after it, so no test touches a real user's settings.

#include <QString>

namespace testsupport {

// The current test's temporary home folder.
QString HomeDir();
// A folder inside the current test's temporary home, created on demand.
QString TempPath(const QString& relative);
// Path of a file under tests/fixtures/.
QString FixturePath(const QString& relative);

} // namespace testsupport

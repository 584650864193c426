#pragma once
// Every test runs with its own temporary HOME and XDG folders, made before the test and removed
// after it, so no test touches a real user's settings.

#include <QByteArray>
#include <QString>

namespace testsupport {

// Makes home the HOME of the process, with its XDG folders inside.
void UseHome(const QString& home);
// The current test's temporary home folder (HOME).
QString HomeDir();
// A folder inside the current test's temporary home, created on demand.
QString TempPath(const QString& relative);
// Writes a file, making its folder; fails the test when the file cannot be written.
void WriteFile(const QString& path, const QByteArray& bytes);
// The bytes of a file; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
// Path of a file under tests/fixtures/.
QString FixturePath(const QString& relative);

} // namespace testsupport

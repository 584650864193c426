#pragma once
// Every test runs with its own temporary HOME and XDG folders, made before the test and removed
// after it, so no test touches a real user's settings. The functions are defined here, so that the
// benchmarks that reuse test fixtures link without the tests' main.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// The current test's temporary home; none outside a test (then the process's home is used).
inline std::unique_ptr<QTemporaryDir>& CurrentHome()
{
    static std::unique_ptr<QTemporaryDir> home;
    return home;
}

// The current test's temporary home folder.
inline QString HomeDir()
{
    return CurrentHome() ? CurrentHome()->path() : QDir::homePath();
}

// A folder inside the current test's temporary home, created on demand.
inline QString TempPath(const QString& relative)
{
    const QString path = HomeDir() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

// Writes a file, making its folder; fails the test when the file cannot be written.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#ifdef ZMR_FIXTURES_DIR
// Path of a file under tests/fixtures/.
inline QString FixturePath(const QString& relative)
{
    return QStringLiteral(ZMR_FIXTURES_DIR "/") + relative;
}
#endif

} // namespace testsupport

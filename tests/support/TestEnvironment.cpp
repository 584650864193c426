#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

namespace {

void SetEnv(const char* name, const QString& value)
{
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}

} // namespace

void UseHome(const QString& home)
{
    for (const char* sub : {"config", "data", "cache", "state", "runtime", "Documents"})
        QDir(home).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetEnv("HOME", home);
    SetEnv("XDG_CONFIG_HOME", home + QStringLiteral("/config"));
    SetEnv("XDG_DATA_HOME", home + QStringLiteral("/data"));
    SetEnv("XDG_CACHE_HOME", home + QStringLiteral("/cache"));
    SetEnv("XDG_STATE_HOME", home + QStringLiteral("/state"));
    SetEnv("XDG_RUNTIME_DIR", home + QStringLiteral("/runtime"));
    SetEnv("XDG_DOCUMENTS_DIR", home + QStringLiteral("/Documents"));
}

QString HomeDir()
{
    return QDir::homePath();
}

QString TempPath(const QString& relative)
{
    const QString path = HomeDir() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FixturePath(const QString& relative)
{
    return QStringLiteral(ZMR_FIXTURES_DIR "/") + relative;
}

} // namespace testsupport

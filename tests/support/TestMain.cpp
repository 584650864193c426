#include "tests/support/TestEnvironment.h"

#include "platform/rtl/MainThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#ifdef ZMR_TEST_GUI
#include <QApplication>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace testsupport {

namespace {

void SetEnv(const char* name, const QString& value)
{
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}

class PerTestHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        CurrentHome() =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zmr-test-XXXXXX"));
        const QString home = CurrentHome()->path();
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
    void OnTestEnd(const ::testing::TestInfo&) override { CurrentHome().reset(); }
};

} // namespace

} // namespace testsupport

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
#ifdef ZMR_TEST_GUI
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    rtl::SetMainThread();
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::PerTestHome);
    return RUN_ALL_TESTS();
}

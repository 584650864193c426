#include "tests/support/TestEnvironment.h"

#include "platform/rtl/MainThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#ifdef ZMR_TEST_GUI
#include <QApplication>
#endif

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every test gets a fresh home with its XDG folders, removed after the test.
std::unique_ptr<QTemporaryDir> g_home;

class PerTestHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        g_home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zmr-test-XXXXXX"));
        testsupport::UseHome(g_home->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { g_home.reset(); }
};

} // namespace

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestHome);
    return RUN_ALL_TESTS();
}

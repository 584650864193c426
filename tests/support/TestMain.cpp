#include "tests/support/TestEnvironment.h"

#include "platform/rtl/MainThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#ifdef ZMR_TEST_GUI
#include <QApplication>
#endif

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// Every test gets a fresh home with its XDG folders, removed after the test.
std::unique_ptr<QTemporaryDir> g_home;

std::unique_ptr<QTemporaryDir> MakeHome()
{
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zmr-test-XXXXXX"));
    testsupport::UseHome(dir->path());
    return dir;
}

std::map<std::string, std::string> Environment()
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return variables;
}

// Sets back only what differs, so the variables nobody touched are never rewritten.
void RestoreEnvironment(const std::map<std::string, std::string>& before)
{
    for (const auto& [name, value] : Environment()) {
        if (!before.count(name)) ::unsetenv(name.c_str());
    }
    const std::map<std::string, std::string> now = Environment();
    for (const auto& [name, value] : before) {
        const auto found = now.find(name);
        if (found == now.end() || found->second != value) ::setenv(name.c_str(), value.c_str(), 1);
    }
}

// Many tests share one process, so each gets back what a process of its own would have had: a new
// home, and after it the environment and working folder as they were before it.
class PerTestHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        FEnvironment = Environment();
        FCurrent = QDir::currentPath();
        g_home = MakeHome();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QDir::setCurrent(FCurrent);
        RestoreEnvironment(FEnvironment);
        g_home.reset();
    }

    std::map<std::string, std::string> FEnvironment;
    QString FCurrent;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Outside any test (start-up, shut-down) the process has a temporary home of its own too.
    const std::unique_ptr<QTemporaryDir> processHome = MakeHome();
#ifdef ZMR_TEST_GUI
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    rtl::SetMainThread();
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestHome);
    return RUN_ALL_TESTS();
}

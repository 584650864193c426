#include "core/ExplorerNotifier.h"

#include "core/QuilLog.h"
#include "platform/rtl/MainThread.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr int kDebounceMs = 150;

// Serves the event loop and synchronised calls for the given time.
void Pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        rtl::CheckSynchronize(5);
    }
}

class TestNotifier : public TExplorerNotifier {
public:
    std::vector<std::pair<QString, std::uint32_t>> Folders;
    int Starts = 0;

protected:
    void StartWatching() override
    {
        ++Starts;
        for (const auto& [folder, filter] : Folders)
            AddFolderWatch(this, folder, filter);
    }
};

class ExplorerNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFolder = testsupport::TempPath(QStringLiteral("watched"));
        ASSERT_TRUE(QDir().mkpath(FFolder));
    }

    template <class Notifier> void Listen(Notifier& notifier)
    {
        notifier.SetDebounceInterval(kDebounceMs);
        notifier.OnFolderChanged = [this](TExplorerNotifier*) {
            ++FEvents;
            if (FFirstEventMs < 0) FFirstEventMs = FClock.elapsed();
        };
        FClock.start();
    }

    void Write(const QString& name, const QByteArray& bytes = "data")
    {
        QFile file(FFolder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString FFolder;
    int FEvents = 0;
    qint64 FFirstEventMs = -1;
    QElapsedTimer FClock;
};

TEST_F(ExplorerNotifierTest, BurstOfWritesRaisesOneEventAfterTheInterval)
{
    TExplorerNotifierGallery notifier(FFolder);
    Listen(notifier);
    notifier.SetActive(true);
    ASSERT_EQ(notifier.GetWatchCount(), 1);

    FClock.restart();
    for (int i = 0; i < 10; ++i)
        Write(QStringLiteral("file%1.txt").arg(i));
    Pump(kDebounceMs * 4);
    EXPECT_EQ(FEvents, 1);
    EXPECT_GE(FFirstEventMs, kDebounceMs - 20);

    // A later burst is heard again.
    Write(QStringLiteral("later.txt"));
    QDir(FFolder).mkdir(QStringLiteral("sub"));
    Pump(kDebounceMs * 4);
    EXPECT_EQ(FEvents, 2);
}

TEST_F(ExplorerNotifierTest, ActivatingTwiceStartsOnceAndDeactivatingStops)
{
    TestNotifier notifier;
    notifier.Folders = {{FFolder, ExplorerChange::FileName}};
    Listen(notifier);
    notifier.SetActive(true);
    notifier.SetActive(true);
    EXPECT_EQ(notifier.Starts, 1);
    EXPECT_EQ(notifier.GetWatchCount(), 1);

    notifier.SetActive(false);
    EXPECT_EQ(notifier.GetWatchCount(), 0);
    Write(QStringLiteral("unheard.txt"));
    Pump(kDebounceMs * 3);
    EXPECT_EQ(FEvents, 0);
}

TEST_F(ExplorerNotifierTest, FilterSelectsTheKindsOfChange)
{
    TestNotifier notifier;
    notifier.Folders = {{FFolder, ExplorerChange::Attributes}};
    Listen(notifier);
    notifier.SetActive(true);

    // Creating and writing a file changes no attributes.
    Write(QStringLiteral("plain.txt"));
    Pump(kDebounceMs * 3);
    EXPECT_EQ(FEvents, 0);

    ASSERT_EQ(::chmod(QFile::encodeName(FFolder + QStringLiteral("/plain.txt")).constData(), 0600), 0);
    Pump(kDebounceMs * 3);
    EXPECT_EQ(FEvents, 1);
}

TEST_F(ExplorerNotifierTest, FileNameFilterIgnoresNewFolders)
{
    TestNotifier notifier;
    notifier.Folders = {{FFolder, ExplorerChange::FileName}};
    Listen(notifier);
    notifier.SetActive(true);

    ASSERT_TRUE(QDir(FFolder).mkdir(QStringLiteral("folder")));
    Pump(kDebounceMs * 3);
    EXPECT_EQ(FEvents, 0);

    Write(QStringLiteral("named.txt"));
    Pump(kDebounceMs * 3);
    EXPECT_EQ(FEvents, 1);
}

TEST_F(ExplorerNotifierTest, MissingFolderIsSkippedSilentlyAndRefusedFolderIsLogged)
{
    const int logCount = GlobalLog->GetCount();
    TestNotifier notifier;
    // No change kind at all: the system refuses the watch.
    notifier.Folders = {{FFolder + QStringLiteral("/missing"), ExplorerChange::FileName},
                        {FFolder, 0},
                        {FFolder, ExplorerChange::FileName}};
    Listen(notifier);
    notifier.SetActive(true);
    EXPECT_EQ(notifier.GetWatchCount(), 1);

    ASSERT_EQ(GlobalLog->GetCount(), logCount + 1);
    EXPECT_EQ(GlobalLog->GetCategory(logCount), 1008);
    EXPECT_EQ(GlobalLog->GetMessageType(logCount), 4);
    EXPECT_TRUE(GlobalLog->GetShortText(logCount).endsWith(QStringLiteral(" (22)")))
        << GlobalLog->GetShortText(logCount).toStdString();

    // The remaining watch still works.
    Write(QStringLiteral("seen.txt"));
    Pump(kDebounceMs * 3);
    EXPECT_EQ(FEvents, 1);
}

TEST_F(ExplorerNotifierTest, RemovedFolderEndsOnlyItsOwnWatch)
{
    const QString other = testsupport::TempPath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    TestNotifier notifier;
    notifier.Folders = {{other, ExplorerChange::FileName}, {FFolder, ExplorerChange::FileName}};
    Listen(notifier);
    notifier.SetActive(true);
    ASSERT_EQ(notifier.GetWatchCount(), 2);

    ASSERT_TRUE(QDir(other).removeRecursively());
    Pump(kDebounceMs * 3);
    FEvents = 0;
    Write(QStringLiteral("still.txt"));
    Pump(kDebounceMs * 3);
    EXPECT_EQ(FEvents, 1);
}

TEST_F(ExplorerNotifierTest, DestroyingWhileAChangeWaitsIsSafe)
{
    for (int round = 0; round < 5; ++round) {
        auto notifier = std::make_unique<TExplorerNotifierGallery>(FFolder);
        Listen(*notifier);
        notifier->SetActive(true);
        Write(QStringLiteral("race%1.txt").arg(round));
        Pump(round * 3);
        notifier.reset();
    }
    Pump(kDebounceMs * 2);
    EXPECT_EQ(FEvents, 0);
}

TEST_F(ExplorerNotifierTest, PackageNotifierWatchesTheUserPackageFolderForAttributes)
{
    SetUserPackageFolderSource([this] { return FFolder; });
    {
        TExplorerNotifierPackages notifier;
        Listen(notifier);
        notifier.SetActive(true);
        EXPECT_GE(notifier.GetWatchCount(), 1);

        Write(QStringLiteral("Package.xml"));
        Pump(kDebounceMs * 3);
        EXPECT_EQ(FEvents, 0);
        ASSERT_EQ(::chmod(QFile::encodeName(FFolder + QStringLiteral("/Package.xml")).constData(), 0600), 0);
        Pump(kDebounceMs * 3);
        EXPECT_EQ(FEvents, 1);
    }
    SetUserPackageFolderSource(nullptr);
}

} // namespace

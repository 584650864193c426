#include "core/QuilLog.h"
#include "core/QuilException.h"

#include "platform/msxml/Document.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UiPort.h"
#include "tests/support/XmlLint.h"
#include "tests/support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Serves the GUI thread's queue until pred holds or the time is up.
bool ServeUntil(const std::function<bool()>& pred, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs) return false;
        rtl::CheckSynchronize(5);
    }
    return true;
}

void ServeBriefly(int ms = 100)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        rtl::CheckSynchronize(5);
}

struct Delivered {
    QString shortText, longText;
    std::int32_t id, instanceId, threadId, messageType, category;
    double dateTime;
    bool onMainThread;
};

struct QuilLogRecordingSink : com::Object<ILogEvents> {
    void OnMessage(const QString& shortText, const QString& longText, std::int32_t id,
                   std::int32_t instanceId, std::int32_t threadId, std::int32_t messageType,
                   std::int32_t category, double dateTime) override
    {
        std::lock_guard lock(mutex);
        got.push_back({shortText, longText, id, instanceId, threadId, messageType, category, dateTime,
                       rtl::IsMainThread()});
        if (throwOn == shortText) throw EQuilException(QStringLiteral("sink broke"));
    }
    size_t Count()
    {
        std::lock_guard lock(mutex);
        return got.size();
    }
    std::mutex mutex;
    std::vector<Delivered> got;
    QString throwOn;
};

std::uint32_t Connect(ILog* log, ILogEvents* sink)
{
    com::Ptr<IConnectionPointContainer> container = com::Query<IConnectionPointContainer>(log);
    com::Ptr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IID_OF(ILogEvents), point), S_OK);
    std::uint32_t cookie = 0;
    EXPECT_EQ(point->Advise(sink, cookie), S_OK);
    return cookie;
}

void Disconnect(ILog* log, std::uint32_t cookie)
{
    com::Ptr<IConnectionPoint> point;
    com::Query<IConnectionPointContainer>(log)->FindConnectionPoint(IID_OF(ILogEvents), point);
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
}

double NowDays()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QDate(1899, 12, 30).daysTo(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

// Each test gets a fresh log and a scripted UI port that records the dialogs.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        while (rtl::CheckSynchronize(0)) {
        }
        port = new rtl::ScriptedUiPort;
        oldPort = rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(port));
        log = com::Ptr<ILog>(new TLog);
        file = log->GetLogFile();
        fileName = testsupport::TempPath(QStringLiteral("logs/log.xml"));
        file->SetFileName(fileName);
    }
    void TearDown() override
    {
        file = nullptr;
        log = nullptr;
        while (rtl::CheckSynchronize(0)) {
        }
        rtl::SetUiPort(std::move(oldPort));
    }

    void Add(const QString& text, std::int32_t type = 1, bool dialog = false)
    {
        log->AddMessage(text, text + QStringLiteral(" details"), 1005, type, 0, dialog);
    }

    std::vector<QString> DialogTexts() const
    {
        std::vector<QString> texts;
        for (const auto& r : port->Asked())
            texts.push_back(r.text);
        return texts;
    }

    // The Message elements of a saved log file, after xmllint has accepted the file.
    std::vector<msxml::Node> SavedMessages(msxml::Document& doc, const QString& path)
    {
        const auto lint = testsupport::XmlLint(path);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        EXPECT_TRUE(doc.Load(path)) << doc.ParseError().toStdString();
        EXPECT_EQ(doc.DocumentElement().NodeName(), QStringLiteral("messages"));
        return doc.DocumentElement().ChildNodes();
    }

    std::vector<QString> SavedShortTexts(const QString& path)
    {
        msxml::Document doc;
        std::vector<QString> texts;
        for (const msxml::Node& m : SavedMessages(doc, path))
            texts.push_back(m.FirstChild().Text());
        return texts;
    }

    rtl::ScriptedUiPort* port = nullptr;
    std::unique_ptr<rtl::UiPort> oldPort;
    com::Ptr<ILog> log;
    com::Ptr<ILogFile> file;
    QString fileName;
};

} // namespace

TEST_F(LogTest, FirstMessageIsNumberOneAndKeepsItsFields)
{
    const double before = NowDays();
    log->AddMessage(QStringLiteral("short"), QStringLiteral("long"), 1005, 3, 7, false);
    log->AddMessage(QStringLiteral("second"), QString(), 0, 1, 0, false);
    ASSERT_EQ(log->GetCount(), 2);
    EXPECT_EQ(log->GetMessageID(0), 1);
    EXPECT_EQ(log->GetMessageID(1), 2);
    EXPECT_EQ(log->GetShortText(0), QStringLiteral("short"));
    EXPECT_EQ(log->GetLongText(0), QStringLiteral("long"));
    EXPECT_EQ(log->GetCategory(0), 1005);
    EXPECT_EQ(log->GetMessageType(0), 3);
    EXPECT_EQ(log->GetInstanceID(0), 7);
    EXPECT_EQ(log->GetThreadID(0), static_cast<std::int32_t>(::gettid()));
    EXPECT_GE(log->GetDateTime(0), before - 1e-6);
    EXPECT_LE(log->GetDateTime(0), NowDays() + 1e-6);
    log->Clear();
    EXPECT_EQ(log->GetCount(), 0);
    Add(QStringLiteral("after clear"));
    EXPECT_EQ(log->GetMessageID(0), 3);
}

TEST_F(LogTest, InstanceIdsCountFromOne)
{
    EXPECT_EQ(log->NewInstanceID(), 1);
    EXPECT_EQ(log->TakeInstanceID(), 1);
    EXPECT_EQ(log->NewInstanceID(), 3);
    EXPECT_EQ(log->TakeInstanceID(), 3);
}

TEST_F(LogTest, MessageTypeNames)
{
    const char* fileNames[] = {"None",  "Information", "Hint",          "Warning",
                               "Error", "Fatal Error", "Internal Error"};
    const char* logNames[] = {"", "Information", "", "Warning", "Error", "", "Internal Error"};
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(LogMessageTypeName(type), QString::fromLatin1(fileNames[type]));
        EXPECT_EQ(log->GetMessageTypeName(type), QString::fromLatin1(logNames[type]));
    }
    for (int type : {-1, 7, 9}) {
        EXPECT_EQ(LogMessageTypeName(type), QString());
        EXPECT_EQ(log->GetMessageTypeName(type), QString());
    }
}

TEST_F(LogTest, GetterOutsideTheListAnswersDefaultsAndReportsTheIndexError)
{
    Add(QStringLiteral("only"));
    EXPECT_EQ(log->GetShortText(5), QString());
    EXPECT_EQ(log->GetLongText(-1), QString());
    EXPECT_EQ(log->GetCategory(5), -1);
    EXPECT_EQ(log->GetMessageID(5), 0);
    EXPECT_EQ(log->GetDateTime(5), 0.0);
    ASSERT_TRUE(ServeUntil([&] { return port->Asked().size() == 5; }));
    const auto asked = port->Asked();
    EXPECT_EQ(asked[0].text, QStringLiteral("Error - List index out of bounds (5)"));
    EXPECT_EQ(asked[1].text, QStringLiteral("Error - List index out of bounds (-1)"));
    EXPECT_EQ(asked[0].type, rtl::MsgDlgType::Error);
    EXPECT_EQ(asked[0].buttons, rtl::mbOK);
}

TEST_F(LogTest, ViewersGetEveryMessageInOrderOnTheGuiThread)
{
    com::Ptr<QuilLogRecordingSink> first(new QuilLogRecordingSink), second(new QuilLogRecordingSink);
    const std::uint32_t firstCookie = Connect(log.get(), first.get());
    Connect(log.get(), second.get());
    std::int32_t workerId = 0;
    std::thread worker([&] {
        workerId = static_cast<std::int32_t>(::gettid());
        log->AddMessage(QStringLiteral("one"), QStringLiteral("l1"), 1004, 4, 9, false);
        log->AddMessage(QStringLiteral("two"), QString(), 1005, 9, 0, false);
        log->AddMessage(QStringLiteral("three"), QString(), 0, 0, 0, false);
    });
    worker.join();
    ASSERT_TRUE(ServeUntil([&] { return first->Count() == 3 && second->Count() == 3; }));
    for (QuilLogRecordingSink* sink : {first.get(), second.get()}) {
        EXPECT_EQ(sink->got[0].shortText, QStringLiteral("one"));
        EXPECT_EQ(sink->got[1].shortText, QStringLiteral("two"));
        EXPECT_EQ(sink->got[2].shortText, QStringLiteral("three"));
        for (const Delivered& d : sink->got)
            EXPECT_TRUE(d.onMainThread);
    }
    const Delivered& d = first->got[0];
    EXPECT_EQ(d.longText, QStringLiteral("l1"));
    EXPECT_EQ(d.id, 1);
    EXPECT_EQ(d.instanceId, 9);
    EXPECT_EQ(d.threadId, workerId);
    EXPECT_EQ(d.messageType, 4);
    EXPECT_EQ(d.category, 1004);
    EXPECT_EQ(d.dateTime, log->GetDateTime(0));
    // A type outside the table is kept and delivered as it is.
    EXPECT_EQ(first->got[1].messageType, 9);
    EXPECT_EQ(log->GetMessageType(1), 9);

    Disconnect(log.get(), firstCookie);
    Add(QStringLiteral("four"));
    ASSERT_TRUE(ServeUntil([&] { return second->Count() == 4; }));
    EXPECT_EQ(first->Count(), 3u);
    EXPECT_TRUE(port->Asked().empty());
}

TEST_F(LogTest, FlaggedMessageIsShownWithoutIconEvenWithNoViewer)
{
    Add(QStringLiteral("quiet"));
    Add(QStringLiteral("look at me"), 4, true);
    ASSERT_TRUE(ServeUntil([&] { return !port->Asked().empty(); }));
    ServeBriefly();
    const auto asked = port->Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("look at me"));
    EXPECT_EQ(asked[0].type, rtl::MsgDlgType::Custom);
    EXPECT_EQ(asked[0].buttons, rtl::mbOK);
}

TEST_F(LogTest, FailingViewerIsReportedAndLaterMessagesStillArrive)
{
    com::Ptr<QuilLogRecordingSink> sink(new QuilLogRecordingSink);
    sink->throwOn = QStringLiteral("bad");
    Connect(log.get(), sink.get());
    Add(QStringLiteral("bad"), 1, true);
    Add(QStringLiteral("good"));
    ASSERT_TRUE(ServeUntil([&] { return sink->Count() == 2; }));
    ServeBriefly();
    // The failure skips the dialog of the failed message.
    EXPECT_EQ(DialogTexts(), std::vector<QString>{QStringLiteral("Error - sink broke")});
}

TEST_F(LogTest, ReleasingTheLogDropsWhatIsQueuedWithoutWaitingForTheGuiThread)
{
    com::Ptr<QuilLogRecordingSink> sink(new QuilLogRecordingSink);
    Connect(log.get(), sink.get());
    for (int i = 0; i < 20; ++i)
        Add(QStringLiteral("pending %1").arg(i), 1, true);
    // Give the send thread time to queue a delivery the GUI thread never serves.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    file = nullptr;
    log = nullptr; // must return although the GUI thread serves nothing
    ServeBriefly();
    EXPECT_EQ(sink->Count(), 0u);
    EXPECT_TRUE(port->Asked().empty());
}

TEST_F(LogTest, NumbersStayUniqueWhenThreadsLogAtOnce)
{
    com::Ptr<QuilLogRecordingSink> sink(new QuilLogRecordingSink);
    Connect(log.get(), sink.get());
    file->SetActive(true);
    constexpr int kThreads = 8, kEach = 250, kTotal = kThreads * kEach;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                log->AddMessage(QStringLiteral("t%1 m%2").arg(t).arg(i), QString(), t, 1, t, false);
        });
    for (auto& t : threads)
        t.join();
    ASSERT_EQ(log->GetCount(), kTotal);

    std::set<std::int32_t> ids;
    std::vector<std::int32_t> lastOfThread(kThreads, 0);
    for (int i = 0; i < kTotal; ++i) {
        const std::int32_t id = log->GetMessageID(i);
        ids.insert(id);
        // One thread's messages are numbered in the order it added them.
        const int t = log->GetCategory(i);
        EXPECT_GT(id, lastOfThread[t]);
        lastOfThread[t] = id;
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kTotal));
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), kTotal);

    ASSERT_TRUE(ServeUntil([&] { return sink->Count() == kTotal; }));
    std::set<std::int32_t> deliveredIds;
    for (const Delivered& d : sink->got)
        deliveredIds.insert(d.id);
    EXPECT_EQ(deliveredIds, ids);

    file->SetActive(false);
    msxml::Document doc;
    std::set<QString> fileIds;
    for (const msxml::Node& m : SavedMessages(doc, fileName))
        fileIds.insert(m.GetAttribute(QStringLiteral("ID")));
    EXPECT_EQ(fileIds.size(), static_cast<size_t>(kTotal));
}

TEST_F(LogTest, FileHasOneMessageElementPerMessage)
{
    EXPECT_EQ(file->GetFileName(), fileName);
    EXPECT_TRUE(file->GetOverwrite());
    EXPECT_FALSE(file->GetActive());
    file->SetActive(true);
    EXPECT_TRUE(file->GetActive());
    log->AddMessage(QStringLiteral("a <tricky> & \"text\""), QStringLiteral("line 1\r\nline 2"), 1006, 2, 4,
                    false);
    log->AddMessage(QStringLiteral("odd type"), QString(), 0, 9, 0, false);
    log->AddMessage(QStringLiteral("control \x01 char"), QString(), 0, 6, 0, false);
    EXPECT_FALSE(QFile::exists(fileName)) << "the file is written only when switched off";
    file->SetActive(false);

    ASSERT_TRUE(QFile::exists(fileName));
    QFile raw(fileName);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    msxml::Document doc;
    const auto messages = SavedMessages(doc, fileName);
    ASSERT_EQ(messages.size(), 3u);
    const msxml::Node& m = messages[0];
    EXPECT_EQ(m.NodeName(), QStringLiteral("Message"));
    EXPECT_EQ(m.GetAttribute(QStringLiteral("ID")), QStringLiteral("1"));
    const QString names[] = {QStringLiteral("ShortText"),  QStringLiteral("LongText"),
                             QStringLiteral("Category"),   QStringLiteral("ThreadID"),
                             QStringLiteral("InstanceID"), QStringLiteral("Date"),
                             QStringLiteral("Time"),       QStringLiteral("MessageType")};
    const auto children = m.ChildNodes();
    ASSERT_EQ(children.size(), std::size(names));
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i].NodeName(), names[i]);
    EXPECT_EQ(children[0].Text(), QStringLiteral("a <tricky> & \"text\""));
    EXPECT_EQ(children[1].Text(), QStringLiteral("line 1\r\nline 2"));
    EXPECT_EQ(children[2].Text(), QStringLiteral("1006"));
    EXPECT_EQ(children[3].Text(), QString::number(::gettid()));
    EXPECT_EQ(children[4].Text(), QStringLiteral("4"));
    EXPECT_EQ(children[5].Text(), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_FALSE(children[6].Text().isEmpty());
    EXPECT_EQ(children[7].Text(), QStringLiteral("Hint"));
    EXPECT_EQ(messages[1].LastChild().Text(), QString());
    EXPECT_EQ(messages[2].LastChild().Text(), QStringLiteral("Internal Error"));
}

TEST_F(LogTest, NothingReachesTheFileWhileItIsSwitchedOff)
{
    Add(QStringLiteral("before"));
    file->SetActive(true);
    Add(QStringLiteral("during"));
    file->SetActive(false);
    Add(QStringLiteral("after"));
    EXPECT_EQ(SavedShortTexts(fileName), std::vector<QString>{QStringLiteral("during")});
}

TEST_F(LogTest, OverwriteKeepsOnlyTheMessagesOfTheLastActivation)
{
    file->SetActive(true);
    Add(QStringLiteral("first run"));
    file->SetActive(false);
    file->SetActive(true);
    Add(QStringLiteral("second run"));
    file->SetActive(false);
    EXPECT_EQ(SavedShortTexts(fileName), std::vector<QString>{QStringLiteral("second run")});
}

TEST_F(LogTest, AppendModeAddsToTheExistingFile)
{
    file->SetActive(true);
    Add(QStringLiteral("old 1"));
    Add(QStringLiteral("old 2"));
    file->SetActive(false);

    com::Ptr<ILog> nextRun(new TLog);
    com::Ptr<ILogFile> nextFile = nextRun->GetLogFile();
    nextFile->SetFileName(fileName);
    nextFile->SetOverwrite(false);
    nextFile->SetActive(true);
    nextRun->AddMessage(QStringLiteral("new"), QString(), 0, 1, 0, false);
    nextFile->SetActive(false);
    EXPECT_EQ(
        SavedShortTexts(fileName),
        (std::vector<QString>{QStringLiteral("old 1"), QStringLiteral("old 2"), QStringLiteral("new")}));

    // A missing or broken file in append mode is no error: the file starts afresh.
    const QString broken = testsupport::TempPath(QStringLiteral("logs/broken.xml"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<messages><Message");
    f.close();
    nextFile->SetFileName(broken);
    nextFile->SetActive(true);
    nextRun->AddMessage(QStringLiteral("fresh"), QString(), 0, 1, 0, false);
    nextFile->SetActive(false);
    EXPECT_EQ(SavedShortTexts(broken), std::vector<QString>{QStringLiteral("fresh")});
    EXPECT_TRUE(port->Asked().empty());
}

TEST_F(LogTest, NewNameWhileSwitchedOnSavesTheOldFileAndGoesOnInTheNew)
{
    const QString second = testsupport::TempPath(QStringLiteral("logs/second.xml"));
    file->SetActive(true);
    Add(QStringLiteral("A"));
    file->SetFileName(second);
    EXPECT_EQ(file->GetFileName(), second);
    EXPECT_EQ(SavedShortTexts(fileName), std::vector<QString>{QStringLiteral("A")});
    Add(QStringLiteral("B"));
    file->SetActive(false);
    EXPECT_EQ(SavedShortTexts(second), std::vector<QString>{QStringLiteral("B")});
}

TEST_F(LogTest, ReleasingTheLogSavesAnActiveFile)
{
    file->SetActive(true);
    Add(QStringLiteral("last words"));
    file = nullptr;
    log = nullptr;
    EXPECT_EQ(SavedShortTexts(fileName), std::vector<QString>{QStringLiteral("last words")});
}

TEST_F(LogTest, FailedSaveIsReportedAndNoMessageIsLost)
{
    // The file name is taken by a folder: the save cannot replace it.
    QDir().mkpath(fileName);
    file->SetActive(true);
    Add(QStringLiteral("A"));
    file->SetActive(false);
    ASSERT_TRUE(ServeUntil([&] { return !port->Asked().empty(); }));
    EXPECT_TRUE(port->Asked()[0].text.startsWith(QStringLiteral("Error - Cannot save")))
        << port->Asked()[0].text.toStdString();
    EXPECT_EQ(port->Asked()[0].type, rtl::MsgDlgType::Error);
    ASSERT_TRUE(QDir(fileName).removeRecursively());

    // Switched on again, the file still holds A: nothing was dropped by the failure.
    file->SetActive(true);
    Add(QStringLiteral("B"));
    file->SetActive(false);
    EXPECT_EQ(SavedShortTexts(fileName), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));

    // A new name after a failed save takes the unsaved messages with it.
    QDir().mkpath(fileName + QStringLiteral(".blocked"));
    file->SetFileName(fileName + QStringLiteral(".blocked"));
    file->SetActive(true);
    Add(QStringLiteral("C"));
    file->SetActive(false);
    const QString rescue = testsupport::TempPath(QStringLiteral("logs/rescue.xml"));
    file->SetFileName(rescue);
    EXPECT_EQ(file->GetFileName(), rescue);
    file->SetActive(true);
    file->SetActive(false);
    EXPECT_EQ(SavedShortTexts(rescue), std::vector<QString>{QStringLiteral("C")});
}

TEST(GlobalLog, OneLogServesTheWholeProcess)
{
    ASSERT_NE(GlobalLog.get(), nullptr);
    EXPECT_EQ(GlobalLog.get(), GlobalLog.get());
    com::Ptr<ILog> held = GlobalLog;
    EXPECT_EQ(held.get(), GlobalLog.get());
    com::Ptr<IConnectionPoint> point;
    EXPECT_EQ(com::Query<IConnectionPointContainer>(held)->FindConnectionPoint(IID_OF(ILogEvents), point),
              S_OK);
    const std::int32_t before = GlobalLog->GetCount();
    GlobalLog->AddMessage(QStringLiteral("hello"), QString(), 0, 1, 0, false);
    EXPECT_EQ(GlobalLog->GetCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(before), QStringLiteral("hello"));
}

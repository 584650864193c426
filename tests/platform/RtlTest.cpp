#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UiPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

TEST(CodePage, RoundTripsWindows1252AndReplacesTheRest)
{
    const QString text = QStringLiteral("a\u20AC\u00DF\u017D\u4E2D");
    const QByteArray ansi = rtl::ToAnsi(text);
    EXPECT_EQ(ansi, QByteArray("a\x80\xDF\x8E?"));
    EXPECT_EQ(rtl::FromAnsi(ansi), QStringLiteral("a\u20AC\u00DF\u017D?"));
}

TEST(CodePage, UpperCasesOnlyAToZ)
{
    EXPECT_EQ(rtl::AnsiAsciiUpper(QStringLiteral("stra\u00DFe \u00e9t\u00e9")), QStringLiteral("STRA\u00DFE \u00e9T\u00e9"));
    EXPECT_EQ(rtl::AnsiAsciiUpper(QString()), QString());
}

TEST(Exception, ListErrorText)
{
    EXPECT_STREQ(rtl::EListError::IndexOutOfBounds(7).what(), "List index out of bounds (7)");
    EXPECT_EQ(rtl::EIntfCastError().Message(), QStringLiteral("Interface not supported"));
}

TEST(MainThread, WorkerCallsRunOnMainThreadAndRethrow)
{
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> workerDone{false};
    std::atomic<bool> caught{false};
    std::thread worker([&] {
        rtl::Synchronize([&] { ranOnMain = rtl::IsMainThread(); });
        try {
            rtl::Synchronize([] { throw rtl::EConvertError(QStringLiteral("bad")); });
        } catch (const rtl::EConvertError& e) {
            caught = e.Message() == QStringLiteral("bad");
        }
        workerDone = true;
    });
    rtl::WaitServing([&] { return workerDone.load(); }, 5);
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(caught);
}

// A worker that still waits for the main thread must not keep the program from ending.
TEST(MainThread, ProgramEndsWhileAWorkerWaitsForTheMainThread)
{
    EXPECT_EXIT(
        {
            rtl::SetMainThread();
            // The call the worker waits for ends the program.
            std::thread([] { rtl::Synchronize([] { std::exit(0); }); }).detach();
            for (;;)
                rtl::CheckSynchronize(1000);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(UiPort, ScriptedAnswersThenDefaults)
{
    rtl::ScriptedUiPort port;
    port.PushAnswer(rtl::mrNo);
    EXPECT_EQ(port.MessageDlg({QStringLiteral("q"), rtl::MsgDlgType::Confirmation, rtl::mbYes | rtl::mbNo, 0}),
              rtl::mrNo);
    EXPECT_EQ(port.MessageDlg({QStringLiteral("q"), rtl::MsgDlgType::Confirmation, rtl::mbYes | rtl::mbNo, 0}),
              rtl::mrYes);
    EXPECT_EQ(port.MessageDlg({QStringLiteral("e"), rtl::MsgDlgType::Error, rtl::mbOK, 0}), rtl::mrOk);
    ASSERT_EQ(port.Asked().size(), 3u);
    EXPECT_EQ(port.Asked()[2].text, QStringLiteral("e"));
}

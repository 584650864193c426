#include "core/QuilException.h"
#include "core/QuilExceptionHandler.h"
#include "core/QuilLog.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UiPort.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

void ServeFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        rtl::CheckSynchronize(5);
}

struct LogEntry {
    QString shortText, longText;
    int category, type, instanceId;
};

struct Dialog {
    QString text;
    rtl::MsgDlgType type;
};

// Records each dialog and whether the GUI thread showed it.
class RecordingPort : public rtl::ScriptedUiPort {
public:
    int MessageDlg(const rtl::MessageRequest& request) override
    {
        if (!rtl::IsMainThread()) offMainThread = true;
        return ScriptedUiPort::MessageDlg(request);
    }
    std::atomic<bool> offMainThread{false};
};

class ExceptionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        while (rtl::CheckSynchronize(0)) {
        }
        port = new RecordingPort;
        oldPort = rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(port));
        logCount = GlobalLog->GetCount();
    }
    void TearDown() override
    {
        while (rtl::CheckSynchronize(0)) {
        }
        EXPECT_FALSE(port->offMainThread);
        rtl::SetUiPort(std::move(oldPort));
    }

    std::vector<LogEntry> NewLogEntries() const
    {
        std::vector<LogEntry> entries;
        for (int i = logCount; i < GlobalLog->GetCount(); ++i)
            entries.push_back({GlobalLog->GetShortText(i), GlobalLog->GetLongText(i),
                               GlobalLog->GetCategory(i), GlobalLog->GetMessageType(i),
                               GlobalLog->GetInstanceID(i)});
        return entries;
    }

    std::vector<Dialog> ShownDialogs()
    {
        ServeFor(50);
        std::vector<Dialog> dialogs;
        for (const auto& r : port->Asked()) {
            EXPECT_EQ(r.buttons, rtl::mbOK);
            dialogs.push_back({r.text, r.type});
        }
        return dialogs;
    }

    RecordingPort* port = nullptr;
    std::unique_ptr<rtl::UiPort> oldPort;
    int logCount = 0;
};

struct Case {
    const char* name;
    std::function<std::unique_ptr<std::exception>()> make;
    LogEntry logged;
    std::optional<Dialog> shown;
};

template <class E> std::function<std::unique_ptr<std::exception>()> Make(E e)
{
    return [e] { return std::make_unique<E>(e); };
}

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST_F(ExceptionHandlerTest, EachExceptionIsLoggedAndShownByItsLevel)
{
    const Case cases[] = {
        {"own exception from a text",
         Make(EQuilException(S("boom"))),
         {S("boom"), S(""), 1000, 4, 0},
         Dialog{S("Error - boom"), rtl::MsgDlgType::Error}},
        {"internal with details",
         Make(EQuilInternalException(S("bad state"), S("more info"), 1001, 5)),
         {S("bad state"), S("more info"), 1001, 6, 5},
         Dialog{S("Internal Error - bad state\r\nmore info"), rtl::MsgDlgType::Error}},
        {"internal from a code",
         Make(EQuilException::CreateCode(S("torn"), 1021, 0)),
         {S("torn"), S(""), 1021, 6, 0},
         Dialog{S("Internal Error - torn"), rtl::MsgDlgType::Error}},
        {"fatal",
         Make(EQuilException::CreateDetailed(S("dead"), S(""), 1020, 5, 0)),
         {S("dead"), S(""), 1020, 5, 0},
         Dialog{S("Fatal Error - dead"), rtl::MsgDlgType::Error}},
        {"numbered",
         Make(EQuilException::CreateNumbered(S("n"), 1047, 12)),
         {S("n"), S(""), 1047, 4, 12},
         Dialog{S("Error - n"), rtl::MsgDlgType::Error}},
        {"warning",
         Make(EQuilException::CreateDetailed(S("careful"), S("d"), 7, 3, 0)),
         {S("careful"), S("d"), 7, 3, 0},
         Dialog{S("Error - careful\r\nd"), rtl::MsgDlgType::Warning}},
        {"hint",
         Make(EQuilException::CreateDetailed(S("hint"), S(""), 7, 2, 0)),
         {S("hint"), S(""), 7, 2, 0},
         Dialog{S("Error - hint"), rtl::MsgDlgType::Warning}},
        {"information",
         Make(EQuilException::CreateDetailed(S("fyi"), S(""), 7, 1, 0)),
         {S("fyi"), S(""), 7, 1, 0},
         Dialog{S("Error - fyi"), rtl::MsgDlgType::Information}},
        {"level 0 has no icon",
         Make(EQuilException::CreateDetailed(S("plain"), S(""), 7, 0, 0)),
         {S("plain"), S(""), 7, 0, 0},
         Dialog{S("Error - plain"), rtl::MsgDlgType::Custom}},
        {"level 7 is logged, not shown",
         Make(EQuilException::CreateDetailed(S("seven"), S(""), 7, 7, 0)),
         {S("seven"), S(""), 7, 7, 0},
         std::nullopt},
        {"foreign exception",
         Make(std::runtime_error("foreign trouble")),
         {S("foreign trouble"), S(""), 0, 4, 0},
         Dialog{S("Error - foreign trouble"), rtl::MsgDlgType::Error}},
        {"platform exception",
         Make(rtl::EListError::IndexOutOfBounds(3)),
         {S("List index out of bounds (3)"), S(""), 0, 4, 0},
         Dialog{S("Error - List index out of bounds (3)"), rtl::MsgDlgType::Error}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port->ClearAsked();
        logCount = GlobalLog->GetCount();
        auto e = c.make();
        GlobalExceptionHandler.HandleException(nullptr, *e);

        const auto entries = NewLogEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].shortText, c.logged.shortText);
        EXPECT_EQ(entries[0].longText, c.logged.longText);
        EXPECT_EQ(entries[0].category, c.logged.category);
        EXPECT_EQ(entries[0].type, c.logged.type);
        EXPECT_EQ(entries[0].instanceId, c.logged.instanceId);

        const auto dialogs = ShownDialogs();
        if (!c.shown) {
            EXPECT_TRUE(dialogs.empty());
            continue;
        }
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].text, c.shown->text);
        EXPECT_EQ(dialogs[0].type, c.shown->type);
    }
}

TEST_F(ExceptionHandlerTest, AbortIsIgnored)
{
    rtl::EAbort abort;
    GlobalExceptionHandler.HandleException(nullptr, abort);
    EXPECT_TRUE(NewLogEntries().empty());
    EXPECT_TRUE(ShownDialogs().empty());
}

TEST_F(ExceptionHandlerTest, TheShownTextBecomesTheExceptionsMessage)
{
    EQuilInternalException e(S("bad"), S("why"));
    GlobalExceptionHandler.HandleException(nullptr, e);
    EXPECT_EQ(e.Message(), S("Internal Error - bad\r\nwhy"));
    EXPECT_EQ(e.ErrorText, S("bad"));
}

TEST_F(ExceptionHandlerTest, LogKeepsWideTextWhileTheDialogShowsTheCodePage)
{
    EQuilException e(S("Größe ✓ €"));
    GlobalExceptionHandler.HandleException(nullptr, e);
    ASSERT_EQ(NewLogEntries().size(), 1u);
    EXPECT_EQ(NewLogEntries()[0].shortText, S("Größe ✓ €"));
    const auto dialogs = ShownDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, S("Error - Größe ? €"));
}

TEST_F(ExceptionHandlerTest, WorkerThreadsNeverWaitForTheUser)
{
    // The GUI thread serves nothing until the worker is done: a handler that waited would hang here.
    auto done = std::async(std::launch::async, [] {
        EQuilException first(S("first"));
        std::runtime_error second("second");
        GlobalExceptionHandler.HandleException(nullptr, first);
        GlobalExceptionHandler.HandleException(nullptr, second);
    });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(NewLogEntries().size(), 2u);
    const auto dialogs = ShownDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].text, S("Error - first"));
    EXPECT_EQ(dialogs[1].text, S("Error - second"));
}

TEST(DescribeException, TakesTheFieldsOfTheProgramsExceptionsOnly)
{
    const auto own =
        TQuilExceptionHandler::DescribeException(EQuilException::CreateDetailed(S("t"), S("d"), 1012, 5, 3));
    EXPECT_EQ(own.Text, S("t"));
    EXPECT_EQ(own.Details, S("d"));
    EXPECT_EQ(own.Code, 1012);
    EXPECT_EQ(own.Level, 5);
    EXPECT_EQ(own.InstanceID, 3);
    const auto foreign = TQuilExceptionHandler::DescribeException(std::logic_error("Zürich"));
    EXPECT_EQ(foreign.Text, S("Zürich"));
    EXPECT_EQ(foreign.Code, 0);
    EXPECT_EQ(foreign.Level, 4);
}

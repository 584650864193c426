#include "scripting/ThreadSaveDialogs.h"

#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Records which thread each dialog ran on and whether two ever overlapped.
class WatchingPort : public rtl::UiPort {
public:
    int MessageDlg(const rtl::MessageRequest& r) override
    {
        if (++open > 1) overlapped = true;
        mainThread = mainThread && rtl::IsMainThread();
        --open;
        return r.text == QStringLiteral("yes?") ? rtl::mrYes : rtl::mrNo;
    }
    std::atomic<int> open{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> mainThread{true};
};

} // namespace

TEST(ThreadSafeMessageDlg, WorkersAreAnsweredThroughTheMainThreadOneAtATime)
{
    auto* port = new WatchingPort;
    auto old = rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(port));
    std::atomic<int> finished{0};
    int r1 = 0, r2 = 0;
    std::thread a([&] {
        r1 = ThreadSafeMessageDlg(QStringLiteral("yes?"), rtl::MsgDlgType::Confirmation,
                                  rtl::mbYes | rtl::mbNo, 0);
        ++finished;
    });
    std::thread b([&] {
        r2 = ThreadSafeMessageDlg(QStringLiteral("no?"), rtl::MsgDlgType::Confirmation,
                                  rtl::mbYes | rtl::mbNo, 0);
        ++finished;
    });
    rtl::WaitServing([&] { return finished.load() == 2; }, 5);
    a.join();
    b.join();
    EXPECT_EQ(r1, rtl::mrYes);
    EXPECT_EQ(r2, rtl::mrNo);
    EXPECT_TRUE(port->mainThread);
    EXPECT_FALSE(port->overlapped);
    rtl::SetUiPort(std::move(old));
}

TEST(ThreadSafeMessageDlg, OnMainThreadShowsAtOnce)
{
    auto* port = new rtl::ScriptedUiPort;
    auto old = rtl::SetUiPort(std::unique_ptr<rtl::UiPort>(port));
    EXPECT_EQ(ThreadSafeMessageDlg(QStringLiteral("boom"), rtl::MsgDlgType::Error, rtl::mbOK, 0), rtl::mrOk);
    ASSERT_EQ(port->Asked().size(), 1u);
    EXPECT_EQ(port->Asked()[0].type, rtl::MsgDlgType::Error);
    rtl::SetUiPort(std::move(old));
}

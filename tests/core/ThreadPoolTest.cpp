#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "core/QuilThreadPool.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// Waits (serving synchronised calls) until the condition holds or a generous limit passes.
bool WaitFor(const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    rtl::WaitServing([&] { return done() || std::chrono::steady_clock::now() > limit; }, 5);
    return done();
}

class ThreadPoolTest : public ::testing::Test {
protected:
    void TearDown() override { SetQuilThreadErrorReporter(nullptr); }

    // Runs fn on the thread and waits until the thread is idle again.
    void RunAndWaitIdle(TQuilThread* thread, std::function<void()> fn)
    {
        const int idle = pool->GetIdleThreadCount();
        thread->RunMethod(std::move(fn));
        ASSERT_TRUE(WaitFor([&] { return pool->GetIdleThreadCount() == idle + 1; }));
    }

    std::unique_ptr<TQuilThreadPool> pool = std::make_unique<TQuilThreadPool>();
};

} // namespace

TEST_F(ThreadPoolTest, IdleThreadIsReusedAndRenamedAfterTheTakeCount)
{
    TQuilThread* first = pool->AcquireThread();
    EXPECT_EQ(first->GetName(), QByteArray("Thread 1"));
    std::thread::id ranOn;
    RunAndWaitIdle(first, [&] { ranOn = std::this_thread::get_id(); });
    EXPECT_NE(ranOn, std::this_thread::get_id());

    TQuilThread* second = pool->AcquireThread();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->GetName(), QByteArray("Thread 2"));
    std::thread::id ranAgainOn;
    RunAndWaitIdle(second, [&] { ranAgainOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranAgainOn, ranOn) << "the same worker runs the next job";
    EXPECT_EQ(pool->GetThreadCount(), 1);
}

TEST_F(ThreadPoolTest, ThreadsAreTakenFromTheFrontAndReturnToTheEnd)
{
    TQuilThread* a = pool->AcquireThread();
    TQuilThread* b = pool->AcquireThread();
    EXPECT_NE(a, b) << "no job finished: a second thread is made";
    RunAndWaitIdle(b, [] {});
    RunAndWaitIdle(a, [] {});
    EXPECT_EQ(pool->AcquireThread(), b);
    EXPECT_EQ(pool->AcquireThread(), a);
}

TEST_F(ThreadPoolTest, ThreadCountCountsTakenRunningAndIdleThreads)
{
    // The job holds the semaphore too: released on every way out of the test, it may still be
    // waking the job while the test's frame is gone, so it must outlive the frame.
    const auto release = std::make_shared<QSemaphore>();
    const std::unique_ptr<QSemaphore, void (*)(QSemaphore*)> releaseOnExit(
        release.get(), [](QSemaphore* s) { s->release(); });
    std::atomic<bool> running{false};
    pool->AcquireThread(); // taken, never started
    TQuilThread* busy = pool->AcquireThread();
    TQuilThread* idle = pool->AcquireThread();
    RunAndWaitIdle(idle, [] {});
    busy->RunMethod([&running, release] {
        running = true;
        release->acquire();
    });
    ASSERT_TRUE(WaitFor([&] { return running.load(); }));
    EXPECT_TRUE(busy->IsBusy());
    EXPECT_EQ(pool->GetThreadCount(), 3);
    EXPECT_EQ(pool->GetIdleThreadCount(), 1);
}

TEST_F(ThreadPoolTest, ActivateWithoutJobReturnsTheThreadToIdle)
{
    TQuilThread* thread = pool->AcquireThread();
    int runs = 0;
    RunAndWaitIdle(thread, [&] { ++runs; });
    ASSERT_EQ(pool->AcquireThread(), thread);
    thread->Activate(nullptr);
    ASSERT_TRUE(WaitFor([&] { return pool->GetIdleThreadCount() == 1; }));
    EXPECT_EQ(runs, 1) << "the previous job is not run again";
}

TEST_F(ThreadPoolTest, JobExceptionIsReportedAndTheWorkerSurvives)
{
    std::vector<QString> reported;
    std::atomic<int> reports{0};
    SetQuilThreadErrorReporter([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const EQuilException& e) {
            reported.push_back(e.ErrorText);
        }
        ++reports;
    });
    TQuilThread* thread = pool->AcquireThread();
    RunAndWaitIdle(thread, [] { throw EQuilException(QStringLiteral("commit failed")); });
    EXPECT_EQ(reports.load(), 1);
    EXPECT_EQ(reported, std::vector<QString>{QStringLiteral("commit failed")});

    ASSERT_EQ(pool->AcquireThread(), thread) << "the failed worker went back to the idle threads";
    bool ran = false;
    RunAndWaitIdle(thread, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(pool->GetThreadCount(), 1);
}

TEST_F(ThreadPoolTest, JobExceptionWithoutReporterReachesTheExceptionHandler)
{
    GlobalLog->Clear();
    TQuilThread* thread = pool->AcquireThread();
    RunAndWaitIdle(thread, [] { throw std::runtime_error("disk full"); });
    RunAndWaitIdle(pool->AcquireThread(), [] { throw rtl::EAbort(); });
    rtl::CheckSynchronize(0);
    ASSERT_EQ(GlobalLog->GetCount(), 1) << "the silent exception stays silent";
    EXPECT_EQ(GlobalLog->GetShortText(0), QStringLiteral("disk full"));
    EXPECT_EQ(GlobalLog->GetCategory(0), 0);
    EXPECT_EQ(GlobalLog->GetMessageType(0), 4);
}

TEST_F(ThreadPoolTest, JobCanCallTheGuiThreadWhileItWaits)
{
    ASSERT_TRUE(rtl::IsMainThread());
    std::thread::id calledOn;
    TQuilThread* thread = pool->AcquireThread();
    RunAndWaitIdle(thread, [&] { rtl::Synchronize([&] { calledOn = std::this_thread::get_id(); }); });
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(ThreadPoolTest, DestroyingThePoolWaitsForRunningJobs)
{
    std::atomic<bool> finished{false};
    std::atomic<bool> started{false};
    pool->AcquireThread(); // never started
    pool->AcquireThread()->RunMethod([&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The job still reaches the GUI thread while the pool ends.
        rtl::Synchronize([] {});
        finished = true;
    });
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    pool.reset();
    EXPECT_TRUE(finished.load());
}

TEST(GlobalThreadPool, RunsJobs)
{
    ASSERT_NE(GlobalThreadPool, nullptr);
    std::atomic<bool> ran{false};
    GlobalThreadPool->AcquireThread()->RunMethod([&] { ran = true; });
    EXPECT_TRUE(WaitFor([&] { return ran.load(); }));
}

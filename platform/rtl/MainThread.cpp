#include "platform/rtl/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace rtl {

namespace {

struct Call {
    std::function<void()> fn;
    // Set for a waiting caller: the main thread signals completion through it.
    struct Waiter* waiter = nullptr;
};

struct Waiter {
    bool done = false;
    std::exception_ptr error;
};

struct SyncQueue {
    std::mutex mutex;
    std::condition_variable arrived;  // main thread: a call is waiting
    std::condition_variable finished; // callers: a call has run
    std::deque<Call> calls;
    std::thread::id mainThread = std::this_thread::get_id();
};

// Never destroyed: a worker still waiting for the main thread when the program ends would block
// the exit for ever, as a condition variable's destruction waits for the threads waiting on it.
SyncQueue& TheQueue()
{
    static SyncQueue* const q = new SyncQueue;
    return *q;
}

// The application object that calls may be posted to. Its destructor runs ApplicationGoing (a
// post routine) before the object goes, and takes the lock to do so: a worker posting at that
// moment finishes first, and none posts afterwards.
struct ApplicationGuard {
    std::mutex mutex;
    QCoreApplication* app = nullptr;  // registered, still alive
    QCoreApplication* gone = nullptr; // being destroyed
};

ApplicationGuard& Guard()
{
    static ApplicationGuard guard;
    return guard;
}

void ApplicationGoing()
{
    ApplicationGuard& g = Guard();
    std::lock_guard lock(g.mutex);
    g.gone = g.app;
    g.app = nullptr;
}

// Asks a running event loop of the main thread to drain the queue.
void PokeEventLoop()
{
    ApplicationGuard& g = Guard();
    std::lock_guard lock(g.mutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app == g.gone) return;
    if (g.app != app) {
        qAddPostRoutine(&ApplicationGoing);
        g.app = app;
    }
    QMetaObject::invokeMethod(app, [] { CheckSynchronize(0); }, Qt::QueuedConnection);
}

} // namespace

void SetMainThread()
{
    {
        std::lock_guard lock(Guard().mutex);
        Guard().gone = nullptr;
    }
    std::lock_guard lock(TheQueue().mutex);
    TheQueue().mainThread = std::this_thread::get_id();
}

bool IsMainThread()
{
    SyncQueue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return std::this_thread::get_id() == q.mainThread;
}

void Synchronize(const std::function<void()>& fn)
{
    if (IsMainThread()) {
        fn();
        return;
    }
    SyncQueue& q = TheQueue();
    Waiter waiter;
    {
        std::lock_guard lock(q.mutex);
        q.calls.push_back(Call{fn, &waiter});
    }
    q.arrived.notify_all();
    PokeEventLoop();
    std::unique_lock lock(q.mutex);
    q.finished.wait(lock, [&] { return waiter.done; });
    if (waiter.error) std::rethrow_exception(waiter.error);
}

void Queue(std::function<void()> fn)
{
    SyncQueue& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        q.calls.push_back(Call{std::move(fn), nullptr});
    }
    q.arrived.notify_all();
    PokeEventLoop();
}

bool CheckSynchronize(int timeoutMs)
{
    SyncQueue& q = TheQueue();
    std::deque<Call> batch;
    {
        std::unique_lock lock(q.mutex);
        if (timeoutMs > 0 && q.calls.empty())
            q.arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !q.calls.empty(); });
        batch.swap(q.calls);
    }
    for (Call& call : batch) {
        std::exception_ptr error;
        try {
            call.fn();
        } catch (...) {
            error = std::current_exception();
        }
        if (call.waiter) {
            std::lock_guard lock(q.mutex);
            call.waiter->error = error;
            call.waiter->done = true;
        } else if (error) {
            // Nobody waits for a queued call: its failure must still not vanish.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                qWarning("Queued main-thread call failed: %s", e.what());
            } catch (...) {
                qWarning("Queued main-thread call failed");
            }
        }
    }
    if (!batch.empty()) q.finished.notify_all();
    return !batch.empty();
}

void WaitServing(const std::function<bool()>& done, int stepMs)
{
    while (!done()) CheckSynchronize(stepMs);
}

} // namespace rtl

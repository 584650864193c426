#pragma once
// Calls synchronised with the GUI (main) thread. Work handed over from other threads waits in one
// queue that the main thread drains from its event loop, and also while it waits for a worker, in
// short steps, so neither side deadlocks.

#include <functional>

namespace rtl {

// The calling thread becomes the main thread (done once at start-up; by default the first thread
// that touches this unit is taken, which is the program's main thread).
void SetMainThread();
bool IsMainThread();

// Runs fn on the main thread and waits for it; an exception fn raises is raised again here.
// Called on the main thread itself, fn runs directly.
void Synchronize(const std::function<void()>& fn);
// Hands fn to the main thread without waiting.
void Queue(std::function<void()> fn);

// Main thread only: runs the calls waiting in the queue; answers whether any ran. With a timeout it
// first waits up to that many milliseconds for a call to arrive.
bool CheckSynchronize(int timeoutMs = 0);

// Main thread only: waits until done() answers true, serving synchronised calls in steps of stepMs.
void WaitServing(const std::function<bool()>& done, int stepMs = 25);

} // namespace rtl

// The body of a thread, and the base of a body that can be asked to stop.
#pragma once

#include "commonlib/base/CriticalSection.h"

#include <atomic>

namespace QZCommonLib {

// What a RunnableThread runs on its thread.
class IRunnable {
public:
    virtual ~IRunnable() = default;

    // The thread's whole work; the thread ends when it returns. A std::exception
    // that escapes ends the process with exit code 1.
    virtual void run() = 0;
};

// A runnable with a stop request and a lock of its own. The owner asks for the
// stop under the lock and then joins the thread; a run loop that holds the lock
// for each step of its work therefore never has a step cut off.
class AbstractRunnable : public IRunnable {
public:
    // Sets the stop request under the runnable lock; the run loop sees it at its
    // next test. Does not wait: join the thread for that.
    void requestStop();

    // True once a stop was requested. Safe from any thread.
    bool isStopRequested() const { return stopRequested_.load(std::memory_order_acquire); }

protected:
    // The runnable lock (recursive, as every critical section).
    CriticalSection& runnableLock() { return lock_; }

private:
    std::atomic<bool> stopRequested_{false};
    CriticalSection lock_;
};

}  // namespace QZCommonLib

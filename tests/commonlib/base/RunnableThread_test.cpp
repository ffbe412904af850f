/*
 * Checks how a RunnableThread starts, joins and destroys the thread that runs an IRunnable, and
 * how an AbstractRunnable is told to stop. The runnables signal through semaphores, so a test
 * knows that run() was entered before it looks, and decides when it may end. Releasing the gate
 * before the start lets run() pass straight through. In each test the runnable is declared before
 * its RunnableThread and so outlives it.
 */
#include "tests/support/Signals.h"

#include "commonlib/base/AbstractRunnable.h"
#include "commonlib/base/RunnableThread.h"

#include <gtest/gtest.h>
#include <process.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

using QZCommonLib::AbstractRunnable;
using QZCommonLib::IRunnable;
using QZCommonLib::RunnableThread;

namespace {

// Tells when it runs, then waits for the test to let it finish.
class GatedRunnable : public IRunnable {
public:
    explicit GatedRunnable(DWORD lingerMilliseconds = 0) : linger_(lingerMilliseconds) {}
    // The order matters: threadId and runs are set before entered is released, so a test that has
    // acquired entered can read both. done comes last, after the linger, and is true only once the
    // work is over.
    void run() override {
        threadId = GetCurrentThreadId();
        runs.fetch_add(1);
        entered.release();
        gate.acquire();
        if (linger_) Sleep(linger_);
        done.store(true);
    }
    Semaphore entered, gate;
    std::atomic<int> runs{0};
    std::atomic<bool> done{false};
    std::atomic<DWORD> threadId{0};

private:
    const DWORD linger_;
};

}  // namespace

TEST(ThreadedRunnableThread, JoinOfARecordThatNeverStartedReturnsAtOnce) {
    RunnableThread thread;
    EXPECT_FALSE(thread.isRunning());
    // The result is the same as after a finished thread, so it does not tell whether anything ran.
    EXPECT_EQ(thread.join(), WAIT_OBJECT_0);
    EXPECT_FALSE(thread.isRunning());
}

TEST(ThreadedRunnableThread, RunsTheRunnableOnAThreadOfItsOwnUntilJoined) {
    GatedRunnable runnable;
    RunnableThread thread;
    ASSERT_TRUE(thread.start(&runnable));
    runnable.entered.acquire();
    EXPECT_TRUE(thread.isRunning());
    EXPECT_NE(runnable.threadId.load(), GetCurrentThreadId());
    // The count of 1 checked after the join confirms that this refused start did not run the
    // runnable either.
    EXPECT_FALSE(thread.start(&runnable)) << "a running record starts nothing";
    runnable.gate.release();
    EXPECT_EQ(thread.join(), WAIT_OBJECT_0);
    EXPECT_TRUE(runnable.done.load());
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(runnable.runs.load(), 1);

    // A joined record is idle and may run again.
    runnable.gate.release();
    // The gate already holds a count, so this run does not block. Nobody takes its count from
    // entered.
    ASSERT_TRUE(thread.start(&runnable));
    EXPECT_EQ(thread.join(), WAIT_OBJECT_0);
    EXPECT_EQ(runnable.runs.load(), 2);
}

TEST(ThreadedRunnableThread, DestroyingARunningRecordWaitsForItsThread) {
    GatedRunnable runnable(20);  // lingers after the gate, so a missing wait shows
    {
        // The destructor runs at the end of this block without a join before it. The runnable
        // lives outside, so done can still be read.
        RunnableThread thread;
        ASSERT_TRUE(thread.start(&runnable));
        runnable.entered.acquire();
        runnable.gate.release();
    }
    EXPECT_TRUE(runnable.done.load());
}

TEST(ThreadedRunnableThread, AFailedStartIsReportedAndLeavesTheRecordIdle) {
    GatedRunnable runnable;
    RunnableThread thread;
    // Only the next start fails; the later one on the same record must succeed.
    platform::failNextThreadStarts(1);
    EXPECT_FALSE(thread.start(&runnable));
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.join(), WAIT_OBJECT_0);
    EXPECT_EQ(runnable.runs.load(), 0);

    runnable.gate.release();
    ASSERT_TRUE(thread.start(&runnable));
    EXPECT_EQ(thread.join(), WAIT_OBJECT_0);
    EXPECT_EQ(runnable.runs.load(), 1);
}

namespace {

// The battle session's shape: one locked step per pass until a stop is asked.
class SteppingRunnable : public AbstractRunnable {
public:
    // The lock covers the step alone. Asking for the stop and yielding happen outside it, which
    // leaves other threads a chance to take it.
    void run() override {
        while (!isStopRequested()) {
            {
                QZCommonLib::CriticalSection::Guard guard(runnableLock());
                // The old value is 0 in the first pass only, so firstStep is released once however
                // long the loop runs.
                if (steps++ == 0) firstStep.release();
            }
            RunnableThread::yield();
        }
    }
    Semaphore firstStep;
    int steps = 0;  // under the runnable lock
};

}  // namespace

TEST(ThreadedAbstractRunnable, AStopRequestEndsTheRunLoop) {
    SteppingRunnable runnable;
    EXPECT_FALSE(runnable.isStopRequested());
    RunnableThread thread;
    ASSERT_TRUE(thread.start(&runnable));
    // Without this wait the stop could come before the first pass, and steps could still be 0.
    // After the join the count needs no lock.
    runnable.firstStep.acquire();
    runnable.requestStop();
    EXPECT_TRUE(runnable.isStopRequested());
    EXPECT_EQ(thread.join(), WAIT_OBJECT_0);
    EXPECT_GE(runnable.steps, 1);
}

namespace {

class ThrowingRunnable : public IRunnable {
public:
    void run() override { throw std::runtime_error("broken"); }
};

}  // namespace

TEST(RunnableThreadDeathTest, AStdExceptionEscapingTheRunnableEndsTheProcessWithCode1) {
    // This style starts the test program afresh for the child instead of only forking it, which
    // suits a statement that creates threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit with 0 is reached only if the exception does not end the process, and then the
    // expected code 1 fails the test. The error output must also contain the runnable's type name.
    EXPECT_EXIT(
        {
            ThrowingRunnable runnable;
            RunnableThread thread;
            thread.start(&runnable);
            thread.join();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "ThrowingRunnable");
}

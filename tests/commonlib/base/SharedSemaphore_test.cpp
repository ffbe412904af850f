/*
 * Checks a counting semaphore with Win32-style results and a recursive lock, first on one thread
 * and then under contention. The single-threaded tests drive create, release and wait through
 * refused arguments and the edges of the count, reading the outcome from return values, the last
 * error and the previous count. The threaded tests change plain variables under the primitive and
 * compare the totals after joining, so a failure of exclusion can show up as a wrong number.
 */
#include "commonlib/base/CriticalSection.h"
#include "commonlib/base/SharedSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(SharedSemaphore, RefusesBadArgumentsAndNames) {
    struct Case {
        LONG initial, maximum;
        const char* name;
        DWORD error;
    };
    // One name is over-long and the other short: the first must fail as a bad parameter, the
    // second as unsupported, so the two refusals stay distinct.
    const std::string longName(129, 'x');
    const Case cases[] = {
        {0, 0, nullptr, ERROR_INVALID_PARAMETER},
        {2, 1, nullptr, ERROR_INVALID_PARAMETER},
        {-1, 1, nullptr, ERROR_INVALID_PARAMETER},
        {1, 1, longName.c_str(), ERROR_INVALID_PARAMETER},
        {1, 1, "named", ERROR_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        // Clears the code left by the previous case, which could otherwise satisfy the check
        // below.
        SetLastError(0);
        EXPECT_EQ(sharedSemaphoreCreate(c.initial, c.maximum, c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(SharedSemaphore, CountsWithinItsMaximum) {
    SemaphoreHolder holder(sharedSemaphoreCreate(0, 1, nullptr));
    SharedSemaphore* s = holder.get();
    ASSERT_NE(s, nullptr);
    LONG previous = -1;
    // n = 2 on a maximum of 1 with count 0 is refused and leaves the count at 0.
    SetLastError(0);
    EXPECT_FALSE(sharedSemaphoreRelease(s, 2, &previous));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(sharedSemaphoreWait(s, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(sharedSemaphoreRelease(s, -1, nullptr));
    // Releasing 0 is allowed and changes nothing, so it serves to read the count.
    EXPECT_TRUE(sharedSemaphoreRelease(s, 0, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_TRUE(sharedSemaphoreRelease(s, 1, &previous));
    EXPECT_EQ(previous, 0);
    // The count is already at its maximum of 1; the release is refused, yet the previous count is
    // still reported.
    EXPECT_FALSE(sharedSemaphoreRelease(s, 1, &previous));
    EXPECT_EQ(previous, 1);
    EXPECT_EQ(sharedSemaphoreWait(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(sharedSemaphoreWait(s, 5), WAIT_TIMEOUT);
    sharedSemaphoreClose(nullptr);
}

// Several threads use the semaphore as a mutex, some of them with short
// time-outs; no wake-up may be lost (that would hang the test) and the count
// must come back to exactly 1.
TEST(ThreadedSharedSemaphore, NoLostWakeUpUnderContention) {
    SemaphoreHolder holder(sharedSemaphoreCreate(1, 1, nullptr));
    SharedSemaphore* s = holder.get();
    constexpr int kThreads = 6;
    constexpr int kRounds = 2000;
    long inside = 0;  // guarded by the semaphore
    long total = 0;
    std::atomic<int> timeouts{0};
    std::atomic<bool> overlap{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Even threads wait for ever, odd ones give up after 1 ms, so abandoned waits mix
                // with waits that need their wake-up.
                const DWORD timeout = (t % 2 == 0) ? INFINITE : 1;
                if (sharedSemaphoreWait(s, timeout) != WAIT_OBJECT_0) {
                    ++timeouts;
                    // A timed-out thread holds no count, so it must skip both the guarded
                    // variables and the release.
                    continue;
                }
                if (++inside != 1) overlap = true;
                ++total;
                --inside;
                ASSERT_TRUE(sharedSemaphoreRelease(s, 1, nullptr));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(overlap);
    // Each round ends in exactly one of the two tallies: 6 * 2000 = 12000.
    EXPECT_EQ(total + timeouts, kThreads * kRounds);
    LONG previous = -1;
    EXPECT_EQ(sharedSemaphoreWait(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(sharedSemaphoreWait(s, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(sharedSemaphoreRelease(s, 1, &previous));
    EXPECT_EQ(previous, 0);
}

TEST(ThreadedCriticalSection, GuardsAcrossThreadsAndReenters) {
    struct Counter : QZCommonLib::CriticalSection {
        long value = 0;
    } counter;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                QZCommonLib::CriticalSection::Guard outer(counter);
                // The same thread enters again while still inside; a non-recursive lock would
                // block here for good.
                QZCommonLib::CriticalSection::Guard inner(counter);  // recursive
                ++counter.value;
            }
        });
    for (std::thread& thread : threads) thread.join();
    // 4 threads * 5000 increments; a lost update would leave less.
    EXPECT_EQ(counter.value, 20000);
}

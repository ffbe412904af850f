// The simulated clock: what timeGetTime answers, when Sleep returns, what an
// advance waits for, and the way back to the steady clock.
#include <gtest/gtest.h>
#include <process.h>
#include <simulated_clock.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every test starts and ends on the real clock.
class ThreadedSimulatedClock : public ::testing::Test {
protected:
    void TearDown() override {
        platform::useRealClock();
        for (HANDLE thread : threads) {
            EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
            CloseHandle(thread);
        }
    }

    // Starts a layer thread running body.
    void startThread(std::function<void()> body) {
        bodies.push_back(std::make_unique<std::function<void()>>(std::move(body)));
        const uintptr_t handle = _beginthreadex(
            nullptr, 0, [](void* body) -> unsigned {
                (*static_cast<std::function<void()>*>(body))();
                return 0;
            },
            bodies.back().get(), 0, nullptr);
        ASSERT_NE(handle, 0u);
        threads.push_back(reinterpret_cast<HANDLE>(handle));
    }

    // Starts a thread that loops as the battle's logic thread does: Sleep(1),
    // Sleep(8), a read of the clock (kept in reads), until stopLoop.
    void startLogicLoop() {
        reads.clear();
        stopLoop = false;
        startThread([this] {
            timeGetTime();
            while (!stopLoop) {
                Sleep(1);
                Sleep(8);
                reads.push_back(timeGetTime());
            }
        });
    }

    // Advances from a helper, so that an advance that never returns fails the
    // test instead of hanging it.
    static bool advanceReturns(DWORD milliseconds) {
        auto returned = std::make_shared<std::promise<void>>();
        std::future<void> done = returned->get_future();
        std::thread([=] {
            platform::advanceSimulatedClock(milliseconds);
            returned->set_value();
        }).detach();
        return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    }

    std::vector<std::unique_ptr<std::function<void()>>> bodies;
    std::vector<HANDLE> threads;
    // What the started threads write, read between advances; fixture members,
    // so that a thread let go by a failed test still writes into live storage.
    DWORD wokeAt = 0;
    std::string order;
    std::vector<DWORD> reads;
    std::atomic<bool> stopLoop{false};
};

}  // namespace

TEST_F(ThreadedSimulatedClock, TimeGetTimeMovesOnlyByAdvancesAndWraps) {
    platform::useSimulatedClock(1000);
    EXPECT_EQ(timeGetTime(), 1000u);
    EXPECT_EQ(timeGetTime(), 1000u);
    platform::advanceSimulatedClock(16);
    EXPECT_EQ(timeGetTime(), 1016u);
    platform::useSimulatedClock(0xFFFFFFF0u);
    platform::advanceSimulatedClock(0x20);
    EXPECT_EQ(timeGetTime(), 0x10u);
}

TEST_F(ThreadedSimulatedClock, SleepReturnsOnceTheClockHasAdvancedByItsTime) {
    platform::useSimulatedClock(500);
    startThread([this] {
        timeGetTime();
        Sleep(10);
        wokeAt = timeGetTime();
    });
    ASSERT_TRUE(advanceReturns(4));  // the sleeper has begun its sleep at 500
    EXPECT_EQ(wokeAt, 0u);
    ASSERT_TRUE(advanceReturns(5));
    EXPECT_EQ(wokeAt, 0u);
    ASSERT_TRUE(advanceReturns(1));  // returns once the woken thread has ended
    EXPECT_EQ(wokeAt, 510u);
}

TEST_F(ThreadedSimulatedClock, ASleepAfterASleepCountsFromItsEndUntilTheClockIsRead) {
    // A loop of Sleep(1), Sleep(8) and a read, as the battle's logic thread
    // runs: the clock values it reads over twelve advances of each size.
    struct Case {
        DWORD step;
        std::vector<DWORD> reads;
    };
    const Case cases[] = {
        {16, {16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192}},
        {125, {125, 250, 375, 500, 625, 750, 875, 1000, 1125, 1250, 1375, 1500}},
        {9, {9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 99, 108}},
        {4, {12, 24, 36, 48}},  // a pass needs 9 ms: every third advance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        platform::useSimulatedClock(0);
        startLogicLoop();
        for (int i = 0; i < 12; ++i) EXPECT_TRUE(advanceReturns(c.step));
        EXPECT_EQ(reads, c.reads);
        stopLoop = true;  // seen once the clock lets the thread go
        platform::useRealClock();
        EXPECT_EQ(WaitForSingleObject(threads.back(), 5000), WAIT_OBJECT_0);
    }
}

TEST_F(ThreadedSimulatedClock, SleepersWakeOneAtATimeByTheEndOfTheirSleepThenByTheirStart) {
    platform::useSimulatedClock(0);
    // Each sleeper runs alone inside the advance that woke it.
    const std::pair<char, DWORD> sleepers[] = {{'a', 5}, {'b', 3}, {'c', 5}, {'d', 7}};
    for (const auto& [name, time] : sleepers) {
        startThread([this, name = name, time = time] {
            Sleep(time);
            order += name;
            Sleep(time);
            order += name;
        });
        ASSERT_TRUE(advanceReturns(0));  // it sleeps before the next starts
    }
    // b's second sleep ends at 6 too, counted from where its first ended.
    ASSERT_TRUE(advanceReturns(6));
    EXPECT_EQ(order, "bbac");
    ASSERT_TRUE(advanceReturns(4));
    EXPECT_EQ(order, "bbacdac");
    ASSERT_TRUE(advanceReturns(4));
    EXPECT_EQ(order, "bbacdacd");
}

TEST_F(ThreadedSimulatedClock, AThreadBlockedOnALockOrAnEventCountsAsWaiting) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    struct Case {
        const char* name;
        std::function<void()> hold, block, release;
    };
    const Case cases[] = {
        {"critical section", [&] { EnterCriticalSection(&section); },
         [&] {
             EnterCriticalSection(&section);
             LeaveCriticalSection(&section);
         },
         [&] { LeaveCriticalSection(&section); }},
        {"event", [&] { ResetEvent(event); }, [&] { WaitForSingleObject(event, INFINITE); },
         [&] { SetEvent(event); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::useSimulatedClock(0);
        std::vector<std::string> log;
        c.hold();
        startThread([&] {
            Sleep(5);
            log.push_back("woke");
            c.block();
            log.push_back("through");
        });
        EXPECT_TRUE(advanceReturns(5));  // returns while the woken thread is blocked
        EXPECT_EQ(log, (std::vector<std::string>{"woke"}));
        c.release();
        EXPECT_EQ(WaitForSingleObject(threads.back(), 5000), WAIT_OBJECT_0);
        EXPECT_EQ(log, (std::vector<std::string>{"woke", "through"}));
    }
    platform::useRealClock();
    for (HANDLE thread : threads) CloseHandle(thread);
    threads.clear();
    CloseHandle(event);
    DeleteCriticalSection(&section);
}

TEST_F(ThreadedSimulatedClock, TheRealClockReleasesSleepersAndRunsAgain) {
    platform::useSimulatedClock(0);
    startThread([] { Sleep(100000); });
    ASSERT_TRUE(advanceReturns(0));
    EXPECT_EQ(WaitForSingleObject(threads.back(), 0), WAIT_TIMEOUT);
    platform::useRealClock();
    EXPECT_EQ(WaitForSingleObject(threads.back(), 5000), WAIT_OBJECT_0);
    const auto steady = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    const DWORD start = timeGetTime();
    EXPECT_LT(start - static_cast<DWORD>(steady.count()), 1000u);
    Sleep(20);
    EXPECT_GE(timeGetTime() - start, 20u);
    platform::advanceSimulatedClock(1000000);  // nothing under the real clock
    EXPECT_LT(timeGetTime() - start, 10000u);
}

TEST_F(ThreadedSimulatedClock, AWaitForASleepingThreadMovesTheClockOnToTheEndsOfItsSleeps) {
    // A worker that waits for work from before the clock comes on counts as
    // waiting too.
    HANDLE work = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    startThread([work] { WaitForSingleObject(work, INFINITE); });
    Sleep(20);
    platform::useSimulatedClock(0);  // this thread now counts as one of the program's
    startLogicLoop();
    ASSERT_TRUE(advanceReturns(16));
    ASSERT_TRUE(advanceReturns(16));
    stopLoop = true;
    // The loop sleeps until 33, then until 41, reads and ends: nothing but
    // the clock can move it while this thread waits for it.
    EXPECT_EQ(WaitForSingleObject(threads.back(), 5000), WAIT_OBJECT_0);
    EXPECT_EQ(reads, (std::vector<DWORD>{16, 32, 41}));
    EXPECT_EQ(timeGetTime(), 41u);
    SetEvent(work);
    EXPECT_EQ(WaitForSingleObject(threads.front(), 5000), WAIT_OBJECT_0);
    CloseHandle(work);
}

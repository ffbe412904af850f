/*
 * Checks the Win32 clock, semaphores, events, critical sections, condition variables and thread
 * handles as the program uses them. The threaded tests start routines with _beginthreadex, pass
 * them a struct on the test's stack or let them set a global flag, and wait on their handles
 * before looking at the results. That wait is also what keeps the shared structs alive long
 * enough: sections and events are destroyed only after the threads using them have ended.
 */
#include <gtest/gtest.h>
#include <process.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(Win32Time, TimeGetTimeAdvancesWithSleep) {
    const DWORD start = timeGetTime();
    Sleep(20);
    const DWORD elapsed = timeGetTime() - start;  // unsigned: correct across a wrap
    EXPECT_GE(elapsed, 20u);
    // Generous, so that a busy machine does not fail the test.
    EXPECT_LT(elapsed, 2000u);
}

TEST(Win32Sync, SemaphoreRefusesToPassItsMaximum) {
    // Starts at 1 with a maximum of 1, so any release before a wait would pass the maximum.
    HANDLE s = CreateSemaphoreA(nullptr, 1, 1, nullptr);
    ASSERT_NE(s, nullptr);
    LONG previous = -1;
    // A refused release must leave the count at 1: the next wait takes that one unit and the wait
    // after it times out.
    EXPECT_FALSE(ReleaseSemaphore(s, 1, &previous));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 10), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseSemaphore(s, 1, &previous));
    // The count before the release, 0 because the earlier wait took the unit.
    EXPECT_EQ(previous, 0);
    EXPECT_TRUE(CloseHandle(s));
    // An initial count above the maximum is refused, and so is a semaphore with a name.
    EXPECT_EQ(CreateSemaphoreA(nullptr, 2, 1, nullptr), nullptr);
    EXPECT_EQ(CreateSemaphoreA(nullptr, 1, 1, "named"), nullptr);
}

TEST(Win32Sync, EventsResetAutomaticallyOrByHand) {
    // Not manual-reset and initially set: the first wait succeeds and resets it, so the second
    // times out.
    HANDLE autoEvent = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT);
    HANDLE manual = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetEvent(manual);
    // A wait leaves a manual-reset event set, so it succeeds twice, until ResetEvent.
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    CloseHandle(autoEvent);
    CloseHandle(manual);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST(Win32Sync, CriticalSectionIsRecursive) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    // The same thread enters a second time without blocking; each entry needs its own leave.
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    DeleteCriticalSection(&cs);
}

namespace {
// value is a plain long, so it may be changed only while cs is held. go holds the threads back
// until all have been started.
struct Counter {
    CRITICAL_SECTION cs;
    long value = 0;
    HANDLE go;
};
unsigned __stdcall addMany(void* arg) {
    auto* c = static_cast<Counter*>(arg);
    WaitForSingleObject(c->go, INFINITE);
    for (int i = 0; i < 10000; ++i) {
        EnterCriticalSection(&c->cs);
        ++c->value;
        LeaveCriticalSection(&c->cs);
    }
    return 0;
}
}  // namespace

TEST(ThreadedWin32, ThreadsStartJoinAndShareACriticalSection) {
    Counter counter;
    InitializeCriticalSection(&counter.cs);
    counter.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::vector<HANDLE> threads;
    std::vector<unsigned> ids;
    for (int i = 0; i < 4; ++i) {
        unsigned id = 0;
        const uintptr_t h = _beginthreadex(nullptr, 0, addMany, &counter, 0, &id);
        ASSERT_NE(h, 0u);
        threads.push_back(reinterpret_cast<HANDLE>(h));
        ids.push_back(id);
    }
    // The thread is still blocked on go, so its handle cannot be signalled yet.
    EXPECT_EQ(WaitForSingleObject(threads[0], 0), WAIT_TIMEOUT);
    // go is manual-reset, so one SetEvent lets all four threads through.
    SetEvent(counter.go);
    for (HANDLE t : threads) {
        EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
        EXPECT_TRUE(CloseHandle(t));
    }
    // 4 threads times 10000 increments; an increment lost to a race would leave less. Reading
    // without the section is fine here because every thread has ended.
    EXPECT_EQ(counter.value, 40000);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[0], GetCurrentThreadId());
    CloseHandle(counter.go);
    DeleteCriticalSection(&counter.cs);
}

namespace {
// Set by the destructor of a thread-local object, one of the last things a
// thread does after its start routine has returned; slow, so that a wait that
// returns before the thread has ended sees it unset.
std::atomic<bool> threadEnded{false};
struct SlowThreadEnd {
    ~SlowThreadEnd() {
        Sleep(100);
        threadEnded = true;
    }
};
unsigned __stdcall endSlowly(void*) {
    // Constructed when a thread first passes this line, so the destructor runs just for threads
    // that ran this routine.
    thread_local SlowThreadEnd end;
    (void)end;
    return 0;
}
}  // namespace

TEST(ThreadedWin32, AWaitForAThreadReturnsOnceTheThreadHasEnded) {
    // The endless and the timed wait must both last until the thread's real end, not merely until
    // its routine returns.
    for (const DWORD timeout : {INFINITE, DWORD{10000}}) {
        threadEnded = false;
        const auto thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, endSlowly, nullptr, 0, nullptr));
        ASSERT_NE(thread, nullptr);
        EXPECT_EQ(WaitForSingleObject(thread, timeout), WAIT_OBJECT_0);
        EXPECT_TRUE(threadEnded) << "timeout " << timeout;
        // An ended thread's handle stays signalled, so a further wait succeeds at once.
        EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
        EXPECT_TRUE(CloseHandle(thread));
    }
}

TEST(ThreadedWin32, AZeroWaitNeverBlocksAndSeesTheEndOnceTheThreadHasEnded) {
    // While another waiter joins the ending thread, a 0 ms wait answers at once.
    threadEnded = false;
    auto thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, endSlowly, nullptr, 0, nullptr));
    ASSERT_NE(thread, nullptr);
    std::thread joiner([thread] { EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0); });
    Sleep(30);  // the routine has returned, its thread-local end takes 100 ms more
    // On a slow machine the thread may already have ended by now; a timeout is then not the right
    // answer and the checks are skipped.
    const bool endedBefore = threadEnded;
    const auto asked = std::chrono::steady_clock::now();
    const DWORD answer = WaitForSingleObject(thread, 0);
    const auto took = std::chrono::steady_clock::now() - asked;
    if (!endedBefore) {
        EXPECT_EQ(answer, static_cast<DWORD>(WAIT_TIMEOUT));
        // About 70 ms of the thread's end remain, so a zero wait that joined the thread would
        // exceed 50 ms.
        EXPECT_LT(took, std::chrono::milliseconds(50));
    }
    // The joiner still uses the handle, so it must finish before CloseHandle.
    joiner.join();
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));

    // Alone, 0 ms waits see the end, and only once the thread has ended.
    threadEnded = false;
    thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, endSlowly, nullptr, 0, nullptr));
    ASSERT_NE(thread, nullptr);
    while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) Sleep(1);
    EXPECT_TRUE(threadEnded);
    EXPECT_TRUE(CloseHandle(thread));
}

namespace {
struct Condition {
    CRITICAL_SECTION section;
    CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
    bool ready = false;  // under the section
    bool seen = false;   // under the section
};
unsigned __stdcall waitUntilReady(void* given) {
    auto* c = static_cast<Condition*>(given);
    // The wait leaves the section while asleep and enters it again before returning, so ready is
    // always tested under the section. The loop covers wakes without a change, and a thread that
    // arrives after ready was set does not sleep at all.
    EnterCriticalSection(&c->section);
    while (!c->ready) SleepConditionVariableCS(&c->changed, &c->section, INFINITE);
    c->seen = true;
    LeaveCriticalSection(&c->section);
    return 0;
}
}  // namespace

TEST(ThreadedWin32, AConditionVariableLetsItsWaitersGoOnAWakeAndLeavesTheSectionMeanwhile) {
    Condition c;
    InitializeCriticalSection(&c.section);
    std::vector<HANDLE> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.push_back(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, waitUntilReady, &c, 0, nullptr)));
    // Gives the waiters time to fall asleep. A late one still ends correctly, since it finds ready
    // set.
    Sleep(20);
    EnterCriticalSection(&c.section);  // free while they wait
    EXPECT_FALSE(c.seen);
    // Changed under the section, so no waiter can test the old value and then miss the wake.
    c.ready = true;
    LeaveCriticalSection(&c.section);
    WakeAllConditionVariable(&c.changed);
    for (HANDLE waiter : waiters) {
        EXPECT_EQ(WaitForSingleObject(waiter, 5000), WAIT_OBJECT_0);
        CloseHandle(waiter);
    }
    EXPECT_TRUE(c.seen);
    // A timed wait is refused and the section stays entered.
    const auto freeElsewhere = [&] {
        // Asked from another thread because the section is recursive: its owner would succeed in
        // entering it even while it is held.
        bool free = false;
        std::thread([&] {
            free = TryEnterCriticalSection(&c.section) != FALSE;
            if (free) LeaveCriticalSection(&c.section);
        }).join();
        return free;
    };
    EnterCriticalSection(&c.section);
    EXPECT_FALSE(SleepConditionVariableCS(&c.changed, &c.section, 10));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_FALSE(freeElsewhere());
    LeaveCriticalSection(&c.section);
    EXPECT_TRUE(freeElsewhere());
    DeleteCriticalSection(&c.section);
}

// Win32 time, critical sections, events, semaphores, waits and threads over
// std::chrono, std::mutex, std::condition_variable and POSIX threads; the
// simulated clock that tests put in place of std::chrono::steady_clock.
#include "win32_sync.h"

#include "kernel_object.h"
#include "process.h"
#include "simulated_clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::win32 {

KernelObject* KernelObject::fromHandle(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    auto* object = static_cast<KernelObject*>(handle);
    return object->magic_ == kMagic ? object : nullptr;
}

namespace {

thread_local DWORD lastError = 0;
std::atomic<DWORD> nextThreadId{1};
thread_local DWORD currentThreadId = 0;

// ---------------------------------------------------------------- the simulated clock

// What the simulated clock knows of one thread: whether it runs, sleeps on
// the clock or is blocked in the layer, and where it last stood on the clock.
struct ClockThread {
    enum class State { running, sleeping, blocked };
    State state = State::running;
    // Woken by the clock, started under it or let go by an object of the
    // layer, and not yet waiting again: an advance waits for it.
    bool owed = false;
    const void* blockedOn = nullptr;  // while blocked: the object waited on
    uint64_t wakeAt = 0;  // while sleeping: the end of the sleep
    uint64_t order = 0;   // while sleeping: when it began, for equal ends
    uint64_t standing = 0;
    unsigned era = 0;  // the switch-on that standing belongs to
};

// The calling thread's record; it leaves the clock when the thread ends.
struct ClockThreadSlot {
    ClockThread* record = nullptr;
    ~ClockThreadSlot();
};
thread_local ClockThreadSlot currentClockThread;

// The clock's state, under one mutex that is taken last (nothing else is
// locked while it is held), so it orders against no lock of the program.
//
// The threads it knows: every thread started by the layer, the thread that
// switched the clock on, and every thread that read or slept on it or blocked
// in the layer under it. When all of them wait, at least one blocked in the
// layer (waiting for another), none still owed to an advance and no advance
// runs, nothing but the clock can move them: the clock then moves on to the
// earliest end of a sleep itself and wakes that sleeper, as time would pass
// for a thread that waits for another.
class SimulatedClock {
public:
    bool isOn() const { return on_.load(std::memory_order_acquire); }

    void switchOn(uint64_t start) {
        std::lock_guard lock(mutex_);
        releaseSleepers();
        now_ = start;
        on_.store(true, std::memory_order_release);
        self();
    }
    void switchOff() {
        std::lock_guard lock(mutex_);
        releaseSleepers();
        on_.store(false, std::memory_order_release);
    }

    // The simulated time, noted as where the calling thread stands; false
    // under the real clock.
    bool read(DWORD& time) {
        std::lock_guard lock(mutex_);
        if (!isOn()) return false;
        self().standing = now_;
        time = static_cast<DWORD>(now_);
        return true;
    }

    // Sleeps the calling thread on the simulated clock; false under the real
    // clock, which the caller then sleeps on.
    bool sleep(DWORD milliseconds) {
        std::unique_lock lock(mutex_);
        if (!isOn()) return false;
        ClockThread& me = self();
        const uint64_t end = me.standing + milliseconds;
        if (end > now_) {
            me.state = ClockThread::State::sleeping;
            me.owed = false;
            me.wakeAt = end;
            me.order = nextOrder_++;
            wakeIfIdle();
            changed_.notify_all();
            changed_.wait(lock, [&] { return me.state != ClockThread::State::sleeping; });
        }
        if (me.era == era_) me.standing = end;
        return true;
    }

    void advance(DWORD milliseconds) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !advancing_; });
        if (!isOn()) return;
        advancing_ = true;
        // The advancing thread waits for the others, never for itself.
        self().owed = false;
        // Threads started since the last advance first reach their wait, so
        // that they stand where the clock stood when they started.
        waitUntilNoneOwed(lock);
        now_ += milliseconds;
        for (ClockThread* next; (next = earliestSleeper()) != nullptr && next->wakeAt <= now_;) {
            wake(*next);
            waitUntilNoneOwed(lock);
        }
        advancing_ = false;
        wakeIfIdle();
        changed_.notify_all();
    }

    // The calling thread is about to block on the object in a wait of the
    // layer, or is past it. Noted on the real clock too, so that a thread
    // already waiting when the simulated clock comes on counts as waiting.
    void blockSelf(const void* object) {
        std::lock_guard lock(mutex_);
        ClockThread& me = self();
        me.state = ClockThread::State::blocked;
        me.blockedOn = object;
        me.owed = false;
        changed_.notify_all();
    }
    // After blockSelf, once the thread has seen that its wait will block.
    void moveIfIdle() {
        std::lock_guard lock(mutex_);
        wakeIfIdle();
    }
    // Under the simulated clock: blocks the calling thread on the object
    // until tryTake() succeeds, trying again whenever the object lets its
    // waiters go. False, with nothing taken, once the clock is switched off.
    template <typename TryTake>
    bool waitToTake(const void* object, TryTake tryTake) {
        for (;;) {
            blockSelf(object);
            if (tryTake()) {
                unblockSelf();
                return true;
            }
            std::unique_lock lock(mutex_);
            ClockThread& me = self();
            if (me.state == ClockThread::State::blocked) wakeIfIdle();
            changed_.wait(lock, [&] { return me.state != ClockThread::State::blocked || !isOn(); });
            if (!isOn()) {
                me.state = ClockThread::State::running;
                return false;
            }
        }
    }
    void unblockSelf() {
        std::lock_guard lock(mutex_);
        ClockThread* me = currentClockThread.record;
        if (me != nullptr && me->state == ClockThread::State::blocked) me->state = ClockThread::State::running;
    }
    // The object has let its waiters go: they run until they wait again,
    // and the next advance waits for that.
    void releaseWaitersOf(const void* object) {
        std::lock_guard lock(mutex_);
        for (ClockThread* thread : threads_)
            if (thread->state == ClockThread::State::blocked && thread->blockedOn == object) {
                thread->state = ClockThread::State::running;
                thread->owed = true;
            }
        changed_.notify_all();
    }

    // A thread about to start: under the simulated clock it is owed until it
    // first waits.
    ClockThread* admitStarting() {
        std::lock_guard lock(mutex_);
        auto* thread = new ClockThread;
        thread->owed = isOn();
        thread->era = era_;
        thread->standing = now_;
        threads_.push_back(thread);
        return thread;
    }
    // A thread that ends, or never started: it counts as waiting from now on.
    void forget(ClockThread* thread) {
        std::lock_guard lock(mutex_);
        std::erase(threads_, thread);
        delete thread;
        wakeIfIdle();
        changed_.notify_all();
    }

private:
    // With the lock held: the calling thread's record, made on first use.
    ClockThread& self() {
        ClockThread*& me = currentClockThread.record;
        if (me == nullptr) {
            me = new ClockThread;
            threads_.push_back(me);
        }
        if (me->era != era_) {
            me->era = era_;
            me->standing = now_;
        }
        return *me;
    }
    void releaseSleepers() {
        ++era_;
        for (ClockThread* thread : threads_) {
            if (thread->state == ClockThread::State::sleeping) thread->state = ClockThread::State::running;
            thread->owed = false;
        }
        changed_.notify_all();
    }
    // The sleeper whose sleep ends first (of equal ends, the first to sleep).
    ClockThread* earliestSleeper() const {
        ClockThread* next = nullptr;
        for (ClockThread* thread : threads_)
            if (thread->state == ClockThread::State::sleeping &&
                (next == nullptr || thread->wakeAt < next->wakeAt ||
                 (thread->wakeAt == next->wakeAt && thread->order < next->order)))
                next = thread;
        return next;
    }
    void wake(ClockThread& sleeper) {
        sleeper.state = ClockThread::State::running;
        sleeper.owed = true;
        changed_.notify_all();
    }
    // With the lock held: moves the clock on to the earliest sleeper when
    // every known thread waits and one of them waits for another.
    void wakeIfIdle() {
        if (!isOn() || advancing_) return;
        bool waitingForAnother = false;
        for (const ClockThread* thread : threads_) {
            if (thread->owed || thread->state == ClockThread::State::running) return;
            waitingForAnother |= thread->state == ClockThread::State::blocked;
        }
        ClockThread* next = earliestSleeper();
        if (!waitingForAnother || next == nullptr) return;
        now_ = std::max(now_, next->wakeAt);
        wake(*next);
    }
    void waitUntilNoneOwed(std::unique_lock<std::mutex>& lock) {
        changed_.wait(lock, [&] {
            for (const ClockThread* thread : threads_)
                if (thread->owed) return false;
            return true;
        });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<bool> on_{false};
    uint64_t now_ = 0;
    unsigned era_ = 0;
    uint64_t nextOrder_ = 0;
    bool advancing_ = false;
    std::vector<ClockThread*> threads_;
};

// Never destroyed: threads that end after main still leave it.
SimulatedClock& simulatedClock() {
    static auto* clock = new SimulatedClock;
    return *clock;
}

ClockThreadSlot::~ClockThreadSlot() {
    if (record != nullptr) simulatedClock().forget(std::exchange(record, nullptr));
}

// Marks the calling thread blocked on the object in a wait of the layer for
// its lifetime, for the simulated clock. Once marked, letting the object go
// marks the thread running again; stillBlocked() then tells whether the object
// was let go before that, and only a wait that will block lets the clock move.
class BlockedInTheLayer {
public:
    template <typename StillBlocked>
    BlockedInTheLayer(const void* object, StillBlocked stillBlocked) {
        simulatedClock().blockSelf(object);
        if (stillBlocked()) simulatedClock().moveIfIdle();
    }
    ~BlockedInTheLayer() { simulatedClock().unblockSelf(); }
    BlockedInTheLayer(const BlockedInTheLayer&) = delete;
    BlockedInTheLayer& operator=(const BlockedInTheLayer&) = delete;
};

// The waiters of the object may run again: for the simulated clock.
void letWaitersGo(const void* object) {
    if (simulatedClock().isOn()) simulatedClock().releaseWaitersOf(object);
}

// Waits on the object's cv until ready() or the time runs out; the lock is
// held on return. Each wait is marked for the simulated clock, as one that
// the object's letWaitersGo ends; the lock keeps ready() from changing before
// the wait.
template <typename Ready>
bool waitFor(const void* object, std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
             DWORD milliseconds, Ready ready) {
    if (milliseconds == 0) return ready();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!ready()) {
        BlockedInTheLayer blocked(object, [] { return true; });
        if (milliseconds == INFINITE)
            cv.wait(lock);
        else if (cv.wait_until(lock, until) == std::cv_status::timeout)
            return ready();
    }
    return true;
}

class Event final : public KernelObject {
public:
    Event(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}
    DWORD wait(DWORD milliseconds) override {
        std::unique_lock lock(mutex_);
        if (!waitFor(this, cv_, lock, milliseconds, [this] { return signalled_; })) return WAIT_TIMEOUT;
        if (!manualReset_) signalled_ = false;
        return WAIT_OBJECT_0;
    }
    void set() {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        if (manualReset_)
            cv_.notify_all();
        else
            cv_.notify_one();
        letWaitersGo(this);
    }
    void reset() {
        std::lock_guard lock(mutex_);
        signalled_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    const bool manualReset_;
    bool signalled_;
};

class Semaphore final : public KernelObject {
public:
    Semaphore(LONG count, LONG maximum) : count_(count), maximum_(maximum) {}
    DWORD wait(DWORD milliseconds) override {
        std::unique_lock lock(mutex_);
        if (!waitFor(this, cv_, lock, milliseconds, [this] { return count_ > 0; })) return WAIT_TIMEOUT;
        --count_;
        return WAIT_OBJECT_0;
    }
    bool release(LONG n, LONG* previous) {
        std::lock_guard lock(mutex_);
        if (n <= 0 || n > maximum_ - count_) return false;
        if (previous) *previous = count_;
        count_ += n;
        for (LONG i = 0; i < n; ++i) cv_.notify_one();
        letWaitersGo(this);
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    LONG count_;
    const LONG maximum_;
};

// A started thread: signalled once the thread has ended. Its start routine's
// return is not yet its end (thread-local destructors and the runtime's
// teardown follow), so the wait that sees the return also joins the system
// thread: a process that exits on the signal would otherwise cut the thread
// off. One waiter joins at a time, without the lock, so other waiters keep
// their time-outs meanwhile; a 0 ms wait never blocks: it only tries the
// join. A thread never joined is detached with its last reference. One
// reference belongs to the handle, one to the running thread.
class Thread final : public KernelObject {
public:
    void adopt(pthread_t system) {
        std::lock_guard lock(mutex_);
        system_ = system;
    }
    DWORD wait(DWORD milliseconds) override {
        std::unique_lock lock(mutex_);
        if (milliseconds == 0) {
            if (!joined_ && finished_ && !joining_ && pthread_tryjoin_np(system_, nullptr) == 0) joined_ = true;
            return joined_ ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
        }
        if (!waitFor(this, cv_, lock, milliseconds, [this] { return joined_ || (finished_ && !joining_); }))
            return WAIT_TIMEOUT;
        if (!joined_) {
            joining_ = true;
            lock.unlock();
            {
                BlockedInTheLayer blocked(this, [] { return true; });
                pthread_join(system_, nullptr);
            }
            lock.lock();
            joining_ = false;
            joined_ = true;
            cv_.notify_all();
            letWaitersGo(this);
        }
        return WAIT_OBJECT_0;
    }
    void finish() {
        std::lock_guard lock(mutex_);
        finished_ = true;
        cv_.notify_all();
        letWaitersGo(this);
    }

private:
    ~Thread() override {
        if (!joined_) pthread_detach(system_);
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    bool finished_ = false;  // the start routine has returned
    bool joining_ = false;   // a waiter is joining the system thread
    bool joined_ = false;    // the system thread has ended
    pthread_t system_{};
};

// What a new system thread runs.
struct ThreadStart {
    Thread* thread;
    ClockThread* clock;  // the thread's record for the simulated clock
    DWORD id;
    unsigned(__stdcall* start)(void*);
    void* argument;
};

void* runThread(void* given) {
    const ThreadStart run = *static_cast<ThreadStart*>(given);
    delete static_cast<ThreadStart*>(given);
    currentThreadId = run.id;
    currentClockThread.record = run.clock;
    run.start(run.argument);
    run.thread->finish();
    run.thread->release();
    return nullptr;
}

HANDLE toHandle(KernelObject* object) { return static_cast<HANDLE>(object); }

std::atomic<unsigned> failingThreadStarts{0};

}  // namespace
}  // namespace platform::win32

using namespace platform::win32;

// ---------------------------------------------------------------- time

DWORD timeGetTime() {
    DWORD simulated = 0;
    if (simulatedClock().isOn() && simulatedClock().read(simulated)) return simulated;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else if (!simulatedClock().isOn() || !simulatedClock().sleep(milliseconds))
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void platform::useSimulatedClock(DWORD start) { simulatedClock().switchOn(start); }
void platform::useRealClock() { simulatedClock().switchOff(); }
void platform::advanceSimulatedClock(DWORD milliseconds) { simulatedClock().advance(milliseconds); }

// ---------------------------------------------------------------- critical sections

void InitializeCriticalSection(LPCRITICAL_SECTION section) { section->impl = new std::recursive_mutex; }

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    delete static_cast<std::recursive_mutex*>(section->impl);
    section->impl = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    auto* mutex = static_cast<std::recursive_mutex*>(section->impl);
    if (mutex->try_lock()) return;
    // Sections are held briefly: only the simulated clock is told of the
    // wait, which it then runs itself, trying the section at each release.
    if (simulatedClock().isOn() && simulatedClock().waitToTake(section, [mutex] { return mutex->try_lock(); }))
        return;
    mutex->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    return static_cast<std::recursive_mutex*>(section->impl)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    static_cast<std::recursive_mutex*>(section->impl)->unlock();
    letWaitersGo(section);
}

// ---------------------------------------------------------------- condition variables

void InitializeConditionVariable(PCONDITION_VARIABLE condition) { condition->sequence = 0; }

BOOL SleepConditionVariableCS(PCONDITION_VARIABLE condition, PCRITICAL_SECTION section, DWORD milliseconds) {
    if (milliseconds != INFINITE) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // A wake after this read changes the sequence, so the wait below cannot
    // miss it.
    std::atomic_ref<uint32_t> sequence(condition->sequence);
    const uint32_t seen = sequence.load();
    LeaveCriticalSection(section);
    {
        BlockedInTheLayer blocked(condition, [&] { return sequence.load() == seen; });
        sequence.wait(seen);
    }
    EnterCriticalSection(section);
    return TRUE;
}

void WakeAllConditionVariable(PCONDITION_VARIABLE condition) {
    std::atomic_ref<uint32_t> sequence(condition->sequence);
    sequence.fetch_add(1);
    sequence.notify_all();
    letWaitersGo(condition);
}

// ---------------------------------------------------------------- waitable objects

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
    if (name != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return toHandle(new Event(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE handle) {
    auto* event = dynamic_cast<Event*>(KernelObject::fromHandle(handle));
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    event->set();
    return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
    auto* event = dynamic_cast<Event*>(KernelObject::fromHandle(handle));
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    event->reset();
    return TRUE;
}

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name) {
    if (name != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return toHandle(new Semaphore(initialCount, maximumCount));
}

BOOL ReleaseSemaphore(HANDLE handle, LONG releaseCount, LPLONG previousCount) {
    auto* semaphore = dynamic_cast<Semaphore*>(KernelObject::fromHandle(handle));
    if (!semaphore) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!semaphore->release(releaseCount, previousCount)) {
        SetLastError(releaseCount <= 0 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    KernelObject* object = KernelObject::fromHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->wait(milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
    KernelObject* object = KernelObject::fromHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->release();
    return TRUE;
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

// ---------------------------------------------------------------- threads

DWORD GetCurrentThreadId() {
    if (currentThreadId == 0) currentThreadId = nextThreadId.fetch_add(1);
    return currentThreadId;
}

void ExitProcess(UINT exitCode) {
    std::fflush(nullptr);
    _exit(static_cast<int>(exitCode));
}

uintptr_t _beginthreadex(void*, unsigned stackSize, unsigned(__stdcall* start)(void*), void* argument,
                         unsigned initFlags, unsigned* threadId) {
    if (start == nullptr || stackSize != 0 || initFlags != 0) {
        errno = EINVAL;
        return 0;
    }
    for (unsigned n = failingThreadStarts.load(); n > 0;)
        if (failingThreadStarts.compare_exchange_weak(n, n - 1)) {
            errno = EAGAIN;
            return 0;
        }
    auto* thread = new Thread;
    const DWORD id = nextThreadId.fetch_add(1);
    thread->addRef();  // the running thread's reference
    auto* run = new ThreadStart{thread, simulatedClock().admitStarting(), id, start, argument};
    pthread_t system{};
    if (pthread_create(&system, nullptr, runThread, run) != 0) {
        simulatedClock().forget(run->clock);
        delete run;
        thread->release();
        thread->release();
        errno = EAGAIN;
        return 0;
    }
    thread->adopt(system);
    if (threadId) *threadId = id;
    return reinterpret_cast<uintptr_t>(toHandle(thread));
}

void platform::failNextThreadStarts(unsigned count) { failingThreadStarts.store(count); }

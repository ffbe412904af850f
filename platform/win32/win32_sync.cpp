// Win32 time, critical sections, events, semaphores, waits and threads over
// std::chrono, std::mutex, std::condition_variable and POSIX threads; the
// simulated clock that tests put in place of std::chrono::steady_clock.
#include "win32_sync.h"

#include "kernel_object.h"
#include "process.h"
#include "simulated_clock.h"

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
    // Woken by the clock or started under it, and not yet waiting again: an
    // advance waits for it.
    bool owed = false;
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
class SimulatedClock {
public:
    bool isOn() const { return on_.load(std::memory_order_acquire); }

    void switchOn(uint64_t start) {
        std::lock_guard lock(mutex_);
        releaseSleepers();
        now_ = start;
        on_.store(true, std::memory_order_release);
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
        // Threads started since the last advance first reach their wait, so
        // that they stand where the clock stood when they started.
        waitUntilNoneOwed(lock);
        now_ += milliseconds;
        while (ClockThread* next = nextDueSleeper()) {
            next->state = ClockThread::State::running;
            next->owed = true;
            changed_.notify_all();
            waitUntilNoneOwed(lock);
        }
        advancing_ = false;
        changed_.notify_all();
    }

    // The calling thread is about to block in a wait of the layer (true when
    // that was noted), or is past it.
    bool blockSelf() {
        std::lock_guard lock(mutex_);
        if (!isOn()) return false;
        ClockThread& me = self();
        me.state = ClockThread::State::blocked;
        me.owed = false;
        changed_.notify_all();
        return true;
    }
    void unblockSelf() {
        std::lock_guard lock(mutex_);
        if (ClockThread* me = currentClockThread.record) me->state = ClockThread::State::running;
    }

    // A thread about to start under the simulated clock: it is owed until it
    // first waits. Null under the real clock.
    ClockThread* admitStarting() {
        std::lock_guard lock(mutex_);
        if (!isOn()) return nullptr;
        auto* thread = new ClockThread;
        thread->owed = true;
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
    ClockThread* nextDueSleeper() const {
        ClockThread* next = nullptr;
        for (ClockThread* thread : threads_)
            if (thread->state == ClockThread::State::sleeping && thread->wakeAt <= now_ &&
                (next == nullptr || thread->wakeAt < next->wakeAt ||
                 (thread->wakeAt == next->wakeAt && thread->order < next->order)))
                next = thread;
        return next;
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

// Marks the calling thread blocked in a wait of the layer for its lifetime,
// under the simulated clock.
class BlockedInTheLayer {
public:
    BlockedInTheLayer() : noted_(simulatedClock().isOn() && simulatedClock().blockSelf()) {}
    ~BlockedInTheLayer() {
        if (noted_) simulatedClock().unblockSelf();
    }
    BlockedInTheLayer(const BlockedInTheLayer&) = delete;
    BlockedInTheLayer& operator=(const BlockedInTheLayer&) = delete;

private:
    const bool noted_;
};

// Waits on cv until ready() or the time runs out; the lock is held on return.
template <typename Ready>
bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, DWORD milliseconds,
             Ready ready) {
    if (ready()) return true;
    if (milliseconds == 0) return false;
    BlockedInTheLayer blocked;
    if (milliseconds == INFINITE) {
        cv.wait(lock, ready);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
}

class Event final : public KernelObject {
public:
    Event(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}
    DWORD wait(DWORD milliseconds) override {
        std::unique_lock lock(mutex_);
        if (!waitFor(cv_, lock, milliseconds, [this] { return signalled_; })) return WAIT_TIMEOUT;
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
        if (!waitFor(cv_, lock, milliseconds, [this] { return count_ > 0; })) return WAIT_TIMEOUT;
        --count_;
        return WAIT_OBJECT_0;
    }
    bool release(LONG n, LONG* previous) {
        std::lock_guard lock(mutex_);
        if (n <= 0 || n > maximum_ - count_) return false;
        if (previous) *previous = count_;
        count_ += n;
        for (LONG i = 0; i < n; ++i) cv_.notify_one();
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
        if (!waitFor(cv_, lock, milliseconds, [this] { return joined_ || (finished_ && !joining_); }))
            return WAIT_TIMEOUT;
        if (!joined_) {
            joining_ = true;
            lock.unlock();
            {
                BlockedInTheLayer blocked;
                pthread_join(system_, nullptr);
            }
            lock.lock();
            joining_ = false;
            joined_ = true;
            cv_.notify_all();
        }
        return WAIT_OBJECT_0;
    }
    void finish() {
        std::lock_guard lock(mutex_);
        finished_ = true;
        cv_.notify_all();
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
    ClockThread* clock;  // null unless started under the simulated clock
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
    BlockedInTheLayer blocked;
    mutex->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    return static_cast<std::recursive_mutex*>(section->impl)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    static_cast<std::recursive_mutex*>(section->impl)->unlock();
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
        if (run->clock != nullptr) simulatedClock().forget(run->clock);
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

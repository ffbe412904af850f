#include "commonlib/HeavyTaskQueue.h"

#include <algorithm>

namespace QZCommonLib {

namespace {

// A critical section as a lockable, for waiting on a condition under it. The
// waiter must hold it exactly once: the wait leaves it once.
class CriticalSectionLockable {
public:
    explicit CriticalSectionLockable(CRITICAL_SECTION* section) : section_(section) {}
    void lock() { EnterCriticalSection(section_); }
    void unlock() { LeaveCriticalSection(section_); }

private:
    CRITICAL_SECTION* section_;
};

constexpr DWORD kIdlePollMilliseconds = 8;

}  // namespace

HeavyTaskQueue::HeavyTaskQueue()
    : provider_(nullptr),
      current_(nullptr),
      currentCancelled_(false),
      takenSerial_(0),
      returnedSerial_(0),
      stop_(false) {
    InitializeCriticalSection(&queueLock_);
    InitializeCriticalSection(&taskLock_);
}

HeavyTaskQueue::~HeavyTaskQueue() {
    stop();
    DeleteCriticalSection(&taskLock_);
    DeleteCriticalSection(&queueLock_);
}

HeavyTaskQueue& HeavyTaskQueue::processWide() {
    static HeavyTaskQueue queue;
    return queue;
}

bool HeavyTaskQueue::start(IHeavyTaskProvider* provider) {
    if (worker_.isRunning() || provider == nullptr) return false;
    EnterCriticalSection(&queueLock_);
    provider_ = provider;
    stop_ = false;
    LeaveCriticalSection(&queueLock_);
    return worker_.start(this);
}

void HeavyTaskQueue::stop() {
    EnterCriticalSection(&queueLock_);
    EnterCriticalSection(&taskLock_);
    for (IHeavyTaskClient* client : queue_) client->finished(true, provider_);
    queue_.clear();
    pending_.clear();
    LeaveCriticalSection(&taskLock_);
    stop_ = true;
    LeaveCriticalSection(&queueLock_);
    worker_.join();
}

std::size_t HeavyTaskQueue::request(IHeavyTaskClient* client) {
    EnterCriticalSection(&queueLock_);
    EnterCriticalSection(&taskLock_);
    if (pending_.insert(client).second) queue_.push_back(client);
    const std::size_t length = queue_.size();
    LeaveCriticalSection(&taskLock_);
    LeaveCriticalSection(&queueLock_);
    return length;
}

void HeavyTaskQueue::cancel(IHeavyTaskClient* client) {
    EnterCriticalSection(&queueLock_);
    EnterCriticalSection(&taskLock_);
    if (pending_.erase(client) != 0) queue_.erase(std::find(queue_.begin(), queue_.end(), client));
    // Left before the wait below, so that other requests and cancels go on
    // meanwhile.
    LeaveCriticalSection(&queueLock_);
    // Also when it was waiting too (queued again while being processed).
    if (current_ == client) {
        currentCancelled_ = true;
        const std::uint64_t serial = takenSerial_;
        waitingForProcess(client);
        CriticalSectionLockable lock(&taskLock_);
        processReturned_.wait(lock, [&] { return returnedSerial_ >= serial; });
    }
    LeaveCriticalSection(&taskLock_);
}

void HeavyTaskQueue::waitingForProcess(IHeavyTaskClient*) {}

void HeavyTaskQueue::run() {
    for (;;) {
        EnterCriticalSection(&queueLock_);
        if (stop_) {
            LeaveCriticalSection(&queueLock_);
            return;
        }
        if (queue_.empty()) {
            LeaveCriticalSection(&queueLock_);
            Sleep(kIdlePollMilliseconds);
            continue;
        }
        IHeavyTaskClient* client = queue_.front();
        queue_.pop_front();
        pending_.erase(client);
        // Made current before the queue lock is left: a cancel in between
        // would otherwise find the client neither waiting nor current.
        EnterCriticalSection(&taskLock_);
        current_ = client;
        currentCancelled_ = false;
        const std::uint64_t serial = ++takenSerial_;
        LeaveCriticalSection(&taskLock_);
        LeaveCriticalSection(&queueLock_);

        provider_->process(client);

        EnterCriticalSection(&taskLock_);
        returnedSerial_ = serial;
        if (!currentCancelled_) client->finished(false, provider_);
        current_ = nullptr;
        processReturned_.notify_all();
        LeaveCriticalSection(&taskLock_);
        RunnableThread::yield();  // one busy queue must not starve the other threads
    }
}

}  // namespace QZCommonLib

#include "commonlib/base/HeavyTaskQueue.h"

#include <algorithm>

namespace QZCommonLib {

namespace {

// A critical section as a lockable, for waiting on a condition under it. The
// waiter must hold it exactly once: the wait leaves it once.
class CriticalSectionLockable {
public:
    explicit CriticalSectionLockable(CriticalSection& section) : section_(section) {}
    void lock() { section_.enter(); }
    void unlock() { section_.leave(); }

private:
    CriticalSection& section_;
};

constexpr DWORD kIdlePollMilliseconds = 8;

}  // namespace

HeavyTaskQueue::HeavyTaskQueue()
    : provider_(nullptr),
      current_(nullptr),
      currentCancelled_(false),
      takenSerial_(0),
      returnedSerial_(0),
      stop_(false) {}

HeavyTaskQueue::~HeavyTaskQueue() { stop(); }

HeavyTaskQueue& HeavyTaskQueue::processWide() {
    static HeavyTaskQueue queue;
    return queue;
}

bool HeavyTaskQueue::start(IHeavyTaskProvider* provider) {
    if (worker_.isRunning() || provider == nullptr) return false;
    {
        CriticalSection::Guard queued(queueLock_);
        provider_ = provider;
        stop_ = false;
    }
    return worker_.start(this);
}

void HeavyTaskQueue::stop() {
    {
        CriticalSection::Guard queued(queueLock_);
        {
            CriticalSection::Guard task(taskLock_);
            for (IHeavyTaskClient* client : queue_) client->finished(true, provider_);
            queue_.clear();
            pending_.clear();
        }
        stop_ = true;
    }
    worker_.join();
}

std::size_t HeavyTaskQueue::request(IHeavyTaskClient* client) {
    CriticalSection::Guard queued(queueLock_);
    CriticalSection::Guard task(taskLock_);
    if (pending_.insert(client).second) queue_.push_back(client);
    return queue_.size();
}

void HeavyTaskQueue::cancel(IHeavyTaskClient* client) {
    queueLock_.enter();
    taskLock_.enter();
    if (pending_.erase(client) != 0) queue_.erase(std::find(queue_.begin(), queue_.end(), client));
    // Left before the wait below, so that other requests and cancels go on
    // meanwhile.
    queueLock_.leave();
    // Also when it was waiting too (queued again while being processed).
    if (current_ == client) {
        currentCancelled_ = true;
        const std::uint64_t serial = takenSerial_;
        waitingForProcess(client);
        CriticalSectionLockable lock(taskLock_);
        processReturned_.wait(lock, [&] { return returnedSerial_ >= serial; });
    }
    taskLock_.leave();
}

void HeavyTaskQueue::waitingForProcess(IHeavyTaskClient*) {}

void HeavyTaskQueue::run() {
    for (;;) {
        queueLock_.enter();
        if (stop_) {
            queueLock_.leave();
            return;
        }
        if (queue_.empty()) {
            queueLock_.leave();
            Sleep(kIdlePollMilliseconds);
            continue;
        }
        IHeavyTaskClient* client = queue_.front();
        queue_.pop_front();
        pending_.erase(client);
        std::uint64_t serial;
        {
            // Made current before the queue lock is left: a cancel in between
            // would otherwise find the client neither waiting nor current.
            CriticalSection::Guard task(taskLock_);
            current_ = client;
            currentCancelled_ = false;
            serial = ++takenSerial_;
        }
        queueLock_.leave();

        provider_->process(client);

        {
            CriticalSection::Guard task(taskLock_);
            returnedSerial_ = serial;
            if (!currentCancelled_) client->finished(false, provider_);
            current_ = nullptr;
            processReturned_.notify_all();
        }
        RunnableThread::yield();  // one busy queue must not starve the other threads
    }
}

}  // namespace QZCommonLib

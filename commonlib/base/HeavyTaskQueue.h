// The background worker: heavy requests (the route searches of units) served
// one at a time in arrival order on a thread of their own.
#pragma once

#include "commonlib/base/AbstractRunnable.h"
#include "commonlib/base/CriticalSection.h"
#include "commonlib/base/RunnableThread.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>

namespace QZCommonLib {

class IHeavyTaskClient;

// Does the heavy work of a request.
class IHeavyTaskProvider {
public:
    // Runs on the worker thread, outside every lock of the queue; may read the
    // client, which cannot be freed meanwhile (see HeavyTaskQueue::cancel).
    virtual void process(IHeavyTaskClient* client) = 0;

protected:
    ~IHeavyTaskProvider() = default;
};

// A requester. The queue never deletes a client.
class IHeavyTaskClient {
public:
    // Once per queued request: cancelled false on the worker thread after the
    // provider processed it, or true on the stopping thread when the queue
    // stops while the request still waits. Runs under the queue's task lock,
    // so it must not call request or cancel of the same queue.
    virtual void finished(bool cancelled, IHeavyTaskProvider* provider) = 0;

protected:
    ~IHeavyTaskClient() = default;
};

// The worker's lifetime belongs to its owner: start(provider) starts the
// thread, stop() (also run by the destructor) stops and joins it. start and
// stop come from the owning thread; request and cancel from any thread.
// Lock order: the queue lock before the task lock.
class HeavyTaskQueue : public AbstractRunnable {
public:
    // Idle: no provider, no worker. Requests made before start wait for it.
    HeavyTaskQueue();
    // stop().
    ~HeavyTaskQueue() override;

    // The program's one queue. Built idle on first use: main starts it with the
    // route-search provider and stops it before anything the provider uses is
    // destroyed.
    static HeavyTaskQueue& processWide();

    // Sets the provider (not owned; it must outlive the worker) and starts the
    // worker. False when the worker already runs, when the provider is null or
    // when no thread could be started (noted on the debug stream); the queue
    // then stays idle and may be started again.
    bool start(IHeavyTaskProvider* provider);

    // Every waiting request, front first, gets finished(true) on this thread;
    // the request being processed completes normally; then the worker is joined
    // (at once when none runs). Requests made after it wait for the next start,
    // or get finished(true) at the next stop.
    void stop();

    // Appends the client unless it already waits (a client being processed does
    // not count as waiting and may be queued again). Returns the number of
    // waiting requests after the call. Never waits for the provider.
    std::size_t request(IHeavyTaskClient* client);

    // After it returns no call for this client comes, and the provider no longer
    // uses it: the client may be freed. A waiting request is removed at once. A
    // request being processed gets no completion; cancel waits until the
    // provider's process has returned. A cancel that meets the completion call
    // returns after it. Unknown clients are ignored.
    void cancel(IHeavyTaskClient* client);

    // The worker's loop; returns once stop is asked.
    void run() override;

protected:
    // Test seam: called by a cancel that is about to wait for the provider to
    // finish with the client, with the task lock held. Does nothing here.
    virtual void waitingForProcess(IHeavyTaskClient* client);

private:
    IHeavyTaskProvider* provider_;
    std::deque<IHeavyTaskClient*> queue_;
    std::set<IHeavyTaskClient*> pending_;
    CriticalSection queueLock_;  // queue_, pending_, stop_
    CriticalSection taskLock_;   // current_, currentCancelled_, serials
    IHeavyTaskClient* current_;
    bool currentCancelled_;
    std::uint64_t takenSerial_;     // requests made current so far
    std::uint64_t returnedSerial_;  // of those, the ones whose process returned
    std::condition_variable_any processReturned_;
    RunnableThread worker_;
    bool stop_;
};

}  // namespace QZCommonLib

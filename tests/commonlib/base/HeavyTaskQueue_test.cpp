#include "tests/support/Signals.h"

#include "commonlib/base/HeavyTaskQueue.h"

#include <gtest/gtest.h>
#include <process.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using QZCommonLib::HeavyTaskQueue;
using QZCommonLib::IHeavyTaskClient;
using QZCommonLib::IHeavyTaskProvider;

namespace {

// What happened, in order, across the worker and the test threads.
class Log {
public:
    void add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> entries() {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

class Client : public IHeavyTaskClient {
public:
    Client(std::string name, Log& log) : name(std::move(name)), log_(log) {}
    void finished(bool cancelled, IHeavyTaskProvider* provider) override {
        log_.add(name + (cancelled ? " cancelled" : " finished"));
        lastProvider = provider;
        finishedOn = GetCurrentThreadId();
        calls.release();
    }
    const std::string name;
    Semaphore calls;  // one count per finished call
    IHeavyTaskProvider* lastProvider = nullptr;
    DWORD finishedOn = 0;

private:
    Log& log_;
};

// Logs each request it processes, then holds it until the test opens the gate
// once for it; reads the client again afterwards, as a route search does.
class GatedProvider : public IHeavyTaskProvider {
public:
    explicit GatedProvider(Log& log) : log_(log) {}
    void process(IHeavyTaskClient* client) override {
        auto* c = static_cast<Client*>(client);
        log_.add("process " + c->name);
        entered.release();
        gate.acquire();
        log_.add("returned " + c->name);
        returned.store(true);
    }
    Semaphore entered, gate;
    std::atomic<bool> returned{false};

private:
    Log& log_;
};

using Entries = std::vector<std::string>;

}  // namespace

TEST(ThreadedHeavyTaskQueue, ServesRequestsInArrivalOrderAndQueuesADuplicateOnce) {
    Log log;
    GatedProvider provider(log);
    Client a("a", log), b("b", log), c("c", log);
    HeavyTaskQueue queue;
    // Requests made before the start wait for it.
    EXPECT_EQ(queue.request(&a), 1u);
    EXPECT_EQ(queue.request(&a), 1u);
    ASSERT_TRUE(queue.start(&provider));
    EXPECT_FALSE(queue.start(&provider)) << "a running queue starts no second worker";
    provider.entered.acquire();  // a is being processed
    EXPECT_EQ(queue.request(&b), 1u);
    EXPECT_EQ(queue.request(&c), 2u);
    EXPECT_EQ(queue.request(&b), 2u);
    EXPECT_EQ(queue.request(&a), 3u) << "the client being processed may be queued again";
    provider.gate.release(4);
    a.calls.acquire(2);
    b.calls.acquire();
    c.calls.acquire();
    queue.stop();
    EXPECT_EQ(log.entries(),
              (Entries{"process a", "returned a", "a finished", "process b", "returned b", "b finished",
                       "process c", "returned c", "c finished", "process a", "returned a", "a finished"}));
    EXPECT_EQ(a.lastProvider, &provider);
}

TEST(ThreadedHeavyTaskQueue, CancelOfAWaitingClientDropsItAtOnceWithoutACall) {
    Log log;
    GatedProvider provider(log);
    Client a("a", log), b("b", log), c("c", log), stranger("stranger", log);
    HeavyTaskQueue queue;
    ASSERT_TRUE(queue.start(&provider));
    queue.request(&a);
    provider.entered.acquire();
    queue.request(&b);
    queue.request(&c);
    // The provider is held: a cancel that waited for it would never return.
    queue.cancel(&b);
    queue.cancel(&stranger);
    EXPECT_EQ(queue.request(&b), 2u) << "b left the queue, so it is queued again behind c";
    queue.cancel(&b);
    provider.gate.release(2);
    a.calls.acquire();
    c.calls.acquire();
    queue.stop();
    EXPECT_EQ(log.entries(), (Entries{"process a", "returned a", "a finished", "process c", "returned c",
                                      "c finished"}));
}

namespace {

// Tells the test when a cancel has reached its wait for the running process.
class SeamQueue : public HeavyTaskQueue {
public:
    Semaphore cancelWaiting;

protected:
    void waitingForProcess(IHeavyTaskClient*) override { cancelWaiting.release(); }
};

}  // namespace

TEST(ThreadedHeavyTaskQueue, CancelOfTheCurrentClientReturnsAfterProcessAndSkipsTheCompletion) {
    Log log;
    GatedProvider provider(log);
    auto a = std::make_unique<Client>("a", log);
    Client b("b", log);
    SeamQueue queue;
    ASSERT_TRUE(queue.start(&provider));
    queue.request(a.get());
    provider.entered.acquire();
    bool processHadReturned = false;
    std::thread canceller([&] {
        queue.cancel(a.get());
        processHadReturned = provider.returned.load();
        log.add("cancel returned");
        a.reset();  // freed at once, as a unit's command frees itself
    });
    queue.cancelWaiting.acquire();
    provider.gate.release();
    canceller.join();
    EXPECT_TRUE(processHadReturned);

    // The worker is serial: once b is done, a's completion would have come.
    queue.request(&b);
    provider.gate.release();
    b.calls.acquire();
    queue.stop();
    EXPECT_EQ(log.entries(), (Entries{"process a", "returned a", "cancel returned", "process b",
                                      "returned b", "b finished"}));
}

namespace {

// A client whose completion is held until the test lets it go.
class SlowClient : public Client {
public:
    using Client::Client;
    void finished(bool cancelled, IHeavyTaskProvider* provider) override {
        inFinished.release();
        gate.acquire();
        Client::finished(cancelled, provider);
    }
    Semaphore inFinished, gate;
};

}  // namespace

TEST(ThreadedHeavyTaskQueue, CancelDuringTheCompletionCallReturnsAfterIt) {
    Log log;
    GatedProvider provider(log);
    SlowClient a("a", log);
    HeavyTaskQueue queue;
    ASSERT_TRUE(queue.start(&provider));
    provider.gate.release();
    queue.request(&a);
    a.inFinished.acquire();
    std::thread canceller([&] {
        queue.cancel(&a);
        log.add("cancel returned");
    });
    Sleep(20);  // lets the cancel arrive during the call; the order holds either way
    a.gate.release();
    canceller.join();
    queue.stop();
    EXPECT_EQ(log.entries(), (Entries{"process a", "returned a", "a finished", "cancel returned"}));
}

TEST(ThreadedHeavyTaskQueue, DestroyingTheQueueCancelsWaitingClientsInQueueOrderThenCompletesTheCurrent) {
    Log log;
    GatedProvider provider(log);
    Client a("a", log), b("b", log), c("c", log), d("d", log);
    auto queue = std::make_unique<HeavyTaskQueue>();
    ASSERT_TRUE(queue->start(&provider));
    queue->request(&a);
    provider.entered.acquire();
    queue->request(&c);
    queue->request(&b);
    queue->request(&d);
    std::thread destroyer([&] { queue.reset(); });
    c.calls.acquire();
    b.calls.acquire();
    d.calls.acquire();
    provider.gate.release();
    destroyer.join();
    EXPECT_EQ(log.entries(), (Entries{"process a", "c cancelled", "b cancelled", "d cancelled",
                                      "returned a", "a finished"}));
    EXPECT_EQ(b.lastProvider, &provider);
    EXPECT_NE(b.finishedOn, a.finishedOn) << "cancellations run on the destroying thread";
}

TEST(ThreadedHeavyTaskQueue, AFailedStartLeavesTheQueueIdleAndStartableAgain) {
    Log log;
    GatedProvider provider(log);
    Client a("a", log);
    HeavyTaskQueue queue;
    EXPECT_FALSE(queue.start(nullptr));
    platform::failNextThreadStarts(1);
    EXPECT_FALSE(queue.start(&provider));
    queue.request(&a);
    provider.gate.release();
    ASSERT_TRUE(queue.start(&provider));
    a.calls.acquire();
    queue.stop();
    EXPECT_EQ(log.entries(), (Entries{"process a", "returned a", "a finished"}));
}

TEST(ThreadedHeavyTaskQueue, TheProcessWideQueueWorksBetweenStartAndStopOnly) {
    Log log;
    GatedProvider provider(log);
    Client a("a", log), b("b", log);
    HeavyTaskQueue& queue = HeavyTaskQueue::processWide();
    EXPECT_EQ(&queue, &HeavyTaskQueue::processWide());
    provider.gate.release();
    ASSERT_TRUE(queue.start(&provider));
    queue.request(&a);
    a.calls.acquire();
    queue.stop();
    // Stopped: a request waits and the next stop cancels it.
    queue.request(&b);
    queue.stop();
    EXPECT_EQ(log.entries(), (Entries{"process a", "returned a", "a finished", "b cancelled"}));
}

namespace {

// Several threads request and cancel clients that they free right after the
// cancel or the completion; the provider reads and writes the client, so a
// call after a cancel shows as a use after free (AddressSanitizer) or a race
// (ThreadSanitizer).
class StressClient : public IHeavyTaskClient {
public:
    void finished(bool, IHeavyTaskProvider*) override {
        ++completions;
        done.store(true, std::memory_order_release);
    }
    int searched = 0;     // written by the provider
    int completions = 0;  // written by the completion
    std::atomic<bool> done{false};
};

class TouchingProvider : public IHeavyTaskProvider {
public:
    void process(IHeavyTaskClient* client) override {
        auto* c = static_cast<StressClient*>(client);
        for (int i = 0; i < 100; ++i) c->searched += i;
        processed.fetch_add(1);
    }
    std::atomic<int> processed{0};
};

}  // namespace

TEST(ThreadedHeavyTaskQueueStress, ClientsRequestAndCancelFromSeveralThreads) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 150;
    TouchingProvider provider;
    HeavyTaskQueue queue;
    ASSERT_TRUE(queue.start(&provider));
    std::atomic<int> waitedCompletions{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                auto client = std::make_unique<StressClient>();
                queue.request(client.get());
                switch ((round + t) % 3) {
                    case 0:  // cancelled while it waits or while it is searched
                        queue.cancel(client.get());
                        break;
                    case 1:  // cancelled a little later, often during the search
                        for (int spin = 0; spin < 50 && !client->done.load(); ++spin) std::this_thread::yield();
                        queue.cancel(client.get());
                        break;
                    default:  // waited for
                        while (!client->done.load(std::memory_order_acquire)) std::this_thread::yield();
                        if (client->completions == 1) waitedCompletions.fetch_add(1);
                        queue.cancel(client.get());  // no longer known: ignored
                        break;
                }
                EXPECT_LE(client->completions, 1);
            }
        });
    for (auto& thread : threads) thread.join();
    queue.stop();
    int waited = 0;
    for (int t = 0; t < kThreads; ++t)
        for (int round = 0; round < kRounds; ++round) waited += (round + t) % 3 == 2;
    EXPECT_EQ(waitedCompletions.load(), waited);
    EXPECT_GE(provider.processed.load(), waited);
}

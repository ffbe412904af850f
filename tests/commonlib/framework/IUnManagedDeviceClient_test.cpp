// The device-loss registry: the order clients and observers hear of a lost
// and a reset device, clients made or destroyed during a pass, and clients
// made and destroyed on two threads at once.
#include "commonlib/framework/IUnManagedDeviceClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

using namespace QZCommonLib;

namespace {

// Client and Observer append to this one log, so its order is the order of calls across objects,
// which separate counters could not show. It outlives a single test, so the tests that read it
// clear it first. The threaded tests leave it alone and use counters and atomic flags instead.
std::vector<std::string> events;

class Observer : public IDeviceLostObserver {
public:
    explicit Observer(std::string name) : name_(std::move(name)) {}
    void onDeviceReset() override { events.push_back(name_ + " reset"); }
    void onDeviceLost() override { events.push_back(name_ + " lost"); }

private:
    std::string name_;
};

class Client : public IUnManagedDeviceClient {
public:
    explicit Client(std::string name) : name_(std::move(name)) {}
    void onLostDevice() override {
        events.push_back(name_ + " onLost");
        // The hook is optional and runs after the entry is logged, so a client is on record before
        // its hook makes or destroys others.
        if (onLost) onLost();
    }
    void onResetDevice() override { events.push_back(name_ + " onReset"); }

    std::function<void()> onLost;

private:
    std::string name_;
};

TEST(DeviceClients, EachClientThenItsObserversInAddressOrder) {
    events.clear();
    auto a = std::make_unique<Client>("a");
    auto b = std::make_unique<Client>("b");
    Observer first("first"), second("second");
    a->addObserver(&first);
    a->addObserver(&second);
    IUnManagedDeviceClient::lostAll();
    const std::vector<std::string> aLost = {"a onLost", "first lost", "second lost"};
    std::vector<std::string> expected;
    // The heap may place the two clients either way round, so the expected order is worked out
    // from their addresses. The observers stay directly behind their own client in both cases.
    if (a.get() < b.get()) {
        expected = aLost;
        expected.push_back("b onLost");
    } else {
        expected = {"b onLost"};
        expected.insert(expected.end(), aLost.begin(), aLost.end());
    }
    EXPECT_EQ(events, expected);

    events.clear();
    b.reset();  // a destroyed client is no longer told
    IUnManagedDeviceClient::resetAll();
    EXPECT_EQ(events, (std::vector<std::string>{"a onReset", "first reset", "second reset"}));
}

TEST(DeviceClients, ClientsMadeOrDestroyedDuringAPass) {
    events.clear();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 8; ++i) clients.push_back(std::make_unique<Client>("c" + std::to_string(i)));
    // unique_ptr compares by the address it holds, so after the sort the front is the client a
    // pass reaches first and the back the one it reaches last.
    std::sort(clients.begin(), clients.end());
    // The first client (lowest address) destroys the last and makes a new one.
    std::unique_ptr<Client> made;
    clients.front()->onLost = [&] {
        clients.back().reset();
        made = std::make_unique<Client>("new");
    };
    IUnManagedDeviceClient::lostAll();
    EXPECT_EQ(std::count(events.begin(), events.end(), "c7 onLost"), 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(std::count(events.begin(), events.end(), "c" + std::to_string(i) + " onLost"), 1);
    // Left in place, the hook would replace the very client that the second pass is meant to
    // count.
    clients.front()->onLost = nullptr;
    events.clear();
    IUnManagedDeviceClient::lostAll();
    EXPECT_EQ(std::count(events.begin(), events.end(), "new onLost"), 1);
}

class CountingClient : public IUnManagedDeviceClient {
public:
    void onLostDevice() override { ++lost; }
    void onResetDevice() override { ++reset; }
    int lost = 0, reset = 0;
};

TEST(ThreadedDeviceClients, ClientsMadeAndDestroyedOnTwoThreadsAtOnce) {
    auto churn = [] {
        for (int round = 0; round < 200; ++round) {
            // The batch dies at the end of each round, so each thread registers and unregisters
            // 3200 clients (200 x 16).
            std::vector<std::unique_ptr<CountingClient>> batch(16);
            for (auto& c : batch) c = std::make_unique<CountingClient>();
        }
    };
    std::thread logic(churn);
    churn();
    logic.join();
    CountingClient survivor;
    IUnManagedDeviceClient::lostAll();
    EXPECT_EQ(survivor.lost, 1);
}

class SlowClient : public IUnManagedDeviceClient {
public:
    // Must be set before a pass: onLostDevice calls it unchecked, and an empty std::function
    // throws.
    std::function<void()> onLost;
    void onLostDevice() override { onLost(); }
    void onResetDevice() override {}
};

TEST(ThreadedDeviceClients, AClientMadeDuringAWalkWaitsForItsEnd) {
    std::atomic<bool> walkOver{false}, builtBeforeWalkEnded{false};
    std::thread logic;
    std::unique_ptr<CountingClient> made;
    SlowClient slow;
    slow.onLost = [&] {
        logic = std::thread([&] {
            made = std::make_unique<CountingClient>();
            // Read only once the constructor has returned, so it tells whether construction
            // finished before the flag was raised.
            builtBeforeWalkEnded = !walkOver.load();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Still inside the walk: a construction that did not wait has already
        // read false by now, one that waits reads true.
        walkOver = true;
    };
    IUnManagedDeviceClient::lostAll();
    // The join has to come after lostAll. Inside the hook it would deadlock, with the walk waiting
    // for the thread and the thread's constructor waiting for the walk. It also makes the plain
    // pointer made safe to read here.
    logic.join();
    EXPECT_FALSE(builtBeforeWalkEnded.load());
    // The client joined the registry after the walk, so that walk never told it of the loss.
    EXPECT_EQ(made->lost, 0);
}

}  // namespace

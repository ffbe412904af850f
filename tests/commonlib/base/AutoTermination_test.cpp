/*
 * Checks a registry of heap objects derived from IAutoTermination: building one enters it,
 * autoTerminationSweep deletes what is left, newest first, and an object deleted earlier drops
 * out. Several helper classes write their names into the shared deaths list from their
 * destructors, so that list shows the order of deletion. Clock, Textures and Shared add
 * ISingleton, which builds on first access and forgets the instance once it dies. The fixture
 * clears the list before a test and sweeps after it, so registered objects do not live on into the
 * next.
 */
#include "tests/support/Signals.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using QZCommonLib::autoTerminationBuilt;
using QZCommonLib::autoTerminationSweep;
using QZCommonLib::IAutoTermination;
using QZCommonLib::ISingleton;

namespace {

std::vector<std::string> deaths;

class Leaf : public IAutoTermination {
public:
    explicit Leaf(std::string name) : name_(std::move(name)) {}
    ~Leaf() override { deaths.push_back(name_); }

private:
    std::string name_;
};

// Owns another registered object and deletes it with itself.
class Owner : public IAutoTermination {
public:
    explicit Owner(Leaf* owned) : owned_(owned) {}
    ~Owner() override {
        // The name goes in before the delete, so the owner stands ahead of the object it owned.
        deaths.push_back("owner");
        delete owned_;
    }

private:
    Leaf* owned_;
};

class Clock : public ISingleton<Clock>, public IAutoTermination {
public:
    static Clock* getInstance() { return lazyInstance(); }
    // Looks without building, so it gives null while no clock is alive.
    static Clock* existing() { return liveInstance(); }
    static inline int built = 0;
    ~Clock() override { deaths.push_back("Clock"); }

private:
    friend class ISingleton<Clock>;
    Clock() { ++built; }
};

// Uses the clock from its constructor on, so it must die before it.
class Textures : public ISingleton<Textures>, public IAutoTermination {
public:
    static Textures* getInstance() { return lazyInstance(); }
    ~Textures() override { deaths.push_back("Textures"); }

private:
    friend class ISingleton<Textures>;
    // The base class registers Textures before this initialiser builds the clock, so Textures has
    // to be moved to the newest end once it is finished. Otherwise the sweep would delete the
    // clock first.
    Textures() : clock_(Clock::getInstance()) {}
    Clock* clock_;
};

class AutoTerminationTest : public ::testing::Test {
protected:
    void SetUp() override { deaths.clear(); }
    void TearDown() override { autoTerminationSweep(); }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(AutoTerminationTest, TheSweepDeletesTheNewestFirst) {
    new Leaf("first");
    Textures::getInstance();  // builds the clock inside its constructor
    new Leaf("last");
    autoTerminationSweep();
    EXPECT_EQ(deaths, (Names{"last", "Textures", "Clock", "first"}));
    autoTerminationSweep();
    EXPECT_EQ(deaths.size(), 4u) << "the registry is empty after a sweep";
}

TEST_F(AutoTerminationTest, AnObjectDeletedBeforeOrDuringTheSweepIsNotDeletedAgain) {
    Leaf* early = new Leaf("early");
    new Leaf("kept");
    Leaf* owned = new Leaf("owned");
    // The sweep starts with the owner, whose destructor deletes owned while the sweep is running.
    // The sweep must then go on to kept without touching owned again.
    new Owner(owned);
    delete early;
    autoTerminationSweep();
    EXPECT_EQ(deaths, (Names{"early", "owner", "owned", "kept"}));
}

TEST_F(AutoTerminationTest, AnObjectBuiltLaterMovesToTheNewestEnd) {
    Leaf* outer = new Leaf("outer");
    new Leaf("inner");  // built while outer's construction was still going on
    // The registry holds outer, inner before this call and inner, outer after it, so outer is
    // deleted first.
    autoTerminationBuilt(outer);
    autoTerminationSweep();
    EXPECT_EQ(deaths, (Names{"outer", "inner"}));
}

TEST_F(AutoTerminationTest, ADeadSingletonIsForgottenAndBuiltAgainOnTheNextAccess) {
    // The counter is static and keeps what earlier tests added.
    Clock::built = 0;
    EXPECT_EQ(Clock::existing(), nullptr);
    Clock* first = Clock::getInstance();
    EXPECT_EQ(Clock::getInstance(), first);
    EXPECT_EQ(Clock::existing(), first);
    autoTerminationSweep();
    EXPECT_EQ(Clock::existing(), nullptr);
    Clock::getInstance();
    EXPECT_EQ(Clock::built, 2);

    delete Clock::getInstance();  // deleted by hand: forgotten, and not swept again
    EXPECT_EQ(Clock::existing(), nullptr);
    autoTerminationSweep();
    EXPECT_EQ(deaths, (Names{"Clock", "Clock"}));
}

namespace {

class Shared : public ISingleton<Shared>, public IAutoTermination {
public:
    static Shared* getInstance() { return lazyInstance(); }
    static inline std::atomic<int> built{0};

private:
    friend class ISingleton<Shared>;
    Shared() {
        built.fetch_add(1);
        Sleep(5);  // widens the window in which a second build could start
    }
};

}  // namespace

TEST(ThreadedSingleton, ConcurrentFirstAccessesBuildOneInstance) {
    constexpr int kThreads = 8;
    // A manual-reset event, not yet set: one SetEvent releases all eight threads, and a thread
    // that arrives late passes as well.
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::vector<Shared*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            WaitForSingleObject(go, INFINITE);
            // Each thread writes its own element, and the joins come before the reads, so no lock
            // is needed.
            seen[t] = Shared::getInstance();
        });
    SetEvent(go);
    for (auto& thread : threads) thread.join();
    CloseHandle(go);
    EXPECT_EQ(Shared::built.load(), 1);
    for (Shared* instance : seen) EXPECT_EQ(instance, seen[0]);
    // No fixture sweeps after a plain TEST, so the instance is deleted here.
    autoTerminationSweep();
}

// The battle's pattern under load: a logic thread ticks the list (updating,
// adding and finishing objects) while the main thread flushes and draws from
// the snapshot. Run under ThreadSanitizer and AddressSanitizer.
#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/framework/AutonomousObjectList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

using QZCommonLib::AutonomousObject;
using QZCommonLib::AutonomousObjectList;

namespace {

struct Counters {
    std::atomic<int> created{0};
    std::atomic<int> deleted{0};
    std::atomic<int> draws{0};
    std::atomic<int> drawnDead{0};  // drawn after destruction, or stale state
};

constexpr unsigned kAlive = 0xA11FEu;

// Logic-side state is written by update only; the draw passes read only the
// copy made by onSnapshot, as real effects must.
class StressObject : public AutonomousObject {
public:
    StressObject(Counters& counters, int id, int life, bool listOwned = true)
        : counters_(counters), id_(id), life_(life), listOwned_(listOwned) {
        ++counters_.created;
        if (id % 7 == 0) drawFlags |= kDrawOptional;
    }
    ~StressObject() override {
        magic_ = 0;
        ++counters_.deleted;
    }

    bool isListOwned() const override { return listOwned_; }
    bool isFinished() const override { return age_ >= life_; }
    void update(AutonomousObjectList& list, float dt) override {
        ++age_;
        travelled_ += dt;
        // Every fifth object leaves a short-lived spark behind on its second tick.
        if (age_ == 2 && id_ % 5 == 0 && id_ > 0)
            list.add(new StressObject(counters_, -id_, 1 + id_ % 4));
    }
    void onSnapshot() override {
        drawnAge_ = age_;
        drawnTravel_ = travelled_;
    }
    void draw() override { check(); }
    void drawOptional() override { check(); }
    void drawTranslucent() override { check(); }
    void drawLate() override { check(); }

private:
    void check() {
        ++counters_.draws;
        if (magic_ != kAlive || drawnAge_ < 1 || drawnTravel_ <= 0.0f) ++counters_.drawnDead;
    }

    Counters& counters_;
    const int id_;
    const int life_;
    const bool listOwned_;
    unsigned magic_ = kAlive;
    int age_ = 0;
    float travelled_ = 0.0f;
    int drawnAge_ = 0;
    float drawnTravel_ = 0.0f;
};

}  // namespace

TEST(ThreadedAutonomousObjectList, LogicThreadTicksWhileTheMainThreadFlushesAndDraws) {
    constexpr int kTicks = 3000;
    constexpr int kFrames = 600;
    Counters counters;
    std::vector<StressObject*> units;  // not list-owned: deleted here at the end
    {
        AutonomousObjectList list(2000);
        for (int i = 0; i < 4; ++i) units.push_back(new StressObject(counters, 1000000 + i, i == 3 ? 50 : kTicks * 2, false));
        std::barrier start(2);
        std::thread logic([&] {
            for (StressObject* unit : units) list.add(unit);
            start.arrive_and_wait();
            int next = 1;
            for (int tick = 0; tick < kTicks; ++tick) {
                for (int k = 0; k < 3; ++k, ++next) list.add(new StressObject(counters, next, 1 + next % 30));
                if (tick == kTicks / 2) list.remove(units[1]);
                list.update(1.0f / 60.0f);
            }
        });
        start.arrive_and_wait();
        for (int frame = 0; frame < kFrames; ++frame) {
            list.flush();
            list.drawAll();
            list.drawOptionalAll();
            list.drawTranslucentAll();
            list.drawLateAll();
        }
        logic.join();
        list.flush();
        list.drawAll();
    }
    const int unitCount = static_cast<int>(units.size());
    for (StressObject* unit : units) delete unit;
    EXPECT_GT(counters.draws.load(), 0);
    EXPECT_EQ(counters.drawnDead.load(), 0);
    EXPECT_GT(counters.created.load(), 3 * kTicks);
    EXPECT_EQ(counters.deleted.load(), counters.created.load());  // no leak
    EXPECT_EQ(unitCount, 4);
}

// The slab is built by whichever thread allocates first; here two threads make
// their first objects at once.
TEST(ThreadedAutonomousObjectStorage, FirstAllocationsFromTwoThreadsAtOnce) {
    Counters counters;
    std::barrier start(2);
    auto churn = [&](int base) {
        start.arrive_and_wait();
        std::vector<StressObject*> made;
        for (int i = 0; i < 500; ++i) made.push_back(new StressObject(counters, base + i, 1));
        for (StressObject* object : made) delete object;
    };
    std::thread other(churn, 1);
    churn(1001);
    other.join();
    EXPECT_EQ(counters.created.load(), 1000);
    EXPECT_EQ(counters.deleted.load(), 1000);
}

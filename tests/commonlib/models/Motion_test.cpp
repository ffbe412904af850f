#include "commonlib/models/AnimationControler.h"
#include "commonlib/models/Motion.h"
#include "commonlib/models/TimeKeeper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using QZCommonLib::AnimationControler;
using QZCommonLib::ATimeTicker;
using QZCommonLib::LoopMotion;
using QZCommonLib::Motion;
using QZCommonLib::TermMotion;
using QZCommonLib::TimeKeeper;

namespace {

struct AdvanceCase {
    const char* name;
    int32_t first, last;
    bool once;  // TermMotion, else LoopMotion
    float speed;
    int32_t from, units;
    int32_t frame, left;
    bool finished;
};

const AdvanceCase kAdvanceCases[] = {
    {"loop wraps past the end", 0, 1600, false, 1, 1500, 200, 100, 0, false},
    {"loop keeps the last frame", 0, 1600, false, 1, 1600, 0, 1600, 0, false},
    {"loop lands on the last frame", 0, 1600, false, 1, 1500, 100, 1600, 0, false},
    {"reversed loop wraps", 1600, 0, false, 1, 100, 200, 1500, 0, false},
    {"loop below its range starts over", 800, 1600, false, 1, 0, 100, 800, 0, false},
    {"empty loop holds its frame", 320, 320, false, 1, 320, 5000, 320, 0, false},
    {"loop at double rate", 0, 1600, false, 2, 0, 400, 800, 0, false},
    {"once ends and returns the rest", 0, 1600, true, 1, 1500, 300, 1600, 200, true},
    {"once at double rate", 0, 1600, true, 2, 1500, 300, 1600, 250, true},
    {"once reaching the end exactly goes on", 0, 1600, true, 1, 1500, 100, 1600, 0, false},
    {"reversed once", 1600, 0, true, 1, 100, 300, 0, 200, true},
    {"once stands still at rate 0", 0, 1600, true, 0, 700, 300, 700, 0, false},
};

void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.name; }

class MotionAdvance : public testing::TestWithParam<AdvanceCase> {};

TEST_P(MotionAdvance, MovesTheFrameAndReturnsUnusedTime) {
    const AdvanceCase& c = GetParam();
    AnimationControler controler;
    LoopMotion loop(c.first, c.last, 1);
    TermMotion once(c.first, c.last, 2);
    Motion& motion = c.once ? static_cast<Motion&>(once) : loop;
    motion.setSpeed(c.speed, 0);
    controler.setFrame(c.from);
    EXPECT_EQ(motion.advance(&controler, c.units), c.left);
    EXPECT_EQ(controler.frame(), c.frame);
    EXPECT_EQ(motion.isFinished(), c.finished);
}

INSTANTIATE_TEST_SUITE_P(Cases, MotionAdvance, testing::ValuesIn(kAdvanceCases),
                         [](const testing::TestParamInfo<AdvanceCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(Motion, SpeedZeroKeepsTheSpeedButStopsTheRate) {
    LoopMotion loop(0, 1600, 1);
    loop.setSpeed(1.5f, 0);
    loop.setSpeed(0.0f, 0);
    EXPECT_FLOAT_EQ(loop.speed(), 1.5f);
    EXPECT_FLOAT_EQ(loop.rate(), 0.0f);
    loop.setSpeed(2.0f, 3);
    EXPECT_FLOAT_EQ(loop.rate(), 5.0f);
}

TEST(Motion, StillMotionHandsBackAllItsTime) {
    Motion still(7, 480);
    AnimationControler controler;
    controler.setFrame(10);
    EXPECT_EQ(still.advance(&controler, 123), 123);
    EXPECT_EQ(controler.frame(), 480);
    EXPECT_TRUE(still.isFinished());
    EXPECT_EQ(still.lastFrame(), 480);
}

TEST(Motion, TermMotionStartFinishesAtTheEndAndDropsTheExcess) {
    AnimationControler controler;
    TermMotion once(0, 1600, 3);
    once.start(&controler, 10000);
    EXPECT_EQ(controler.frame(), 1600);
    EXPECT_TRUE(once.isFinished());
    once.start(&controler, 1600);  // reaching the end exactly finishes a start
    EXPECT_TRUE(once.isFinished());
    once.start(&controler, 100);
    EXPECT_EQ(controler.frame(), 100);
    EXPECT_FALSE(once.isFinished());
}

TEST(AnimationControler, QueuedMotionTakesOverWithTheOvershoot) {
    AnimationControler controler;
    TermMotion once(0, 1600, 1);
    LoopMotion loop(3200, 4800, 2);
    controler.setMotion(&once);
    EXPECT_EQ(controler.queueMotion(&loop), 1);
    controler.tick(1500);
    EXPECT_EQ(controler.currentMotion(), &once);
    controler.tick(300);  // 200 past the end of the first motion
    EXPECT_EQ(controler.currentMotion(), &loop);
    EXPECT_EQ(controler.frame(), 3200);  // a loop starts at its first frame
    controler.tick(100);
    EXPECT_EQ(controler.frame(), 3300);
}

TEST(AnimationControler, OneQueuedMotionPerTickAfterAStillMotion) {
    AnimationControler controler;
    TermMotion a(0, 160, 1), b(320, 480, 2);
    EXPECT_EQ(controler.currentMotion()->id(), 0);
    controler.queueMotion(&a);
    controler.queueMotion(&b);
    controler.tick(10000);  // the still motion hands over everything; a starts and finishes
    EXPECT_EQ(controler.currentMotion(), &a);
    EXPECT_EQ(controler.frame(), 160);
    controler.tick(50);
    EXPECT_EQ(controler.currentMotion(), &b);
    EXPECT_EQ(controler.frame(), 370);
}

TEST(AnimationControler, NullMotionsEmptyTheQueueAndAreNotQueued) {
    AnimationControler controler;
    LoopMotion loop(0, 1600, 4);
    EXPECT_EQ(controler.queueMotion(nullptr), 0);
    controler.setMotion(&loop);
    controler.tick(500);
    controler.queueMotion(&loop);
    controler.setMotion(nullptr);
    EXPECT_EQ(controler.currentMotion()->id(), 0);
    EXPECT_EQ(controler.frame(), 500);  // kept until the next tick
    controler.tick(1);
    EXPECT_EQ(controler.frame(), 0);
    EXPECT_EQ(controler.queueMotion(&loop), 1);  // the earlier entry is gone
}

// Records every tick it gets.
class Recorder : public ATimeTicker {
public:
    void tick(int32_t units) override {
        ticks.push_back(units);
        total += units;
    }
    std::vector<int32_t> ticks;
    std::atomic<int64_t> total{0};
};

TEST(TimeKeeper, PausedTimeArrivesInOnePieceOnResume) {
    TimeKeeper* keeper = TimeKeeper::getInstance();
    Recorder recorder;
    keeper->advance(40);
    keeper->setPaused(true);
    keeper->advance(100);
    keeper->advance(100);
    keeper->advance(100);
    keeper->setPaused(true);  // pausing again delivers nothing
    EXPECT_EQ(recorder.ticks, std::vector<int32_t>({40}));
    keeper->setPaused(false);
    keeper->setPaused(false);
    EXPECT_EQ(recorder.ticks, std::vector<int32_t>({40, 300}));
}

TEST(TimeKeeper, DestroyedTickersGetNoTime) {
    TimeKeeper* keeper = TimeKeeper::getInstance();
    Recorder kept;
    {
        Recorder gone;
        keeper->advance(5);
        EXPECT_EQ(gone.total, 5);
    }
    keeper->advance(7);
    EXPECT_EQ(kept.ticks, std::vector<int32_t>({5, 7}));
}

// A ticker that deletes another ticker (and itself registers a new one) from
// inside its tick, as a unit may when it dies in its controller's tick.
class Reaper : public ATimeTicker {
public:
    void tick(int32_t) override {
        delete victim;
        victim = nullptr;
        if (!spawned) spawned = new Recorder;
    }
    Recorder* victim = nullptr;
    Recorder* spawned = nullptr;
};

TEST(TimeKeeper, TickersMayComeAndGoDuringATick) {
    Reaper reaper;
    reaper.victim = new Recorder;
    TimeKeeper::getInstance()->advance(9);
    EXPECT_EQ(reaper.victim, nullptr);
    ASSERT_NE(reaper.spawned, nullptr);
    TimeKeeper::getInstance()->advance(1);
    EXPECT_EQ(reaper.spawned->ticks.back(), 1);
    delete reaper.spawned;
}

TEST(TimeKeeper, ControlerWalksAtKeeperTime) {
    AnimationControler controler;
    LoopMotion walk(0, 8 * 160, 5);
    controler.setMotion(&walk);
    TimeKeeper::getInstance()->advance(QZCommonLib::kTimeUnitsPerSecond / 10);
    EXPECT_EQ(controler.frame(), 500);
}

// The logic thread advances while the main thread pauses and resumes: no
// time is lost or delivered twice.
TEST(ThreadedTimeKeeper, AdvanceAndPauseFromTwoThreadsLoseNoTime) {
    TimeKeeper* keeper = TimeKeeper::getInstance();
    Recorder recorder;
    AnimationControler controler;
    LoopMotion loop(0, 1600, 1);
    controler.setMotion(&loop);
    std::atomic<bool> done{false};
    std::thread logic([&] {
        for (int i = 0; i < 20000; ++i) keeper->advance(3);
        done = true;
    });
    std::thread main([&] {
        while (!done) {
            keeper->setPaused(true);
            keeper->setPaused(false);
        }
    });
    logic.join();
    main.join();
    keeper->setPaused(false);
    EXPECT_EQ(recorder.total, 60000);
    EXPECT_EQ(controler.frame(), 60000 % 1600);
}

}  // namespace

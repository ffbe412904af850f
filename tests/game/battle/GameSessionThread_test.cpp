// The session on a real logic thread: the hold, the request queues, the race
// of the two ways a battle ends, and its ticks on the simulated clock.
#include "tests/support/HandBuiltSession.h"

#include <commonlib/base/RunnableThread.h>
#include <commonlib/framework/AutonomousObject.h>
#include <commonlib/framework/AutonomousObjectList.h>

#include <gtest/gtest.h>
#include <simulated_clock.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Counts the object-list updates, the last step of every tick.
struct TickCounter : QZCommonLib::AutonomousObject {
    std::atomic<int>* ticks;
    std::function<void()>* onTick;
    TickCounter(std::atomic<int>* ticks, std::function<void()>* onTick) : ticks(ticks), onTick(onTick) {}
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList&, float) override {
        if (*onTick) (*onTick)();
        ++*ticks;
    }
};

// A running battle (a unit a side, so neither is annihilated) that counts
// the ticks.
class ThreadedBattle : public ::testing::Test {
protected:
    void SetUp() override {
        session.addUnit(0);
        session.addUnit(1);
        session.getObjectList()->add(new TickCounter(&ticks, &onTick));
    }
    void TearDown() override { stop(); }

    void start() { ASSERT_TRUE(thread.start(&session)); }
    void stop() {
        session.requestStop();
        thread.join();
    }
    // The tick count once it has grown by n (false after 5 s without).
    bool waitForTicks(int n) {
        const int target = ticks.load() + n;
        for (int i = 0; i < 5000 && ticks.load() < target; ++i) std::this_thread::sleep_for(milliseconds(1));
        return ticks.load() >= target;
    }
    // The ticks that happen over 100 ms.
    int ticksOver100ms() {
        const int before = ticks.load();
        std::this_thread::sleep_for(milliseconds(100));
        return ticks.load() - before;
    }

    std::atomic<int> ticks{0};
    // Called at every tick on the logic thread when set.
    std::function<void()> onTick;
    HandBuiltSession session;
    QZCommonLib::RunnableThread thread;
};

}  // namespace

TEST_F(ThreadedBattle, AHeldSessionTicksNothingWhileItsTimeGrows) {
    start();
    ASSERT_TRUE(waitForTicks(2));
    session.stopAndWait();
    EXPECT_TRUE(session.isStopAcknowledged());
    const float before = session.getElapsedTime();
    EXPECT_EQ(ticksOver100ms(), 0);
    EXPECT_GT(session.getElapsedTime(), before + 0.05f);
    session.resetRunFlags();
    EXPECT_FALSE(session.isStopAcknowledged());
    EXPECT_TRUE(waitForTicks(2));
}

TEST_F(ThreadedBattle, TwoOverlappingHoldsHoldUntilBothAreReleased) {
    start();
    ASSERT_TRUE(waitForTicks(1));
    session.stopAndWait();
    session.stopAndWait();
    session.resetRunFlags();
    EXPECT_TRUE(session.isStopAcknowledged());
    EXPECT_EQ(ticksOver100ms(), 0);
    session.resetRunFlags();
    EXPECT_TRUE(waitForTicks(2));
}

TEST_F(ThreadedBattle, AHoldAndAPauseAreAcknowledgedTogether) {
    start();
    ASSERT_TRUE(waitForTicks(1));
    session.setPauseMode(1);  // one more tick, then paused
    for (int i = 0; i < 1000 && session.getPauseMode() != 2; ++i) std::this_thread::sleep_for(milliseconds(1));
    ASSERT_EQ(session.getPauseMode(), 2);
    const float pausedAt = session.getElapsedTime();
    session.stopAndWait();  // returns although no tick runs
    EXPECT_TRUE(session.isStopAcknowledged());
    EXPECT_EQ(ticksOver100ms(), 0);
    EXPECT_FLOAT_EQ(session.getElapsedTime(), pausedAt);
    session.resetRunFlags();
    session.setPauseMode(0);
    EXPECT_TRUE(waitForTicks(1));
}

TEST_F(ThreadedBattle, StopAndWaitReturnsAtOnceWithoutALogicThread) {
    session.stopAndWait();  // before the thread: it starts held
    start();
    for (int i = 0; i < 1000 && !session.isStopAcknowledged(); ++i) std::this_thread::sleep_for(milliseconds(1));
    EXPECT_TRUE(session.isStopAcknowledged());
    EXPECT_EQ(ticksOver100ms(), 0);
    session.resetRunFlags();
    ASSERT_TRUE(waitForTicks(1));
    stop();
    session.stopAndWait();  // after it ended
    EXPECT_FALSE(session.isStopAcknowledged());
}

TEST_F(ThreadedBattle, TakesOneQueuedCardCommandPerTick) {
    // Five lines, each with a permanent pilot card that records its begin
    // step at the tick that granted its use.
    std::vector<std::string> begun;  // logic thread only, read after the join
    std::deque<FakeDeckCard> pilots;
    for (int32_t i = 0; i < 5; ++i) pilots.emplace_back(i, &begun);
    std::vector<CardDeckEntry> lines;
    for (int32_t i = 0; i < 5; ++i) {
        FakeDeckCard& pilot = pilots[static_cast<size_t>(i)];
        pilot.block().effectTime = -1;
        pilot.block().chargeTime = 1000;
        lines.emplace_back(i, CardDeckEntry::Cards{nullptr, &pilot});
    }
    session.addDeck(2, lines);
    std::vector<size_t> usesAtEachTick;
    onTick = [&] { usesAtEachTick.push_back(begun.size()); };
    session.stopAndWait();
    for (int32_t i = 0; i < 5; ++i) session.queueCardCommand({2, i, 1});
    start();
    session.resetRunFlags();
    ASSERT_TRUE(waitForTicks(8));
    stop();
    ASSERT_GE(usesAtEachTick.size(), 8u);
    for (size_t tick = 0; tick < usesAtEachTick.size(); ++tick)
        EXPECT_EQ(usesAtEachTick[tick], std::min<size_t>(tick + 1, 5)) << tick;
    EXPECT_EQ(begun, (std::vector<std::string>{"begin 0", "begin 1", "begin 2", "begin 3", "begin 4"}));
}

namespace {

struct EndCount : QZCommonLib::IQZAnyEventListener<GameOverEvent>, QZCommonLib::IQZAnyEventListener<BenchEndEvent> {
    std::atomic<int> ends{0};
    void onEvent(const GameOverEvent&) override { ++ends; }
    void onEvent(const BenchEndEvent&) override { ++ends; }
};

}  // namespace

TEST(ThreadedBattleRace, TheBenchmarkEndAndTheTimeLimitFireOneEndBetweenThem) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        HandBuiltSession session;
        EndCount count;
        session.QZCommonLib::QZAnyEventNotifire<GameOverEvent>::addListener(&count);
        session.QZCommonLib::QZAnyEventNotifire<BenchEndEvent>::addListener(&count);
        session.addUnit(0);  // neither side is annihilated
        session.addUnit(1);
        session.timeLimit = 0.03f;
        QZCommonLib::RunnableThread thread;
        ASSERT_TRUE(thread.start(&session));
        std::this_thread::sleep_for(milliseconds(20 + round % 5 * 5));
        session.changeState(4, false, 0);
        std::this_thread::sleep_for(milliseconds(40));
        session.requestStop();
        thread.join();
        EXPECT_EQ(count.ends.load(), 1);
        EXPECT_EQ(session.getState(), GameSession::kStopped);
    }
}

namespace {

// Holds the logic thread inside the end of the battle until released.
struct HoldingEnd : QZCommonLib::IQZAnyEventListener<GameOverEvent> {
    std::atomic<bool> inside{false}, release{false};
    void onEvent(const GameOverEvent&) override {
        inside = true;
        for (int i = 0; i < 5000 && !release.load(); ++i) std::this_thread::sleep_for(milliseconds(1));
    }
};

}  // namespace

TEST(ThreadedBattleRace, AStateChangeWaitsForTheEndOfTheBattleInProgress) {
    HandBuiltSession session;
    HoldingEnd end;
    EndCount count;
    session.QZCommonLib::QZAnyEventNotifire<GameOverEvent>::addListener(&end);
    session.QZCommonLib::QZAnyEventNotifire<BenchEndEvent>::addListener(&count);
    session.addUnit(0);
    session.addUnit(1);
    session.timeLimit = 0.02f;
    QZCommonLib::RunnableThread thread;
    ASSERT_TRUE(thread.start(&session));
    for (int i = 0; i < 5000 && !end.inside.load(); ++i) std::this_thread::sleep_for(milliseconds(1));
    ASSERT_TRUE(end.inside.load());
    std::atomic<bool> changed{false};
    std::thread main([&] {
        session.changeState(4, false, 0);
        changed = true;
    });
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_FALSE(changed.load());
    end.release = true;
    main.join();
    session.requestStop();
    thread.join();
    EXPECT_EQ(count.ends.load(), 0);  // the battle had already stopped
    EXPECT_EQ(session.getRequestedState(), 4);
}

namespace {

// What the logic thread saw at one tick: the clock and the battle time.
struct ClockedTick {
    DWORD time;
    float elapsed;
    bool operator==(const ClockedTick&) const = default;
};

// A running battle on the simulated clock from 1000 ms, advanced by step for
// each of the frames, as the frame loop of a headless run advances it.
std::vector<ClockedTick> ticksOverFrames(DWORD step, int frames) {
    HandBuiltSession session;
    session.addUnit(0);
    session.addUnit(1);
    std::atomic<int> ticks{0};
    std::vector<ClockedTick> seen;  // logic thread, inside the advances
    std::function<void()> onTick = [&] { seen.push_back({timeGetTime(), session.getElapsedTime()}); };
    session.getObjectList()->add(new TickCounter(&ticks, &onTick));
    platform::useSimulatedClock(1000);
    QZCommonLib::RunnableThread thread;
    EXPECT_TRUE(thread.start(&session));
    for (int frame = 0; frame < frames; ++frame) platform::advanceSimulatedClock(step);
    const std::vector<ClockedTick> result = seen;
    platform::useRealClock();
    session.requestStop();
    thread.join();
    return result;
}

}  // namespace

TEST(ThreadedBattleOnTheSimulatedClock, TicksOnceAFrameWithTheFrameAsItsTimeStepAndRepeatsExactly) {
    for (const DWORD step : {16u, 125u}) {
        SCOPED_TRACE(step);
        const std::vector<ClockedTick> ticks = ticksOverFrames(step, 40);
        ASSERT_EQ(ticks.size(), 40u);
        float elapsed = 0.0f;
        for (size_t i = 0; i < ticks.size(); ++i) {
            SCOPED_TRACE(i);
            elapsed += static_cast<float>(step) * 0.001f;  // as the logic thread sums its steps
            EXPECT_EQ(ticks[i].time, 1000 + step * (i + 1));
            EXPECT_EQ(ticks[i].elapsed, elapsed);
        }
        EXPECT_EQ(ticksOverFrames(step, 40), ticks);
    }
}

TEST(ThreadedBattleOnTheSimulatedClock, AHoldReturnsAtTheLogicsNextPassAndTheClockMovesJustThatFar) {
    HandBuiltSession session;
    session.addUnit(0);
    session.addUnit(1);
    std::atomic<int> ticks{0};
    std::vector<DWORD> tickTimes;  // logic thread; read while it waits
    std::function<void()> onTick = [&] { tickTimes.push_back(timeGetTime()); };
    session.getObjectList()->add(new TickCounter(&ticks, &onTick));
    platform::useSimulatedClock(1000);
    QZCommonLib::RunnableThread thread;
    ASSERT_TRUE(thread.start(&session));
    for (int frame = 0; frame < 3; ++frame) platform::advanceSimulatedClock(16);
    // The logic sleeps until 1049, then until 1057, and acknowledges there.
    session.stopAndWait();
    // As the next frame would, wait for the rest of that pass (it counts its
    // time, then sleeps) without moving the clock.
    platform::advanceSimulatedClock(0);
    EXPECT_TRUE(session.isStopAcknowledged());
    EXPECT_EQ(timeGetTime(), 1057u);
    EXPECT_EQ(ticks.load(), 3);
    EXPECT_FLOAT_EQ(session.getElapsedTime(), 0.057f);  // the held pass counts its time
    session.resetRunFlags();
    platform::advanceSimulatedClock(16);
    EXPECT_EQ(tickTimes, (std::vector<DWORD>{1016, 1032, 1048, 1073}));
    // The join, too, lets the clock move the logic to its end.
    session.requestStop();
    EXPECT_EQ(thread.join(), WAIT_OBJECT_0);
    platform::useRealClock();
}

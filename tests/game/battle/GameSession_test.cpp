/*
 * Drives a battle session built by hand, one tick or one call at a time, and checks step order,
 * the locks held, how a battle ends, unit spacing and lookups. In the tick-order tests, doubles
 * for units, platoons, cards and map objects call record on the probed session, which appends
 * their text and the letters of the held locks to one global list. The fixture must therefore
 * clear that list and point the global probed at its session before the first tick. The remaining
 * tests make their own sessions, set fields directly, call a step and compare state, result and
 * fired events.
 */
#include "tests/game/cards/CardTableFixture.h"
#include "tests/support/HandBuiltSession.h"

#include <commonlib/base/SharedSemaphore.h>
#include <commonlib/framework/AutonomousObject.h>
#include <commonlib/framework/AutonomousObjectList.h>
#include <commonlib/models/TimeKeeper.h>
#include <game/battle/BenchmarkScore.h>
#include <game/cards/ICardExecuter.h>
#include <game/units/ShotEventRecorder.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// ------------------------------------------------------------ the tick's callees

std::vector<std::string> calls;

// A session whose locks the callees can see: each recorded call carries the
// letters of the session's locks held at that moment (S session, R request,
// C card effect, U update).
class ProbedSession : public HandBuiltSession {
public:
    // Handed out by getCardEffectLock in place of the base's lock, so the letter C appears exactly
    // when the code under test has entered the lock it was given.
    QZCommonLib::CriticalSection cardLock;

    // A probe that met a held lock stays blocked in enter until the tick leaves that lock, so the
    // threads are joined here, before cardLock and the base's locks are destroyed. Destroying a
    // thread object that is still joinable would end the program. The session must not be
    // destroyed while its own thread holds a probed lock, or the join never returns.
    ~ProbedSession() override {
        for (std::thread& probe : probes_) probe.join();
    }

    // The locks are probed before the entry is appended, giving texts such as "command 3[R]", or
    // "post 9[]" when none is held.
    void record(const std::string& call) { calls.push_back(call + "[" + heldLocks() + "]"); }

    // Recorded before the base runs, so that whatever the base step calls is listed after it.
    void battleEnd() override {
        record("battleEnd");
        HandBuiltSession::battleEnd();
    }
    void applyCardCommand(const CardCommand& command) override {
        record("command " + std::to_string(command.entryIndex));
        HandBuiltSession::applyCardCommand(command);
    }
    void watchHalfHealth() override {
        record("halfHealth");
        HandBuiltSession::watchHalfHealth();
    }
    QZCommonLib::CriticalSection* getCardEffectLock() override { return &cardLock; }
    // The sight memories take it in every operation.
    QZCommonLib::CriticalSection* getSightMemoryLock() override {
        record("sight");
        return HandBuiltSession::getSightMemoryLock();
    }

private:
    // A recursive lock held by this thread can only be seen from another.
    bool heldBy(const QZCommonLib::CriticalSection& section) {
        // The flag is shared with the probe thread because that thread can outlive this call when
        // the lock is held; a local variable would be gone by the time it stores true.
        auto entered = std::make_shared<std::atomic<bool>>(false);
        probes_.emplace_back([&section, entered] {
            section.enter();
            entered->store(true);
            section.leave();
        });
        // The lock counts as held if the probe has not got in after 100 sleeps of 1 ms. A held
        // lock costs the whole wait on every record, while a free one ends the loop as soon as the
        // flag is seen.
        for (int i = 0; i < 100 && !entered->load(); ++i) Sleep(1);
        return !entered->load();
    }
    // A semaphore has no owning thread, so a wait with zero timeout fails even for the thread that
    // took it and no helper thread is needed. A wait that succeeds has taken a count, which must
    // be given back or the probe itself would block the tick.
    static bool heldBy(SharedSemaphore* semaphore) {
        if (sharedSemaphoreWait(semaphore, 0) == WAIT_TIMEOUT) return true;
        sharedSemaphoreRelease(semaphore, 1, nullptr);
        return false;
    }
    // The letters are added in the fixed order S, R, C, U, so the expected texts can be compared
    // exactly.
    std::string heldLocks() {
        std::string held;
        if (heldBy(sessionLock)) held += "S";
        if (heldBy(requestLock.get())) held += "R";
        if (heldBy(cardLock)) held += "C";
        if (heldBy(updateLock.get())) held += "U";
        return held;
    }

    // Kept until destruction, since a thread that met a held lock is still waiting when heldBy
    // returns.
    std::vector<std::thread> probes_;
};

// The doubles' overridden methods receive no probed session, so they reach it through this
// pointer. It is null outside the tick-order tests.
ProbedSession* probed = nullptr;

// Hung on a unit as its card effects, so the entry shows when that unit's effects are ticked.
struct RecordingEffects : FakeCardEffects {
    std::string name;
    void tick(float) override { probed->record(name); }
};

struct RecordingPlatoon : PlatoonInfo {
    // Inside the initialisers, group means the parameter, so the base gets the right value
    // although it is built before the member.
    RecordingPlatoon(IGameInformation* session, int32_t group) : PlatoonInfo(session, 0, group, 0), group(group) {}
    int32_t group;
    void tick(float) override { probed->record("platoon " + std::to_string(group)); }
};

// Only applyEffect records. The number it logs is the last value of the queued request, which lets
// a test tell several requests for the same card apart.
struct RecordingCard : ICardExecuter {
    void begin(CardDeck&, CardUseRecord&) override {}
    void invoke(CardDeck&, CardUseRecord&) override {}
    void finish(CardDeck&, CardUseRecord&) override {}
    void applyEffect(ICommandUnit*, ICommandUnit*, IGameInformation*, int slotValue) override {
        probed->record("apply " + std::to_string(slotValue));
    }
};

// Logs the calls and keeps the records themselves, so a test can check either. It always reports
// an empty queue, which is what lets a waiting apply request through.
struct RecordingHandler : IPictureEventHandler {
    std::vector<FiredEventRecord> posted;
    void postEvent(const FiredEventRecord& record) override {
        // The check is needed because this handler is also used with a plain HandBuiltSession,
        // when there is no probed session to record to.
        if (probed != nullptr) probed->record("post " + std::to_string(record.eventNumber));
        posted.push_back(record);
    }
    bool isQueueEmpty() override {
        probed->record("queueEmpty");
        return true;
    }
};

// Logs the whole units that reach a time ticker; a tick of 0.01 arrives here as 50.
struct RecordingTicker : QZCommonLib::ATimeTicker {
    void tick(int32_t units) override { probed->record("time " + std::to_string(units)); }
};

// A permanent pilot card whose begin step, in its deck's update, records
// the deck's group.
struct RecordingDeckCard : FakeDeckCard {
    explicit RecordingDeckCard(int32_t group) : FakeDeckCard(group) { block().effectTime = -1; }
    void begin(CardDeck&, CardUseRecord&) override { probed->record("deck " + std::to_string(getId())); }
};

struct RecordingObject : QZCommonLib::AutonomousObject {
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList&, float) override { probed->record("object"); }
};

// The sweep's scripted event names a card of the shipped table.
class TickOrder : public CardTableTest {
protected:
    // The base set-up and the tables come first because the scripted event needs a card table. The
    // call list is global and would otherwise still hold the previous test's entries.
    void SetUp() override {
        CardTableTest::SetUp();
        mountShippedTables();
        calls.clear();
        probed = &session;
        session.state = GameSession::kRunning;
        for (int32_t i = 0; i < 2; ++i) {
            effects[i].name = "unit " + std::to_string(i);
            // One standing unit on each side keeps battleEnd from ending the battle, and 100
            // between them is far beyond the spacing distance of 12, so neither is pushed.
            session.addUnit(i, {100.0f * static_cast<float>(i), 0, 0}).cardEffects = &effects[i];
        }
        // Platoon 2 is added before platoon 1, and the decks below likewise, so an expected order
        // of 1 then 2 proves that the tick goes by group and not by order of adding.
        session.addPlatoon<RecordingPlatoon>(2, &session, 2);
        session.addPlatoon<RecordingPlatoon>(1, &session, 1);
        for (RecordingDeckCard* card : {&deckCards[1], &deckCards[0]})
            session.addDeck(card->getId(), {CardDeckEntry(0, {nullptr, card})}).usePilotCard(0);
        session.events.push_back(EventSceneData({1, 0}, 0, 9, {}));  // due at once
        session.setPictureHandler(&handler);
        session.getObjectList()->add(new RecordingObject);
    }
    // Cleared before the fixture's members are destroyed, so no later test finds a pointer to a
    // dead session.
    void TearDown() override {
        probed = nullptr;
        CardTableTest::TearDown();
    }

    // Declared before the session and so destroyed after it, because the session's decks are given
    // pointers to these cards.
    RecordingDeckCard deckCards[2]{RecordingDeckCard(1), RecordingDeckCard(2)};
    ProbedSession session;
    RecordingEffects effects[2];
    RecordingHandler handler;
    RecordingCard card;
    RecordingTicker ticker;
};

}  // namespace

// The whole list is compared, so a step that moves, repeats or changes its lock fails the test.
// The handler is asked for an empty queue before the apply request is taken, since its answer
// decides whether the request may run. Event posts and the time tickers run with none of the four
// locks held.
TEST_F(TickOrder, CallsEveryStepInOrderUnderItsLock) {
    session.queueCardCommand({1, 3, 1});
    session.queueCardApply({&card, nullptr, nullptr, 1});
    ASSERT_TRUE(session.tick(0.01f));
    const std::vector<std::string> expected = {
        "battleEnd[S]", "post 9[]", "command 3[R]", "queueEmpty[R]", "apply 1[R]", "unit 0[C]",  "unit 1[C]",
        "platoon 1[C]", "platoon 2[C]", "time 50[]",     "sight[U]",   "sight[U]",   "deck 1[U]",
        "deck 2[U]",    "object[U]",    "halfHealth[U]"};
    EXPECT_EQ(calls, expected);
}

// A stop request is acknowledged only by a tick that sees it: stopAndWait alone leaves the flag
// false, and the next tick returns false and sets it. Held ticks do not even reach battleEnd. The
// command queued before the hold is kept and runs in the first tick after resetRunFlags.
TEST_F(TickOrder, AHeldTickCallsNothing) {
    session.queueCardCommand({1, 3, 1});
    session.stopAndWait();  // no logic thread runs: returns at once
    EXPECT_FALSE(session.isStopAcknowledged());
    EXPECT_FALSE(session.tick(0.01f));
    EXPECT_TRUE(session.isStopAcknowledged());
    EXPECT_FALSE(session.tick(0.01f));
    EXPECT_TRUE(calls.empty());
    session.resetRunFlags();
    EXPECT_TRUE(session.tick(0.01f));
    // Entries 0 and 1 are battleEnd and the scripted event's post, so the command is at index 2.
    EXPECT_EQ(calls.at(2), "command 3[R]");
}

// Both queues are first in, first out, and each gives up one entry per tick. With three of each
// queued, ticks 0 to 2 take numbers 0 to 2 and tick 3 finds both empty.
TEST_F(TickOrder, TakesOneCardCommandAndOneApplyRequestPerTick) {
    for (int32_t i = 0; i < 3; ++i) {
        session.queueCardCommand({1, i, 1});
        session.queueCardApply({&card, nullptr, nullptr, i});
    }
    for (int32_t tick = 0; tick < 4; ++tick) {
        SCOPED_TRACE(tick);
        calls.clear();
        session.tick(0.01f);
        std::vector<std::string> requests;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        for (const std::string& call : calls)
            if (call.rfind("command", 0) == 0 || call.rfind("apply", 0) == 0) requests.push_back(call);
        if (tick < 3)
            EXPECT_EQ(requests, (std::vector<std::string>{"command " + std::to_string(tick) + "[R]",
                                                          "apply " + std::to_string(tick) + "[R]"}));
        else
            EXPECT_TRUE(requests.empty());
    }
}

// With no handler set the request stays queued and is not dropped. The list is not cleared between
// the two ticks, so a final count of 1 also shows that it was applied just once.
TEST_F(TickOrder, AnApplyRequestWaitsForAnIdleHandler) {
    session.setPictureHandler(nullptr);
    session.queueCardApply({&card, nullptr, nullptr, 0});
    session.tick(0.01f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "apply 0[R]"), 0);
    session.setPictureHandler(&handler);
    session.tick(0.01f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "apply 0[R]"), 1);
}

// ------------------------------------------------------------ card commands

TEST(CardCommands, GoToTheGroupsDeckByKind) {
    // A command holds a group, an entry index and a kind, and the kind is the number of the card's
    // slot. The deck is found by the group alone, so an entry without a unit still works, while a
    // group without a deck is ignored.
    HandBuiltSession session;
    CardUnit& unit = session.addUnit(0);
    unit.setGroup(5);
    unit.setDeckIndex(2);
    // Line k's permanent pilot card is 10k + 1, its item cards 10k + 2 and
    // 10k + 3; each records its begin step.
    std::vector<std::string> begun;
    // A deque keeps references to its elements valid while it grows at the end. The slots below
    // store pointers to these cards, which a growing vector would invalidate.
    std::deque<FakeDeckCard> cards;
    std::vector<CardDeckEntry> lines;
    for (int32_t line = 0; line < 3; ++line) {
        // Slot 0 stays null, because the pilot and item cards take slots 1 to 3.
        CardDeckEntry::Cards slots{};
        for (int32_t slot : {CardDeckEntry::kPilot, CardDeckEntry::kItem1, CardDeckEntry::kItem2}) {
            FakeDeckCard& card = cards.emplace_back(10 * line + slot, &begun);
            card.block().effectTime = -1;
            slots[static_cast<size_t>(slot)] = &card;
        }
        lines.emplace_back(line, slots);
    }
    CardDeck& deck = session.addDeck(5, lines);
    // Entry 2 with kind 1 is card 10 * 2 + 1 = 21, kind 3 is card 23, and entry 1 with kind 2 is
    // card 12.
    session.applyCardCommand({5, 2, 1});
    session.applyCardCommand({5, 2, 3});
    session.applyCardCommand({5, 1, 2});  // no unit of entry 1
    session.applyCardCommand({6, 2, 1});  // no deck of group 6
    // A command only asks for the card's use; the begin step runs in the deck's update, for which
    // zero elapsed time is enough. The cards begin in the order of the commands, not of the lines.
    deck.update(0);
    EXPECT_EQ(begun, (std::vector<std::string>{"begin 21", "begin 23", "begin 12"}));
}

// ------------------------------------------------------------ state changes and the end

namespace {

// Keeps a copy of each event, so a test can check both how many were fired and what they carried.
template <class Event>
struct Count : QZCommonLib::IQZAnyEventListener<Event> {
    std::vector<Event> seen;
    void onEvent(const Event& event) override { seen.push_back(event); }
};

struct Listening {
    explicit Listening(GameSession& session) {
        // The base is named because the session inherits one notifier for each event type, and
        // both have an addListener.
        session.QZCommonLib::QZAnyEventNotifire<GameOverEvent>::addListener(&over);
        session.QZCommonLib::QZAnyEventNotifire<BenchEndEvent>::addListener(&bench);
    }
    Count<GameOverEvent> over;
    Count<BenchEndEvent> bench;
};

}  // namespace

// Codes 1 and 2 end a running battle in state 4 with the code as its result and a game-over event.
// Code 4 leads to state 2 with a benchmark event and result 0. Codes 0 and 3 change no state, and
// from any state but 1 nothing ends; the requested code is stored in every case. A given time
// replaces the elapsed 10 only when the battle ends, so code 1 gives 42 but code 0 leaves 10.
TEST(ChangeState, EndsOnlyARunningBattle) {
    const struct {
        int32_t before, code;
        bool hasTime;
        float time;
        int32_t state, result;
        float elapsed;
        size_t overEvents, benchEvents;
    } cases[] = {
        {1, 4, false, 0, 2, 0, 10, 0, 1},  {1, 1, true, 42, 4, 1, 42, 1, 0}, {1, 2, false, 0, 4, 2, 10, 1, 0},
        {1, 0, true, 42, 1, 0, 10, 0, 0},  {1, 3, false, 0, 1, 0, 10, 0, 0}, {0, 1, false, 0, 0, 0, 10, 0, 0},
        {2, 4, false, 0, 2, 0, 10, 0, 0},  {4, 2, false, 0, 4, 0, 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " " + std::to_string(c.code));
        HandBuiltSession session;
        Listening events(session);
        session.state = c.before;
        session.elapsed = 10;
        session.changeState(c.code, c.hasTime, c.time);
        EXPECT_EQ(session.getRequestedState(), c.code);
        EXPECT_EQ(session.getState(), c.state);
        EXPECT_EQ(session.getBattleResult(), c.result);
        EXPECT_FLOAT_EQ(session.getElapsedTime(), c.elapsed);
        // An assertion that stops the test, because the next check reads the first element and
        // must not do so on an empty list.
        ASSERT_EQ(events.over.seen.size(), c.overEvents);
        if (c.overEvents == 1) {
            EXPECT_EQ(events.over.seen[0].result, c.result);
        }
        ASSERT_EQ(events.bench.seen.size(), c.benchEvents);
        if (c.benchEvents == 1) {
            EXPECT_TRUE(events.bench.seen[0].ended);
        }
    }
}

// The time given with code 0 waits until a code really ends the battle: the later call brings no
// time of its own, yet elapsed becomes 42. After that the battle no longer runs, so neither a
// repeated code 4 nor code 1 fires anything.
TEST(ChangeState, ASecondEndFiresNothingAndAKeptTimeAppliesLater) {
    HandBuiltSession session;
    Listening events(session);
    session.state = GameSession::kRunning;
    session.changeState(0, true, 42);  // only recorded: the time is kept
    EXPECT_FLOAT_EQ(session.getElapsedTime(), 0);
    session.changeState(4, false, 0);
    EXPECT_FLOAT_EQ(session.getElapsedTime(), 42);
    session.changeState(4, false, 0);
    session.changeState(1, false, 0);
    EXPECT_EQ(events.bench.seen.size(), 1u);
    EXPECT_TRUE(events.over.seen.empty());
    EXPECT_EQ(session.getState(), GameSession::kStopped);
}

// The limit is inclusive: 499.99 goes on and 500 ends the battle. Side 1 has two units standing
// against one, so the player wins with result 1. Unlike an annihilation, this end leaves the
// session in kStopped.
TEST(BattleEnd, TheTimeLimitNamesTheRecordsWinner) {
    HandBuiltSession session;
    Listening events(session);
    session.state = GameSession::kRunning;
    session.playerSide = 1;
    // The player's side has more units standing; each side's card costs are 0.
    session.addUnit(1).setDeckIndex(0);
    session.addUnit(1).setDeckIndex(1);
    session.addUnit(0).setDeckIndex(0);
    session.addUnit(0).setDeckIndex(1);
    // Units are listed in the order they were added, so index 3 is the second unit of side 0.
    static_cast<CardUnit*>(session.allUnits[3])->active = false;
    session.elapsed = 499.99f;
    session.battleEnd();
    EXPECT_EQ(session.getState(), GameSession::kRunning);
    session.elapsed = 500;
    session.battleEnd();
    EXPECT_EQ(session.getState(), GameSession::kStopped);
    EXPECT_EQ(session.getBattleResult(), 1);
    ASSERT_EQ(events.over.seen.size(), 1u);
    EXPECT_EQ(events.over.seen[0].result, 1);
    session.battleEnd();  // stopped: nothing more
    EXPECT_EQ(events.over.seen.size(), 1u);
}

// A side without a standing unit is annihilated, whether all its units are down or it never had
// one. The player's side is judged first: when both sides are down the result is 2, a defeat. One
// unit standing on each side lets the battle go on with result 0.
TEST(BattleEnd, AnnihilationOfEitherSideEndsTheBattle) {
    const struct {
        int32_t playerUnits, playerDown, enemyUnits, enemyDown, result;
    } cases[] = {{0, 0, 2, 0, 2}, {2, 2, 2, 2, 2}, {2, 1, 2, 2, 1}, {2, 0, 0, 0, 1}, {2, 1, 2, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.playerUnits) + std::to_string(c.playerDown) + std::to_string(c.enemyUnits) +
                     std::to_string(c.enemyDown));
        HandBuiltSession session;
        Listening events(session);
        session.state = GameSession::kRunning;
        session.playerSide = 0;
        // The first playerDown units are down: with 2 units and 1 down, unit 0 is down and unit 1
        // stands.
        for (int32_t i = 0; i < c.playerUnits; ++i) session.addUnit(0).active = i >= c.playerDown;
        for (int32_t i = 0; i < c.enemyUnits; ++i) session.addUnit(1).active = i >= c.enemyDown;
        session.battleEnd();
        EXPECT_EQ(session.getBattleResult(), c.result);
        EXPECT_EQ(session.getState(), c.result == 0 ? GameSession::kRunning : GameSession::kOver);
        EXPECT_EQ(events.over.seen.size(), c.result == 0 ? 0u : 1u);
    }
}

// An accepted scene start holds back the end check inside the tick until resetRunFlags lifts it;
// the next tick then finds no units and ends the battle. A battle that is over accepts no further
// scene.
TEST(BattleEnd, AnEventSceneHoldKeepsTheTickFromEndingTheBattle) {
    HandBuiltSession session;
    session.state = GameSession::kRunning;
    ASSERT_TRUE(session.acceptSceneStart());
    session.tick(0.01f);  // no units: annihilated, but held by the scene
    EXPECT_EQ(session.getState(), GameSession::kRunning);
    session.resetRunFlags();
    session.tick(0.01f);
    EXPECT_EQ(session.getState(), GameSession::kOver);
    EXPECT_FALSE(session.acceptSceneStart());
}

// ------------------------------------------------------------ the ground and spacing pass

TEST(Spacing, PushesCloseUnitsToExactlyTwelveApart) {
    // The offset from a to b is (3, 4) with length 5. Stretched to 12 along the same line it
    // becomes (7.2, 9.6), so the ratio of x to z must stay 3 to 4.
    HandBuiltSession session;
    CardUnit& a = session.addUnit(0, {10, 0, 20});
    CardUnit& b = session.addUnit(1, {13, 0, 24});  // 5 apart
    CardUnit& far = session.addUnit(1, {100, 0, 0});
    session.tick(0.01f);
    const D3DXVECTOR3 apart = b.position - a.position;
    EXPECT_NEAR(D3DXVec3Length(&apart), 12.0f, 1e-4f);
    // Along the same line, whichever of the two moved.
    EXPECT_NEAR(apart.x / apart.z, 3.0f / 4.0f, 1e-4f);
    EXPECT_EQ(far.position, D3DXVECTOR3(100, 0, 0));
}

TEST(Spacing, TwoUnitsOnOneSpotEndTwelveApartAlongX) {
    // Units at distance 0 have no line between them to be pushed along, so the pass has to choose
    // one and takes the x axis. The third unit on the same spot is down, so it neither moves nor
    // pushes.
    for (int pass = 0; pass < 2; ++pass) {  // the pass alternates its direction
        SCOPED_TRACE(pass);
        HandBuiltSession session;
        CardUnit& a = session.addUnit(0, {7, 0, 7});
        CardUnit& b = session.addUnit(0, {7, 0, 7});
        CardUnit& down = session.addUnit(0, {7, 0, 7});
        down.active = false;
        session.tick(0.01f);
        const D3DXVECTOR3 apart = b.position - a.position;
        // The sign is left open, since it depends on the direction of the pass.
        EXPECT_FLOAT_EQ(std::fabs(apart.x), 12.0f);
        EXPECT_EQ(apart.y, 0);
        EXPECT_EQ(apart.z, 0);
        // Dividing by the zero distance would leave NaN or infinity in the positions.
        for (const CardUnit* unit : {&a, &b})
            EXPECT_TRUE(std::isfinite(unit->position.x) && std::isfinite(unit->position.z));
        EXPECT_EQ(down.position, D3DXVECTOR3(7, 0, 7));
    }
}

// ------------------------------------------------------------ the answers

TEST(Answers, TimeSidesAndLookups) {
    // The remaining time stops at zero: 500 - 520 gives 0 and not -20, while 500 - 120 gives 380.
    HandBuiltSession session;
    session.timeLimit = 500;
    session.elapsed = 520;
    EXPECT_EQ(session.getRemainingTime(), 0);
    session.elapsed = 120;
    EXPECT_FLOAT_EQ(session.getRemainingTime(), 380);

    CardUnit& friendly = session.addUnit(0);
    CardUnit& enemy = session.addUnit(1);
    // Side 7 is neither of the two sides, so both lookups return the same empty neutral list,
    // compared here by address.
    CardUnit stray(7, &session);
    EXPECT_EQ(&session.getFriendUnits(&stray), &session.getNeutralUnits());
    EXPECT_EQ(&session.getEnemyUnits(&stray), &session.getNeutralUnits());
    EXPECT_TRUE(session.getNeutralUnits().empty());
    EXPECT_EQ(session.getEnemyUnits(&friendly), session.getSide1Units());
    EXPECT_EQ(session.getOwnSightMemory(&enemy), session.getEnemySightMemory(&friendly));
    EXPECT_NE(session.getOwnSightMemory(&enemy), session.getOwnSightMemory(&friendly));

    friendly.setGroup(3);
    friendly.setDeckIndex(1);
    EXPECT_EQ(session.findUnit(3, 1), &friendly);
    EXPECT_EQ(session.findUnit(3, 0), nullptr);
    // getDeckOf returns a reference even when the group has no deck, so callers get an empty deck
    // whose entries are null.
    EXPECT_EQ(session.getDeckOf(&friendly).getEntry(0), nullptr);  // no deck of group 3
    EXPECT_EQ(session.getOpposingGroup(3), 0);
    EXPECT_EQ(session.getPlatoonOf(&friendly), nullptr);
    EXPECT_EQ(session.getPlayerPlatoonCentre(), nullptr);
    // The count includes the unit asked about: friendly is the only member of group 3, and once
    // down it counts as 1.
    friendly.active = false;
    EXPECT_EQ(session.countDestroyedGroupMates(&friendly), 1);
    EXPECT_EQ(session.countDestroyedGroupMates(&enemy), 0);
}

// Each selection that cannot be made, because the member is down, the slot is empty or the index
// is out of range, leaves the earlier one in place. The centre is returned as the address of the
// platoon's own centroid, so it follows later changes.
TEST(Answers, SelectingADestroyedMemberKeepsTheSelection) {
    HandBuiltSession session;
    PlatoonInfo& platoon = session.addPlatoon(1, &session, 0, 1, 4);
    session.playerPlatoon = &platoon;
    for (int32_t i = 0; i < 2; ++i) {
        CardUnit& unit = session.addUnit(0);
        unit.setDeckIndex(i);
        platoon.setMember(&unit);
    }
    session.selectUnitByIndex(1);
    EXPECT_EQ(session.getSelectedUnit(), session.allUnits[1]);
    static_cast<CardUnit*>(session.allUnits[0])->active = false;
    session.selectUnitByIndex(0);
    session.selectUnitByIndex(3);  // an empty slot
    session.selectUnitByIndex(9);  // outside the platoon
    EXPECT_EQ(session.getSelectedUnit(), session.allUnits[1]);
    EXPECT_EQ(session.getPlayerPlatoonCentre(), &platoon.getCentroid());
}

// Only the angle counts, not the distance. From the origin towards +z, ahead lies about 6 degrees
// off at distance 100, nearer about 37 degrees off at 50, and wide about 84 degrees off. Units
// that are down, friends and enemies behind the viewer are left out, so looking backward finds
// nobody.
TEST(Answers, PicksTheEnemyAtTheSmallestAngleAhead) {
    HandBuiltSession session;
    session.playerSide = 0;
    CardUnit& ahead = session.addUnit(1, {10, 0, 100});
    CardUnit& wide = session.addUnit(1, {100, 0, 10});
    CardUnit& nearer = session.addUnit(1, {30, 0, 40});
    session.addUnit(0, {0, 0, 100});  // a friend straight ahead
    const D3DXVECTOR3 forward(0, 0, 1), backward(0, 0, -1);
    EXPECT_EQ(session.pickEnemyInDirection({0, 0, 0}, forward), &ahead);
    ahead.active = false;
    EXPECT_EQ(session.pickEnemyInDirection({0, 0, 0}, forward), &nearer);
    EXPECT_EQ(session.pickEnemyInDirection({0, 0, 0}, backward), nullptr);
    EXPECT_EQ(session.pickEnemyInDirection({0, 0, 0}, D3DXVECTOR3(1, 0, 0)), &wide);
}

// An event posted without a handler is not kept for later: after the handler is set, only the
// second event arrives.
TEST(Answers, FiredEventsReachTheHandlerWhenOneIsSet) {
    HandBuiltSession session;
    RecordingHandler handler;
    session.postFiredEvent({2, nullptr, nullptr, nullptr, 0, 7});  // no handler: dropped
    session.setPictureHandler(&handler);
    session.postFiredEvent({1, nullptr, nullptr, nullptr, 1, 0});
    ASSERT_EQ(handler.posted.size(), 1u);
    EXPECT_EQ(handler.posted[0].kind, 1);
    EXPECT_EQ(handler.posted[0].param2, 1);
}

// The globals are given other values first so that the reset can be seen. The recorder is a local
// object, and the second session's constructor takes it out of the global listener before it is
// destroyed.
TEST(Construction, ZeroesTheBenchmarkCountersAndClearsTheShotListener) {
    benchmarkFrameCount = 5;
    benchmarkElapsedSeconds = 2.5f;
    HandBuiltSession first;
    ShotEventRecorder recorder(first, 64);
    setShotEventListener(&recorder);
    HandBuiltSession second;
    EXPECT_EQ(getShotEventListener(), nullptr);
    EXPECT_EQ(benchmarkFrameCount, 0);
    EXPECT_EQ(benchmarkElapsedSeconds, 0.0f);
    EXPECT_EQ(second.getState(), GameSession::kIdle);
    EXPECT_EQ(second.getTimeLimit(), 500.0f);
    EXPECT_EQ(second.getPauseMode(), 0);
}

TEST(Answers, ASidesResultIsItsRecordsScore) {
    HandBuiltSession session;
    session.addUnit(0).setDeckIndex(0);
    session.addUnit(1).setDeckIndex(0);
    session.allUnits[1]->damageTaken = 10;  // its record gives 0 HP: counts nothing
    // No cards and no HP: both sides keep the start's 8000 points.
    EXPECT_EQ(session.getSideResult(0), static_cast<int32_t>(8000 * 0.88f));
    static_cast<CardUnit*>(session.allUnits[1])->active = false;
    EXPECT_EQ(session.getSideResult(0), static_cast<int32_t>(8500 * 0.88f));
    EXPECT_EQ(session.getSideResult(1), static_cast<int32_t>(8000 * 0.88f));
}

// The flag goes one way: 50.5 HP leaves it set, exactly 50 clears it, and healing back to 100 does
// not set it again.
TEST(HalfHealth, ClearsForGoodOnceAPlayerUnitIsAtHalf) {
    HandBuiltSession session;
    session.playerSide = 1;
    CardUnit& player = session.addUnit(1, {0, 0, 0});
    CardUnit& enemy = session.addUnit(0, {100, 0, 0});
    enemy.hp = 10;  // the enemy side is not watched
    player.hp = 50.5f;
    session.tick(0.01f);
    EXPECT_TRUE(session.noUnitBelowHalf.load());
    player.hp = 50;
    session.tick(0.01f);
    EXPECT_FALSE(session.noUnitBelowHalf.load());
    player.hp = 100;
    session.tick(0.01f);
    EXPECT_FALSE(session.noUnitBelowHalf.load());
}

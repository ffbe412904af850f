// The action command with its legs: the per-tick update, the movement step at
// walls and the route hand-over, over a queue that holds requests until the
// test runs them with the route provider.
#include "tests/support/ActionBattle.h"
#include "tests/support/TextTerrain.h"

#include "game/cards/CardEffectObject.h"
#include "game/units/ActionCommand.h"
#include "game/units/ActionCommand_pimpl.h"
#include "game/units/LegStates.h"
#include "game/units/MapPathFindProvider.h"
#include "game/units/RouteQueue.h"
#include "game/units/TargetMemory.h"
#include "game/units/TorsoStates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using QZCommonLib::IHeavyTaskClient;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The step in seconds that most tests here pass on. With the default walk of 100 units a second,
// one tick moves a unit 10 units, which is where many of the expected distances come from.
constexpr float kTick = 0.1f;

// Stores the client and returns, so a test can look at the command between asking for a route and
// getting it. Searches then run in runAll on the test's own thread, with no timing involved. The
// pointers are not owned: a client has to cancel before it is destroyed, or runAll would call into
// a dead object.
class HeldRouteQueue : public RouteQueue {
public:
    void request(IHeavyTaskClient* client) override {
        ++requests;
        // A client is listed at most once, while the counter above goes up for repeated requests
        // too. The counter and the size of the list may therefore differ.
        if (std::find(waiting.begin(), waiting.end(), client) == waiting.end()) waiting.push_back(client);
    }
    void cancel(IHeavyTaskClient* client) override {
        ++cancels;
        // Cancelling a client that is not waiting is allowed: remove then returns the end and
        // erase takes an empty range. The call is still counted, so a command may cancel as a
        // precaution before it asks.
        waiting.erase(std::remove(waiting.begin(), waiting.end(), client), waiting.end());
    }
    // Searches and completes every waiting request, as the worker would.
    void runAll() {
        std::vector<IHeavyTaskClient*> now;
        // The list is emptied before the first completion runs. A request made from inside
        // finished would land in the fresh list and wait for the next runAll, without disturbing
        // the loop over this one.
        now.swap(waiting);
        for (IHeavyTaskClient* client : now) {
            // The provider is shared and keeps the result of a search in itself, so the completion
            // has to follow its own client's search before the next client is processed.
            provider.process(client);
            client->finished(false, &provider);
        }
    }

    MapPathFindProvider provider;
    std::vector<IHeavyTaskClient*> waiting;
    int requests = 0, cancels = 0;
};

// A wall along x = 0..20 from z = -120 to 120 on a 320 x 320 field.
const std::vector<std::string> kWall = {
    "................", "................", "........#.......", "........#.......",
    "........#.......", "........#.......", "........#.......", "........#.......",
    "........#.......", "........#.......", "........#.......", "........#.......",
    "........#.......", "........#.......", "................", "................",
};

// Runs commands against a wall map with the queue under the test's control. Some tests drive whole
// battle ticks, others call execute on a leg state directly to measure a single step. Members are
// destroyed in reverse order, so the battle goes first, then the queue, then the terrain whose map
// both of them point to. Keep that order when adding members.
struct Command : testing::Test {
    TextTerrain terrain{kWall};
    HeldRouteQueue queue;  // outlives the commands, which cancel in their destructor
    ActionBattle battle{&terrain.map()};

    // The provider gets the same map as the battle, so a route is searched round the very wall
    // that stopped the unit.
    Command() { queue.provider.setHeightMap(&terrain.map()); }

    // The unit takes ownership of the new command and deletes it when its command is replaced. The
    // returned reference is valid no longer than that, so do not use it after another setCommand
    // on the same unit.
    ActionCommand_pimpl& command(CommandUnit& unit) {
        auto* command = new ActionCommand(&unit, nullptr, &battle.entryOf(unit), queue);
        unit.setCommand(command);
        return command->impl();
    }
    // Leaves the height out, so a difference in y cannot disturb the comparison of walked
    // distances.
    static float horizontalDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
};

}  // namespace

// ------------------------------------------------------------ construction and the update

TEST(ActionCommandSetUp, ABattleNotSetUpThrows) {
    FakeGameInformation game;
    VantorSpec spec{};
    CommandUnit unit(&game, spec, DropPoint{}, 0);
    try {
        ActionCommand command(&unit, nullptr, nullptr);
        FAIL() << "built without a battle";
    } catch (const std::runtime_error& e) {
        // Compares the characters of the message, so rewording it in the command breaks this test.
        // An exception of another type would pass this handler by and fail the test as well.
        EXPECT_STREQ(e.what(), "AutonomousObjectList or IGameInformation does not initialized");
    }
}

TEST_F(Command, StartsBothMachinesInBootUpAndTellsTheUnit) {
    CommandUnit& unit = battle.addUnit(0, -100, 100);
    // Clears the unit's leg state first. Finding boot-up there afterwards then shows that building
    // the command wrote it, not that it was left from the unit's set-up.
    unit.setLegState(nullptr);
    ActionCommand_pimpl& pimpl = command(unit);
    EXPECT_EQ(pimpl.legState, &legStates::bootup);
    EXPECT_EQ(unit.legState(), &legStates::bootup);
    EXPECT_EQ(unit.torsoState(), &torsoStates::bootup);
    EXPECT_EQ(pimpl.strafeTimer, 3.0f);
    EXPECT_TRUE(pimpl.weaponChoiceFree);
    EXPECT_FALSE(unit.isCommandBusy());
}

TEST_F(Command, ASessionNotRunningStopsTheLegsAndSearchesWithTheTorso) {
    CommandUnit& unit = battle.addUnit(0, -100, 100);
    // Type 5 leads from boot-up to the charge, which makes the restart visible below: one tick
    // after the session resumes the legs are in boot-up, and the next tick takes them on to code
    // 9.
    battle.action(unit).moveAiType = 5;
    ActionCommand_pimpl& pimpl = command(unit);
    battle.game.state = 2;
    battle.tick(kTick);
    EXPECT_EQ(pimpl.legState, &legStates::stop);
    EXPECT_EQ(unit.legState(), &legStates::stop);           // the unit is told
    EXPECT_EQ(pimpl.torsoState, &torsoStates::search);
    EXPECT_EQ(unit.torsoState(), &torsoStates::bootup);     // not told
    // A second tick outside the running session checks that the stop holds and does not fall back
    // to boot-up by itself.
    battle.tick(kTick);
    EXPECT_EQ(pimpl.legState, &legStates::stop);

    battle.game.state = 1;
    battle.tick(kTick);
    EXPECT_EQ(pimpl.legState, &legStates::bootup);
    EXPECT_EQ(unit.legCode, 0);
    EXPECT_EQ(pimpl.torsoState, &torsoStates::bootup);  // resumed from the unit's
    battle.tick(kTick);
    EXPECT_EQ(pimpl.legState, &legStates::charge);
    EXPECT_EQ(unit.legCode, 9);
}

TEST_F(Command, AnImposedStateIsAdoptedBeforeItRunsInTheSameTick) {
    CommandUnit& unit = battle.addUnit(0, 0, 100);
    CommandUnit& enemy = battle.addUnit(1, -100, 100);  // to the unit's left
    battle.see(unit, enemy);
    ActionCommand_pimpl& pimpl = command(unit);
    battle.tick(kTick);
    ASSERT_EQ(unit.getBestTarget(), &enemy);
    unit.startWalkForward();
    // The timers get a value other than zero, and the walk is started above, so that the resets
    // made when the imposed states are adopted can be told from untouched defaults.
    pimpl.fireTimer = pimpl.stateTimer = 3;

    // The torso has to have left boot-up already. Otherwise imposing boot-up below would be no
    // change and the test would prove nothing about adoption.
    ASSERT_EQ(pimpl.torsoState, &torsoStates::search);
    unit.setLegState(&legStates::noMove);
    unit.setTorsoState(&torsoStates::bootup);
    unit.torsoCode = 14;
    const float heading = unit.heading;
    battle.tick(kTick);
    EXPECT_EQ(pimpl.legState, &legStates::noMove);
    EXPECT_FALSE(unit.isInWalkMotion());  // NoMoveState ran
    EXPECT_EQ(unit.torsoCode, 2);  // the adopted boot-up ran and passed on to the search
    EXPECT_EQ(pimpl.engagedTarget, &enemy);
    EXPECT_EQ(pimpl.fireTimer, 0);
    EXPECT_EQ(pimpl.stateTimer, 0);
    // Heading 0 faces -z and -pi/2 faces +x, so an enemy towards -x is a quarter turn in the
    // positive direction. Half of pi/2 gives the pi/4 expected here.
    EXPECT_NEAR(unit.heading, heading + kPi / 4, 1e-3);  // turned by the half-angle bearing
}

TEST_F(Command, AnImposedEngagingStateWithoutABestTargetKeepsTheBearing) {
    CommandUnit& unit = battle.addUnit(0, 0, 100);
    ActionCommand_pimpl& pimpl = command(unit);
    // Set by hand to a value nothing else would produce. With no enemy on the field the bearing is
    // not worked out anew, so 0.25 must survive and also be applied: the heading goes from 0 to
    // 0.25.
    pimpl.bearing.angle = 0.25f;
    unit.setTorsoState(&torsoStates::search);
    unit.torsoCode = 17;
    battle.tick(kTick);
    EXPECT_EQ(pimpl.engagedTarget, nullptr);
    EXPECT_EQ(pimpl.bearing.angle, 0.25f);
    EXPECT_NEAR(unit.heading, 0.25f, 1e-4);
}

TEST_F(Command, TheTargetCardPicksASightedEnemyAndKeepsItInMind) {
    CommandUnit& unit = battle.addUnit(0, 0, 100);
    CommandUnit& enemy = battle.addUnit(1, 0, -100);
    ActionCommand_pimpl& pimpl = command(unit);
    battle.tick(kTick);
    EXPECT_EQ(pimpl.cardTarget, nullptr);  // not seen yet
    battle.see(unit, enemy);
    battle.tick(kTick);
    EXPECT_EQ(pimpl.cardTarget, &enemy);
    EXPECT_EQ(unit.getTargetMemory()->entry(0).priority, TargetMemory::kChosen);
    // A review chooses again and would set the priority back to kChosen. Holding it off shows what
    // an ordinary tick does to the entry: the priority is halved and the kept-in-mind flag is
    // added. The division binds tighter than the bitwise or. The timer itself goes from 5 to 4.9.
    pimpl.targetReviewTimer = 5;  // no review in the next tick
    battle.tick(kTick);
    EXPECT_EQ(unit.getTargetMemory()->entry(0).priority, TargetMemory::kChosen / 2 | TargetMemory::kKeptInMind);
    EXPECT_NEAR(pimpl.targetReviewTimer, 5 - kTick, 1e-5);
}

TEST_F(Command, ARunningTargetChangeEffectChoosesByItsCardForItsUserWhileTheUserIsActive) {
    CommandUnit& unit = battle.addUnit(0, 0, 100);
    CommandUnit& guarded = battle.addUnit(0, 50, 100);
    CommandUnit& enemy = battle.addUnit(1, 0, -100);
    // A card whose selector notes the reference unit it is asked for.
    struct ChangeCard : FakeDeckCard {
        ChangeCard() {
            block().targetType = 5;  // a target-change effect
            // The lambda captures this, so the card must stay at its address while the rule can be
            // called. Returning 1 gives any candidate the same score; what the test is after is
            // the recorded reference unit.
            rule.rule = [this](ICommandUnit*, ICommandUnit*, ICommandUnit* reference) {
                references.push_back(reference);
                return 1;
            };
        }
        const IScoutScore* getScoutScore() const override { return &rule; }
        FakeScoutScore rule;
        std::vector<ICommandUnit*> references;
    } card;
    CardEffectObject change(&guarded, &card, 0);
    change.setElapsed(0);
    unit.getCardEffects()->add(&change);
    ActionCommand_pimpl& pimpl = command(unit);
    battle.see(unit, enemy);
    battle.tick(kTick);
    EXPECT_EQ(pimpl.cardTarget, &enemy);
    // Exactly one call, and its reference is the effect's user, not the unit that is choosing.
    EXPECT_EQ(card.references, std::vector<ICommandUnit*>{&guarded});
    // With its user destroyed the deck's card chooses again (not this one).
    guarded.onDestroyed(nullptr);
    // An expired timer makes the next tick review the target. Without it, an unchanged call count
    // could simply mean that no choice was due.
    pimpl.targetReviewTimer = -1;
    battle.tick(kTick);
    EXPECT_EQ(card.references.size(), 1u);
    // The effect and its card are locals of this test, while the unit lives on in the fixture
    // until after the body ends. The effect is taken out here so that the unit's list keeps no
    // pointer to a dead object.
    unit.getCardEffects()->remove(&change);
}

TEST_F(Command, TheReloadTimerRunsDown) {
    CommandUnit& unit = battle.addUnit(0, 0, 100);
    command(unit);
    unit.currentWeaponRecord()->reloadTimer = 0.25f;
    battle.tick(kTick);
    // 0.25 less one tick of 0.1 leaves 0.15.
    EXPECT_NEAR(unit.currentWeaponRecord()->reloadTimer, 0.15f, 1e-6);
}

// ------------------------------------------------------------ walls and routes

TEST_F(Command, WalkingAlongAWallStaysOutOfItWalkingIntoItAsksForARoute) {
    CommandUnit& unit = battle.addUnit(0, -1, 10);
    ActionCommand_pimpl& pimpl = command(unit);
    // The step is 2 units across and 20 along. Only the part across is undone, so the unit slides:
    // x ends at 0 and z reaches 30, with no route asked and the leg state unchanged.
    pimpl.moveTo(D3DXVECTOR3(1, 0, 30));  // mostly along z, a little into the wall
    EXPECT_EQ(unit.position.x, 0);        // pushed back onto its edge
    EXPECT_EQ(unit.position.z, 30);
    EXPECT_EQ(queue.requests, 0);
    EXPECT_EQ(pimpl.legState, &legStates::bootup);

    CommandUnit& target = battle.addUnit(1, 100, 30);
    // The route's goal is taken from the engaged target, not from the point passed to moveTo. That
    // is why the goal checked below is at x = 100 although the step aimed at x = 8.
    pimpl.engagedTarget = &target;
    const D3DXVECTOR3 before = unit.position;
    pimpl.moveTo(D3DXVECTOR3(8, 0, 30));  // straight in
    EXPECT_EQ(unit.position.x, 0);
    EXPECT_EQ(queue.requests, 1);
    EXPECT_TRUE(pimpl.routePending);
    EXPECT_EQ(pimpl.legState, &legStates::waitForPathCalc);
    EXPECT_EQ(unit.legState(), &legStates::waitForPathCalc);
    EXPECT_EQ(unit.legCode, 13);
    // The field is 320 units over 16 characters, so a cell is 20 units wide. The offset points
    // back along -x, the side the unit came from.
    EXPECT_EQ(pimpl.detourOffset, D3DXVECTOR3(-20, 0, 0));  // one cell out of the wall
    EXPECT_EQ(pimpl.getStart(), before);
    EXPECT_EQ(pimpl.getGoal(), target.position);
}

TEST_F(Command, NoNewRouteIsAskedWhileWaypointsAreFollowed) {
    CommandUnit& unit = battle.addUnit(0, -5, 10);
    ActionCommand_pimpl& pimpl = command(unit);
    // One waypoint is enough to hold back a request. The step that follows runs straight into the
    // wall, as in the test above, and the wall still stops the unit at x = 0.
    pimpl.waypoints.push_back(D3DXVECTOR3(-5, 0, 200));
    pimpl.moveTo(D3DXVECTOR3(8, 0, 10));
    EXPECT_EQ(queue.requests, 0);
    EXPECT_EQ(unit.position.x, 0);
}

TEST_F(Command, AFoundRouteIsTakenByTheLogicAndWalkedRoundTheWall) {
    CommandUnit& unit = battle.addUnit(0, -10, 10);
    CommandUnit& target = battle.addUnit(1, 90, 10);
    unit.setHeading(-kPi / 2);           // facing the wall
    battle.action(unit).moveAiType = 0;  // the legs stand unless routed
    ActionCommand_pimpl& pimpl = command(unit);
    pimpl.engagedTarget = &target;
    pimpl.moveTo(D3DXVECTOR3(5, 0, 10));
    // A tick before the search has run must leave the legs waiting at 13 with no waypoints. The
    // route is handed over in the tick after runAll, not in this one.
    battle.tick(kTick);
    EXPECT_EQ(unit.legCode, 13);  // still waiting: the worker has not run
    EXPECT_TRUE(pimpl.waypoints.empty());

    queue.runAll();
    const std::vector<D3DXVECTOR3> full = queue.provider.route();
    // The route has to be clearly longer than the five points that are cut, or the comparison of
    // sizes below would say little.
    ASSERT_GT(full.size(), 8u);
    battle.tick(kTick);
    EXPECT_EQ(unit.legCode, 14);
    EXPECT_EQ(pimpl.legState, &legStates::pathMove);
    EXPECT_FALSE(pimpl.routePending);
    ASSERT_FALSE(pimpl.waypoints.empty());
    EXPECT_LT(pimpl.waypoints.size(), full.size());  // cut five points clear of the wall
    EXPECT_EQ(pimpl.waypoints.front(), full.front());
    const D3DXVECTOR3 end = pimpl.waypoints.back();
    EXPECT_GT(end.x, 20);  // round the wall's end

    // The loop ends when the legs leave code 14. The cap of 900 ticks is 30 seconds, or about 3000
    // units of walking, so a unit that gets stuck fails the test instead of hanging it.
    for (int i = 0; i < 900 && unit.legCode == 14; ++i) battle.tick(1 / 30.0f);
    EXPECT_EQ(unit.legCode, 0);  // the route used up
    // A waypoint counts as reached within 19 units, so the unit stops up to that far short of the
    // last one and not on it.
    EXPECT_LT(horizontalDistance(unit.position, end), 19 + 1e-3f);
}

TEST_F(Command, ARouteOfOneCellSendsTheLegsBackToBootUp) {
    CommandUnit& unit = battle.addUnit(0, -5, 10);
    CommandUnit& target = battle.addUnit(1, -15, 15);  // in the unit's own cell
    battle.action(unit).moveAiType = -1;  // Bootup stays
    ActionCommand_pimpl& pimpl = command(unit);
    pimpl.engagedTarget = &target;
    pimpl.moveTo(D3DXVECTOR3(5, 0, 10));
    queue.runAll();
    EXPECT_TRUE(queue.provider.found());
    // The search succeeds, but a single point leaves nothing to walk. The command must treat this
    // like the end of a route and clear both flags, or the legs would stay at the wait.
    EXPECT_EQ(queue.provider.route().size(), 1u);
    battle.tick(kTick);
    EXPECT_EQ(pimpl.legState, &legStates::bootup);
    EXPECT_EQ(unit.legCode, 0);
    EXPECT_FALSE(pimpl.routeReady);
    EXPECT_FALSE(pimpl.routePending);
}

TEST_F(Command, ACancelledRequestNeverCompletes) {
    CommandUnit& unit = battle.addUnit(0, -5, 10);
    ActionCommand_pimpl& pimpl = command(unit);
    pimpl.moveTo(D3DXVECTOR3(5, 0, 10));
    pimpl.moveTo(D3DXVECTOR3(5, 0, 10));  // a new contact while pending: the old request goes first
    EXPECT_EQ(queue.requests, 2);
    // This size alone would not prove the cancel, since the queue lists a client once anyway. The
    // count of cancels on the next line does.
    EXPECT_EQ(queue.waiting.size(), 1u);
    EXPECT_GE(queue.cancels, 2);  // every request cancels first
    const int cancels = queue.cancels;
    unit.setCommand(nullptr);  // deletes the command
    // Deleting the command cancels exactly once more. If the destructor left this out, the waiting
    // list would keep a pointer to the deleted client.
    EXPECT_EQ(queue.cancels, cancels + 1);
    EXPECT_TRUE(queue.waiting.empty());
}

// ------------------------------------------------------------ legs

TEST_F(Command, TheMoveAiTypeSelectsTheLegState) {
    const struct {
        int type;
        IActionState* state;
        int code;
    } cases[] = {{0, &legStates::scout, 11},         {1, &legStates::switchingX1, 5},
                 {2, &legStates::switchingHalf, 6},  {3, &legStates::switchingThird, 7},
                 {4, &legStates::switchingQuarter, 8}, {5, &legStates::charge, 9},
                 {6, &legStates::bootup, 0},         {-1, &legStates::bootup, 0}};
    // A fresh unit starts in boot-up for each row, and one direct execute is enough for the
    // change. Types 6 and -1 select no other state, so the legs stay in boot-up with code 0.
    for (const auto& c : cases) {
        CommandUnit& unit = battle.addUnit(0, -100, 100);
        battle.action(unit).moveAiType = c.type;
        ActionCommand_pimpl& pimpl = command(unit);
        pimpl.legState->execute(pimpl, unit, nullptr, kTick);
        EXPECT_EQ(pimpl.legState, c.state) << c.type;
        EXPECT_EQ(unit.legCode, c.code) << c.type;
    }
    CommandUnit& unit = battle.addUnit(0, -100, 100);
    ActionCommand_pimpl& pimpl = command(unit);
    // Holding the legs for fire shows as code 1 from the boot-up state. Once the hold is released,
    // the next execute brings the code back to 0.
    pimpl.holdLegsForFire = true;
    pimpl.legState->execute(pimpl, unit, nullptr, kTick);
    EXPECT_EQ(unit.legCode, 1);
    pimpl.holdLegsForFire = false;
    pimpl.legState->execute(pimpl, unit, nullptr, kTick);
    EXPECT_EQ(unit.legCode, 0);
}

TEST_F(Command, ScoutStands) {
    CommandUnit& unit = battle.addUnit(0, -100, 100);
    CommandUnit& enemy = battle.addUnit(1, -100, -100);
    battle.see(unit, enemy);
    battle.action(unit).moveAiType = 0;
    command(unit);
    const D3DXVECTOR3 start = unit.position;
    for (int i = 0; i < 20; ++i) battle.tick(kTick);
    EXPECT_EQ(unit.legCode, 11);
    EXPECT_EQ(unit.position, start);
}

TEST_F(Command, ChargeRunsAtOneAndAHalfTimesTheWalkUntilWithinTwentyPerCentOfTheCardDistance) {
    // With a card distance of 100 the band is 80 to 120, and the rows sit one unit to either side
    // of its edges: 81 and 119 stand, 79 and 121 move. The measured distance has no sign, so the
    // table does not tell moving closer from moving away.
    const struct {
        float distance;
        bool moves;
    } cases[] = {{100, false}, {81, false}, {119, false}, {79, true}, {121, true}, {140, true}};
    for (const auto& c : cases) {
        CommandUnit& unit = battle.addUnit(0, -100, 140);
        CommandUnit& enemy = battle.addUnit(1, -100, 140 - c.distance);  // straight ahead
        battle.action(unit).moveAiType = 5;
        battle.action(unit).range = 100;
        ActionCommand_pimpl& pimpl = command(unit);
        // The enemy is put straight into the unit's memory because no battle tick runs here to do
        // it. Units from earlier rows remain in the battle, but this unit's memory is given just
        // its own enemy.
        unit.getTargetMemory()->add(&enemy, 1);
        pimpl.setLegState(&legStates::charge);
        unit.legCode = 9;
        const D3DXVECTOR3 start = unit.position;
        pimpl.legState->execute(pimpl, unit, nullptr, kTick);
        const float moved = horizontalDistance(unit.position, start);
        if (c.moves) {
            // 20 x 7.5 is 150 units a second, so one tick covers 15.
            EXPECT_NEAR(moved, 20 * 7.5f * kTick, 1e-3) << c.distance;  // 1.5 x the walk of 20 x 5
            EXPECT_EQ(pimpl.legState, &legStates::charge);
        } else {
            EXPECT_EQ(moved, 0) << c.distance;
            EXPECT_EQ(pimpl.legState, &legStates::bootup);
            EXPECT_EQ(unit.legCode, 9);  // the code stays
        }
    }
}

TEST_F(Command, AMeleeCirclingUnitSlowsDownByTheRangeFactor) {
    // The factor does not simply grow with the distance. Per tick of 0.1 the unit moves 6.4 units
    // at distances 10 and 13, nothing at 17, and the full 10 at 30.
    const struct {
        float distance, factor;
    } cases[] = {{10, 0.64f}, {13, 0.64f}, {17, 0}, {30, 1}};
    ActionUnitSpec melee;
    melee.cardGroup = 1;
    for (const auto& c : cases) {
        CommandUnit& unit = battle.addUnit(0, -100, 100, melee);
        CommandUnit& enemy = battle.addUnit(1, -100, 100 - c.distance);
        battle.action(unit).moveAiType = 1;
        battle.action(unit).range = 0;
        ActionCommand_pimpl& pimpl = command(unit);
        unit.getTargetMemory()->add(&enemy, 1);
        pimpl.setLegState(&legStates::switchingX1);
        const D3DXVECTOR3 start = unit.position;
        pimpl.legState->execute(pimpl, unit, nullptr, kTick);
        EXPECT_NEAR(horizontalDistance(unit.position, start), 100 * c.factor * kTick, 1e-3) << c.distance;
    }
}

TEST_F(Command, ACirclingUnitOutsideTheArenaIsSetBackOnTheRimInTheSameTick) {
    battle.game.heightMap = nullptr;  // beyond the test field
    CommandUnit& unit = battle.addUnit(0, 1000, 0);
    CommandUnit& enemy = battle.addUnit(1, 0, 0);
    unit.setHeading(-kPi / 2);  // facing +x, away from the arena
    battle.action(unit).moveAiType = 1;
    ActionCommand_pimpl& pimpl = command(unit);
    unit.getTargetMemory()->add(&enemy, 1);
    pimpl.setLegState(&legStates::switchingX1);
    pimpl.legState->execute(pimpl, unit, nullptr, kTick);
    // The unit starts at 1000 and faces outwards. The rim is at 900, and the tolerance allows one
    // step of 10 units, so a unit that was not set back in this very tick would be far outside the
    // range.
    EXPECT_NEAR(std::hypot(unit.position.x, unit.position.z), 900, 100 * kTick + 1e-3);
}

TEST_F(Command, PathMoveConsumesOneNearWaypointATickAndEndsInBootUp) {
    CommandUnit& unit = battle.addUnit(0, -100, 100);
    ActionCommand_pimpl& pimpl = command(unit);
    // All three points lie well within the 19 units that count as reached, even after the short
    // steps of 2 units. Taking more than one in a tick would therefore show in the sizes checked
    // below.
    for (float dx : {5.0f, 6.0f, 7.0f}) pimpl.waypoints.push_back(unit.position + D3DXVECTOR3(dx, 0, 0));
    pimpl.setLegState(&legStates::pathMove);
    unit.legCode = 14;
    for (size_t left : {2u, 1u}) {
        pimpl.legState->execute(pimpl, unit, nullptr, 0.02f);
        EXPECT_EQ(pimpl.waypoints.size(), left);
        EXPECT_EQ(unit.legCode, 14);
    }
    pimpl.legState->execute(pimpl, unit, nullptr, 0.02f);
    EXPECT_TRUE(pimpl.waypoints.empty());
    EXPECT_EQ(pimpl.legState, &legStates::bootup);
    EXPECT_EQ(unit.legCode, 0);
}

// Turning by half the bearing, a unit cannot reach a waypoint 30 units to its
// side (it would circle it for ever): it gives it up after walking three
// times its distance plus 19.
TEST_F(Command, PathMoveGivesUpAWaypointItCannotTurnOnto) {
    CommandUnit& unit = battle.addUnit(0, -100, 100);  // facing -z
    ActionCommand_pimpl& pimpl = command(unit);
    pimpl.waypoints = {unit.position + D3DXVECTOR3(30, 0, 0), unit.position + D3DXVECTOR3(0, 0, -300)};
    // The waypoints are written directly, so the walking budget for the first one has to be set by
    // hand as well: 3 x 30 + 19 = 109 units.
    pimpl.waypointBudget = ActionCommand_pimpl::waypointBudgetFor(30);
    pimpl.setLegState(&legStates::pathMove);
    const D3DXVECTOR3 side = pimpl.waypoints.front();
    float nearest = 1e9f;
    int ticks = 0;
    for (; ticks < 200 && pimpl.waypoints.size() == 2; ++ticks) {
        pimpl.legState->execute(pimpl, unit, nullptr, 1 / 30.0f);
        nearest = std::min(nearest, horizontalDistance(unit.position, side));
    }
    EXPECT_GE(nearest, 19);  // never reached
    EXPECT_EQ(pimpl.waypoints.size(), 1u);
    // At about 3.33 units a tick, the budget of 109 lasts about 32.7 ticks. The margin of 2 covers
    // the rounding to whole ticks.
    EXPECT_NEAR(ticks, (3 * 30 + 19) / (100 / 30.0f), 2);  // walked at 100 a second
    // The next waypoint's budget, less the step of the tick that took it.
    EXPECT_NEAR(pimpl.waypointBudget,
                ActionCommand_pimpl::waypointBudgetFor(horizontalDistance(unit.position, pimpl.waypoints.front())), 4);
}

TEST_F(Command, TheStrafeSideFlipsByTheTimerScaledByTheRate) {
    CommandUnit& unit = battle.addUnit(0, -100, 100);
    ActionCommand_pimpl& pimpl = command(unit);
    pimpl.pilot.evasion = 10;
    // The timer starts at 3, so 2.9 seconds must not flip the side yet.
    pimpl.stepStrafeTimer(2.9f);
    EXPECT_EQ(pimpl.strafeSign, 1);
    // The new interval has a random part, so the bounds are checked over many flips. With an
    // evasion of 10 and r from 0 to 1 it lies between 270 / 60 = 4.5 and 300 / 60 = 5 seconds.
    for (int flip = 0; flip < 20; ++flip) {
        const float sign = pimpl.strafeSign;
        pimpl.stepStrafeTimer(pimpl.strafeTimer + 0.01f);
        EXPECT_EQ(pimpl.strafeSign, -sign);
        EXPECT_GE(pimpl.strafeTimer, (300 - 30) / 60.0f);  // (30 r + 300 - 3 x 10) / 60
        EXPECT_LE(pimpl.strafeTimer, (330 - 30) / 60.0f);
    }

    CommandUnit& enemy = battle.addUnit(1, -100, -100);
    unit.getTargetMemory()->add(&enemy, 1);
    pimpl.setLegState(&legStates::switchingQuarter);
    const float before = pimpl.strafeTimer;
    pimpl.legState->execute(pimpl, unit, nullptr, kTick);
    // This state runs the strafe timer at a quarter of the rate: a tick of 0.1 takes off 0.025, so
    // the side changes four times less often.
    EXPECT_NEAR(pimpl.strafeTimer, before - kTick / 4, 1e-5);
}

/*
 * Checks the answers that the battle interface gives by itself and those of the fake battle and
 * fake units that other tests build on. Most calls go through base references, so it is the
 * virtual methods that are tested. The last test looks at the global pointers to the current
 * battle.
 */
#include "tests/support/GameDoubles.h"

#include <commonlib/framework/AutonomousObjectList.h>
#include <game/battle/CurrentBattle.h>

#include <gtest/gtest.h>

namespace {

// Keeps the results in the order they arrive, so a test sees both their number and their values.
struct Recorder : QZCommonLib::IQZAnyEventListener<GameOverEvent> {
    std::vector<int32_t> results;
    void onEvent(const GameOverEvent& event) override { results.push_back(event.result); }
};

}  // namespace

// Pins the answers an implementer gets without overriding these methods. onUnitsRelocated returns
// nothing, so the call only has to come back.
TEST(GameInformation, TheInterfaceAnswersItsOwnDefaults) {
    FakeGameInformation game;
    IGameInformation& battle = game;
    EXPECT_EQ(battle.createCardJuggler(0, 4), nullptr);
    EXPECT_EQ(battle.reservedPointerA(), nullptr);
    EXPECT_EQ(battle.reservedPointerB(0), nullptr);
    EXPECT_TRUE(battle.reservedFlagA());
    EXPECT_FALSE(battle.isPointGainFrozen());
    battle.onUnitsRelocated();
}

TEST(GameInformation, AnswersTheMapAndTheWeatherTheUnitsAndBulletsAsk) {
    FakeGameInformation game;
    game.weatherKind = 3;
    game.weatherStrength = 600;
    QZCommonLib::AutonomousObjectList objects(8);
    game.objects = &objects;
    IGameInformation& battle = game;
    // The battle is itself a map handler, and through that base it answers null while no height
    // map is set.
    QZCommonLib::IMapHandler& holder = battle;
    EXPECT_EQ(holder.getHeightMap(), nullptr);
    EXPECT_EQ(battle.getWeatherKind(), 3);
    EXPECT_FLOAT_EQ(battle.getWeatherStrength(), 600);
    EXPECT_EQ(battle.getObjectList(), &objects);
    // The remaining time does not go below zero once the elapsed time has reached the limit.
    game.elapsed = 600;
    EXPECT_FLOAT_EQ(battle.getRemainingTime(), 0);
}

// A unit's friends include the unit itself, in the order of adding. The stray on side 7 belongs to
// neither side and gets two empty lists.
TEST(GameInformation, SidesAndNeutralUnitsOfTheDoubles) {
    FakeGameInformation game;
    FakeCommandUnit a(0, &game), b(1, &game), c(1, &game), stray(7, &game);
    for (ICommandUnit* unit : {static_cast<ICommandUnit*>(&a), static_cast<ICommandUnit*>(&b),
                               static_cast<ICommandUnit*>(&c)})
        game.addUnit(unit);
    EXPECT_EQ(game.getFriendUnits(&b), (IGameInformation::UnitList{&b, &c}));
    EXPECT_EQ(game.getEnemyUnits(&b), (IGameInformation::UnitList{&a}));
    EXPECT_TRUE(game.getFriendUnits(&stray).empty());
    EXPECT_TRUE(game.getEnemyUnits(&stray).empty());
    // Both b and c keep the group they were created with, so c counts as b's destroyed mate; b
    // still stands and is not counted.
    c.active = false;
    EXPECT_EQ(game.countDestroyedGroupMates(&b), 1);
    EXPECT_EQ(b.getGameInformation(), &game);
}

// The second event is fired after the listener is removed, so only result 2 may be in the list.
TEST(GameInformation, ImplementersAnnounceTheEndOfABattle) {
    FakeGameInformation game;
    Recorder recorder;
    game.addListener(&recorder);
    game.fire(GameOverEvent{2});
    game.removeListener(&recorder);
    game.fire(GameOverEvent{1});
    EXPECT_EQ(recorder.results, std::vector<int32_t>{2});
}

// Nothing is set up here, so this holds only as long as no earlier test in the same program leaves
// a battle in these globals.
TEST(CurrentBattle, NoBattleUntilASessionSetsItUp) {
    EXPECT_EQ(currentObjectList, nullptr);
    EXPECT_EQ(currentGameInformation, nullptr);
}

#include "tests/support/CardDoubles.h"

#include <game/battle/BattleResultRecord.h>
#include <game/units/PlatoonInfo.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Four units a side on deck lines 0-3, each line's unit and pilot cards
// costing 10 together, 1000 HP in their records; side 0 is the own side.
class Result : public ::testing::Test {
protected:
    Result() {
        unitCard.block().formationCost = 6;
        pilotCard.block().formationCost = 4;
        for (int32_t side = 0; side < 2; ++side) {
            for (int32_t i = 0; i < 4; ++i) {
                auto unit = std::make_unique<FakeCommandUnit>(side, &game);
                unit->setDeckIndex(i);
                unit->spec.hp = 1000;
                game.addUnit(unit.get());
                units.push_back(std::move(unit));
            }
            decks[side].entries.resize(4);
            for (FakeCardDeckEntry& entry : decks[side].entries) {
                entry.unitCard = &unitCard;
                entry.pilotCard = &pilotCard;
            }
            game.decks[side] = &decks[side];
        }
        game.playerSide = 0;
        game.elapsed = 300;
    }

    FakeCommandUnit& own(int i) { return *units[static_cast<size_t>(i)]; }
    FakeCommandUnit& enemy(int i) { return *units[4 + static_cast<size_t>(i)]; }
    BattleResultRecord build(int64_t coin = 0) {
        return buildBattleResult(game, game.side0Units, game.side1Units, coin, true);
    }

    FakeGameInformation game;
    FakeCard unitCard, pilotCard;
    FakeCardDeck decks[2];
    std::vector<std::unique_ptr<FakeCommandUnit>> units;
};

}  // namespace

TEST_F(Result, UntouchedSidesScoreAlikeAndTheCoinDecides) {
    for (int64_t coin : {0, 1, 6, 7}) {
        SCOPED_TRACE(coin);
        const BattleResultRecord record = build(coin);
        EXPECT_EQ(record.ownScore, 10560);  // trunc(12000 x 0.88)
        EXPECT_EQ(record.enemyScore, 10560);
        EXPECT_EQ(record.coin, coin);
        // Odd names side 1; the own side is side 0.
        EXPECT_EQ(record.ownWins, coin % 2 == 0);
    }
}

TEST_F(Result, TiesGoToMoreActiveUnitsThenToPlatoonPoints) {
    // The same points: one unit of each side destroyed without damage taken
    // leaves both at 12000; the own side then keeps one unit more.
    own(3).active = false;
    enemy(2).active = false;
    enemy(3).active = false;
    EXPECT_TRUE(build(1).ownWins);
    enemy(3).active = true;
    PlatoonInfo ownPlatoon(nullptr, 0, 1, 4), enemyPlatoon(nullptr, 1, 2, 4);
    game.platoons[&own(0)] = &ownPlatoon;
    game.platoons[&enemy(0)] = &enemyPlatoon;
    ownPlatoon.setPoints(3.9f);
    enemyPlatoon.setPoints(3.1f);  // both 3 once truncated: the coin
    EXPECT_FALSE(build(1).ownWins);
    enemyPlatoon.setPoints(4.0f);
    EXPECT_FALSE(build(0).ownWins);
    ownPlatoon.setPoints(5.0f);
    EXPECT_TRUE(build(1).ownWins);
}

TEST_F(Result, PointsArePulledTowardFiveThousandAndFloored) {
    // Damage moves the card value of lost strength from the own side's
    // points to the enemy's: each own unit losing all 1000 HP moves 1000.
    const struct {
        int32_t ownDamage[4];
        int32_t ownScore, enemyScore;
    } cases[] = {
        {{500, 0, 0, 0}, static_cast<int32_t>(11500 * 0.88f), static_cast<int32_t>(12500 * 0.88f)},
        {{1000, 1000, 1000, 1000}, static_cast<int32_t>(8000 * 0.88f), static_cast<int32_t>(16000 * 0.88f)},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) own(i).damageTaken = c.ownDamage[i];
        const BattleResultRecord record = build();
        EXPECT_EQ(record.ownScore, c.ownScore);
        EXPECT_EQ(record.enemyScore, c.enemyScore);
    }
    // A lost card value beyond the start pulls the points halfway to 5000
    // (3000 becomes 4000) and the floor keeps them at 2000.
    for (int i = 0; i < 4; ++i) own(i).damageTaken = 0;
    unitCard.block().formationCost = -5;
    pilotCard.block().formationCost = -5;
    for (int i = 0; i < 4; ++i) enemy(i).damageTaken = 250;
    // A = 8000 - 4 x 1000 (own standing) - 4 x 250 (enemy lost) = 3000.
    EXPECT_EQ(build().ownScore, static_cast<int32_t>(4000 * 0.88f));
    unitCard.block().formationCost = -10;
    pilotCard.block().formationCost = -10;
    for (int i = 0; i < 4; ++i) enemy(i).damageTaken = 1000;
    // A = 8000 - 8000 - 8000 = -8000, pulled to -1500, floored.
    EXPECT_EQ(build().ownScore, static_cast<int32_t>(2000 * 0.88f));
}

TEST_F(Result, ALoneLoserLosesWhateverTheScores) {
    for (int i = 0; i < 4; ++i) own(i).active = false;
    for (int i = 0; i < 4; ++i) enemy(i).damageTaken = 999;  // the enemy side scores far lower
    const BattleResultRecord record = build();
    EXPECT_GT(record.ownScore, record.enemyScore);
    EXPECT_FALSE(record.ownWins);
    for (int i = 0; i < 4; ++i) {
        own(i).active = true;
        enemy(i).active = false;
        enemy(i).damageTaken = 0;
        own(i).damageTaken = 999;
    }
    const BattleResultRecord won = build();
    EXPECT_LT(won.ownScore, won.enemyScore);
    EXPECT_TRUE(won.ownWins);
}

TEST_F(Result, AUnitOfSpecHpZeroAndEmptyListsAddNothing) {
    for (int i = 0; i < 4; ++i) own(i).spec.hp = 0;
    own(0).damageTaken = 50;
    const BattleResultRecord record = build();
    // Only the enemies' standing strength counts: 8000 and 12000.
    EXPECT_EQ(record.ownScore, static_cast<int32_t>(8000 * 0.88f));
    EXPECT_EQ(record.enemyScore, 10560);
    const IGameInformation::UnitList none;
    const BattleResultRecord empty = buildBattleResult(game, none, none, 3, true);
    EXPECT_EQ(empty.ownScore, static_cast<int32_t>(8500 * 0.88f));
    EXPECT_FALSE(empty.ownWins);  // a side without units wins no coin
}

TEST_F(Result, SlotsKeepEachUnitsRates) {
    const struct {
        int32_t hits, shots, evaded, aimedAt;
        uint8_t hitRate, evasionRate;
    } cases[] = {{0, 0, 0, 0, 0, 0}, {5, 0, 3, 0, 0, 0}, {1, 3, 2, 3, 33, 66}, {7, 4, 9, 2, 100, 100}};
    for (int i = 0; i < 4; ++i) {
        own(i).hitsLanded = cases[i].hits;
        own(i).shotsFired = cases[i].shots;
        own(i).evadedAttacks = cases[i].evaded;
        own(i).shotsAimedAt = cases[i].aimedAt;
    }
    own(2).destroyedAt = 123.5f;
    enemy(1).kills = 3;
    enemy(1).damageDealt = 4567;
    own(3).setDeckIndex(4);  // left out
    const BattleResultRecord record = build();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record.hitRate[i], cases[i].hitRate);
        EXPECT_EQ(record.evasionRate[i], cases[i].evasionRate);
    }
    EXPECT_EQ(record.hitRate[3], 0);
    EXPECT_FLOAT_EQ(record.time[2], 123.5f);
    EXPECT_FLOAT_EQ(record.time[0], 300);
    EXPECT_EQ(record.kills[5], 3);
    EXPECT_EQ(record.attackTotal[5], 4567);
    EXPECT_TRUE(record.active[7]);
    EXPECT_FALSE(record.active[3]);
    EXPECT_FLOAT_EQ(record.battleTime, 300);
}

TEST_F(Result, TitleFlagsFollowTheTimeAndTheSidesUnits) {
    const struct {
        bool won;
        float elapsed;
        std::vector<int> set;
    } cases[] = {
        {false, 100, {1, 3}},
        {true, 150, {1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 19}},
        {true, 180, {1, 2, 4, 5, 6, 8, 9, 10, 12, 19}},
        {true, 180.5f, {1, 2, 4, 5, 8, 9, 10, 12, 19}},
    };
    for (int i = 0; i < 4; ++i) {
        own(i).spec.titleColour = 2;
        own(i).spec.titleType = i < 3 ? 3 : 9;  // three of type 3; 9 names no flag
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.won) + " " + std::to_string(c.elapsed));
        game.elapsed = c.elapsed;
        uint16_t flags[BattleResultRecord::kTitleFlags] = {};
        fillTitleConditions(game, flags, c.won, true);
        std::vector<int> set;
        for (int f = 0; f < BattleResultRecord::kTitleFlags; ++f)
            if (flags[f] != 0) set.push_back(f);
        EXPECT_EQ(set, c.set);
    }
    own(1).hp = 50;  // at half or less
    own(2).active = false;
    uint16_t flags[BattleResultRecord::kTitleFlags] = {};
    fillTitleConditions(game, flags, true, false);
    EXPECT_EQ(flags[8] + flags[9] + flags[10], 0);
}

// The chance that a shot hits, term by term, and the roll against it.
#include "game/units/ShotHitChance.h"

#include "tests/support/CardDoubles.h"
#include "tests/support/GameDoubles.h"

#include "commonlib/base/Random.h"
#include "game/units/CommandUnit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A generator that draws one fixed real.
class FixedRandom : public QZCommonLib::IRandom {
public:
    explicit FixedRandom(double value) : value(value) {}
    void seed(uint32_t) override {}
    int max() override { return 0xFFFF; }
    double nextReal() override { return value; }
    int next() override { return 0; }
    double value;
};

// A shooter with a gun of hit modifier 60 (card group 0, no optimal range)
// at a target of evasion 10 on its deck line, neither with a pilot: the base
// chance is 100 x 1 x (60 - 10) x 0.01 = 50 per cent.
struct ShotHitChanceTest : testing::Test {
    ShotHitChanceTest() {
        gun.hitModifier = 60;
        spec.hp = 100;
        spec.weapons[0] = &gun;
        spec.weaponModel[0] = "gun.x";
        target.spec.evasion = 10;
        target.setUnitNumber(5);
        target.cardEffects = &targetEffects;
        target.setDeckIndex(1);
        game.deck = &deck;
        deck.entries.resize(2);
        deck.entries[1].targetCard = &targetTargetCard;
        deck.entries[1].actionCard = &targetActionCard;
        other.setUnitNumber(9);
    }
    std::unique_ptr<CommandUnit> shooter(int32_t cardGroup = 0) {
        gun.cardGroup = cardGroup;
        auto unit = std::make_unique<CommandUnit>(&game, spec, DropPoint{}, 0);
        unit->setUnitNumber(2);
        unit->setDeckIndex(0);
        unit->selectWeapon(0);
        auto effects = std::make_unique<FakeCardEffects>();
        shooterEffects = effects.get();
        unit->setCardEffects(std::move(effects));
        return unit;
    }

    FakeGameInformation game;
    FakeCardDeck deck;
    VantorSpec spec{};
    WeaponSpec gun{};
    FakeCardEffects* shooterEffects = nullptr;
    FakeCardEffects targetEffects;
    FakeCard shooterTargetCard, shooterActionCard, targetTargetCard, targetActionCard;
    CardUnit target{1, &game};
    FakeCommandUnit other{1, &game};
};

}  // namespace

TEST_F(ShotHitChanceTest, TheBaseTermsAndTheirClamps) {
    struct Case {
        const char* what;
        float hitModifier, optimalRange, distance;
        bool busyWithOther;
        float expected;
    };
    const Case cases[] = {
        {"plain", 60, 0, 300, false, 50},
        {"a target busy with another unit", 60, 0, 300, true, 55},
        {"range term 100 - |400 - 500| / 400 x 20", 60, 400, 500, false, 47.5f},
        {"never below 5", 12, 0, 300, false, 5},
        {"never above 95", 200, 0, 300, false, 95},
        {"the factor 1.1 does not lift the upper clamp", 100, 0, 300, true, 95},
    };
    for (const Case& c : cases) {
        gun.hitModifier = c.hitModifier;
        gun.optimalRange = c.optimalRange;
        target.bestTarget = c.busyWithOther ? &other : nullptr;
        EXPECT_NEAR(shotHitChance(*shooter(), target, c.distance), c.expected, 1e-3) << c.what;
    }
}

TEST_F(ShotHitChanceTest, ATargetBusyWithTheShooterIsComparedByUnitNumber) {
    const auto unit = shooter();
    FakeCommandUnit sameNumber(0, &game);
    sameNumber.setUnitNumber(2);
    target.bestTarget = &sameNumber;
    EXPECT_NEAR(shotHitChance(*unit, target, 300), 50, 1e-3);
}

TEST_F(ShotHitChanceTest, PilotsShieldAndGroupChooseTheirValues) {
    // (1.25 P - V - 0.25 Q) x 0.0072727273 + 1 with the values of the weapon's
    // group: shooting for group 0, melee for 1, artillery for 2.
    targetEffects.pilot.evasion = 10;
    targetEffects.pilot.shooting = 20;
    targetEffects.pilot.melee = 40;
    targetEffects.pilot.artillery = 0;
    struct Case {
        int32_t group;
        float shieldHp;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 50 * ((1.25f * 40 - 10 - 5) * 0.0072727273f + 1)},
        {1, 0, 50 * ((1.25f * 8 - 10 - 10) * 0.0072727273f + 1)},
        // A melee weapon behind a shield: S = -5.
        {1, 300, 45 * ((1.25f * 8 - 10 - 10) * 0.0072727273f + 1)},
        // The shield counts for melee weapons only.
        {2, 300, 50 * ((1.25f * 4 - 10 - 0) * 0.0072727273f + 1)},
    };
    for (const Case& c : cases) {
        const auto unit = shooter(c.group);
        shooterEffects->pilot.shooting = 40;
        shooterEffects->pilot.melee = 8;
        shooterEffects->pilot.artillery = 4;
        unit->setShieldHp(c.shieldHp);
        EXPECT_NEAR(shotHitChance(*unit, target, 300), c.expected, 1e-3) << c.group << " " << c.shieldHp;
    }
}

TEST_F(ShotHitChanceTest, CardsAddAfterTheBaseClampAndTheWeatherScalesBeforeTheLast) {
    deck.entries[0].targetCard = &shooterTargetCard;
    deck.entries[0].actionCard = &shooterActionCard;
    shooterTargetCard.block().combat.hit[1] = 4;   // shooting hit, key 13
    shooterActionCard.block().combat.hit[1] = 6;
    targetTargetCard.block().combat.dodge[1] = 3;  // shooting dodge, key 16
    targetActionCard.block().combat.dodge[1] = 2;
    targetActionCard.block().combat.dodge[0] = 50;  // the melee dodge is not read
    targetEffects.sums[16] = 5;
    {
        const auto unit = shooter();
        shooterEffects->sums[13] = 10;
        shooterEffects->cardSums[13] = 100;  // read without the cards
        EXPECT_NEAR(shotHitChance(*unit, target, 500), 50 + 4 + 6 - 3 - 2 + 10 - 5, 1e-3);

        // Weather kind 2 of strength 10 at 500 takes 5 per cent of the value.
        game.weatherKind = 2;
        game.weatherStrength = 10;
        EXPECT_NEAR(shotHitChance(*unit, target, 500), 60 * 0.95f, 1e-3);
        game.weatherKind = 1;
        EXPECT_NEAR(shotHitChance(*unit, target, 500), 60 * 0.99f, 1e-3);
        game.weatherKind = 3;
        EXPECT_NEAR(shotHitChance(*unit, target, 500), 60 * 0.98f, 1e-3);
        game.weatherKind = 4;
        EXPECT_NEAR(shotHitChance(*unit, target, 500), 60, 1e-3);

        // Cards can make a shot certain or impossible.
        shooterEffects->sums[13] = 80;
        EXPECT_EQ(shotHitChance(*unit, target, 500), 100);
        shooterEffects->sums[13] = -80;
        EXPECT_EQ(shotHitChance(*unit, target, 500), 0);
    }
}

TEST_F(ShotHitChanceTest, WithoutACurrentWeaponNoShotHits) {
    auto unit = std::make_unique<CommandUnit>(&game, spec, DropPoint{}, 0);
    EXPECT_EQ(shotHitChance(*unit, target, 300), 0);
}

TEST_F(ShotHitChanceTest, TheRollIsAWholePerCentBelowTheChanceAndAMissIsEvaded) {
    struct Case {
        float hitBonus;  // on the base 50
        double draw;
        bool hits;
    };
    const Case cases[] = {
        {0, 0.49, true},     // roll 49 < 50
        {0, 0.5, false},     // roll 50
        {50, 1.0, true},     // a draw of 1 still rolls 99: a certain shot hits
        {-50, 0.0, false},   // roll 0 is not below 0
    };
    for (const Case& c : cases) {
        const auto unit = shooter();
        shooterEffects->sums[13] = c.hitBonus;
        target.evadedAttacks = 0;
        FixedRandom random(c.draw);
        EXPECT_EQ(rollShotHit(*unit, target, 300, random), c.hits) << c.hitBonus << " " << c.draw;
        EXPECT_EQ(target.evadedAttacks, c.hits ? 0 : 1) << c.hitBonus << " " << c.draw;
    }
}

TEST(ShotHitChanceKeys, EachCardGroupReadsItsOwnWeaponClass) {
    EXPECT_EQ(hitKeyOf(0), 13);
    EXPECT_EQ(hitKeyOf(1), 12);
    EXPECT_EQ(hitKeyOf(2), 14);
    EXPECT_EQ(dodgeKeyOf(0), 16);
    EXPECT_EQ(dodgeKeyOf(1), 15);
    EXPECT_EQ(dodgeKeyOf(2), 17);
}

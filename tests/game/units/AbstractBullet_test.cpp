/*
 * Checks what a bullet does on its way through a battle: finding a unit or the ground along its
 * last step, working out and recording the damage of a blow, ending when its numbers are no longer
 * finite, and drawing its marker on the 2D map. ProbeBullet lets the tests set the step, side mode
 * and water state directly and call these stages one at a time. The damage tests use light card
 * units whose effects, pilots and platoons are changed in place, while the hit tests use real
 * command units with box models on the sample field. Expected values are worked out by hand and
 * not taken from the code under test.
 */
#include "game/units/AbstractBullet.h"

#include "tests/game/3DEffect/EffectScene.h"
#include "tests/game/3DEffect/HitArt.h"
#include "tests/support/BoxUnitModel.h"
#include "tests/support/CardDoubles.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/ProbeBullet.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/field/HeightMap.h"
#include "game/cards/CardDeck.h"
#include "game/units/BattleLog.h"
#include "game/units/CommandUnit.h"
#include "game/units/PlatoonInfo.h"

#include <cp932.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Texts in the battle log are in code page 932 while this source is UTF-8, so expected Japanese
// strings are converted first.
std::string cp(const char* utf8) { return platform::utf8ToCp932(utf8); }

// ------------------------------------------------------------ the damage rule

// A shooter and a target 200 apart, with a weapon of power 100 whose
// optimal range is 200: with no pilots, cards or armour the rule gives
// 100 x 10 x 100 x 100 x 100 x 1e-7 = 100.
struct DamageRule : testing::Test {
    // Declared first because the units and platoons below take its address. The shooter is on side
    // 0 and the target on side 1.
    FakeGameInformation game;
    CardUnit shooter{0, &game}, target{1, &game};
    PlatoonInfo shooterPlatoon{&game, 0, 0, 4}, targetPlatoon{&game, 1, 0, 4};
    WeaponSpec weapon{};
    FakeCardEffects shooterEffects, targetEffects;
    PilotSpec shooterPilot, targetPilot;
    float hp = 100;

    DamageRule() {
        weapon.name = "gun";
        weapon.power = 100;
        weapon.optimalRange = 200;
        weapon.bulletType = 1;
        shooter.setUnitNumber(3);
        target.setUnitNumber(17);
        shooter.spec.name = "striker";
        target.spec.name = "struck";
        shooter.position = {0, 0, 0};
        target.position = {0, 0, -200};
        // The units point at the fixture's own effect objects, so a test can assign new contents
        // to them at any time without linking them again.
        shooter.cardEffects = &shooterEffects;
        target.cardEffects = &targetEffects;
        // Both sides need a platoon here: a shooter without one deals no damage.
        game.platoons = {{&shooter, &shooterPlatoon}, {&target, &targetPlatoon}};
        game.elapsed = 100;
    }

    // The damage the target takes from one blow, by bullet at the target
    // (or at e from it for a blast).
    float blow(int32_t mode = 0, bool blast = false, float e = 0, bool underWater = false) {
        // Hit points and damage received are put back for each blow, so blows do not add up. The
        // target's shield, its log and the damage the shooter received carry over, which the
        // shield and counter tests have to allow for.
        target.hp = hp;
        target.damageReceived = 0;
        // The bullet stands at the target, moved by e along x. Range is measured from shooter to
        // target, so e changes only the blast term.
        ProbeBullet bullet(&shooter, weapon, target.position + D3DXVECTOR3(e, 0, 0), {0, 0, -1});
        bullet.setSideMode(mode);
        if (underWater) bullet.setBelowZero();
        // Calls the damage rule directly; no hit test takes part.
        bullet.applyDamage(&target, weapon.power, blast);
        return target.damageReceived;
    }
};

// Most rows change one term from the plain case of 100, so the expected damage shows that term
// alone. A result below 10 becomes 1: a blast factor of 0 and a bonus sum held at 5 both end
// there.
TEST_F(DamageRule, EveryTermAsATable) {
    struct Row {
        const char* what;
        std::function<void(DamageRule&)> setUp;
        int32_t mode;
        bool blast;
        float e;
        bool underWater;
        float damage;
    };
    const Row rows[] = {
        {"plain", [](DamageRule&) {}, 0, false, 0, false, 100},
        {"melee, shooter reaction 1: M = 110", [](DamageRule& t) {
             // Card group 1 makes the shooter's reaction count. The plain row is in group 0, where
             // M stays 100.
             t.weapon.cardGroup = 1;
             t.shooterPilot.reaction = 1;
             // The rule reads the pilot through the card effects, so this copy is what counts. The
             // loop replaces the effects before each row, which drops the pilot again.
             t.shooterEffects.pilot = t.shooterPilot;
         }, 0, false, 0, false, 110},
        {"melee, reaction 5 counts as 3: M = 100", [](DamageRule& t) {
             t.weapon.cardGroup = 1;
             // A reaction above 3 is held at 3. Without that limit the factor would go on falling
             // below 100.
             t.shooterPilot.reaction = 5;
             t.shooterEffects.pilot = t.shooterPilot;
         }, 0, false, 0, false, 100},
        {"blast at the target: D = 39.2", [](DamageRule&) {}, 0, true, 0, false, 39.2f},
        {"blast at 100: D = 16.2", [](DamageRule&) {}, 0, true, 100, false, 16.2f},
        {"blast beyond 100: D = 0, so 1", [](DamageRule&) {}, 0, true, 100.5f, false, 1},
        {"beam under water: K = 7", [](DamageRule& t) { t.weapon.bulletType = 4; }, 0, false, 0, true, 70},
        {"gun under water keeps K = 10", [](DamageRule&) {}, 0, false, 0, true, 100},
        {"at 6 x the optimum: A = 0, so 1", [](DamageRule& t) { t.target.position = {0, 0, -1200}; }, 0, false, 0,
         false, 1},
        {"point blank: A = 80", [](DamageRule& t) { t.target.position = {0, 0, 0}; }, 0, false, 0, false, 80},
        {"armour 10, defence 30: P = trunc(100 - 120 x 10 x 0.009) = 89", [](DamageRule& t) {
             // Worked through: 120 x 10 x 0.009 = 10.8, and 100 - 10.8 = 89.2 is cut to 89. The
             // 120 is the defence term for a pilot with defence 30.
             t.target.spec.armour = 10;
             t.targetPilot.defence = 30;
             t.targetEffects.pilot = t.targetPilot;
         }, 0, false, 0, false, 89},
        {"armour beyond the power: the floor M x power x 0.001", [](DamageRule& t) { t.target.spec.armour = 200; },
         0, false, 0, false, 10},
        {"S above 200 is 200", [](DamageRule& t) { t.shooterEffects.sums[kCcAtk] = 150; }, 0, false, 0, false, 200},
        {"S below 5 is 5, so 1", [](DamageRule& t) { t.targetEffects.sums[kCcDmg] = -300; }, 0, false, 0, false, 1},
        {"effect sums below -100 count as -100: S = 100 - 100 + 50", [](DamageRule& t) {
             // The sum is limited before it is added. Unlimited, 100 - 300 + 50 would be far below
             // zero and end at the lower limit of S.
             t.targetEffects.sums[kCcDmg] = -300;
             t.shooterEffects.sums[kCcAtk] = 50;
         }, 0, false, 0, false, 50},
        {"dmg 9.9 becomes 1", [](DamageRule& t) {
             // Power 99 with S = 100 - 90 = 10 gives 9.9, just under the limit of 10. The next row
             // reaches exactly 10 and keeps it.
             t.weapon.power = 99;
             t.shooterEffects.sums[kCcAtk] = -90;
         }, 0, false, 0, false, 1},
        {"dmg 10 stays", [](DamageRule& t) { t.shooterEffects.sums[kCcAtk] = -90; }, 0, false, 0, false, 10},
        {"group 2 reads the third key of each triple", [](DamageRule& t) {
             // S = 100 + 20 + 10 = 130. Had group 0's key been read, the 70 would show in the
             // result.
             t.weapon.cardGroup = 2;
             t.shooterEffects.sums[kBombAtk] = 20;
             t.shooterEffects.sums[kCcAtk] = 70;  // group 0's
             t.targetEffects.sums[kBombDmg] = 10;
         }, 0, false, 0, false, 130},
        {"optimal range 0 (melee rows): no distance term", [](DamageRule& t) { t.weapon.optimalRange = 0; }, 0,
         false, 0, false, 100},
        {"shield blow: no hit points lost", [](DamageRule& t) {
             // The loop below does not put the shield back. This is the last row, so no other row
             // runs with one.
             t.target.shield = true;
             t.target.shieldHp = 500;
         }, 5, false, 0, false, 0},
    };
    for (const Row& row : rows) {
        DamageRule& t = *this;
        // Puts back what the rows change, because they all work on the same fixture. A new row
        // that touches another field needs it restored here too.
        t.weapon.cardGroup = 0;
        t.weapon.bulletType = 1;
        t.weapon.power = 100;
        t.weapon.optimalRange = 200;
        t.target.position = {0, 0, -200};
        t.target.spec.armour = 0;
        t.shooterEffects = FakeCardEffects{};
        t.targetEffects = FakeCardEffects{};
        // Runs after the reset and before the blow, which reads the target's position to place the
        // bullet.
        row.setUp(t);
        EXPECT_NEAR(blow(row.mode, row.blast, row.e, row.underWater), row.damage, 1e-3) << row.what;
    }
}

// The four cards add to one sum: 20 - 15 + 30 + 5 = 40, so S is 140 and the damage 140.
TEST_F(DamageRule, TheDeckLinesTargetAndActionCardsAddTheirBonuses) {
    FakeCard shooterTarget, shooterAction, targetTarget, targetAction;
    // Index 0 is the weapon's card group, which is 0 here.
    shooterTarget.block().combat.atk[0] = 20;  // a1
    targetTarget.block().combat.dmg[0] = -15;  // a2
    shooterAction.block().combat.atk[0] = 30;  // a3
    targetAction.block().combat.dmg[0] = 5;    // a4
    FakeCardDeck shooterDeck, targetDeck;
    shooterDeck.entries.resize(1);
    shooterDeck.entries[0].targetCard = &shooterTarget;
    shooterDeck.entries[0].actionCard = &shooterAction;
    targetDeck.entries.resize(1);
    targetDeck.entries[0].targetCard = &targetTarget;
    targetDeck.entries[0].actionCard = &targetAction;
    game.decks[0] = &shooterDeck;
    game.decks[1] = &targetDeck;
    shooter.setDeckIndex(0);
    target.setDeckIndex(0);
    EXPECT_NEAR(blow(), 140, 1e-3);
    // The newest record is the one of this blow. The four bonuses are kept apart in it as well as
    // summed in bonusFactor.
    const BulletHitRecord& record = target.battleLog.records().back();
    EXPECT_EQ(record.attackBonusTargetCard, 20);
    EXPECT_EQ(record.damageBonusTargetCard, -15);
    EXPECT_EQ(record.attackBonusActionCard, 30);
    EXPECT_EQ(record.damageBonusActionCard, 5);
    EXPECT_EQ(record.bonusFactor, 140);
}

TEST_F(DamageRule, TheRecordHoldsEveryTermAndGoesToTheTargetsLog) {
    target.spec.armour = 10;
    targetEffects.pilot.defence = 30;
    // The ground for the time check below: 120 s gone and 380 s left make a battle of 500 s.
    game.elapsed = 120;  // 380 s left
    // Blast 50 away from the target, in side mode 0.
    blow(0, true, 50);
    ASSERT_EQ(target.battleLog.records().size(), 1u);
    const BulletHitRecord& r = target.battleLog.records()[0];
    EXPECT_EQ(r.timeLeft, 380);
    EXPECT_EQ(r.targetNumber, 17);
    EXPECT_EQ(r.targetName, "struck");
    EXPECT_EQ(r.shooterNumber, 3);
    EXPECT_EQ(r.shooterName, "striker");
    EXPECT_EQ(r.weaponName, "gun");
    EXPECT_EQ(r.kindText, "MG");
    EXPECT_EQ(r.power, 100);
    EXPECT_EQ(r.armour, 10);
    EXPECT_EQ(r.defenceTerm, 120);
    EXPECT_EQ(r.beamFactor, 10);
    EXPECT_EQ(r.baseFactor, 10);
    EXPECT_EQ(r.distanceFactor, 100);
    // The same 89 as in the armour row of the table, from armour 10 and defence 30.
    EXPECT_EQ(r.powerTerm, 89);
    EXPECT_EQ(r.pilotFactor, 100);
    // The blast factor is (280 - distance) squared x 0.0005. At 50 that is 230 x 230 x 0.0005 =
    // 26.45, and it agrees with 39.2 at 0 and 16.2 at 100 in the table.
    EXPECT_NEAR(r.blastFactor, 230 * 230 * 0.0005f, 1e-3);
    EXPECT_EQ(r.blastDistance, 50);
    EXPECT_EQ(r.bonusFactor, 100);
    // 89 x 26.45 / 100 is about 23.54. The damage is not rounded, although the power term is.
    EXPECT_NEAR(r.damage, 89 * 26.45f / 100, 1e-3);
    EXPECT_EQ(r.resultText, "");
    EXPECT_TRUE(target.lastBlast);
    EXPECT_EQ(target.lastAttacker, &shooter);
}

TEST_F(DamageRule, OneHitKillAtItsShareOfHitPoints) {
    // The value is the share of hit points, in per cent, at or below which the effect kills.
    FakeCardEffect kill = specialEffect("一撃死", 30);
    shooterEffects.effects = {&kill};
    hp = 30;  // 30 per cent
    // The damage equals the hit points left, not the 100 of the normal rule. At 31 the effect does
    // not apply and the normal damage returns.
    EXPECT_EQ(blow(), 30);
    EXPECT_EQ(target.battleLog.records().back().resultText, cp("一撃死"));
    hp = 31;
    EXPECT_EQ(blow(), 100);
    // Against a shield the one-hit kill still strikes the hit points.
    hp = 30;
    target.shield = true;
    target.shieldHp = 500;
    // Mode 5 would normally lower the shield. The damage goes to the unit and the shield keeps its
    // 500.
    EXPECT_EQ(blow(5), 30);
    EXPECT_EQ(target.shieldHp, 500);
}

TEST_F(DamageRule, AShieldBlowLowersTheShieldAndBreaksItAtZero) {
    target.shield = true;
    // blow does not reset the shield, so the two blows below take 150 to 50 and then to -50.
    target.shieldHp = 150;
    EXPECT_EQ(blow(5), 0);
    EXPECT_EQ(target.shieldHp, 50);
    EXPECT_TRUE(target.shield);
    EXPECT_EQ(target.battleLog.records().back().resultText, cp("ｼｰﾙﾄﾞ防御"));
    // The record keeps the full 100 although the target itself loses nothing.
    EXPECT_EQ(target.battleLog.records().back().damage, 100);
    blow(5);
    // Shield points are not held at zero. The part beyond them is lost and does not reach the hit
    // points.
    EXPECT_EQ(target.shieldHp, -50);
    EXPECT_FALSE(target.shield);
    EXPECT_EQ(target.hp, 100);
}

TEST_F(DamageRule, DamageToPointsAndTheCounter) {
    // The value of DMG→MP divides the damage, so an effect with value 0 must be skipped. The
    // counter's value is the per cent of the damage sent back.
    FakeCardEffect toPoints = specialEffect("DMG→MP", 50), idle = specialEffect("DMG→MP", 0),
                   counter = specialEffect("反撃", 50);
    targetEffects.effects = {&toPoints, &idle, &counter};
    blow();
    // 100 / 50; the value-0 effect adds nothing (and no NaN).
    EXPECT_FLOAT_EQ(targetPlatoon.getPoints(), 2);
    // 50 per cent of 100, dealt to the shooter with the target named as its attacker.
    EXPECT_EQ(shooter.damageReceived, 50);
    EXPECT_EQ(shooter.lastAttacker, &target);
    EXPECT_FALSE(shooter.lastBlast);
    ASSERT_EQ(shooter.battleLog.records().size(), 1u);
    // The counter is logged on the shooter's side with the two roles exchanged, but it keeps the
    // name of the weapon that caused it.
    const BulletHitRecord& r = shooter.battleLog.records()[0];
    EXPECT_EQ(r.resultText, cp("ｶｳﾝﾀｰ(") + "50%)");
    EXPECT_EQ(r.targetNumber, 3);
    EXPECT_EQ(r.targetName, "striker");
    EXPECT_EQ(r.shooterNumber, 17);
    EXPECT_EQ(r.shooterName, "struck");
    EXPECT_EQ(r.weaponName, "gun");
    // An invincible shooter takes no counter.
    shooter.invincible = true;
    // Needed because blow resets only the target's damage, and the 50 from the first counter would
    // still be there.
    shooter.damageReceived = 0;
    blow();
    EXPECT_EQ(shooter.damageReceived, 0);
}

TEST_F(DamageRule, NothingHappensWithoutATargetAPlatoonOrToAnInvincibleTarget) {
    target.invincible = true;
    EXPECT_EQ(blow(), 0);
    target.invincible = false;
    game.platoons.erase(&shooter);  // the fake answers the player platoon: none
    EXPECT_EQ(blow(), 0);
    // Covers both blows above: neither the invincible target nor the missing shooter platoon
    // leaves a record.
    EXPECT_TRUE(target.battleLog.records().empty());
    ProbeBullet bullet(&shooter, weapon, {0, 0, 0}, {0, 0, 0});
    // Called directly because blow has no way to pass a null target.
    bullet.applyDamage(nullptr, 100, false);  // no crash
    // A target without a platoon still takes the blow; its DMG→MP has no
    // platoon to pay.
    game.platoons = {{&shooter, &shooterPlatoon}};
    FakeCardEffect toPoints = specialEffect("DMG→MP", 50);
    targetEffects.effects = {&toPoints};
    // Only the shooter's platoon is required for damage.
    EXPECT_EQ(blow(), 100);
}

// The group number is added to the first key of a triple. Attack keys are 18 to 20, and group 2
// giving 23 puts the damage keys at 21 to 23.
TEST(CardGroupKeys, GroupZeroReadsTheFirstKeyOfEachTriple) {
    EXPECT_EQ(keyForCardGroup(kCcAtk, 0), 18);
    EXPECT_EQ(keyForCardGroup(kCcAtk, 1), 19);
    EXPECT_EQ(keyForCardGroup(kCcDmg, 2), 23);
}

// ------------------------------------------------------------ hit tests with battle units

// Battle units with box models (12 wide, 20 tall) on the sample field.
struct HitTests : testing::Test {
    // The game, the field and the spec come before the units built from them, so they are
    // destroyed after the units.
    FakeGameInformation game;
    std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    VantorSpec spec{};
    std::vector<std::unique_ptr<CommandUnit>> units;
    WeaponSpec weapon{};
    FakeCommandUnit shooter{0, &game};

    HitTests() {
        game.heightMap = field.get();
        spec.hp = 1000;
        // The hit tests never apply damage, so the power has no effect on their results.
        weapon.power = 100;
        shooter.setUnitNumber(31);
    }

    // A unit at (x, z) on the ground, facing its heading.
    CommandUnit* place(int32_t side, float x, float z, int32_t headingDegrees = 0) {
        DropPoint drop;
        drop.x = x;
        drop.z = z;
        // The unit's foot is put on the terrain, so heights taken from unit->position are heights
        // above the ground.
        drop.y = field->getHeight({x, 0, z});
        drop.headingDegrees = headingDegrees;
        units.push_back(std::make_unique<CommandUnit>(&game, spec, drop, side));
        CommandUnit* unit = units.back().get();
        unit->setModel(new BoxUnitModel);
        // Numbers follow the order of placing, from 0. The shooter's 31 stays clear of them.
        unit->setUnitNumber(static_cast<int32_t>(units.size()) - 1);
        game.addUnit(unit);
        return unit;
    }
    // A shot 10 above the ground at a, along the ground toward b.
    std::unique_ptr<ProbeBullet> shot(const D3DXVECTOR3& a, const D3DXVECTOR3& b, int32_t mode = 0) {
        // The velocity is zero; segment alone gives the bullet the step from a to b that the hit
        // tests examine.
        auto bullet = std::make_unique<ProbeBullet>(&shooter, weapon, a, D3DXVECTOR3(0, 0, 0));
        bullet->segment(a, b);
        bullet->setSideMode(mode);
        return bullet;
    }
    D3DXVECTOR3 above(const CommandUnit* unit, float dx = 0, float dz = 0) const {
        // 10 is half the box's height, so shots between such points pass through the middle of the
        // model.
        return unit->position + D3DXVECTOR3(dx, 10, dz);
    }
};

// The box is 12 wide, so its face is 6 in front of the centre. The bullet comes from +z and must
// be moved back from the end of its step to near->position.z + 6.
TEST_F(HitTests, TheNearestOfTwoUnitsOnTheRayIsStruckAtItsFace) {
    CommandUnit* far = place(1, 0, -100);
    CommandUnit* near = place(1, 0, -50);
    // In list order the far unit first, then the near one; and the reverse.
    for (int pass = 0; pass < 2; ++pass) {
        auto bullet = shot(above(near, 0, 80), above(far, 0, -30));
        EXPECT_EQ(bullet->findHitTarget(), near);
        EXPECT_NEAR(bullet->getPosition().z, near->position.z + 6, 1e-3);
        // Exchanges the list order for the second pass: a search that stops at the first unit hit
        // would pass only one of the two.
        std::swap(game.allUnits[0], game.allUnits[1]);
    }
    // Short of both: no hit and the position stays.
    auto shortShot = shot(above(near, 0, 80), above(near, 0, 20));
    // The step ends 20 before the centre, 14 short of the face.
    EXPECT_EQ(shortShot->findHitTarget(), nullptr);
    EXPECT_NEAR(shortShot->getPosition().z, near->position.z + 20, 1e-3);
}

TEST_F(HitTests, AWreckOrAnInvincibleUnitInFrontDoesNotShieldTheUnitBehind) {
    CommandUnit* behind = place(1, 0, -100);
    CommandUnit* front = place(1, 0, -50);
    // Life state 3 makes the front unit a wreck, which is passed over although the step crosses
    // its box first.
    front->setLifeState(3);
    auto past = shot(above(front, 0, 80), above(behind, 0, -30));
    EXPECT_EQ(past->findHitTarget(), behind);
    EXPECT_NEAR(past->getPosition().z, behind->position.z + 6, 1e-3);
    // Set back to living, so that only the invincibility is tested next.
    front->setLifeState(0);
    front->extendInvincible(5);
    auto throughInvincible = shot(above(front, 0, 80), above(behind, 0, -30));
    EXPECT_EQ(throughInvincible->findHitTarget(), behind);
}

// The shooter is on side 0. Mode 0 strikes both sides, 1 the other side, 2 its own, and 3 to 5
// strike no unit along the step.
TEST_F(HitTests, SideModesChooseTheCandidates) {
    CommandUnit* foe = place(1, 0, -50);
    CommandUnit* friendUnit = place(0, 40, -50);
    const struct {
        int32_t mode;
        bool foeStruck, friendStruck;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true},
                 {3, false, false}, {4, false, false}, {5, false, false}};
    for (const auto& c : cases) {
        // Each shot runs 40 to either side of its unit. The two units are 40 apart in x, so
        // neither shot can meet the other box.
        auto atFoe = shot(above(foe, 0, 40), above(foe, 0, -40), c.mode);
        EXPECT_EQ(atFoe->findHitTarget() == foe, c.foeStruck) << c.mode;
        auto atFriend = shot(above(friendUnit, 0, 40), above(friendUnit, 0, -40), c.mode);
        EXPECT_EQ(atFriend->findHitTarget() == friendUnit, c.friendStruck) << c.mode;
    }
    // The shooter itself is never struck.
    ProbeBullet own(foe, weapon, above(foe, 0, 40), {0, 0, 0});
    // The same step strikes this unit in mode 0 when another unit is the shooter.
    own.segment(above(foe, 0, 40), above(foe, 0, -40));
    EXPECT_EQ(own.findHitTarget(), nullptr);
}

// The sphere test compares the distance from bullet to unit with the radius, and equality counts:
// at 20 a radius of 20 hits and 19.9 misses. Unlike the search along the step, it hits in mode 5
// too.
TEST_F(HitTests, TheSphereTest) {
    CommandUnit* foe = place(1, 0, -50);
    CommandUnit* friendUnit = place(0, 40, -50);
    // Used as both ends of the step, so there is no travel and only the place counts.
    const D3DXVECTOR3 nearFoe = foe->position + D3DXVECTOR3(0, 0, 20);
    const D3DXVECTOR3 nearFriend = friendUnit->position + D3DXVECTOR3(0, 0, 20);
    EXPECT_TRUE(shot(nearFoe, nearFoe, 0)->hitTest(foe, 20));
    EXPECT_FALSE(shot(nearFoe, nearFoe, 0)->hitTest(foe, 19.9f));
    EXPECT_TRUE(shot(nearFoe, nearFoe, 1)->hitTest(foe, 30));
    EXPECT_FALSE(shot(nearFriend, nearFriend, 1)->hitTest(friendUnit, 30));
    EXPECT_TRUE(shot(nearFriend, nearFriend, 2)->hitTest(friendUnit, 30));
    EXPECT_FALSE(shot(nearFoe, nearFoe, 2)->hitTest(foe, 30));
    // Modes without a side filter take both sides.
    EXPECT_TRUE(shot(nearFriend, nearFriend, 5)->hitTest(friendUnit, 30));
    foe->extendInvincible(1);
    EXPECT_FALSE(shot(nearFoe, nearFoe, 0)->hitTest(foe, 30));
    foe->setLifeState(3);
    foe->extendInvincible(0);
    EXPECT_FALSE(shot(nearFoe, nearFoe, 0)->hitTest(foe, 30));
}

// A unit facing -z (heading 0) with the immunity to attacks from behind:
// bullets travelling along -z come from behind, along +z from the front->
TEST_F(HitTests, TheImmunityToAttacksFromBehindTurnsAwayBackAndSideShots) {
    auto effects = std::make_unique<FakeCardEffects>();
    // The value acts as an angle measured from the back. With 90 the sides are covered as well,
    // including a shot at exactly a right angle.
    FakeCardEffect immunity = specialEffect("背後攻撃無効", 90);
    effects->effects = {&immunity};
    // Turned units show that the direction is judged against the unit's heading and not against
    // the world's axes.
    for (int32_t heading : {0, 90, 225}) {
        CommandUnit* unit = place(1, 0, -60, heading);
        // The copy still points to the same immunity object, so the value set to 180 further down
        // applies to the unit placed after it.
        unit->setCardEffects(std::make_unique<FakeCardEffects>(*effects));
        // Heading 0 gives (0, 0, -1) and heading 90 gives (-1, 0, 0). side is the same vector
        // turned by a right angle in the ground plane.
        const D3DXVECTOR3 facing(-std::sin(unit->heading), 0, -std::cos(unit->heading));
        const D3DXVECTOR3 side(facing.z, 0, -facing.x);
        const D3DXVECTOR3 centre = above(unit);
        const struct {
            const char* what;
            D3DXVECTOR3 travel;
            bool struck;
        } cases[] = {{"into the back", facing, false}, {"into the side", side, false},
                     {"into the other side", -side, false}, {"into the front", -facing, true}};
        for (const auto& c : cases) {
            // Starts 40 before the unit's centre and ends 40 behind it, so a miss can only come
            // from the immunity.
            auto segment = shot(centre - c.travel * 40, centre + c.travel * 40);
            EXPECT_EQ(segment->findHitTarget() == unit, c.struck) << c.what << " at " << heading;
            // The sphere test looks from the bullet to the unit.
            const D3DXVECTOR3 from = unit->position - c.travel * 10;
            // 10 away with a radius of 20, so distance alone would give a hit.
            EXPECT_EQ(shot(from, from)->hitTest(unit, 20), c.struck) << c.what << " at " << heading;
        }
        // The next unit is placed on the same spot, and one left in the lists could be struck in
        // its place. The units vector still owns the removed ones.
        game.allUnits.clear();
        game.side1Units.clear();
    }
    // Value 180: never struck, not even from the front->
    immunity.floats[kSpecialValue] = 180;
    CommandUnit* unit = place(1, 0, -60);
    unit->setCardEffects(std::make_unique<FakeCardEffects>(*effects));
    // Travels along +z into the front of a unit with heading 0, the one direction that struck with
    // value 90.
    auto front = shot(above(unit, 0, -40), above(unit, 0, 40));
    EXPECT_EQ(front->findHitTarget(), nullptr);
    EXPECT_FALSE(shot(unit->position, unit->position)->hitTest(unit, 20));
}

TEST_F(HitTests, ABulletBelowTheGroundReportsTheGroundAndStandsOnIt) {
    // Straight down onto a clear point of the field, then above the ground.
    const D3DXVECTOR3 ground(-300, field->getHeight({-300, 0, -300}), -300);
    // The step crosses the ground and ends 5 below it. The bullet is put back to ground height,
    // not left at the end of the step.
    auto down = shot(ground + D3DXVECTOR3(0, 30, 0), ground + D3DXVECTOR3(0, -5, 0));
    EXPECT_TRUE(down->hitTerrain());
    EXPECT_NEAR(down->getPosition().y, ground.y, 1e-3);
    auto over = shot(ground + D3DXVECTOR3(0, 30, 0), ground + D3DXVECTOR3(0, 5, 0));
    EXPECT_FALSE(over->hitTerrain());
    // A step that stays above the ground leaves the bullet where it ended.
    EXPECT_NEAR(over->getPosition().y, ground.y + 5, 1e-3);
    // Without a battle field there is no ground to meet.
    game.heightMap = nullptr;
    auto nowhere = shot(ground + D3DXVECTOR3(0, 30, 0), ground + D3DXVECTOR3(0, -5, 0));
    EXPECT_FALSE(nowhere->hitTerrain());
}

TEST_F(HitTests, ASegmentThatIsNotFiniteMeetsNothing) {
    CommandUnit* unit = place(1, 0, -50);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Ordered comparisons with NaN are false, so a plain range check may let such a step through.
    // NaN and infinity are each tried as the end and as the start of the step.
    for (const D3DXVECTOR3& end : {D3DXVECTOR3(nan, 10, -50), D3DXVECTOR3(0, -std::numeric_limits<float>::infinity(), -50)}) {
        auto through = shot(above(unit, 0, 40), end);
        EXPECT_EQ(through->findHitTarget(), nullptr);
        EXPECT_FALSE(through->hitTerrain());
        auto from = shot(end, above(unit, 0, -40));
        EXPECT_EQ(from->findHitTarget(), nullptr);
        EXPECT_FALSE(from->hitTerrain());
    }
}

// ------------------------------------------------------------ the finite-value rule

TEST(FiniteValueRule, ABulletWhosePositionOrVelocityIsNotFiniteEnds) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    WeaponSpec weapon{};
    weapon.name = "gun";
    struct Row {
        D3DXVECTOR3 position, velocity;
        bool ends;
    };
    // The second row is huge but finite: 1e30 + 1e30 x 0.01 is far below the float limit of about
    // 3.4e38, so that bullet must stay.
    for (const Row& row : {Row{{1, 2, 3}, {0, 0, -600}, false}, Row{{1e30f, -1e30f, 0}, {1e30f, 0, 0}, false},
                           Row{{nan, 2, 3}, {0, 0, -600}, true}, Row{{1, -inf, 3}, {0, 0, -600}, true},
                           Row{{1, 2, 3}, {0, 0, nan}, true}, Row{{1, 2, 3}, {inf, 0, 0}, true}}) {
        QZCommonLib::AutonomousObjectList list(4);
        // Handed to the list and not deleted here. A bullet that ends is dropped from the list by
        // its update.
        ProbeBullet* bullet = new ProbeBullet(nullptr, weapon, row.position, row.velocity);
        list.add(bullet);
        // Capturing starts before the update, because the message is written while the list finds
        // the bullet finished.
        testing::internal::CaptureStderr();
        list.update(0.01f);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(list.count(), row.ends ? 0 : 1) << row.position.x << " " << row.position.y << " " << row.velocity.x;
        // The message must appear exactly when the bullet ends, so a bullet that stays must also
        // be silent.
        EXPECT_EQ(said.find("bullet of gun ended") != std::string::npos, row.ends) << said;
    }
}

TEST(FiniteValueRule, TheEndIsReportedOnce) {
    WeaponSpec weapon{};
    weapon.name = "gun";
    ProbeBullet bullet(nullptr, weapon, {0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0});
    testing::internal::CaptureStderr();
    // Asked twice on purpose: isFinished answers true both times but may write its line only the
    // first time.
    EXPECT_TRUE(bullet.isFinished());
    EXPECT_TRUE(bullet.isFinished());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// ------------------------------------------------------------ the 2D map marker

// The map view: straight down from above onto the ground plane, 160 x 120
// world units on the screen, z up the screen. The marker picture has eight
// columns of a colour each in its top half and grey below.
class MapMarker : public EffectScene {
protected:
    // The order matches the columns from left to right. The tests use the first five.
    static constexpr std::array<D3DCOLOR, 8> kColumns = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                                         0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF, 0xFF808080};
    void SetUp() override {
        EffectScene::SetUp();
        camera.setOrtho(160, 120, 1, 2000);
        // The view runs along y, so the up vector has to be another axis; z puts greater z higher
        // on the screen.
        camera.setLookAt({0, 0, 0}, {0, 1000, 0}, {0, 0, 1});
        camera.updateView();
        // The framework gets the same matrices, so the drawn marker and the projected test points
        // agree.
        framework->setViewProjection(camera.getViewMatrix(), camera.getProjectionMatrix());
        weapon.name = "gun";
    }
    void TearDown() override {
        // The art store is shared between tests and holds device textures, so it is emptied while
        // the device still exists.
        HitArt::store().releaseAll();
        EffectScene::TearDown();
    }
    void loadMarkerPicture() {
        // 16 texels for eight columns make two per colour, and the upper two of four rows carry
        // it. A marker that used the lower half would come out grey.
        HitArt::fill(HitArt::store().battle2dBulletTextures, 1, [this](const char*, size_t) {
            return std::make_unique<AdoptedTexture>(d3d9test::makeTexture(
                device, 16, 4, D3DFMT_A8R8G8B8, [](UINT x, UINT y) { return y < 2 ? kColumns[x / 2] : 0xFF404040; }));
        });
    }
    std::vector<D3DCOLOR> drawLate(ProbeBullet& bullet) {
        // A black ground, so any pixel that is not black was drawn by the bullet.
        clear(0xFF000000);
        device->BeginScene();
        bullet.drawLate();
        device->EndScene();
        return pixels();
    }

    WeaponSpec weapon{};
};

TEST_F(MapMarker, EachKindShowsItsColumnUnderTheDrawnPosition) {
    loadMarkerPicture();
    struct Row {
        MapMarkerColumn column;
        D3DCOLOR colour;
    };
    for (const Row& row : {Row{mapmarker::kMachineGun, kColumns[0]}, Row{mapmarker::kShell, kColumns[1]},
                           Row{mapmarker::kYellowBeam, kColumns[2]}, Row{mapmarker::kPinkBeam, kColumns[3]},
                           Row{mapmarker::kMissile, kColumns[4]}}) {
        ProbeBullet bullet(nullptr, weapon, {30, 25, -20}, {0, 0, -600});
        bullet.useMapMarker(row.column);
        // The marker is drawn from the position stored here, not from the bullet's current one.
        bullet.onSnapshot();
        // Moved after the snapshot: the marker stays where the snapshot saw it.
        bullet.segment({30, 25, -20}, {-50, 25, 40});
        const std::vector<D3DCOLOR> image = drawLate(bullet);
        EXPECT_TRUE(d3d9test::near(at(image, project({30, 0, -20})), row.colour, 8)) << row.column.left;
        // The marker covers x from 20 to 40 and z from -30 to -10. Points in two opposite quarters
        // show that one colour fills it and that the neighbouring columns do not leak in.
        EXPECT_TRUE(d3d9test::near(at(image, project({25, 0, -15})), row.colour, 8)) << "upper left quarter";
        EXPECT_TRUE(d3d9test::near(at(image, project({35, 0, -25})), row.colour, 8)) << "lower right quarter";
        // 20 x 20: dark beyond its edges, and nothing at the later position.
        for (D3DXVECTOR3 outside : {D3DXVECTOR3(41, 0, -20), D3DXVECTOR3(19, 0, -20), D3DXVECTOR3(30, 0, -9),
                                    D3DXVECTOR3(30, 0, -31), D3DXVECTOR3(-50, 0, 40)})
            EXPECT_EQ(at(image, project(outside)) & 0xFFFFFF, 0u) << outside.x << ", " << outside.z;
    }
    // The pass leaves depth and lighting on and blending off.
    DWORD z = 0, zWrite = 0, lighting = 0, blend = 1;
    // The variables start at the opposite of what is expected, so a query that fails without
    // writing a value is noticed.
    device->GetRenderState(D3DRS_ZENABLE, &z);
    device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    EXPECT_EQ(z, static_cast<DWORD>(TRUE));
    EXPECT_EQ(zWrite, static_cast<DWORD>(TRUE));
    EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
    EXPECT_EQ(blend, static_cast<DWORD>(FALSE));
}

// The first bullet has no marker column and the second has one but no texture, as this test never
// loads the picture. Both must draw nothing without failing.
TEST_F(MapMarker, NoPictureOrNoMarkerDrawsNothing) {
    ProbeBullet unmarked(nullptr, weapon, {0, 0, 0}, {0, 0, -600});
    unmarked.onSnapshot();
    ProbeBullet withoutArt(nullptr, weapon, {0, 0, 0}, {0, 0, -600});
    withoutArt.useMapMarker(mapmarker::kMachineGun);  // the set is empty
    withoutArt.onSnapshot();
    for (ProbeBullet* bullet : {&unmarked, &withoutArt}) {
        const std::vector<D3DCOLOR> image = drawLate(*bullet);
        // The mask leaves alpha out, since the cleared pixels are opaque black.
        EXPECT_EQ(std::count_if(image.begin(), image.end(), [](D3DCOLOR c) { return (c & 0xFFFFFF) != 0; }), 0);
    }
}

}  // namespace

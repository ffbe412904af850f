// The melee torso states between two battle units with sword models (no
// fire node, so the strike goes through the weapon's bullet factory), the
// rolls steered by the card effects or by a seeded state random.
#include "game/units/MeleeTorsoStates.h"

#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/CardDoubles.h"
#include "tests/support/CountingObjectList.h"
#include "tests/support/CurrentBattleScope.h"
#include "tests/support/IdleRouteQueue.h"
#include "tests/support/RecordingBulletFactory.h"

#include <commonlib/base/Random.h>
#include <game/app/SharedCursorsAndFactories.h>
#include <game/cards/CardPropertyKey.h>
#include <game/units/AbstractBullet.h>
#include <game/units/ActionCommand_pimpl.h>
#include <game/units/BulletFactories.h>
#include <game/units/CommandUnit.h>
#include <game/units/IBulletFactory.h>
#include <game/units/LegStates.h>
#include <game/units/MeleeRules.h>
#include <game/units/TargetMemory.h>
#include <game/units/TorsoCodes.h>
#include <game/units/TorsoStates.h>
#include <game/units/TsubazeriHitEffectManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace unitmodeltest;

namespace {

// The strikes' factory, made after the start-up's shared factories so that
// the clash factory keeps its table entry.
RecordingBulletFactory& strikeFactory() {
    // The check leaves the shared factories alone when an earlier test in the same run has already
    // made them, so they are made only while the clash factory's table entry is empty.
    if (IBulletFactory::at(kTsubazeriHitEffectFactory) == nullptr) createSharedCursorsAndFactories();
    return RecordingBulletFactory::get();
}

// One duellist. The unit owns the card effects, so effects is a borrowed pointer that dies with
// the unit. The command holds on to the unit, and as the later member it is destroyed first.
struct Fighter {
    std::unique_ptr<CommandUnit> unit;
    FakeCardEffects* effects = nullptr;
    std::unique_ptr<ActionCommand_pimpl> pimpl;

    // Runs the state passed in, not the one the unit holds, and leaves the torso code alone. A
    // test therefore sets the code itself where the state branches on it: hitAttackFirst run under
    // missedAttackFirst ends in the dash, not in a strike.
    void run(IActionTorsoState& state, float dt = 0.01f) { state.execute(*pimpl, *unit, nullptr, dt); }
    // Its attack bonus: the attack key of its weapon's card group, read with the cards.
    void setBonus(float value) { effects->cardSums[keyForCardGroup(kCcAtk, 1)] = value; }
    // One direction only: SetUp's start calls it for both fighters. The opponent has to exist and
    // stand in its place already, because the facing is taken from its position here.
    void engage(Fighter& other) {
        unit->getTargetMemory()->add(other.unit.get(), TargetMemory::kChosen);
        pimpl->engagedTarget = other.unit.get();
        pimpl->faceTarget(*other.unit);
    }
};

// Two sword fighters 20 apart, facing each other, each engaged with the other.
class MeleeTorsoStates : public UnitModelTest {
protected:
    // The weapon, the unit record and the object list are filled in before start, which builds
    // both fighters from them. A test that changes the record or the weapon later has to call
    // restart for new fighters.
    void SetUp() override {
        UnitModelTest::SetUp();
        writeBody();
        writeWeapon("TSWD.GDT", {node("B_start", {0, 0, -1}), node("B_goal", {0, 0, -6}), node("B_mid", {0, 0, -3})});
        WeaponSpec& sword = weapon(0, "S", "HAND_CC_S", 100, "BEAMSABER_FIRE");
        sword.cardGroup = 1;
        sword.rounds = 50;
        sword.cartridges = 1;
        sword.stiffTime = 0.5f;
        sword.power = 30;
        effects[0].factory = &strikes;
        strikes.fired.clear();
        spec.weaponModel[0] = "TSWD.GDT";
        spec.hp = 100;
        spec.armour = 10;
        spec.torsoTurnSpeed = 90;
        spec.torsoTurnLimit = 180;
        game.objects = &objects;
        start();
    }
    // The fighters go before the base fixture is torn down, as they were built from its unit
    // record and weapons.
    void TearDown() override {
        stop();
        UnitModelTest::TearDown();
    }
    // The two fighters made anew from their unit record and weapon as they stand.
    void restart() {
        // The old fighters have to go first: make replaces the unit before the command, so without
        // this the old command would for a moment refer to a destroyed unit.
        stop();
        objects.added = 0;
        strikes.fired.clear();
        start();
    }
    void start() {
        make(a, 1, {0, 0, 0});
        make(b, 2, {0, 0, -20});
        a.engage(b);
        b.engage(a);
        // The same seed at each start gives each restarted case the same sequence of rolls,
        // whatever the cases before it drew.
        ActionCommand_pimpl::stateRandom().seed(39);
    }
    void stop() {
        // Within each fighter the command goes before the unit it refers to.
        for (Fighter* f : {&a, &b}) {
            f->pimpl.reset();
            f->unit.reset();
        }
    }
    void make(Fighter& f, int32_t number, const D3DXVECTOR3& at) {
        f.unit = std::make_unique<CommandUnit>(&game, spec, DropPoint{}, number - 1);
        f.unit->setModel(build().release());
        f.unit->selectWeapon(0);
        f.unit->setUnitNumber(number);
        f.unit->setPosition(at);
        auto list = std::make_unique<FakeCardEffects>();
        f.effects = list.get();
        f.unit->setCardEffects(std::move(list));
        f.pimpl = std::make_unique<ActionCommand_pimpl>(*f.unit, nullptr, &entry, routes);
        // Both fighters begin with no reload time left, whatever the steps above put there.
        f.unit->weaponState(0).reloadTimer = 0;
    }
    // a's blow certain to land (or to miss), its wind-up complete.
    void windUp(bool hits) {
        // A sum of 200 either way takes the hit chance far outside the rolls of 0 to 99. The roll
        // is still drawn, so the parry and shield rolls keep their places in the sequence.
        a.effects->sums[kCcHit] = hits ? 200.0f : -200.0f;
        // With the wind-up already at the full aim time, the next attackWait tick decides the
        // blow, however short its step.
        a.pimpl->aimProgress = a.unit->getAimTime();
        a.unit->torsoCode = torsoCodes::attackWait;
    }
    // The next n rolls of 100 the state random will give.
    static std::vector<int32_t> nextRolls(uint32_t seed, int n) {
        // A separate generator with the same seed foretells the rolls without using up any of the
        // shared one's.
        QZCommonLib::BasicRandom copy;
        copy.seed(seed);
        std::vector<int32_t> rolls;
        for (int i = 0; i < n; ++i) rolls.push_back(copy.rangedIndex(100));
        return rolls;
    }

    FakeGameInformation game;
    CountingObjectList objects;
    CurrentBattleScope current{&objects, &game};
    FakeCardDeckEntry entry;
    IdleRouteQueue routes;
    RecordingBulletFactory& strikes = strikeFactory();
    // Declared last, so destroyed before the game, the deck entry and the routes that their units
    // and commands were given.
    Fighter a, b;
};

}  // namespace

// ------------------------------------------------------------ the roll of the blow

TEST_F(MeleeTorsoStates, TheBlowIsMissedParriedOrLandedByTheRollTheHeightAndTheDefendersStance) {
    // One exchange: the roll, height, stance and bonus that go in, and the codes of both fighters
    // and the defender's evasion count that must come out. A parry counts as an evasion just as a
    // miss does.
    struct Case {
        const char* name;
        bool hits;
        float height;
        int32_t defenderCode;
        float defenderBonus;
        int32_t ownCode;
        int32_t defenderCodeAfter;
        int32_t evaded;
    };
    // The cases work in pairs around a limit. Height 15 misses while 14 lands, and a bonus of 500
    // parries at height 0 but not at 11. With the defender in search the same 500 does nothing, so
    // the stance decides there and not the roll.
    const Case cases[] = {
        {"rolled miss", false, 0, torsoCodes::attackWait, 0, torsoCodes::missedAttackFirst, torsoCodes::attackWait, 1},
        {"15 higher misses a certain hit", true, 15, torsoCodes::attackWait, 0, torsoCodes::missedAttackFirst,
         torsoCodes::attackWait, 1},
        {"14 higher lands", true, 14, torsoCodes::search, 0, torsoCodes::hitAttackFirst, torsoCodes::search, 0},
        {"a defender out of melee cannot parry", true, 0, torsoCodes::search, 500, torsoCodes::hitAttackFirst,
         torsoCodes::search, 0},
        {"parried", true, 0, torsoCodes::attackReload, 500, torsoCodes::parriedAttackFirst,
         torsoCodes::dodgeSwordWin, 1},
        {"no parry 11 higher", true, 11, torsoCodes::attackWait, 500, torsoCodes::hitAttackFirst,
         torsoCodes::attackWait, 0},
        {"the defender's bonus too low to parry", true, 0, torsoCodes::attackWait, -500, torsoCodes::hitAttackFirst,
         torsoCodes::attackWait, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New fighters clear the evasion counts, codes and flags of the case before. The position,
        // bonus and wind-up have to be set after this, since they live in the objects it replaces.
        restart();
        b.unit->setPosition(D3DXVECTOR3{0, c.height, -20});
        b.unit->torsoCode = c.defenderCode;
        b.setBonus(c.defenderBonus);
        windUp(c.hits);
        a.run(torsoStates::attackWait);
        EXPECT_EQ(a.unit->torsoCode, c.ownCode);
        // The miss, the parry and the hit share one state object; the torso code is what tells the
        // three swings apart.
        EXPECT_EQ(a.unit->torsoState(), &torsoStates::hitAttackFirst);
        EXPECT_EQ(b.unit->torsoCode, c.defenderCodeAfter);
        EXPECT_EQ(b.unit->evadedAttacks, c.evaded);
        EXPECT_EQ(b.unit->shotsAimedAt, c.evaded);
        EXPECT_TRUE(a.pimpl->holdLegsForFire);
        EXPECT_FALSE(a.pimpl->weaponChoiceFree);
        EXPECT_EQ(a.pimpl->aimProgress, c.ownCode == torsoCodes::parriedAttackFirst ? 0.5f : 0);
        // A parry changes the defender from within the attacker's tick, legs as well as torso,
        // though b's own command has not run.
        if (c.defenderCodeAfter == torsoCodes::dodgeSwordWin) {
            EXPECT_EQ(b.unit->torsoState(), &torsoStates::dodgeSwordWin);
            EXPECT_EQ(b.unit->legState(), &legStates::noMove);
            EXPECT_EQ(b.unit->legCode, 19);
        }
    }
}

// The parry is tried before the shield, so the test needs a bonus that is too low for the one and
// just enough for the other. It searches for a seed that allows this instead of relying on a fixed
// sequence.
TEST_F(MeleeTorsoStates, AShieldBlockHoldsTheDefenderAndTheStrikeGoesToTheShield) {
    // A seed whose parry roll fails and whose shield roll passes at one bonus.
    uint32_t seed = 0;
    std::vector<int32_t> rolls;
    for (seed = 1; seed < 1000; ++seed) {
        rolls = nextRolls(seed, 3);  // hit, parry, shield
        // The bonus 4 x shield roll - 100 makes (bonus + 100) / 4 equal to the shield roll, while
        // (bonus + 20) / 2 has to stay below the parry roll. Rolls of 60 for the parry and 30 for
        // the shield give a bonus of 20: the shield side is 30, and the parry side is 20, below
        // 60.
        if (4 * rolls[2] - 100 < 2 * rolls[1] - 20) break;
    }
    // A seed of 1000 means the search ran out, and the rolls would then belong to a sequence that
    // does not fit.
    ASSERT_LT(seed, 1000u);
    b.unit->setHasShield(true);
    b.unit->setShieldHp(50);
    b.unit->torsoCode = torsoCodes::attackWait;
    b.setBonus(static_cast<float>(4 * rolls[2] - 100));
    windUp(true);
    // Seeded right before the tick, so that its three draws are the first of the sequence. A draw
    // in between would shift the hit, parry and shield rolls.
    ActionCommand_pimpl::stateRandom().seed(seed);
    a.run(torsoStates::attackWait);
    EXPECT_EQ(a.unit->torsoCode, torsoCodes::hitAttackFirst);
    EXPECT_EQ(b.unit->torsoCode, torsoCodes::shieldDefense);
    EXPECT_EQ(b.unit->torsoState(), &torsoStates::shieldDefense);
    EXPECT_EQ(b.unit->evadedAttacks, 1);

    // The swing ends without a clash; the strike hits the raised shield.
    a.run(torsoStates::hitAttackFirst, 1.0f);
    EXPECT_EQ(a.unit->torsoCode, torsoCodes::hitAttackSecond);
    EXPECT_EQ(a.unit->legCode, 19);
    ASSERT_EQ(a.unit->fireNodeCount(), 0);
    // This state makes the strike, which the recording factory notes instead of doing damage. The
    // side mode follows the shieldDefense code b was given by the block.
    a.run(torsoStates::hitAttackSecond);
    ASSERT_EQ(strikes.fired.size(), 1u);
    EXPECT_EQ(strikes.fired[0].sideMode, 5);
    EXPECT_EQ(a.unit->torsoCode, torsoCodes::attackReload);
    EXPECT_EQ(a.unit->weaponState(0).roundsInMagazine, 49);
    // The progress field now holds the value from which the recovery starts; the test of the stiff
    // time below begins from the same 1.5.
    EXPECT_FLOAT_EQ(a.pimpl->aimProgress, 1.5f);

    // Without a shield the same exchange is struck with side mode 1.
    b.unit->torsoCode = torsoCodes::attackWait;
    // Just the torso code was put back; b still has its shield set. It is the defender's code that
    // chooses between side modes 5 and 1.
    a.run(torsoStates::hitAttackSecond);
    EXPECT_EQ(strikes.fired.back().sideMode, 1);
}

// The edge case of a weapon without an attack motion: progress 0 has already reached an aim time
// of 0, so even a step of no length has to decide the blow.
TEST_F(MeleeTorsoStates, AZeroAimTimeRollsTheBlowAtTheFirstTick) {
    weapons[0].attackMotion = AttackMotion{};
    restart();
    ASSERT_LE(a.unit->getAimTime(), 0);
    a.effects->sums[kCcHit] = 200;
    a.pimpl->aimProgress = 0;
    a.run(torsoStates::attackWait, 0.0f);
    EXPECT_EQ(a.unit->torsoCode, torsoCodes::hitAttackFirst);
    // A turn spread over the aim time could divide by zero here, and a yaw that is not a number
    // would spoil the later aiming.
    EXPECT_TRUE(std::isfinite(a.unit->getTorsoYaw()));
}

TEST_F(MeleeTorsoStates, TheWindUpCountsTheAimTimeAndRestartsInTheSearchOutOfTheRangeBand) {
    const float t = a.unit->getAimTime();
    // Makes sure that the step of 0.05 below cannot complete the wind-up.
    ASSERT_GT(t, 0.1f);
    a.pimpl->aimProgress = 0;
    a.run(torsoStates::attackWait, 0.05f);
    EXPECT_FLOAT_EQ(a.pimpl->aimProgress, 0.05f);
    EXPECT_NE(a.unit->torsoCode, torsoCodes::hitAttackFirst);
    // Out of the range band the wind-up restarts in the search.
    b.unit->setPosition(D3DXVECTOR3{0, 0, -500});
    a.run(torsoStates::attackWait);
    EXPECT_EQ(a.unit->torsoCode, torsoCodes::search);
    EXPECT_EQ(a.pimpl->aimProgress, 0);
    EXPECT_TRUE(a.pimpl->weaponChoiceFree);
}

// ------------------------------------------------------------ the clash

TEST_F(MeleeTorsoStates, TwoBlowsAtTheSameMomentLockTheBladesAndSpawnTheClash) {
    IBulletFactory* clash = IBulletFactory::at(kTsubazeriHitEffectFactory);
    // Shows that the recording factory has not taken over the clash's table entry; otherwise the
    // count of added objects below would not speak for the clash.
    ASSERT_NE(dynamic_cast<TsubazeriHitEffectFactory*>(clash), nullptr);
    b.unit->torsoCode = torsoCodes::hitAttackFirst;
    a.unit->torsoCode = torsoCodes::hitAttackFirst;
    b.setBonus(500);  // a's clash chance: (500 + 30 - 0) / 3
    a.run(torsoStates::hitAttackFirst, 1.0f);
    EXPECT_EQ(a.unit->torsoCode, torsoCodes::closeContest);
    EXPECT_EQ(b.unit->torsoCode, torsoCodes::closeContest);
    EXPECT_EQ(b.unit->torsoState(), &torsoStates::closeContest);
    EXPECT_EQ(a.unit->legCode, 19);
    EXPECT_EQ(b.unit->legCode, 19);
    EXPECT_EQ(b.unit->evadedAttacks, 1);
    // One effect for the pair, although both fighters are locked. The clash also takes the place
    // of the strike, so nothing is fired.
    EXPECT_EQ(objects.added, 1);
    EXPECT_TRUE(strikes.fired.empty());

    // One roll per exchange: a failed clash roll strikes, the later entries
    // are not tried.
    restart();
    b.unit->torsoCode = torsoCodes::hitAttackFirst;
    a.unit->torsoCode = torsoCodes::hitAttackFirst;
    // The chance becomes (-500 + 30) / 3, about -157, which no roll can meet. b keeps its own
    // swing and a goes on to strike.
    b.setBonus(-500);
    a.run(torsoStates::hitAttackFirst, 1.0f);
    EXPECT_EQ(a.unit->torsoCode, torsoCodes::hitAttackSecond);
    EXPECT_EQ(b.unit->torsoCode, torsoCodes::hitAttackFirst);
    EXPECT_EQ(objects.added, 0);
}

// Just a's state is run, yet both fighters get their new torso and leg codes: the first machine to
// finish the two seconds settles the contest for the pair.
TEST_F(MeleeTorsoStates, TheCompeteSendsTheWinnerForwardAndTheLoserBack) {
    struct Case {
        float ownBonus;
        bool wins;
    };
    for (const Case& c : {Case{500, false}, Case{-500, true}}) {
        SCOPED_TRACE(c.wins);
        restart();
        a.setBonus(c.ownBonus);  // W counts the opponent's bonus for a, its own against it
        a.unit->torsoCode = b.unit->torsoCode = torsoCodes::closeContest;
        a.run(torsoStates::closeContest, 1.5f);
        EXPECT_EQ(a.unit->torsoCode, torsoCodes::closeContest);  // two seconds first
        // The steps add up to 2.1 s in the state timer, past the two seconds that 1.5 s had not
        // reached.
        a.run(torsoStates::closeContest, 0.6f);
        Fighter& winner = c.wins ? a : b;
        Fighter& loser = c.wins ? b : a;
        EXPECT_EQ(winner.unit->torsoCode, torsoCodes::competeWin);
        EXPECT_EQ(winner.unit->legCode, 17);
        EXPECT_EQ(loser.unit->torsoCode, torsoCodes::competeLose);
        EXPECT_EQ(loser.unit->legCode, 18);
        EXPECT_EQ(a.pimpl->stateTimer, 0);
    }
}

TEST_F(MeleeTorsoStates, AWonClashAttacksAtOnce) {
    a.unit->torsoCode = torsoCodes::competeWin;
    a.run(torsoStates::competeWin, 1.0f);
    EXPECT_EQ(a.unit->torsoCode, torsoCodes::attackWait);
    EXPECT_FLOAT_EQ(a.pimpl->aimProgress, a.unit->getAimTime());
    a.effects->sums[kCcHit] = 200;
    // A step of zero is enough because the won clash has already filled the wind-up to the full
    // aim time.
    a.run(torsoStates::attackWait, 0.0f);
    EXPECT_EQ(a.unit->torsoCode, torsoCodes::hitAttackFirst);
}

// The score divides by armour, so an armour of 0 has to be raised to 1 first: 30 / 1 x 100 = 3000
// in place of an infinite value.
TEST_F(MeleeTorsoStates, TheCompeteScoreStaysFiniteWithoutArmour) {
    spec.armour = 0;
    restart();
    const float w = competeScore(*a.unit, *b.unit);
    EXPECT_TRUE(std::isfinite(w));
    EXPECT_FLOAT_EQ(w, 30 * 100.0f);  // power 30 over armour counted as 1
}

// ------------------------------------------------------------ misses and weakness

TEST_F(MeleeTorsoStates, AMissDashesPastThenStepsBackUnlessBothFightersAreWeak) {
    for (const bool weak : {false, true}) {
        SCOPED_TRACE(weak);
        restart();
        if (weak) {
            // Both are hurt here, out of 100 hit points; 50 still counts as weak. Weak fighters
            // break off to bootup after the dash instead of stepping back to fight on.
            a.unit->setHp(50);
            b.unit->setHp(40);
        }
        a.unit->torsoCode = torsoCodes::missedAttackFirst;
        const float heading = a.unit->heading;
        a.run(torsoStates::hitAttackFirst, 1.0f);
        EXPECT_EQ(a.unit->torsoCode, torsoCodes::missAttackFirst);
        EXPECT_EQ(a.unit->legCode, 15);
        // Aside by the angle to a point 10 to the target's side, 20 away.
        EXPECT_NEAR(a.unit->heading - heading, std::atan2(10.0f, 20.0f), 1e-4f);
        a.run(torsoStates::missAttackFirst, 0.4f);
        EXPECT_EQ(a.unit->torsoCode, torsoCodes::missAttackFirst);
        // The dash has now lasted 0.6 s; at 0.4 s it was still going on, so its end lies between
        // the two.
        a.run(torsoStates::missAttackFirst, 0.2f);
        EXPECT_EQ(a.unit->torsoCode, weak ? torsoCodes::bootup : torsoCodes::missAttackSecond);
        if (!weak) {
            a.run(torsoStates::missAttackSecond, 1.0f);
            EXPECT_EQ(a.unit->torsoCode, torsoCodes::attackReload);
            EXPECT_FLOAT_EQ(a.pimpl->aimProgress, 0.5f);
        }
        EXPECT_EQ(a.unit->legCode, 0);
        EXPECT_TRUE(a.pimpl->weaponChoiceFree);
    }
}

// The states that would lead to a new blow, closeContest and competeWin, fall back to attackWait,
// and the other three to bootup. In each case the legs and the weapon choice have to be freed, or
// the unit would stay held by a fight that is over.
TEST_F(MeleeTorsoStates, ALostOpponentEndsEveryMeleeStateWithTheFlagsReleased) {
    struct Case {
        IActionTorsoState* state;
        int32_t code;
    };
    const Case cases[] = {
        {&torsoStates::missAttackSecond, torsoCodes::bootup}, {&torsoStates::shieldDefense, torsoCodes::bootup},
        {&torsoStates::closeContest, torsoCodes::attackWait}, {&torsoStates::competeWin, torsoCodes::attackWait},
        {&torsoStates::competeLose, torsoCodes::bootup},
    };
    for (const Case& c : cases) {
        restart();
        // The opponent is lost by its life state alone: engagedTarget still points to it, so a
        // check for a null pointer would not notice.
        b.unit->setLifeState(3);
        // The flags and the timer are set to the opposite of what is expected, so that the checks
        // below cannot pass by the starting values.
        a.pimpl->holdLegsForFire = true;
        a.pimpl->weaponChoiceFree = false;
        a.pimpl->stateTimer = 0.3f;
        a.run(*c.state);
        EXPECT_EQ(a.unit->torsoCode, c.code);
        EXPECT_EQ(a.unit->legCode, 0);
        EXPECT_FALSE(a.pimpl->holdLegsForFire);
        EXPECT_TRUE(a.pimpl->weaponChoiceFree);
        EXPECT_EQ(a.pimpl->stateTimer, 0);
    }
}

TEST_F(MeleeTorsoStates, TheRecoveryWaitsTheStiffTimeShortenedByTheSpeedKey) {
    struct Case {
        float speedBonus;
        float waitsAtLeast;
    };
    // aimProgress 1.5 after a strike: 1.5 s plain, 1.0 s with a bonus of 50.
    for (const Case& c : {Case{0, 1.5f}, Case{50, 1.0f}}) {
        SCOPED_TRACE(c.speedBonus);
        restart();
        a.effects->cardSums[keyForCardGroup(kCcSpd, 1)] = c.speedBonus;
        a.pimpl->aimProgress = 1.5f;
        a.pimpl->fireTimer = 0;
        // The two steps close in on the end of the wait from both sides: 1.49 s and then 1.51 s
        // without a bonus, 0.99 s and then 1.01 s with one of 50.
        a.run(torsoStates::attackReload, c.waitsAtLeast - 0.01f);
        EXPECT_NE(a.unit->torsoCode, torsoCodes::attackWait);
        a.run(torsoStates::attackReload, 0.02f);
        EXPECT_EQ(a.unit->torsoCode, torsoCodes::attackWait);
        EXPECT_EQ(a.pimpl->aimProgress, 0);
    }
}

// The aiming and shooting torso states on a unit with a real model: a gun
// whose muzzles are its "weapon1" and "weapon1_1" nodes, firing through a
// factory that records every bullet, at a unit double standing ahead.
#include "game/units/TorsoShootingStates.h"

#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/CardDoubles.h"
#include "tests/support/CountingObjectList.h"
#include "tests/support/CurrentBattleScope.h"
#include "tests/support/IdleRouteQueue.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/RecordingBulletFactory.h"

#include <game/units/AbstractBullet.h>
#include <game/units/ActionCommand_pimpl.h>
#include <game/units/CommandUnit.h>
#include <game/units/IBulletFactory.h>
#include <game/units/MeleeTorsoStates.h>
#include <game/units/TargetMemory.h>
#include <game/units/TorsoCodes.h>
#include <game/units/TorsoStates.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace unitmodeltest;

namespace {

// A shooter at the origin facing -z with a two-muzzle gun of range 50 to
// 800, its target 300 ahead.
class TorsoShootingStates : public UnitModelTest {
protected:
    void SetUp() override {
        UnitModelTest::SetUp();
        writeBody();
        // The muzzles lie one unit apart in x, so a bullet's start tells which of them fired it.
        writeWeapon("TGUN.GDT", {node("weapon1", {0, 0, -5}), node("weapon1_1", {1, 0, -5})});
        WeaponSpec& gun = weapon(0, "G", "HAND_FIRE", 800);
        gun.minRange = 50;
        gun.rounds = 30;
        gun.cartridges = 3;
        gun.stiffTime = 0.5f;
        gun.changeTime = 2;
        gun.fireWhileMoving = true;
        gun.hitModifier = 60;
        effects[0].factory = &RecordingBulletFactory::get();
        spec.weaponModel[0] = "TGUN.GDT";
        spec.hp = 100;
        spec.torsoTurnSpeed = 90;
        spec.torsoTurnLimit = 180;
        // The recording factory is one shared object that outlives each test, so bullets recorded
        // by an earlier test would otherwise be counted here.
        RecordingBulletFactory::get().fired.clear();

        game.objects = &objects;
        target.setUnitNumber(7);
        target.logicPosition() = {0, 0, -300};
        game.addUnit(&target);
    }
    void TearDown() override {
        // The command was built on a reference to the shooter, so it goes first, and both go
        // before the base fixture is taken down.
        pimpl.reset();
        shooter.reset();
        UnitModelTest::TearDown();
    }
    // The shooter with its model, the gun drawn, its effects and command.
    void make() {
        // Tests call this again for each row of a table. The old command refers to the old
        // shooter, which the next assignment destroys, so it has to be released first. Changes to
        // weapons[0] are made before this call, because the new unit starts with its rounds and
        // magazines from there.
        pimpl.reset();
        shooter = std::make_unique<CommandUnit>(&game, spec, DropPoint{}, 0);
        shooter->setModel(build().release());
        shooter->selectWeapon(0);
        shooter->setUnitNumber(1);
        auto list = std::make_unique<FakeCardEffects>();
        // The plain pointer is taken before ownership moves to the shooter. It is good only for as
        // long as that shooter keeps the list, and each make() replaces it.
        shooterEffects = list.get();
        shooter->setCardEffects(std::move(list));
        pimpl = std::make_unique<ActionCommand_pimpl>(*shooter, nullptr, &entry, routes);
        // The gun starts ready, so no test has to wait for a reload it did not ask for.
        gunState().reloadTimer = 0;
    }
    WeaponState& gunState() { return shooter->weaponState(0); }
    // Engaged with the target, which is also the best target.
    void engage() {
        // Needs make() first, since it writes to the command and to the shooter's memory. Tests of
        // the search fill the memory alone, because setting engagedTarget is then the search's own
        // work.
        pimpl->engagedTarget = &target;
        shooter->getTargetMemory()->add(&target, TargetMemory::kChosen);
        pimpl->faceTarget(target);
    }
    // Executes the given state directly, whatever torsoCode says. A test can therefore fire
    // several times in a row although the code has already moved on, and reads torsoCode as the
    // state's answer, not as the choice of what runs next.
    void run(IActionTorsoState& state, float dt = 0.1f) { state.execute(*pimpl, *shooter, nullptr, dt); }
    const std::vector<FiredBullet>& fired() const { return RecordingBulletFactory::get().fired; }
    // Every shot certain, or certain to miss.
    void shotsCertain(bool hit) { shooterEffects->sums[13] = hit ? 200.0f : -200.0f; }

    FakeGameInformation game;
    CountingObjectList objects;
    // Takes the addresses of objects and game, so it is declared after them and destroyed before
    // them.
    CurrentBattleScope current{&objects, &game};
    FakeCardDeckEntry entry;
    IdleRouteQueue routes;  // these tests never walk
    FakeCommandUnit target{1, &game};
    std::unique_ptr<CommandUnit> shooter;
    // Not owned: it points into the list held by the shooter.
    FakeCardEffects* shooterEffects = nullptr;
    std::unique_ptr<ActionCommand_pimpl> pimpl;
};

}  // namespace

// ------------------------------------------------------------ firing

TEST_F(TorsoShootingStates, FiringSpendsARoundFiresFromTheNextMuzzleAndStartsTheHold) {
    // Without singleShot each pass fires one muzzle, so the loop below sees one new bullet per
    // run.
    weapons[0].singleShot = false;
    make();
    engage();
    shotsCertain(true);
    shooterEffects->cardSums[24] = 0.25f;  // the hold bonus of group 0 (key 24), read with the cards

    for (int shot = 0; shot < 3; ++shot) {
        SCOPED_TRACE(shot);
        run(torsoStates::firing);
        ASSERT_EQ(fired().size(), static_cast<size_t>(shot + 1));
        const FiredBullet& bullet = fired().back();
        // The muzzles as the state's aim left them: shots take them in turn.
        D3DXMATRIX m;
        // Shots 0, 1 and 2 leave from muzzles 0, 1 and 0: the third comes back to the first.
        shooter->getWorldMatrix(&m, shot % 2, -1);
        EXPECT_TRUE(vectorNear(bullet.start, translation(m)));
        // (0, 0, -1) through the muzzle's matrix, less its place, at the factory's speed.
        EXPECT_TRUE(vectorNear(bullet.velocity, D3DXVECTOR3(-m._31, -m._32, -m._33) * 500, 1e-3f));
        EXPECT_EQ(bullet.sideMode, 1);
        EXPECT_EQ(bullet.target, &target);
        // From a magazine of 30 the three shots leave 29, 28 and 27.
        EXPECT_EQ(gunState().roundsInMagazine, 29 - shot);
        EXPECT_EQ(gunState().fireCounter, shot + 1);
        EXPECT_EQ(shooter->torsoCode, torsoCodes::fireAfterHold);
        // The gun's stiffTime of 0.5 plus the card bonus of 0.25.
        EXPECT_FLOAT_EQ(pimpl->holdTime, 0.75f);
        // The timer restarts with each shot, so the hold is measured from the latest one.
        EXPECT_EQ(pimpl->fireTimer, 0);
        EXPECT_EQ(pimpl->aimProgress, 0);
    }
    EXPECT_EQ(shooter->shotsFired, 3);
    EXPECT_EQ(target.shotsAimedAt, 3);
    EXPECT_EQ(objects.added, 3);
}

// The hit chance is left to the roll here, so the test does not expect a given outcome; it only
// ties the target's evasions to the bullets that carry the miss mode.
TEST_F(TorsoShootingStates, ASalvoFiresEveryMuzzleInOneTickEachWithItsOwnRoll) {
    weapons[0].singleShot = true;
    make();
    engage();
    run(torsoStates::firing);
    ASSERT_EQ(fired().size(), 2u);
    D3DXMATRIX first, second;
    shooter->getWorldMatrix(&first, 0, -1);
    shooter->getWorldMatrix(&second, 1, -1);
    EXPECT_TRUE(vectorNear(fired()[0].start, translation(first)));
    EXPECT_TRUE(vectorNear(fired()[1].start, translation(second)));
    // The counter goes up per bullet, not per salvo, unlike the magazine.
    EXPECT_EQ(gunState().fireCounter, 2);
    EXPECT_EQ(gunState().roundsInMagazine, 29);  // one round a salvo
    // Each bullet rolled: the target evaded every bullet that was fired to miss.
    int32_t misses = 0;
    // The comparison adds 1 for a bullet with mode 3 and 0 otherwise, so the sum may be 0, 1 or 2.
    for (const FiredBullet& bullet : fired()) misses += bullet.sideMode == 3;
    EXPECT_EQ(target.evadedAttacks, misses);
}

TEST_F(TorsoShootingStates, AMissIsFiredWithTheMissModeAndCountsAsEvaded) {
    make();
    engage();
    // The card sum of -200 settles the roll, so a single shot is enough to reach the miss path.
    // The bullet is still created; only its mode and the target's evasion count differ from a hit.
    shotsCertain(false);
    run(torsoStates::firing);
    ASSERT_EQ(fired().size(), 1u);
    EXPECT_EQ(fired()[0].sideMode, 3);
    EXPECT_EQ(target.evadedAttacks, 1);
}

TEST_F(TorsoShootingStates, UnlimitedRoundsAndMagazinesAreNeverUsedUp) {
    weapons[0].rounds = 99;
    weapons[0].cartridges = 99;
    make();
    engage();
    // 150 shots are more than the 99 rounds, so a magazine that was counted down would run out and
    // show up in the counts below.
    for (int i = 0; i < 150; ++i) run(torsoStates::firing);
    EXPECT_EQ(gunState().roundsInMagazine, 99);
    EXPECT_EQ(gunState().spareMagazines, 99);
    EXPECT_EQ(fired().size(), 150u);
}

TEST_F(TorsoShootingStates, WithoutAFactoryOrAFirePointNothingIsFiredButTheTimersRun) {
    struct Case {
        const char* what;
        const char* weaponName;
        bool factory;
        std::vector<ModelNode> muzzles;
    };
    const Case cases[] = {
        {"no factory", "GUN-A", false, {node("weapon1", {0, 0, -5})}},
        {"no fire point", "GUN-B", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeWeapon("TGUN.GDT", c.muzzles);
        // The model file has just been rewritten under the same name; a cached copy would bring
        // back the muzzles of the previous contents.
        cache.clear();
        effects[0].factory = c.factory ? &RecordingBulletFactory::get() : nullptr;
        // Each case has its own weapon name, so a diagnostic can be matched to the case that
        // caused it.
        weapons[0].name = c.weaponName;
        make();
        engage();
        // The capture spans both passes, which is what lets the check below tell one message from
        // a repeated one.
        testing::internal::CaptureStderr();
        run(torsoStates::firing);
        run(torsoStates::firing);
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fired().empty());
        EXPECT_EQ(objects.added, 0);
        // Both passes cost a round although no bullet appears: 30 - 2 = 28.
        EXPECT_EQ(gunState().roundsInMagazine, 28);
        EXPECT_FLOAT_EQ(pimpl->holdTime, 0.5f);
        EXPECT_EQ(shooter->torsoCode, torsoCodes::fireAfterHold);
        // The weapon without fire points is named once.
        const size_t named = diagnostics.find(c.weaponName);
        // The case with a factory is the one without muzzles, so c.factory doubles as the
        // expectation that the weapon is named. The case without a factory must not name it.
        EXPECT_EQ(named != std::string::npos, c.factory) << diagnostics;
        if (named != std::string::npos) {
            // Searching from one past the first match finds a second message, if there is one.
            EXPECT_EQ(diagnostics.find(c.weaponName, named + 1), std::string::npos);
        }
    }
}

TEST_F(TorsoShootingStates, ThePassAfterFiringByMovingFireFriendHitAndReload) {
    struct Case {
        const char* what;
        bool fireWhileMoving;
        int32_t lastShotResult;
        int32_t roundsInMagazine;
        int32_t next;
    };
    // The first row goes to the hold; each of the others changes one value of it, and that change
    // alone sends the unit to wait for the reload.
    const Case cases[] = {
        {"fires on the move", true, 2, 10, torsoCodes::fireAfterHold},
        {"stands to fire", false, 2, 10, torsoCodes::fireAfterReloading},
        {"a friend was hit", true, 3, 10, torsoCodes::fireAfterReloading},
        {"the last round starts a reload", true, 2, 1, torsoCodes::fireAfterReloading},
    };
    for (const Case& c : cases) {
        weapons[0].fireWhileMoving = c.fireWhileMoving;
        make();
        engage();
        shooter->setLastShotResult(c.lastShotResult);
        // With 1 round the shot empties the magazine, and the spare magazines allow a change.
        gunState().roundsInMagazine = c.roundsInMagazine;
        run(torsoStates::firing);
        EXPECT_EQ(shooter->torsoCode, c.next) << c.what;
    }
}

// ------------------------------------------------------------ aiming

TEST_F(TorsoShootingStates, AimingTakesTheAimTimeThenFires) {
    make();
    engage();
    const float t = shooter->getAimTime();  // (330 - 301) x 0.032
    ASSERT_NEAR(t, 29 * 0.032f, 1e-5);
    pimpl->setTorsoState(&torsoStates::aiming);
    shooter->torsoCode = torsoCodes::aiming;
    int ticks = 0;
    // The limit of 100 ticks keeps a state that never finishes from hanging the test.
    while (shooter->torsoCode == torsoCodes::aiming && ticks < 100) {
        run(torsoStates::aiming);
        ++ticks;
    }
    // 0.928 / 0.1 = 9.28, so the tenth tick completes the aim. The small subtraction keeps
    // rounding noise just above a whole number from adding a tick.
    EXPECT_EQ(ticks, static_cast<int>(std::ceil(t / 0.1f - 1e-4f)));
    EXPECT_EQ(shooter->torsoCode, torsoCodes::firing);
    // Ten ticks add up to 1.0, but the progress stops at the aim time of 0.928.
    EXPECT_FLOAT_EQ(pimpl->aimProgress, t);
    EXPECT_TRUE(fired().empty());  // aiming never fires
}

TEST_F(TorsoShootingStates, AWeaponWithoutRaiseFramesAimsAtOnceAndKeepsAFinitePose) {
    weapon(0, "G", "NOT_IN_THE_TABLE", 800).fireWhileMoving = true;
    effects[0].factory = &RecordingBulletFactory::get();
    make();
    ASSERT_EQ(shooter->getAimTime(), 0);
    engage();
    run(torsoStates::aiming);
    EXPECT_EQ(shooter->torsoCode, torsoCodes::firing);
    EXPECT_EQ(pimpl->aimProgress, 0);
    // With an aim time of 0, a pose taken as progress divided by aim time would be 0 / 0, which is
    // not a number and would spread into the angles.
    EXPECT_TRUE(std::isfinite(shooter->getArmPitch()));
    EXPECT_TRUE(std::isfinite(shooter->getTorsoYaw()));
}

TEST_F(TorsoShootingStates, AimingWithoutTargetBootsUpAndALostTargetIsSearchedAgain) {
    make();
    // Both flags start opposite to what is expected, so the checks show that the state itself
    // wrote them.
    pimpl->holdLegsForFire = true;
    pimpl->weaponChoiceFree = false;
    run(torsoStates::aiming);
    EXPECT_EQ(shooter->torsoCode, torsoCodes::bootup);
    EXPECT_FALSE(pimpl->holdLegsForFire);
    EXPECT_TRUE(pimpl->weaponChoiceFree);

    engage();
    // The target is still engaged and remembered but no longer active, which leads to a new search
    // and not to bootup as with no target at all.
    target.active = false;
    pimpl->aimProgress = 0.3f;
    pimpl->holdLegsForFire = true;
    run(torsoStates::aiming);
    EXPECT_EQ(shooter->torsoCode, torsoCodes::search);
    EXPECT_EQ(pimpl->aimProgress, 0);
    // The lost target is kept as cardTarget, although the aim at it has been given up.
    EXPECT_EQ(pimpl->cardTarget, &target);
    EXPECT_FALSE(pimpl->holdLegsForFire);
}

// ------------------------------------------------------------ after firing

TEST_F(TorsoShootingStates, AfterTheHoldTheTargetInRangeIsFiredAtAgainAndOneThatLeftIsLetGo) {
    struct Case {
        const char* what;
        D3DXVECTOR3 at;
        bool lastRound;  // the shot spent the last magazine's last round
        int32_t next;
    };
    // The gun reaches from 50 to 800, so 300 is inside and 900 and 30 are outside. The last row
    // stands in range but has nothing left to fire, and is let go as well.
    const Case cases[] = {
        {"still in the band", {0, 0, -300}, false, torsoCodes::firing},
        {"beyond the maximum range", {0, 0, -900}, false, torsoCodes::bootup},
        {"inside the minimum range", {0, 0, -30}, false, torsoCodes::bootup},
        {"in the band, the last round spent", {0, 0, -300}, true, torsoCodes::bootup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        engage();
        if (c.lastRound) {
            gunState().roundsInMagazine = 1;
            // With no spare magazine the empty gun cannot reload, so the pass after firing is
            // still the hold and not the wait for a reload.
            gunState().spareMagazines = 0;
        }
        run(torsoStates::firing);
        ASSERT_EQ(shooter->torsoCode, torsoCodes::fireAfterHold);
        EXPECT_EQ(gunState().roundsInMagazine, c.lastRound ? 0 : 29);
        target.logicPosition() = c.at;
        // Held on purpose, so that a release by the hold state is visible when it goes to bootup.
        pimpl->weaponChoiceFree = false;
        // Within the hold nothing changes.
        run(torsoStates::fireAfterHold, 0.3f);
        EXPECT_EQ(shooter->torsoCode, torsoCodes::fireAfterHold);
        // The timer now stands at 0.6, past the hold of 0.5; after the first 0.3 it was still
        // inside.
        run(torsoStates::fireAfterHold, 0.3f);
        EXPECT_EQ(shooter->torsoCode, c.next);
        EXPECT_EQ(pimpl->weaponChoiceFree, c.next == torsoCodes::bootup);
        // The target belongs to the fixture and not to make(), so the next row would otherwise
        // start with it out of place.
        target.logicPosition() = {0, 0, -300};
    }
}

TEST_F(TorsoShootingStates, AfterAStandingShotTheLegsGoHalfwayAndTheReloadIsWaitedFor) {
    weapons[0].fireWhileMoving = false;
    make();
    engage();
    // A gun that cannot fire on the move makes beginAim hold the legs; the rest of the test
    // follows that hold until it is released.
    pimpl->beginAim();
    ASSERT_TRUE(pimpl->holdLegsForFire);
    run(torsoStates::firing);
    ASSERT_EQ(shooter->torsoCode, torsoCodes::fireAfterReloading);
    // holdTime 0.5: released once 2 x fireTimer passes it.
    run(torsoStates::fireAfterReloading, 0.2f);
    // 2 x 0.2 = 0.4 is short of 0.5; the next step makes it 2 x 0.3 = 0.6.
    EXPECT_TRUE(pimpl->holdLegsForFire);
    run(torsoStates::fireAfterReloading, 0.1f);
    EXPECT_FALSE(pimpl->holdLegsForFire);
    EXPECT_TRUE(pimpl->weaponChoiceFree);
    // Past the hold, but the magazine is being changed.
    gunState().reloadTimer = 1;
    // The timer reaches 0.6, past the full hold, so only the reload timer still keeps the state
    // here.
    run(torsoStates::fireAfterReloading, 0.3f);
    EXPECT_EQ(shooter->torsoCode, torsoCodes::fireAfterReloading);
    gunState().reloadTimer = 0;
    run(torsoStates::fireAfterReloading, 0.1f);
    EXPECT_EQ(shooter->torsoCode, torsoCodes::bootup);
}

TEST_F(TorsoShootingStates, AMeleeWeaponChosenDuringTheHoldHandsOverToTheMeleeStates) {
    struct Case {
        float fireTimer;
        int32_t code;
        // The state is compared by address as well as by code, so a hand-over that sets only one
        // of the two fails.
        IActionTorsoState* state;
        float aimProgress;
    };
    // holdTime 0.5: the attack waits once the hold is over, else it recovers.
    const Case cases[] = {{0.45f, torsoCodes::attackReload, &torsoStates::attackReload, 0.2f},
                          {0.6f, torsoCodes::attackWait, &torsoStates::attackWait, 0}};
    for (const Case& c : cases) {
        weapons[0].cardGroup = 1;
        make();
        pimpl->holdTime = 0.5f;
        pimpl->fireTimer = c.fireTimer;
        pimpl->aimProgress = 0.2f;
        pimpl->holdLegsForFire = true;
        pimpl->weaponChoiceFree = true;
        // The step is added before the comparison with the hold: 0.45 becomes 0.46, still inside
        // 0.5, and the attack recovers with its progress kept at 0.2; 0.6 becomes 0.61, and the
        // attack waits with its progress cleared.
        EXPECT_TRUE(checkMeleeSwitch(*pimpl, *shooter, 0.01f));
        EXPECT_EQ(shooter->torsoCode, c.code);
        EXPECT_EQ(shooter->torsoState(), c.state);
        EXPECT_FLOAT_EQ(pimpl->aimProgress, c.aimProgress);
        EXPECT_FALSE(pimpl->holdLegsForFire);
    }
    // While the weapon choice is held, or with a gun, nothing passes; the timer runs.
    weapons[0].cardGroup = 0;
    make();
    pimpl->weaponChoiceFree = false;
    EXPECT_FALSE(checkMeleeSwitch(*pimpl, *shooter, 0.25f));
    // The timer advances even when nothing is handed over, so a caller must not add the same step
    // again.
    EXPECT_FLOAT_EQ(pimpl->fireTimer, 0.25f);
    pimpl->weaponChoiceFree = true;
    EXPECT_FALSE(checkMeleeSwitch(*pimpl, *shooter, 0.25f));
    EXPECT_FLOAT_EQ(pimpl->fireTimer, 0.5f);
}

// ------------------------------------------------------------ the search's hand-over

TEST_F(TorsoShootingStates, TheSearchHandsATargetInTheBandToAimingOrToTheAttackWait) {
    struct Case {
        int32_t cardGroup;
        bool fireWhileMoving;
        int32_t code;
        bool legsHeld;
    };
    const Case cases[] = {
        {0, true, torsoCodes::aiming, false},
        {0, false, torsoCodes::aiming, true},  // the legs stand until the shot
        {1, true, torsoCodes::attackWait, false},
    };
    for (const Case& c : cases) {
        weapons[0].cardGroup = c.cardGroup;
        weapons[0].fireWhileMoving = c.fireWhileMoving;
        make();
        // Only the memory is filled; engagedTarget is still empty, so the checks below show that
        // the search sets it.
        shooter->getTargetMemory()->add(&target, TargetMemory::kChosen);
        // Progress left from an earlier aim must not shorten the next one, so the search has to
        // clear it.
        pimpl->aimProgress = 0.4f;
        run(torsoStates::search);
        EXPECT_EQ(shooter->torsoCode, c.code) << c.cardGroup << " " << c.fireWhileMoving;
        EXPECT_EQ(pimpl->engagedTarget, &target);
        EXPECT_EQ(pimpl->cardTarget, &target);
        EXPECT_EQ(pimpl->aimProgress, 0);
        EXPECT_EQ(pimpl->holdLegsForFire, c.legsHeld);
    }
    // Out of the band the search only turns toward the target.
    weapons[0].cardGroup = 0;
    make();
    // 900 lies beyond the gun's 800, so the target is known but cannot be engaged yet.
    target.logicPosition() = {0, 0, -900};
    shooter->getTargetMemory()->add(&target, TargetMemory::kChosen);
    run(torsoStates::search);
    EXPECT_EQ(shooter->torsoCode, torsoCodes::bootup);  // as made: the search writes no code of its own
    EXPECT_EQ(pimpl->engagedTarget, nullptr);
}

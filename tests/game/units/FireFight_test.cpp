// One unit walks into range of another on the sample field, aims and fires;
// its machine-gun bullets (the weapon's own factory) hit through the damage
// rule. Fixed seed, fixed step: the same fight every run.
#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/ActionBattle.h"
#include "tests/support/BoxUnitModel.h"
#include "tests/support/IdleRouteQueue.h"
#include "tests/support/SampleTerrain.h"

#include <commonlib/field/HeightMap.h>
#include <commonlib/base/Random.h>
#include <game/units/ActionCommand.h>
#include <game/units/ActionCommand_pimpl.h>
#include <game/3DEffect/EffectRandom.h>
#include <game/app/SharedCursorsAndFactories.h>
#include <game/units/BulletFactories.h>
#include <game/units/IBulletFactory.h>
#include <game/units/PlatoonInfo.h>
#include <game/units/TorsoCodes.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace unitmodeltest;

namespace {

struct Outcome {
    int32_t shotsFired, hitsLanded, shotsAimedAt, evaded;
    float targetHp, distance;
    D3DXVECTOR3 shooterAt;
    bool aimedAndFired;
};

class FireFight : public UnitModelTest {
protected:
    void SetUp() override {
        UnitModelTest::SetUp();
        writeBody();
        writeWeapon("TGUN.GDT", {node("weapon1", {0, 0, -5})});
        // The right arm raises the gun.
        weapon(0, "G", "HAND_FIRE", 300).controlNode = "arm_r";
        spec.weaponModel[0] = "TGUN.GDT";
        field = loadSampleBattlefield();
        if (IBulletFactory::at(kMachineGunFactory) == nullptr) createSharedCursorsAndFactories();
    }

    // The shooter charges from 350 away to its card distance of 150 and
    // fires a gun of range 300 and power 12 at a target that stands and
    // never sees it. No cards, no pilots, armour 0 and no optimal range:
    // the damage rule gives each hit the weapon's power.
    Outcome fight() {
        ActionCommand_pimpl::stateRandom().seed(1234);
        seedEffectRandom(1234);  // the bullets' scatter and the effects' draws
        IdleRouteQueue routes;  // the fight walks on open ground; it outlives the commands
        ActionBattle battle(field.get());
        PlatoonInfo platoon(&battle.game, 0, 0, 2);
        battle.game.playerPlatoon = &platoon;
        CommandUnit& shooter = battle.addUnit(0, -100, 300);
        CommandUnit& target = battle.addUnit(1, -100, -50);
        // The shooter holds the gun; the target is a box the bullets can strike.
        shooter.setModel(build().release());
        target.setModel(new BoxUnitModel());
        for (CommandUnit* unit : {&shooter, &target}) {
            unit->selectWeapon(0);
            WeaponState& gun = unit->weaponState(0);
            gun.spec.power = 12;
            gun.spec.hitModifier = 80;
            gun.spec.stiffTime = 0.3f;
            gun.spec.muzzleEffect = &handle;
            unit->setCommand(new ActionCommand(unit, &platoon, &battle.entryOf(*unit), routes));
        }
        handle.factory = IBulletFactory::at(kMachineGunFactory);
        battle.action(shooter).moveAiType = 5;  // charge
        battle.action(shooter).range = 150;
        battle.action(target).moveAiType = 0;  // scout: stands

        bool aimed = false, firedAfterAiming = false;
        for (int tick = 0; tick < 300; ++tick) {
            battle.see(shooter, target);
            battle.tick(kStep);
            battle.objects.update(kStep);
            aimed = aimed || shooter.torsoCode == torsoCodes::aiming;
            firedAfterAiming = firedAfterAiming || (aimed && shooter.shotsFired > 0);
        }
        EXPECT_EQ(routes.requests, 0);
        const D3DXVECTOR3 d = target.position - shooter.position;
        const Outcome outcome{shooter.shotsFired, shooter.hitsLanded,   target.shotsAimedAt, target.evadedAttacks,
                              target.getHp(),     std::hypot(d.x, d.z), shooter.position,    firedAfterAiming};
        battle.units.clear();  // the commands go before their platoon
        return outcome;
    }

    static constexpr float kStep = 0.05f;
    std::unique_ptr<QZCommonLib::HeightMap> field;
    EffectNameHandle handle;
};

}  // namespace

TEST_F(FireFight, AUnitWalksIntoRangeAimsAndItsHitsTakeExactlyWhatTheDamageRuleGives) {
    const Outcome first = fight();
    EXPECT_TRUE(first.aimedAndFired);
    // It stopped within 20 per cent of its card distance.
    EXPECT_GE(first.distance, 120);
    EXPECT_LE(first.distance, 180);
    ASSERT_GT(first.shotsFired, 0);
    EXPECT_GT(first.hitsLanded, 0);
    EXPECT_EQ(first.targetHp, 1000 - 12 * first.hitsLanded);
    // Every shot counted on the target too, and a rolled miss (evaded by the
    // target) never hits.
    EXPECT_EQ(first.shotsAimedAt, first.shotsFired);
    EXPECT_GT(first.evaded, 0);
    EXPECT_LE(first.hitsLanded, first.shotsFired - first.evaded);

    const Outcome second = fight();
    EXPECT_EQ(second.shotsFired, first.shotsFired);
    EXPECT_EQ(second.evaded, first.evaded);
    EXPECT_EQ(second.hitsLanded, first.hitsLanded);
    EXPECT_EQ(second.targetHp, first.targetHp);
    EXPECT_EQ(second.shooterAt, first.shooterAt);
}

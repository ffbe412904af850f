// One unit walks into range of another on the sample field, aims and fires;
// its bullets (straight simple bullets) hit through the damage rule. Fixed
// seed, fixed step: the same fight every run.
#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/ActionBattle.h"
#include "tests/support/BoxUnitModel.h"
#include "tests/support/IdleRouteQueue.h"
#include "tests/support/SampleTerrain.h"

#include <commonlib/field/HeightMap.h>
#include <commonlib/base/Random.h>
#include <game/units/ActionCommand.h>
#include <game/units/ActionCommand_pimpl.h>
#include <game/units/IBulletFactory.h>
#include <game/units/PlatoonInfo.h>
#include <game/units/SimpleBullet.h>
#include <game/units/TorsoCodes.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace unitmodeltest;

namespace {

// Straight bullets that count what they do.
class CountingFactory : public IBulletFactory {
public:
    class Bullet : public SimpleBullet {
    public:
        Bullet(CountingFactory& owner, ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
               const D3DXVECTOR3& velocity, ICommandUnit* target)
            : SimpleBullet(shooter, weapon, start, velocity, target), owner_(owner) {}
        void setSideMode(int32_t mode) override {
            SimpleBullet::setSideMode(mode);
            owner_.misses += mode == 3;
        }
        void applyDamage(ICommandUnit* target, float blowPower, bool blast) override {
            ++owner_.hits;
            SimpleBullet::applyDamage(target, blowPower, blast);
        }

    private:
        CountingFactory& owner_;
    };

    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override {
        ++fired;
        return new Bullet(*this, shooter, weapon, start, velocity, target);
    }
    void loadSounds() override {}

    // One for the whole test program: the factory table has 64 entries.
    static CountingFactory& get() {
        static CountingFactory factory;
        return factory;
    }

    int32_t fired = 0, misses = 0, hits = 0;
};

struct Outcome {
    int32_t fired, misses, hits;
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
    }

    // The shooter charges from 350 away to its card distance of 150 and
    // fires a gun of range 300 and power 12 at a target that stands and
    // never sees it. No cards, no pilots, armour 0 and no optimal range:
    // the damage rule gives each hit the weapon's power.
    Outcome fight() {
        CountingFactory& factory = CountingFactory::get();
        factory.fired = factory.misses = factory.hits = 0;
        ActionCommand_pimpl::stateRandom().seed(1234);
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
        handle.factory = &factory;
        battle.action(shooter).moveAiType = 5;  // charge
        battle.action(shooter).range = 150;
        battle.action(target).moveAiType = 0;  // scout: stands

        bool aimed = false, firedAfterAiming = false;
        for (int tick = 0; tick < 300; ++tick) {
            battle.see(shooter, target);
            battle.tick(kStep);
            battle.objects.update(kStep);
            aimed = aimed || shooter.torsoCode == torsoCodes::aiming;
            firedAfterAiming = firedAfterAiming || (aimed && factory.fired > 0);
        }
        EXPECT_EQ(routes.requests, 0);
        const D3DXVECTOR3 d = target.position - shooter.position;
        const Outcome outcome{factory.fired,        factory.misses,  factory.hits,         shooter.shotsFired,
                              shooter.hitsLanded,   target.shotsAimedAt, target.evadedAttacks, target.getHp(),
                              std::hypot(d.x, d.z), shooter.position, firedAfterAiming};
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
    ASSERT_GT(first.fired, 0);
    EXPECT_GT(first.hits, 0);
    EXPECT_EQ(first.targetHp, 1000 - 12 * first.hits);
    // Every shot counted on both, every hit on the shooter, every rolled
    // miss evaded by the target, and a rolled miss never hits.
    EXPECT_EQ(first.shotsFired, first.fired);
    EXPECT_EQ(first.shotsAimedAt, first.fired);
    EXPECT_EQ(first.hitsLanded, first.hits);
    EXPECT_EQ(first.evaded, first.misses);
    EXPECT_LE(first.hits, first.fired - first.misses);

    const Outcome second = fight();
    EXPECT_EQ(second.fired, first.fired);
    EXPECT_EQ(second.misses, first.misses);
    EXPECT_EQ(second.hits, first.hits);
    EXPECT_EQ(second.targetHp, first.targetHp);
    EXPECT_EQ(second.shooterAt, first.shooterAt);
}

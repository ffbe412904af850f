// Two sword units charge each other on the sample field and fight it out
// under their action commands: fixed step, fixed seed, the swords' real blow
// factory and the start-up's clash factory.
#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/ActionBattle.h"
#include "tests/support/IdleRouteQueue.h"
#include "tests/support/SampleTerrain.h"

#include <commonlib/base/Random.h>
#include <commonlib/field/HeightMap.h>
#include <game/3DEffect/EffectRandom.h>
#include <game/app/SharedCursorsAndFactories.h>
#include <game/units/ActionCommand.h>
#include <game/units/ActionCommand_pimpl.h>
#include <game/units/BulletFactories.h>
#include <game/units/IBulletFactory.h>
#include <game/units/PlatoonInfo.h>
#include <game/units/TorsoCodes.h>
#include <game/units/MeleeTorsoStates.h>
#include <game/units/TsubazeriHitEffectManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <vector>

using namespace unitmodeltest;

namespace {

// One unit at the end of a tick.
struct UnitRecord {
    int32_t torsoCode, legCode, hitsLanded;
    float hp;
    bool operator==(const UnitRecord&) const = default;
};

// One tick of the duel: both units, and the objects spawned so far.
struct TickRecord {
    UnitRecord unit[2];
    int added;
    bool operator==(const TickRecord&) const = default;
};

// A state one unit's tick gave the other, and what the other's machine ran
// at its own next tick.
struct Imposition {
    IActionTorsoState* imposed;
    IActionTorsoState* adopted;
    float stateTimer;
};

struct Duel {
    std::vector<TickRecord> log;
    std::vector<Imposition> impositions;
    long clashManagers;
};

class MeleeDuel : public UnitModelTest {
protected:
    void SetUp() override {
        UnitModelTest::SetUp();
        writeBody();
        writeWeapon("TSWD.GDT", {node("B_start", {0, 0, -1}), node("B_goal", {0, 0, -6}), node("B_mid", {0, 0, -3})});
        if (IBulletFactory::at(kTsubazeriHitEffectFactory) == nullptr) createSharedCursorsAndFactories();
        WeaponSpec& sword = weapon(0, "S", "HAND_CC_S", 20, "BEAMSABER_FIRE");
        sword.cardGroup = 1;
        sword.rounds = 50;
        sword.cartridges = 1;
        sword.stiffTime = 0.5f;
        sword.power = kPower;
        sword.hitModifier = 80;
        effects[0].factory = IBulletFactory::at(kSaberTrackFactory);
        spec.weaponModel[0] = "TSWD.GDT";
        field = loadSampleBattlefield();
    }

    // The units tick in turn; a state a unit holds that its command's machine
    // does not was imposed by the other, and is noted before the command runs.
    Duel fight() {
        ActionCommand_pimpl::stateRandom().seed(19);  // a seed whose rolls lock the blades at least once
        seedEffectRandom(19);  // the effects' draws
        IdleRouteQueue routes;
        ActionBattle battle(field.get());
        PlatoonInfo platoon(&battle.game, 0, 0, 2);
        battle.game.playerPlatoon = &platoon;
        ActionUnitSpec kind;
        kind.cardGroup = 1;
        kind.forwardSpeed = 8;  // 10 a second: the dash past a miss stays near
        kind.maxRange = weapons[0].maxRange;
        CommandUnit* units[2] = {&battle.addUnit(0, -100, 300, kind), &battle.addUnit(1, -100, 240, kind)};
        units[1]->setHeading(std::numbers::pi_v<float>);  // the two face each other
        ActionCommand_pimpl* commands[2];
        for (int i = 0; i < 2; ++i) {
            CommandUnit& unit = *units[i];
            unit.setModel(build().release());
            unit.weaponState(0).spec = weapons[0];
            unit.selectWeapon(0);
            auto* command = new ActionCommand(&unit, &platoon, &battle.entryOf(unit), routes);
            unit.setCommand(command);
            commands[i] = &command->impl();
            battle.action(unit).moveAiType = 5;  // charge
            battle.action(unit).range = 10;
        }
        battle.see(*units[0], *units[1]);
        battle.see(*units[1], *units[0]);

        Duel duel;
        for (int tick = 0; tick < 600; ++tick) {
            for (int i = 0; i < 2; ++i) {
                ActionCommand_pimpl& own = *commands[i];
                IActionTorsoState* given = units[i]->torsoState();
                const bool imposed = given != own.torsoState;
                units[i]->getObjectFace().update(battle.objects, kStep);
                if (imposed) duel.impositions.push_back({given, own.torsoState, own.stateTimer});
            }
            battle.objects.update(kStep);
            TickRecord record{};
            for (int i = 0; i < 2; ++i)
                record.unit[i] = {units[i]->torsoCode, units[i]->legCode, units[i]->hitsLanded, units[i]->getHp()};
            record.added = battle.objects.added;
            duel.log.push_back(record);
        }
        EXPECT_EQ(routes.requests, 0);
        duel.clashManagers = battle.objects.addedOf<TsubazeriHitEffectManager>();
        battle.units.clear();  // the commands go before their platoon
        return duel;
    }

    static constexpr float kStep = 0.05f;
    // No cards, no pilot, armour 0, a melee row: the damage rule's power term
    // is trunc(power x 1.15) and the blow does exactly that.
    static constexpr float kPower = 40;
    static constexpr float kBlow = 46;
    std::unique_ptr<QZCommonLib::HeightMap> field;
};

}  // namespace

TEST_F(MeleeDuel, EveryLandedBlowTakesTheDamageRuleAmountAndEveryClashSpawnsItsEffect) {
    const Duel duel = fight();
    int landed[2] = {0, 0}, clashes = 0;
    TickRecord before{{{0, 0, 0, 1000}, {0, 0, 0, 1000}}, 0};
    for (const TickRecord& now : duel.log) {
        for (int i = 0; i < 2; ++i) {
            const UnitRecord& was = before.unit[i];
            const UnitRecord& is = now.unit[i];
            const int newHits = is.hitsLanded - was.hitsLanded;
            landed[i] += newHits;
            // The other's hit points fell by one blow for each blow landed on
            // it, down to 0 at most.
            const float hp = before.unit[1 - i].hp;
            EXPECT_EQ(hp - now.unit[1 - i].hp, std::min(hp, newHits * kBlow));
        }
        const bool locked = now.unit[0].torsoCode == torsoCodes::closeContest;
        if (locked && before.unit[0].torsoCode != torsoCodes::closeContest) {
            ++clashes;
            EXPECT_EQ(now.unit[1].torsoCode, torsoCodes::closeContest);
        }
        before = now;
    }
    EXPECT_GT(landed[0] + landed[1], 0);
    EXPECT_GT(clashes, 0);
    EXPECT_EQ(duel.clashManagers, clashes);

    const Duel again = fight();
    EXPECT_EQ(again.log, duel.log);
}

TEST_F(MeleeDuel, AStateTheAttackerImposesIsRunByTheDefendersCommandAtItsNextTick) {
    const Duel duel = fight();
    ASSERT_FALSE(duel.impositions.empty());
    bool clashImposed = false;
    for (const Imposition& i : duel.impositions) {
        // The clash lasts two seconds: it is still the machine's state after
        // the tick that took it up, its timer restarted by the adoption.
        if (i.imposed != &torsoStates::closeContest) continue;
        clashImposed = true;
        EXPECT_EQ(i.adopted, &torsoStates::closeContest);
        EXPECT_FLOAT_EQ(i.stateTimer, kStep);
    }
    EXPECT_TRUE(clashImposed);
}

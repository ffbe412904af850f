// Forty units in two facing rows on the sample field, each standing under
// its action command with a gun of range 300, every unit seeing the one
// across from it:
//
//   FireFight/withBullets      one logic tick of every unit and of the object
//                              list: the torso states aim and fire, the
//                              bullets fly and hit through the damage rule
//   FireFight/bulletsDisabled  the same units with the gun bound to no
//                              bullet factory: the states run, nothing flies
//
// Hit points are restored every tick, so that the fight never ends.
#include "tests/support/ActionBattle.h"
#include "tests/support/IdleRouteQueue.h"
#include "tests/support/SampleTerrain.h"
#include "tests/support/TempDir.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/maths/BoundingBox.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/units/ActionCommand.h"
#include "game/units/IBulletFactory.h"
#include "game/units/PlatoonInfo.h"
#include "game/units/SimpleBullet.h"
#include "game/units/VantorObject3D.h"
#include "tools/resgen/ModelWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kUnitsASide = 20;
constexpr float kTick = 1.0f / 30;

class StraightBulletFactory : public IBulletFactory {
public:
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override {
        return new SimpleBullet(shooter, weapon, start, velocity, target);
    }
    void loadSounds() override {}
};

// A unit model whose nodes carry no mesh, with the box the bullets strike.
class BoxedUnitModel : public VantorObject3D {
public:
    using VantorObject3D::VantorObject3D;
    const QZCommonLib::BoundingBox* boundingBox() override { return &box_; }

private:
    QZCommonLib::BoundingBox box_{-6, 6, 0, 20, -6, 6};
};

resgen::ModelNode node(const char* name, D3DXVECTOR3 position, std::vector<resgen::ModelNode> children = {}) {
    resgen::ModelNode n;
    n.name = name;
    n.position = position;
    n.children = std::move(children);
    return n;
}

// The model and its "L_" twin of the low detail level.
void writeModel(const TempDir& dir, const std::string& folder, const std::string& name, resgen::ModelNode root) {
    resgen::ModelFile file;
    file.root = std::move(root);
    for (const char* prefix : {"", "L_"}) dir.write(folder + prefix + name, resgen::writeGdt(file));
}

struct Fight {
    TempDir dir;
    std::unique_ptr<Preference> preference = std::make_unique<Preference>(dir.path().string());
    QZCommonLib::OndemandSceneCache cache;
    std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    ActionBattle battle{field.get()};
    PlatoonInfo platoon{&battle.game, 0, 0, 2 * kUnitsASide};
    IdleRouteQueue routes;  // the rows stand
    StraightBulletFactory factory;
    EffectNameHandle gunEffect;
    WeaponSpec gun{};
    VantorSpec modelSpec{};

    static Fight& instance() {
        static Fight* fight = new Fight;
        return *fight;
    }

    // The muzzle effect binds the factory or nothing.
    void bullets(bool on) { gunEffect.factory = on ? &factory : nullptr; }

    void tick() {
        for (int32_t i = 0; i < kUnitsASide; ++i) {
            CommandUnit& a = *battle.units[static_cast<size_t>(2 * i)];
            CommandUnit& b = *battle.units[static_cast<size_t>(2 * i + 1)];
            battle.see(a, b);
            battle.see(b, a);
        }
        battle.tick(kTick);
        battle.objects.update(kTick);
        for (const auto& unit : battle.units) unit->setHp(1000);
    }

private:
    Fight() {
        Application::setPreference(preference.get());
        writeModel(dir, "Resource/VT/", "BODY.GDT",
                   node("body", {0, 0, 0},
                        {node("b_main", {0, 10, 0},
                              {node("b_body_angl", {0, 2, 0},
                                    {node("arm_r", {3, 4, 0}, {node("w_grip1", {0, -3, -1})})})})}));
        writeModel(dir, "Resource/Weapon/", "GUN.GDT", node("weapon", {0, 0, 0}, {node("weapon1", {0, 0, -5})}));
        gun.name = "G";
        gun.maxRange = 300;
        gun.controlNode = "arm_r";
        gun.attackMotion = {false, 301, 369, 330, 349};
        modelSpec.name = "T";
        modelSpec.bodyModel = "BODY.GDT";
        modelSpec.weaponModel[0] = "GUN.GDT";
        modelSpec.weapons[0] = &gun;
        battle.game.playerPlatoon = &platoon;
        for (int32_t i = 0; i < kUnitsASide; ++i) {
            const float x = -400 + static_cast<float>(i) * 25;  // west of the wall band
            for (int32_t side = 0; side < 2; ++side) {
                CommandUnit& unit = battle.addUnit(side, x, side == 0 ? 300 : 50);
                unit.setHeading(side == 0 ? 0 : 3.1415927f);
                unit.setModel(new BoxedUnitModel(modelSpec, cache));
                unit.selectWeapon(0);
                WeaponState& state = unit.weaponState(0);
                state.spec.power = 12;
                state.spec.hitModifier = 80;
                state.spec.stiffTime = 0.3f;
                state.spec.muzzleEffect = &gunEffect;
                battle.action(unit).moveAiType = 0;  // scout: stands
                unit.setCommand(new ActionCommand(&unit, &platoon, &battle.entryOf(unit), routes));
            }
        }
        // Into the fight before the measure.
        bullets(true);
        for (int i = 0; i < 60; ++i) tick();
    }
};

void withBullets(benchmark::State& state) {
    Fight& fight = Fight::instance();
    fight.bullets(true);
    const int32_t before = fight.battle.units[0]->shotsFired;
    for (auto _ : state) fight.tick();
    state.counters["shotsPerTick"] = benchmark::Counter(
        static_cast<double>(fight.battle.units[0]->shotsFired - before) * 2 * kUnitsASide /
        static_cast<double>(state.iterations()));
}
BENCHMARK(withBullets)->Name("FireFight/withBullets");

void bulletsDisabled(benchmark::State& state) {
    Fight& fight = Fight::instance();
    fight.bullets(false);
    for (auto _ : state) fight.tick();
}
BENCHMARK(bulletsDisabled)->Name("FireFight/bulletsDisabled");

}  // namespace

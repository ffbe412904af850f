// The bullets' hit test and damage rule against forty battle units with box
// models on the sample field:
//
//   Bullets/findHitTarget   10,000 fixed segments through the units' area,
//                           each tested against every unit by the bullet's
//                           narrowing ray (segments per second)
//   Bullets/bruteForce      the same segments and ray tests, each unit
//                           tested with the whole segment and the nearest
//                           hit kept by distance
//   Bullets/applyDamage     one damage-rule call on a unit double
#include "tests/support/BoxUnitModel.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/ProbeBullet.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/field/HeightMap.h"
#include "game/units/AbstractBullet.h"
#include "game/units/CommandUnit.h"
#include "game/units/PlatoonInfo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr size_t kUnits = 40;
constexpr size_t kSegments = 10000;

struct Segment {
    D3DXVECTOR3 from, to;
};

// The field, the units in a block of 8 x 5 at 30 apart, and segments of 30
// (one logic step of a fast bullet) across the block, made once.
struct Range {
    std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    FakeGameInformation game;
    VantorSpec spec{};
    WeaponSpec weapon{};
    FakeCommandUnit shooter{0, &game};
    std::vector<std::unique_ptr<CommandUnit>> units;
    std::vector<Segment> segments;

    static Range& instance() {
        static Range* range = new Range;
        return *range;
    }

private:
    Range() {
        game.heightMap = field.get();
        spec.hp = 1000;
        weapon.power = 100;
        for (size_t i = 0; i < kUnits; ++i) {
            DropPoint drop;
            drop.x = static_cast<float>(i % 8) * 30;
            drop.z = static_cast<float>(i / 8) * 30;
            drop.y = field->getHeight({drop.x, 0, drop.z});
            units.push_back(std::make_unique<CommandUnit>(&game, spec, drop, 1));
            units.back()->setModel(new BoxUnitModel);
            game.addUnit(units.back().get());
        }
        std::mt19937 random(35);
        std::uniform_real_distribution<float> x(-20, 230), z(-20, 140), y(0, 30), turn(0, 6.2831853f);
        for (size_t i = 0; i < kSegments; ++i) {
            const D3DXVECTOR3 from(x(random), field->getHeight({0, 0, 0}) + y(random), z(random));
            const float a = turn(random);
            segments.push_back({from, from + D3DXVECTOR3(std::sin(a) * 30, 0, std::cos(a) * 30)});
        }
    }
};

void findHitTarget(benchmark::State& state) {
    Range& range = Range::instance();
    ProbeBullet bullet(&range.shooter, range.weapon, {0, 0, 0}, {0, 0, 0});
    size_t hits = 0;
    for (auto _ : state) {
        for (const Segment& s : range.segments) {
            bullet.segment(s.from, s.to);
            hits += bullet.findHitTarget() != nullptr;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSegments));
}
BENCHMARK(findHitTarget)->Name("Bullets/findHitTarget")->Unit(benchmark::kMillisecond);

void bruteForce(benchmark::State& state) {
    Range& range = Range::instance();
    size_t hits = 0;
    for (auto _ : state) {
        for (const Segment& s : range.segments) {
            ICommandUnit* nearest = nullptr;
            float best = 0;
            for (const auto& unit : range.units) {
                if (!unit->isActive() || unit->isInvincible()) continue;
                D3DXVECTOR3 ray = s.to - s.from;
                if (!unit->intersectRay(ray, s.from)) continue;
                const float d = D3DXVec3Length(&ray);
                if (nearest == nullptr || d < best) nearest = unit.get(), best = d;
            }
            hits += nearest != nullptr;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSegments));
}
BENCHMARK(bruteForce)->Name("Bullets/bruteForce")->Unit(benchmark::kMillisecond);

void applyDamage(benchmark::State& state) {
    FakeGameInformation game;
    FakeCommandUnit shooter(0, &game), target(1, &game);
    PlatoonInfo platoon(&game, 0, 0, 4);
    game.playerPlatoon = &platoon;
    WeaponSpec weapon{};
    weapon.power = 100;
    weapon.optimalRange = 200;
    target.position = {0, 0, -150};
    ProbeBullet bullet(&shooter, weapon, target.position, {0, 0, 0});
    for (auto _ : state) {
        target.hp = 1e9f;
        bullet.applyDamage(&target, 100, false);
    }
    benchmark::DoNotOptimize(target.hp);
}
BENCHMARK(applyDamage)->Name("Bullets/applyDamage");

}  // namespace

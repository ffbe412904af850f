// The melee weapons' glow on the sample field's device (SampleField.h), per
// presented frame. Reported: the time, and as counters the last frame's draw
// calls, GL calls and program switches.
//
//   Blades/on    ten sabre duels: twenty beam-sabre units at their strike,
//                each drawn solid and then its blades in the translucent pass
//   Blades/off   the same units and poses, the translucent pass left out
//   Blades/clashes  the ten duels with their blades and a blade clash each,
//                played once to 1.4 s (the timeline's second burst) and held:
//                every frame takes the list's snapshot and draws the clashes'
//                flashes, streaks and sparks after the blades
//   Whip/near    a heat-rod unit lashing at full reach toward a target 30
//                away: the whip updated (logic) and drawn (a link per curve
//                step)
//   Whip/far     the same toward a target 2,000 away (counter: links)
#include "support/SampleField.h"

#include "tests/support/PosedUnit.h"
#include "tests/support/SampleUnitRecords.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "commonlib/render/RenderValues.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/units/InplantedWeapon.h"
#include "game/units/TsubazeriHitEffectManager.h"
#include "game/units/UnitTable.h"
#include "tools/resgen/SampleUnits.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace QZCommonLib;
using bench::SampleField;
using bench::fieldReady;

namespace {

constexpr int kDuels = 10;

size_t kindOf(int32_t vtId) {
    const std::vector<resgen::SampleUnit>& kinds = resgen::sampleUnits();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].vtId == vtId) return i;
    return 0;
}

// The units on the field's device, made once.
struct Melee {
    OndemandSceneCache cache;
    const SampleUnitRecords specs;
    std::vector<std::unique_ptr<PosedUnit>> duellists;
    std::unique_ptr<PosedUnit> whipper;
    FakeCommandUnit target{1};

    static Melee& instance() {
        static Melee* melee = new Melee;  // lives with the field, which is never destroyed
        return *melee;
    }

private:
    Melee() {
        // Pairs face to face in two rows, their sabres (slot 1) at the strike.
        const size_t sabre = kindOf(1206);
        for (int i = 0; i < 2 * kDuels; ++i) {
            const float x = static_cast<float>(i / 2 % 5 - 2) * 30, z = static_cast<float>(i / 10) * 40 + (i % 2) * 12;
            duellists.push_back(std::make_unique<PosedUnit>(specs[sabre], cache, D3DXVECTOR3(x, 0, z), i % 2 ? 0 : 3.14159f));
            PosedUnit& unit = *duellists.back();
            unit.unit.position = unit.unit.drawnPosition = D3DXVECTOR3(x, 0, z);
            unit.model().setCurrentWeaponSlot(1);
            unit.pose(1, true, resgen::attackFrames("HAND_CC_S").fire);
        }
        const size_t rod = kindOf(1405);
        whipper = std::make_unique<PosedUnit>(specs[rod], cache, D3DXVECTOR3(0, 0, 20), 0.0f);
        whipper->model().setCurrentWeaponSlot(1);
        const resgen::SampleWeapon& weapon = resgen::sampleUnits()[rod].weapons[1];
        const int32_t fire = resgen::attackFrames(weapon.attackMotion).fire;
        whipper->pose(1, true, fire);
        whipper->unit.weaponMotionFrame = (weapon.motion + fire) * 160;
        whipper->unit.bestTarget = &target;
        whipper->model().setOwnerUnit(&whipper->unit);
    }
};

// The field's camera over the duels, as the current render camera (the
// camera-facing effects turn towards it).
void look() {
    AbstractCamera& camera = SampleField::instance().camera();
    camera.setLookAt(D3DXVECTOR3(0, 8, 30), D3DXVECTOR3(10, 50, -80), D3DXVECTOR3(0, 1, 0));
    camera.updateView();
    camera.apply();
    currentRenderCamera = &camera;
}

// A clash for each duel, the first of a pair the attacker, played to the
// peak once; null when the effect art does not load.
AutonomousObjectList* clashesAtPeak() {
    static AutonomousObjectList* clashes = [] {
        constexpr float kPeak = 1.4f, kTick = 0.01f;
        if (!PowderMagazine::getInstance()->loadAll()) return static_cast<AutonomousObjectList*>(nullptr);
        static const WeaponSpec sabre{};
        auto* list = new AutonomousObjectList(2000);  // lives with the field
        Melee& melee = Melee::instance();
        for (size_t i = 0; i + 1 < melee.duellists.size(); i += 2) {
            FakeCommandUnit& attacker = melee.duellists[i]->unit;
            FakeCommandUnit& defender = melee.duellists[i + 1]->unit;
            list->add(new TsubazeriHitEffectManager(&attacker, &defender, sabre, attacker.position,
                                                    defender.position - attacker.position));
        }
        for (float t = 0; t < kPeak - kTick / 2; t += kTick) list->update(kTick);
        return list;
    }();
    return clashes;
}

enum class Duel { kBladesOff, kBladesOn, kClashes };

void duels(benchmark::State& state, Duel duel) {
    if (!fieldReady(state)) return;
    SampleField& field = SampleField::instance();
    Melee& melee = Melee::instance();
    look();
    AutonomousObjectList* clashes = duel == Duel::kClashes ? clashesAtPeak() : nullptr;
    if (duel == Duel::kClashes && clashes == nullptr) {
        state.SkipWithError("the effect art does not load");
        return;
    }
    for (auto _ : state) {
        if (clashes != nullptr) clashes->flush();
        field.frame([&] {
            AbstractDX9Wrapper::instance()->loadIdentity();
            for (const auto& unit : melee.duellists) unit->draw();
            if (duel != Duel::kBladesOff)
                for (const auto& unit : melee.duellists) unit->drawTranslucent();
            if (clashes != nullptr) clashes->drawTranslucentAll();
        });
    }
    bench::reportFrameCounters(state, field.device());
}

void whip(benchmark::State& state, float distance) {
    if (!fieldReady(state)) return;
    SampleField& field = SampleField::instance();
    Melee& melee = Melee::instance();
    PosedUnit& unit = *melee.whipper;
    unit.unit.position = D3DXVECTOR3(0, 0, 20);
    melee.target.position = D3DXVECTOR3(0, 0, 20 - distance);
    look();
    for (auto _ : state) {
        unit.model().updateWhips(0.016f);
        field.frame([&] {
            AbstractDX9Wrapper::instance()->loadIdentity();
            unit.draw();
        });
    }
    bench::reportFrameCounters(state, field.device());
    auto* rod = dynamic_cast<InplantedWeapon*>(unit.model().getCurrentWeapon());
    state.counters["links"] = rod != nullptr && rod->whip() != nullptr ? static_cast<double>(rod->whip()->curve().size()) - 1 : 0;
}

}  // namespace

BENCHMARK_CAPTURE(duels, on, Duel::kBladesOn)->Name("Blades/on")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(duels, off, Duel::kBladesOff)->Name("Blades/off")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(duels, clashes, Duel::kClashes)
    ->Name("Blades/clashes")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(whip, near, 30.0f)->Name("Whip/near")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(whip, far, 2000.0f)->Name("Whip/far")->Unit(benchmark::kMillisecond)->UseRealTime();

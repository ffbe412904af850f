// The melee weapons' glow on the sample field's device (SampleField.h), per
// presented frame. Reported: the time, and as counters the last frame's draw
// calls, GL calls and program switches.
//
//   Blades/on    ten sabre duels: twenty beam-sabre units at their strike,
//                each drawn solid and then its blades in the translucent pass
//   Blades/off   the same units and poses, the translucent pass left out
//   Whip/near    a heat-rod unit lashing at full reach toward a target 30
//                away: the whip updated (logic) and drawn (a link per curve
//                step)
//   Whip/far     the same toward a target 2,000 away (counter: links)
#include "support/SampleField.h"

#include "tests/support/PosedUnit.h"
#include "tests/support/SampleUnitSpecs.h"

#include "commonlib/models/OndemandSceneCache.h"
#include "game/units/InplantedWeapon.h"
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
    const SampleUnitSpecs specs;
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

void look() {
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye(10, 50, -80), at(0, 8, 30), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, 4.0f / 3.0f, 1.0f, 3000.0f);
    AbstractDX9Wrapper::instance()->setViewProjection(view, projection);
}

void duels(benchmark::State& state, bool blades) {
    if (!fieldReady(state)) return;
    SampleField& field = SampleField::instance();
    Melee& melee = Melee::instance();
    look();
    for (auto _ : state) {
        field.frame([&] {
            AbstractDX9Wrapper::instance()->loadIdentity();
            for (const auto& unit : melee.duellists) unit->draw();
            if (blades)
                for (const auto& unit : melee.duellists) unit->drawTranslucent();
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

BENCHMARK_CAPTURE(duels, on, true)->Name("Blades/on")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(duels, off, false)->Name("Blades/off")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(whip, near, 30.0f)->Name("Whip/near")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(whip, far, 2000.0f)->Name("Whip/far")->Unit(benchmark::kMillisecond)->UseRealTime();

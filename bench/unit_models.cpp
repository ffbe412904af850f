// The unit model on the sample field's device (SampleField.h): 40 sample
// units drawn per presented frame, the walkers' legs and the busy units'
// upper bodies advancing a frame each time. Reported per frame: the time, and
// as counters the last frame's draw calls, GL calls and program switches.
//
//   UnitModels/posed     the units' models drawn posed through their pose
//                        face (VantorObject3D::draw: body, shield, weapon)
//   UnitModels/unposed   the same meshes (body, shield and weapon model)
//                        drawn at one key frame with no pose, the shield and
//                        weapon at their grips' rest: what posing adds
//
// And per call, on one unit firing its beam rifle while busy:
//   FireMatrix/callLocal  VantorObject3D::getFireMatrix, which poses the
//                         fire point's node chain with a pose of its own
//   FireMatrix/fullPose   the same pose evaluated for every node of the body,
//                         as posing the whole model would
#include "support/SampleField.h"

#include "tests/support/UnitLineup.h"

#include "commonlib/models/LinkedMesh.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "game/units/AttachableWeaponObject3D.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace QZCommonLib;
using bench::SampleField;

namespace {

constexpr size_t kUnits = 40;

// The lineup on the field's device, made once.
struct Lineup {
    OndemandSceneCache cache;
    std::unique_ptr<UnitLineup> units;
    int32_t step = 0;

    static Lineup& instance() {
        static Lineup* lineup = new Lineup;  // lives with the field, which is never destroyed
        return *lineup;
    }
    // Advances every unit's pose by a frame.
    void advance() {
        ++step;
        for (size_t i = 0; i < kUnits; ++i) {
            PosedUnit& unit = *units->units()[i];
            if (i % 2 == 0)
                unit.pose(2 + (step + static_cast<int32_t>(i)) % 78);
            else
                unit.pose(1, true, 301 + (step + static_cast<int32_t>(i)) % 68);
        }
    }

private:
    Lineup() : units(std::make_unique<UnitLineup>(kUnits, cache)) {}
};

// Presented frames of the lineup, each drawn by draw after the poses advance.
template <class Draw>
void lineupFrames(benchmark::State& state, Draw draw) {
    if (!SampleField::readyFor(state)) return;
    SampleField& field = SampleField::instance();
    Lineup& lineup = Lineup::instance();
    lineup.units->look();
    for (auto _ : state) {
        lineup.advance();
        field.frame([&] { lineup.units->frame(draw); });
    }
    field.reportFrameCounters(state);
}

void posedUnits(benchmark::State& state) {
    lineupFrames(state, [] {
        for (const auto& unit : Lineup::instance().units->units()) unit->draw();
    });
}

// The unit's meshes with no pose: the body at key frame 1, the shield and
// the held weapon's model at their grips' rest.
void drawUnposed(PosedUnit& unit) {
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    VantorObject3D& model = unit.model();
    auto atGrip = [&](const char* grip, IObject3D* part) {
        const LinkedMesh* node = model.getBodyRoot(false)->findNode(grip);
        if (node == nullptr || part == nullptr) return;
        D3DXMATRIX rest;
        node->getWorldMatrix(&rest, VantorObject3D::kKeysPerFrame);
        framework->pushMatrix();
        framework->multMatrix(rest);
        part->drawAtFrame(0);
        framework->popMatrix();
    };
    framework->pushMatrix();
    framework->multMatrix(unit.world());
    model.getBodyModel()->drawAtFrame(VantorObject3D::kKeysPerFrame);
    if (unit.unit.hasShield()) atGrip("s_grip1", model.getShieldModel());
    if (auto* held = dynamic_cast<AttachableWeaponObject3D*>(model.getCurrentWeapon())) atGrip("w_grip1", held->model());
    framework->popMatrix();
}

void unposedUnits(benchmark::State& state) {
    lineupFrames(state, [] {
        for (const auto& unit : Lineup::instance().units->units()) drawUnposed(*unit);
    });
}

// The second kind (a beam rifle in the hand), busy at its fire frame.
PosedUnit& firingUnit() {
    PosedUnit& unit = *Lineup::instance().units->units()[1];
    unit.model().setCurrentWeaponSlot(0);
    unit.pose(1, true, 330);
    return unit;
}

void fireMatrixCallLocal(benchmark::State& state) {
    if (!SampleField::readyFor(state)) return;
    PosedUnit& unit = firingUnit();
    D3DXMATRIX fire;
    for (auto _ : state) {
        unit.model().getFireMatrix(&fire, &unit.unit, 0, -1);
        benchmark::DoNotOptimize(fire);
    }
}

void fireMatrixFullPose(benchmark::State& state) {
    if (!SampleField::readyFor(state)) return;
    PosedUnit& unit = firingUnit();
    struct Nodes : INodeFunction {
        void visit(LinkedMesh* node) override { list.push_back(node); }
        std::vector<LinkedMesh*> list;
    } nodes;
    unit.model().getBodyRoot(false)->forEachNode(nodes);
    const WeaponSpec& weapon = *unit.model().getSpec().weapons[0];
    const int32_t fire = (weapon.motion + weapon.attackMotion.fireFrame) * VantorObject3D::kKeysPerFrame;
    D3DXMATRIX m;
    for (auto _ : state) {
        VantorObject3D::PoseContext pose(unit.model(), unit.unit.frame(nullptr), fire, &unit.unit);
        for (const LinkedMesh* node : nodes.list) benchmark::DoNotOptimize(node->getPosedWorldMatrix(&m, &pose));
    }
    state.counters["nodes"] = static_cast<double>(nodes.list.size());
}

}  // namespace

BENCHMARK(posedUnits)->Name("UnitModels/posed")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(unposedUnits)->Name("UnitModels/unposed")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fireMatrixCallLocal)->Name("FireMatrix/callLocal");
BENCHMARK(fireMatrixFullPose)->Name("FireMatrix/fullPose");

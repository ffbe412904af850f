// The whole-battle map's share of a battle frame on the sample field: the
// map's per-frame composition (the sight pass with four circles, the terrain
// picture copied into the map texture, eight unit markers) beside the same
// frame's field render from the battle's usual camera, and the two together.
// Reported per frame: the time; the composition's draw calls as a counter.
#include "support/SampleField.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/field/HeightMap.h"
#include "game/screens/AbstractSinglePlayScene.h"
#include "game/screens/WholeMap.h"
#include "game/units/SightedEnemyMemory.h"
#include "tests/support/GameDoubles.h"

#include <benchmark/benchmark.h>
#include <d3d9_layer.h>

#include <memory>

using bench::SampleField;

namespace {

// Four units a side on the field, the enemies all sighted, and the map made
// for them with its terrain picture rendered.
class MapFrame {
public:
    explicit MapFrame(SampleField& field) : field_(field) {
        QZCommonLib::createTextureFromResource(field.device(), AbstractSinglePlayScene::kHudTextureName, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, nullptr, nullptr, &hud_);
        game_.heightMap = &field.map();
        game_.sightMemory[0] = &memory_[0];
        game_.sightMemory[1] = &memory_[1];
        for (int side = 0; side < 2; ++side)
            for (int deck = 0; deck < 4; ++deck) {
                auto& u = units_[side * 4 + deck];
                u = std::make_unique<FakeCommandUnit>(side, &game_);
                u->setDeckIndex(deck);
                u->setUnitNumber(side * 10 + deck);
                u->position = u->drawnPosition = D3DXVECTOR3(-900.f + 600.f * deck, 0, side ? -600.f : 700.f);
                game_.addUnit(u.get());
            }
        for (int deck = 0; deck < 4; ++deck) memory_[1].addSighting(units_[4 + deck].get(), units_[deck].get());
        memory_[1].tick(0);
        map_ = std::make_unique<WholeMap>(hud_);
        map_->setGameInformation(&game_);
    }
    ~MapFrame() {
        map_.reset();
        QZCommonLib::releaseResource(hud_);
    }

    // The battle screen's per-frame work for the map.
    void compose() {
        map_->update(0.016f);
        map_->composeMap();
    }
    void drawField() {
        const QZCommonLib::AbstractCamera& camera = field_.camera();
        field_.map().drawAround(&camera.getFrustum(), camera.getCurrentEye(), true, true);
    }

private:
    SampleField& field_;
    IDirect3DTexture9* hud_ = nullptr;
    FakeGameInformation game_;
    SightedEnemyMemory memory_[2];
    std::unique_ptr<FakeCommandUnit> units_[8];
    std::unique_ptr<WholeMap> map_;
};

template <class Draw>
void run(benchmark::State& state, Draw draw) {
    SampleField& field = SampleField::instance();
    if (!field.ready()) {
        state.SkipWithError(field.error().c_str());
        return;
    }
    MapFrame frame(field);
    field.frame([&] { draw(frame); });  // the meshes, textures and programs built
    for (auto _ : state) field.frame([&] { draw(frame); });
    state.counters["draws"] = static_cast<double>(platform::d3d9::lastFrameCounters(field.device()).drawCalls);
}

void BM_MapComposition(benchmark::State& state) {
    run(state, [](MapFrame& f) { f.compose(); });
}
BENCHMARK(BM_MapComposition)->Name("WholeMap/composition")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FieldFrame(benchmark::State& state) {
    run(state, [](MapFrame& f) { f.drawField(); });
}
BENCHMARK(BM_FieldFrame)->Name("WholeMap/field")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FieldFrameWithMap(benchmark::State& state) {
    run(state, [](MapFrame& f) {
        f.drawField();
        f.compose();
    });
}
BENCHMARK(BM_FieldFrameWithMap)->Name("WholeMap/field+composition")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

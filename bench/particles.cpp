// Particle effects. Updates: updateParticles of each parameter kind on
// 10,000 particles (2,000 points of 5) against a plain loop that moves and
// ages the same records, in one run (particles per second). Drawing: one
// effect of 500 particles, its quads written (the snapshot's work) and drawn
// one call each as the effect draws them, against the same quads turned on
// the CPU and drawn in one call through the same pass, on the offscreen
// driver at 1024 x 768: wall time per frame and the CPU time of every thread
// (the driver's too), and the draw and GL calls of the last presented frame.
#include "bench/support/EffectBenchDevice.h"
#include "bench/support/OneCallQuads.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/ParticleParamKinds.h"
#include "tests/support/GameDoubles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 2000, kPerPoint = 5, kParticles = kPoints * kPerPoint;
constexpr float kDt = 0.016f;

std::vector<D3DXVECTOR3> grid(int n) {
    std::vector<D3DXVECTOR3> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(static_cast<float>(i % 40) * 2 - 40, 2, static_cast<float>(i / 40) * 2 - 25);
    return points;
}

template <class Param>
std::unique_ptr<Param> made(FakeCommandUnit& unit, int points, int perPoint) {
    auto param = std::make_unique<Param>();
    param->perPoint = static_cast<uint32_t>(perPoint);
    param->unit = &unit;
    param->lifeDecay = 0.5f;
    param->setLifeRange(1, 0.5f);
    param->driftSpeed = 1;
    param->driftDirection = {0, 1, 0};
    param->pickEntries = {{nullptr, 100}};
    param->initParticles(grid(points));
    return param;
}

template <class Param>
void updates(benchmark::State& state) {
    seedEffectRandom(1);
    FakeCommandUnit unit;
    std::unique_ptr<Param> param = made<Param>(unit, kPoints, kPerPoint);
    for (auto _ : state) {
        param->updateParticles(kDt);
        benchmark::DoNotOptimize(param->particles.data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(updates<BasicParticleParam>)->Name("Particles/update/Basic");
BENCHMARK(updates<DiffuseParticleParam>)->Name("Particles/update/Diffuse");
BENCHMARK(updates<GatheringParticleParam>)->Name("Particles/update/Gathering");
BENCHMARK(updates<UnitJetParticleParam>)->Name("Particles/update/UnitJet");
BENCHMARK(updates<SpiralParticleParam>)->Name("Particles/update/Spiral");
BENCHMARK(updates<HitPerUpParticleParam>)->Name("Particles/update/HitPerUp");
BENCHMARK(updates<HitPerDownParticleParam>)->Name("Particles/update/HitPerDown");

// The reference: the same records moved by drift and own motion and aged,
// reborn at life 0, with none of the delay, liveness or virtual calls.
void plainLoop(benchmark::State& state) {
    seedEffectRandom(1);
    FakeCommandUnit unit;
    std::unique_ptr<BasicParticleParam> param = made<BasicParticleParam>(unit, kPoints, kPerPoint);
    const D3DXVECTOR3 drift = param->driftDirection * param->driftSpeed;
    for (auto _ : state) {
        for (ParticleRecord& p : param->particles) {
            p.position += kDt * drift + kDt * p.speed * p.direction;
            p.life -= kDt * param->lifeDecay;
            if (p.life <= 0) {
                p.position = p.spawnOffset;
                p.life = 1;
            }
        }
        benchmark::DoNotOptimize(param->particles.data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(plainLoop)->Name("Particles/update/plainLoop");

// ---------------------------------------------------------------- drawing

constexpr int kDrawn = 500;

class Drawn {
public:
    Drawn() {
        if (!device().ready()) return;
        picture.setTexture(std::make_unique<Spot>(device().spot));
        auto* param = new BasicParticleParam;
        param->perPoint = 1;
        param->jitter = {0, 0, 0};
        param->spreadTime = 0;
        param->setLifeRange(1, 1);
        param->minSize = param->maxSize = 1.5f;
        param->pickEntries = {{&picture, 100}};
        effect = std::make_unique<ParticleEffect>(param, grid(kDrawn));
    }
    static bench::EffectBenchDevice& device() { return bench::EffectBenchDevice::get(); }

    // The device's spot as an engine texture; the device keeps its reference.
    class Spot : public QZCommonLib::Texture {
    public:
        explicit Spot(IDirect3DTexture9* texture) {
            texture->AddRef();
            adopt(texture);
        }
    };
    QZCommonLib::Material picture;
    std::unique_ptr<ParticleEffect> effect;
};

Drawn& drawn() {
    static Drawn instance;
    return instance;
}

void oneCallEach(benchmark::State& state) {
    for (auto _ : state) {
        Drawn::device().frame([&] {
            drawn().effect->onSnapshot();
            drawn().effect->drawTranslucent();
        });
    }
    Drawn::device().report(state, kDrawn);
}

// The reference: the same quads turned on the CPU and drawn in one call.
void oneCall(benchmark::State& state) {
    const BasicParticleParam& param = drawn().effect->param();
    bench::OneCallQuads quads(kDrawn);
    constexpr float kUvs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (auto _ : state) {
        Drawn::device().frame([&] {
            const D3DXMATRIX facing = bench::OneCallQuads::facing();
            for (size_t i = 0; i < param.particles.size(); ++i) {
                const ParticleRecord& p = param.particles[i];
                BillboardVertex* q = quads.place(i, facing, p.position + p.birthOrigin, p.size);
                setQuadUvs(q, kUvs);
                setQuadColour(q, billboardColour(1, 1, 1, p.life));
            }
            quads.draw(false, Drawn::device().spot);
        });
    }
    Drawn::device().report(state, kDrawn);
}

[[maybe_unused]] const bool registered = [] {
    bench::registerDeviceBenchmark("Particles/500/oneCallEach", oneCallEach);
    bench::registerDeviceBenchmark("Particles/500/oneCall", oneCall);
    return true;
}();

}  // namespace

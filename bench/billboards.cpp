// 1,000 camera-facing billboards of one set, each drawn in a call of its own
// as the set draws them, against the same 1,000 quads turned towards the
// viewer on the CPU and drawn in one call through the same alpha-blend pass,
// in one run, on the offscreen driver at 1024 x 768. Each frame builds the
// quads (the snapshot's work), draws them and presents: wall time per frame
// and the CPU time of every thread (the driver's too), and the draw calls and
// GL calls of the last presented frame from the device layer's counters. In
// the same run, one and four unit explosions (core and both fire lines, about
// a thousand billboards each, one call per billboard) drawn as the battle
// draws them: snapshot, then the translucent pass.
#include "bench/support/EffectBenchDevice.h"
#include "bench/support/OneCallQuads.h"
#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/render/RenderValues.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/CoreExplosion.h"
#include "game/3DEffect/FireLine.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/UnitExplosionResource.h"
#include "game/3DEffect/UvAnimation.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace QZCommonLib;

namespace {

constexpr int kBillboards = 1000;

// The billboards' animation over the benchmark device's spot, and a 40 x 25
// grid of billboards round the origin, 2 units apart, size 1.5.
class Field {
public:
    Field() {
        if (!device().ready()) return;
        animation.addSheet(device().spot, 1, false);
        animation.setFrames({{0, 1000, 0.5f, 1}});
        for (int i = 0; i < kBillboards; ++i) {
            BillboardParticle p;
            p.position = {static_cast<float>(i % 40) * 2 - 40, 0, static_cast<float>(i / 40) * 2 - 25};
            p.size = 1.5f;
            particles.push_back(p);
        }
    }
    static bench::EffectBenchDevice& device() { return bench::EffectBenchDevice::get(); }
    template <class Draw>
    void frame(Draw draw) {
        device().frame(draw);
    }

    UvAnimation animation;
    std::vector<BillboardParticle> particles;
};

Field& field() {
    static Field instance;
    return instance;
}

void report(benchmark::State& state) { Field::device().report(state, kBillboards); }

// As the billboard set draws: its quads built, then one call per billboard.
void oneCallEach(benchmark::State& state) {
    BasicBillboardEffect set(kBillboards);
    set.setAnimation(&field().animation);
    for (auto _ : state) {
        field().frame([&] {
            set.assignFrames(field().particles, false);
            set.draw(field().particles, {0, 0, 0}, 0, false, 1, false);
        });
    }
    report(state);
}

// The reference: the same quads turned about their centres on the CPU and
// drawn in one call.
void oneCall(benchmark::State& state) {
    bench::OneCallQuads quads(kBillboards);
    float u = 0, v = 0, s = 1, alpha = -1;
    field().animation.currentSquareCellUv(&u, &v, &s, &alpha);
    for (auto _ : state) {
        field().frame([&] {
            const D3DXMATRIX facing = bench::OneCallQuads::facing();
            for (size_t i = 0; i < field().particles.size(); ++i) {
                const BillboardParticle& p = field().particles[i];
                BillboardVertex* q = quads.place(i, facing, p.position, p.size);
                setQuadUv(q, u, v, s, s);
                setQuadColour(q, withAlpha(p.colour, alpha));
            }
            quads.draw(true, field().animation.textureOf(0));
        });
    }
    report(state);
}

// Unit explosions side by side, held burning: their frames last long enough
// that no billboard burns out, and they are advanced until every one is lit.
void unitExplosions(benchmark::State& state) {
    PowderMagazine& store = *PowderMagazine::getInstance();
    store.unitexp00Frames = store.unitexp01Frames = {{0, 1000, 0.5f, 1}};
    UnitExplosionResource& resource = *UnitExplosionResource::getInstance();
    resource.release();
    resource.setupParams();
    std::vector<std::unique_ptr<QZCommonLib::AutonomousObject>> parts;
    size_t billboards = 0;
    for (int64_t i = 0; i < state.range(0); ++i) {
        const D3DXVECTOR3 at(static_cast<float>(i) * 60 - 90, 0, 0);
        auto core = std::make_unique<CoreExplosion>(at, 80, 16);
        auto radial = std::make_unique<RadialFireLine>(at, *resource.radialParams, *resource.fireAnimation);
        auto crawl = std::make_unique<CrawlFireLine>(at, *resource.crawlParams, *resource.fireAnimation);
        billboards += core->particles().size() + radial->particles().size() + crawl->particles().size();
        parts.push_back(std::move(core));
        parts.push_back(std::move(radial));
        parts.push_back(std::move(crawl));
    }
    QZCommonLib::AutonomousObjectList scratch(4);
    for (int step = 0; step < 100; ++step)
        for (auto& part : parts) part->update(scratch, 0.01f);
    for (auto _ : state) {
        field().frame([&] {
            for (auto& part : parts) part->onSnapshot();
            for (auto& part : parts) part->drawTranslucent();
        });
    }
    Field::device().report(state, static_cast<int>(billboards));
    state.counters["billboards"] = static_cast<double>(billboards);
    parts.clear();
    resource.release();
}
[[maybe_unused]] const bool registered = [] {
    bench::registerDeviceBenchmark("Billboards/1000/oneCallEach", oneCallEach);
    bench::registerDeviceBenchmark("Billboards/1000/oneCall", oneCall);
    bench::registerDeviceBenchmark("Billboards/unitExplosions", unitExplosions)->Arg(1)->Arg(4);
    return true;
}();

}  // namespace

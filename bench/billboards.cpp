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
#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/render/RenderValues.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/BillboardPass.h"
#include "game/3DEffect/CoreExplosion.h"
#include "game/3DEffect/FireLine.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/UnitExplosionResource.h"
#include "game/3DEffect/UvAnimation.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <d3d9_layer.h>
#include <messagebox.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace QZCommonLib;

namespace {

constexpr int kBillboards = 1000;

// The framework on an offscreen window with the alpha-blend effect, the view
// depth texture, a camera over a field of billboards and their picture.
class Field {
public:
    Field() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::filesystem::create_directories("Resource/effect/fx");
        std::filesystem::copy_file(std::string(CORVANTIS_SAMPLE_DATA) + "/Resource/effect/fx/alphaBlend.fxo",
                                   "Resource/effect/fx/alphaBlend.fxo");
        platform::setMainThread();
        framework_ = std::make_unique<AbstractDX9Wrapper>("billboard benchmark", 107, 109, 0, 32771, 105);
        if (framework_->create(nullptr) != 0) {
            framework_.reset();
            return;
        }
        device = AbstractDX9Wrapper::getDevice();
        DepthBufferTexManager::getInstance()->create();
        camera_.setPerspective(70.f, 4.f / 3.f, 0.5f, 1000.f);
        camera_.setLookAt({0, 0, 0}, {0, 60, -120}, {0, 1, 0});
        camera_.updateView();
        currentRenderCamera = &camera_;
        framework_->setViewProjection(camera_.getViewMatrix(), camera_.getProjectionMatrix());
        // A round orange spot.
        device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_, nullptr);
        D3DLOCKED_RECT locked;
        texture_->LockRect(0, &locked, nullptr, 0);
        for (int y = 0; y < 64; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < 64; ++x) row[x] = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 0xFFFFC080u : 0u;
        }
        texture_->UnlockRect(0);
        animation.addSheet(texture_, 1, false);
        animation.setFrames({{0, 1000, 0.5f, 1}});
        // A 40 x 25 grid round the origin, 2 units apart, size 1.5.
        for (int i = 0; i < kBillboards; ++i) {
            BillboardParticle p;
            p.position = {static_cast<float>(i % 40) * 2 - 40, 0, static_cast<float>(i / 40) * 2 - 25};
            p.size = 1.5f;
            particles.push_back(p);
        }
    }
    ~Field() {
        if (texture_ != nullptr) texture_->Release();
        currentRenderCamera = nullptr;
        if (framework_ && framework_->getWindow()) {
            PostMessageA(framework_->getWindow(), WM_CLOSE, 0, 0);
            framework_->run();
        }
    }

    bool ready() const { return framework_ != nullptr; }

    template <class Draw>
    void frame(Draw draw) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF404040, 1.f, 0);
        device->BeginScene();
        draw();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

    IDirect3DDevice9* device = nullptr;
    UvAnimation animation;
    std::vector<BillboardParticle> particles;

private:
    TempDir dir_;
    std::unique_ptr<AbstractDX9Wrapper> framework_;
    AbstractCamera camera_;
    IDirect3DTexture9* texture_ = nullptr;
};

Field& field() {
    static Field instance;
    return instance;
}

void report(benchmark::State& state) {
    const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(field().device);
    state.counters["draw_calls"] = static_cast<double>(last.drawCalls);
    state.counters["gl_calls"] = static_cast<double>(last.glCalls);
    state.SetItemsProcessed(state.iterations() * kBillboards);
}

// As the Part has it: the set's quads built, then one call per billboard.
void oneCallEach(benchmark::State& state) {
    if (!field().ready()) {
        state.SkipWithError("no offscreen device");
        return;
    }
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
BENCHMARK(oneCallEach)
    ->Name("Billboards/1000/oneCallEach")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The reference: the same quads turned about their centres on the CPU, in
// world coordinates, and drawn in one call.
class OneCall : public AlphaBlendSetter {
public:
    void operator()(benchmark::State& state) {
        std::vector<BillboardVertex> vertices(static_cast<size_t>(kBillboards) * 4);
        const std::vector<uint16_t> indices = quadListIndices(kBillboards);
        float u = 0, v = 0, s = 1, alpha = -1;
        field().animation.currentSquareCellUv(&u, &v, &s, &alpha);
        for (auto _ : state) {
            field().frame([&] {
                const D3DXMATRIX facing = facingRotation({0, 1, 0}, towardsViewer());
                for (size_t i = 0; i < field().particles.size(); ++i) {
                    const BillboardParticle& p = field().particles[i];
                    BillboardVertex* q = &vertices[i * 4];
                    setHorizontalSquare(q, {0, 0, 0}, p.size);
                    for (int c = 0; c < 4; ++c) {
                        D3DXVECTOR3 corner(q[c].x, q[c].y, q[c].z);
                        D3DXVec3TransformCoord(&corner, &corner, &facing);
                        setVertexPosition(q[c], corner + p.position);
                    }
                    setQuadUv(q, u, v, s, s);
                    setQuadColour(q, withAlpha(p.colour, alpha));
                }
                BillboardPass pass(*this, 0, true, field().animation.textureOf(0));
                pass.setViewProjection();
                pass.draw(vertices.data(), static_cast<UINT>(vertices.size()), indices.data(), kBillboards * 2, 1);
            });
        }
        report(state);
    }
};

void oneCall(benchmark::State& state) {
    if (!field().ready()) {
        state.SkipWithError("no offscreen device");
        return;
    }
    OneCall()(state);
}
BENCHMARK(oneCall)
    ->Name("Billboards/1000/oneCall")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Unit explosions side by side, held burning: their frames last long enough
// that no billboard burns out, and they are advanced until every one is lit.
void unitExplosions(benchmark::State& state) {
    if (!field().ready()) {
        state.SkipWithError("no offscreen device");
        return;
    }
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
    const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(field().device);
    state.counters["draw_calls"] = static_cast<double>(last.drawCalls);
    state.counters["gl_calls"] = static_cast<double>(last.glCalls);
    state.counters["billboards"] = static_cast<double>(billboards);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(billboards));
    parts.clear();
    resource.release();
}
BENCHMARK(unitExplosions)
    ->Name("Billboards/unitExplosions")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

/*
 * Brings up one offscreen framework for the whole process and lends its device, camera and picture
 * to the effect benchmarks. A registered benchmark asks for the instance when it runs, and the
 * first to do so pays for the construction. If the framework cannot be created, the device and the
 * picture stay null and the benchmark is skipped with an error. The destructor undoes the set-up
 * before the members themselves go.
 */
#include "bench/support/EffectBenchDevice.h"

#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/render/RenderValues.h"

#include <messagebox.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace QZCommonLib;

namespace bench {

EffectBenchDevice& EffectBenchDevice::get() {
    static EffectBenchDevice instance;
    return instance;
}

EffectBenchDevice::EffectBenchDevice() {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::create_directories("Resource/effect/fx");
    // The target is a relative path, and copy_file throws if the file already exists, so the
    // current folder must not hold one yet.
    std::filesystem::copy_file(std::string(CORVANTIS_SAMPLE_DATA) + "/Resource/effect/fx/alphaBlend.fxo",
                               "Resource/effect/fx/alphaBlend.fxo");
    platform::setMainThread();
    framework_ = std::make_unique<AbstractDX9Wrapper>("effect benchmark", 107, 109, 0, 32771, 105);
    if (framework_->create(nullptr) != 0) {
        // An empty framework_ is what ready() reports as failure.
        framework_.reset();
        return;
    }
    device = AbstractDX9Wrapper::getDevice();
    DepthBufferTexManager::getInstance()->create();
    camera_.setPerspective(70.f, 4.f / 3.f, 0.5f, 1000.f);
    camera_.setLookAt({0, 0, 0}, {0, 60, -120}, {0, 1, 0});
    camera_.updateView();
    // This global points into the instance, so the destructor clears it.
    currentRenderCamera = &camera_;
    framework_->setViewProjection(camera_.getViewMatrix(), camera_.getProjectionMatrix());
    device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &spot, nullptr);
    D3DLOCKED_RECT locked;
    spot->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < 64; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        // A disc of radius 30 about (32, 32), since 900 is 30 squared: (32, 3) gives 841 and is
        // coloured, (32, 2) gives 900 and stays transparent.
        for (int x = 0; x < 64; ++x) row[x] = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 0xFFFFC080u : 0u;
    }
    spot->UnlockRect(0);
}

EffectBenchDevice::~EffectBenchDevice() {
    if (spot != nullptr) spot->Release();
    currentRenderCamera = nullptr;
    if (framework_ && framework_->getWindow()) {
        // Posted rather than sent, so the message waits in the queue for run().
        PostMessageA(framework_->getWindow(), WM_CLOSE, 0, 0);
        framework_->run();
    }
}

void EffectBenchDevice::report(benchmark::State& state, int items) const {
    // These are the counts of one frame, not an average over the run.
    const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(device);
    state.counters["draw_calls"] = static_cast<double>(last.drawCalls);
    state.counters["gl_calls"] = static_cast<double>(last.glCalls);
    state.SetItemsProcessed(state.iterations() * items);
}

benchmark::internal::Benchmark* registerDeviceBenchmark(const char* name, void (*run)(benchmark::State&)) {
    return benchmark::RegisterBenchmark(name,
                                        [run](benchmark::State& state) {
                                            // Checked when the benchmark runs, so registering
                                            // alone creates no window.
                                            if (!EffectBenchDevice::get().ready()) {
                                                state.SkipWithError("no offscreen device");
                                                return;
                                            }
                                            run(state);
                                        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
}

}  // namespace bench

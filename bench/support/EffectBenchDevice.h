// The offscreen framework of the effect benchmarks at 1024 x 768: the
// alpha-blend effect (copied from the sample data into a scratch folder),
// the view-depth texture, a camera high over the origin as the current
// render camera, and a round orange spot as the effects' picture. One per
// process (the framework is made once).
#pragma once

#include "commonlib/framework/AbstractCamera.h"
#include "tests/support/TempDir.h"

#include <d3d9.h>
#include <d3d9_layer.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace QZCommonLib {
class AbstractDX9Wrapper;
}

namespace bench {

class EffectBenchDevice {
public:
    static EffectBenchDevice& get();
    ~EffectBenchDevice();

    bool ready() const { return framework_ != nullptr; }
    // Clears, runs draw inside a scene and presents.
    template <class Draw>
    void frame(Draw draw) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF404040, 1.f, 0);
        device->BeginScene();
        draw();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // The draw and GL calls of the last presented frame as counters, and
    // items per iteration.
    void report(benchmark::State& state, int items) const;

    IDirect3DDevice9* device = nullptr;
    IDirect3DTexture9* spot = nullptr;

private:
    EffectBenchDevice();

    TempDir dir_;
    std::unique_ptr<QZCommonLib::AbstractDX9Wrapper> framework_;
    QZCommonLib::AbstractCamera camera_;
};

// Registers run as a benchmark of frames on the device, skipped when the
// device is not ready: wall time in milliseconds and the CPU time of every
// thread of the process (the driver's too). The registration, for arguments.
benchmark::internal::Benchmark* registerDeviceBenchmark(const char* name, void (*run)(benchmark::State&));

}  // namespace bench

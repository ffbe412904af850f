// The sample battlefield as the battle screen draws it, for the whole-frame
// benchmarks: the framework's window and device over the whole sample data
// set (laid out by resgen's generators in a scratch folder, which is the
// working directory while the field lives), the view-depth texture as the
// program makes it at start-up, the field loaded from the set and
// the battle's usual camera (high over the south edge of the open ground,
// looking north across it).
//
// One per process: the model loaders are set up once a process, so a second
// framework could not load the map objects again. The recording child of a
// glretrace reference reuses its parent's data set (an environment variable
// names the folder), so the set is written once a run.
#pragma once

#include "commonlib/framework/AbstractCamera.h"

#include <benchmark/benchmark.h>
#include <d3d9.h>

#include <filesystem>
#include <memory>
#include <string>

namespace benchmark {
class State;
}
namespace QZCommonLib {
class AbstractDX9Wrapper;
class HeightMap;
}  // namespace QZCommonLib

namespace bench {

class SampleField {
public:
    // The process's field, made at the first call (seconds: the data set is
    // written and the framework created). Check ready() before use.
    static SampleField& instance();

    // False when the data set, the device or the field could not be made;
    // error() says which.
    bool ready() const { return map_ != nullptr; }
    const std::string& error() const { return error_; }

    QZCommonLib::HeightMap& map() { return *map_; }
    IDirect3DDevice9* device() const { return device_; }
    // Applied: the framework and the device hold its view and projection.
    QZCommonLib::AbstractCamera& camera() { return camera_; }

    // One presented frame: clear, draw() inside BeginScene and EndScene,
    // Present.
    template <class Draw>
    void frame(Draw draw) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF406080, 1.0f, 0);
        device_->BeginScene();
        draw();
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }

private:
    SampleField();
    ~SampleField();

    std::string error_;
    std::unique_ptr<QZCommonLib::AbstractDX9Wrapper> framework_;
    IDirect3DDevice9* device_ = nullptr;
    std::unique_ptr<QZCommonLib::HeightMap> map_;
    QZCommonLib::AbstractCamera camera_;
};

// The whole sample data set laid out by resgen's generators in a scratch
// folder, written at the first call of the run (the recording children of a
// glretrace reference reuse their parent's); empty, with the reason in
// error, when it cannot be written. For the benchmarks that start the
// program itself over the set in place of SampleField's framework.
const std::filesystem::path& sampleDataFolder(std::string& error);

// Whether the process's field is ready; when it is not, the benchmark is
// skipped with the field's error.
bool fieldReady(benchmark::State& state);
// The last presented frame's draw calls, GL calls and program switches as
// the benchmark's counters.
void reportFrameCounters(benchmark::State& state, IDirect3DDevice9* device);

}  // namespace bench

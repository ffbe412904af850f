// A whole frame of the 3D battle scene through the scene renderer at
// 1024 x 768: the sample battlefield with its map objects and roads drawn
// into the view-depth texture, then under the light and fog, with sky and
// clouds, into the scene target and composited to the back buffer, then
// presented; the clouds and the weather advance a sixtieth of a second a
// frame. Seen from the battle's usual camera. Reported per frame: the time
// (wall clock, since the driver draws on threads of its own), and as
// counters the last frame's draw calls, GL calls, program switches, triangles
// and the bytes of the textures it sampled.
//
// The variants, side by side in the same run:
//   Renderer/plain        shadows off (mode 2), no depth of field, no
//                         weather, the flat water quad
//   Renderer/shadows      shadow mode 0: the light-space shadow map and the
//                         projected shadow texture
//   Renderer/shadow-view  shadow mode 1: the same, with the map shown
//   Renderer/dof          plain with depth of field
//   Renderer/rain         plain with rain at full intensity
//   Renderer/snow         plain with snow at full intensity
//   Renderer/water        plain with the rippling, reflecting water surface
//                         in place of the flat quad
// Each beside Renderer/<variant>/fresh, its frames in fresh processes, and
// its reference Renderer/<variant>/glretrace, the same frames recorded with
// apitrace and replayed with glretrace, timed alike: the driver's own cost;
// the difference is ours. Renderer/<variant>/glretrace-loop is the last
// frame looped by glretrace. The CPU time is that of every thread of the
// process. The bench target runs this under Xvfb, so that the frames and the
// replay present the same way.
#include "support/GlretraceReference.h"
#include "support/SampleField.h"

#include "commonlib/3Denv/Draw3DEnvironment.h"
#include "commonlib/3Denv/WaterPlane2.h"

#include <benchmark/benchmark.h>
#include <d3d9_layer.h>

#include <memory>
#include <string>

using namespace QZCommonLib;
using bench::SampleField;

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFullIntensity = 100;

struct Variant {
    const char* name;
    int shadowMode;  // 0 on, 1 on with the map shown, 2 off
    bool depthOfField;
    int weather;  // 0 none, 1 rain, 3 snow
    bool water;   // the reflecting surface, else the flat quad
};

constexpr Variant kVariants[] = {
    {"plain", 2, false, 0, false},
    {"shadows", 0, false, 0, false},
    {"shadow-view", 1, false, 0, false},
    {"dof", 2, true, 0, false},
    {"rain", 2, false, 1, false},
    {"snow", 2, false, 3, false},
    {"water", 2, false, 0, true},
};

// Frames of one variant, each with its own environment (the passes it needs
// and no other), and the counters of the last one.
void runFrames(benchmark::State& state, const Variant& variant) {
    SampleField& field = SampleField::instance();
    if (!field.ready()) {
        state.SkipWithError(field.error().c_str());
        return;
    }
    AbstractCamera& camera = field.camera();
    Draw3DEnvironment::setWaterSurfaceMaker([]() -> std::unique_ptr<AbstractWater> {
        return std::make_unique<WaterPlane2>();
    });
    Draw3DEnvironment environment(&camera, nullptr, &field.map(), nullptr,
                                  {!variant.water, variant.shadowMode <= 1, true});
    if (variant.depthOfField) environment.setDepthOfField(true);
    if (variant.weather != 0) environment.setWeather(variant.weather, kFullIntensity);
    auto frame = [&] {
        environment.update(kFrameSeconds);
        environment.render(&camera, variant.shadowMode);
    };
    // Untimed: the first frame builds the programs, the targets and the
    // meshes; the second is the first to start from the state a frame leaves,
    // for which the driver compiles shader variants of its own.
    for (int warmUp = 0; warmUp < 2; ++warmUp) field.frame(frame);
    for (auto _ : state) field.frame(frame);
    const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(field.device());
    state.counters["draws"] = static_cast<double>(last.drawCalls);
    state.counters["gl_calls"] = static_cast<double>(last.glCalls);
    state.counters["program_switches"] = static_cast<double>(last.programSwitches);
    state.counters["triangles"] = static_cast<double>(last.triangles);
    state.counters["texture_bytes"] = static_cast<double>(last.textureBytes);
}

[[maybe_unused]] const bool registered = [] {
    for (const Variant& variant : kVariants)
        bench::registerFrameBenchmark(std::string("Renderer/") + variant.name,
                                      [&variant](benchmark::State& state) { runFrames(state, variant); });
    return true;
}();

}  // namespace

// Drawing the sample battlefield from the battle's usual camera (high over
// the south edge of the open ground, looking north across it) through the
// device layer: the spiral choice of blocks, their
// textures, the roads and the map objects. Reported per frame: the time, and
// as counters the draw calls, the GL calls and the ground's triangles.
//
// References in the same run:
//   TerrainDraw/reference  the same blocks' surfaces alone, one material, no
//                          choice of blocks, roads or objects: the bare cost
//                          of the ground's triangles.
//   TerrainDraw/fresh      the field's frames in fresh processes, and
//                          beside them
//   TerrainDraw/glretrace  the same frames recorded with apitrace and
//                          replayed with glretrace, timed alike: the
//                          driver's own cost; the difference is ours.
//   TerrainDraw/glretrace-loop  the last of them looped by glretrace.
// The CPU time is that of every thread of the process (the driver's too).
// The bench target runs this under Xvfb, so that the frames and the replay
// present the same way (the replay needs an X display).
#include "support/GlretraceReference.h"
#include "support/SampleField.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/field/QuadrantDrawResources.h"
#include "commonlib/field/QuadrantMesh.h"

#include <benchmark/benchmark.h>
#include <d3d9_layer.h>

#include <memory>
#include <vector>

using namespace QZCommonLib;
using bench::SampleField;

namespace {

void report(benchmark::State& state, SampleField& field, std::size_t blocks) {
    const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(field.device());
    const int v = field.map().cellsPerBlockSide() + 1;
    state.counters["draws"] = static_cast<double>(last.drawCalls);
    state.counters["gl_calls"] = static_cast<double>(last.glCalls);
    state.counters["ground_triangles"] = static_cast<double>(blocks) * (2.0 * v * v - 6.0);
}

void BM_TerrainDraw(benchmark::State& state) {
    SampleField& field = SampleField::instance();
    if (!field.ready()) {
        state.SkipWithError(field.error().c_str());
        return;
    }
    const AbstractCamera& camera = field.camera();
    auto draw = [&] { field.map().drawAround(&camera.getFrustum(), camera.getCurrentEye(), true, true); };
    field.frame(draw);  // builds the meshes, textures and programs
    for (auto _ : state) field.frame(draw);
    report(state, field, field.map().gatheredBlocks().size());
}
BENCHMARK(BM_TerrainDraw)
    ->Name("TerrainDraw/field")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
[[maybe_unused]] const bool replayRegistered = bench::registerGlretraceReference("TerrainDraw", BM_TerrainDraw);

void BM_TerrainDrawReference(benchmark::State& state) {
    SampleField& field = SampleField::instance();
    if (!field.ready()) {
        state.SkipWithError(field.error().c_str());
        return;
    }
    HeightMap& map = field.map();
    map.drawAround(&field.camera().getFrustum(), field.camera().getCurrentEye(), false, false);  // the same blocks
    const std::vector<HeightMap::HeightQuadrant*> blocks = map.gatheredBlocks();
    QuadrantDrawResources resources(map.cellsPerBlockSide() + 1);
    std::vector<std::unique_ptr<QuadrantMesh>> meshes;
    std::vector<std::uint8_t> unshadowed(static_cast<std::size_t>(map.verticesPerSide()) * map.verticesPerSide(), 0);
    std::vector<D3DXVECTOR3> positions, normals;
    for (int j = 0; j < map.verticesPerSide(); ++j) {
        for (int i = 0; i < map.verticesPerSide(); ++i) {
            positions.push_back(map.vertex(i, j));
            normals.push_back(map.vertexNormal(i, j));
        }
    }
    for (const HeightMap::HeightQuadrant* block : blocks) {
        const int m = map.cellsPerBlockSide();
        const std::size_t at = static_cast<std::size_t>(block->blockZ() * m * map.verticesPerSide() + block->blockX() * m);
        meshes.push_back(std::make_unique<QuadrantMesh>(resources));
        meshes.back()->fill({&positions[at], &normals[at], &unshadowed[at], map.verticesPerSide(), 0xFFFFFFFF}, 0, 0);
    }
    auto draw = [&] {
        resources.groundMaterial().apply(D3DTOP_MODULATE);
        for (const auto& mesh : meshes) mesh->drawSurface();
    };
    field.frame(draw);
    for (auto _ : state) field.frame(draw);
    report(state, field, blocks.size());
}
BENCHMARK(BM_TerrainDrawReference)
    ->Name("TerrainDraw/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

// Drawing the sample battlefield from the battle's usual camera (high over
// the south edge of the open ground, looking north across it) through the
// device layer on the offscreen driver: the spiral choice of blocks, their
// textures, the roads and the map objects. Reported per frame: the time, and
// as counters the draw calls, the GL calls and the ground's triangles.
//
// References in the same run:
//   TerrainDraw/reference  the same blocks' surfaces alone, one material, no
//                          choice of blocks, roads or objects: the bare cost
//                          of the ground's triangles.
//   TerrainDraw/glretrace  the field's frames recorded with apitrace and
//                          replayed with glretrace: the driver's own cost;
//                          the difference to TerrainDraw/field is ours.
// The bench target runs this under Xvfb, so that the frames and the replay
// present the same way (the replay needs an X display).
#include "../tests/commonlib/SampleBattlefieldFiles.h"
#include "support/GlretraceReference.h"

#include "commonlib/AbstractDX9Wrapper.h"
#include "commonlib/AutoTermination.h"
#include "commonlib/FieldFile.h"
#include "commonlib/HeightMap.h"
#include "commonlib/PackFileSystem.h"
#include "commonlib/QuadrantDrawResources.h"
#include "commonlib/QuadrantMesh.h"
#include "commonlib/ViewFrustum.h"

#include <benchmark/benchmark.h>
#include <d3d9_layer.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace QZCommonLib;

namespace {

// The framework's device with the sample data laid out in a folder of its
// own, and the battlefield loaded from it.
class Battlefield {
public:
    Battlefield() {
        bench::chooseVideoDriver();
        std::string pattern = (std::filesystem::temp_directory_path() / "corvantis-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        writeSampleBattlefieldFiles(folder_);
        PackFileSystem::instance().mount("Resource");
        framework_ = std::make_unique<AbstractDX9Wrapper>("TerrainBench", 107, 109, 0, 32771, 105);
        if (framework_->create(nullptr) != 0) return;
        device_ = AbstractDX9Wrapper::getDevice();
        map_ = loadFieldFile("Resource\\Benchmark\\MapData1.map");

        const D3DXVECTOR3 eye(0.0f, 450.0f, -900.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
        eye_ = eye;
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(60.0f), 4.0f / 3.0f, 1.0f, 4000.0f);
        device_->SetTransform(D3DTS_VIEW, &view);
        device_->SetTransform(D3DTS_PROJECTION, &projection);
        extractFrustumPlanes(&frustum_, projection, view);
    }
    ~Battlefield() {
        map_.reset();
        if (device_ != nullptr) {
            device_->SetStreamSource(0, nullptr, 0, 0);
            device_->SetIndices(nullptr);
            device_->SetTexture(0, nullptr);
        }
        autoTerminationSweep();
        framework_.reset();
        PackFileSystem::instance().unmountAll();
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    bool ready() const { return map_ != nullptr; }
    HeightMap& map() { return *map_; }
    IDirect3DDevice9* device() const { return device_; }
    const ViewFrustum& frustum() const { return frustum_; }
    const D3DXVECTOR3& eye() const { return eye_; }

    template <class Draw>
    void frame(Draw draw) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF406080, 1.0f, 0);
        device_->BeginScene();
        draw();
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }

private:
    std::filesystem::path folder_, previous_;
    std::unique_ptr<AbstractDX9Wrapper> framework_;
    IDirect3DDevice9* device_ = nullptr;
    std::unique_ptr<HeightMap> map_;
    ViewFrustum frustum_;
    D3DXVECTOR3 eye_;
};

void report(benchmark::State& state, Battlefield& field, std::size_t blocks) {
    const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(field.device());
    const int v = field.map().cellsPerBlockSide() + 1;
    state.counters["draws"] = static_cast<double>(last.drawCalls);
    state.counters["gl_calls"] = static_cast<double>(last.glCalls);
    state.counters["ground_triangles"] = static_cast<double>(blocks) * (2.0 * v * v - 6.0);
}

// One for the run: the model loaders are set up once a process, so a second
// framework could not load the map objects again.
Battlefield& battlefield() {
    static Battlefield* field = new Battlefield;
    return *field;
}

void BM_TerrainDraw(benchmark::State& state) {
    Battlefield& field = battlefield();
    if (!field.ready()) {
        state.SkipWithError("no device or no battlefield");
        return;
    }
    auto draw = [&] { field.map().drawAround(&field.frustum(), field.eye(), true, true); };
    field.frame(draw);  // builds the meshes, textures and programs
    for (auto _ : state) field.frame(draw);
    report(state, field, field.map().gatheredBlocks().size());
}
BENCHMARK(BM_TerrainDraw)->Name("TerrainDraw/field")->Unit(benchmark::kMillisecond);
[[maybe_unused]] const bool replayRegistered = bench::registerGlretraceReference("TerrainDraw", BM_TerrainDraw);

void BM_TerrainDrawReference(benchmark::State& state) {
    Battlefield& field = battlefield();
    if (!field.ready()) {
        state.SkipWithError("no device or no battlefield");
        return;
    }
    HeightMap& map = field.map();
    map.drawAround(&field.frustum(), field.eye(), false, false);  // the same blocks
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
    field.device()->SetStreamSource(0, nullptr, 0, 0);
    field.device()->SetIndices(nullptr);
}
BENCHMARK(BM_TerrainDrawReference)->Name("TerrainDraw/reference")->Unit(benchmark::kMillisecond);

}  // namespace

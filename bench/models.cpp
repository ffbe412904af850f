// Model loading and drawing.
//
//   Models/load           a 20,000-triangle binary model read into an Object3D
//   Models/readBytes      reference: the same file's bytes read into memory
//   Models/drawPosed      500 test figures a frame, each posed at its own key
//                         frame (one draw call per mesh of each figure)
//   Models/drawStatic     reference: the same triangles pre-placed in one
//                         static buffer, drawn in one call
// Per frame: CPU time and, as a counter, the draw calls.
#include <commonlib/framework/AbstractDX9Wrapper.h>
#include <commonlib/resources/ArcStream.h>
#include <commonlib/models/IPoseControle.h>
#include <commonlib/models/Object3D.h>
#include <tools/resgen/Modeller.h>
#include <tools/resgen/SampleModels.h>

#include <d3d9.h>
#include <messagebox.h>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace QZCommonLib;

namespace {

// Times two things about a model file: reading it from disk and drawing it. The loading half
// writes one large lathed model and reads it back in each iteration, once as an Object3D and once
// as raw bytes. The drawing half shares one lazily built Field, which owns the window, device,
// figure and static buffer. drawFrames passes a rising tick to one of its two draw methods, and
// both run between begin() and end(), so clearing and presenting cost the same in each.
constexpr int kInstances = 500;
constexpr int kColumns = 25;
constexpr const char* kBigModel = "bench-big.gdt";
constexpr const char* kFigure = "bench-figure.gdt";

// A lathed solid of 100 rings of 100 segments: 20,000 triangles.
void writeBigModel() {
    // 101 profile points enclose 100 rings, and each ring has 100 quads of two triangles: 100 *
    // 100 * 2 = 20,000. The radius steps through 1.0 to 2.8 as i % 7 runs from 0 to 6.
    std::vector<std::pair<float, float>> profile;
    for (int i = 0; i <= 100; ++i) profile.push_back({1.0f + 0.3f * static_cast<float>(i % 7), 0.1f * i});
    resgen::MeshBuilder mesh;
    mesh.lathe(profile, 100, false);
    resgen::ModelFile model;
    model.materials.resize(1);
    model.root.name = "big";
    model.root.mesh = mesh.take();
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before a caller opens it.
    std::ofstream(kBigModel, std::ios::binary) << resgen::writeGdt(model);
}

void load(benchmark::State& state) {
    // Written before the timed loop, and by both loading benchmarks, so that either can be run
    // alone.
    writeBigModel();
    for (auto _ : state) {
        // The model is built and destroyed within the iteration, so the time includes freeing it.
        Object3D model(kBigModel);
        benchmark::DoNotOptimize(model.root());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(kBigModel)));
}
BENCHMARK(load)->Name("Models/load")->Unit(benchmark::kMillisecond);

void readBytes(benchmark::State& state) {
    writeBigModel();
    for (auto _ : state) {
        iweakstream in(kBigModel, std::ios::in | std::ios::binary);
        // The buffer is allocated afresh in each iteration, so its allocation and zero filling are
        // part of the reference time.
        std::vector<char> bytes(in.size());
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(kBigModel)));
}
BENCHMARK(readBytes)->Name("Models/readBytes")->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- drawing

class WalkPose : public IPoseControle {
public:
    // Gives the same key frame whichever mesh asks, so a single write to frame_ poses the whole
    // figure.
    int32_t frame(const LinkedMesh*) override { return frame_; }
    const D3DXMATRIX* localMatrix(const LinkedMesh*) override { return nullptr; }
    const D3DXMATRIX* parentMatrix(const LinkedMesh*) override { return nullptr; }
    int32_t frame_ = 0;
};

// The framework on an offscreen window, a lit camera above a field of
// figures.
class Field {
public:
    Field() {
        // The final 0 keeps a value already in the environment, so another driver can be chosen
        // from outside. It has to be set before the window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::setMainThread();
        framework_ = std::make_unique<AbstractDX9Wrapper>("models benchmark", 107, 109, 0, 32771, 105);
        // Leaving here keeps figure_ null, which is how ready() reports that there is no device.
        if (framework_->create(nullptr) != 0) return;
        device_ = AbstractDX9Wrapper::getDevice();
        D3DXMATRIX projection, view;
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 4.0f / 3.0f, 0.5f, 500.0f);
        const D3DXVECTOR3 eye(0, 30, -45), at(0, 0, 0), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        framework_->setViewProjection(view, projection);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 1};
        light.Direction = {0.3f, -1.0f, 0.5f};
        device_->SetLight(0, &light);
        device_->LightEnable(0, TRUE);
        // The file must be complete before the next two steps, since the figure and the static
        // buffer are each loaded from it.
        std::ofstream(kFigure, std::ios::binary) << resgen::writeGdt(resgen::testFigure());
        figure_ = std::make_unique<Object3D>(kFigure);
        makeStaticBuffer();
    }

    ~Field() {
        // The buffer and the figure are let go here because framework_, as a member, is destroyed
        // only after this body ends.
        if (static_) static_->Release();
        figure_.reset();
        if (framework_->getWindow()) {
            // PostMessageA returns without waiting, so the close request is queued before run() is
            // entered.
            PostMessageA(framework_->getWindow(), WM_CLOSE, 0, 0);
            framework_->run();
        }
    }

    bool ready() const { return figure_ != nullptr; }

    // Lays the figures out in 20 rows of 25, two units apart and roughly centred on the origin.
    // Figure 0 stands at (-24, 0, -20) and figure 499 at (24, 0, 18). Both drawing paths use it,
    // so their figures stand in the same places.
    static D3DXVECTOR3 place(int i) {
        return {2.0f * static_cast<float>(i % kColumns - kColumns / 2), 0.0f,
                2.0f * static_cast<float>(i / kColumns - kInstances / kColumns / 2)};
    }

    // One frame of posed figures; returns the draw calls made.
    int drawPosed(int tick) {
        begin();
        WalkPose pose;
        for (int i = 0; i < kInstances; ++i) {
            // Each figure is 320 ahead of the one before, or two ticks of 160: figure 1 at tick 0
            // and figure 0 at tick 2 are both at 320. The remainder keeps the frame below
            // kWalkLength.
            pose.frame_ = static_cast<int32_t>((tick * 160 + i * 320) % resgen::kWalkLength);
            const D3DXVECTOR3 at = place(i);
            // Starts each figure from identity, so its translation does not add to the previous
            // figure's.
            framework_->loadIdentity();
            framework_->translate(at.x, at.y, at.z);
            figure_->drawPosed(&pose);
        }
        end();
        // Worked out from the mesh count taken in makeStaticBuffer(), not counted at the device.
        return kInstances * meshesPerFigure_;
    }

    // The unused parameter gives this the same signature as drawPosed, as the template argument of
    // drawFrames requires.
    int drawStatic(int) {
        begin();
        figure_->applyMaterial(0);
        // The vertices already hold their final positions, so the world matrix must be identity.
        framework_->loadIdentity();
        framework_->applyWorldMatrix();
        device_->SetStreamSource(0, static_, 0, sizeof(MeshVertex));
        device_->SetFVF(Mesh::kFvf);
        device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, staticTriangles_);
        end();
        return 1;
    }

private:
    void begin() {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(32, 48, 64), 1.f, 0);
        device_->BeginScene();
    }
    void end() {
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }

    // Every figure at its rest pose, placed, in one buffer.
    void makeStaticBuffer() {
        Object3D flat(kFigure);
        // Collapsed first, because the loop below visits only the direct children of the root.
        flat.collapse();
        std::vector<MeshVertex> one;
        for (const auto& child : flat.root()->children()) {
            const auto& v = child->mesh()->vertices();
            one.insert(one.end(), v.begin(), v.end());
            ++meshesPerFigure_;
        }
        std::vector<MeshVertex> all;
        for (int i = 0; i < kInstances; ++i)
            for (MeshVertex v : one) {
                // v is a copy, so the vertices in one stay unplaced for the next figure.
                v.position += place(i);
                all.push_back(v);
            }
        // The vertices form an unindexed list, three to a triangle.
        staticTriangles_ = static_cast<UINT>(all.size() / 3);
        const UINT length = static_cast<UINT>(all.size() * sizeof(MeshVertex));
        device_->CreateVertexBuffer(length, D3DUSAGE_WRITEONLY, Mesh::kFvf, D3DPOOL_MANAGED, &static_, nullptr);
        void* bytes = nullptr;
        static_->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, all.data(), length);
        static_->Unlock();
    }

    std::unique_ptr<AbstractDX9Wrapper> framework_;
    IDirect3DDevice9* device_ = nullptr;
    std::unique_ptr<Object3D> figure_;
    IDirect3DVertexBuffer9* static_ = nullptr;
    UINT staticTriangles_ = 0;
    int meshesPerFigure_ = 0;
};

// Built on first use, so running only the loading benchmarks opens no window; later calls share
// the same instance.
Field& field() {
    static Field instance;
    return instance;
}

template <int (Field::*Draw)(int)>
void drawFrames(benchmark::State& state) {
    // This first call also builds the Field, keeping its setup out of the timed loop.
    if (!field().ready()) {
        state.SkipWithError("no device");
        return;
    }
    int tick = 0, draws = 0;
    // tick restarts at 0 in each run, and draws keeps the count of the last frame.
    for (auto _ : state) draws = (field().*Draw)(tick++);
    state.counters["draws"] = draws;
}

void drawPosed(benchmark::State& state) {
    drawFrames<&Field::drawPosed>(state);
}
// Wall time sets the iteration count, and CPU time covers every thread of the process, including
// any the driver uses.
BENCHMARK(drawPosed)->Name("Models/drawPosed")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void drawStatic(benchmark::State& state) {
    drawFrames<&Field::drawStatic>(state);
}
BENCHMARK(drawStatic)->Name("Models/drawStatic")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

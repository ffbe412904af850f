// Whole frames through the Direct3D layer: 2,000 lit, textured draws of small
// meshes with state changes between them (textures, materials, buffers,
// world transforms, blending, fog, culling), presented to the window.
// Reported per frame: the time, and as counters the GL calls per draw, the
// program switches and builds.
//
// References in the same run:
//   Frame/reference  the same frames with state shadowing and the program
//                    cache off: what the layer's bookkeeping saves.
//   Frame/fresh      the shadowed frames in fresh processes, and beside them
//   Frame/glretrace  the same frames recorded with apitrace and replayed
//                    with glretrace, timed alike: the driver's own cost of
//                    those GL calls; the difference is the layer's.
//   Frame/glretrace-loop  the last of them looped by glretrace: the driver's
//                    cost of one frame with nothing left to set up.
// The CPU time is that of every thread of the process (the driver's too).
// The bench target runs this under Xvfb, so that the frames and the replay
// present the same way (the replay needs an X display).
#include <d3d9.h>
#include <d3d9_layer.h>
#include <d3dx9math.h>

#include "support/GlretraceReference.h"
#include "tests/support/WindowedDevice.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int kDraws = 2000;
constexpr int kMeshes = 8;
constexpr int kTextures = 8;
constexpr int kMaterials = 4;

struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// A box of 24 vertices and 36 indices, squashed differently per mesh.
void boxMesh(int variant, std::vector<Vertex>& vertices, std::vector<WORD>& indices) {
    const float sx = 0.6f + 0.1f * variant, sy = 1.0f - 0.05f * variant, sz = 0.8f;
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : faces) {
        // Two axes across the face.
        const float a[3] = {n[1] != 0 || n[2] != 0 ? 1.f : 0.f, n[0] != 0 ? 1.f : 0.f, 0};
        const float b[3] = {n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0]};
        const WORD base = static_cast<WORD>(vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            const float s = corner & 1 ? 1.f : -1.f, t = corner & 2 ? 1.f : -1.f;
            vertices.push_back({(n[0] + s * a[0] + t * b[0]) * sx, (n[1] + s * a[1] + t * b[1]) * sy,
                                (n[2] + s * a[2] + t * b[2]) * sz, n[0], n[1], n[2], (s + 1) / 2, (t + 1) / 2});
        }
        for (WORD i : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<WORD>(base + i));
    }
}

// The device, its window and the scene's resources.
class Scene {
public:
    Scene() : screen_("frame benchmark", d3d9test::WindowedDevice::Window::Shown, D3DFMT_X8R8G8B8, D3DFMT_D24S8) {
        if (screen_.device() != nullptr) makeResources();
    }

    ~Scene() {
        for (auto* b : vertices_) if (b) b->Release();
        for (auto* b : indices_) if (b) b->Release();
        for (auto* t : textures_) if (t) t->Release();
    }

    IDirect3DDevice9* device() const { return screen_.device(); }
    const char* error() const { return screen_.error(); }

    void drawFrame() {
        IDirect3DDevice9* d = device();
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(32, 48, 64), 1.f, 0);
        d->BeginScene();
        d->SetFVF(kFvf);
        for (int i = 0; i < kDraws; ++i) {
            const int mesh = i % kMeshes;
            d->SetStreamSource(0, vertices_[mesh], 0, sizeof(Vertex));
            d->SetIndices(indices_[mesh]);
            d->SetTexture(0, textures_[(i / 3) % kTextures]);
            d->SetMaterial(&materials_[(i / 5) % kMaterials]);
            d->SetTransform(D3DTS_WORLD, &worlds_[i]);
            // Translucent runs, fogged stretches and culling changes: each
            // changes the raster state, the fog ones the program too.
            const bool translucent = (i / 16) % 4 == 3;
            d->SetRenderState(D3DRS_ALPHABLENDENABLE, translucent);
            d->SetRenderState(D3DRS_ZWRITEENABLE, !translucent);
            d->SetRenderState(D3DRS_FOGENABLE, (i / 100) % 2);
            d->SetRenderState(D3DRS_CULLMODE, (i / 250) % 2 ? D3DCULL_NONE : D3DCULL_CCW);
            d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12);
        }
        d->EndScene();
        d->Present(nullptr, nullptr, nullptr, nullptr);
    }

private:
    void makeResources() {
        for (int m = 0; m < kMeshes; ++m) {
            std::vector<Vertex> vertices;
            std::vector<WORD> indices;
            boxMesh(m, vertices, indices);
            device()->CreateVertexBuffer(static_cast<UINT>(vertices.size() * sizeof(Vertex)), D3DUSAGE_WRITEONLY, kFvf,
                                        D3DPOOL_MANAGED, &vertices_[m], nullptr);
            void* data = nullptr;
            vertices_[m]->Lock(0, 0, &data, 0);
            std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
            vertices_[m]->Unlock();
            device()->CreateIndexBuffer(static_cast<UINT>(indices.size() * sizeof(WORD)), D3DUSAGE_WRITEONLY,
                                       D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_[m], nullptr);
            indices_[m]->Lock(0, 0, &data, 0);
            std::memcpy(data, indices.data(), indices.size() * sizeof(WORD));
            indices_[m]->Unlock();
        }
        for (int t = 0; t < kTextures; ++t) {
            device()->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures_[t], nullptr);
            for (DWORD level = 0; level < textures_[t]->GetLevelCount(); ++level) {
                D3DSURFACE_DESC desc;
                textures_[t]->GetLevelDesc(level, &desc);
                D3DLOCKED_RECT locked;
                textures_[t]->LockRect(level, &locked, nullptr, 0);
                for (UINT y = 0; y < desc.Height; ++y) {
                    auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
                    for (UINT x = 0; x < desc.Width; ++x)
                        row[x] = ((x / 8 + y / 8 + t) % 2) ? D3DCOLOR_ARGB(200, 255, 220 - 20 * t, 80)
                                                           : D3DCOLOR_ARGB(255, 40, 90, 30 * t);
                }
                textures_[t]->UnlockRect(level);
            }
        }
        for (int m = 0; m < kMaterials; ++m) {
            D3DMATERIAL9& mat = materials_[m];
            mat = {};
            mat.Diffuse = {0.6f + 0.1f * m, 0.8f, 1.0f - 0.2f * m, 0.7f};
            mat.Ambient = {0.3f, 0.3f, 0.3f, 1.f};
            mat.Specular = {0.5f, 0.5f, 0.5f, 1.f};
            mat.Power = 8.f + 4.f * m;
        }
        worlds_.resize(kDraws);
        for (int i = 0; i < kDraws; ++i) {
            D3DXMATRIX spin, move;
            D3DXMatrixRotationYawPitchRoll(&spin, 0.1f * i, 0.07f * i, 0.f);
            D3DXMatrixTranslation(&move, (i % 50 - 24.5f) * 1.6f, (i / 50 % 40 - 19.5f) * 1.2f, 40.f + (i % 7));
            D3DXMatrixMultiply(&worlds_[i], &spin, &move);
        }

        D3DXMATRIX projection, view;
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, 1024.f / 768.f, 1.f, 200.f);
        D3DXMatrixIdentity(&view);
        device()->SetTransform(D3DTS_PROJECTION, &projection);
        device()->SetTransform(D3DTS_VIEW, &view);
        D3DLIGHT9 sun{};
        sun.Type = D3DLIGHT_DIRECTIONAL;
        sun.Diffuse = {1.f, 0.95f, 0.9f, 1.f};
        sun.Specular = {1.f, 1.f, 1.f, 1.f};
        sun.Direction = {0.3f, -0.6f, 0.7f};
        D3DLIGHT9 lamp{};
        lamp.Type = D3DLIGHT_POINT;
        lamp.Diffuse = {0.6f, 0.4f, 0.2f, 1.f};
        lamp.Position = {0.f, 5.f, 30.f};
        lamp.Range = 100.f;
        lamp.Attenuation1 = 0.05f;
        device()->SetLight(0, &sun);
        device()->SetLight(1, &lamp);
        device()->LightEnable(0, TRUE);
        device()->LightEnable(1, TRUE);
        device()->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(40, 40, 48));
        device()->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
        device()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device()->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device()->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(32, 48, 64));
        device()->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        const float start = 38.f, end = 50.f;
        DWORD bits;
        std::memcpy(&bits, &start, sizeof(bits));
        device()->SetRenderState(D3DRS_FOGSTART, bits);
        std::memcpy(&bits, &end, sizeof(bits));
        device()->SetRenderState(D3DRS_FOGEND, bits);
        for (DWORD s = 0; s < 1; ++s) {
            device()->SetSamplerState(s, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            device()->SetSamplerState(s, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            device()->SetSamplerState(s, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        }
    }

    d3d9test::WindowedDevice screen_;
    std::array<IDirect3DVertexBuffer9*, kMeshes> vertices_{};
    std::array<IDirect3DIndexBuffer9*, kMeshes> indices_{};
    std::array<IDirect3DTexture9*, kTextures> textures_{};
    std::array<D3DMATERIAL9, kMaterials> materials_{};
    std::vector<D3DXMATRIX> worlds_;
};

// Draws frames with the layer's switches as given and reports the counters
// of the last one.
void runFrames(benchmark::State& state, bool shadowing) {
    Scene scene;
    if (scene.device() == nullptr) {
        state.SkipWithError(scene.error());
        return;
    }
    platform::d3d9::setStateShadowing(scene.device(), shadowing);
    platform::d3d9::setProgramCache(scene.device(), shadowing);
    scene.drawFrame();  // builds the programs and uploads the resources
    for (auto _ : state) scene.drawFrame();
    const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(scene.device());
    state.counters["draws"] = static_cast<double>(last.drawCalls);
    state.counters["gl_calls_per_draw"] = static_cast<double>(last.glCalls) / static_cast<double>(last.drawCalls);
    state.counters["program_switches"] = static_cast<double>(last.programSwitches);
    state.counters["program_builds"] = static_cast<double>(last.programBuilds);
}

void BM_FrameShadowed(benchmark::State& state) { runFrames(state, true); }
void BM_FrameReference(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_FrameShadowed)
    ->Name("Frame/shadowed")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_FrameReference)
    ->Name("Frame/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The shadowed frames' replay: the driver's own cost of their GL calls.
[[maybe_unused]] const bool replayRegistered =
    bench::registerGlretraceReference("Frame", [](benchmark::State& state) { runFrames(state, true); });

}  // namespace

// 2D drawing at 1024 x 768 on the offscreen driver: sprites per second and
// glyphs per second through ID3DXSprite and ID3DXFont, each beside the same
// quads drawn from one pre-filled vertex buffer in one device call. Every
// frame ends with Present, so the driver finishes its work inside the timing.
#include "platform/d3dx9/font_face.h"
#include "platform/d3dx9/glyph_atlas.h"
#include "platform/d3dx9/text_layout.h"
#include "tests/support/WindowedDevice.h"

#include <benchmark/benchmark.h>
#include <cp932.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSprites = 2000;
// The flags describe Vertex field by field, so the two change together. XYZRHW means the positions
// are already screen pixels and no camera transform applies.
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct Vertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

// The window and device every benchmark draws on.
class Screen {
public:
    // Without a device every benchmark here would call through a null pointer, so the process
    // stops at once.
    Screen() {
        if (device == nullptr) std::abort();
    }

    // Makes a square texture with a single level. texels must hold at least side * side values,
    // row by row from the top, and the caller releases the result.
    IDirect3DTexture9* texture(UINT side, const std::vector<uint32_t>& texels) {
        IDirect3DTexture9* t = nullptr;
        device->CreateTexture(side, side, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr);
        D3DLOCKED_RECT locked;
        t->LockRect(0, &locked, nullptr, 0);
        // Copied row by row because the driver may pad its rows: locked.Pitch can be larger than
        // side * 4.
        for (UINT y = 0; y < side; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &texels[y * side], side * 4);
        t->UnlockRect(0);
        return t;
    }

    void beginFrame() {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        device->BeginScene();
    }
    void endFrame() {
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

private:
    d3d9test::WindowedDevice screen_{"bench", d3d9test::WindowedDevice::Window::Offscreen, D3DFMT_A8R8G8B8,
                                     D3DFMT_UNKNOWN};

public:
    // Declared after screen_, since members are initialised in declaration order and this one
    // reads from it.
    IDirect3DDevice9* const device = screen_.device();
};

// The window and device come up on the first call and are then shared by every later benchmark in
// the process.
Screen& screen() {
    static Screen s;
    return s;
}

// The reference: quads from one pre-filled vertex buffer, one indexed draw
// call a frame, in the sprite's blend states.
void drawReference(benchmark::State& state, const std::vector<Vertex>& quads, IDirect3DTexture9* texture) {
    IDirect3DDevice9* d = screen().device;
    // Each quad is four consecutive vertices in the order top left, top right, bottom left, bottom
    // right. The index pattern below depends on that order.
    const auto quadCount = static_cast<UINT>(quads.size() / 4);
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    d->CreateVertexBuffer(static_cast<UINT>(quads.size() * sizeof(Vertex)), D3DUSAGE_WRITEONLY, kFvf,
                          D3DPOOL_MANAGED, &vb, nullptr);
    // Six indices of four bytes a quad: 2000 sprites need 48000 bytes.
    d->CreateIndexBuffer(quadCount * 6 * 4, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_MANAGED, &ib, nullptr);
    void* bytes = nullptr;
    vb->Lock(0, 0, &bytes, 0);
    std::memcpy(bytes, quads.data(), quads.size() * sizeof(Vertex));
    vb->Unlock();
    ib->Lock(0, 0, &bytes, 0);
    auto* indices = static_cast<uint32_t*>(bytes);
    // Two triangles a quad that share the edge between corners 1 and 2. Quad 1 gets the indices 4,
    // 5, 6 and 6, 5, 7.
    for (UINT q = 0; q < quadCount; ++q)
        for (uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u}) *indices++ = q * 4 + i;
    ib->Unlock();
    // Set once ahead of the loop, because nothing inside it changes these states. Depth testing is
    // off, so later quads cover earlier ones in buffer order.
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    for (auto _ : state) {
        screen().beginFrame();
        d->SetTexture(0, texture);
        d->SetFVF(kFvf);
        d->SetStreamSource(0, vb, 0, sizeof(Vertex));
        d->SetIndices(ib);
        // For 2000 quads this is 8000 vertices and 4000 triangles.
        d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, quadCount * 4, 0, quadCount * 2);
        screen().endFrame();
    }
    vb->Release();
    ib->Release();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * quadCount);
}

// ---------------------------------------------------------------- sprites

// kSprites 32 x 32 rectangles cut from a 256 x 256 atlas, spread over the screen.
struct SpriteScene {
    struct Item {
        RECT source;
        D3DXVECTOR3 position;
    };
    std::vector<Item> items;
    std::vector<uint32_t> texels;
    SpriteScene() : texels(256 * 256) {
        // The multiplication scatters the index into repeatable noise. The OR keeps alpha at 0x80
        // or above, so no texel is fully transparent; texel 1 becomes 0x9E3779B1.
        for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0x80000000u | static_cast<uint32_t>(i * 2654435761u);
        for (int i = 0; i < kSprites; ++i) {
            // Walks the 8 x 8 cells of the atlas row by row and starts over after 64 sprites.
            // Sprite 9 takes the cell at (32, 32).
            const LONG sx = (i % 8) * 32, sy = (i / 8 % 8) * 32;
            // The moduli are the screen size less one sprite, 1024 - 32 and 768 - 32, so every
            // sprite lies wholly on the screen. Sprite 30 lands at (118, 118).
            items.push_back({{sx, sy, sx + 32, sy + 32},
                             D3DXVECTOR3(static_cast<float>(i * 37 % 992), static_cast<float>(i * 53 % 736), 0)});
        }
    }
};

void SpriteDraws(benchmark::State& state) {
    const SpriteScene scene;
    IDirect3DTexture9* texture = screen().texture(256, scene.texels);
    ID3DXSprite* sprite = nullptr;
    D3DXCreateSprite(screen().device, &sprite);
    for (auto _ : state) {
        screen().beginFrame();
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        // The null centre places the rectangle's top left corner at the position, and the white
        // colour leaves the texels unchanged, which is what SpriteReference builds by hand.
        for (const SpriteScene::Item& item : scene.items)
            sprite->Draw(texture, &item.source, nullptr, &item.position, 0xFFFFFFFF);
        sprite->End();
        screen().endFrame();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSprites);
    sprite->Release();
    texture->Release();
}
// Real time makes the sprite rate a wall-clock one, and the process CPU time takes in the driver's
// threads as well as this one.
BENCHMARK(SpriteDraws)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void SpriteReference(benchmark::State& state) {
    const SpriteScene scene;
    IDirect3DTexture9* texture = screen().texture(256, scene.texels);
    std::vector<Vertex> quads;
    for (const SpriteScene::Item& item : scene.items) {
        // Direct3D 9 puts pixel centres at whole coordinates. Moving the quad by half a pixel
        // lines texels up with pixels, so linear filtering does not blur: a sprite at x = 37 spans
        // 36.5 to 68.5 and covers pixels 37 to 68.
        const float x = item.position.x - 0.5f, y = item.position.y - 0.5f;
        const float u0 = item.source.left / 256.f, v0 = item.source.top / 256.f;
        const float u1 = item.source.right / 256.f, v1 = item.source.bottom / 256.f;
        quads.push_back({x, y, 0, 1, 0xFFFFFFFF, u0, v0});
        quads.push_back({x + 32, y, 0, 1, 0xFFFFFFFF, u1, v0});
        quads.push_back({x, y + 32, 0, 1, 0xFFFFFFFF, u0, v1});
        quads.push_back({x + 32, y + 32, 0, 1, 0xFFFFFFFF, u1, v1});
    }
    drawReference(state, quads, texture);
    texture->Release();
}
BENCHMARK(SpriteReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// ---------------------------------------------------------------- glyphs

// A page of cp932 text (half-width and kanji) in the small font: 60 lines of
// 80 half-width cells.
std::string pageOfText() {
    // In cp932 a kanji or kana here takes two bytes and a half-width character one.
    const std::string line = platform::utf8ToCp932("Turn 12: 第三小隊が前進し、敵の砲台を攻撃した。 Damage 345 / HP 1200 ");
    std::string text;
    // Cuts 0 to 6 bytes off the end so that the line lengths vary. The last six bytes are
    // single-byte characters, so the cut never splits a kanji.
    for (int i = 0; i < 60; ++i) text += line.substr(0, line.size() - static_cast<size_t>(i % 7)) + "\n";
    return text;
}

void GlyphDraws(benchmark::State& state) {
    const std::string text = pageOfText();
    ID3DXFont* font = nullptr;
    D3DXCreateFontA(screen().device, 12, 6, FW_NORMAL, 0, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, "MS Gothic", &font);
    RECT rect = {0, 0, 1024, 768};
    // Same face name, height and width as the D3DX font above, so that this layout stands for the
    // text it draws.
    const auto face = platform::d3dx::FontFace::open("MS Gothic", 12, 6);
    // Counted before the timed loop. Spaces are left out because they put nothing on the screen.
    size_t glyphs = 0;
    for (const auto& g : platform::d3dx::layoutText(text, &rect, DT_LEFT, *face).glyphs) glyphs += g.c != ' ';
    for (auto _ : state) {
        screen().beginFrame();
        font->DrawTextA(nullptr, text.c_str(), -1, &rect, DT_LEFT, 0xFFFFFFFF);
        screen().endFrame();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * glyphs));
    font->Release();
}
BENCHMARK(GlyphDraws)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Lays out the same page as GlyphDraws, but turns it into quads before the timing starts, so the
// loop holds neither layout nor glyph lookup.
void GlyphReference(benchmark::State& state) {
    const std::string text = pageOfText();
    const RECT rect = {0, 0, 1024, 768};
    const auto face = platform::d3dx::FontFace::open("MS Gothic", 12, 6);
    platform::d3dx::GlyphAtlas atlas(12);
    std::vector<Vertex> quads;
    const float side = static_cast<float>(atlas.pageSide());
    for (const auto& p : platform::d3dx::layoutText(text, &rect, DT_LEFT, *face).glyphs) {
        const platform::d3dx::AtlasGlyph& g = atlas.glyph(*face, p.c);
        // A glyph without pixels gets no quad, and so is not counted in the rate either.
        if (g.width == 0) continue;
        // The layout gives the glyph's position, and left and top shift it to where its bitmap
        // begins. The half pixel is the same alignment as in SpriteReference.
        const float x = static_cast<float>(p.x + g.left) - 0.5f, y = static_cast<float>(p.y + g.top) - 0.5f;
        const float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
        const float u0 = g.x / side, v0 = g.y / side, u1 = (g.x + g.width) / side, v1 = (g.y + g.height) / side;
        quads.push_back({x, y, 0, 1, 0xFFFFFFFF, u0, v0});
        quads.push_back({x + w, y, 0, 1, 0xFFFFFFFF, u1, v0});
        quads.push_back({x, y + h, 0, 1, 0xFFFFFFFF, u0, v1});
        quads.push_back({x + w, y + h, 0, 1, 0xFFFFFFFF, u1, v1});
    }
    // Fetched after the loop has asked the atlas for every glyph. The single draw call binds one
    // texture, so all the quads must have their glyphs on page 0.
    IDirect3DTexture9* page = screen().texture(atlas.pageSide(), atlas.pageTexels(0));
    drawReference(state, quads, page);
    page->Release();
}
BENCHMARK(GlyphReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

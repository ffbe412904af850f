// The framework with its window, device, sprite and fonts (the offscreen
// driver), for widgets that read its fonts and draw through its sprite; a
// sprite that records draws instead of making them; textures of solid
// colour blocks.
#pragma once

#include "tests/support/MouseEvent.h"
#include "tests/support/OffscreenFramework.h"
#include "commonlib/gui/QZComponent.h"

#include <cstring>
#include <memory>
#include <vector>

namespace widgettest {

using QZCommonLib::AbstractDX9Wrapper;
using QZCommonLib::QZMouseEvent;

// Every Draw with the transform current at the call; nothing is drawn.
class RecordingSprite : public ID3DXSprite {
public:
    struct Call {
        IDirect3DTexture9* texture;
        RECT source;
        D3DXVECTOR3 position;
        D3DXMATRIX transform;
        D3DCOLOR color;
        // Where the call's corner lands on the screen.
        float screenX() const { return position.x * transform._11 + position.y * transform._21 + transform._41; }
        float screenY() const { return position.x * transform._12 + position.y * transform._22 + transform._42; }
    };

    RecordingSprite() { D3DXMatrixIdentity(&transform_); }
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetDevice(IDirect3DDevice9** device) override {
        *device = nullptr;
        return E_FAIL;
    }
    HRESULT GetTransform(D3DXMATRIX* transform) override {
        *transform = transform_;
        return D3D_OK;
    }
    HRESULT SetTransform(const D3DXMATRIX* transform) override {
        transform_ = *transform;
        return D3D_OK;
    }
    HRESULT Begin(DWORD) override { return D3D_OK; }
    HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3*, const D3DXVECTOR3* position,
                 D3DCOLOR color) override {
        calls.push_back({texture, source != nullptr ? *source : RECT{}, position != nullptr ? *position : D3DXVECTOR3(0, 0, 0),
                         transform_, color});
        return D3D_OK;
    }
    HRESULT Flush() override { return D3D_OK; }
    HRESULT End() override { return D3D_OK; }
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

    // The calls that drew from this texture, in order.
    std::vector<Call> from(IDirect3DTexture9* texture) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.texture == texture) out.push_back(c);
        return out;
    }

    std::vector<Call> calls;

private:
    D3DXMATRIX transform_;
};

inline D3DXMATRIX identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// The left button for presses and releases, none for the rest.
inline QZMouseEvent mouse(std::uint32_t kind, int x, int y, std::uint32_t modifiers = 0) {
    QZMouseEvent e = ::mouse(kind, kind == 1 || kind == 2 ? 1 : 0, x, y);
    e.modifiers = modifiers;
    return e;
}

class WidgetTest : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        framework->setClearColor(0xFF000000);
        QZCommonLib::QZComponent::clearFocus();
    }
    void TearDown() override {
        textures_.clear();  // while the device lives
        OffscreenFramework::TearDown();
    }

    // A managed texture of width x height whose columns are painted in
    // blocks of blockWidth, one colour each.
    IDirect3DTexture9* blocks(int blockWidth, int height, const std::vector<D3DCOLOR>& colors) {
        IDirect3DTexture9* texture = nullptr;
        const int w = blockWidth * static_cast<int>(colors.size());
        EXPECT_EQ(device->CreateTexture(w, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                                 &texture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        for (int yy = 0; yy < height; ++yy)
            for (int xx = 0; xx < w; ++xx)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + yy * locked.Pitch + xx * 4,
                            &colors[static_cast<size_t>(xx / blockWidth)], 4);
        texture->UnlockRect(0);
        textures_.emplace_back(texture);
        return texture;
    }

    // Runs one frame with the component as the framework's own and reads
    // the front buffer back (ARGB, row by row, 1024 pixels a row).
    std::vector<D3DCOLOR> showFrame(QZCommonLib::QZComponent* component) {
        framework->addComponent(component);
        EXPECT_TRUE(framework->frame());
        framework->removeComponent(component);
        IDirect3DSurface9* copy = nullptr;
        const int w = framework->getScreenWidth(), h = framework->getScreenHeight();
        EXPECT_EQ(device->CreateOffscreenPlainSurface(static_cast<UINT>(w), static_cast<UINT>(h), D3DFMT_A8R8G8B8,
                                                      D3DPOOL_SCRATCH, &copy, nullptr),
                  D3D_OK);
        EXPECT_EQ(device->GetFrontBufferData(0, copy), D3D_OK);
        std::vector<D3DCOLOR> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        D3DLOCKED_RECT locked;
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        for (int yy = 0; yy < h; ++yy)
            std::memcpy(&pixels[static_cast<size_t>(yy * w)], static_cast<const uint8_t*>(locked.pBits) + yy * locked.Pitch,
                        static_cast<size_t>(w) * 4);
        copy->UnlockRect();
        copy->Release();
        screenWidth_ = w;
        return pixels;
    }

    D3DCOLOR at(const std::vector<D3DCOLOR>& pixels, int x, int y) const {
        return pixels[static_cast<size_t>(y * screenWidth_ + x)];
    }

    struct Release {
        void operator()(IDirect3DTexture9* t) const { t->Release(); }
    };

private:
    std::vector<std::unique_ptr<IDirect3DTexture9, Release>> textures_;
    int screenWidth_ = 0;
};

}  // namespace widgettest

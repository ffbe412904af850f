// The offscreen framework set up as the scene renderer leaves it for the
// translucent effects: the alpha-blend effect loaded, the view-depth texture
// made and cleared to the far distance, a perspective camera as the current
// render camera with its view and projection handed to the framework. With
// helpers to make pictures, to project world points and to look at what was
// drawn.
#pragma once

#include "tests/support/DeviceFixture.h"
#include "tests/support/FrameworkFixture.h"

#include "commonlib/3Denv/AlphaBlendFxManager.h"
#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/3Denv/ViewDepthBufferDraw.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/models/Material.h"
#include "commonlib/render/RenderValues.h"
#include "commonlib/textures/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Colours of the four-quadrant test picture.
inline constexpr D3DCOLOR kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// A texture of the test's own as an engine texture, for materials.
class AdoptedTexture : public QZCommonLib::Texture {
public:
    // Takes over the reference.
    explicit AdoptedTexture(IDirect3DTexture9* texture) { adopt(texture); }
};

// A screen rectangle in pixels, right and bottom exclusive.
struct ScreenRect {
    float left, top, right, bottom;
};

class EffectScene : public effecttest::FrameworkFixture {
protected:
    static constexpr int kWidth = 1024, kHeight = 768;

    void SetUp() override {
        FrameworkFixture::SetUp();
        installSampleEffect("alphaBlend.fxo");
        ASSERT_NE(QZCommonLib::AlphaBlendFxManager::getInstance()->getEffect(), nullptr);
        QZCommonLib::DepthBufferTexManager::getInstance()->create();
        clearSceneDepth();
        lookAt({0, 0, -50}, {0, 0, 0}, {0, 1, 0});
    }
    void TearDown() override {
        for (IDirect3DTexture9* texture : textures_) texture->Release();
        QZCommonLib::currentRenderCamera = nullptr;
        // The singletons hold resources of this test's device.
        QZCommonLib::autoTerminationSweep();
        FrameworkFixture::TearDown();
    }

    // The scene behind the effects as far away as the camera sees.
    void clearSceneDepth() {
        drawSceneDepth([] {});
    }
    // Clears the view-depth target to the far distance and runs draw with it
    // bound, then binds the back buffer again.
    template <class Draw>
    void drawSceneDepth(Draw draw) {
        QZCommonLib::DepthBufferTexManager* depth = QZCommonLib::DepthBufferTexManager::getInstance();
        IDirect3DSurface9 *target = nullptr, *zBuffer = nullptr;
        device->GetRenderTarget(0, &target);
        device->GetDepthStencilSurface(&zBuffer);
        device->SetRenderTarget(0, depth->getSurface());
        device->SetDepthStencilSurface(depth->getDepthSurface());
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.f, 0);
        draw();
        device->SetRenderTarget(0, target);
        device->SetDepthStencilSurface(zBuffer);
        target->Release();
        zBuffer->Release();
    }

    // The ground plane y = 0 in the view depth, as the renderer's depth pass
    // leaves it; nothing in the picture.
    void groundInSceneDepth() {
        installSampleEffect("viewDepth.fxo");
        drawSceneDepth([this] {
            QZCommonLib::ViewDepthBufferDraw pass;
            pass.begin(&camera);
            const float ground[4][3] = {{-500, 0, 500}, {500, 0, 500}, {-500, 0, -500}, {500, 0, -500}};
            D3DXMATRIX identity;
            D3DXMatrixIdentity(&identity);
            framework->setWorldMatrix(identity);
            device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            device->SetFVF(D3DFVF_XYZ);
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, ground, sizeof(ground[0]));
            pass.end();
        });
    }

    // Field of view 60 degrees, near 1, far 1001.
    void lookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up) {
        camera.setPerspective(60.f, 4.f / 3.f, 1.f, 1001.f);
        camera.setLookAt(target, eye, up);
        camera.updateView();
        QZCommonLib::currentRenderCamera = &camera;
        framework->setViewProjection(camera.getViewMatrix(), camera.getProjectionMatrix());
    }

    void clear(D3DCOLOR colour) { device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.f, 0); }
    // One frame of the battle's object list on black: flush, then every pass.
    void drawListFrame(QZCommonLib::AutonomousObjectList& list) {
        list.flush();
        clear(0xFF000000);
        list.drawAll();
        list.drawOptionalAll();
        list.drawTranslucentAll();
        list.drawLateAll();
    }

    // A texture the fixture releases; fill(x, y) gives each texel.
    template <class Fill>
    IDirect3DTexture9* picture(UINT side, Fill fill) {
        textures_.push_back(d3d9test::makeTexture(device, side, side, D3DFMT_A8R8G8B8, fill));
        return textures_.back();
    }
    IDirect3DTexture9* solidPicture(D3DCOLOR colour) {
        return picture(4, [colour](UINT, UINT) { return colour; });
    }
    // Gives material a white 4 x 4 picture of its own.
    void setWhitePicture(QZCommonLib::Material& material) {
        material.setTexture(std::make_unique<AdoptedTexture>(
            d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; })));
    }
    // Red top left, green top right, white bottom right, blue bottom left.
    IDirect3DTexture9* quadrantPicture() {
        return picture(2, [](UINT x, UINT y) { return y == 0 ? (x == 0 ? kRed : kGreen) : (x == 0 ? kBlue : kWhite); });
    }

    // Where the camera shows a world point, in pixels.
    D3DXVECTOR2 project(const D3DXVECTOR3& point) const {
        D3DXVECTOR3 ndc;
        const D3DXMATRIX viewProjection = camera.getViewMatrix() * camera.getProjectionMatrix();
        D3DXVec3TransformCoord(&ndc, &point, &viewProjection);
        return {(ndc.x + 1) * 0.5f * kWidth, (1 - ndc.y) * 0.5f * kHeight};
    }
    // The camera's right and up directions in the world.
    D3DXVECTOR3 screenRight() const {
        const D3DXMATRIX& v = camera.getViewMatrix();
        return {v._11, v._21, v._31};
    }
    D3DXVECTOR3 screenUp() const {
        const D3DXMATRIX& v = camera.getViewMatrix();
        return {v._12, v._22, v._32};
    }
    // The screen rectangle of a square of edge size facing the camera at centre.
    ScreenRect facingSquare(const D3DXVECTOR3& centre, float size) const {
        return boundsOf({centre - screenRight() * (size / 2) + screenUp() * (size / 2),
                         centre + screenRight() * (size / 2) - screenUp() * (size / 2)});
    }
    ScreenRect boundsOf(std::initializer_list<D3DXVECTOR3> points) const {
        ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (const D3DXVECTOR3& p : points) {
            const D3DXVECTOR2 s = project(p);
            r = {std::min(r.left, s.x), std::min(r.top, s.y), std::max(r.right, s.x), std::max(r.bottom, s.y)};
        }
        return r;
    }

    std::vector<D3DCOLOR> pixels() const { return d3d9test::readTarget(device); }
    static D3DCOLOR at(const std::vector<D3DCOLOR>& image, int x, int y) {
        return image[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    }
    static D3DCOLOR at(const std::vector<D3DCOLOR>& image, const D3DXVECTOR2& p) {
        return at(image, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Any channel above a quarter.
    static bool lit(D3DCOLOR c) { return std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) > 64; }

    // Pixels that disagree with the rectangle (lit inside, dark outside), not
    // counting those within one pixel of its edges.
    static int coverageMisses(const std::vector<D3DCOLOR>& image, const ScreenRect& r) {
        int misses = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= r.left + 1 && x + 1 <= r.right - 1 && y >= r.top + 1 && y + 1 <= r.bottom - 1;
                const bool outside = x + 1 <= r.left - 1 || x >= r.right + 1 || y + 1 <= r.top - 1 || y >= r.bottom + 1;
                if ((inside && !lit(at(image, x, y))) || (outside && lit(at(image, x, y)))) ++misses;
            }
        return misses;
    }

    // The colours at the centres of the quarters of a rectangle, clockwise
    // from the top left.
    static std::array<D3DCOLOR, 4> quarters(const std::vector<D3DCOLOR>& image, const ScreenRect& r) {
        const float x0 = r.left + (r.right - r.left) / 4, x1 = r.right - (r.right - r.left) / 4;
        const float y0 = r.top + (r.bottom - r.top) / 4, y1 = r.bottom - (r.bottom - r.top) / 4;
        return {named(at(image, {x0, y0})), named(at(image, {x1, y0})), named(at(image, {x1, y1})),
                named(at(image, {x0, y1}))};
    }
    // The picture colour a pixel shows (each channel within 40), else the
    // pixel as it is.
    static D3DCOLOR named(D3DCOLOR c) {
        for (D3DCOLOR n : {kRed, kGreen, kBlue, kWhite}) {
            bool near = true;
            for (int shift : {0, 8, 16}) near = near && std::abs(int(c >> shift & 0xFF) - int(n >> shift & 0xFF)) <= 40;
            if (near) return n;
        }
        return c;
    }
    // How many quarter turns clockwise take `from` onto `to`; -1 when none
    // does (a mirror image, or other colours).
    static int quarterTurns(const std::array<D3DCOLOR, 4>& from, const std::array<D3DCOLOR, 4>& to) {
        for (int turns = 0; turns < 4; ++turns) {
            bool same = true;
            for (int i = 0; i < 4; ++i) same = same && to[(i + turns) % 4] == from[i];
            if (same) return turns;
        }
        return -1;
    }

    QZCommonLib::AbstractCamera camera;

private:
    std::vector<IDirect3DTexture9*> textures_;
};

// Eyes 50 away from the origin from which camera-facing quads are looked at:
// level, straight down and straight up (the view opposite to the quads'
// own up vector).
struct FacingView {
    const char* name;
    D3DXVECTOR3 eye, up;
};
inline const FacingView kFacingViews[] = {
    {"level", {0, 0, -50}, {0, 1, 0}},
    {"straight down", {0, 50, 0}, {0, 0, 1}},
    {"straight up", {0, -50, 0}, {0, 0, 1}},
};

// The upright four-quadrant picture, clockwise from the top left.
inline constexpr std::array<D3DCOLOR, 4> kUprightQuadrants = {kRed, kGreen, kWhite, kBlue};

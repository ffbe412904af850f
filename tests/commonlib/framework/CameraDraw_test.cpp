// The camera in the framework on the offscreen device: apply hands its
// matrices to the framework, which sets them on the device unless an effect
// pass is installed; what the camera looks at is drawn at the screen centre,
// picking rays through drawn pixels meet what was drawn there, and mouse moves
// turn the view as the pixels show.
#include "tests/support/MathsMatchers.h"
#include "tests/support/OffscreenFramework.h"

#include "commonlib/3Denv/IEffectHook.h"
#include "commonlib/framework/Camera.h"
#include "commonlib/maths/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace QZCommonLib;

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr D3DCOLOR kBackground = 0xFF000000;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;

struct ColorVertex {
    float x, y, z;
    D3DCOLOR color;
};

D3DCOLOR centreOf(const std::vector<D3DCOLOR>& pixels) {
    return pixels[static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2];
}

class NullEffectHook : public IEffectHook {
public:
    void setWorldMatrix(const D3DXMATRIX&) override {}
    void setTexture(IDirect3DBaseTexture9*) override {}
    void setMaterial(const D3DMATERIAL9&, bool, IDirect3DBaseTexture9*) override {}
};

struct PixelSpot {
    int count = 0;
    float x = 0, y = 0;  // centroid
};

class CameraDrawing : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        ASSERT_NE(device, nullptr);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        camera.setPerspective(60, static_cast<float>(kWidth) / kHeight, 0.5f, 1000);
        camera.updateView();
    }

    // A square of half-size r about centre, facing the camera.
    void drawSquare(const D3DXVECTOR3& centre, float r, D3DCOLOR color) {
        D3DXVECTOR3 side;
        vec3Cross(&side, camera.getUp(), camera.getViewDirection());
        const D3DXVECTOR3 up = r * camera.getUp();
        side *= r;
        const D3DXVECTOR3 corners[4] = {centre - side + up, centre + side + up, centre - side - up,
                                        centre + side - up};
        ColorVertex quad[4];
        for (int i = 0; i < 4; ++i) quad[i] = {corners[i].x, corners[i].y, corners[i].z, color};
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColorVertex)), D3D_OK);
    }

    // Applies the camera, draws a red square at the target and a green one
    // at marker, and reads the frame back.
    std::vector<D3DCOLOR> frame(const D3DXVECTOR3& marker) {
        camera.updateView();
        camera.apply();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        device->BeginScene();
        drawSquare(camera.getTarget(), 2, kRed);
        drawSquare(marker, 3, kGreen);
        device->EndScene();
        return readTarget();
    }

    // The back buffer read back, ARGB per pixel, rows top first.
    std::vector<D3DCOLOR> readTarget() {
        IDirect3DSurface9* target = nullptr;
        EXPECT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
        IDirect3DSurface9* copy = nullptr;
        EXPECT_EQ(device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr),
                  D3D_OK);
        EXPECT_EQ(device->GetRenderTargetData(target, copy), D3D_OK);
        D3DLOCKED_RECT locked;
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        std::vector<D3DCOLOR> pixels(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * kWidth],
                        static_cast<const unsigned char*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                        kWidth * sizeof(D3DCOLOR));
        copy->UnlockRect();
        copy->Release();
        target->Release();
        return pixels;
    }

    static PixelSpot spotOf(const std::vector<D3DCOLOR>& pixels, D3DCOLOR color) {
        PixelSpot spot;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixels[static_cast<size_t>(y) * kWidth + x] == color) {  // flat, unlit: exact
                    ++spot.count;
                    spot.x += static_cast<float>(x);
                    spot.y += static_cast<float>(y);
                }
        if (spot.count > 0) {
            spot.x /= static_cast<float>(spot.count);
            spot.y /= static_cast<float>(spot.count);
        }
        return spot;
    }

    Camera camera;
};

}  // namespace

TEST_F(CameraDrawing, ApplySetsTheDeviceTransformsUnlessAnEffectPassIsInstalled) {
    auto deviceTransform = [&](D3DTRANSFORMSTATETYPE state) {
        D3DMATRIX m;
        EXPECT_EQ(device->GetTransform(state, &m), D3D_OK);
        return D3DXMATRIX(m);
    };
    camera.apply();
    EXPECT_TRUE(matrixNear(deviceTransform(D3DTS_VIEW), camera.getViewMatrix(), 0));
    EXPECT_TRUE(matrixNear(deviceTransform(D3DTS_PROJECTION), camera.getProjectionMatrix(), 0));
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &camera.getViewMatrix(), &camera.getProjectionMatrix());
    EXPECT_TRUE(matrixNear(framework->getViewProjectionMatrix(), product));
    const D3DXMATRIX firstView = camera.getViewMatrix();

    // While an effect pass is installed the pass reads the framework's
    // copies; the device keeps what it had.
    NullEffectHook hook;
    framework->setEffectHook(&hook);
    camera.setLookAt({0, 0, 0}, {0, 0, -50}, {0, 1, 0});
    camera.updateView();
    camera.apply();
    framework->setEffectHook(nullptr);
    EXPECT_TRUE(matrixNear(framework->getViewMatrix(), camera.getViewMatrix(), 0));
    EXPECT_TRUE(matrixNear(deviceTransform(D3DTS_VIEW), firstView, 0));
}

TEST_F(CameraDrawing, TheTargetIsDrawnAtTheCentreAndPickingRaysMeetWhatTheirPixelsShow) {
    const D3DXVECTOR3 marker(40, 10, 30);
    const std::vector<D3DCOLOR> pixels = frame(marker);
    EXPECT_EQ(centreOf(pixels), kRed);

    const PixelSpot red = spotOf(pixels, kRed);
    ASSERT_GT(red.count, 0);
    EXPECT_NEAR(red.x, kWidth / 2.0f, 1.0f);
    EXPECT_NEAR(red.y, kHeight / 2.0f, 1.0f);

    const PixelSpot green = spotOf(pixels, kGreen);
    ASSERT_GT(green.count, 0);
    // The marker lies right of and below the target's depth line as seen from
    // (0, 60, -120): right on the screen.
    EXPECT_GT(green.x, kWidth / 2.0f + 50);
    const D3DXVECTOR3 ray = camera.screenToRay(static_cast<int>(green.x), static_cast<int>(green.y));
    EXPECT_TRUE((Sphere{marker, 1.0f}).intersectsRay(camera.getEye(), ray));
    // A ray through a pixel the marker does not cover misses it.
    const D3DXVECTOR3 beside = camera.screenToRay(static_cast<int>(green.x) + 60, static_cast<int>(green.y));
    EXPECT_FALSE((Sphere{marker, 3.0f}).intersectsRay(camera.getEye(), beside));
}

TEST_F(CameraDrawing, MouseMovesTurnTheViewAboutTheTarget) {
    const D3DXVECTOR3 marker(40, 0, 0);  // right of the target
    const PixelSpot before = spotOf(frame(marker), kGreen);
    ASSERT_GT(before.count, 0);

    // Drag 90 pixels right: the eye yaws 90 degrees about the target and now
    // looks along +x from (-120, 60, 0), so the marker sits behind the
    // target, at the centre column, and the target stays in the middle.
    camera.setDragAnchor(500, 400);
    camera.rotate(590, 400);
    EXPECT_TRUE(vectorNear(camera.getEye(), {-120, 60, 0}, 1e-3f));
    const std::vector<D3DCOLOR> turned = frame(marker);
    EXPECT_EQ(centreOf(turned), kRed);
    const PixelSpot after = spotOf(turned, kGreen);
    ASSERT_GT(after.count, 0);
    EXPECT_NEAR(after.x, kWidth / 2.0f, 1.0f);
    EXPECT_LT(after.y, kHeight / 2.0f);  // farther away along the look-down view: higher up

    // Panning moves eye and target together: the old target leaves the centre.
    camera.beginDrag(0, 0);
    camera.pan(0, 30, false);
    const PixelSpot panned = spotOf(frame(D3DXVECTOR3(0, 0, 0)), kGreen);
    ASSERT_GT(panned.count, 0);
    EXPECT_GT(std::abs(panned.x - kWidth / 2.0f) + std::abs(panned.y - kHeight / 2.0f), 20.0f);
}

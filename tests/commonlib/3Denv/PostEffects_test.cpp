// The alpha-blend effect of the visual effects and the depth-of-field pass on
// the offscreen device: the passes' opacity and soft contact with the scene,
// the modes, and depth of field blurring a far object while the one in focus
// stays sharp.
#include "tests/support/FrameworkFixture.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/3Denv/AlphaBlendFxManager.h"
#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/3Denv/DepthOfField.h"
#include "commonlib/3Denv/ViewDepthBufferDraw.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/render/RenderValues.h"

#include <cstdlib>

using namespace QZCommonLib;
using effecttest::FrameworkFixture;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct PositionVertex {
    float x, y, z;
};

struct TexturedVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};

class PostEffects : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Eye to target 10 of a depth range of 100: the focus at 0.1.
        useCamera(camera, D3DXVECTOR3(0, 0, 10));
        DepthBufferTexManager::getInstance()->create();
        device->GetRenderTarget(0, &backBuffer);
        device->GetDepthStencilSurface(&backDepth);
    }
    void TearDown() override {
        backBuffer->Release();
        backDepth->Release();
        if (texture != nullptr) texture->Release();
        currentRenderCamera = nullptr;
        autoTerminationSweep();
        FrameworkFixture::TearDown();
    }

    // The view depth of two walls facing the eye: the left half of the
    // picture at `leftDepth`, the right half at `rightDepth`.
    void drawViewDepth(float leftDepth, float rightDepth) {
        DepthBufferTexManager* depth = DepthBufferTexManager::getInstance();
        ASSERT_EQ(device->SetRenderTarget(0, depth->getSurface()), D3D_OK);
        ASSERT_EQ(device->SetDepthStencilSurface(depth->getDepthSurface()), D3D_OK);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.f, 0);
        ViewDepthBufferDraw pass;
        pass.begin(&camera);
        const PositionVertex unit[4] = {{-1, 1, 0}, {0, 1, 0}, {-1, -1, 0}, {0, -1, 0}};
        for (const float z : {leftDepth, rightDepth}) {
            // Wide enough to fill its half at that depth.
            const float size = z * 2.f;
            D3DXMATRIX world;
            D3DXMatrixScaling(&world, z == leftDepth ? size : -size, size, 1.f);
            world._43 = z;
            framework->setWorldMatrix(world);
            device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            device->SetFVF(D3DFVF_XYZ);
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, unit, sizeof(unit[0]));
        }
        pass.end();
        device->SetRenderTarget(0, backBuffer);
        device->SetDepthStencilSurface(backDepth);
    }

    // The renderer's scene quad: the whole viewport, pretransformed.
    void drawSceneQuad() {
        struct Vertex {
            float x, y, z, rhw, u, v;
        };
        const float hu = 0.5f / kWidth, hv = 0.5f / kHeight;
        const Vertex quad[4] = {{0, 0, 0.1f, 1, hu, hv},
                                {kWidth, 0, 0.1f, 1, 1 + hu, hv},
                                {kWidth, kHeight, 0.1f, 1, 1 + hu, 1 + hv},
                                {0, kHeight, 0.1f, 1, hu, 1 + hv}};
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(quad[0]));
    }

    // The back buffer is the bound target whenever a test reads it.
    std::vector<D3DCOLOR> backBufferPixels() { return d3d9test::readTarget(device); }

    AbstractCamera camera;
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* backDepth = nullptr;
    IDirect3DTexture9* texture = nullptr;
};

// Mean difference of the red channel between neighbouring pixels of a
// rectangle: high for a sharp noise picture, low once it is blurred.
double localContrast(const std::vector<D3DCOLOR>& pixels, int left, int top, int right, int bottom) {
    auto red = [&](int x, int y) { return static_cast<int>(pixels[static_cast<size_t>(y) * kWidth + x] >> 16 & 0xFF); };
    double sum = 0;
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            sum += std::abs(red(x + 1, y) - red(x, y)) + std::abs(red(x, y + 1) - red(x, y));
            n += 2;
        }
    return sum / n;
}

D3DCOLOR noise(UINT x, UINT y) {
    const UINT h = (x * 73856093u) ^ (y * 19349663u) ^ (x * y * 83492791u);
    return (h >> 7 & 1) != 0 ? 0xFFFFFFFF : 0xFF000000;
}

}  // namespace

// ---------------------------------------------------------------- alpha-blend effect

TEST_F(PostEffects, AlphaBlendPassesDrawWithTheirOpacityAndFadeWhereTheSceneIsClose) {
    installSampleEffect("alphaBlend.fxo");
    AlphaBlendFxManager* blend = AlphaBlendFxManager::getInstance();
    ASSERT_NE(blend->getEffect(), nullptr);
    for (D3DXHANDLE handle : {blend->getTechnique(), blend->getWorldViewProjection(), blend->getScene(),
                              blend->getAlpha(), blend->getLightDirection(), blend->getDepth(), blend->getZmax()})
        EXPECT_NE(handle, nullptr);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
    texture = d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFFFFFFFFu; });
    DepthBufferTexManager* depth = DepthBufferTexManager::getInstance();

    // A white quad in front of the eye at depth 20, half opaque, over black;
    // the scene's depth either nothing (1, the far plane) or in front of it.
    auto drawQuad = [&](UINT pass, D3DCOLOR sceneDepth) {
        device->SetRenderTarget(0, depth->getSurface());
        device->Clear(0, nullptr, D3DCLEAR_TARGET, sceneDepth, 1.f, 0);
        device->SetRenderTarget(0, backBuffer);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
        ID3DXEffect* fx = blend->getEffect();
        fx->SetTechnique(blend->getTechnique());
        fx->Begin(nullptr, 0);
        fx->BeginPass(pass);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        fx->SetFloat(blend->getZmax(), camera.getFar() - camera.getNear());
        fx->SetTexture(blend->getDepth(), depth->getTexture());
        fx->SetTexture(blend->getScene(), texture);
        fx->SetFloat(blend->getAlpha(), 0.5f);
        fx->SetMatrix(blend->getWorldViewProjection(), &framework->getViewProjectionMatrix());
        fx->CommitChanges();
        const TexturedVertex quad[4] = {{-4, 4, 20, 0xFFFFFFFF, 0, 0},
                                        {4, 4, 20, 0xFFFFFFFF, 1, 0},
                                        {-4, -4, 20, 0xFFFFFFFF, 0, 1},
                                        {4, -4, 20, 0xFFFFFFFF, 1, 1}};
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0]));
        fx->EndPass();
        fx->End();
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        return backBufferPixels()[static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2] & 0xFFFFFF;
    };
    auto near = [](D3DCOLOR c, int value) { return std::abs(static_cast<int>(c & 0xFF) - value) <= 2; };
    EXPECT_PRED2(near, drawQuad(0, 0xFFFFFFFF), 128);  // open scene behind: half opacity
    EXPECT_PRED2(near, drawQuad(3, 0xFFFFFFFF), 128);
    EXPECT_PRED2(near, drawQuad(0, 0x00000000), 0);    // the scene at the eye: faded out
    EXPECT_PRED2(near, drawQuad(3, 0x00000000), 128);  // pass 3 does not fade

    IUnManagedDeviceClient::lostAll();
    IUnManagedDeviceClient::resetAll();
    EXPECT_EQ(AlphaBlendFxManager::getInstance(), blend);
    EXPECT_PRED2(near, drawQuad(0, 0xFFFFFFFF), 128);
}

// ---------------------------------------------------------------- depth of field

TEST_F(PostEffects, DepthOfFieldModesFollowThePixelShaderLevel) {
    installSampleEffect("dof.fxo");
    DepthOfField dof(&camera, 1.5f, 1.5f);
    ASSERT_TRUE(dof.isPixelShader3());  // the layer reports pixel shader 3.0
    EXPECT_EQ(dof.getMode(), 3);
    struct Case {
        int asked, taken;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{5, 3}, Case{-1, 3}}) {
        dof.setMode(c.asked);
        EXPECT_EQ(dof.getMode(), c.taken) << c.asked;
    }
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(PostEffects, DepthOfFieldClearsTheBackBufferToBlackAtBegin) {
    installSampleEffect("dof.fxo");
    DepthOfField dof(&camera, 1.5f, 1.5f);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.f, 0);
    dof.begin(nullptr);
    EXPECT_EQ(installedEffectHook(), &dof);
    dof.end();
    EXPECT_EQ(installedEffectHook(), nullptr);
    const std::vector<D3DCOLOR> pixels = backBufferPixels();
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u);
    EXPECT_EQ(pixels[pixels.size() / 2 + 100] & 0xFFFFFF, 0u);
}

TEST_F(PostEffects, DepthOfFieldBlursTheFarObjectAndKeepsTheFocusedOneSharp) {
    installSampleEffect("viewDepth.fxo");
    installSampleEffect("dof.fxo");
    texture = d3d9test::makeTexture(device, kWidth, kHeight, D3DFMT_A8R8G8B8, noise);
    drawViewDepth(10.f, 90.f);  // left at the focus, right far behind it
    DepthOfField dof(&camera, 1.5f, 1.5f);

    std::vector<D3DCOLOR> source(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) source[static_cast<size_t>(y) * kWidth + x] = noise(x, y);
    const double sharp = localContrast(source, 100, 200, 400, 560);
    ASSERT_GT(sharp, 100.0);

    for (int mode = 0; mode < 4; ++mode) {
        dof.setMode(mode);
        dof.begin(texture);
        drawSceneQuad();
        dof.end();
        const std::vector<D3DCOLOR> shown = backBufferPixels();
        const double focused = localContrast(shown, 100, 200, 400, 560);
        const double far = localContrast(shown, 620, 200, 920, 560);
        EXPECT_GT(focused, 0.95 * sharp) << "mode " << mode;
        EXPECT_LT(far, 0.6 * sharp) << "mode " << mode;
        EXPECT_GT(far, 1.0) << "mode " << mode;  // blurred, not blank
    }
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

// The blend switch on the offscreen device: what beginBlend, setAdditive and
// endBlend leave, fog and lighting as they were, and the effect passes with
// the usual drawing sequence of a blended part.
#include "tests/support/DeviceFixture.h"
#include "tests/support/FrameworkFixture.h"

#include "commonlib/3Denv/AlphaBlendFxManager.h"
#include "commonlib/3Denv/DepthBufferTexManager.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/render/RenderValues.h"
#include "game/3DEffect/AlphaBlendSetter.h"

namespace {

struct Setter : AlphaBlendSetter {};

class BlendStates : public effecttest::FrameworkFixture {
protected:
    void TearDown() override {
        QZCommonLib::currentRenderCamera = nullptr;
        if (texture != nullptr) texture->Release();
        QZCommonLib::autoTerminationSweep();  // the effect and the depth texture, before the device
        effecttest::FrameworkFixture::TearDown();
    }

    DWORD state(D3DRENDERSTATETYPE type) const {
        DWORD value = 0;
        device->GetRenderState(type, &value);
        return value;
    }
    DWORD stage(D3DTEXTURESTAGESTATETYPE type) const {
        DWORD value = 0;
        device->GetTextureStageState(0, type, &value);
        return value;
    }

    IDirect3DTexture9* texture = nullptr;
};

}  // namespace

TEST_F(BlendStates, BeginBlendSetsTheBlendedState) {
    Setter setter;
    for (bool additive : {true, false}) {
        SCOPED_TRACE(additive ? "additive" : "alpha");
        setter.beginBlend(additive);
        EXPECT_EQ(state(D3DRS_FOGENABLE), FALSE);
        EXPECT_EQ(state(D3DRS_LIGHTING), FALSE);
        EXPECT_EQ(state(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
        EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), TRUE);
        EXPECT_EQ(state(D3DRS_ZWRITEENABLE), FALSE);
        EXPECT_EQ(state(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
        EXPECT_EQ(state(D3DRS_DESTBLEND), DWORD(additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA));
        const DWORD op = additive ? D3DTOP_MODULATE2X : D3DTOP_MODULATE;
        EXPECT_EQ(stage(D3DTSS_COLOROP), op);
        EXPECT_EQ(stage(D3DTSS_ALPHAOP), op);
        EXPECT_EQ(stage(D3DTSS_COLORARG1), DWORD(D3DTA_TEXTURE));
        EXPECT_EQ(stage(D3DTSS_COLORARG2), DWORD(D3DTA_DIFFUSE));
        EXPECT_EQ(stage(D3DTSS_ALPHAARG1), DWORD(D3DTA_TEXTURE));
        EXPECT_EQ(stage(D3DTSS_ALPHAARG2), DWORD(D3DTA_DIFFUSE));
        setter.endBlend();
    }
}

TEST_F(BlendStates, EndBlendLeavesTheFixedDefaultsAndFogAndLightingAsBefore) {
    for (const DWORD fogAndLight : {DWORD(TRUE), DWORD(FALSE)}) {
        SCOPED_TRACE(fogAndLight ? "fog and lighting on" : "off");
        device->SetRenderState(D3DRS_FOGENABLE, fogAndLight);
        device->SetRenderState(D3DRS_LIGHTING, fogAndLight);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        Setter setter;
        setter.beginBlend(true);
        setter.setAdditive(false);
        EXPECT_EQ(state(D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
        EXPECT_EQ(stage(D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE2X));  // setAdditive leaves the stage
        setter.endBlend();
        EXPECT_EQ(state(D3DRS_ZWRITEENABLE), TRUE);
        EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), FALSE);
        EXPECT_EQ(state(D3DRS_FOGENABLE), fogAndLight);
        EXPECT_EQ(state(D3DRS_LIGHTING), fogAndLight);
        EXPECT_EQ(state(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));  // fixed, not what it was
        EXPECT_EQ(state(D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
        EXPECT_EQ(state(D3DRS_CULLMODE), DWORD(D3DCULL_CCW));
        EXPECT_EQ(stage(D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
        EXPECT_EQ(stage(D3DTSS_ALPHAOP), DWORD(D3DTOP_MODULATE));
    }
}

TEST_F(BlendStates, EndBlendWithoutBeginTurnsFogAndLightingOff) {
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    Setter setter;
    setter.endBlend();
    EXPECT_EQ(state(D3DRS_FOGENABLE), FALSE);
    EXPECT_EQ(state(D3DRS_LIGHTING), FALSE);
}

TEST_F(BlendStates, EffectPassesWithoutALoadedEffectDoNothing) {
    Setter setter;
    setter.beginEffectPass(nullptr, nullptr, 0);
    setter.endEffectPass(nullptr);
    EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), FALSE);
}

// Pass 0 with the depth fade, additive then alpha-blended quads of one white
// picture at half opacity over grey: each quad blends as setAdditive said.
TEST_F(BlendStates, TheUsualSequenceRunsThePassAndBlendsEachQuadAsSet) {
    using namespace QZCommonLib;
    installSampleEffect("alphaBlend.fxo");
    AlphaBlendFxManager* manager = AlphaBlendFxManager::getInstance();
    ID3DXEffect* fx = manager->getEffect();
    ASSERT_NE(fx, nullptr);
    AbstractCamera camera;
    useCamera(camera, D3DXVECTOR3(0, 0, 10));
    DepthBufferTexManager* depth = DepthBufferTexManager::getInstance();
    depth->create();
    IDirect3DSurface9* backBuffer = nullptr;
    device->GetRenderTarget(0, &backBuffer);
    device->SetRenderTarget(0, depth->getSurface());
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.f, 0);  // nothing behind the quads
    device->SetRenderTarget(0, backBuffer);
    backBuffer->Release();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF404040, 1.f, 0);
    texture = d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFFFFFFFFu; });

    Setter setter;
    device->BeginScene();
    setter.beginEffectPass(fx, manager, 0);
    EXPECT_EQ(fx->GetCurrentTechnique(), manager->getTechnique());
    float zMax = 0;
    fx->GetFloat(manager->getZmax(), &zMax);
    EXPECT_FLOAT_EQ(zMax, 100.f);  // far - near of the current camera
    setter.beginBlend(true);
    fx->SetTexture(manager->getDepth(), depth->getTexture());
    fx->SetFloat(manager->getAlpha(), 0.5f);
    fx->SetTexture(manager->getScene(), texture);
    for (const float x : {-3.f, 3.f}) {
        D3DXMATRIX world, wvp;
        D3DXMatrixTranslation(&world, x, 0, 20);
        D3DXMatrixMultiply(&wvp, &world, &framework->getViewProjectionMatrix());
        fx->SetMatrix(manager->getWorldViewProjection(), &wvp);
        setter.setAdditive(x < 0);
        fx->CommitChanges();
        const struct {
            float x, y, z;
            D3DCOLOR colour;
            float u, v;
        } quad[4] = {{-2, 2, 0, 0xFFFFFFFF, 0, 0},
                     {2, 2, 0, 0xFFFFFFFF, 1, 0},
                     {-2, -2, 0, 0xFFFFFFFF, 0, 1},
                     {2, -2, 0, 0xFFFFFFFF, 1, 1}};
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0]));
    }
    setter.endBlend();
    setter.endEffectPass(fx);
    device->EndScene();

    const std::vector<D3DCOLOR> pixels = d3d9test::readTarget(device);
    auto red = [&](int x, int y) { return static_cast<int>(pixels[static_cast<size_t>(y) * 1024 + x] >> 16 & 0xFF); };
    EXPECT_NEAR(red(412, 384), 0x40 + 128, 3);      // additive: half of white onto the grey
    EXPECT_NEAR(red(612, 384), 0x40 / 2 + 128, 3);  // alpha blending: half of each
    EXPECT_EQ(red(512, 100), 0x40);                  // nothing drawn outside the quads
    EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), FALSE);
    EXPECT_EQ(state(D3DRS_ZWRITEENABLE), TRUE);
}

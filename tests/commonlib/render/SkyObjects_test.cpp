// The sky and the clouds on the offscreen framework: drawn centred on the eye
// (the same picture wherever the eye stands), the band turning with its
// angle, the states each leaves, and the shared cloud texture given back.
#include "tests/support/OffscreenFramework.h"
#include "tests/support/TempDir.h"
#include "tests/support/DeviceFixture.h"

#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/resources/PackFileSystem.h"
#include "commonlib/render/SkyObjects.h"
#include "commonlib/textures/TextureManager.h"
#include "tools/resgen/Generators.h"

#include <cstring>
#include <vector>

using namespace QZCommonLib;

namespace {

class SkyObjects : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        if (HasFatalFailure()) return;
        resgen::ResourceOutput output;
        resgen::generateSkyTextures({CORVANTIS_SAMPLE_DATA}, output);
        resgen::generateModels({CORVANTIS_SAMPLE_DATA}, output);
        output.write(dir.path());
        PackFileSystem::instance().mount("Resource");
    }
    void TearDown() override {
        autoTerminationSweep();  // the texture manager holds this device's textures
        PackFileSystem::instance().unmountAll();
        OffscreenFramework::TearDown();
    }

    // A camera at eye looking along +z and a little up (turned by yaw degrees
    // about y); with yaw 0 the direction is exact in floats wherever the eye is.
    void look(const D3DXVECTOR3& eye, float yaw = 0.f) {
        const float a = D3DXToRadian(yaw);
        camera.setPerspective(70.f, 4.f / 3.f, 0.1f, 1000.f);
        const D3DXVECTOR3 direction = yaw == 0.f ? D3DXVECTOR3(0, 0.25f, 1) : D3DXVECTOR3(std::sin(a), 0.25f, std::cos(a));
        camera.setLookAt(eye + direction, eye, D3DXVECTOR3(0, 1, 0));
        camera.updateView();
        camera.apply();
        device->SetTransform(D3DTS_VIEW, &camera.getViewMatrix());
        device->SetTransform(D3DTS_PROJECTION, &camera.getProjectionMatrix());
    }

    template <class Draw>
    std::vector<D3DCOLOR> frame(Draw draw) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.f, 0);
        draw();
        return d3d9test::readTarget(device);
    }

    static size_t covered(const std::vector<D3DCOLOR>& pixels) {
        size_t n = 0;
        for (D3DCOLOR p : pixels) n += (p & 0xFFFFFF) != (kClear & 0xFFFFFF);
        return n;
    }

    static constexpr D3DCOLOR kClear = 0xFF203040;
    TempDir dir;
    AbstractCamera camera;
};

}  // namespace

TEST_F(SkyObjects, CloudsStayCentredOnTheEyeAndLeaveDepthOnAndLightingOff) {
    CloudPiece pieces;
    CloudFence fence;
    auto draw = [&] {
        fence.draw();
        pieces.draw();
    };
    look(D3DXVECTOR3(0, 0, 0));
    const std::vector<D3DCOLOR> home = frame(draw);
    EXPECT_GT(covered(home), 1000u);
    look(D3DXVECTOR3(512, 64, -256));  // exact in floats: the same view direction
    EXPECT_EQ(frame(draw), home);

    D3DMATRIX view;
    device->GetTransform(D3DTS_VIEW, &view);
    EXPECT_EQ(std::memcmp(&view, &camera.getViewMatrix(), sizeof view), 0);  // the view is back
    DWORD value = 0;
    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(TRUE));
    device->GetRenderState(D3DRS_ZWRITEENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(TRUE));
    device->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
    IDirect3DBaseTexture9* bound = nullptr;
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
}

TEST_F(SkyObjects, TheBandTurnsWithItsAngleWhichStartsAgainAt360) {
    CloudFence fence;
    look(D3DXVECTOR3(0, 0, 0), 90.f);
    const std::vector<D3DCOLOR> still = frame([&] { fence.draw(); });
    EXPECT_GT(covered(still), 1000u);
    fence.update(60.f);  // 90 degrees
    EXPECT_FLOAT_EQ(fence.getAngle(), 90.f);
    const std::vector<D3DCOLOR> turned = frame([&] { fence.draw(); });
    EXPECT_NE(turned, still);
    // D3DX's turn about y moves what stood at 90 degrees of yaw to 180.
    look(D3DXVECTOR3(0, 0, 0), 180.f);
    EXPECT_EQ(frame([&] { fence.draw(); }), still);

    fence.update(179.9f);  // 359.85
    EXPECT_LT(fence.getAngle(), 360.f);
    fence.update(0.2f);    // past 360: 0, not the remainder
    EXPECT_EQ(fence.getAngle(), 0.f);
}

TEST_F(SkyObjects, CloudsShareTheTextureAndGiveItBack) {
    {
        CloudPiece pieces;
        CloudFence fence;
    }
    EXPECT_FALSE(TextureManager::getInstance()->release(cloudTexturePath));  // no user left: not cached
}

TEST_F(SkyObjects, SkyModelLoadsWithTrailingSeparatorsAndCoversTheView) {
    SkyObjectHolder sky("Resource\\SkyObject\\sora.gdt\\\\");
    look(D3DXVECTOR3(256, 16, 256));
    const std::vector<D3DCOLOR> seen = frame([&] { sky.draw(); });
    EXPECT_GT(covered(seen), seen.size() / 2);
    look(D3DXVECTOR3(-256, 64, 0));
    EXPECT_EQ(frame([&] { sky.draw(); }), seen);
}

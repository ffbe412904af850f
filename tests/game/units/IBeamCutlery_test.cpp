// The glowing blades drawn on the offscreen device and read back: each kind
// lights the frame in its own colour where its points put it, leaves the
// render states as a blade draw promises, and after a device loss and the
// framework's reset it draws the same pixels again without being made anew.
#include "tests/support/DeviceFixture.h"
#include "tests/support/OffscreenFramework.h"

#include <commonlib/framework/IUnManagedDeviceClient.h>
#include <d3d9_layer.h>
#include <game/3DEffect/EffectRandom.h>
#include <game/units/BladeTable.h>
#include <game/units/CBeamSaber.h>
#include <game/units/CHeatHawk.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// Lit pixels of a frame: how many, their summed channels and the bounds
// they lie in.
struct Glow {
    int count = 0;
    double red = 0, green = 0, blue = 0;
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
};

Glow glowOf(const std::vector<D3DCOLOR>& pixels) {
    Glow g;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const D3DCOLOR c = pixels[static_cast<size_t>(y * kWidth + x)];
            const int r = d3d9test::channel(c, 16), gr = d3d9test::channel(c, 8), b = d3d9test::channel(c, 0);
            if (r + gr + b < 24) continue;
            ++g.count;
            g.red += r, g.green += gr, g.blue += b;
            g.left = std::min(g.left, x), g.right = std::max(g.right, x);
            g.top = std::min(g.top, y), g.bottom = std::max(g.bottom, y);
        }
    return g;
}

class BladeDrawTest : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        // From +x, looking at the weapon's y-z plane: +y up, -z to the right.
        D3DXMATRIX view, projection;
        const D3DXVECTOR3 eye(14, 3.5f, -3.5f), at(0, 3.5f, -3.5f), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
        framework->setViewProjection(view, projection);
    }
    // One frame of the blade (updated, then drawn, the random draws seeded),
    // read back.
    std::vector<D3DCOLOR> frame(IBeamCutlery& blade, uint32_t seed = 1) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        framework->loadIdentity();
        seedEffectRandom(seed);
        blade.update();
        blade.draw();
        device->EndScene();
        return d3d9test::readTarget(device);
    }
};

// Upright beams, and heat blades running towards -z, as the hilts hold them.
const D3DXVECTOR3 kStart(0, 0.7f, 0), kMid(0, 3.8f, 0), kGoal(0, 6.8f, 0);
const D3DXVECTOR3 kEdgeStart(0, 3, 0), kEdgeMid(0, 2.4f, -3.5f), kEdgeGoal(0, 3, -7);

}  // namespace

TEST_F(BladeDrawTest, EachKindGlowsInItsColourWhereItsPointsAre) {
    struct Case {
        const char* name;
        BladeKind kind;
        bool upright;
        std::function<bool(const Glow&)> colour;
    };
    const auto pink = [](const Glow& g) { return g.red > 1.5 * g.green && g.blue > 1.5 * g.green; };
    // Many layers of pale yellow added up come close to white.
    const auto yellow = [](const Glow& g) {
        return g.red > 1.15 * g.blue && g.green > 1.15 * g.blue && std::abs(g.red - g.green) < 0.1 * g.red;
    };
    const auto orange = [](const Glow& g) { return g.red > 1.3 * g.green && g.green > 1.3 * g.blue; };
    const Case cases[] = {
        {"pink beam sabre", BladeKind::pinkBeamSaber, true, pink},
        {"yellow beam sabre", BladeKind::yellowBeamSaber, true, yellow},
        {"heat hawk", BladeKind::heatHawk, false, orange},
        {"large heat hawk", BladeKind::largeHeatHawk, false, orange},
        {"heat sword", BladeKind::heatSword, false, orange},
        {"heat sabre", BladeKind::heatSaber, false, orange},
        {"naginata", BladeKind::naginata, false, yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IBeamCutlery> blades[2];
        if (c.upright) makeBlades(c.kind, {&kStart, &kMid, &kGoal}, blades);
        else makeBlades(c.kind, {&kEdgeStart, &kEdgeMid, &kEdgeGoal}, blades);
        ASSERT_NE(blades[0], nullptr);
        const Glow g = glowOf(frame(*blades[0]));
        EXPECT_GT(g.count, 2000);
        EXPECT_TRUE(c.colour(g)) << g.red << " " << g.green << " " << g.blue;
        // The shape: tall and narrow for the beams (the glow at the root
        // the widest), long across the frame for the edges.
        if (c.upright) EXPECT_GT(g.bottom - g.top, 2 * (g.right - g.left));
        else EXPECT_GT(g.right - g.left, 2 * (g.bottom - g.top));
    }
}

TEST_F(BladeDrawTest, ABladeDrawLeavesTheStatesItPromises) {
    std::unique_ptr<IBeamCutlery> blades[2];
    makeBlades(BladeKind::heatSaber, {&kEdgeStart, &kEdgeMid, &kEdgeGoal}, blades);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    frame(*blades[0]);
    DWORD value = 0;
    const std::pair<D3DRENDERSTATETYPE, DWORD> expected[] = {
        {D3DRS_ZWRITEENABLE, TRUE},           {D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}, {D3DRS_FOGENABLE, TRUE},      {D3DRS_LIGHTING, TRUE},
        {D3DRS_CULLMODE, D3DCULL_CW},
    };
    for (const auto& [state, want] : expected) {
        device->GetRenderState(state, &value);
        EXPECT_EQ(value, want) << "state " << state;
    }
}

TEST_F(BladeDrawTest, AfterADeviceLossAndResetTheSameBladesDrawTheSamePixels) {
    std::unique_ptr<IBeamCutlery> sabre[2], hawk[2];
    makeBlades(BladeKind::pinkBeamSaber, {&kStart, &kMid, &kGoal}, sabre);
    makeBlades(BladeKind::largeHeatHawk, {&kEdgeStart, &kEdgeMid, &kEdgeGoal}, hawk);
    auto* beam = dynamic_cast<CBeamSaber*>(sabre[0].get());
    auto* edge = dynamic_cast<CHeatHawk*>(hawk[0].get());
    ASSERT_TRUE(beam != nullptr && edge != nullptr);
    ASSERT_TRUE(beam->hasBuffer() && beam->jet().hasBuffer() && edge->hasBuffer());
    const std::vector<D3DCOLOR> beamBefore = frame(*beam), edgeBefore = frame(*edge);
    ASSERT_GT(glowOf(beamBefore).count, 0);

    // The device goes; the framework's next frames find it lost, release
    // every client's buffers, reset the device and build them again.
    platform::d3d9::forceDeviceLoss(device);
    EXPECT_TRUE(framework->frame());
    EXPECT_TRUE(framework->frame());
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_TRUE(beam->hasBuffer() && beam->jet().hasBuffer() && edge->hasBuffer());
    framework->setViewProjection(framework->getViewMatrix(), framework->getProjectionMatrix());
    EXPECT_EQ(frame(*beam), beamBefore);
    EXPECT_EQ(frame(*edge), edgeBefore);

    // Between loss and reset the buffers are gone and nothing is drawn.
    QZCommonLib::IUnManagedDeviceClient::lostAll();
    EXPECT_FALSE(beam->hasBuffer() || beam->jet().hasBuffer() || edge->hasBuffer());
    EXPECT_EQ(glowOf(frame(*beam)).count, 0);
    EXPECT_EQ(glowOf(frame(*edge)).count, 0);
    QZCommonLib::IUnManagedDeviceClient::resetAll();
    EXPECT_EQ(frame(*edge), edgeBefore);
}

// Shells around a unit: the pulse's cap at full opacity and its fall back,
// the fade to the end, the opacity taken from alpha whatever the colour's
// alpha byte; and, on the offscreen device, pass 1 darker away from the
// light, pass 2 brighter at the rim, light added while pulsing, and the shell
// drawn where the last snapshot saw the unit.
#include "EffectScene.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/render/RenderValues.h"
#include "game/3DEffect/SphereEffect.h"
#include "tests/support/GameDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

int alphaByte(D3DCOLOR c) { return static_cast<int>(c >> 24); }
int brightness(D3DCOLOR c) { return static_cast<int>((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)); }

}  // namespace

TEST(Sphere, APulseFlashesAtMostToFullOpacityAndFallsBackToTheBase) {
    FakeCommandUnit unit;
    QZCommonLib::AutonomousObjectList list(4);
    SphereEffect bright(&unit, 0.9f, 0xFFFFFFFF, false, 0);
    bright.pulse();
    EXPECT_FLOAT_EQ(bright.pulseAlpha(), 1.f);

    SphereEffect sphere(&unit, 0.5f, 0xFFFFFFFF, false, 2);
    EXPECT_FLOAT_EQ(sphere.radius(), 14);
    EXPECT_EQ(alphaByte(sphere.currentColour()), 128);
    sphere.pulse();  // 0.7, falling 0.7 per second
    sphere.update(list, 0.1f);
    EXPECT_EQ(alphaByte(sphere.currentColour()), 161);  // 0.63
    int updates = 1;
    while (sphere.pulsing() && updates < 100) {
        sphere.update(list, 0.1f);
        ++updates;
    }
    EXPECT_LT(updates, 10);  // under a second
    EXPECT_EQ(alphaByte(sphere.currentColour()), 128);  // the last recolour writes the base opacity
    EXPECT_FALSE(sphere.isFinished());
}

TEST(Sphere, AFadedShellEndsAtZeroAndItsOpacityComesFromAlphaNotTheColourByte) {
    FakeCommandUnit unit;
    QZCommonLib::AutonomousObjectList list(4);
    SphereEffect sphere(&unit, 0.5f, 0x00FF0000, true, 0);
    EXPECT_EQ(sphere.currentColour(), 0x80FF0000u);
    sphere.setAlpha(0.8f);
    for (int i = 0; i < 10; ++i) sphere.update(list, 0.1f);  // nothing recolours unfaded
    EXPECT_EQ(sphere.currentColour(), 0x80FF0000u);
    sphere.startFadeOut(0.4f);
    sphere.update(list, 1);
    EXPECT_EQ(alphaByte(sphere.currentColour()), 102);  // 0.4
    EXPECT_FALSE(sphere.isFinished());
    sphere.update(list, 1);
    EXPECT_TRUE(sphere.isFinished());
}

// ---------------------------------------------------------------- drawing

namespace {

class SphereDraw : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        std::copy(std::begin(QZCommonLib::globalLightPosition), std::end(QZCommonLib::globalLightPosition), savedLight);
        unit.radius = 10;  // a shell of radius 10 around (0, 10, 0)
        lookAt({0, 10, -60}, {0, 10, 0}, {0, 1, 0});
    }
    void TearDown() override {
        std::copy(std::begin(savedLight), std::end(savedLight), QZCommonLib::globalLightPosition);
        EffectScene::TearDown();
    }
    void lightFrom(float x, float y, float z) {
        QZCommonLib::globalLightPosition[0] = x;
        QZCommonLib::globalLightPosition[1] = y;
        QZCommonLib::globalLightPosition[2] = z;
    }
    std::vector<D3DCOLOR> drawn(SphereEffect& sphere, D3DCOLOR background) {
        clear(background);
        sphere.onSnapshot();
        sphere.drawTranslucent();
        return pixels();
    }
    D3DCOLOR seen(const std::vector<D3DCOLOR>& image, float dx) const { return at(image, project({dx, 10, 0})); }

    FakeCommandUnit unit;
    QZCommonLib::AutonomousObjectList list{4};
    float savedLight[3] = {};
};

}  // namespace

TEST_F(SphereDraw, TheFirstPassIsDarkerAwayFromTheLight) {
    lightFrom(1000, 0, 0);
    SphereEffect sphere(&unit, 0.8f, 0xFF60A0FF, false, 0);
    const std::vector<D3DCOLOR> image = drawn(sphere, 0xFF000000);
    EXPECT_GT(brightness(seen(image, 6)), brightness(seen(image, -6)) + 60);
    EXPECT_GT(brightness(seen(image, -6)), 0);  // half-lambert: the far side keeps some
    EXPECT_EQ(brightness(seen(image, 12)), 0);  // outside the shell
}

TEST_F(SphereDraw, TheSecondPassBrightensTheRimWhereTheFirstDoesNot) {
    lightFrom(0, 0, -1000);  // from the camera: the middle is lit most
    SphereEffect inside(&unit, 0.6f, 0xFF3060C0, false, 0);
    SphereEffect outside(&unit, 0.6f, 0xFF3060C0, true, 0);
    const std::vector<D3DCOLOR> first = drawn(inside, 0xFF000000);
    const std::vector<D3DCOLOR> second = drawn(outside, 0xFF000000);
    EXPECT_GT(brightness(seen(first, 0)), brightness(seen(first, 9.6f)));
    EXPECT_GT(brightness(seen(second, 9.6f)), brightness(seen(second, 0)));
    EXPECT_GT(brightness(seen(second, 9.6f)), brightness(seen(first, 9.6f)) + 60);
}

TEST_F(SphereDraw, APulseAddsLightAndTheColoursAlphaByteDoesNotHideTheShell) {
    lightFrom(0, 0, -1000);
    SphereEffect steady(&unit, 0.5f, 0x00204080, false, 0);
    SphereEffect pulsing(&unit, 0.5f, 0x00204080, false, 0);
    pulsing.pulse();
    pulsing.update(list, 0.01f);
    const D3DCOLOR grey = 0xFF808080;
    const D3DCOLOR blended = seen(drawn(steady, grey), 0), added = seen(drawn(pulsing, grey), 0);
    EXPECT_NE(blended, grey);  // drawn although the colour's alpha byte is 0
    EXPECT_LT(static_cast<int>(blended >> 16 & 0xFF), 0x80);  // mixed towards the dark red
    for (int shift : {0, 8, 16}) EXPECT_GE(static_cast<int>(added >> shift & 0xFF), 0x80);
    EXPECT_GT(brightness(added), brightness(grey) + 60);
}

TEST_F(SphereDraw, TheShellIsDrawnWhereTheLastSnapshotSawTheUnit) {
    lightFrom(0, 0, -1000);
    SphereEffect sphere(&unit, 0.8f, 0xFFFFFFFF, true, 0);
    sphere.onSnapshot();
    unit.drawnPosition = {40, 0, 0};  // moved after the snapshot
    clear(0xFF000000);
    sphere.drawTranslucent();
    const std::vector<D3DCOLOR> image = pixels();
    EXPECT_GT(brightness(seen(image, 0)), 100);
    EXPECT_EQ(brightness(at(image, project({40, 10, 0}))), 0);
}

TEST_F(SphereDraw, BothPassesFadeWhereTheShellGoesUnderTheGround) {
    lightFrom(0, 1000, 0);
    lookAt({0, 30, -30}, {0, 0, 0}, {0, 1, 0});
    groundInSceneDepth();
    unit.position = unit.drawnPosition = {0, -10, 0};  // the shell centred on the ground
    for (bool secondPass : {false, true}) {
        SCOPED_TRACE(secondPass ? "pass 2" : "pass 1");
        SphereEffect sphere(&unit, 0.8f, 0xFFFFFFFF, secondPass, 0);
        const std::vector<D3DCOLOR> image = drawn(sphere, 0xFF000000);
        EXPECT_GT(brightness(at(image, project({0, 6, -8}))), 150);
        EXPECT_LT(brightness(at(image, project({0, -6, -8}))), 10);
    }
}

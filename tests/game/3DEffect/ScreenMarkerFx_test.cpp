// Screen markers: the sniper's brackets sliding onto their target and the
// right one growing (also with a missing frame table, whose times are 0),
// the stun flash's flicker; on the offscreen device a marker quad centred on
// the unit's projected position within a pixel, opaque where the frame
// alpha is -1, cut by the alpha test where the picture is transparent,
// drawn with fog on as the translucent pass leaves it.
#include "EffectScene.h"
#include "PlainScene.h"
#include "StatusArt.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/ScreenMarkerFx.h"
#include "game/3DEffect/UvAnimation.h"
#include "tests/support/GameDoubles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Placement {
    D3DXVECTOR2 size, centre, scale;
};
Placement placeOf(AbstractMarkerInfo& info) {
    Placement p{};
    info.place(p.size, p.centre, p.scale);
    return p;
}

}  // namespace

TEST(SnipeBrackets, SlideOntoTheTargetAndTheRightOneGrows) {
    FakeCommandUnit unit;
    const D3DXVECTOR2 size(256, 256), target(400, 300);
    struct Case {
        const char* name;
        float slide, total;
    };
    for (const Case& c : {Case{"timed", 0.66f, 1.0f}, Case{"missing table", 0, 0}}) {
        SCOPED_TRACE(c.name);
        SnipeLeftMarkerInfo left(size, &unit, target, c.slide, c.total);
        SnipeRightMarkerInfo right(size, &unit, target, c.slide, c.total);
        if (c.slide > 0) {
            EXPECT_FLOAT_EQ(placeOf(left).centre.x, 150);
            EXPECT_FLOAT_EQ(placeOf(right).centre.x, 650);
            EXPECT_FLOAT_EQ(placeOf(right).scale.x, 1);
        }
        left.update(c.slide);
        right.update(c.slide);
        EXPECT_FLOAT_EQ(placeOf(left).centre.x, 400);
        EXPECT_FLOAT_EQ(placeOf(left).centre.y, 300);
        EXPECT_FLOAT_EQ(placeOf(right).centre.x, 400);
        left.update(c.total - c.slide);
        right.update(c.total - c.slide);
        EXPECT_FLOAT_EQ(placeOf(left).scale.x, 1);
        const Placement grown = placeOf(right);
        EXPECT_FLOAT_EQ(grown.scale.x, 1.5f);
        EXPECT_FLOAT_EQ(grown.scale.y, 1.5f);
        EXPECT_TRUE(std::isfinite(grown.centre.x));
    }
}

TEST(StunFlash, NeverChangesWithinAQuarterOfATenthAndAlwaysWithinHalf) {
    seedEffectRandom(3);
    StunGrenadeMarkerInfo flash({256, 256}, 0.5f);
    D3DXVECTOR2 last = flash.currentSize();
    float sinceChange = 0;
    int changes = 0;
    bool bigDuringBurst = true, smallAfter = true;
    for (int step = 0; step < 400; ++step) {
        flash.update(0.005f);
        sinceChange += 0.005f;
        const D3DXVECTOR2 now = flash.currentSize();
        if (now != last) {
            ++changes;
            EXPECT_GE(sinceChange, 0.025f - 1e-4f) << step;
            EXPECT_LE(sinceChange, 0.05f + 0.005f) << step;
            if (flash.getElapsed() < 0.5f) bigDuringBurst = bigDuringBurst && now.x >= 1024;
            else smallAfter = smallAfter && now.x <= 1024 && now.x >= 512;
            sinceChange = 0;
            last = now;
        }
        EXPECT_LE(sinceChange, 0.05f + 0.005f) << step;
    }
    EXPECT_GT(changes, 30);
    EXPECT_TRUE(bigDuringBurst);
    EXPECT_TRUE(smallAfter);
}

// ---------------------------------------------------------------- drawing

namespace {

class MarkerDraw : public EffectScene {
protected:
    // A decoy marker of 64 x 64 pixels over the unit, its picture opaque
    // white on the left half and transparent red on the right, the frame's
    // alpha as given.
    void drawMarker(float frameAlpha) {
        unit.position = unit.drawnPosition = {5, -10, 0};
        IDirect3DTexture9* texture =
            picture(4, [](UINT x, UINT) { return x < 2 ? D3DCOLOR(0xFFFFFFFF) : D3DCOLOR(0x00FF0000); });
        auto* animation = new UvAnimation;
        animation->addSheet(texture, 1, false);
        animation->setFrames({{0, 1.0f, frameAlpha, -1}});
        QZCommonLib::AutonomousObjectList list(4);
        list.add(new ScreenMarkerFx(new DecoyMarkerInfo({64, 64}, &unit), animation));
        list.update(0.1f);
        list.flush();
        clear(0xFF202020);
        // Fog as the translucent pass leaves it.
        device->SetRenderState(D3DRS_FOGENABLE, TRUE);
        device->SetRenderState(D3DRS_FOGCOLOR, 0xFFFF0000);
        list.drawAll();
        list.drawTranslucentAll();
        list.drawOptionalAll();
        image = pixels();
        centre = project(unit.position + D3DXVECTOR3(0, 12, 0));
        list.clear();
        device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    }

    FakeCommandUnit unit;
    std::vector<D3DCOLOR> image;
    D3DXVECTOR2 centre{0, 0};
};

}  // namespace

TEST_F(MarkerDraw, AMarkerQuadSitsOnTheUnitsScreenPositionOpaqueAndAlphaTested) {
    StatusArt art;
    drawMarker(-1);
    // The drawn (opaque) left half spans centre.x - 32 .. centre.x, the full height.
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (at(image, x, y) != 0xFF202020u) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    EXPECT_NEAR(left, centre.x - 32, 1);
    EXPECT_NEAR(right, centre.x, 1);
    EXPECT_NEAR(top, centre.y - 32, 1);
    EXPECT_NEAR(bottom, centre.y + 32, 1);
    // Opaque and untouched by the fog; the transparent half cut away.
    EXPECT_EQ(at(image, static_cast<int>(centre.x) - 16, static_cast<int>(centre.y)), 0xFFFFFFFFu);
    EXPECT_EQ(at(image, static_cast<int>(centre.x) + 16, static_cast<int>(centre.y)), 0xFF202020u);
}

TEST_F(MarkerDraw, AFrameAlphaBelowOneBlendsTheMarker) {
    StatusArt art;
    drawMarker(0.5f);
    const D3DCOLOR c = at(image, static_cast<int>(centre.x) - 16, static_cast<int>(centre.y));
    EXPECT_NEAR(static_cast<int>(c & 0xFF), (0xFF + 0x20) / 2, 3);
}

TEST_F(MarkerDraw, AnAdditiveMarkerLeavesTheBlendFactorsAsTheOtherEffectsLeaveThem) {
    StatusArt art;
    auto plainScene = [this] {
        clear(0xFF000000);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        drawPlainScene(device);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        return pixels();
    };
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const std::vector<D3DCOLOR> before = plainScene();
    auto* animation = new UvAnimation;
    animation->addSheet(solidPicture(kWhite), 1, false);
    animation->setFrames({{0, 1.0f, -1, -1}});
    QZCommonLib::AutonomousObjectList list(4);
    list.add(new ScreenMarkerFx(new StunGrenadeMarkerInfo({256, 256}, 0.5f), animation));
    list.update(0.1f);
    list.flush();
    list.drawOptionalAll();
    EXPECT_EQ(plainScene(), before);
    list.clear();
}

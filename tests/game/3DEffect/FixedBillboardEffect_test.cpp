// Axis billboards on the offscreen device: the full width of a vertical one
// seen from the side, the quarter turn of its picture with swapped
// coordinates, additive and alpha blending over the scene, and the depth
// fade of the first pass where the quad cuts the ground, which pass 3 leaves
// out.
#include "EffectScene.h"
#include "tests/support/ColourNear.h"

#include "commonlib/3Denv/ViewDepthBufferDraw.h"
#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/FixedBillboardEffect.h"
#include "game/3DEffect/UvAnimation.h"

#include <gtest/gtest.h>

namespace {

const D3DXVECTOR3 kVertical(0, 1, 0);

class AxisBillboard : public EffectScene {
protected:
    // One cell: the whole picture.
    UvAnimation wholePicture(IDirect3DTexture9* texture, bool swap) {
        UvAnimation animation;
        animation.addSheet(texture, 1, swap);
        animation.setFrames({{0, 1, -1, -1}});
        return animation;
    }
};

int red(D3DCOLOR c) { return static_cast<int>(c >> 16 & 0xFF); }

}  // namespace

TEST_F(AxisBillboard, AVerticalOneShowsItsFullWidthFromTheSide) {
    UvAnimation animation = wholePicture(solidPicture(kWhite), false);
    for (const D3DXVECTOR3& eye : {D3DXVECTOR3(0, 0, -50), D3DXVECTOR3(50, 0, 0), D3DXVECTOR3(-30, 0, 40)}) {
        SCOPED_TRACE(QZCommonLib::vec3ToString(eye));
        lookAt(eye, {0, 0, 0}, {0, 1, 0});
        clear(0xFF000000);
        FixedBillboardEffect quad;
        quad.setAnimation(&animation);
        quad.build(kVertical, 10, 6, {0, 0, 0}, {0, 0, 0}, 1, 1, 1, 1);
        quad.drawDefault(false, 1);
        // 6 across the line of sight, 20 up.
        const D3DXVECTOR3 halfWidth = screenRight() * 3, halfLength(0, 10, 0);
        const ScreenRect expected = boundsOf({halfLength - halfWidth, halfWidth - halfLength});
        EXPECT_EQ(coverageMisses(pixels(), expected), 0);
    }
}

TEST_F(AxisBillboard, SwappedCoordinatesTurnThePictureAQuarterTurn) {
    std::array<D3DCOLOR, 4> seen[2];
    IDirect3DTexture9* texture = quadrantPicture();
    for (bool swap : {false, true}) {
        UvAnimation animation = wholePicture(texture, swap);
        FixedBillboardEffect quad;
        quad.setAnimation(&animation);
        clear(0xFF000000);
        quad.build(kVertical, 5, 10, {0, 0, 0}, {0, 0, 0}, 1, 1, 1, 1);
        quad.drawDefault(false, 1);
        const std::vector<D3DCOLOR> image = pixels();
        const ScreenRect square = facingSquare({0, 0, 0}, 10);
        EXPECT_EQ(coverageMisses(image, square), 0);
        seen[swap] = quarters(image, square);
    }
    const int turns = quarterTurns(seen[0], seen[1]);
    EXPECT_TRUE(turns == 1 || turns == 3) << turns;
}

TEST_F(AxisBillboard, AdditiveBrightensTheSceneByTexelTimesAlphaAndAlphaBlendingMixes) {
    // Texel (200, 100, 40) at opacity 0.5 over mid-grey 128.
    UvAnimation animation = wholePicture(solidPicture(D3DCOLOR_XRGB(200, 100, 40)), false);
    struct Case {
        bool additive;
        D3DCOLOR want;
    };
    const Case cases[] = {{true, D3DCOLOR_XRGB(228, 178, 148)}, {false, D3DCOLOR_XRGB(164, 114, 84)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.additive ? "additive" : "alpha blended");
        FixedBillboardEffect quad;
        quad.setAnimation(&animation);
        quad.build(kVertical, 5, 10, {0, 0, 0}, {0, 0, 0}, 1, 1, 1, 0.5f);
        for (bool firstPass : {true, false}) {
            clear(0xFF808080);
            quad.draw(c.additive, 1, firstPass);
            expectColourNear(at(pixels(), project({0, 0, 0})), c.want, 3, firstPass ? "pass 0" : "pass 3");
        }
        // Twice over: the blend applied twice.
        clear(0xFF808080);
        quad.draw(c.additive, 2, true);
        const int once = red(c.want), twice = c.additive ? std::min(255, once + 100) : (200 + once) / 2;
        EXPECT_NEAR(red(at(pixels(), project({0, 0, 0}))), twice, 3);
    }
}

TEST_F(AxisBillboard, TheFirstPassFadesWhereTheQuadCutsTheGroundAndPassThreeDoesNot) {
    lookAt({0, 30, -30}, {0, 0, 0}, {0, 1, 0});
    groundInSceneDepth();
    UvAnimation animation = wholePicture(solidPicture(kWhite), false);
    FixedBillboardEffect quad;
    quad.setAnimation(&animation);
    // Standing on the ground at the origin, half of it below.
    quad.build(kVertical, 5, 6, {0, 0, 0}, {0, 0, 0}, 1, 1, 1, 1);
    const D3DXVECTOR2 high = project({0, 3, 0}), nearGround = project({0, 0.25f, 0}), below = project({0, -3, 0});
    for (bool firstPass : {true, false}) {
        SCOPED_TRACE(firstPass ? "pass 0" : "pass 3");
        clear(0xFF000000);
        quad.draw(false, 1, firstPass);
        const std::vector<D3DCOLOR> image = pixels();
        EXPECT_GT(red(at(image, high)), 240);
        if (firstPass) {
            // The ground lies a third of a unit behind: about a third of the opacity.
            EXPECT_LT(red(at(image, nearGround)), 128);
            EXPECT_GT(red(at(image, nearGround)), 8);
            EXPECT_LT(red(at(image, below)), 8);  // under the ground: gone
        } else {
            EXPECT_GT(red(at(image, nearGround)), 240);
            EXPECT_GT(red(at(image, below)), 240);
        }
    }
}

// Fanned quads: the blades round a horizontal axis, evenly turned and as
// wide as asked, and the widthless blades of a vertical axis.
#include "game/3DEffect/PluralPolygonParticle.h"
#include "game/3DEffect/UvAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

D3DXVECTOR3 positionOf(const BillboardVertex& v) { return {v.x, v.y, v.z}; }

}  // namespace

TEST(PluralPolygonParticle, BladesFanEvenlyRoundAHorizontalAxis) {
    UvAnimation animation;
    animation.addSheet(nullptr, 4, false);
    animation.setFrames({{2, 1, -1, -1}});
    PluralPolygonParticle fan(4);
    fan.setAnimation(&animation);
    // Along x through (0, 0, 10) + (0, 1, 0), 8 long and 2 wide.
    fan.build({1, 0, 0}, 8, 2, {0, 0, 10}, {0, 1, 0}, 1, 1, 1, 1);
    D3DXVECTOR3 sides[4];
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const BillboardVertex* q = fan.quad(i);
        // q0 and q1 at the top end (x = 4), q2 and q3 at the bottom (x = -4).
        EXPECT_FLOAT_EQ(q[0].x, 4);
        EXPECT_FLOAT_EQ(q[3].x, -4);
        sides[i] = (positionOf(q[0]) - positionOf(q[1])) / 2;
        EXPECT_NEAR(D3DXVec3Length(&sides[i]), 1, 1e-5f);
        EXPECT_NEAR(sides[i].x, 0, 1e-5f);
        // Cell 2: the bottom left quarter, u across the blade's length.
        EXPECT_FLOAT_EQ(q[0].u, 0.5f);
        EXPECT_FLOAT_EQ(q[0].v, 0.5f);
        EXPECT_FLOAT_EQ(q[3].u, 0);
        EXPECT_FLOAT_EQ(q[3].v, 1);
        const D3DXVECTOR3 middle = (positionOf(q[0]) + positionOf(q[3])) / 2;
        EXPECT_NEAR(middle.y, 1, 1e-5f);
        EXPECT_NEAR(middle.z, 10, 1e-5f);
    }
    // The first blade stands upright (the part of up at right angles to the
    // axis), the others a quarter turn on each.
    EXPECT_NEAR(std::abs(sides[0].y), 1, 1e-5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(D3DXVec3Dot(&sides[i], &sides[(i + 1) % 4]), 0, 1e-5f) << i;
}

TEST(PluralPolygonParticle, AVerticalAxisGivesBladesWithoutWidth) {
    PluralPolygonParticle fan(3);
    fan.build({0, 1, 0}, 8, 2, {0, 0, 0}, {0, 0, 0}, 1, 1, 1, 1);
    for (int i = 0; i < 3; ++i) {
        const BillboardVertex* q = fan.quad(i);
        EXPECT_EQ(positionOf(q[0]), positionOf(q[1])) << i;
        EXPECT_EQ(positionOf(q[2]), positionOf(q[3])) << i;
    }
}

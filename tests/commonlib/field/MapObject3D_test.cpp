#include "commonlib/field/MapObject3D.h"

#include "tests/support/MathsMatchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using QZCommonLib::toppleTurn;

namespace {

constexpr float kQuarter = D3DX_PI / 2;

struct ToppleCase {
    const char* what;
    D3DXVECTOR3 parent;
    std::optional<D3DXVECTOR3> push;
    float angle;
    // Where the point (0, 1, 0) above the node's origin goes: the top of a
    // tree falling over.
    D3DXVECTOR3 top;
};

TEST(MapObject3D, TheToppleTurnsAboutTheLevelAxisFromThePushToTheParent) {
    const float r5 = std::sqrt(5.0f);
    const ToppleCase cases[] = {
        // Axis (3, 0, 4) / 5: the top falls to the axis's left.
        {"parent only, a quarter turn", {3, 0, 4}, std::nullopt, kQuarter, {-0.8f, 0, 0.6f}},
        {"parent only, a twelfth turn", {3, 0, 4}, std::nullopt, kQuarter / 3,
         {-0.4f, std::sqrt(3.0f) / 2, 0.3f}},
        {"parent only, backwards", {3, 0, 4}, std::nullopt, -kQuarter, {0.8f, 0, -0.6f}},
        {"negative axis", {-3, 0, -4}, std::nullopt, kQuarter, {0.8f, 0, -0.6f}},
        // The push's height and the parent's play no part: axis (4, 0, 3) / 5.
        {"from the push", {3, 9, 4}, D3DXVECTOR3(-1, 7, 1), kQuarter, {-0.6f, 0, 0.8f}},
        // x exactly 0: axis (1, 0, 2), not (1, 0, 1) as normalising first would give.
        {"parent straight ahead", {0, 5, 2}, std::nullopt, kQuarter, {-2 / r5, 0, 1 / r5}},
        {"push straight behind", {2, 0, 3}, D3DXVECTOR3(2, 0, 1), kQuarter, {-2 / r5, 0, 1 / r5}},
        // A zero axis becomes the x axis.
        {"parent on the push", {2, 0, 3}, D3DXVECTOR3(2, 0, 3), kQuarter, {0, 0, 1}},
        {"upright", {3, 0, 4}, std::nullopt, 0, {0, 1, 0}},
    };
    for (const ToppleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const D3DXMATRIX turn = toppleTurn(c.parent, c.push ? &*c.push : nullptr, c.angle);
        const D3DXVECTOR3 up(0, 1, 0);
        D3DXVECTOR3 top;
        D3DXVec3TransformCoord(&top, &up, &turn);
        EXPECT_TRUE(vectorNear(top, c.top));
        // A pure turn: the node's origin stays where it is.
        const D3DXVECTOR3 origin(0, 0, 0);
        D3DXVECTOR3 moved;
        D3DXVec3TransformCoord(&moved, &origin, &turn);
        EXPECT_TRUE(vectorNear(moved, origin));
    }
}

}  // namespace

// The water's processor side: the ripple grid's stamps, its step cap and
// damping, the bob's period, and the view mirrored in the plane y = 0 that
// the reflection pass gives the framework and the device.
#include "tests/support/MathsMatchers.h"
#include "tests/support/OffscreenFramework.h"

#include "commonlib/3Denv/ReflectionView.h"
#include "commonlib/3Denv/WaterRipples.h"
#include "commonlib/framework/AbstractCamera.h"

#include <cmath>
#include <numeric>

using namespace QZCommonLib;

namespace {

const D3DXVECTOR3 kCentre(500.f, 0.f, -300.f);

// The position over the middle of cell (row, column) of the square around kCentre.
D3DXVECTOR3 overCell(int row, int column, float y = -5.f) {
    return D3DXVECTOR3(kCentre.x - 1000.f + 40.f * column + 20.f, y, kCentre.z - 1000.f + 40.f * row + 20.f);
}

int changedCells(const WaterRippleGrid& grid) {
    int n = 0;
    for (float h : grid.heights()) n += h != 0.f;
    return n;
}

float total(const WaterRippleGrid& grid) {
    return std::accumulate(grid.heights().begin(), grid.heights().end(), 0.f);
}

}  // namespace

TEST(WaterRipples, AStampSetsNineCellsOnlyUnderTheSurfaceAndInsideTheSquare) {
    WaterRippleGrid grid;
    EXPECT_FALSE(grid.stamp(8.f, overCell(10, 20, 0.2f), kCentre));
    EXPECT_EQ(changedCells(grid), 0);

    ASSERT_TRUE(grid.stamp(8.f, overCell(10, 20), kCentre));
    EXPECT_EQ(changedCells(grid), 9);
    EXPECT_EQ(grid.height(10, 20), 8.f);
    for (auto [row, column] : {std::pair{9, 20}, std::pair{11, 20}, std::pair{10, 19}, std::pair{10, 21}})
        EXPECT_EQ(grid.height(row, column), 4.f);
    for (auto [row, column] : {std::pair{9, 19}, std::pair{11, 21}, std::pair{9, 21}, std::pair{11, 19}})
        EXPECT_EQ(grid.height(row, column), 2.f);
}

TEST(WaterRipples, StampsAtTheFarEdgesAreRefusedAndRowEndsCarryIntoTheNextRow) {
    WaterRippleGrid grid;
    // Exactly on the far edge: column 50.
    EXPECT_FALSE(grid.stamp(8.f, D3DXVECTOR3(kCentre.x + 1000.f, 0.f, kCentre.z), kCentre));
    EXPECT_FALSE(grid.stamp(8.f, D3DXVECTOR3(kCentre.x, 0.f, kCentre.z - 1000.5f), kCentre));
    EXPECT_EQ(changedCells(grid), 0);

    // The last column's right neighbour is the next row's first cell.
    ASSERT_TRUE(grid.stamp(8.f, overCell(10, 49), kCentre));
    EXPECT_EQ(grid.height(11, 0), 4.f);
    EXPECT_EQ(grid.height(12, 0), 2.f);
    EXPECT_EQ(changedCells(grid), 9);

    // The first row's neighbours before the grid are skipped.
    grid.clear();
    ASSERT_TRUE(grid.stamp(8.f, overCell(0, 0), kCentre));
    // Itself, right, below, below-right, and index 49 (the same row's far end).
    EXPECT_EQ(changedCells(grid), 5);
    EXPECT_EQ(grid.height(0, 49), 2.f);
}

TEST(WaterRipples, ALongStepCountsAsTheCapAndTheTotalHeightLosesTwoPercentAStep) {
    WaterRippleGrid capped, exact, shorter;
    for (WaterRippleGrid* grid : {&capped, &exact, &shorter}) grid->stamp(10.f, overCell(25, 25), kCentre);
    const float start = total(exact);
    capped.step(0.5f);
    exact.step(0.02f);
    shorter.step(0.01f);
    EXPECT_EQ(capped.heights(), exact.heights());
    EXPECT_NE(shorter.heights(), exact.heights());
    // The pulls between cells cancel in the sum, so only the damping shows.
    EXPECT_NEAR(total(exact), start * 0.98f, 1e-4f);
    for (int i = 1; i < 100; ++i) exact.step(0.02f);
    EXPECT_NEAR(total(exact), start * std::pow(0.98f, 100.f), 1e-3f);
    // The ripple spreads out from its cell.
    EXPECT_NE(exact.height(25, 30), 0.f);
    EXPECT_LT(std::fabs(exact.height(25, 25)), 10.f);
}

TEST(WaterBob, MovesOnePeriodInSixSeconds) {
    struct Case {
        float seconds, phase, height;
    };
    for (const Case& c : {Case{0.5f, 0.5f / 6.f, 0.2f * std::cos(0.5f / 6.f * 6.2831853f)}, Case{1.5f, 0.25f, 0.f},
                          Case{3.f, 0.5f, -0.2f}, Case{6.f, 0.f, 0.2f}, Case{7.5f, 0.25f, 0.f}}) {
        WaterBob bob;
        EXPECT_FLOAT_EQ(bob.height(), 0.2f);
        bob.advance(c.seconds);
        EXPECT_NEAR(bob.phase(), c.phase, 1e-5f) << c.seconds;
        EXPECT_NEAR(bob.height(), c.height, 1e-5f) << c.seconds;
        EXPECT_LT(bob.phase(), 1.f);
    }
}

TEST(ReflectionView, MirrorsInThePlaneYZero) {
    const D3DXPLANE plane = ReflectionView::waterPlane();
    EXPECT_FLOAT_EQ(plane.b, 1.f);
    EXPECT_FLOAT_EQ(plane.a, 0.f);
    EXPECT_FLOAT_EQ(plane.d, 0.f);
    const D3DXMATRIX m = ReflectionView::reflectionMatrix();
    const D3DXVECTOR3 p(3.f, 5.f, -2.f);
    D3DXVECTOR3 q;
    D3DXVec3TransformCoord(&q, &p, &m);
    EXPECT_FLOAT_EQ(q.x, 3.f);
    EXPECT_FLOAT_EQ(q.y, -5.f);
    EXPECT_FLOAT_EQ(q.z, -2.f);

    // The mirrored eye is the view's origin, the mirrored target straight ahead.
    AbstractCamera camera;
    camera.setLookAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 10, -10), D3DXVECTOR3(0, 1, 0));
    camera.updateView();
    const D3DXMATRIX view = ReflectionView::mirroredView(camera);
    const D3DXVECTOR3 eye(0, -10, -10), target(0, 0, 0);
    D3DXVec3TransformCoord(&q, &eye, &view);
    EXPECT_NEAR(D3DXVec3Length(&q), 0.f, 1e-4f);
    D3DXVec3TransformCoord(&q, &target, &view);
    EXPECT_NEAR(q.x, 0.f, 1e-4f);
    EXPECT_NEAR(q.y, 0.f, 1e-4f);
    EXPECT_NEAR(q.z, std::sqrt(200.f), 1e-3f);
}

// A camera straight above its target: the vertical gives no up, the
// camera's own up stands in, and the mirrored view is a sound one.
TEST(ReflectionView, CameraLookingStraightDownStillGetsAMirroredView) {
    AbstractCamera camera;
    camera.setLookAt(D3DXVECTOR3(5, 0, 5), D3DXVECTOR3(5, 80, 5), D3DXVECTOR3(0, 0, 1));
    camera.updateView();
    const D3DXMATRIX view = ReflectionView::mirroredView(camera);
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(std::isfinite(view.m[i / 4][i % 4])) << i;
    D3DXVECTOR3 q;
    const D3DXVECTOR3 target(5, 0, 5), beyond(5, 10, 5);
    D3DXVec3TransformCoord(&q, &target, &view);
    EXPECT_NEAR(q.x, 0.f, 1e-4f);
    EXPECT_NEAR(q.y, 0.f, 1e-4f);
    EXPECT_NEAR(q.z, 80.f, 1e-3f);  // the mirrored eye is 80 under the plane, looking up
    D3DXVec3TransformCoord(&q, &beyond, &view);
    EXPECT_NEAR(q.z, 90.f, 1e-3f);
}

using ReflectionPass = OffscreenFramework;

TEST_F(ReflectionPass, TheFrameworkDrawsWithTheMirroredViewUntilTheEnd) {
    AbstractCamera camera;
    camera.setPerspective(60.f, 4.f / 3.f, 1.f, 1000.f);
    camera.setLookAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 10, -10), D3DXVECTOR3(0, 1, 0));
    camera.updateView();
    camera.apply();
    const D3DXMATRIX ownView = framework->getViewMatrix();
    const D3DXMATRIX ownViewProjection = framework->getViewProjectionMatrix();

    ReflectionView pass;
    pass.begin(camera);
    const D3DXMATRIX mirrored = ReflectionView::mirroredView(camera);
    EXPECT_EQ(framework->getViewMatrix(), mirrored);
    EXPECT_EQ(framework->getViewProjectionMatrix(), mirrored * camera.getProjectionMatrix());
    D3DXMATRIX deviceView;
    device->GetTransform(D3DTS_VIEW, &deviceView);
    EXPECT_EQ(deviceView, mirrored);
    DWORD clip = 0;
    device->GetRenderState(D3DRS_CLIPPLANEENABLE, &clip);
    EXPECT_EQ(clip, 1u);

    pass.end();
    EXPECT_EQ(framework->getViewMatrix(), ownView);
    EXPECT_EQ(framework->getViewProjectionMatrix(), ownViewProjection);
    device->GetTransform(D3DTS_VIEW, &deviceView);
    EXPECT_EQ(deviceView, ownView);
    device->GetRenderState(D3DRS_CLIPPLANEENABLE, &clip);
    EXPECT_EQ(clip, 0u);
}

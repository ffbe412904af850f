// The shadow passes' maths: the light-space fit of the shadow map (its near
// distance, the casters it takes, the focus points landing in the unit
// volume, views along the light), the object-space light of the scene
// passes and the projected shadow's view and texture matrix.
#include "tests/support/MathsMatchers.h"

#include "commonlib/3Denv/CLiSPShadowMap.h"
#include "commonlib/3Denv/LightSpaceFit.h"
#include "commonlib/3Denv/ProjectionTextureShadowMaker.h"
#include "commonlib/framework/AbstractCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace QZCommonLib;

namespace {

// Checks the shadow maths on plain numbers, without a device. Cameras are built by value, fed with
// a light position and casters to the fit, and the resulting matrices are judged by where they
// send known points. The helpers carry the common check: matrices must be finite, and the focus
// points must touch each side of the unit volume. Matrices act on row vectors, so a product
// applies its left factor first. The later tests do the same for the object-space light and the
// projected shadow, with expected values that can be worked out by hand.
AbstractCamera cameraAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up) {
    AbstractCamera camera;
    camera.setPerspective(45.f, 4.f / 3.f, 1.f, 1000.f);
    camera.setLookAt(target, eye, up);
    camera.updateView();
    return camera;
}

// Takes p as a point with w = 1 and leaves the result undivided, so callers can look at w before
// they divide.
D3DXVECTOR4 clip(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
    D3DXVECTOR4 out;
    D3DXVec3Transform(&out, &p, &m);
    return out;
}

D3DXVECTOR3 xyz(const D3DXVECTOR4& v) { return D3DXVECTOR3(v.x, v.y, v.z); }

// Catches NaN as well as infinity, the usual results of normalising a zero vector or dividing by
// an empty range.
bool finite(const D3DXMATRIX& m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!std::isfinite(m(i, j))) return false;
    return true;
}

// Every focus point inside x, y in -1..1 and z in 0..1 after the divide, and
// the box reaching both sides in x and y.
void expectFocusFillsTheUnitVolume(const LightSpace& space, const char* what) {
    // Has to come before the min and max below: comparisons with NaN are false, so std::min and
    // std::max would keep the old bound and hide the bad point.
    ASSERT_TRUE(finite(space.view)) << what;
    ASSERT_TRUE(finite(space.projection)) << what;
    const D3DXMATRIX toMap = space.view * space.projection;
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const D3DXVECTOR3& p : space.focusPoints) {
        const D3DXVECTOR4 c = clip(p, toMap);
        // With a negative w the divide flips the signs, and a point behind the projection could
        // still land inside the volume.
        ASSERT_GT(c.w, 0.f) << what;
        const float v[3] = {c.x / c.w, c.y / c.w, c.z / c.w};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], v[i]);
            hi[i] = std::max(hi[i], v[i]);
        }
    }
    // Comparing the extremes with the limits proves two things at once: no point lies outside by
    // more than the tolerance, and the box is not larger than it needs to be.
    EXPECT_NEAR(lo[0], -1.f, 1e-3f) << what;
    EXPECT_NEAR(hi[0], 1.f, 1e-3f) << what;
    EXPECT_NEAR(lo[1], -1.f, 1e-3f) << what;
    EXPECT_NEAR(hi[1], 1.f, 1e-3f) << what;
    EXPECT_NEAR(lo[2], 0.f, 1e-3f) << what;
    EXPECT_NEAR(hi[2], 1.f, 1e-3f) << what;
}

// A position, not a direction: the light travels from here towards the origin, along about (0.41,
// -0.82, 0.41).
const D3DXVECTOR3 kSlantedLight(-300.f, 600.f, -300.f);

}  // namespace

TEST(LightSpaceFit, NearDistanceFollowsTheNearestLightSpaceHeight) {
    struct Case {
        float minY, d, n;
    };
    // The two positive heights agree with minY + d / 10: 10 + 10 = 20 and 0.5 + 4 = 4.5. At or
    // below zero that sum would give 5 and 10 for d = 100, but 25 is expected for both.
    for (const Case c : {Case{-5.f, 100.f, 25.f}, Case{0.f, 100.f, 25.f}, Case{10.f, 100.f, 20.f},
                         Case{0.5f, 40.f, 4.5f}}) {
        EXPECT_FLOAT_EQ(lightSpaceNear(c.minY, c.d), c.n) << c.minY;
    }
}

TEST(LightSpaceFit, PerspectiveMapsTheNearAndFarDistancesToZeroAndOne) {
    const float n = 25.f, d = 100.f;
    // The depth axis is y, not z. With n = 25 and d = 100, y becomes (1.25 y - 31.25) / y: 0 / 25
    // = 0 at the near distance and 125 / 125 = 1 at y = 125.
    const D3DXMATRIX p = lightSpacePerspective(n, d);
    for (const float x : {-3.f, 7.f}) {
        const D3DXVECTOR4 nearPoint = clip(D3DXVECTOR3(x, n, 2.f), p);
        const D3DXVECTOR4 farPoint = clip(D3DXVECTOR3(x, n + d, 2.f), p);
        EXPECT_FLOAT_EQ(nearPoint.w, n);
        EXPECT_NEAR(nearPoint.y / nearPoint.w, 0.f, 1e-6f);
        EXPECT_NEAR(farPoint.y / farPoint.w, 1.f, 1e-6f);
        EXPECT_FLOAT_EQ(nearPoint.x, x);  // x and z pass through, w = y
        EXPECT_FLOAT_EQ(nearPoint.z, 2.f);
    }
    // A zero range and a box without any size would divide by zero if taken as they are; both
    // still have to give usable matrices.
    EXPECT_TRUE(finite(lightSpacePerspective(0.f, 0.f)));
    EXPECT_TRUE(finite(boxFit(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(1, 2, 3))));
}

TEST(LightSpaceFit, FocusIsTheNearViewVolumeAndTheCastersWithinFiftyOfTheEye) {
    const D3DXVECTOR3 eye(0.f, 10.f, -50.f);
    const AbstractCamera camera = cameraAt(eye, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
    // The third offset is 50 long as well, since 30 and 40 are the legs of a 30-40-50 triangle.
    // Distance exactly 50 counts as inside.
    const std::vector<D3DXVECTOR3> casters = {eye + D3DXVECTOR3(50.f, 0.f, 0.f),     // exactly 50: taken
                                              eye + D3DXVECTOR3(0.f, 0.f, -50.5f),   // beyond
                                              eye + D3DXVECTOR3(0.f, -30.f, 40.f)};  // 50 again
    const LightSpace space = fitLightSpace(kSlantedLight, camera, casters);
    // Eight corners of the view volume come first, then the two casters taken, in the order they
    // were given.
    ASSERT_EQ(space.focusPoints.size(), 10u);
    EXPECT_TRUE(vectorNear(space.focusPoints[8], casters[0]));
    EXPECT_TRUE(vectorNear(space.focusPoints[9], casters[2]));
    // The corners lie at view depths 0.5 and 200.
    for (size_t i = 0; i < 8; ++i) {
        D3DXVECTOR3 local;
        D3DXVec3TransformCoord(&local, &space.focusPoints[i], &camera.getViewMatrix());
        // The first four corners are the near face. The camera itself runs from 1 to 1000, so
        // these depths belong to the fit and not to the camera's planes.
        EXPECT_NEAR(local.z, i < 4 ? 0.5f : 200.f, 1e-3f) << i;
    }
    expectFocusFillsTheUnitVolume(space, "slanted light");
}

TEST(LightSpaceFit, LightsAlongTheViewOrStraightDownStillFit) {
    struct Case {
        const char* what;
        D3DXVECTOR3 light, eye, target, up;
    };
    // The fields run light, eye, target, up. In the first case the view is vertical, so its up
    // vector has to be z; y would be parallel to the view and leave the camera without a right
    // axis.
    const Case cases[] = {
        {"vertical light, camera looking down", {0, 700, 0}, {0, 100, 0}, {0, 0, 0}, {0, 0, 1}},
        {"vertical light, slanted camera", {0, 700, 0}, {0, 60, -120}, {0, 0, 0}, {0, 1, 0}},
        {"camera looking along the light", {-300, 600, -300}, {300, 600, 300}, {0, 0, 0}, {0, 1, 0}},
        {"camera looking into the light", {-300, 600, -300}, {0, 0, 0}, {-300, 600, -300}, {0, 1, 0}},
        {"light at the origin", {0, 0, 0}, {0, 60, -120}, {0, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const AbstractCamera camera = cameraAt(c.eye, c.target, c.up);
        // Without casters the eight corners of the view volume alone define the box.
        expectFocusFillsTheUnitVolume(fitLightSpace(c.light, camera, {}), c.what);
    }
    // A light at the origin has no direction to normalise; straight down is the fallback.
    EXPECT_TRUE(vectorNear(lightDirectionOf(D3DXVECTOR3(0, 0, 0)), D3DXVECTOR3(0, -1, 0)));
}

TEST(LightSpaceFit, LightViewLooksAlongTheLightFromTheEye) {
    const D3DXVECTOR3 eye(0.f, 60.f, -120.f);
    const AbstractCamera camera = cameraAt(eye, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
    const LightSpace space = fitLightSpace(kSlantedLight, camera, {});
    D3DXVECTOR3 travel = lightDirectionOf(kSlantedLight), along;
    // Transformed as a direction, so the view's translation does not count. The light's travel has
    // to come out as +z, the depth axis of a left-handed view.
    D3DXVec3TransformNormal(&along, &travel, &space.view);
    EXPECT_TRUE(vectorNear(along, D3DXVECTOR3(0, 0, 1), 1e-5f));
    // Light-space y follows the camera's view direction.
    const D3DXVECTOR3 view = camera.getViewDirection();
    D3DXVECTOR3 viewInLight;
    D3DXVec3TransformNormal(&viewInLight, &view, &space.view);
    EXPECT_GT(viewInLight.y, 0.f);
    // With no x part, the view direction lies in the light's y-z plane, so light-space y runs away
    // from the viewer, the axis along which the perspective shrinks things.
    EXPECT_NEAR(viewInLight.x, 0.f, 1e-5f);
}

TEST(ShadowHook, ObjectSpaceLightTransformsTheDirectionAsADirectionAndTheEyeAsAPoint) {
    D3DXMATRIX turn, move, world;
    D3DXMatrixRotationY(&turn, 1.5707964f);  // +x goes to -z
    D3DXMatrixTranslation(&move, 10.f, 0.f, 5.f);
    // Turns about the object's own origin, then moves it to (10, 0, 5).
    world = turn * move;
    const D3DXVECTOR3 light(0.f, 0.f, 100.f);  // travels along -z
    const D3DXVECTOR3 eye(10.f, 3.f, 9.f);     // 4 along +z of the object's origin
    const ObjectSpaceLight local = objectSpaceLight(world, light, eye);
    // World -z is the object's +x; the direction is unit and ignores the move.
    EXPECT_TRUE(vectorNear(xyz(local.lightDirection), D3DXVECTOR3(1, 0, 0), 1e-5f));
    // w = 0 marks a direction and w = 1 a point, so a translation applied later moves the eye but
    // not the light direction.
    EXPECT_EQ(local.lightDirection.w, 0.f);
    // World +z of the origin is the object's -x.
    EXPECT_TRUE(vectorNear(xyz(local.eyePosition), D3DXVECTOR3(-4, 3, 0), 1e-4f));
    EXPECT_EQ(local.eyePosition.w, 1.f);
    // Relative to the object the light is at (-10, 0, 95). Undoing the turn takes world z to -x
    // and world x to z, which gives (-95, 0, -10).
    EXPECT_TRUE(vectorNear(xyz(local.lightPosition), D3DXVECTOR3(-95, 0, -10), 1e-3f));
}

TEST(ShadowHook, ProjectedTextureMatrixPutsTheViewCentreAtTheTextureCentre) {
    const D3DXVECTOR3 target(40.f, 0.f, 20.f);
    const D3DXMATRIX view = projectedShadowView(target, kSlantedLight);
    D3DXMATRIX projection, identity;
    D3DXMatrixOrthoLH(&projection, 256.f, 256.f, 0.f, 1000.f);
    D3DXMatrixIdentity(&identity);
    const D3DXMATRIX toTexture = projectedTextureMatrix(identity, view, projection);
    D3DXVECTOR3 centre, right;
    D3DXVec3TransformCoord(&centre, &target, &toTexture);
    // The target is the middle of the view, clip (0, 0), and the texture matrix moves -1..1 to
    // 0..1, hence 0.5 on both axes.
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    // Half the extent to the picture's right is its right edge.
    D3DXMATRIX toView;
    D3DXMatrixInverse(&toView, nullptr, &view);
    const D3DXVECTOR3 rightInView(128.f, 0.f, 0.f);
    D3DXVECTOR3 rightWorld;
    // Back to world space as a direction, so that it can be added to the target as an offset. 128
    // of a width of 256 is half the picture: 0.5 + 128 / 256 = 1.
    D3DXVec3TransformNormal(&rightWorld, &rightInView, &toView);
    const D3DXVECTOR3 edge = target + rightWorld;
    D3DXVec3TransformCoord(&right, &edge, &toTexture);
    EXPECT_NEAR(right.x, 1.f, 1e-4f);
}

TEST(ShadowHook, ProjectedViewOfALightStraightAboveIsWellFormed) {
    const D3DXVECTOR3 target(5.f, 0.f, 5.f);
    // The first light shines along the y axis, which rules y out as the up vector; the second sits
    // at the origin and gives no direction of its own.
    for (const D3DXVECTOR3& light : {D3DXVECTOR3(0, 700, 0), D3DXVECTOR3(0, 0, 0)}) {
        const D3DXMATRIX view = projectedShadowView(target, light);
        ASSERT_TRUE(finite(view));
        D3DXVECTOR3 local;
        D3DXVec3TransformCoord(&local, &target, &view);
        EXPECT_NEAR(local.x, 0.f, 1e-4f);
        EXPECT_NEAR(local.y, 0.f, 1e-4f);
        EXPECT_GT(local.z, 0.f);  // in front of the eye
    }
}

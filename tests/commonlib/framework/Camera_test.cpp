#include "tests/support/MathsMatchers.h"
#include "commonlib/framework/Camera.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/framework/ICameraHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace QZCommonLib;

namespace {

constexpr float kDegree = 0.017453292f;

// Stands in for the framework: records what apply hands it.
class RecordingHost : public ICameraHost {
public:
    RecordingHost(int width, int height) : width_(width), height_(height) { setCurrent(this); }
    ~RecordingHost() override { setCurrent(nullptr); }

    void setViewProjection(const D3DXMATRIX& view, const D3DXMATRIX& projection) override {
        views.push_back(view);
        projections.push_back(projection);
    }
    int getScreenWidth() const override { return width_; }
    int getScreenHeight() const override { return height_; }

    std::vector<D3DXMATRIX> views;
    std::vector<D3DXMATRIX> projections;

private:
    int width_;
    int height_;
};

float distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

// Angle of the eye above the horizontal plane through the target, in degrees.
float elevationDegrees(const Camera& camera) {
    const D3DXVECTOR3 offset = camera.getEye() - camera.getTarget();
    return std::atan2(offset.y, std::hypot(offset.x, offset.z)) / kDegree;
}

// Where a world point lands on a width x height screen, in pixels.
D3DXVECTOR2 project(const AbstractCamera& camera, const D3DXVECTOR3& p, float width, float height) {
    D3DXMATRIX viewProjection;
    D3DXMatrixMultiply(&viewProjection, &camera.getViewMatrix(), &camera.getProjectionMatrix());
    D3DXVECTOR3 clip;
    D3DXVec3TransformCoord(&clip, &p, &viewProjection);
    return {(clip.x + 1.0f) * 0.5f * width, (1.0f - clip.y) * 0.5f * height};
}

}  // namespace

// ---------------------------------------------------------------- matrices

TEST(AbstractCamera, StartsAtTheDefaultViewpointWithUpAtRightAnglesToTheView) {
    Camera camera;
    EXPECT_FLOAT_EQ(camera.getFar(), 1000.0f);
    EXPECT_FLOAT_EQ(camera.getNear(), 0.1f);
    EXPECT_FLOAT_EQ(camera.getFieldOfView(), 70.0f);
    EXPECT_FLOAT_EQ(camera.getAspect(), 4.0f / 3.0f);
    EXPECT_TRUE(vectorNear(camera.getEye(), {0.0f, 60.0f, -120.0f}));
    EXPECT_TRUE(vectorNear(camera.getTarget(), {0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(vectorNear(camera.getUp(), {0.0f, 0.8944272f, 0.4472136f}));
    EXPECT_TRUE(vectorNear(camera.getCurrentUp(), camera.getUp()));
    EXPECT_NEAR(vec3Dot(camera.getUp(), camera.getViewDirection()), 0.0f, kTolerance);
    // 134.16 lies inside the orbiting camera's 40 to 3600, so it stays put.
    EXPECT_NEAR(distance(camera.getEye(), camera.getTarget()), 134.16408f, 1e-3f);
}

TEST(AbstractCamera, ViewIsTheLeftHandedLookAtOfTheRequestedVectors) {
    Camera camera;
    camera.updateView();
    // Hand-worked: z = unit(target - eye) = (0, -0.447, 0.894), x = unit(up x z)
    // = (1, 0, 0), y = z x x = up; the last row is -(x.eye, y.eye, z.eye).
    const D3DXMATRIX expected(1, 0, 0, 0,                    //
                              0, 0.8944272f, -0.4472136f, 0,  //
                              0, 0.4472136f, 0.8944272f, 0,   //
                              0, 0, 134.16408f, 1);
    EXPECT_TRUE(matrixNear(camera.getViewMatrix(), expected, 1e-4f));

    // setLookAt takes the target first and builds nothing by itself.
    camera.setLookAt({10, 0, 0}, {10, 0, -50}, {0, 1, 0});
    EXPECT_TRUE(matrixNear(camera.getViewMatrix(), expected, 1e-4f));
    EXPECT_TRUE(vectorNear(camera.getCurrentEye(), {0, 60, -120}));
    camera.updateView();
    const D3DXMATRIX moved(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -10, 0, 50, 1);
    EXPECT_TRUE(matrixNear(camera.getViewMatrix(), moved));
    EXPECT_TRUE(vectorNear(camera.getCurrentEye(), {10, 0, -50}));
    EXPECT_TRUE(vectorNear(camera.getCurrentTarget(), {10, 0, 0}));
}

TEST(AbstractCamera, PerspectiveAndOrthographicProjections) {
    Camera camera;
    camera.setPerspective(60, 4.0f / 3.0f, 0.5f, 1000);
    // y scale = cot(30 degrees), x scale = y scale / aspect,
    // z = zf / (zf - zn), w row = -zn zf / (zf - zn).
    const D3DXMATRIX perspective(1.2990381f, 0, 0, 0,   //
                                 0, 1.7320508f, 0, 0,   //
                                 0, 0, 1.0005003f, 1,   //
                                 0, 0, -0.5002501f, 0);
    EXPECT_TRUE(matrixNear(camera.getProjectionMatrix(), perspective));
    EXPECT_FLOAT_EQ(camera.getFieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(camera.getNear(), 0.5f);

    camera.setOrtho(200, 100, 1, 101);
    const D3DXMATRIX ortho(0.01f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, 0.01f, 0, 0, 0, -0.01f, 1);
    EXPECT_TRUE(matrixNear(camera.getProjectionMatrix(), ortho));
    EXPECT_FLOAT_EQ(camera.getNear(), 1.0f);
    EXPECT_FLOAT_EQ(camera.getFar(), 101.0f);
    // The orthographic view keeps the perspective's angle and aspect.
    EXPECT_FLOAT_EQ(camera.getFieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(camera.getAspect(), 4.0f / 3.0f);
}

TEST(AbstractCamera, ApplyHandsBothMatricesToTheHostAndCullsWithTheirVolume) {
    Camera camera;
    camera.setPerspective(70, 4.0f / 3.0f, 0.1f, 1000);
    camera.updateView();
    {
        RecordingHost host(1024, 768);
        camera.apply();
        ASSERT_EQ(host.views.size(), 1u);
        EXPECT_TRUE(matrixNear(host.views[0], camera.getViewMatrix(), 0));
        EXPECT_TRUE(matrixNear(host.projections[0], camera.getProjectionMatrix(), 0));
    }

    const ViewFrustum& frustum = camera.getFrustum();
    const D3DXVECTOR3 eye = camera.getEye();
    const D3DXVECTOR3 dir = camera.getViewDirection();
    // At the target's depth (134.16) the volume reaches 134.16 tan 35 x 4/3 =
    // 125.25 to each side; the side plane is 0.731 of the overshoot away.
    struct Case {
        D3DXVECTOR3 centre;
        float radius;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1, true},             // the target
        {eye - 10.0f * dir, 1, false},    // behind the eye
        {eye + 1100.0f * dir, 50, false}, // past the far plane
        {eye + 990.0f * dir, 20, true},   // reaches in over the far plane
        {{130, 0, 0}, 2, false},          // 3.5 beyond the right side
        {{130, 0, 0}, 10, true},          // reaches in over the right side
        {{-130, 0, 0}, 2, false},
        {{0, 300, 0}, 5, false},          // above the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.containsSphere(c.centre, c.radius), c.inside)
            << "sphere at (" << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << ") r " << c.radius;

    // Without a host, apply still rebuilds the volume from the new view.
    camera.setLookAt({0, 0, 1000}, {0, 0, 0}, {0, 1, 0});
    camera.updateView();
    camera.apply();
    EXPECT_TRUE(frustum.containsSphere({0, 0, 500}, 1));
    EXPECT_FALSE(frustum.containsSphere({0, 0, -500}, 1));
}

// ---------------------------------------------------------------- picking

TEST(AbstractCamera, PickingRaysRunThroughWhatTheirPixelShows) {
    Camera camera;
    camera.setPerspective(60, 800.0f / 600.0f, 0.5f, 1000);
    camera.updateView();
    RecordingHost host(800, 600);

    const D3DXVECTOR3 centreRay = camera.screenToRay(400, 300);
    EXPECT_TRUE(vectorNear(centreRay, camera.getViewDirection()));
    EXPECT_TRUE((Sphere{camera.getTarget(), 0.5f}).intersectsRay(camera.getEye(), centreRay));

    // Points seen anywhere on the screen: the ray through their pixel meets them.
    const D3DXVECTOR3 points[] = {{40, 10, 30}, {-60, -5, 80}, {15, 40, -20}, {-30, 0, 0}};
    for (const D3DXVECTOR3& p : points) {
        const D3DXVECTOR2 pixel = project(camera, p, 800, 600);
        ASSERT_GT(pixel.x, 0);
        ASSERT_LT(pixel.x, 800);
        const D3DXVECTOR3 ray =
            camera.screenToRay(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
        EXPECT_NEAR(D3DXVec3Length(&ray), 1.0f, kTolerance);
        // Rounding to a whole pixel misses by at most half a pixel's width there.
        EXPECT_TRUE((Sphere{p, 0.5f}).intersectsRay(camera.getEye(), ray))
            << "point (" << p.x << ", " << p.y << ", " << p.z << ") at pixel (" << pixel.x << ", " << pixel.y << ")";
    }

    // The right edge of the screen lies at the horizontal half-angle.
    const D3DXVECTOR3 edge = camera.screenToRay(800, 300);
    const float halfWidth = std::tan(30 * kDegree) * 800.0f / 600.0f;
    EXPECT_NEAR(vec3Dot(edge, camera.getViewDirection()), 1.0f / std::sqrt(1.0f + halfWidth * halfWidth), 1e-5f);
}

// ---------------------------------------------------------------- distance

TEST(Camera, DistanceLimitsHoldTheEyeOnTheViewLine) {
    struct Case {
        float min, max;  // limits asked for
        float expectedMin, expectedMax;
    };
    const Case cases[] = {
        {40, 3600, 40, 3600},
        {0.5f, 0.2f, 1, 2},  // the minimum is at least 1, a maximum below it becomes minimum + 1
        {200, 300, 200, 300},
        {10, 50, 10, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limits " << c.min << ", " << c.max);
        Camera camera;
        const D3DXVECTOR3 dir = camera.getViewDirection();
        camera.setDistanceLimits(c.min, c.max);
        // An eye outside the new range is moved onto it along the view.
        const float start = std::clamp(134.16408f, c.expectedMin, c.expectedMax);
        EXPECT_NEAR(distance(camera.getEye(), camera.getTarget()), start, 1e-3f);
        EXPECT_TRUE(vectorNear(camera.getViewDirection(), dir));

        camera.zoom(10000);
        EXPECT_TRUE(vectorNear(camera.getEye(), camera.getTarget() - c.expectedMin * dir, 1e-3f));
        camera.zoom(-10000);
        EXPECT_TRUE(vectorNear(camera.getEye(), camera.getTarget() - c.expectedMax * dir, 1e-2f));
        EXPECT_TRUE(vectorNear(camera.getTarget(), {0, 0, 0}));
    }
}

TEST(Camera, ZoomMovesTheEyeAlongTheViewInsideTheRange) {
    Camera camera;
    camera.zoom(10);  // the wheel toward the user
    EXPECT_NEAR(distance(camera.getEye(), camera.getTarget()), 124.16408f, 1e-3f);
    camera.zoom(-30);
    EXPECT_NEAR(distance(camera.getEye(), camera.getTarget()), 154.16408f, 1e-3f);
    EXPECT_TRUE(vectorNear(camera.getTarget(), {0, 0, 0}));
    // Stopping short of the minimum distance, or past the target (which would
    // flip the view), both end at the minimum.
    camera.zoom(120);
    EXPECT_NEAR(distance(camera.getEye(), camera.getTarget()), 40.0f, 1e-3f);
    camera.zoom(-100);
    camera.zoom(500);
    EXPECT_NEAR(distance(camera.getEye(), camera.getTarget()), 40.0f, 1e-3f);
    EXPECT_LT(camera.getEye().z, 0.0f);
}

// ---------------------------------------------------------------- mouse moves

TEST(Camera, RotateTurnsADegreePerPixelAboutTheTarget) {
    Camera camera;
    camera.setDragAnchor(300, 200);
    camera.rotate(300, 200);  // no motion, no change
    EXPECT_TRUE(vectorNear(camera.getEye(), {0, 60, -120}));

    camera.rotate(301, 200);
    // One degree of yaw about the vertical through the target (right-handed about +y).
    const float s = std::sin(kDegree), c = std::cos(kDegree);
    EXPECT_TRUE(vectorNear(camera.getEye(), {-120 * s, 60, -120 * c}, 1e-4f));
    EXPECT_NEAR(vec3Dot(camera.getUp(), camera.getViewDirection()), 0.0f, kTolerance);

    // One pixel down raises the eye by one degree, at the same distance.
    const float before = elevationDegrees(camera);
    camera.rotate(301, 201);
    EXPECT_NEAR(elevationDegrees(camera), before + 1.0f, 1e-3f);
    EXPECT_NEAR(distance(camera.getEye(), camera.getTarget()), 134.16408f, 1e-3f);
    EXPECT_NEAR(vec3Dot(camera.getUp(), camera.getViewDirection()), 0.0f, kTolerance);
    EXPECT_NEAR(D3DXVec3Length(&camera.getUp()), 1.0f, kTolerance);

    // The anchor follows each move: the same position again changes nothing.
    const D3DXVECTOR3 eye = camera.getEye();
    camera.rotate(301, 201);
    EXPECT_TRUE(vectorNear(camera.getEye(), eye, 0));
}

TEST(Camera, PitchLimitsHoldWhateverTheMouseDoes) {
    Camera camera;
    camera.setPitchLimits(true, 80, -5);  // either order
    camera.setDragAnchor(0, 0);
    camera.rotate(0, 500);  // far down: the eye rises to the top of the range
    EXPECT_NEAR(elevationDegrees(camera), 80.0f, 1e-3f);
    camera.rotate(0, -500);  // far up: down to the bottom
    EXPECT_NEAR(elevationDegrees(camera), -5.0f, 1e-3f);

    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-90, 90);
    int x = 0, y = -500;
    for (int i = 0; i < 2000; ++i) {
        x += step(random);
        y += step(random);
        camera.rotate(x, y);
        const float elevation = elevationDegrees(camera);
        ASSERT_GE(elevation, -5.0f - 1e-2f) << "after move " << i;
        ASSERT_LE(elevation, 80.0f + 1e-2f) << "after move " << i;
    }
    EXPECT_NEAR(distance(camera.getEye(), camera.getTarget()), 134.16408f, 1e-2f);
    EXPECT_NEAR(vec3Dot(camera.getUp(), camera.getViewDirection()), 0.0f, 1e-4f);
    EXPECT_TRUE(vectorNear(camera.getTarget(), {0, 0, 0}));

    // Switched off, a drag goes on past the former top.
    camera.setDragAnchor(0, 0);
    camera.rotate(0, 500);
    camera.setPitchLimits(false, 80, -5);
    camera.rotate(0, 505);
    EXPECT_NEAR(elevationDegrees(camera), 85.0f, 1e-2f);
}

TEST(Camera, PanMovesEyeAndTargetTogetherAlongTheGround) {
    Camera camera;
    camera.beginDrag(100, 100);
    camera.pan(100, 100, false);
    EXPECT_TRUE(vectorNear(camera.getTarget(), {0, 0, 0}));

    // Side vector = view x up = (-1, 0, 0); down the screen moves along
    // (S.z, S.y, -S.x) = (0, 0, 1): the ground is dragged with the mouse.
    camera.pan(110, 100, false);
    EXPECT_TRUE(vectorNear(camera.getTarget(), {-10, 0, 0}));
    EXPECT_TRUE(vectorNear(camera.getEye(), {-10, 60, -120}));
    camera.pan(110, 120, false);
    EXPECT_TRUE(vectorNear(camera.getTarget(), {-10, 0, 20}));
    EXPECT_TRUE(vectorNear(camera.getEye(), {-10, 60, -100}));

    // The side vector is fixed at beginDrag, and pan speed scales every pixel.
    Camera slow;
    slow.setPanSpeed(0.5f);
    slow.beginDrag(0, 0);
    slow.pan(20, 0, false);
    EXPECT_TRUE(vectorNear(slow.getTarget(), {-10, 0, 0}));

    // With vertical zooms, up and down the screen zoom instead.
    Camera zooming;
    zooming.beginDrag(0, 0);
    zooming.pan(0, 10, true);
    EXPECT_TRUE(vectorNear(zooming.getTarget(), {0, 0, 0}));
    EXPECT_NEAR(distance(zooming.getEye(), zooming.getTarget()), 124.16408f, 1e-3f);
}

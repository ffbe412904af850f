// The sight ring of a unit standing on the sample field, drawn offscreen on
// the effect viewer's stage and read back.
#include "game/units/SightObject.h"

#include "EffectStage.h"
#include "SceneViewer.h"

#include "tests/support/SceneFixture.h"

#include "commonlib/framework/AutonomousObject.h"
#include "game/units/SightRadii.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace effectviewer;

namespace {

// Draws the ring in the list's translucent pass, as the battle screen does
// after the solid scene.
class RingPass : public QZCommonLib::AutonomousObject {
public:
    explicit RingPass(SightObject& ring) : ring_(ring) {}
    bool isListOwned() const override { return false; }
    void draw() override {}
    void drawTranslucent() override { ring_.draw(); }
    void update(QZCommonLib::AutonomousObjectList&, float) override {}

private:
    SightObject& ring_;
};

class SightRing : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (HasFatalFailure()) return;
        stage = std::make_unique<EffectStage>(false);
    }
    void TearDown() override {
        stage.reset();
        SceneFixture::TearDown();
    }

    std::unique_ptr<EffectStage> stage;
};

TEST_F(SightRing, AStandingUnitsRingReachesSevenTenthsOfItsSightAcrossItsFront) {
    const Place& open = *findPlace(stage->places(), "open");
    StandInUnit& unit = stage->target();
    unit.spec.sightRange = 200;  // standing: outer 140, inner 80, 120 degrees each side
    stage->standUnits(open);
    stage->tick(0.01f);
    const SightRadii sight = sightRadiiOf(unit);
    ASSERT_FLOAT_EQ(sight.outer, 140);
    ASSERT_FLOAT_EQ(sight.inner, 80);
    ASSERT_FLOAT_EQ(sight.arcDegrees, 120);

    const D3DXVECTOR3 centre = unit.position + D3DXVECTOR3(0, 10, 0);
    const D3DXVECTOR3 front(-std::sin(unit.heading), 0, -std::cos(unit.heading));
    const sceneviewer::CameraPose pose{"above", centre - front * 60 + D3DXVECTOR3(0, 420, 0), centre + front * 60};
    std::vector<D3DCOLOR> plain, ringed;
    stage->frame(pose, 0, 0, &plain);

    SightObject ring;
    ASSERT_TRUE(ring.build(unit));
    RingPass pass(ring);
    stage->objects().add(&pass);
    stage->tick(0.01f);
    stage->frame(pose, 0, 0, &ringed);
    stage->objects().remove(&pass);
    stage->frame(pose, 0, 0);

    auto greenGain = [&](const D3DXVECTOR3& world) {
        int x = 0, y = 0;
        EXPECT_TRUE(stage->project(world, &x, &y));
        const size_t at = static_cast<size_t>(y) * sceneviewer::SceneViewer::kWidth + static_cast<size_t>(x);
        return static_cast<int>((ringed[at] >> 8) & 0xFF) - static_cast<int>((plain[at] >> 8) & 0xFF);
    };
    // Inside the fan, out to its front rim at 140, the ground turns greener.
    for (float d : {30.0f, 80.0f, 130.0f}) EXPECT_GE(greenGain(centre + front * d), 4) << d;
    const D3DXVECTOR3 side(front.z, 0, -front.x);
    EXPECT_GE(greenGain(centre + side * 40), 4);
    // Beyond the rim and behind the unit (outside the 240 degrees) nothing changes.
    for (float d : {150.0f, 180.0f}) EXPECT_EQ(greenGain(centre + front * d), 0) << d;
    EXPECT_EQ(greenGain(centre - front * 40), 0);
}

TEST(SightFan, AMovingUnitsFanIsNarrowerAndShorter) {
    // The radii of a moving unit: outer 100, inner 60, 80 degrees.
    struct MovingUnit : FakeCommandUnit {
        bool isMoving() override { return true; }
    } moving;
    moving.spec.sightRange = 200;
    const SightRadii sight = sightRadiiOf(moving);
    EXPECT_FLOAT_EQ(sight.outer, 100);
    EXPECT_FLOAT_EQ(sight.inner, 60);
    EXPECT_FLOAT_EQ(sight.arcDegrees, 80);
    // Its fan: the centre, then 37 rim points from 80 degrees one side of
    // the front to 80 the other, the middle one at the front rim.
    SightObject::Vertex vertices[SightObject::kVertices];
    SightObject::fanVertices(moving, vertices);
    EXPECT_NEAR(vertices[0].y, 10, 1e-4);
    EXPECT_NEAR(vertices[19].z, -100, 1e-3);
    EXPECT_NEAR(vertices[19].x, 0, 1e-3);
    EXPECT_EQ(vertices[0].colour >> 24, 17u);
    EXPECT_EQ(vertices[1].colour >> 24, 51u);
    const float c = 80, z0 = -20;  // (inner + outer) / 2 and c - outer
    const float a = -170 * 0.017453292f;
    EXPECT_NEAR(vertices[1].x, c * std::cos(a), 1e-3);
    EXPECT_NEAR(vertices[1].z, c * std::sin(a) + z0, 1e-3);
}

}  // namespace

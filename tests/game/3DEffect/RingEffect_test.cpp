// Rings: the default ring's geometry and outline (built without a device, and
// never finished for want of one), the band tilts, the up-and-down passes and
// their opacity bell, the ball-shaped pass's scale, the end at alpha 0; and,
// on the offscreen device, six bands seen from the side and from above, drawn
// where the last snapshot saw the ring.
#include "EffectScene.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/RingEffect.h"
#include "tests/support/GameDoubles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

D3DXVECTOR3 asVector(const BillboardVertex& v) { return {v.x, v.y, v.z}; }

// These geometry checks measure from the local origin, which is the ring's centre, so the length
// of an outline point is its distance from the centre.
float length(const D3DXVECTOR3& v) { return D3DXVec3Length(&v); }

// The angle in degrees between band d's strip at point i and its outline direction.
float tiltOf(const RingEffect& ring, size_t d, size_t i) {
    // A strip holds two vertices for each outline point, at 2i and 2i + 1, so their difference
    // runs straight across the band. The outline point itself, taken as a vector from the centre,
    // serves as the outward direction.
    const std::vector<BillboardVertex>& strip = ring.band(d);
    D3DXVECTOR3 across = asVector(strip[2 * i + 1]) - asVector(strip[2 * i]);
    D3DXVECTOR3 out = ring.outlinePoints()[i];
    D3DXVec3Normalize(&across, &across);
    D3DXVec3Normalize(&out, &out);
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN,
    // hence the clamp. The result lies between 0 and 180 degrees, so tilts of 30 and 150 stay
    // apart, but the sign of a tilt is lost.
    return std::acos(std::clamp(D3DXVec3Dot(&across, &out), -1.f, 1.f)) * 180.f / 3.14159265f;
}

class RingTest : public testing::Test {
protected:
    // The default ring takes 0.6 of this radius, so 12 gives the 7.2 used in the expectations
    // below.
    RingTest() { unit.radius = 12; }
    FakeCommandUnit unit;
    QZCommonLib::AutonomousObjectList list{4};
};

}  // namespace

TEST_F(RingTest, TheDefaultRingIsWhiteWithTwentyFourSegmentsAndSixBandsBuiltWithoutADevice) {
    // The test keeps the raw pointer to read back what the ring writes into its parameter. It
    // never deletes it, and reads it only while the ring is alive.
    auto* parameter = new BasicRingParameter;
    parameter->unit = &unit;
    RingEffect ring(parameter);
    EXPECT_EQ(parameter->segments, 24);
    EXPECT_FLOAT_EQ(parameter->getValue(), 0.6f * 12);
    EXPECT_FLOAT_EQ(parameter->bandWidth, 3);
    EXPECT_EQ(parameter->alpha, 1);
    EXPECT_EQ(parameter->spinSpeed, 0);
    EXPECT_EQ(parameter->getSrcBlend(), 5);
    EXPECT_EQ(parameter->getDestBlend(), 6);
    ASSERT_EQ(ring.bandCount(), 6u);
    for (size_t d = 0; d < 6; ++d) {
        // 24 segments need 25 outline points because the first is repeated to close the ring, and
        // two vertices per point make 50.
        ASSERT_EQ(ring.band(d).size(), 50u);
        for (const BillboardVertex& v : ring.band(d)) EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    }
    const std::vector<D3DXVECTOR3>& outline = ring.outlinePoints();
    ASSERT_EQ(outline.size(), 25u);
    // The outline runs along the middle of the band: inner radius 7.2 plus half the band width of
    // 3, which is 8.7.
    for (const D3DXVECTOR3& p : outline) EXPECT_NEAR(length(p), 7.2f + 1.5f, 1e-4f);
    EXPECT_NEAR(length(outline.back() - outline.front()), 0, 1e-4f);
    // No device: the ring still lives and keeps its geometry.
    for (int i = 0; i < 10; ++i) ring.update(list, 0.1f);
    EXPECT_FALSE(ring.isFinished());
}

// Turning a band by 180 degrees lays it on itself, so the tilts divide half a turn: six bands
// stand 180 / 6 = 30 degrees apart, and a single band stays flat at 0.
TEST_F(RingTest, BandsAreTiltedInEqualStepsOfHalfATurn) {
    struct Case {
        int32_t bands;
        std::vector<float> tilts;
    };
    for (const Case& c : {Case{1, {0}}, Case{6, {0, 30, 60, 90, 120, 150}}}) {
        SCOPED_TRACE(c.bands);
        auto* parameter = new BasicRingParameter;
        parameter->unit = &unit;
        parameter->bands = c.bands;
        parameter->segments = 8;
        RingEffect ring(parameter);
        ASSERT_EQ(ring.bandCount(), c.tilts.size());
        // The tolerance has to be as wide as 0.2 degrees because acos is steep near 1: a dot
        // product off by only 0.000001 already reads as about 0.08 degrees. With 8 segments there
        // are 9 points to check, the closing one included.
        for (size_t d = 0; d < c.tilts.size(); ++d)
            for (size_t i = 0; i <= 8; ++i) EXPECT_NEAR(tiltOf(ring, d, i), c.tilts[d], 0.2f) << d << " " << i;
    }
}

TEST_F(RingTest, AnUpDownPassOfTwelveAtThreeTakesFourSecondsUnderABellOfOpacity) {
    unit.position = {0, 10, 0};
    auto* parameter = new UpDownRingParameter(12);
    parameter->unit = &unit;
    parameter->travelSpeed = 3;
    // Must be set before the ring is built, since building it takes this value as startAlpha, the
    // peak of the bell.
    parameter->alpha = 0.8f;
    RingEffect ring(parameter);
    EXPECT_FLOAT_EQ(parameter->startAlpha, 0.8f);
    float highest = 0;
    // Sixteen steps of 0.25 s make the 4 s that 12 units take at speed 3. A quarter is exact in
    // binary, so the sum is exactly 4 and the phase can be compared with 0 without a tolerance.
    for (int step = 1; step <= 16; ++step) {
        ring.update(list, 0.25f);
        highest = std::max(highest, parameter->alpha);
        EXPECT_LE(parameter->alpha, 0.8f);
        // The bell keeps a floor above 0 even at the ends of a pass; opacity 0 is what ends a ring
        // in the fading test below.
        EXPECT_GE(parameter->alpha, 0.01f);
        if (step == 8) {
            EXPECT_FLOAT_EQ(parameter->alpha, 0.8f);  // mid-pass
        }
        // Step 15 stands at 10 - 11.25 = -1.25. Step 16 is left out because the pass wraps there
        // and the height starts over.
        if (step < 16) {
            EXPECT_NEAR(parameter->position.y, 10 - 0.75f * static_cast<float>(step), 1e-4f);
        }
    }
    EXPECT_FLOAT_EQ(highest, 0.8f);
    EXPECT_EQ(parameter->phaseTime, 0);  // at 4 s the next pass begins
    // Finished: it travels on and only fades.
    parameter->markFinished();
    parameter->fadeRate = 0.5f;
    // The new pass has just begun at height 10, so one second at speed 3 brings it to 7. A ring
    // that stopped moving once marked finished would still be at 10.
    ring.update(list, 1);
    EXPECT_NEAR(parameter->position.y, 7, 1e-4f);
}

TEST_F(RingTest, ARingThroughABallHasNoWidthAtTheEndsAndFullWidthHalfway) {
    auto* parameter = new SphereUpDownRingParameter;
    parameter->unit = &unit;
    parameter->halfHeight = 5;
    parameter->travelSpeed = 10;
    RingEffect ring(parameter);
    // An update of zero seconds places and scales the ring without moving it on, which shows the
    // very start of the pass.
    ring.update(list, 0);
    EXPECT_NEAR(parameter->scale.x, 0, 1e-5f);
    EXPECT_NEAR(parameter->position.y, 5, 1e-5f);
    // Half a second at speed 10 covers 5 units, from the top at 5 to the middle of the ball. Only
    // x and z follow the ball's width; y stays 1, so the bands keep their height.
    ring.update(list, 0.5f);
    EXPECT_NEAR(parameter->scale.x, 1, 1e-5f);
    EXPECT_NEAR(parameter->scale.z, 1, 1e-5f);
    EXPECT_EQ(parameter->scale.y, 1);

    auto* flat = new SphereUpDownRingParameter;
    flat->unit = &unit;
    // With no height there is no ball to divide by, and the scale has to stay at 1 instead of
    // becoming NaN.
    flat->halfHeight = 0;
    RingEffect flatRing(flat);
    flatRing.update(list, 0.3f);
    EXPECT_EQ(flat->scale.x, 1);
    EXPECT_EQ(flat->scale.z, 1);
}

TEST_F(RingTest, AQuarterOpacityFadingAQuarterPerSecondEndsAfterOneSecond) {
    // One step of 1 s and two of 0.5 s must end alike. The opacity goes 0.25, 0 or 0.25, 0.125, 0,
    // all exact in binary, so the test can ask for exactly 0.
    for (int updates : {1, 2}) {
        SCOPED_TRACE(updates);
        auto* parameter = new BasicRingParameter;
        parameter->unit = &unit;
        RingEffect ring(parameter);
        ring.parameter().setSpinAndAlpha(0, 0.25f);
        ring.setFadeRate(0.25f);
        for (int i = 0; i < updates; ++i) {
            // Checked before each update, so a ring that ended after the first half second would
            // fail.
            EXPECT_FALSE(ring.isFinished());
            ring.update(list, 1.f / static_cast<float>(updates));
        }
        EXPECT_EQ(parameter->alpha, 0);
        EXPECT_TRUE(ring.isFinished());
    }
}

// ---------------------------------------------------------------- drawing

namespace {

class RingDraw : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        setWhitePicture(white);
        unit.radius = 10;  // ring radius 6, bands 3 wide: centre line at 7.5
    }
    std::unique_ptr<RingEffect> ring(int32_t bands) {
        auto* parameter = new BasicRingParameter;
        parameter->unit = &unit;
        parameter->texture = &white;
        parameter->bands = bands;
        auto effect = std::make_unique<RingEffect>(parameter);
        // The zero-length update puts the ring at the unit, and only then does the snapshot record
        // the place that drawing will use.
        effect->update(list, 0);
        effect->onSnapshot();
        return effect;
    }
    // The point is projected with the camera in force, so call this while the view the image was
    // drawn with is still set.
    bool litAt(const std::vector<D3DCOLOR>& image, const D3DXVECTOR3& p) const { return lit(at(image, project(p))); }

    QZCommonLib::Material white;
    FakeCommandUnit unit;
    QZCommonLib::AutonomousObjectList list{4};
};

}  // namespace

TEST_F(RingDraw, SixBandsShowAWallFromTheSideAndAnAnnulusFromAbove) {
    for (int32_t bands : {1, 6}) {
        SCOPED_TRACE(bands);
        std::unique_ptr<RingEffect> shape = ring(bands);
        // From the side a flat band is seen edge-on and covers almost nothing, so only six bands,
        // one of them tilted by 90 degrees, can light a point 1.2 above the centre line.
        lookAt({0, 0, -60}, {0, 0, 0}, {0, 1, 0});
        clear(0xFF000000);
        shape->drawTranslucent();
        std::vector<D3DCOLOR> image = pixels();
        // The upright band stands 1.5 above and below the centre line.
        EXPECT_EQ(litAt(image, {7.5f, 1.2f, 0}), bands == 6);
        EXPECT_EQ(litAt(image, {-7.5f, -1.2f, 0}), bands == 6);
        EXPECT_FALSE(litAt(image, {0, 4, 0}));

        // Looking straight down, the y axis is parallel to the line of sight and cannot serve as
        // the up vector, so z does.
        lookAt({0, 60, 0}, {0, 0, 0}, {0, 0, 1});
        clear(0xFF000000);
        shape->drawTranslucent();
        image = pixels();
        // The bands cover radii 6 to 9. The third point lies off the axes at about 7.8, while the
        // dark ones below are at 0, in the hole, and at 11, outside.
        for (const D3DXVECTOR3& p : {D3DXVECTOR3(7.5f, 0, 0), D3DXVECTOR3(0, 0, -7.5f), D3DXVECTOR3(-5.5f, 0, 5.5f)})
            EXPECT_TRUE(litAt(image, p));
        EXPECT_FALSE(litAt(image, {0, 0, 0}));
        EXPECT_FALSE(litAt(image, {11, 0, 0}));
    }
}

TEST_F(RingDraw, TheDrawUsesTheLastSnapshotAndRestoresTheCullMode) {
    std::unique_ptr<RingEffect> shape = ring(6);
    unit.position = {30, 0, 0};
    // The update moves the ring to x = 30 but no snapshot follows, so the draw must still show it
    // about the origin: lit at 7.5 and dark at 37.5.
    shape->update(list, 0);  // moved after the snapshot
    lookAt({0, 60, 0}, {0, 0, 0}, {0, 0, 1});
    // Clockwise culling is not Direct3D's default, so a draw that set the default afterwards,
    // rather than the mode it found, would fail below.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    clear(0xFF000000);
    shape->drawTranslucent();
    const std::vector<D3DCOLOR> image = pixels();
    EXPECT_TRUE(litAt(image, {7.5f, 0, 0}));
    EXPECT_FALSE(litAt(image, {37.5f, 0, 0}));
    DWORD cull = 0, fog = 0, lighting = 0;
    device->GetRenderState(D3DRS_CULLMODE, &cull);
    device->GetRenderState(D3DRS_FOGENABLE, &fog);
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(fog, static_cast<DWORD>(TRUE));
    EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));
}

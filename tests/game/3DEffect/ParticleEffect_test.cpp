// Particle effects: the pick list (alternation, a wrong sum with its box and
// an empty list, the same list on a second build), the magnitude, the start
// delays and the derived spread time, the life cycle of a stopped effect,
// each kind's motion rule, the quads' colour bytes; and, on the offscreen
// device, quads facing the camera from three directions (straight up at them
// too), fading where they cut the ground, and particles without a picture
// drawing nothing.
#include "EffectScene.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/ParticleParamKinds.h"
#include "tests/support/GameDoubles.h"

#include <messagebox.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using QZCommonLib::Material;

// Two pictures the headless tests tell apart by address.
Material pictureA, pictureB;

// Particles of a base param at points with no jitter, no spread, life 1.
template <class Param = BasicParticleParam>
Param* steadyParam(uint32_t perPoint = 1) {
    // Made with new and handed to a ParticleEffect as a raw pointer; no test deletes it. The
    // effect works on this very object, so a test can go on reading the param through its own
    // pointer and see what an update did.
    auto* p = new Param;
    p->perPoint = perPoint;
    p->jitter = {0, 0, 0};
    p->spreadTime = 0;
    p->setLifeRange(1, 1);
    // One entry at 100 keeps the percentages at the sum buildPickList asks for; any other sum
    // would show a message box and leave the particles without a picture.
    p->pickEntries = {{&pictureA, 100}};
    return p;
}

// n points one unit apart along x, starting at the origin; n = 0 gives an empty list, which the
// magnitude cases use.
std::vector<D3DXVECTOR3> points(size_t n) {
    std::vector<D3DXVECTOR3> out;
    for (size_t i = 0; i < n; ++i) out.emplace_back(static_cast<float>(i), 0.f, 0.f);
    return out;
}

// Records message boxes for as long as it lives. Uninstalling in the destructor also covers a test
// that a failed ASSERT leaves early.
class Recorder {
public:
    Recorder() { platform::installMessageBoxRecorder(); }
    ~Recorder() { platform::uninstallMessageBoxRecorder(); }
};

void expectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

}  // namespace

// ---------------------------------------------------------------- pick list

TEST(ParticlePickList, EightyAndTwentyAlternateUntilTheFirstIsLeftAloneAndASecondBuildIsTheSame) {
    BasicParticleParam param;
    param.pickEntries = {{&pictureA, 80}, {&pictureB, 20}};
    Recorder recorder;
    std::vector<const Material*> first, second;
    param.buildPickList(first);
    param.buildPickList(second);
    ASSERT_EQ(first.size(), 100u);
    // The second entry's 20 places are the odd indices 1 to 39, between 20 places of the first.
    // With those used up, indices 40 to 99 all go to the first entry: 20 + 60 = 80.
    for (size_t i = 0; i < 100; ++i) EXPECT_EQ(first[i], i < 40 && i % 2 == 1 ? &pictureB : &pictureA) << i;
    EXPECT_EQ(second, first);
    // The build must count down on a copy: if it used up the entries' own percentages, a second
    // build would start from nothing.
    EXPECT_EQ(param.pickEntries[0].percent, 80);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST(ParticlePickList, ASumOtherThanAHundredShowsItsBoxAndLeavesParticlesWithoutPicture) {
    // Sums of 99 and 101, one off on either side.
    for (int32_t second : {19, 21}) {
        SCOPED_TRACE(second);
        Recorder recorder;
        BasicParticleParam* param = steadyParam(3);
        param->pickEntries = {{&pictureA, 80}, {&pictureB, second}};
        // Filled beforehand, so that an empty list afterwards proves the failing build cleared it
        // and did not just leave it alone.
        std::vector<const Material*> list{&pictureA};
        param->buildPickList(list);
        EXPECT_TRUE(list.empty());
        ParticleEffect effect(param, points(2));
        for (const ParticleRecord& p : effect.param().particles) EXPECT_EQ(p.texture, nullptr);
        const auto boxes = platform::recordedMessageBoxes();
        // One box from the direct call above and one from the effect's constructor, which builds
        // the list once for its 6 particles and not once for each.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, "Particle Count Error.");
        EXPECT_EQ(boxes[0].caption, ".\\3DEffect\\3DParticleEffect->Line  77");
    }
}

// ---------------------------------------------------------------- magnitude

TEST(ParticleMagnitude, EnablesThatShareOfDistinctParticles) {
    struct Case {
        float percent;
        size_t points;
        size_t enabled;
    };
    // Five particles at each of 12 points make 60, so 50 percent is 30. Above 100 the share stops
    // at all 60, and -50 enables as many as 50 does. Without points there is nothing to enable,
    // and the draw must cope with an empty array.
    const Case cases[] = {{50, 12, 30}, {0, 12, 0}, {150, 12, 60}, {-50, 12, 30}, {100, 12, 60}, {50, 0, 0}};
    seedEffectRandom(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        ParticleEffect effect(steadyParam(5), points(c.points), c.percent);
        size_t enabled = 0;
        // Counting flags shows that the picks were distinct: a particle picked twice would count
        // once and leave the total short.
        for (const ParticleRecord& p : effect.param().particles) enabled += p.enabled ? 1 : 0;
        EXPECT_EQ(enabled, c.enabled);
    }
}

// ---------------------------------------------------------------- delays and spread

TEST(ParticleDelays, EvenSpreadStepsThroughTheSpreadTimeAndShortSpreadsGiveNone) {
    BasicParticleParam* even = steadyParam(5);
    even->evenSpread = true;
    even->spreadTime = 1;
    ParticleEffect evenEffect(even, points(2));
    const float want[] = {0, 0.2f, 0.4f, 0.6f, 0.8f};
    // The step is the spread time over the particles per point, 1 / 5 = 0.2. The count starts
    // again at each point, so particles 0 and 5 both start at once.
    for (size_t i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(evenEffect.param().particles[i].delay, want[i % 5]) << i;

    BasicParticleParam* brief = steadyParam(5);
    brief->spreadTime = 0.0005f;
    ParticleEffect briefEffect(brief, points(2));
    for (const ParticleRecord& p : briefEffect.param().particles) EXPECT_EQ(p.delay, 0);
}

TEST(ParticleDelays, ANegativeSpreadTimeIsDerivedFromTheLivesAndTheDecay) {
    // The spread is the time a particle of middle life needs to reach its end. A life growing at
    // 0.5 a second goes from 0.4 to 1 in 0.6 / 0.5 = 1.2 seconds; one falling at 2 a second
    // reaches 0 in 0.4 / 2 = 0.2. With no decay a life never ends, and the spread is 0.
    struct Case {
        float lifeDecay, want;
    };
    // Lives 0.2 to 0.6: their middle is 0.4.
    for (const Case& c : {Case{-0.5f, 1.2f}, Case{2, 0.2f}, Case{0, 0}}) {
        SCOPED_TRACE(c.lifeDecay);
        BasicParticleParam* param = steadyParam(4);
        param->spreadTime = -1;
        param->lifeDecay = c.lifeDecay;
        param->setLifeRange(0.6f, 0.2f);
        ParticleEffect effect(param, points(3));
        EXPECT_FLOAT_EQ(effect.param().spreadTime, c.want);
        for (const ParticleRecord& p : effect.param().particles) {
            EXPECT_GE(p.delay, 0);
            // The floor of 0.001 is for the case that wants 0: its delays are exactly 0, and a
            // strict comparison with 0 would fail.
            EXPECT_LT(p.delay, std::max(c.want, 0.001f));
        }
    }
}

// ---------------------------------------------------------------- life cycle

TEST(ParticleLifeCycle, AStoppedEffectEndsOnlyAfterEveryParticleHasEndedOnceMore) {
    QZCommonLib::AutonomousObjectList list(4);
    BasicParticleParam* param = steadyParam(2);
    param->lifeDecay = 1;
    ParticleEffect effect(param, points(3));
    // Fifteen seconds in all against lives of one second, so each particle is reborn many times
    // over.
    for (int i = 0; i < 50; ++i) effect.update(list, 0.3f);  // cycling: never ends unstopped
    EXPECT_FALSE(effect.isFinished());
    // Give the particles lives of 1, 0.6 and 0.2 of the way down.
    for (size_t i = 0; i < 6; ++i) effect.param().particles[i].life = 1 - 0.4f * static_cast<float>(i / 2);
    effect.stop();
    // Two particles each stand at 1, 0.6 and 0.2, and life falls by 1 a second. After 0.3 they are
    // at 0.7, 0.3 and -0.1, so the last pair is gone; 0.4 more ends the middle pair at -0.1, and
    // another 0.4 the first. None is reborn once the effect is stopped.
    effect.update(list, 0.3f);
    EXPECT_EQ(effect.param().liveParticles.size(), 4u);
    effect.update(list, 0.4f);
    EXPECT_EQ(effect.param().liveParticles.size(), 2u);
    EXPECT_FALSE(effect.isFinished());
    effect.update(list, 0.4f);
    EXPECT_TRUE(effect.isFinished());
}

TEST(ParticleLifeCycle, StopAfterRetiresTheBaseKindsParticlesFromItsTime) {
    QZCommonLib::AutonomousObjectList list(4);
    BasicParticleParam* param = steadyParam(1);
    param->lifeDecay = 1;
    ParticleEffect effect(param, points(2));
    effect.stopAfter(2);
    effect.update(list, 1.5f);  // reborn, still cycling
    EXPECT_FALSE(effect.param().retiring);
    // The clock reaches 2.1, past the 2 asked for. The particles, reborn with life 1 in the update
    // before, are now at 0.4 and may live on; the last update takes them below 0 and so ends the
    // effect.
    effect.update(list, 0.6f);
    EXPECT_TRUE(effect.param().retiring);
    EXPECT_FALSE(effect.isFinished());
    effect.update(list, 1.f);
    EXPECT_TRUE(effect.isFinished());
}

TEST(ParticleLifeCycle, ADelayedParticleIsDrawnTransparentAndColourBytesRound) {
    BasicParticleParam* param = steadyParam(2);
    // Two particles spread evenly over one second get delays of 0 and 0.5, so the second is still
    // waiting when its quad is read.
    param->evenSpread = true;
    param->spreadTime = 1;
    param->setLifeRange(0.3f, 0.3f);
    param->colour[0] = 0.5f;
    param->colour[1] = 0.2f;
    param->colour[2] = 1.5f;
    ParticleEffect effect(param, points(1));
    // floor(x 255 + 0.5): 0.5 -> 128, 0.2 -> 51, above 1 -> 255, life 0.3 -> 77.
    for (int v = 0; v < 4; ++v) {
        // The bytes run alpha, red, green, blue, with the life as alpha: 77 is 4D, 128 is 80, 51
        // is 33 and 255 is FF. The quads are read without an update or snapshot, so the
        // constructor must already have filled them.
        EXPECT_EQ(effect.quad(0)[v].colour, 0x4D8033FFu);
        EXPECT_EQ(effect.quad(1)[v].colour, 0x008033FFu);  // delayed by half a second
    }
}

// ---------------------------------------------------------------- the kinds' motion

TEST(ParticleKinds, TheSpiralTurnsInwardsAndIsRebornWithinAFifthOfTheOrigin) {
    QZCommonLib::AutonomousObjectList list(4);
    SpiralParticleParam* param = steadyParam<SpiralParticleParam>();
    param->setLifeRange(0.5f, 0.5f);
    ParticleEffect effect(param, {{2, 0, 0}});
    effect.update(list, 0.1f);  // half a unit in, turned by half a radian
    // The particle moves in at 5 units a second, from radius 2 to 1.5, and turns from +x towards
    // -z.
    expectNear(param->particles[0].position, {1.5f * std::cos(0.5f), 0, -1.5f * std::sin(0.5f)});
    effect.update(list, 0.2f);  // 1.5 in: within 0.2 of the origin would be 1.8 to 2.2
    // Despite its name this entry holds the time since birth, 0.1 + 0.2 = 0.3 seconds; the turn
    // was already 0.5 radians after the first 0.1.
    EXPECT_FLOAT_EQ(param->angles[0], 0.3f);
    effect.update(list, 0.06f);  // 1.8 in, 0.2 from the origin: reborn
    EXPECT_EQ(param->angles[0], 0);
    expectNear(param->particles[0].position, {2, 0, 0});
}

TEST(ParticleKinds, RisingHitsAreRebornAtTheTopAndFallingOnesAtTheBottom) {
    QZCommonLib::AutonomousObjectList list(4);
    HitPerUpParticleParam* up = steadyParam<HitPerUpParticleParam>();
    up->riseSpeed = 10;
    up->topHeight = 5;
    up->turnRate = 90;
    ParticleEffect rising(up, {{1, 0, 0}});
    rising.update(list, 0.3f);
    // 0.3 seconds at 10 a second is a height of 3, and at 90 degrees a second a turn of 27 degrees
    // about the vertical axis.
    expectNear(up->particles[0].position, {std::cos(0.3f * 90 * 3.14159265f / 180), 3,
                                           -std::sin(0.3f * 90 * 3.14159265f / 180)});
    rising.update(list, 0.3f);  // height 6: reborn
    EXPECT_EQ(up->timers[0], 0);
    expectNear(up->particles[0].position, {1, 0, 0});

    HitPerDownParticleParam* down = steadyParam<HitPerDownParticleParam>(1);
    down->fallSpeed = 10;
    down->bottomHeight = 0;
    ParticleEffect falling(down, {{0, 5, 0}});
    down->particles[0].delay = 0;  // a falling trail starts with a small random delay
    falling.update(list, 0.3f);
    EXPECT_NEAR(down->particles[0].position.y, 2, 1e-4f);
    // The fall would reach 5 - 6 = -1, below the bottom height of 0, so the particle goes back to
    // its point with its timer at 0.
    falling.update(list, 0.3f);
    EXPECT_EQ(down->timers[0], 0);
    expectNear(down->particles[0].position, {0, 5, 0});
}

TEST(ParticleKinds, FallingHitsTrailShrinkingDelayedParticlesFromEachPointsFirst) {
    seedEffectRandom(3);
    HitPerDownParticleParam* down = steadyParam<HitPerDownParticleParam>(4);
    down->jitter = {2, 2, 2};
    down->setLifeRange(1, 1);
    down->minSize = down->maxSize = 2;
    ParticleEffect effect(down, points(2));
    for (uint32_t g = 0; g < 2; ++g)
        for (uint32_t k = 0; k < 4; ++k) {
            // The particles of one point lie next to each other, so g * 4 is the first of point
            // g's trail. The jitter is drawn for that one only and shared by the rest; a draw for
            // each would scatter the trail.
            const ParticleRecord& p = down->particles[g * 4 + k];
            expectNear(p.spawnOffset, down->particles[g * 4].spawnOffset);
            // Sizes shrink from the full 2 to just over half: 2, 1.75, 1.5 and 1.25 for k = 0 to
            // 3.
            EXPECT_FLOAT_EQ(p.size, 2 * 0.5f * ((4.f - static_cast<float>(k)) / 4 + 1));
            // Each point starts 0.25 after the one before and each particle 0.05 after its
            // predecessor: the last of the second trail has 0.25 + 0.15 = 0.4, plus a random part
            // below 0.06.
            const float base = static_cast<float>(g) * 0.25f + static_cast<float>(k) * 0.05f;
            EXPECT_GE(p.delay, base - 1e-5f);
            EXPECT_LT(p.delay, base + 0.06f);
        }
    // No particles per point: no trails, and nothing read past the empty array.
    ParticleEffect none(steadyParam<HitPerDownParticleParam>(0), points(3));
    EXPECT_EQ(none.param().getCount(), 0u);
}

TEST(ParticleKinds, TheUnitJetBlowsBehindTheUnitAndCapsTheHeight) {
    QZCommonLib::AutonomousObjectList list(4);
    // The param keeps only a pointer to the unit. Declared before the effect, the unit is
    // destroyed after it.
    FakeCommandUnit unit;
    unit.heading = 0;  // facing -z: behind is +z
    UnitJetParticleParam* jet = steadyParam<UnitJetParticleParam>();
    jet->unit = &unit;
    jet->jetSpeed = 10;
    jet->maxHeight = 2;
    jet->setSpeedRange(1, 1);
    ParticleEffect effect(jet, {{0, 1.5f, 0}});
    EXPECT_FLOAT_EQ(jet->particles[0].speed, 1);
    expectNear(jet->particles[0].direction, {0, 1, 0});
    effect.update(list, 0.1f);
    // In 0.1 seconds the particle rises by 1 x 0.1 at its own speed and is blown back by 10 x 0.1
    // at the jet's.
    expectNear(jet->particles[0].position, {0, 1.6f, 1});
    effect.update(list, 0.5f);
    // The rise would reach 2.1 and is held at 2, while the blow goes on: 1 + 10 x 0.5 = 6 along z.
    expectNear(jet->particles[0].position, {0, 2, 6});
}

TEST(ParticleKinds, GatheringParticlesHeadForTheGatherPointAndAreNotReborn) {
    QZCommonLib::AutonomousObjectList list(4);
    GatheringParticleParam* gather = steadyParam<GatheringParticleParam>();
    gather->gatherPoint = {0, 4, 0};
    gather->minSpeed = gather->maxSpeed = 2;
    gather->lifeDecay = 1;
    ParticleEffect effect(gather, {{0, 0, 0}});
    effect.update(list, 0.5f);
    expectNear(gather->particles[0].position, {0, 1, 0});
    // The life is now 1 - 1.1 = -0.1. A rebirth would put the particle back at the origin; instead
    // it has gone on by 2 x 0.6, from 1 to 2.2.
    effect.update(list, 0.6f);  // life below 0: stays where it went
    expectNear(gather->particles[0].position, {0, 2.2f, 0});
}

// ---------------------------------------------------------------- drawing

namespace {

class ParticleDraw : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        setWhitePicture(white);
        // With back faces culled, a quad wound the wrong way or turned from the camera draws
        // nothing, so the tests below check the winding as well.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    }
    // One particle of edge size at centre, drawn with the white picture.
    std::unique_ptr<ParticleEffect> single(const D3DXVECTOR3& centre, float size) {
        BasicParticleParam* param = steadyParam(1);
        // Replaces the headless tests' entry: pictureA serves only as an address and has no
        // texture to draw.
        param->pickEntries = {{&white, 100}};
        param->minSize = param->maxSize = size;
        auto effect = std::make_unique<ParticleEffect>(param, std::vector<D3DXVECTOR3>{centre});
        // A draw shows the state of the last snapshot, so one must be taken before the effect is
        // returned.
        effect->onSnapshot();
        return effect;
    }
    Material white;
};

// A D3DCOLOR is laid out as ARGB. White particles over black have equal channels, so red alone
// gives the brightness.
int red(D3DCOLOR c) { return static_cast<int>(c >> 16 & 0xFF); }

}  // namespace

TEST_F(ParticleDraw, AQuadFacesTheCameraLevelFromAboveAndLookingStraightUp) {
    const D3DXVECTOR3 centre(0, 0, 0);
    for (const FacingView& view : kFacingViews) {
        SCOPED_TRACE(view.name);
        lookAt(view.eye, centre, view.up);
        clear(0xFF000000);
        single(centre, 10)->drawTranslucent();
        const ScreenRect square = facingSquare(centre, 10);
        // Guards the next check: on a square only a few pixels wide, finding no misses would prove
        // little.
        EXPECT_GT(square.right - square.left, 100);
        EXPECT_EQ(coverageMisses(pixels(), square), 0);
    }
}

TEST_F(ParticleDraw, QuadsFadeWhereTheyCutTheGround) {
    lookAt({0, 30, -30}, {0, 0, 0}, {0, 1, 0});
    // The fade compares the quad with the depth of the scene behind it, so the ground has to be
    // there before the particle is drawn.
    groundInSceneDepth();
    clear(0xFF000000);
    single({0, 0, 0}, 6)->drawTranslucent();
    const std::vector<D3DCOLOR> image = pixels();
    // The quad faces the camera through the ground: its top half stands clear.
    EXPECT_GT(red(at(image, project(screenUp() * 2.5f))), 240);
    // The camera looks down at 45 degrees, so a step up the screen rises by 0.707 of its length:
    // 2.5 up is about 1.77 above the ground, 0.25 only about 0.18, close enough to be less than
    // half as bright. 2.5 down is below the ground and hidden.
    EXPECT_LT(red(at(image, project(screenUp() * 0.25f))), 128);
    EXPECT_LT(red(at(image, project(-screenUp() * 2.5f))), 8);
}

TEST_F(ParticleDraw, ParticlesWithoutAPictureOrDisabledDrawNothing) {
    Recorder recorder;  // the wrong sum's box
    BasicParticleParam* param = steadyParam(1);
    param->pickEntries = {{&white, 99}};
    param->minSize = param->maxSize = 10;
    ParticleEffect orphan(param, {{0, 0, 0}});
    std::unique_ptr<ParticleEffect> disabled = single({0, 0, 0}, 10);
    disabled->setMagnitude(0);
    for (ParticleEffect* effect : {&orphan, disabled.get()}) {
        clear(0xFF000000);
        // Needed again for the disabled effect: single took its snapshot while the particle was
        // still enabled, and a draw from that one would show it.
        effect->onSnapshot();
        effect->drawTranslucent();
        EXPECT_FALSE(lit(at(pixels(), project({0, 0, 0}))));
    }
}

TEST_F(ParticleDraw, TheDrawShowsWhereTheLastSnapshotSawTheParticles) {
    QZCommonLib::AutonomousObjectList list(4);
    FakeCommandUnit unit;
    // The two positions are 20 apart and the quad is 4 wide, so a lit pixel at one cannot come
    // from a quad at the other.
    unit.drawnPosition = {10, 0, 0};
    unit.position = {-10, 0, 0};
    BasicParticleParam* param = steadyParam(1);
    param->pickEntries = {{&white, 100}};
    param->minSize = param->maxSize = 4;
    param->unit = &unit;
    param->followOrigin = true;
    param->driftSpeed = 10;
    param->driftDirection = {0, 1, 0};
    ParticleEffect effect(param, {{0, 0, 0}});
    // The order is the point of the test: snapshot, then update, then draw. With the update first,
    // the quad would rightly appear 10 higher.
    effect.onSnapshot();
    effect.update(list, 1);  // moved 10 up after the snapshot
    clear(0xFF000000);
    effect.drawTranslucent();
    const std::vector<D3DCOLOR> image = pixels();
    // Around the unit's drawn position, not its logic one, and not yet moved.
    EXPECT_TRUE(lit(at(image, project({10, 0, 0}))));
    EXPECT_FALSE(lit(at(image, project({-10, 0, 0}))));
    EXPECT_FALSE(lit(at(image, project({10, 10, 0}))));
}

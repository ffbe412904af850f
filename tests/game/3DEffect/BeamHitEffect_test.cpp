// The beam hit on the ground: its two bursts, its twenty streaks (none under
// BattleMode 2), which way they fly and with which picture; and the streak
// itself, which moves by the logic time alone however often it is drawn.
#include "ExplosionArt.h"

#include "game/3DEffect/BeamHitEffect.h"
#include "game/3DEffect/ParticleLine.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "tests/support/GameDoubles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const D3DXVECTOR3 kHit(0, 0, 0);
const D3DXVECTOR3 kDown(0, -0.1f, 0);

// Keeps the order in which the objects were added, which the check of the first streak relies on.
std::vector<ParticleLine*> streaksOf(const std::vector<QZCommonLib::AutonomousObject*>& added) {
    std::vector<ParticleLine*> out;
    for (QZCommonLib::AutonomousObject* object : added)
        if (auto* line = dynamic_cast<ParticleLine*>(object)) out.push_back(line);
    return out;
}

class BeamHit : public ::testing::Test {
protected:
    // Application holds a bare pointer to the preference owned by this fixture, so it is cleared
    // before the fixture is destroyed.
    void TearDown() override { Application::setPreference(nullptr); }
    void setBattleMode(int mode) {
        preference = std::make_unique<Preference>(".");
        preference->setBattleMode(mode);
        // Must follow each replacement, because assigning the new Preference has just destroyed
        // the one Application was pointing to.
        Application::setPreference(preference.get());
    }
    std::unique_ptr<Preference> preference;
};

}  // namespace

TEST_F(BeamHit, StandsBackFromTheImpactAndMakesStreaksThenSmokeAndSparks) {
    ExplosionArt art;
    RecordingList list;
    FakeCommandUnit shooter(1);
    auto* hit = new BeamHitEffect(&shooter, 0, nullptr, kHit, {0, 0, 20});
    list.add(hit);
    // From here on the record should hold only what the hit makes, since its first entry is
    // compared with the first streak below.
    list.takeAdded();
    list.update(0.01f);
    // The effect stands 5 back from the impact against the beam. The direction is normalised
    // first: (0, 0, 20) becomes (0, 0, 1), so z is 0 - 5.
    const D3DXVECTOR3 place(0, 0, -5);
    expectNearVector(hit->getPosition(), place);
    expectBursts(list.added, {{"smoke", place, kDown, 2, 24, 5, 3, 30, 15, 30, 15, 10, 10, 2.5f, 6, 2,
                               BurstExpect::kSmoke, 1, 10, 5, 7.5f, 500, false, 1},
                              {"sparks", place, kDown, 2, 16, 5, 3, 200, 50, 400, 100, 6, 3, 2, 10, 1,
                               BurstExpect::kFireSparks, 1, 15, 5, 7.5f, 150, false, 1}});
    const std::vector<ParticleLine*> streaks = streaksOf(list.added);
    ASSERT_EQ(streaks.size(), 20u);
    // The streaks come first; side 1 takes the second beam picture.
    EXPECT_EQ(list.added.front(), streaks.front());
    for (ParticleLine* streak : streaks) {
        EXPECT_EQ(streak->getMaterial(), art.store().beamTextures.at(1));
        EXPECT_EQ(streak->points().size(), 12u);
        EXPECT_GE(streak->getPointSize(), 0.65f);
        EXPECT_LE(streak->getPointSize(), 0.99f + 1e-6f);
        // A streak already moves in the update that creates it, so its head is one step of 0.01 s
        // away from the place.
        expectNearVector(streak->head(), place + streak->getVelocity() * 0.01f);
    }
    // One update does all the work: the hit makes its objects and is finished.
    EXPECT_TRUE(hit->isFinished());
}

TEST_F(BeamHit, BattleModeTwoDropsTheStreaksAndSideZeroTakesTheThirdPicture) {
    ExplosionArt art;
    for (int mode : {0, 2}) {
        setBattleMode(mode);
        RecordingList list;
        list.add(new BeamHitEffect(nullptr, 0, nullptr, kHit, {1, 0, 0}));
        list.update(0.01f);
        const std::vector<ParticleLine*> streaks = streaksOf(list.added);
        EXPECT_EQ(streaks.size(), mode == 2 ? 0u : 20u) << mode;
        EXPECT_EQ(burstsOf(list.added).size(), 2u) << mode;
        // Without a shooter the streaks take picture 2, where the shooter of side 1 above got
        // picture 1. In mode 2 the list is empty and this loop checks nothing.
        for (ParticleLine* streak : streaks) EXPECT_EQ(streak->getMaterial(), art.store().beamTextures.at(2));
    }
}

TEST_F(BeamHit, ThreeStreaksInFourFlyBackTowardTheShooter) {
    ExplosionArt art;
    const D3DXVECTOR3 beam = unitOf({1, -2, 3});
    int back = 0;
    for (int shot = 0; shot < 20; ++shot) {
        RecordingList list;
        // The beam is passed 50 times its unit length, as only its direction should matter.
        list.add(new BeamHitEffect(nullptr, 0, nullptr, kHit, beam * 50.f));
        list.update(0.01f);
        for (ParticleLine* streak : streaksOf(list.added)) {
            // 0.4 of the speed along the beam, the ring and random parts at
            // most 0.6 together.
            const D3DXVECTOR3& v = streak->getVelocity();
            // Dividing by the speed gives the cosine of the angle to the beam, and a negative one
            // means the streak flies back toward the shooter.
            const float along = (v.x * beam.x + v.y * beam.y + v.z * beam.z) / D3DXVec3Length(&v);
            if (along < 0) ++back;
        }
    }
    // 20 shots of 20 streaks make 400, and three quarters of them are 300. The bounds leave 30
    // either way for the random parts.
    EXPECT_GE(back, 270);
    EXPECT_LE(back, 330);
}

TEST_F(BeamHit, WithoutTheStreakPictureOnlyTheBurstsAreMade) {
    // The shot below has no shooter and so needs picture 2, which does not exist when there are
    // only two. The bursts do not depend on it.
    ExplosionArt art(3, 6, 2);  // no third beam picture
    RecordingList list;
    list.add(new BeamHitEffect(nullptr, 0, nullptr, kHit, {1, 0, 0}));
    list.update(0.01f);
    EXPECT_TRUE(streaksOf(list.added).empty());
    EXPECT_EQ(burstsOf(list.added).size(), 2u);
}

TEST(ParticleLine, TheHeadEndsAtTheSamePlaceAtThirtyAndAtOneHundredTwentyFramesASecond) {
    ExplosionArt art;
    const float white[4] = {1, 1, 1, 1};
    const D3DXVECTOR3 start(1, 2, 3), velocity(10, 5, -20);
    auto run = [&](int drawsPerTick) {
        QZCommonLib::AutonomousObjectList list(8);
        auto* line = new ParticleLine(nullptr, 12, 0.8f, 1, nullptr, true, 1.75f, white, start, velocity);
        list.add(line);
        // 50 logic ticks of 0.01 s; snapshots as often as the frames ask.
        D3DXVECTOR3 head;
        for (int tick = 0; tick < 50; ++tick) {
            list.update(0.01f);
            // Repeated flushes within a tick must not move the streak: only update carries time.
            for (int frame = 0; frame < drawsPerTick; ++frame) list.flush();
            head = line->head();
        }
        // Copied while the line and its list still exist, as both runs are compared after their
        // lists are gone.
        std::vector<PointSpriteVertex> points = line->points();
        return std::make_pair(head, points);
    };
    // 100 ticks a second: a frame every third tick at 30, four a tick at 120.
    const auto slow = run(1), fast = run(4);
    // 50 ticks of 0.01 s are 0.5 s, so the head goes from (1, 2, 3) to (6, 4.5, -7). The tolerance
    // is wider here than between the two runs, which add up the same rounded steps.
    expectNearVector(slow.first, start + velocity * 0.5f, 1e-3f);
    expectNearVector(fast.first, slow.first, 1e-5f);
    // The tail trails the head at widening gaps: 1/30 then 2/30 of a unit.
    const std::vector<PointSpriteVertex>& p = fast.second;
    ASSERT_EQ(p.size(), 12u);
    // The points run from tail to head: index 11 is the head, and 10 and 9 follow behind it.
    const D3DXVECTOR3 last(p[11].x, p[11].y, p[11].z), before(p[10].x, p[10].y, p[10].z), third(p[9].x, p[9].y, p[9].z);
    expectNearVector(last, fast.first);
    const D3DXVECTOR3 firstGap = last - before, secondGap = before - third;
    EXPECT_NEAR(D3DXVec3Length(&firstGap), 1 / 30.f, 1e-4f);
    EXPECT_NEAR(D3DXVec3Length(&secondGap), 2 / 30.f, 1e-4f);
    // Opacity 1 - 0.5 x 1.75 = 0.125 in the alpha byte.
    EXPECT_EQ(p[0].colour >> 24, 32u);
}

TEST(ParticleLine, EndsAtItsLifetimeOrWhenItHasFaded) {
    const float white[4] = {1, 1, 1, 1};
    struct Case {
        float lifetime, fade;
        int ticks;  // of 0.01 s until finished
    };
    // In the first case the fade ends the line: 1 - 1.75 x t reaches 0 at about 0.571 s, so tick
    // 58 is the first past it. In the second the lifetime of 0.2 s comes first, at tick 20, with
    // the opacity still at 0.65.
    for (const Case& c : {Case{1, 1.75f, 58}, Case{0.2f, 1.75f, 20}}) {
        ParticleLine line(nullptr, 12, 1, c.lifetime, nullptr, true, c.fade, white, {0, 0, 0}, {1, 0, 0});
        QZCommonLib::AutonomousObjectList list(1);
        int ticks = 0;
        // The cap turns a line that never finishes into a failed check instead of an endless loop.
        while (!line.isFinished() && ticks < 1000) {
            line.update(list, 0.01f);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << c.lifetime;
    }
}

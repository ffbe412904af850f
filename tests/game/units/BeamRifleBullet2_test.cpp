// The beams: the rifle beam's size by muzzle name, its colour by side, the
// tail held at the muzzle for 0.1 s, the shrink after a strike, the range
// end, the sparkle trail and its clearing, the diffuse beam's rays, and the
// muzzle glow.
#include "game/units/BeamRifleBullet2.h"

#include "tests/game/units/BulletTestKit.h"

#include "game/3DEffect/BeamHitEffect.h"
#include "game/3DEffect/Bulge.h"
#include "game/3DEffect/BulletHitFxManager.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/units/BulletFactories.h"
#include "game/units/DiffuseBeamCreator.h"
#include "game/units/FireEffectRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Beams : public testing::Test {
protected:
    Beams() {
        weapon.name = "beam";
        weapon.power = 10;
        weapon.maxRange = 1000;
        muzzle.name = "BEAM-YEL_FIRE";
        weapon.muzzleEffect = &muzzle;
        seedEffectRandom(5);
    }
    ~Beams() override { HitArt::store().releaseAll(); }

    template <class Bullet = BeamRifleBullet2>
    Bullet* fire(const D3DXVECTOR3& velocity = {0, 0, -600}, ICommandUnit* target = nullptr) {
        auto* bullet = new Bullet(&shooter, weapon, {0, 50, 0}, velocity, target);
        list.add(bullet);
        return bullet;
    }
    std::vector<QZCommonLib::AutonomousObject*> step(float dt = 0.01f) {
        list.takeAdded();
        list.update(dt);
        return list.takeAdded();
    }

    FakeGameInformation game;
    RecordingShooter shooter{0, &game};
    EffectNameHandle muzzle;
    WeaponSpec weapon{};
    RecordingList list;
};

TEST_F(Beams, TheSizeFollowsTheMuzzleName) {
    struct Row {
        const char* name;
        float width, length;
    };
    for (const Row& row : {Row{"BEAM-YEL_FIRE", 0.13f, 120}, Row{"BEAM-PIN_FIRE", 0.13f, 120},
                           Row{"L-BEAM-YEL_FIRE", 0.16f, 180}, Row{"L-BEAM-PIN_FIRE", 0.16f, 180},
                           Row{"LL-BEAM-YEL_FIRE", 0.2f, 240}, Row{"LL-BEAM-PIN_FIRE", 0.2f, 240},
                           Row{"MG_FIRE", 0.1f, 100}, Row{"", 0.1f, 100}}) {
        muzzle.name = row.name;
        BeamRifleBullet2 bullet(&shooter, weapon, {0, 0, 0}, {0, 0, -600}, nullptr);
        EXPECT_FLOAT_EQ(bullet.getBeamWidth(), row.width) << row.name;
        EXPECT_FLOAT_EQ(bullet.getMaxLength(), row.length) << row.name;
    }
    weapon.muzzleEffect = nullptr;
    BeamRifleBullet2 unnamed(&shooter, weapon, {0, 0, 0}, {0, 0, -600}, nullptr);
    EXPECT_FLOAT_EQ(unnamed.getMaxLength(), 100);
}

// Side 1 pink, any other side yellow: the beam, its marker column and its glow.
TEST_F(Beams, TheColourFollowsTheShootersSide) {
    for (int32_t side : {0, 1, 2}) {
        RecordingShooter s(side, &game);
        auto* bullet = new BeamRifleBullet2(&s, weapon, {0, 50, 0}, {0, 0, -600}, nullptr);
        list.add(bullet);
        EXPECT_EQ(bullet->getColour(), side == 1 ? AbstractBeamBullet::kPink : AbstractBeamBullet::kYellow);
        const auto added = step();
        ASSERT_NE(firstOf<Bulge>(added), nullptr);
        bullet->onSnapshot();
        const D3DCOLOR meshColour = bullet->getBeamMesh().vertex(3, 20).colour;
        EXPECT_EQ(meshColour, ((side == 1 ? 0x00FF88FFu : 0x00FFFF44u) | 22u << 24)) << side;
        list.clear();
    }
}

// For its first 0.1 s the tested segment starts at the muzzle; after that
// the tail follows the head at the beam's speed (60 behind at 600).
TEST_F(Beams, TheTailStaysAtTheMuzzleForATenthOfASecond) {
    FakeCommandUnit struck(1, &game);
    game.allUnits = {&struck};
    BeamRifleBullet2* bullet = fire();
    for (int i = 0; i < 15; ++i) step();
    // The next segment test runs from the tail to the head: the unit's ray
    // test sees a ray of about 60 (the head has flown 90).
    struck.rayHitAt = 1;
    D3DXVECTOR3 seenRay;
    struct RaySpy : FakeCommandUnit {
        using FakeCommandUnit::FakeCommandUnit;
        D3DXVECTOR3 ray{0, 0, 0}, from{0, 0, 0};
        bool intersectRay(D3DXVECTOR3& r, const D3DXVECTOR3& o) override {
            ray = r;
            from = o;
            return false;
        }
    } spy(1, &game);
    game.allUnits = {&spy};
    step();
    seenRay = spy.ray;
    EXPECT_NEAR(D3DXVec3Length(&seenRay), 60, 1.5f);
    EXPECT_NEAR(spy.from.z, -30, 1.5f) << "the tail, 60 behind the head at 90";
    EXPECT_NEAR(bullet->getBeamLength(), 96, 1.5f) << "the length runs from the muzzle, up to 120";
}

// A beam struck while shorter than its shrink per update is still drawn at
// the point struck; after the strike it shrinks 2 x 600 x 0.01 = 12 an
// update in place and ends at length 0.
TEST_F(Beams, AStrikeStillDrawsAndThenShrinksAtTwiceItsSpeed) {
    FakeCommandUnit struck(1, &game);
    BeamRifleBullet2* soon = fire();
    step();  // the head at 6, the tail at the muzzle
    struck.rayHitAt = 0.5f;
    game.allUnits = {&struck};
    step();  // struck half way along the 6 from the muzzle
    EXPECT_TRUE(soon->hasStruck());
    EXPECT_EQ(shooter.results, std::vector<int32_t>{2});
    EXPECT_FALSE(soon->isFinished());
    EXPECT_NEAR(soon->getBeamLength(), 3, 1e-3f);
    EXPECT_NEAR(soon->getPosition().z, -3, 1e-3f);
    list.flush();
    soon->onSnapshot();
    EXPECT_NEAR(soon->getBeamMesh().vertex(0, 0).z, 0, 1e-3f) << "the tail apex at the muzzle";
    step();
    EXPECT_TRUE(soon->isFinished());

    game.allUnits.clear();
    shooter.results.clear();
    BeamRifleBullet2* far = fire();
    for (int i = 0; i < 30; ++i) step();
    EXPECT_FLOAT_EQ(far->getBeamLength(), 120);
    struck.rayHitAt = 1;
    game.allUnits = {&struck};
    step();
    ASSERT_TRUE(far->hasStruck());
    const D3DXVECTOR3 hit = far->getPosition();
    EXPECT_FLOAT_EQ(far->getBeamLength(), 120);
    int updates = 0;
    float previous = far->getBeamLength();
    while (!far->isFinished() && updates < 20) {
        step();
        ++updates;
        if (!far->isFinished()) {
            EXPECT_NEAR(far->getBeamLength(), previous - 12, 1e-3f);
        }
        previous = far->getBeamLength();
        EXPECT_EQ(far->getPosition(), hit) << "the head stays where it struck";
    }
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(shooter.results, std::vector<int32_t>{2});
}

TEST_F(Beams, ABeamEndsAtThreeTimesItsRange) {
    weapon.maxRange = 10;
    BeamRifleBullet2* bullet = fire();
    int updates = 0;
    while (!bullet->isFinished() && updates < 100) {
        step();
        ++updates;
    }
    EXPECT_EQ(shooter.results, std::vector<int32_t>{1});
    EXPECT_NEAR(distanceBetween(bullet->getPosition(), {0, 50, 0}), 30, 7) << "spent at three times the range";
}

// A unit hit adds the beam hit sparks; the sparkle trail lets points out
// about one a millisecond, and clears the pending ones once the target is
// gone.
TEST_F(Beams, TheSparklesClearWhenTheTargetIsLost) {
    FakeCommandUnit target(1, &game);
    BeamRifleBullet2* bullet = fire({0, 0, -600}, &target);
    for (int i = 0; i < 5; ++i) step();
    const BeamRifleParticle& sparkles = bullet->getSparkles();
    int out = 0;
    for (const PointSpriteVertex& p : sparkles.points()) out += (p.colour >> 24) > 0;
    EXPECT_GE(out, 45);
    EXPECT_LE(out, 50);
    EXPECT_EQ(sparkles.pending().size(), 500u) << "none has faded yet";
    target.active = false;
    step();
    EXPECT_TRUE(sparkles.pending().empty());
    // With a live target (or none) the trail goes on.
    BeamRifleBullet2* untargeted = fire();
    for (int i = 0; i < 5; ++i) step();
    EXPECT_FALSE(untargeted->getSparkles().pending().empty());
}

TEST_F(Beams, TheBulgeSwellsToItsPeakThenShrinksAway) {
    RecordingList effects;
    auto* glow = new Bulge(nullptr, {0, 0, 0}, 0, {75, 75, 12, 15});
    effects.add(glow);
    float peak = 0, grown = 0;
    int updates = 0;
    while (!glow->isShrinking()) {
        effects.update(0.01f);
        peak = std::max(peak, glow->getSize());
        ++updates;
        if (!glow->isShrinking()) grown = glow->getSize();
    }
    EXPECT_NEAR(grown, 12.5f, 1e-3f);
    EXPECT_LE(peak, 15.f);
    EXPECT_EQ(updates, 15);  // 2 + 14 x 0.75 = 12.5 reaches the peak
    int shrinking = 0;
    while (!glow->isFinished() && shrinking < 100) {
        effects.update(0.01f);
        ++shrinking;
    }
    EXPECT_NEAR(static_cast<float>(shrinking), 16, 1);
    // Never shrinking: it ends at 3 s.
    auto* held = new Bulge(nullptr, {0, 0, 0}, 0, {1, 1, 100, 5});
    effects.add(held);
    int ticks = 0;
    while (!held->isFinished() && ticks < 1000) {
        effects.update(0.01f);
        ++ticks;
    }
    EXPECT_NEAR(static_cast<float>(ticks), 300, 1);
}

// The diffuse beam: eight rays of ten points fanning out about the hidden
// ray, which ends at once when it strikes (the rays with it) or at 3 ranges.
TEST_F(Beams, TheDiffuseBeamEndsWithItsHiddenRay) {
    auto* spray = fire<DiffuseBeamCreator>();
    const auto first = step();
    Bulge* glow = firstOf<Bulge>(first);
    ASSERT_NE(glow, nullptr);
    for (int k = 0; k < DiffuseBeamCreator::kRays; ++k) {
        EXPECT_EQ(spray->ray(k).points().size(), 10u);
        EXPECT_NEAR(spray->ray(k).speed(), 600, 400) << k;
    }
    FakeCommandUnit struck(1, &game);
    struck.rayHitAt = 0.5f;
    game.allUnits = {&struck};
    const auto hit = step();
    EXPECT_TRUE(spray->isFinished());
    EXPECT_NE(firstOf<BeamRifleHitFxManager>(hit), nullptr);
    EXPECT_EQ(shooter.results, std::vector<int32_t>{2});

    game.allUnits.clear();
    shooter.results.clear();
    weapon.maxRange = 10;
    auto* spent = fire<DiffuseBeamCreator>();
    int updates = 0;
    while (!spent->isFinished() && updates < 100) {
        step();
        ++updates;
    }
    EXPECT_EQ(shooter.results, std::vector<int32_t>{1});
}

TEST(BeamFactories, MakeTheBeams) {
    registerFireEffectNames();
    WeaponSpec weapon{};
    AbstractBullet* rifle = IBulletFactory::at(kBeamRifleFactory)->fire(nullptr, nullptr, weapon, {0, 0, 0}, {0, 0, -600}, 0);
    AbstractBullet* spray = IBulletFactory::at(kDiffuseBeamFactory)->fire(nullptr, nullptr, weapon, {0, 0, 0}, {0, 0, -600}, 0);
    EXPECT_NE(dynamic_cast<BeamRifleBullet2*>(rifle), nullptr);
    EXPECT_NE(dynamic_cast<DiffuseBeamCreator*>(spray), nullptr);
    delete rifle;
    delete spray;
    HitArt::store().releaseAll();
}

// ------------------------------------------------------------ the draw

// A yellow beam drawn from the side with its sparkles: the capsule lights
// the line from the tail to the head; a short beam picture set draws no
// sparkles and no glow but the capsule still shows.
class BeamDraw : public BulletDrawScene {};

TEST_F(BeamDraw, TheCapsuleLightsTheBeamAndAMissingPictureLeavesOutOnlyTheSparkles) {
    for (size_t pictures : {3u, 1u}) {
        SCOPED_TRACE(pictures);
        fillSet(HitArt::store().beamTextures, pictures, 0xFFFFFFFF);
        FakeGameInformation game;
        FakeCommandUnit shooter(0, &game);
        WeaponSpec weapon{};
        weapon.maxRange = 1000;
        RecordingList list;
        auto* beam = new BeamRifleBullet2(&shooter, weapon, {-20, 0, 0}, {600, 0, 0}, nullptr);
        list.add(beam);
        for (int i = 0; i < 5; ++i) list.update(0.01f);  // head at 10, 30 long
        clear(0xFF000000);
        device->BeginScene();
        list.flush();
        list.drawTranslucentAll();
        device->EndScene();
        const std::vector<D3DCOLOR> image = pixels();
        EXPECT_TRUE(lit(at(image, project({0, 0, 0})))) << "on the beam";
        EXPECT_FALSE(lit(at(image, project({0, 3, 0})))) << "beside it";
        EXPECT_FALSE(lit(at(image, project({-25, 0, 0})))) << "behind the muzzle";
    }
}

}  // namespace

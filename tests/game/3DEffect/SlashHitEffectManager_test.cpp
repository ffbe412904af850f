// Slash hits: the pictures chosen by the striker's side, the saber's and the
// heat blade's schedules along the turned path, the parts that stay at the
// unit's first position and those that follow where it is drawn, and the
// slash drawn across the unit.
#include "EffectScene.h"
#include "HitArt.h"
#include "PlainScene.h"
#include "UnitFxArt.h"
#include "tests/support/GameDoubles.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/SlashEffects.h"
#include "game/3DEffect/SlashHitEffectManager.h"
#include "game/3DEffect/SparkBillboardEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

// The untilted path runs from (-2, 16, 5) to (2, 8, 5), a step of (4, -8, 0), whose length is the
// root of 16 + 64, about 8.94.
const float kPathLength = std::sqrt(80.f);

// The parts added in one update, by exact class.
std::map<std::string, int> countByKind(const std::vector<QZCommonLib::AutonomousObject*>& added) {
    std::map<std::string, int> counts;
    for (QZCommonLib::AutonomousObject* object : added) {
        // Dereferencing the pointer makes typeid report the object's real class. The comparison is
        // exact, so an object of a class derived from one of these counts as "other".
        const std::type_info& kind = typeid(*object);
        counts[kind == typeid(SlashMainEffect)        ? "main"
               : kind == typeid(SlashEnergyEffect)    ? "energy"
               : kind == typeid(SlashExplosionEffect) ? "explosion"
               : kind == typeid(SlashPlasmaEffect)    ? "plasma"
               : kind == typeid(SlashParticleEffect)  ? "particle"
               : kind == typeid(SparkBillboardEffect) ? "sparks"
                                                      : "other"]++;
    }
    return counts;
}

// Puts the striker 30 units in front of the struck unit, which stands at the origin, and gives the
// effect store white pictures made on the test device.
class SlashHit : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        // The art comes after the base set-up because its pictures are textures of the device.
        // TearDown runs the other way round: parts, art, device.
        art = std::make_unique<UnitFxArt>(
            [this](const char*, size_t) { return std::make_unique<AdoptedTexture>(white()); });
        striker.logicPosition() = {0, 0, -30};
        struck.logicPosition() = {0, 0, 0};
    }
    void TearDown() override {
        list.reset();  // the parts go before the art
        art.reset();
        EffectScene::TearDown();
    }
    // Makes a new texture on each call. The pictures look alike but differ by address, which is
    // how the side test tells which entry of the store was chosen.
    IDirect3DTexture9* white() {
        IDirect3DTexture9* t = d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; });
        return t;
    }

    std::unique_ptr<UnitFxArt> art;
    FakeCommandUnit striker{1}, struck{0};
    // Held by pointer so that TearDown can destroy it ahead of the art, rather than leaving it
    // until the fixture's members go.
    std::unique_ptr<RecordingList> list = std::make_unique<RecordingList>();
};

}  // namespace

TEST_F(SlashHit, TheStrikersSidePicksTheSaberPictures) {
    const PowderMagazine& s = UnitFxArt::store();
    struct Case {
        int32_t side;
        size_t streak, energy, plasma;
    };
    // Side 1 has its own three pictures, while 0 and 2 share the other three.
    for (const Case& c : {Case{1, 4, 2, 3}, Case{0, 7, 5, 6}, Case{2, 7, 5, 6}}) {
        striker.setSide(c.side);
        SaberSlashHitEffectManager manager(&striker, &struck, nullptr);
        // Several short updates are needed: the head crosses the whole path in about 0.066 s, so
        // one update of 0.12 s would carry it past the end before it laid a streak.
        for (int i = 0; i < 4; ++i) manager.update(*list, 0.03f);
        std::map<std::string, IDirect3DTexture9*> seen;
        for (QZCommonLib::AutonomousObject* object : list->takeAdded()) {
            if (typeid(*object) == typeid(SlashEnergyEffect))
                seen["energy"] = as<SlashEnergyEffect>(object)->animation().sheets()[0].texture;
            else if (typeid(*object) == typeid(SlashMainEffect))
                seen["main"] = as<SlashMainEffect>(object)->animation().sheets()[0].texture;
            else if (typeid(*object) == typeid(SlashPlasmaEffect))
                seen["plasma"] = as<SlashPlasmaEffect>(object)->animation().sheets()[0].texture;
        }
        // If a part never appeared, the map lookup yields a null pointer, which matches no loaded
        // texture, so a missing part fails as well as a wrong picture.
        EXPECT_EQ(seen["main"], s.saberTextures.texture(c.streak)) << c.side;
        EXPECT_EQ(seen["energy"], s.saberTextures.texture(c.energy)) << c.side;
        EXPECT_EQ(seen["plasma"], s.saberTextures.texture(c.plasma)) << c.side;
    }
}

TEST_F(SlashHit, TheSaberHeadLaysOneStreakPerTickUntilItPassesThePathsEnd) {
    SaberSlashHitEffectManager manager(&striker, &struck, nullptr);
    EXPECT_NEAR(manager.pathLength(), kPathLength, 1e-4f);
    // At this speed the path takes 1 / 15.15 = 0.066 s, which is about 135.5 units per second or
    // 1.36 in a tick of 0.01 s.
    EXPECT_NEAR(manager.speed(), kPathLength * 15.151515f, 1e-3f);
    // The explosion point starts at 0.1 s and must cover the path too.
    float clock = 0, explosionRun = 0;
    int tick = 0;
    while (!manager.isFinished()) {
        // Stops the test if the manager never finishes, where the loop would otherwise run on for
        // ever.
        ASSERT_LT(++tick, 100);
        manager.update(*list, 0.01f);
        clock += 0.01f;
        // Follows the explosion point by hand. It counts the tick on which the clock reaches 0.1
        // as its first, and its arrival decides when the manager is finished.
        if (clock >= 0.1f) explosionRun += 0.01f * manager.speed();
        const float headRun = tick * 0.01f * manager.speed();
        std::map<std::string, int> counts = countByKind(list->takeAdded());
        // Six ticks bring the head to 8.13, still on the path, and the seventh to 9.49, past its
        // end, so streaks come on ticks 1 to 6 only. A kind that was not added reads as 0 here.
        EXPECT_EQ(counts["main"], headRun < kPathLength ? 1 : 0) << tick;
        EXPECT_LE(counts["energy"], 2) << tick;
        EXPECT_LE(counts["explosion"], 1) << tick;
        EXPECT_LE(counts["plasma"], 1) << tick;
        // Compared on every tick, so finishing early fails just as finishing late does. The small
        // margin absorbs rounding in the summed distance.
        EXPECT_EQ(manager.isFinished(), explosionRun >= kPathLength - 1e-3f) << tick;
    }
    // The last point starts at the tick where the clock reaches 0.1 and
    // needs seven ticks of 1.36.
    EXPECT_GE(tick, 16);
    // Adding 0.01 ten times may land just below or just above 0.1, so the explosion point may
    // start one tick later; both 16 and 17 are accepted.
    EXPECT_LE(tick, 17);
}

TEST_F(SlashHit, AllSaberSchedulesSpawnAtMostOnceInOneLongUpdate) {
    SaberSlashHitEffectManager manager(&striker, &struck, nullptr);
    // In half a second the head would run about 68 units, and the explosion point, starting at 0.1
    // s, about 54, both far beyond a path of 8.94.
    manager.update(*list, 0.5f);  // every point far past the end at once
    std::map<std::string, int> counts = countByKind(list->takeAdded());
    // The points passed the end before the schedules ran: nothing.
    EXPECT_TRUE(counts.empty());
    EXPECT_TRUE(manager.isFinished());
}

TEST_F(SlashHit, TheHeatBladeSpawnsItsCountsOverThePath) {
    HeatSlashHitEffectManager manager(&striker, &struck, nullptr);
    std::map<std::string, int> totals;
    int ticks = 0;
    while (!manager.isFinished()) {
        ASSERT_LT(++ticks, 1000);
        // Steps of a millisecond keep the points from jumping over a spawn place, so the totals
        // show the full schedule and the limits per tick show that parts are spread out, not
        // released together.
        manager.update(*list, 0.001f);
        for (const auto& [kind, n] : countByKind(list->takeAdded())) {
            EXPECT_LE(n, kind == "sparks" ? 2 : 1) << kind << " at tick " << ticks;
            totals[kind] += n;
        }
    }
    EXPECT_EQ(totals["main"], 9);
    EXPECT_EQ(totals["particle"], 6);
    EXPECT_EQ(totals["sparks"], 10);
    EXPECT_EQ(totals["explosion"], 6);
    // Asks with count because indexing the map would insert the missing key.
    EXPECT_EQ(totals.count("other"), 0u);
}

TEST_F(SlashHit, StreaksStayWhereTheUnitWasWhileExplosionsFollowWhereItIsDrawn) {
    lookAt({0, 12, -80}, {0, 12, 0}, {0, 1, 0});
    HeatSlashHitEffectManager manager(&striker, &struck, nullptr);
    // One update long enough for both parts to appear; the two assertions below guard the pointers
    // before they are used.
    manager.update(*list, 0.11f);  // the head and the explosion point are under way
    SlashMainEffect* streak = nullptr;
    SlashExplosionEffect* blast = nullptr;
    for (QZCommonLib::AutonomousObject* object : list->takeAdded()) {
        if (typeid(*object) == typeid(SlashMainEffect)) streak = as<SlashMainEffect>(object);
        if (typeid(*object) == typeid(SlashExplosionEffect)) blast = as<SlashExplosionEffect>(object);
    }
    ASSERT_NE(streak, nullptr);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(streak->anchorPoint(), D3DXVECTOR3(0, 0, 0));
    streak->onSnapshot();
    // A copy, not a reference, since the next snapshot may rewrite the quad.
    const BillboardVertex before = streak->billboard().quad()[0];

    // The unit walks on: its logic position far away, its drawn one 30 to the right.
    struck.logicPosition() = {500, 0, 0};
    // The logic and drawn positions are set far apart so that the picture shows which one a part
    // follows. The streak must follow neither.
    struck.drawnPosition = {30, 0, 0};
    streak->onSnapshot();
    EXPECT_EQ(streak->billboard().quad()[0].x, before.x);

    // Taken after the unit has moved, so that the blast picks up the new drawn position. Its own
    // position is an offset from the unit, which is why 30 is added to find it on screen.
    blast->onSnapshot();
    clear(0xFF000000);
    device->BeginScene();
    blast->drawTranslucent();
    device->EndScene();
    const std::vector<D3DCOLOR> image = pixels();
    const D3DXVECTOR2 drawnAt = project(D3DXVECTOR3(30, 0, 0) + blast->position());
    EXPECT_TRUE(lit(at(image, drawnAt)));
    EXPECT_FALSE(lit(at(image, project(blast->position()))));
}

TEST_F(SlashHit, ASlashDrawsAlongTheTurnedPathAcrossTheUnitAndLeavesThePlainScene) {
    lookAt({10, 12, -80}, {10, 12, 0}, {0, 1, 0});
    struck.logicPosition() = {10, 0, 0};
    struck.drawnPosition = {10, 0, 0};
    striker.heading = D3DX_PI / 2;
    clear(0xFF000000);
    // The plain scene is drawn before any slash as the reference for the comparison at the end.
    drawPlainScene(device);
    const std::vector<D3DCOLOR> plain = pixels();

    SaberSlashHitEffectManager manager(&striker, &struck, nullptr);
    // In 0.03 s the head runs about 4.1 of the path's 8.94, so it is still on its way and this one
    // update lays exactly one streak.
    manager.update(*list, 0.03f);
    std::vector<QZCommonLib::AutonomousObject*> streaks;
    for (QZCommonLib::AutonomousObject* object : list->takeAdded())
        if (typeid(*object) == typeid(SlashMainEffect)) streaks.push_back(object);
    ASSERT_EQ(streaks.size(), 1u);
    auto* streak = as<SlashMainEffect>(streaks[0]);
    // Turned a quarter by the heading: (-2, 16, 5) -> (5, 16, 2), (2, 8, 5) -> (5, 8, -2).
    const D3DXVECTOR3 along = D3DXVECTOR3(0, -8, -4) / std::sqrt(80.f);
    EXPECT_NEAR(streak->direction().z, along.z, 1e-5f);
    EXPECT_NEAR(streak->direction().x, 0, 1e-5f);

    streak->onSnapshot();
    clear(0xFF000000);
    device->BeginScene();
    streak->drawTranslucent();
    device->EndScene();
    const std::vector<D3DCOLOR> image = pixels();
    // The square of half length 10 about the head, along the turned path.
    const D3DXVECTOR3 centre = struck.position + streak->position();
    // Across the line of sight it is 10 wide: 5 either way of the axis.
    const D3DXVECTOR3 across(5, 0, 0);
    // The four corners of the slash's square are projected, and the rectangle around them bounds
    // what may be lit.
    const ScreenRect box = boundsOf({centre + along * 10 + across, centre + along * 10 - across,
                                     centre - along * 10 + across, centre - along * 10 - across});
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!lit(at(image, x, y))) continue;
            // One pixel of slack on every side allows for rounding at the edges.
            const bool in = x >= box.left - 1 && x <= box.right + 1 && y >= box.top - 1 && y <= box.bottom + 1;
            (in ? inside : outside)++;
        }
    // Without a minimum of lit pixels, a slash that drew nothing would pass the check for strays
    // outside the box.
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(lit(at(image, project(centre))));

    // After the slash the plain scene draws as before.
    clear(0xFF000000);
    drawPlainScene(device);
    // The images must match pixel for pixel, so a render state left changed by the slash shows up
    // here if it affects the plain scene.
    EXPECT_EQ(pixels(), plain);
}

// The bazooka and grenade rounds: the bazooka's one muzzle fire, the puffs
// every 0.01 s, the flame's length, the body's turn (also straight along
// -z), and their ends on units and the ground.
#include "game/units/RocketProjectiles.h"

#include "tests/game/3DEffect/ShotArt.h"
#include "tests/game/units/BulletTestKit.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/field/HeightMap.h"
#include "game/3DEffect/BazookaMuzzleFx.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/GeneralHitExplosion.h"
#include "game/3DEffect/Ignition.h"
#include "game/units/BulletFactories.h"
#include "game/units/FireEffectRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Fires rounds into a recording list and steps them by hand, so that each test can count the
// effects a single step adds.
class Rockets : public testing::Test {
protected:
    Rockets() {
        weapon.name = "launcher";
        weapon.maxRange = 1000;
        // A fixed seed makes the random part of the effects repeat from run to run.
        seedEffectRandom(9);
    }
    template <class Round>
    Round* fire(const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) {
        // The list takes the new round over; the returned pointer is only for looking at it until
        // the list is cleared.
        auto* round = new Round(&shooter, weapon, start, velocity, nullptr);
        list.add(round);
        return round;
    }
    std::vector<QZCommonLib::AutonomousObject*> step(float dt = 0.01f) {
        // Throws away what was recorded before the update, including the round that fire() added,
        // so the result holds only what this step produced.
        list.takeAdded();
        list.update(dt);
        return list.takeAdded();
    }

    ShotArt art;
    FakeGameInformation game;
    FakeCommandUnit shooter{0, &game};
    WeaponSpec weapon{};
    // Declared last and so destroyed first, before the shooter and weapon that its rounds were
    // given.
    RecordingList list;
};

TEST_F(Rockets, OnlyTheBazookaLightsItsMuzzleFireOnceAndBothPuffEveryHundredthOfASecond) {
    fire<BazookaBullet>({0, 50, 0}, {0, 0, -450});
    fire<GrenadeBullet>({10, 50, 0}, {0, 0, -300});
    // 0.011 s is just over the puff interval, so each step yields exactly one puff per round: 20
    // steps x 2 rounds = 40 below.
    const auto first = step(0.011f);
    EXPECT_EQ(countOf<BazookaMuzzleFx>(first), 1);
    EXPECT_EQ(countOf<Ignition>(first), 2) << "one puff each";
    int muzzles = 0, puffs = 0;
    for (int i = 0; i < 20; ++i) {
        const auto added = step(0.011f);
        muzzles += countOf<BazookaMuzzleFx>(added);
        puffs += countOf<Ignition>(added);
    }
    EXPECT_EQ(muzzles, 0);
    EXPECT_EQ(puffs, 40);
    // Shorter steps puff only once 0.01 s has passed since the last.
    int slowPuffs = 0;
    for (int i = 0; i < 20; ++i) slowPuffs += countOf<Ignition>(step(0.004f));
    // At 0.004 s a round puffs on every third step, when 0.012 s have passed: about 6.7 puffs
    // each, 13.3 for both. The tolerance of 2 covers whole counts and time left over from the loop
    // before.
    EXPECT_NEAR(slowPuffs, 2 * 20 * 0.004 / 0.012, 2);
}

// The flame reaches back the distance flown, at most 30; the body's -z is
// turned onto the flight direction, also when that is -z itself.
TEST_F(Rockets, TheFlameIsBoundAndTheBodyFacesTheFlight) {
    struct Row {
        D3DXVECTOR3 velocity;
        int updates;
        float flame;
    };
    // Flame length is speed x 0.01 x updates: 450 x 0.01 x 2 = 9, and 20 updates would give 90 but
    // stop at 30. Flights along either z direction have a zero cross product with the body's -z,
    // so no turning axis can come from it.
    for (const Row& row : {Row{{0, 0, -450}, 2, 9}, Row{{0, 0, -450}, 20, 30}, Row{{300, 0, 0}, 3, 9},
                           Row{{0, 0, 450}, 1, 4.5f}}) {
        BazookaBullet* round = fire<BazookaBullet>({0, 50, 0}, row.velocity);
        for (int i = 0; i < row.updates; ++i) step();
        round->onSnapshot();
        const CapsuleVertex& tail = round->getFlame().vertex(0, 0);
        const D3DXVECTOR3 p = round->getPosition();
        EXPECT_NEAR(distanceBetween(D3DXVECTOR3(tail.x, tail.y, tail.z), p), row.flame, 1e-2f) << row.updates;
        D3DXVECTOR3 nose;
        const D3DXVECTOR3 minusZ(0, 0, -1);
        // TransformNormal leaves out the translation, so this tests the turn alone; a dot product
        // of 1 with the unit flight direction means they coincide. The position is compared
        // separately through the matrix's fourth row.
        D3DXVec3TransformNormal(&nose, &minusZ, &round->getBodyMatrix());
        D3DXVECTOR3 d = row.velocity;
        D3DXVec3Normalize(&d, &d);
        EXPECT_NEAR(D3DXVec3Dot(&nose, &d), 1, 1e-4f) << row.velocity.x << " " << row.velocity.z;
        const D3DXMATRIX& m = round->getBodyMatrix();
        EXPECT_NEAR(m._41, p.x, 1e-4f);
        EXPECT_NEAR(m._43, p.z, 1e-4f);
        // Empties the list so that the next row steps its own round only.
        list.clear();
    }
}

TEST_F(Rockets, TheyEndInAnExplosionOnAUnitOrTheGround) {
    RecordingShooter gunner(0, &game);
    FakeCommandUnit struck(1, &game);
    struck.rayHitAt = 0.5f;
    game.allUnits = {&struck};
    list.add(new GrenadeBullet(&gunner, weapon, {0, 50, 0}, {0, 0, -300}, nullptr));
    EXPECT_EQ(countOf<GeneralHitExplosion>(step()), 1);
    EXPECT_EQ(gunner.results, std::vector<int32_t>{2});

    // Without units in the way the next round can end only on the ground.
    game.allUnits.clear();
    const std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    game.heightMap = field.get();
    const D3DXVECTOR3 ground(-300, field->getHeight({-300, 0, -300}), -300);
    // The round starts 2 above the ground and falls 450 x 0.01 = 4.5 in one step, so it crosses
    // the surface within that step.
    auto* round = new BazookaBullet(&gunner, weapon, ground + D3DXVECTOR3(0, 2, 0), {0, -450, 0}, nullptr);
    list.add(round);
    const auto added = step();
    EXPECT_EQ(countOf<GeneralHitExplosion>(added), 1);
    // The shooter hears of each round once: 2 for the unit struck, 4 for the ground.
    EXPECT_EQ(gunner.results, (std::vector<int32_t>{2, 4}));
    EXPECT_TRUE(round->isFinished());
}

TEST(RocketFactories, MakeTheRounds) {
    registerFireEffectNames();
    WeaponSpec weapon{};
    AbstractBullet* bazooka =
        IBulletFactory::at(kBazookaFactory)->fire(nullptr, nullptr, weapon, {0, 0, 0}, {0, 0, -450}, 0);
    AbstractBullet* grenade =
        IBulletFactory::at(kGrenadeFactory)->fire(nullptr, nullptr, weapon, {0, 0, 0}, {0, 0, -300}, 0);
    // The factories return the base type, so the cast shows which round was really made.
    EXPECT_NE(dynamic_cast<BazookaBullet*>(bazooka), nullptr);
    EXPECT_NE(dynamic_cast<GrenadeBullet*>(grenade), nullptr);
    // No list has taken these rounds, so the test deletes them itself, and does so before it
    // releases the art store.
    delete bazooka;
    delete grenade;
    HitArt::store().releaseAll();
}

}  // namespace

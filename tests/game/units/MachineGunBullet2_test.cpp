// The machine-gun tracer: its update in order (muzzle flash and cartridge
// once, the range end, the unit hit, the ground, the splash), the scatter,
// the tracer quads and their draw.
#include "game/units/MachineGunBullet2.h"

#include "tests/game/3DEffect/ShotArt.h"
#include "tests/game/units/BulletTestKit.h"
#include "tests/game/units/UnitModelFixture.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/field/HeightMap.h"
#include "game/3DEffect/BulletHitFxManager.h"
#include "game/3DEffect/CartridgeEffect.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/HitGroundFx.h"
#include "game/3DEffect/Ignition.h"
#include "game/3DEffect/MuzzleEffect.h"
#include "game/units/BulletFactories.h"
#include "game/units/CommandUnit.h"
#include "game/units/FireEffectRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

class MachineGunShots : public testing::Test {
protected:
    MachineGunShots() {
        weapon.name = "gun";
        weapon.power = 10;
        weapon.maxRange = 1000;
        seedEffectRandom(11);
    }

    // Fired and added to the list (as the firing state does).
    MachineGunBullet2* fire(const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, ICommandUnit* target = nullptr) {
        auto* bullet = new MachineGunBullet2(&shooter, weapon, start, velocity, target);
        list.add(bullet);
        return bullet;
    }
    // One update; what the bullet added then.
    std::vector<QZCommonLib::AutonomousObject*> step(float dt = 0.01f) {
        list.takeAdded();
        list.update(dt);
        std::vector<QZCommonLib::AutonomousObject*> added = list.takeAdded();
        return added;
    }

    ShotArt art;
    HitArt hitArt{3, 0};
    FakeGameInformation game;
    RecordingShooter shooter{0, &game};
    WeaponSpec weapon{};
    RecordingList list;
};

TEST_F(MachineGunShots, TheFirstUpdateLightsTheMuzzleOnceAndAShooterWithoutAnEjectPointGetsNoCartridge) {
    fire({0, 50, 0}, {0, 0, -600});
    const auto first = step();
    EXPECT_EQ(countOf<MuzzleEffect>(first), 1);
    EXPECT_EQ(countOf<CartridgeEffect>(first), 0);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(step().empty());
    EXPECT_TRUE(shooter.results.empty());
}

// Two hundred bullets fired alike: each axis scattered by -5 to 4.995 units
// per second (under a degree at 600), the tracers of 20 to 26 following the
// unscattered direction; not two alike.
TEST_F(MachineGunShots, TheScatterStaysWithinItsBoundAndTheTracerFollowsTheLaunchDirection) {
    const D3DXVECTOR3 velocity(0, 0, -600);
    std::vector<D3DXVECTOR3> seen;
    for (int i = 0; i < 200; ++i) {
        MachineGunBullet2 bullet(&shooter, weapon, {0, 50, 0}, velocity, nullptr);
        const D3DXVECTOR3 off = bullet.getVelocity() - velocity;
        for (float a : {off.x, off.y, off.z}) {
            EXPECT_GE(a, -5.f);
            EXPECT_LE(a, 4.995f + 1e-4f);
        }
        EXPECT_EQ(bullet.getFireDirection(), D3DXVECTOR3(0, 0, -1));
        EXPECT_GE(bullet.getTracerLength(), 20.f);
        EXPECT_LT(bullet.getTracerLength(), 26.f);
        seen.push_back(off);
    }
    std::sort(seen.begin(), seen.end(), [](const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    });
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

// Six quads one unit wide about the flight line, from the bullet forward by
// the tracer length, quads i and i + 3 in one plane; rebuilt only at a
// snapshot.
TEST_F(MachineGunShots, TheTracerIsSixQuadsReachingForwardFromTheBullet) {
    MachineGunBullet2* bullet = fire({10, 50, 0}, {600, 0, 0});
    step();
    const D3DXVECTOR3 p = bullet->getPosition();
    const float length = bullet->getTracerLength();
    EXPECT_NEAR(bullet->getTracerVertices()[2].x, 10, 1e-4f) << "not yet rebuilt";
    bullet->onSnapshot();
    const auto& v = bullet->getTracerVertices();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const BillboardVertex* q = &v[static_cast<size_t>(4 * i)];
        // Corners 0 and 1 at the head, 2 and 3 at the bullet, 1 apart across.
        EXPECT_NEAR(q[0].x, p.x + length, 1e-3f);
        EXPECT_NEAR(q[1].x, p.x + length, 1e-3f);
        EXPECT_NEAR(q[2].x, p.x, 1e-3f);
        EXPECT_NEAR(q[3].x, p.x, 1e-3f);
        const D3DXVECTOR3 across(q[1].x - q[0].x, q[1].y - q[0].y, q[1].z - q[0].z);
        EXPECT_NEAR(D3DXVec3Length(&across), 1, 1e-4f);
        EXPECT_NEAR((q[0].y + q[1].y) / 2, p.y, 1e-4f);
        EXPECT_NEAR((q[0].z + q[1].z) / 2, p.z, 1e-4f);
        EXPECT_EQ(q[0].u, 0.f);
        EXPECT_EQ(q[3].v, 1.f);
        EXPECT_EQ(q[2].colour, 0xFFFFFFFFu);
        // Quad i + 3 lies in the plane of quad i (its half width reversed).
        if (i < 3) {
            const BillboardVertex* r = q + 12;
            EXPECT_NEAR(r[0].y, q[1].y, 1e-4f);
            EXPECT_NEAR(r[0].z, q[1].z, 1e-4f);
        }
    }
    // Horizontal flight: quad 0 lies flat, across z.
    EXPECT_NEAR(v[0].y, p.y, 1e-4f);
    EXPECT_NEAR(std::fabs(v[0].z - p.z), 0.5f, 1e-4f);
}

// With no ground under it, the path crosses height 0 only going from one
// side of it to the other; the splash comes once, at (x, 0, z) and (x, -2, z).
TEST_F(MachineGunShots, CrossingTheWaterSurfaceSplashesOnce) {
    struct Row {
        const char* what;
        float startY, speedY;
        int crossingUpdate;  // 0: none within ten updates
    };
    for (const Row& row : {Row{"up from below", -5, 200, 3}, Row{"down from above", 5, -200, 3},
                           Row{"up from exactly 0", 0, 200, 0}, Row{"down from exactly 0", 0, -200, 0},
                           Row{"level below", -5, 0, 0}}) {
        SCOPED_TRACE(row.what);
        MachineGunBullet2* bullet = fire({30, row.startY, -20}, {0, row.speedY, -100});
        int splashedAt = 0, splashes = 0;
        for (int update = 1; update <= 10; ++update) {
            const auto added = step();
            const int ignitions = countOf<Ignition>(added);
            if (ignitions == 0) continue;
            splashes += ignitions;
            splashedAt = update;
            EXPECT_TRUE(bullet->hasCrossedSurface());
            auto* spray = dynamic_cast<Ignition*>(added[added.size() - 2]);
            auto* column = dynamic_cast<Ignition*>(added.back());
            ASSERT_NE(spray, nullptr);
            ASSERT_NE(column, nullptr);
            const D3DXVECTOR3 p = bullet->getPosition();
            EXPECT_EQ(spray->origin(), D3DXVECTOR3(p.x, 0, p.z));
            EXPECT_EQ(column->origin(), D3DXVECTOR3(p.x, -2, p.z));
            EXPECT_EQ(spray->mode(), Ignition::kAllAround);
            EXPECT_EQ(column->mode(), Ignition::kNarrowConeBack);
            EXPECT_EQ(spray->param().count, 5u);
            EXPECT_EQ(column->param().count, 250u);
            EXPECT_TRUE(column->param().gravity);
            EXPECT_GE(column->param().speedMin, 18);
            EXPECT_LE(column->param().speedMin, 22);
            EXPECT_EQ(column->param().speedRange, static_cast<int32_t>(column->param().speedMin * 0.8f));
            EXPECT_EQ(spray->param().material, HitArt::store().smokeTextures.at(0));
        }
        EXPECT_EQ(splashedAt, row.crossingUpdate);
        EXPECT_EQ(splashes, row.crossingUpdate != 0 ? 2 : 0);
        list.clear();
    }
}

// The range end and a unit hit in the same update: first the timeout, then
// the hit (friend or enemy), with the hit sparks.
TEST_F(MachineGunShots, ATimeoutAndAHitInOneUpdateAreBothReported) {
    weapon.maxRange = 0;  // spent from the first update on
    for (int32_t side : {1, 0}) {
        FakeCommandUnit struck(side, &game);
        struck.rayHitAt = 0.5f;
        game.allUnits = {&struck};
        shooter.results.clear();
        MachineGunBullet2* bullet = fire({0, 50, 0}, {0, 0, -600});
        const auto added = step();
        EXPECT_EQ(shooter.results, (std::vector<int32_t>{1, side == 1 ? 2 : 3}));
        EXPECT_EQ(countOf<MachineGunHitFxManager>(added), 1);
        EXPECT_TRUE(bullet->isFinished());
        list.clear();
    }
    // Spent without a hit: the timeout alone.
    game.allUnits.clear();
    shooter.results.clear();
    fire({0, 50, 0}, {0, 0, -600});
    step();
    EXPECT_EQ(shooter.results, std::vector<int32_t>{1});
}

TEST_F(MachineGunShots, TheGroundEndsTheBulletWithItsImpact) {
    const std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    game.heightMap = field.get();
    const D3DXVECTOR3 ground(-300, field->getHeight({-300, 0, -300}), -300);
    MachineGunBullet2* bullet = fire(ground + D3DXVECTOR3(0, 3, 0), {0, -600, 0});
    const auto added = step();
    EXPECT_EQ(shooter.results, std::vector<int32_t>{4});
    EXPECT_EQ(countOf<AbstractHitGroundFx>(added), 1);
    EXPECT_NEAR(bullet->getPosition().y, ground.y, 1e-2f);
    EXPECT_TRUE(bullet->isFinished());
}

TEST_F(MachineGunShots, ANaNVelocityEndsTheBullet) {
    fire({0, 50, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, -600});
    testing::internal::CaptureStderr();
    step();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("bullet of gun ended"), std::string::npos) << said;
    for (QZCommonLib::AutonomousObject* o : list.added) EXPECT_EQ(dynamic_cast<MachineGunBullet2*>(o), nullptr);
    list.update(1);  // the flash runs out
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(shooter.results.empty());
}

TEST(MachineGunBulletFactory2, MakesTheTracer) {
    registerFireEffectNames();
    WeaponSpec weapon{};
    AbstractBullet* bullet =
        IBulletFactory::at(kMachineGunFactory)->fire(nullptr, nullptr, weapon, {0, 0, 0}, {0, 0, -600}, 0);
    EXPECT_NE(dynamic_cast<MachineGunBullet2*>(bullet), nullptr);
    delete bullet;
    HitArt::store().releaseAll();
}

// ------------------------------------------------------------ with a real unit

// The unit of the model tests holding a gun with its eject point beside the
// grip, or one without.
class MachineGunCartridge : public unitmodeltest::UnitModelTest {
protected:
    void SetUp() override {
        UnitModelTest::SetUp();
        writeBody();
        weapon(0, "G", "HAND_FIRE", 100);
        spec.weaponModel[0] = "TGUN.GDT";
        spec.hp = 100;
    }
    std::unique_ptr<CommandUnit> unit() {
        auto made = std::make_unique<CommandUnit>(&game, spec, DropPoint{1, 100, 5, -40, 0, 0, false}, 0);
        made->setModel(build().release());
        made->selectWeapon(0);
        return made;
    }
    FakeGameInformation game;
    ShotArt art;
};

TEST_F(MachineGunCartridge, ComesOnceFromAWeaponWithAnEjectPoint) {
    for (bool ejects : {true, false}) {
        SCOPED_TRACE(ejects);
        std::vector<unitmodeltest::ModelNode> points = {unitmodeltest::node("weapon1", {0, 0, -5})};
        if (ejects) points.push_back(unitmodeltest::node("ct1", {0.5f, 1, 0}));
        writeWeapon("TGUN.GDT", points);
        cache.clear();
        const auto shooter = unit();
        RecordingList list;
        auto* bullet = new MachineGunBullet2(shooter.get(), weapons[0], {100, 20, -45}, {0, 0, -600}, nullptr);
        EXPECT_EQ(bullet->hasEjectionPoint(), ejects);
        list.add(bullet);
        list.update(0.01f);
        EXPECT_EQ(countOf<CartridgeEffect>(list.added), ejects ? 1 : 0);
        EXPECT_EQ(countOf<MuzzleEffect>(list.added), 1);
        list.takeAdded();
        list.update(0.01f);
        EXPECT_EQ(countOf<CartridgeEffect>(list.added), 0);
        list.clear();
    }
}

// ------------------------------------------------------------ the draw

// The tracer drawn from the side, additive with the seventh fire picture:
// lit from the bullet forward by its length, dark behind it and beside it;
// without that picture nothing at all.
class MachineGunTracerDraw : public BulletDrawScene {};

TEST_F(MachineGunTracerDraw, LightsTheTracerOnlyWithItsPicture) {
    for (size_t pictures : {7u, 6u}) {
        SCOPED_TRACE(pictures);
        fillSet(HitArt::store().fireTextures, pictures, 0xFF808080);
        MachineGunBullet2 bullet(nullptr, WeaponSpec{}, {-10, 0, 0}, {600, 0, 0}, nullptr);
        bullet.onSnapshot();
        clear(0xFF000000);
        device->BeginScene();
        bullet.drawTranslucent();
        device->EndScene();
        const std::vector<D3DCOLOR> image = pixels();
        const float length = bullet.getTracerLength();
        const bool drawn = pictures == 7;
        EXPECT_EQ(lit(at(image, project({-10 + length / 2, 0, 0}))), drawn);
        EXPECT_EQ(lit(at(image, project({-9, 0, 0}))), drawn);
        EXPECT_FALSE(lit(at(image, project({-12, 0, 0})))) << "behind the bullet";
        EXPECT_FALSE(lit(at(image, project({-8 + length, 0, 0})))) << "past the head";
        EXPECT_FALSE(lit(at(image, project({0, 1.5f, 0})))) << "beside the line";
        DWORD blend = 1, zWrite = 0;
        device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
        device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
        EXPECT_EQ(blend, static_cast<DWORD>(FALSE));
        EXPECT_EQ(zWrite, static_cast<DWORD>(TRUE));
    }
}

}  // namespace

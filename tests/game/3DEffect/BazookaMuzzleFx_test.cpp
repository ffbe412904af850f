// The bazooka's muzzle fire and smoke: the particles as built, fire alone
// for the first 0.2 s, the white puffs 0.1 s apart, the end once all three
// sets expired (at once without art), the resource loaded on demand, the
// shooter kept whole in each white puff, and the muzzle point of a unit.
#include "ShotArt.h"

#include "tests/support/GameDoubles.h"

#include "game/3DEffect/BazookaMuzzleFx.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/WeaponPoint.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

const D3DXVECTOR3 kStart(10, 2, -4);

}  // namespace

TEST(WeaponPoint, ANullUnitGivesTheOriginAndAUnitItsMatrixTranslation) {
    EXPECT_EQ(weaponPointPosition(nullptr, 0, -1), D3DXVECTOR3(0, 0, 0));
    FakeCommandUnit unit;
    D3DXMatrixRotationY(&unit.worldMatrix, 0.7f);
    unit.worldMatrix._41 = 3;
    unit.worldMatrix._42 = -5;
    unit.worldMatrix._43 = 12;
    EXPECT_EQ(weaponPointPosition(&unit, 0, -1), D3DXVECTOR3(3, -5, 12));
}

TEST(BazookaMuzzleFx, FireFirstThenSmokeUntilEverySetExpired) {
    ShotArt art;
    MuzzleShareResource::getInstance()->unload();
    seedEffectRandom(11);
    FakeCommandUnit shooter;
    RecordingList list;
    BazookaMuzzleFx fx(&shooter, nullptr, kStart, {0, 0, 40});
    // Made on demand by the first muzzle effect.
    EXPECT_TRUE(MuzzleShareResource::getInstance()->isLoaded());

    ASSERT_EQ(fx.getFire().size(), 3u);
    for (const BillboardParticle& p : fx.getFire()) {
        EXPECT_LE(std::abs(p.position.x), 0.5f);
        EXPECT_GT(p.size, 0.2f);
        EXPECT_LE(p.size, 0.3f);
        // Along the normalised direction, 1 to 1.5 per second.
        EXPECT_EQ(p.drift.x, 0);
        EXPECT_GT(p.drift.z, 1);
        EXPECT_LE(p.drift.z, 1.5f);
    }
    ASSERT_EQ(fx.getGraySmoke().size(), 5u);
    for (const BillboardParticle& p : fx.getGraySmoke()) EXPECT_EQ(p.colour, 0xFF606760u);
    ASSERT_EQ(fx.getWhiteSmoke().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const BillboardParticle& p = fx.getWhiteSmoke()[i];
        EXPECT_EQ(p.colour, 0xFFD2C8C8u);
        EXPECT_EQ(p.offset, kStart);
        EXPECT_FLOAT_EQ(p.age, -0.1f * static_cast<float>(i));
        EXPECT_EQ(p.ownerData, &shooter);
    }

    float clock = 0;
    while (clock < 0.19f) {
        fx.update(list, 0.01f);
        clock += 0.01f;
        EXPECT_FALSE(fx.hasSmokeStarted());
        EXPECT_EQ(fx.getGraySmoke()[0].age, 0);
    }
    fx.update(list, 0.02f);
    EXPECT_TRUE(fx.hasSmokeStarted());
    EXPECT_GT(fx.getGraySmoke()[0].age, 0);
    // The fire is capped at size 8 and expires with its table.
    while (!fx.isFinished() && clock < 5) {
        fx.update(list, 0.01f);
        clock += 0.01f;
        for (const BillboardParticle& p : fx.getFire()) EXPECT_LE(p.size, 8);
    }
    EXPECT_TRUE(fx.isFinished());
    // The last white puff starts 0.4 s late and lives the white table.
    EXPECT_NEAR(clock, 0.2f + 0.4f + ShotArt::kWhiteSmokeLength, 0.05f);
}

TEST(BazookaMuzzleFx, WithoutArtEverySetExpiresAtOnce) {
    ShotArt art(0, 0);
    RecordingList list;
    BazookaMuzzleFx fx(nullptr, nullptr, kStart, {0, 0, 0});
    EXPECT_TRUE(MuzzleShareResource::getInstance()->isLoaded());
    fx.update(list, 0.1f);
    EXPECT_FALSE(fx.isFinished());
    fx.update(list, 0.1f);
    // The white puffs expire once their ages reach 0.
    for (int i = 0; i < 5 && !fx.isFinished(); ++i) fx.update(list, 0.1f);
    EXPECT_TRUE(fx.isFinished());
}

TEST(BazookaMuzzleFx, TheShooterSurvivesWholeInEveryWhitePuff) {
    ShotArt art;
    // A pointer above 4 GB; the effect never follows it here.
    auto* far = reinterpret_cast<ICommandUnit*>(uintptr_t{0x7FF0'1234'5678'9AB0});
    BazookaMuzzleFx fx(far, nullptr, kStart, {1, 0, 0});
    for (const BillboardParticle& p : fx.getWhiteSmoke()) EXPECT_EQ(p.ownerData, static_cast<const void*>(far));
}

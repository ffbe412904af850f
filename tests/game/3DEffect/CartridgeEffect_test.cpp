// The ejected cartridge case over a level terrain double: a bounce in the
// first update when ejected below the ground, no vertical velocity after
// it, rest, fade and the end by 10 s, also without terrain; a pose that is
// never turned inside out, whatever the firing direction; a draw that uses
// the snapshot's pose; and on the offscreen device the generated model
// lying on a slope once it rests.
#include "EffectPacks.h"
#include "EffectScene.h"
#include "ShotArt.h"

#include "tests/support/GameDoubles.h"

#include "commonlib/field/HeightMap.h"
#include "game/3DEffect/CartridgeEffect.h"
#include "game/3DEffect/EffectRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kGround = 10;

// A shooter whose battle has a level field at kGround (160 wide round the
// origin), or none.
class Field {
public:
    Field() : map(2, 4) {
        for (int j = 0; j < map.verticesPerSide(); ++j)
            for (int i = 0; i < map.verticesPerSide(); ++i) map.vertex(i, j).y = kGround;
        game.heightMap = &map;
    }
    QZCommonLib::HeightMap map;
    FakeGameInformation game;
    FakeCommandUnit shooter{0, &game};
};

// The determinant of the rotation part: negative for a mirrored model.
float determinant(const D3DXMATRIX& m) {
    return m._11 * (m._22 * m._33 - m._23 * m._32) - m._12 * (m._21 * m._33 - m._23 * m._31) +
           m._13 * (m._21 * m._32 - m._22 * m._31);
}

}  // namespace

TEST(CartridgeEffect, EjectedBelowTheGroundItBouncesInItsFirstUpdate) {
    ShotArt art;
    Field field;
    RecordingList list;
    CartridgeEffect shell(&field.shooter, nullptr, {0, kGround - 2, 0}, {1, 0, 0});
    shell.update(list, 0.01f);
    EXPECT_TRUE(shell.hasBounced());
    EXPECT_FLOAT_EQ(shell.getPosition().y, kGround + 0.1f);
    EXPECT_EQ(shell.getVelocity().y, 0);
}

TEST(CartridgeEffect, FallsBouncesHopsRestsOnTheGroundFadesAndEndsWithinTenSeconds) {
    ShotArt art;
    RecordingList list;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        seedEffectRandom(seed);
        Field field;
        CartridgeEffect shell(&field.shooter, nullptr, {0, kGround + 3, 0}, {0, 0.2f, 1});
        // Sideways out of the gun, 3 to 5 a second, level.
        const float speed = D3DXVec3Length(&shell.getVelocity());
        EXPECT_GE(speed, 3 - 1e-5f);
        EXPECT_LE(speed, 5 + 1e-5f);
        EXPECT_NEAR(shell.getVelocity().z, 0, 1e-5f);
        bool rested = false;
        float lastAlpha = 1;
        while (!shell.isFinished()) {
            shell.update(list, 0.01f);
            if (shell.hasBounced()) {
                EXPECT_EQ(shell.getVelocity().y, 0);
            }
            if (shell.isResting()) {
                rested = true;
                EXPECT_FLOAT_EQ(shell.getPosition().y, kGround);
                EXPECT_EQ(shell.getVelocity(), D3DXVECTOR3(0, 0, 0));
                EXPECT_LT(shell.getAlpha(), lastAlpha);
                lastAlpha = shell.getAlpha();
            } else {
                EXPECT_EQ(shell.getAlpha(), 1);
            }
            ASSERT_LE(shell.getTime(), 10.01f);
        }
        EXPECT_TRUE(rested);
    }
}

TEST(CartridgeEffect, WithNoTerrainUnderItItEndsAtTenSeconds) {
    ShotArt art;
    RecordingList list;
    FakeGameInformation noMap;
    FakeCommandUnit mapless(0, &noMap);
    for (ICommandUnit* shooter : {static_cast<ICommandUnit*>(nullptr), static_cast<ICommandUnit*>(&mapless)}) {
        CartridgeEffect shell(shooter, nullptr, {0, 5, 0}, {1, 0, 0});
        int updates = 0;
        while (!shell.isFinished() && updates < 2000) {
            shell.update(list, 0.01f);
            ++updates;
            if (!shell.isFinished()) {
                EXPECT_LT(shell.getTime(), 10);
            }
        }
        EXPECT_FALSE(shell.hasBounced());
        // The flight before a bounce runs at double speed.
        EXPECT_NEAR(shell.getTime(), 10, 0.03f);
        EXPECT_NEAR(updates, 500, 1);
    }
}

TEST(CartridgeEffect, ThePoseIsFiniteAndNeverMirroredForAnyFiringDirection) {
    ShotArt art;
    const D3DXVECTOR3 directions[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {1, 1, 1}, {0.001f, 0, 1}};
    for (const D3DXVECTOR3& d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        CartridgeEffect shell(nullptr, nullptr, {1, 2, 3}, d);
        EXPECT_TRUE(std::isfinite(shell.getYawAngle()));
        shell.onSnapshot();
        const D3DXMATRIX m = shell.drawnMatrix();
        for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite((&m._11)[i]));
        EXPECT_NEAR(determinant(m), 1, 1e-4f);
        EXPECT_EQ(D3DXVECTOR3(m._41, m._42, m._43), D3DXVECTOR3(1, 2, 3));
    }
    // Along +z the alignment axis is null: the alignment turns nothing, and
    // the pose is the spin alone.
    CartridgeEffect shell(nullptr, nullptr, {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(shell.getTumbleAxis(), D3DXVECTOR3(0, 0, 0));
    shell.onSnapshot();
    D3DXMATRIX spin;
    const D3DXVECTOR3 axis(1, 1, 0);
    D3DXMatrixRotationAxis(&spin, &axis, 0);
    const D3DXMATRIX m = shell.drawnMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR((&m._11)[i], (&spin._11)[i], 1e-6f) << i;
}

TEST(CartridgeEffect, TheDrawUsesThePoseOfTheLastSnapshot) {
    ShotArt art;
    RecordingList list;
    CartridgeEffect shell(nullptr, nullptr, {0, 5, 0}, {1, 0, 0});
    shell.onSnapshot();
    const D3DXMATRIX before = shell.drawnMatrix();
    shell.update(list, 0.1f);
    EXPECT_EQ(shell.drawnMatrix(), before);
    shell.onSnapshot();
    EXPECT_NE(shell.drawnMatrix(), before);
    EXPECT_FLOAT_EQ(shell.drawnMatrix()._42, shell.getPosition().y);
}

namespace {

class CartridgeDraw : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        packs = std::make_unique<MountedPacks>(MountedPacks::generatedArt());
        HitArt::store().loadAll();
    }
    void TearDown() override {
        HitArt::store().releaseAll();
        packs.reset();
        EffectScene::TearDown();
    }
    std::unique_ptr<MountedPacks> packs;
};

}  // namespace

TEST_F(CartridgeDraw, AtRestTheModelLiesOnTheSlope) {
    ASSERT_NE(HitArt::store().cartridgeModel, nullptr);
    // A slope rising one in two along x, seen from its own plane: the
    // surface is the screen line through the points of the plane below.
    Field field;
    for (int j = 0; j < field.map.verticesPerSide(); ++j)
        for (int i = 0; i < field.map.verticesPerSide(); ++i) {
            D3DXVECTOR3& v = field.map.vertex(i, j);
            v.y = 0.5f * v.x;
        }
    field.map.computeNormals();
    seedEffectRandom(5);
    RecordingList list;
    CartridgeEffect shell(&field.shooter, nullptr, {0, 2, 0}, {0, 0, 1});
    while (!shell.isResting() && shell.getTime() < 5) shell.update(list, 0.01f);
    ASSERT_TRUE(shell.isResting());
    const D3DXVECTOR3 rest = shell.getPosition();
    EXPECT_NEAR(rest.y, 0.5f * rest.x, 1e-3f);
    lookAt(rest + D3DXVECTOR3(0, 0, -6), rest, {0, 1, 0});
    shell.onSnapshot();
    clear(0xFF000000);
    shell.drawTranslucent();
    const std::vector<D3DCOLOR> image = pixels();
    const D3DXVECTOR2 a = project(rest + D3DXVECTOR3(-1, -0.5f, 0)), b = project(rest + D3DXVECTOR3(1, 0.5f, 0));
    const D3DXVECTOR2 span = b - a;
    const D3DXVECTOR2 along = span / D3DXVec2Length(&span);
    // Signed distance below the surface line, in pixels.
    auto below = [&](int x, int y) { return (static_cast<float>(x) - a.x) * -along.y + (static_cast<float>(y) - a.y) * along.x; };
    int lit = 0;
    float nearest = 1e9f;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!EffectScene::lit(at(image, x, y))) continue;
            ++lit;
            nearest = std::min(nearest, std::abs(below(x, y)));
        }
    EXPECT_GT(lit, 200);
    EXPECT_LE(nearest, 2);
}

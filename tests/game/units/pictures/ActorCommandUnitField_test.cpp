// A scripted actor on the sample field under a fixed camera, drawn by the
// scene renderer through its object and shadow faces: it walks (its legs
// change between frames), jumps with its thruster flames burning, hovers,
// and throws a grenade that is drawn along its arc. The frames are written
// as actor_on_field.png in the test's working folder.
#include "tests/support/GameDoubles.h"
#include "tests/game/units/pictures/UnitPictureFixture.h"

#include <commonlib/models/TimeKeeper.h>
#include <game/3DEffect/WaterRing.h>
#include <game/units/ActorCommandUnit.h>
#include <game/units/GrenadeObject.h>
#include <game/units/VantorObject3D.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using sceneviewer::CameraPose;
using sceneviewer::SceneViewer;

namespace {

constexpr float kDt = 1.0f / 50;
constexpr int kColumns = 4;
constexpr int kTileWidth = SceneViewer::kWidth / 2, kTileHeight = SceneViewer::kHeight / 2;

class ActorCommandUnitField : public UnitPictureFixture {
protected:
    void SetUp() override {
        UnitPictureFixture::SetUp();
        if (HasFatalFailure()) return;
        game.heightMap = &viewer->terrain();
        game.objects = &objects;
    }
    void releaseUnits() override {
        actor.reset();
        WaterRingManager::releaseSharedArt();
    }

    float ground(float x, float z) const { return viewer->terrain().getHeight(D3DXVECTOR3(x, 0, z)); }
    // The level land nearest the origin with room to walk 120 toward -z.
    D3DXVECTOR3 levelPlace() const {
        for (float r = 0; r < 700; r += 10)
            for (float a = 0; a < 6.28f; a += 0.2f) {
                const float x = r * std::cos(a), z = r * std::sin(a);
                bool level = ground(x, z) > 2;
                for (float d = 0; level && d <= 140; d += 10) level = std::fabs(ground(x, z - d) - ground(x, z)) < 3;
                if (level) return {x, ground(x, z), z};
            }
        ADD_FAILURE() << "no level land on the sample field";
        return {0, 0, 0};
    }
    // One frame as the scenario runs it: the motion clock, the actor's
    // machines, the list's update; then the renderer's snapshot and draw.
    // Without draw only the snapshot is taken (the software renderer is slow).
    std::vector<D3DCOLOR> frame(bool draw = true) {
        QZCommonLib::TimeKeeper::getInstance()->advance(static_cast<int32_t>(kDt * 5000));
        actor->updateCameraWork(kDt);
        objects.update(kDt);
        if (draw) return viewer->frame(pose, 0, kDt);
        objects.flush();
        return {};
    }
    void frameUntil(const std::function<bool()>& done, int n = 500) {
        for (int i = 0; i < n && !done(); ++i) frame(false);
        EXPECT_TRUE(done());
    }
    void copyTile(const std::vector<D3DCOLOR>& pixels, int column, int row) {
        for (int y = 0; y < kTileHeight; ++y)
            for (int x = 0; x < kTileWidth; ++x)
                sheet[(static_cast<size_t>(row) * kTileHeight + y) * kTileWidth * kColumns + column * kTileWidth + x] =
                    pixels[static_cast<size_t>(y * 2) * SceneViewer::kWidth + x * 2];
    }
    // Bright, white-blue pixels within half of where the point projects: the
    // thruster flames' core and glow.
    int flamePixels(const std::vector<D3DCOLOR>& pixels, const D3DXVECTOR3& point, int half) const {
        int x = 0, y = 0, count = 0;
        if (!viewer->project(point, &x, &y)) return 0;
        for (int py = std::max(y - half, 0); py < std::min(y + half, SceneViewer::kHeight); ++py)
            for (int px = std::max(x - half, 0); px < std::min(x + half, SceneViewer::kWidth); ++px) {
                const D3DCOLOR c = pixels[static_cast<size_t>(py) * SceneViewer::kWidth + px];
                const int r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
                count += b > 200 && g > 170 && r > 120;
            }
        return count;
    }

    FakeGameInformation game;
    std::unique_ptr<ActorCommandUnit> actor;
    CameraPose pose;
    std::vector<D3DCOLOR> sheet = std::vector<D3DCOLOR>(static_cast<size_t>(kTileWidth) * kTileHeight * kColumns * 2, 0xFF202020);
};

}  // namespace

TEST_F(ActorCommandUnitField, AnActorWalksJumpsHoversAndThrowsAGrenadeAcrossAFixedView) {
    const D3DXVECTOR3 start = levelPlace();
    pose = {"actor", start + D3DXVECTOR3(200, 60, -110), start + D3DXVECTOR3(0, 20, -110)};
    const std::vector<D3DCOLOR> empty = viewer->frame(pose, 0, 0.f);
    const VantorSpec& spec = specs[0];
    actor = std::make_unique<ActorCommandUnit>(&cache, &game, spec,
                                               DropPoint{50, start.x, start.y, start.z, 0, 0, false}, 0);
    actor->setModel(new VantorObject3D(spec, cache));
    actor->selectWeapon(0);
    actor->setObjectList(&objects);
    objects.add(&actor->getObjectFace());
    casters.insert(&actor->getShadowFace());

    // The walk: two frames of the loop a quarter stride apart show other legs.
    actor->moveTo(start.x, 0, start.z - 120, 1, true);
    frameUntil([&] { return actor->channelMotion(0) == actor->motions().at(UnitMotionSet::kWalk); });
    for (int i = 0; i < 10; ++i) frame(false);
    const D3DXVECTOR3 firstAt = actor->drawnPosition;
    const int32_t firstLegs = actor->frame(nullptr);
    const std::vector<D3DCOLOR> first = frame();
    for (int i = 0; i < 4; ++i) frame(false);
    const std::vector<D3DCOLOR> second = frame();
    EXPECT_NE(actor->frame(nullptr), firstLegs);
    EXPECT_GT(changedAround(first, empty, firstAt + D3DXVECTOR3(0, 9, 0), 40), 400);
    // The legs below the hips, where the body's advance alone changes little.
    EXPECT_GT(changedAround(second, first, actor->drawnPosition + D3DXVECTOR3(0, 3, 0), 10), 20);
    copyTile(first, 0, 0);
    copyTile(second, 1, 0);
    frameUntil([&] { return actor->moveState() == ActorCommandUnit::kStanding; });
    for (int i = 0; i < 40; ++i) frame(false);  // the stop motion ends

    // The jump: the flames burn at take-off and in the air, and not once landed.
    const std::vector<D3DCOLOR> standing = frame();
    const int flameFree = flamePixels(standing, actor->drawnPosition + D3DXVECTOR3(0, 5, 0), 30);
    actor->jump(60);
    frameUntil([&] { return actor->jumpState() == 2; });
    for (int i = 0; i < 25; ++i) frame(false);
    const std::vector<D3DCOLOR> air = frame();
    EXPECT_GT(actor->drawnPosition.y, ground(actor->position.x, actor->position.z) + 15);
    EXPECT_GT(actor->thrusterFlame().nozzleCount(), 0);
    EXPECT_GT(actor->thrusterFlame().length(CVernierFx::kCore), 1);
    EXPECT_GT(flamePixels(air, actor->drawnPosition + D3DXVECTOR3(0, 5, 0), 30), flameFree + 20);
    EXPECT_GT(changedAround(air, empty, actor->drawnPosition + D3DXVECTOR3(0, 9, 0), 40), 400);
    copyTile(air, 2, 0);
    frameUntil([&] { return actor->jumpState() == 0; });
    EXPECT_NEAR(actor->position.y, ground(actor->position.x, actor->position.z), 1e-3f);

    // The hover: up under a thrust, drawn above the ground.
    actor->hover(0, 30, 0);
    frameUntil([&] { return actor->hoverState() == ActorCommandUnit::kHoverFlying; });
    for (int i = 0; i < 60; ++i) frame(false);
    const std::vector<D3DCOLOR> hovering = frame();
    EXPECT_GT(actor->drawnPosition.y, ground(actor->position.x, actor->position.z) + 10);
    EXPECT_GT(changedAround(hovering, empty, actor->drawnPosition + D3DXVECTOR3(0, 9, 0), 40), 400);
    copyTile(hovering, 3, 0);
    actor->hover(0, -60, 0);
    frameUntil([&] { return actor->hoverState() == 0; });

    // The grenade, thrown 100 ahead in 1.6 s, drawn along its arc: it is
    // released 12 above the actor and updated in the frame that throws it.
    ASSERT_NE(cache.get("Resource/Bullet/grenade01.gdt"), nullptr);
    const D3DXVECTOR3 to(actor->position.x, ground(actor->position.x, actor->position.z - 100), actor->position.z - 100);
    constexpr float kFlight = 1.6f;
    actor->throwGrenade("Resource/Bullet/grenade01.gdt", to.x, to.y, to.z, kFlight);
    const int before = objects.count();
    frameUntil([&] { return actor->grenadeState() == 2; });
    EXPECT_EQ(objects.count(), before + 1);
    const D3DXVECTOR3 from = actor->position + D3DXVECTOR3(0, 12, 0);
    int drawn = 0, column = 0;
    int looked = 0;
    for (int k = 1; k < 70; ++k) {
        // Every third frame from 0.2 s on, away from the actor, is drawn.
        const bool look = k >= 10 && k % 3 == 0;
        const std::vector<D3DCOLOR> pixels = frame(look);
        if (!look) continue;
        ++looked;
        const float t = static_cast<float>(k + 1) * kDt, r = t / kFlight, g = GrenadeObject::kGravity;
        const D3DXVECTOR3 on(from.x + (to.x - from.x) * r,
                             from.y + t * ((to.y - from.y) + kFlight * kFlight * g / 2) / kFlight - t * t * g / 2,
                             from.z + (to.z - from.z) * r);
        if (changedAround(pixels, empty, on, 5) > 3) ++drawn;
        if (k == 24 || k == 45) copyTile(pixels, column++, 1);
    }
    EXPECT_GE(drawn, looked - 2);
    frameUntil([&] { return objects.count() == before; });
    EXPECT_TRUE(sceneviewer::writePng(dir.previous() / "actor_on_field.png", sheet, kTileWidth * kColumns, kTileHeight * 2));
}

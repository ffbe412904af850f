// The missiles and the shells in flight over the open ground of the effect
// viewer's stage, each seen from the side and head-on (from ahead, looking
// back along its flight, which runs along +z: the view looks along -z, where
// a turn about the cross product of the view and -z has no axis), written as
// shell_pictures.png; and a cannon shell's arc as a multi-exposure,
// shell_arc.png, both in the test's working folder for looking at. Each view
// checks that the bullet shows where it flies; the arc, that every exposure
// shows the shell on its falling path.
#include "EffectStage.h"

#include "tests/support/SceneFixture.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/units/CannonBullet.h"
#include "game/units/CannonBullet180mm.h"
#include "game/units/Missile2.h"
#include "game/units/UnitTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace effectviewer;

namespace {

constexpr int kWidth = sceneviewer::SceneViewer::kWidth, kHeight = sceneviewer::SceneViewer::kHeight;
constexpr int kTileWidth = kWidth / 2, kTileHeight = kHeight / 2;

bool sameColour(D3DCOLOR a, D3DCOLOR b) { return ((a ^ b) & 0x00FFFFFFu) == 0; }

// The pixels within radius of (x, y) that differ between the two frames.
int changedAround(const std::vector<D3DCOLOR>& frame, const std::vector<D3DCOLOR>& plain, int x, int y, int radius) {
    int changed = 0;
    for (int v = std::max(y - radius, 0); v <= std::min(y + radius, kHeight - 1); ++v)
        for (int u = std::max(x - radius, 0); u <= std::min(x + radius, kWidth - 1); ++u) {
            const size_t i = static_cast<size_t>(v) * kWidth + static_cast<size_t>(u);
            changed += !sameColour(frame[i], plain[i]);
        }
    return changed;
}

// A picture of tiles, each a frame at half size.
class TileSheet {
public:
    TileSheet(int columns, int rows)
        : columns_(columns), pixels_(static_cast<size_t>(columns * kTileWidth) * rows * kTileHeight, 0xFF000000) {}
    void put(int tile, const std::vector<D3DCOLOR>& frame) {
        const int left = tile % columns_ * kTileWidth, top = tile / columns_ * kTileHeight;
        for (int y = 0; y < kTileHeight; ++y)
            for (int x = 0; x < kTileWidth; ++x)
                pixels_[static_cast<size_t>(top + y) * width() + left + x] =
                    frame[static_cast<size_t>(2 * y) * kWidth + 2 * x];
    }
    bool write(const std::filesystem::path& file) const {
        return sceneviewer::writePng(file, pixels_, width(), static_cast<int>(pixels_.size()) / width());
    }

private:
    int width() const { return columns_ * kTileWidth; }
    int columns_;
    std::vector<D3DCOLOR> pixels_;
};

const WeaponSpec& weapon() {
    static const WeaponSpec w = [] {
        WeaponSpec spec{};
        spec.power = 100;
        spec.maxRange = 1000;
        return spec;
    }();
    return w;
}

struct Kind {
    const char* name;
    float speed;
    float age;  // logic seconds in flight when it is seen: a missile in its cruise, the shell's flash
    std::function<AbstractBullet*(const D3DXVECTOR3& from, const D3DXVECTOR3& velocity)> make;
};

const Kind kKinds[] = {
    {"missile", 600, 0.7f,
     [](const D3DXVECTOR3& from, const D3DXVECTOR3& v) {
         return new Missile2(nullptr, weapon(), from, v, nullptr, false);
     }},
    {"straight-missile", 600, 0.7f,
     [](const D3DXVECTOR3& from, const D3DXVECTOR3& v) {
         return new StraightMissile(nullptr, weapon(), from, v, nullptr);
     }},
    {"cannon", 600, 0.1f,
     [](const D3DXVECTOR3& from, const D3DXVECTOR3& v) {
         return new CannonBullet(nullptr, weapon(), from, v, nullptr);
     }},
    {"cannon-180mm", 300, 0.2f,
     [](const D3DXVECTOR3& from, const D3DXVECTOR3& v) {
         return new CannonBullet180mm(nullptr, weapon(), from, v, nullptr);
     }},
};

class ShellPictures : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (HasFatalFailure()) return;
        seedEffectRandom(4);
        stage = std::make_unique<EffectStage>(false);
        place = findPlace(stage->places(), "open");
    }
    void TearDown() override {
        stage.reset();
        SceneFixture::TearDown();
    }

    // Fired from start along velocity, with no shooter (no unit or ground
    // test: it flies on); the bullet while it is in the list.
    AbstractBullet* fire(const Kind& kind, const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) {
        AbstractBullet* bullet = nullptr;
        stage->spawn([&](const SpawnSite& site) {
            bullet = kind.make(start, velocity);
            bullet->setSideMode(4);
            site.list.add(bullet);
        }, *place);
        return bullet;
    }
    void tickFor(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) stage->tick(0.01f);
    }
    // The frame from the pose, and the same without the effects (drawn last).
    void frameAndPlain(const sceneviewer::CameraPose& pose, std::vector<D3DCOLOR>* frame,
                       std::vector<D3DCOLOR>* plain) {
        stage->frame(pose, 0, 0, frame);
        stage->frame(pose, 0, 0, frame);
        stage->removeEffects();
        stage->frame(pose, 0, 0, plain);
    }

    std::unique_ptr<EffectStage> stage;
    const Place* place = nullptr;
};

TEST_F(ShellPictures, EachKindShowsInFlightFromTheSideAndHeadOn) {
    ASSERT_EQ(place->direction, D3DXVECTOR3(0, 0, 1));
    TileSheet sheet(2, 4);
    int tile = 0;
    for (const Kind& kind : kKinds) {
        for (bool headOn : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (headOn ? " head-on" : " from the side"));
            const D3DXVECTOR3 start = place->point + D3DXVECTOR3(0, 30, -60);
            AbstractBullet* bullet = fire(kind, start, place->direction * kind.speed);
            tickFor(kind.age);
            ASSERT_FALSE(bullet->isFinished());
            const D3DXVECTOR3 at = bullet->getPosition();
            const sceneviewer::CameraPose pose{
                "shot", at + (headOn ? place->direction * 40.f : D3DXVECTOR3(40, 0, 0)), at};
            std::vector<D3DCOLOR> frame, plain;
            frameAndPlain(pose, &frame, &plain);
            sheet.put(tile++, frame);
            int x = 0, y = 0;
            ASSERT_TRUE(stage->project(at, &x, &y));
            EXPECT_GT(changedAround(frame, plain, x, y, 4), 40) << "at (" << x << ", " << y << ")";
        }
    }
    EXPECT_TRUE(sheet.write(dir.previous() / "shell_pictures.png"));
}

TEST_F(ShellPictures, ACannonShellsArcAsAMultiExposure) {
    const Kind& cannon = kKinds[2];
    // Eastward, up at 15 degrees across the view, seen from the south over
    // the open ground.
    const D3DXVECTOR3 start = place->point + D3DXVECTOR3(-250, 10, 0);
    const D3DXVECTOR3 velocity = D3DXVECTOR3(0.9659258f, 0.25881904f, 0) * cannon.speed;
    const sceneviewer::CameraPose pose{"arc", place->point + D3DXVECTOR3(-110, 100, -250),
                                       place->point + D3DXVECTOR3(-110, 25, 0)};
    std::vector<D3DCOLOR> exposure;
    std::vector<D3DXVECTOR3> path;
    for (int shot = 1; shot <= 6; ++shot) {
        SCOPED_TRACE(shot);
        AbstractBullet* bullet = fire(cannon, start, velocity);
        tickFor(0.08f * static_cast<float>(shot));
        ASSERT_FALSE(bullet->isFinished());
        path.push_back(bullet->getPosition());
        std::vector<D3DCOLOR> frame, plain;
        frameAndPlain(pose, &frame, &plain);
        if (exposure.empty()) exposure = plain;
        for (size_t i = 0; i < frame.size(); ++i)
            if (!sameColour(frame[i], plain[i])) exposure[i] = frame[i];
        int x = 0, y = 0;
        ASSERT_TRUE(stage->project(path.back(), &x, &y));
        EXPECT_GT(changedAround(frame, plain, x, y, 3), 4) << "at (" << x << ", " << y << ")";
    }
    // It rises, tops out at 0.32 s and falls: 490 a second squared against
    // 155 up.
    EXPECT_GT(path[2].y, path[0].y);
    EXPECT_LT(path[5].y, path[3].y);
    EXPECT_TRUE(sceneviewer::writePng(dir.previous() / "shell_arc.png", exposure, kWidth, kHeight));
}

}  // namespace

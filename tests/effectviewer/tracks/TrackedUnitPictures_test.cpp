// The tracked sample unit on the effect viewer's stage: on level ground,
// astride the sharpest ridge and across the steepest slope the sample field
// has where nothing stands, each seen from the side and from three quarters,
// written as tracked_unit_sheet.png in the test's working folder for looking
// at. Each shot checks that the unit shows, that every road wheel reaches
// down to the ground and that the belt wraps the road wheels; driven on,
// the unit's links and wheels turn and its tracks stay on the ground.
#include "EffectStage.h"

#include "tests/support/PosedUnit.h"
#include "tests/support/SampleUnitRecords.h"
#include "tests/support/SceneFixture.h"

#include "commonlib/field/HeightMap.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/units/Crawler.h"
#include "game/units/ModelNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace effectviewer;
using QZCommonLib::HeightMap;

namespace {

constexpr int kTileWidth = 384, kTileHeight = 288;
// The sample gear: a road wheel reaches 0.9 from its centre to the ground,
// and the belt's middle runs 0.72 below the centre (less the grouser and
// half a plate).
constexpr float kReach = 0.9f, kBeltBelowCentre = 0.72f;
const D3DXVECTOR3 kDown(0, -1, 0);
// How near a wheel's lowest point comes to the ground, and the belt's
// middle to where it should be under a wheel: a sixth of the reach.
constexpr float kTolerance = 0.15f;

// A spot for the unit, facing -z turned by heading.
struct Spot {
    const char* name;
    D3DXVECTOR3 foot;
    float heading;
};

// The point of a grid over the field, away from the river, the town and
// every map object, that scores least.
D3DXVECTOR3 bestPoint(const HeightMap& terrain, const std::function<float(float, float)>& score) {
    D3DXVECTOR3 best(0, 0, 0);
    float lowest = 1e9f;
    for (float x = -1100; x <= 400; x += 10)
        for (float z = -300; z <= 1100; z += 10) {
            const D3DXVECTOR3 at(x, 0, z);
            if (terrain.getHeight(at) < 3) continue;
            QZCommonLib::GridAddress address;
            terrain.toGridAddress(&address, at);
            bool clear = true;
            for (int dx = -2; dx <= 2 && clear; ++dx)
                for (int dz = -2; dz <= 2 && clear; ++dz) {
                    const D3DXVECTOR3 near(x + 20.f * static_cast<float>(dx), 0, z + 20.f * static_cast<float>(dz));
                    QZCommonLib::GridAddress cell;
                    terrain.toGridAddress(&cell, near);
                    const HeightMap::Sector* sector = terrain.getBlockOf(cell);
                    clear = sector != nullptr && sector->objects().empty();
                }
            const float s = clear ? score(x, z) : 1e9f;
            if (s < lowest) {
                lowest = s;
                best = D3DXVECTOR3(x, terrain.getHeight(at), z);
            }
        }
    return best;
}

class TrackedUnitPictures : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (HasFatalFailure()) return;
        seedEffectRandom(5);
        stage = std::make_unique<EffectStage>(false);
    }
    void TearDown() override {
        if (stage) stage->removeEffects();
        unit.reset();
        cache.clear();
        stage.reset();
        SceneFixture::TearDown();
    }

    HeightMap& terrain() { return stage->scene().terrain(); }
    float height(float x, float z) { return terrain().getHeight(D3DXVECTOR3(x, 0, z)); }

    // Level ground, the sharpest ridge across the unit's length and the
    // steepest slope along it (climbing it, the unit facing -z).
    std::vector<Spot> spots() {
        const float half = 3;  // between the second and the second-to-last road wheels
        auto bend = [&](float x, float z) { return height(x, z - half) + height(x, z + half) - 2 * height(x, z); };
        auto tilt = [&](float x, float z) {
            return std::fabs(height(x, z - half) - height(x, z + half)) + std::fabs(height(x - half, z) - height(x + half, z));
        };
        return {{"level", bestPoint(terrain(), [&](float x, float z) { return tilt(x, z) + std::fabs(bend(x, z)); }), 0},
                {"ridge", bestPoint(terrain(), bend), 0},
                {"slope", bestPoint(terrain(), [&](float x, float z) { return height(x, z + half) - height(x, z - half); }), 0}};
    }

    // The tracked kind at the spot, on the stage and following its ground.
    void place(const Spot& spot) {
        stage->removeEffects();
        size_t kind = 0;
        while (!resgen::sampleUnits()[kind].tracked) ++kind;
        unit = std::make_unique<PosedUnit>(specs[kind], cache, spot.foot, spot.heading);
        unit->unit.drawnPosition = spot.foot;
        unit->unit.drawnHeading = spot.heading;
        unit->model().setOwnerUnit(&unit->unit);
        unit->model().setHeightMap(&terrain());
        ASSERT_NE(unit->model().getCrawler(), nullptr);
        stage->onUpdateThread([&] { stage->objects().add(unit.get()); });
        stage->tick(0.01f);
    }

    // Side: from the unit's right; three quarters: from its front left,
    // above. Either stays 3 over the ground under it.
    sceneviewer::CameraPose camera(const Spot& spot, bool side) {
        const float c = std::cos(spot.heading), s = std::sin(spot.heading);
        auto turned = [&](float x, float y, float z) { return D3DXVECTOR3(x * c + z * s, y, -x * s + z * c); };
        const D3DXVECTOR3 target = spot.foot + D3DXVECTOR3(0, 3, 0);
        D3DXVECTOR3 eye = target + (side ? turned(-22, 2, 0) : turned(15, 9, -17));
        eye.y = std::max(eye.y, height(eye.x, eye.z) + 3);
        return {side ? "side" : "three quarters", eye, target};
    }

    // The hull's place in the world as the last draw placed it.
    D3DXMATRIX hullWorld() const {
        const Crawler& crawler = *unit->model().getCrawler();
        return crawler.placement() * unit->world();
    }
    static D3DXVECTOR3 placed(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
        D3DXVECTOR3 out;
        D3DXVec3TransformCoord(&out, &p, &m);
        return out;
    }

    // The lowest point of each road wheel against the ground, and the belt's
    // middle under it: the worst misses of either, over both sides.
    void expectTheTracksHugTheGround(const char* where) {
        VantorObject3D& model = unit->model();
        Crawler& crawler = *model.getCrawler();
        const D3DXMATRIX hull = hullWorld();
        float worstGround = 0, worstBelt = 0;
        for (int s = 0; s < 2; ++s) {
            const CrawlerSide& side = crawler.side(s);
            for (size_t k = 0; k < side.roadWheels.size(); ++k) {
                char name[32];
                std::snprintf(name, sizeof name, "tenrin_%02zu_%c", k, s == 0 ? 'r' : 'l');
                D3DXMATRIX posed;
                posedNodeMatrix(&posed, findModelNode(modelRoot(model.getBodyModel()), name), &model);
                const D3DXVECTOR3 centre = placed(D3DXVECTOR3(posed._41, posed._42, posed._43), hull);
                // Its lowest point, down the tilted hull.
                D3DXVECTOR3 down;
                D3DXVec3TransformNormal(&down, &kDown, &hull);
                const D3DXVECTOR3 lowest = centre + down * kReach;
                worstGround = std::max(worstGround, std::fabs(lowest.y - height(lowest.x, lowest.z)));
                float nearest = 1e9f;
                for (const CrawlerLink& link : side.links) {
                    if (link.position.x == 0) continue;
                    const D3DXVECTOR3 off = placed(link.position, hull) - centre;
                    nearest = std::min(nearest, D3DXVec3Length(&off));
                }
                worstBelt = std::max(worstBelt, std::fabs(nearest - kBeltBelowCentre));
            }
        }
        EXPECT_LT(worstGround, kTolerance) << where << ": a road wheel misses the ground";
        // The nearest link may lie half a link along the belt from the
        // wheel's lowest point.
        EXPECT_LT(worstBelt, kTolerance + 0.06f) << where << ": the belt misses a road wheel";
    }

    std::unique_ptr<EffectStage> stage;
    QZCommonLib::OndemandSceneCache cache;
    const SampleUnitRecords specs;
    std::unique_ptr<PosedUnit> unit;
};

int difference(D3DCOLOR a, D3DCOLOR b) {
    auto channel = [&](int shift) { return std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)); };
    return channel(16) + channel(8) + channel(0);
}

}  // namespace

TEST_F(TrackedUnitPictures, OnLevelGroundAstrideARidgeAndOnASlope) {
    const std::vector<Spot> all = spots();
    std::vector<D3DCOLOR> sheet(static_cast<size_t>(2 * kTileWidth) * all.size() * kTileHeight, 0xFF202020);
    for (size_t row = 0; row < all.size(); ++row) {
        const Spot& spot = all[row];
        SCOPED_TRACE(std::string(spot.name) + " at " + std::to_string(spot.foot.x) + ", " + std::to_string(spot.foot.z));
        for (int column = 0; column < 2; ++column) {
            const sceneviewer::CameraPose pose = camera(spot, column == 0);
            stage->removeEffects();
            std::vector<D3DCOLOR> empty, pixels;
            stage->frame(pose, 0.f, 0, &empty);
            place(spot);
            // The first draw finds the ground and swings the axles; the belt
            // follows the wheels from the next.
            for (int frame = 0; frame < 3; ++frame) stage->frame(pose, 0.f, 0, &pixels);
            int cx = 0, cy = 0;
            ASSERT_TRUE(stage->project(spot.foot + D3DXVECTOR3(0, 2, 0), &cx, &cy));
            const int left = std::clamp(cx - kTileWidth / 2, 0, sceneviewer::SceneViewer::kWidth - kTileWidth);
            const int top = std::clamp(cy - kTileHeight / 2, 0, sceneviewer::SceneViewer::kHeight - kTileHeight);
            int changed = 0;
            for (int y = 0; y < kTileHeight; ++y)
                for (int x = 0; x < kTileWidth; ++x) {
                    const size_t at = static_cast<size_t>(top + y) * sceneviewer::SceneViewer::kWidth + left + x;
                    changed += difference(pixels[at], empty[at]) > 24;
                    sheet[(row * kTileHeight + y) * 2 * kTileWidth + column * kTileWidth + x] = pixels[at];
                }
            EXPECT_GT(changed, kTileWidth * kTileHeight / 20) << pose.name << ": the unit shows";
            expectTheTracksHugTheGround(pose.name.c_str());
        }
    }
    EXPECT_TRUE(sceneviewer::writePng(dir.previous() / "tracked_unit_sheet.png", sheet, 2 * kTileWidth,
                                      static_cast<int>(all.size()) * kTileHeight));
}

TEST_F(TrackedUnitPictures, DrivingOnTurnsTheTracksAndKeepsThemOnTheGround) {
    const Spot level = spots().front();
    place(level);
    // Forward is -z at heading 0: a third of a unit a frame.
    std::vector<D3DCOLOR> pixels;
    const sceneviewer::CameraPose pose = camera(level, true);
    stage->frame(pose, 0.f, 0, &pixels);
    const CrawlerSide& right = unit->model().getCrawler()->side(0);
    const float phase = right.phase, spin = right.spinAngle;
    for (int frame = 1; frame <= 12; ++frame) {
        D3DXVECTOR3 at = level.foot - D3DXVECTOR3(0, 0, 0.33f * static_cast<float>(frame));
        at.y = height(at.x, at.z);
        unit->unit.drawnPosition = at;
        stage->frame(pose, 0.f, 0, &pixels);
    }
    // (A frame draws the unit more than once, in its passes: the later
    // draws of a frame find it where the first left it, and still.)
    EXPECT_NE(right.phase, phase);
    EXPECT_NE(right.spinAngle, spin);
    expectTheTracksHugTheGround("driven");
}

#include "Playback.h"

#include "commonlib/sound/SoundEffect.h"
#include "game/units/ICommandUnit.h"

#include <memory>

namespace effectviewer {

namespace {

constexpr float kOrbitRate = 0.3f;  // radians per logic second
constexpr float kMarks[] = {0.1f, 0.3f, 0.6f};
constexpr float kMapWidth = 400.f;  // world units across the 2D map's view
constexpr int kFramesToLeave = 2;

}  // namespace

sceneviewer::CameraPose playCamera(const Place& place, const PlaySettings& settings, float seconds) {
    if (settings.camera == PlaySettings::kOrbit) return orbitCamera(place, kOrbitRate * seconds);
    return placeCamera(place, settings.camera == PlaySettings::kFollow ? 1 : settings.camera);
}

FollowCamera::FollowCamera(EffectStage& stage) : stage_(stage), camera_(&stage.game()) {
    camera_.setPerspective(70, 4.0f / 3, 0.5f, 1000);
    camera_.setUnit(&stage.shooter());
    // The units' drawn places as the next frame will have them; then a
    // second and a half as if the battle had been running, so that the
    // camera work has flown in from its start above the field.
    stage.objects().flush();
    for (int frame = 0; frame < 90; ++frame) next(1.0f / 60);
}

sceneviewer::CameraPose FollowCamera::next(float dt) {
    sinceCycle_ += dt;
    if (sinceCycle_ >= kCyclePeriod) {
        sinceCycle_ = 0;
        camera_.switchUnit(camera_.getUnit(), false);  // the camera button
    }
    camera_.update(dt);
    QZCommonLib::SoundEffect::setListener(&camera_);
    for (ICommandUnit* unit : stage_.game().getAllUnits()) unit->updateCameraWork(dt);
    camera_.updateView();
    return {"follow", camera_.getEye(), camera_.getTarget()};
}

void playFrame(EffectStage& stage, const Spawner& spawner, const Place& place, const PlaySettings& settings,
               const sceneviewer::CameraPose& pose, std::vector<D3DCOLOR>* pixels) {
    if (spawner.onMap)
        stage.mapFrame(place.point, kMapWidth, pixels);
    else
        stage.frame(pose, settings.environmentSeconds, settings.shadowMode, pixels);
}

PlayResult play(EffectStage& stage, const Spawner& spawner, const Place& place, const PlaySettings& settings,
                const FrameSink& sink) {
    PlayResult result;
    const float deadline = spawner.lifetime() + settings.margin;
    stage.spawn(spawner, place);
    const float start = stage.logicTime();
    bool stopped = spawner.stopAfter <= 0;
    int framesPastDeadline = 0;
    std::unique_ptr<FollowCamera> follow;
    if (settings.camera == PlaySettings::kFollow) follow = std::make_unique<FollowCamera>(stage);
    std::vector<D3DCOLOR> pixels;
    for (;;) {
        if (!stage.threaded())
            for (int i = 0; i < settings.ticksPerFrame; ++i) stage.tick(settings.tick);
        const float previous = result.logicSeconds;
        result.logicSeconds = stage.logicTime() - start;
        if (!stopped && result.logicSeconds >= spawner.stopAfter) {
            stage.stopEffects();
            stopped = true;
        }
        const bool ending = stage.effectsLive() == 0;
        if (ending) stage.dismissWalkers();
        result.lastPose = follow != nullptr ? follow->next(result.logicSeconds - previous)
                                            : playCamera(place, settings, result.logicSeconds);
        playFrame(stage, spawner, place, settings, result.lastPose, sink ? &pixels : nullptr);
        ++result.frames;
        if (sink) sink(pixels, result.logicSeconds);
        if (ending) {
            result.ended = true;
            return result;
        }
        // Past the deadline, two frames more: an effect whose end is decided
        // at a snapshot leaves the list at the flush after (with the update
        // thread, frames may fall far behind the logic time).
        if (result.logicSeconds > deadline && ++framesPastDeadline > kFramesToLeave) return result;
    }
}

void ContactSheet::offer(const std::vector<D3DCOLOR>& pixels, float seconds) {
    if (tiles_.size() < kTiles && seconds >= kMarks[tiles_.size()] * lifetime_) tiles_.push_back(pixels);
}

bool ContactSheet::write(const std::string& file) const {
    if (tiles_.size() < kTiles) return false;
    constexpr int kWidth = sceneviewer::SceneViewer::kWidth, kHeight = sceneviewer::SceneViewer::kHeight;
    constexpr int kTileWidth = kWidth / 2, kTileHeight = kHeight / 2;
    std::vector<D3DCOLOR> sheet(static_cast<size_t>(kTileWidth) * kTiles * kTileHeight);
    for (int t = 0; t < kTiles; ++t) {
        const std::vector<D3DCOLOR>& tile = tiles_[static_cast<size_t>(t)];
        if (tile.size() != static_cast<size_t>(kWidth) * kHeight) return false;
        for (int y = 0; y < kTileHeight; ++y)
            for (int x = 0; x < kTileWidth; ++x)
                sheet[static_cast<size_t>(y) * kTileWidth * kTiles + static_cast<size_t>(t) * kTileWidth + x] =
                    tile[static_cast<size_t>(2 * y) * kWidth + static_cast<size_t>(2 * x)];
    }
    return sceneviewer::writePng(file, sheet, kTileWidth * kTiles, kTileHeight);
}

}  // namespace effectviewer

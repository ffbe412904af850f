#include "Playback.h"


namespace effectviewer {

namespace {

constexpr float kOrbitRate = 0.3f;  // radians per logic second
constexpr float kMarks[] = {0.1f, 0.3f, 0.6f};

}  // namespace

sceneviewer::CameraPose playCamera(const Place& place, const PlaySettings& settings, float seconds) {
    return settings.camera < 0 ? orbitCamera(place, kOrbitRate * seconds) : placeCamera(place, settings.camera);
}

PlayResult play(EffectStage& stage, const Spawner& spawner, const Place& place, const PlaySettings& settings,
                const FrameSink& sink) {
    PlayResult result;
    const float deadline = spawner.lifetime() + settings.margin;
    stage.spawn(spawner, place);
    const float start = stage.logicTime();
    std::vector<D3DCOLOR> pixels;
    for (;;) {
        if (!stage.threaded())
            for (int i = 0; i < settings.ticksPerFrame; ++i) stage.tick(settings.tick);
        const bool ending = stage.effectsLive() == 0;
        result.logicSeconds = stage.logicTime() - start;
        result.lastPose = playCamera(place, settings, result.logicSeconds);
        stage.frame(result.lastPose, settings.environmentSeconds, settings.shadowMode, sink ? &pixels : nullptr);
        ++result.frames;
        if (sink) sink(pixels, result.logicSeconds);
        if (ending) {
            result.ended = true;
            return result;
        }
        if (result.logicSeconds > deadline) return result;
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

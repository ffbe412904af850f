// Plays one effect on the stage from its spawn until it has ended (or its
// time is up), drawing a frame every few ticks; and the contact sheet of a
// played effect.
#pragma once

#include "EffectStage.h"

#include "game/units/UnitCamera.h"

#include <d3d9.h>

#include <functional>
#include <string>
#include <vector>

namespace effectviewer {

struct PlaySettings {
    static constexpr int kOrbit = -1;   // the slow orbit round the place
    static constexpr int kFollow = -2;  // the battle's unit camera on the shooter
    float tick = 0.01f;      // fixed-step mode's dt
    int ticksPerFrame = 5;   // fixed-step mode: a frame every so many ticks
    float margin = 1.f;      // logic seconds allowed beyond the spawner's lifetime
    int camera = 1;          // placeCamera's distance; kOrbit or kFollow
    int shadowMode = 0;
    float environmentSeconds = 0.f;  // per frame: 0 holds the clouds and the water still
};

struct PlayResult {
    bool ended = false;       // the list held no effect any more before the time was up
    float logicSeconds = 0;   // from the spawn to the end (or to giving up)
    int frames = 0;
    sceneviewer::CameraPose lastPose;
};

// Called with each frame's pixels and the logic seconds since the spawn.
using FrameSink = std::function<void(const std::vector<D3DCOLOR>& pixels, float logicSeconds)>;

// The camera of a frame at logic seconds since the spawn (the follow camera
// stands at the place's medium distance here).
sceneviewer::CameraPose playCamera(const Place& place, const PlaySettings& settings, float seconds);

// A frame of the spawner's effect: the scene from the camera pose, or the 2D
// map's view round the place for an effect drawn on the map.
void playFrame(EffectStage& stage, const Spawner& spawner, const Place& place, const PlaySettings& settings,
               const sceneviewer::CameraPose& pose, std::vector<D3DCOLOR>* pixels);

// The battle screen's camera over the stage, as the battle scene drives it:
// the unit camera attached to the shooter, which has the target as its best
// target; each frame the camera's update, the camera as the listener of the
// 3D sounds, every unit's camera work, then the view. It starts 1.5 s into
// the camera work; every 3 logic seconds the camera button cycles it.
class FollowCamera {
public:
    explicit FollowCamera(EffectStage& stage);
    // The pose after dt logic seconds.
    sceneviewer::CameraPose next(float dt);

private:
    static constexpr float kCyclePeriod = 3;
    EffectStage& stage_;
    UnitCamera camera_;
    float sinceCycle_ = 0;
};

// Spawns, then ticks (fixed-step mode) or lets the update thread run, and
// draws frames until no effect is left in the list (one frame more then, so
// that its flush deletes the last; the walkers leave before it) or lifetime
// plus margin has passed and two frames more have been drawn. An effect that ends only when told to is stopped
// once the spawner's stopAfter has passed.
PlayResult play(EffectStage& stage, const Spawner& spawner, const Place& place, const PlaySettings& settings,
                const FrameSink& sink);

// Frames at 10, 30 and 60 per cent of lifetime, side by side at half size.
class ContactSheet {
public:
    explicit ContactSheet(float lifetime) : lifetime_(lifetime) {}
    // Keeps the frame when it is the first at or past the next mark.
    void offer(const std::vector<D3DCOLOR>& pixels, float seconds);
    // False when it cannot be written or a mark was never reached.
    bool write(const std::string& file) const;

private:
    static constexpr int kTiles = 3;
    float lifetime_;
    std::vector<std::vector<D3DCOLOR>> tiles_;
};

}  // namespace effectviewer

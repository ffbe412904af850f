// The sample battlefield set up as the battle has it for its effects: the
// scene viewer's field through the scene renderer (light, fog, sky, clouds,
// shadows, the flat water), an object list of the battle's capacity that the
// renderer flushes and draws, the effect art loaded before any effect exists
// and released after the last (the effect store, the muzzle share resource
// and the unit explosions' parameters, in the battle's order), and two
// stand-in units (a shooter and its target) in the list, with the walkers
// spawners ask for. The list is updated either by an update thread that
// ticks as the battle logic thread does, or, for reproducible runs, from the
// main thread in fixed steps.
//
// Needs the framework created and the files of sceneviewer::writeSceneFiles
// mounted; goes before the framework does.
#pragma once

#include "Places.h"
#include "SceneViewer.h"
#include "Spawners.h"
#include "StandInUnit.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/models/Object3D.h"

#include <d3d9.h>
#include <d3d9_layer.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace effectviewer {

class UpdateThread;

// What one frame cost: the device layer's counts, and the CPU time (of the
// thread that did it) of the last update, the frame's flush and the rest of
// its drawing.
struct FrameCost {
    platform::d3d9::DeviceCounters counters{};
    double updateMs = 0;
    double flushMs = 0;
    double drawMs = 0;
};

class EffectStage : private SpawnHooks {
public:
    static constexpr int kCapacity = 2000;  // the battle's list

    // threaded: the update thread runs from now until the stage goes.
    explicit EffectStage(bool threaded);
    ~EffectStage() override;
    EffectStage(const EffectStage&) = delete;
    EffectStage& operator=(const EffectStage&) = delete;

    bool threaded() const { return updates_ != nullptr; }
    const std::vector<Place>& places() const { return places_; }

    // On the thread that updates the list: stands the target at the place
    // and the shooter 150 back along its direction (drawn there after the
    // next flush).
    void standUnits(const Place& place);
    // standUnits, then make (a spawner's or any other) with the place's
    // site, on the thread that updates the list.
    void spawn(const std::function<void(const SpawnSite&)>& make, const Place& place);
    void spawn(const Spawner& spawner, const Place& place) { spawn(spawner.spawn, place); }
    // Runs job where the list is updated: on the update thread (returning
    // once it ran), or here in fixed-step mode.
    void onUpdateThread(const std::function<void()>& job);
    // Deletes every effect in the list at once (the units stay), on the
    // thread that updates the list, and flushes; then the walkers go.
    void removeEffects();
    // Takes the walkers out of the list and, after a flush, deletes them
    // (the battle's order: the effects, then the units). Nothing without walkers.
    void dismissWalkers();
    // Runs the stops the spawns gave (SpawnSite::whenStopped) on the thread
    // that updates the list, once each.
    void stopEffects();
    // Fixed-step mode: one tick of dt (the list, then the time keeper).
    void tick(float dt);
    // The logic seconds ticked so far.
    float logicTime() const { return logicTime_.load(); }
    void setUnitsWalking(bool walking);

    // One presented frame from pose, the environment advanced by seconds and
    // drawn with shadow mode; with pixels, the back buffer read before the
    // present.
    void frame(const sceneviewer::CameraPose& pose, float seconds, int shadowMode,
               std::vector<D3DCOLOR>* pixels = nullptr);
    // The 2D map's view: the late pass from straight above the field, with
    // an orthographic camera over width units round centre.
    void mapFrame(const D3DXVECTOR3& centre, float width, std::vector<D3DCOLOR>* pixels = nullptr);
    const FrameCost& lastFrame() const { return cost_; }

    // The effects in the list, with the walkers that still walk or leave
    // rings (the shooter, the target and resting walkers not counted).
    int effectsLive() const { return objects_.count() - kUnits - walkersResting(); }
    // Where a world point lands on the screen with the last frame's camera
    // (the scene's or the 2D map's).
    bool project(const D3DXVECTOR3& world, int* x, int* y) const;

    QZCommonLib::AutonomousObjectList& objects() { return objects_; }
    // The battle the units are in: the shooter is its player unit.
    IGameInformation& game() { return game_; }
    sceneviewer::SceneViewer& scene() { return *scene_; }
    StandInUnit& shooter() { return *shooter_; }
    StandInUnit& target() { return *target_; }

private:
    static constexpr int kUnits = 2;

    // Times the update (on its thread) and the flush.
    class TimedList : public QZCommonLib::AutonomousObjectList {
    public:
        TimedList() : AutonomousObjectList(kCapacity) {}
        void update(float dt) override;
        void flush() override;
        std::atomic<double> updateMs{0};
        double flushMs = 0;
    };

    // SpawnHooks, on the thread that updates the list.
    ICommandUnit* walker(const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, float seconds) override;
    void whenStopped(std::function<void()> stop) override { stops_.push_back(std::move(stop)); }

    void tickLogic(float dt);
    void standUnitsHere(const Place& place);
    void present(std::vector<D3DCOLOR>* pixels);
    int walkersResting() const;

    std::unique_ptr<sceneviewer::SceneViewer> scene_;
    std::vector<Place> places_;
    std::unique_ptr<QZCommonLib::Object3D> figure_;
    FakeGameInformation game_;
    std::unique_ptr<StandInUnit> shooter_, target_;
    // Made and deleted on the thread that updates the list, counted from
    // the main thread: under the lock.
    mutable std::mutex walkersLock_;
    std::vector<std::unique_ptr<StandInUnit>> walkers_;
    std::vector<std::function<void()>> stops_;  // the thread that updates the list only
    TimedList objects_;
    QZCommonLib::Draw3DEnvironment::ShadowCasterSet casters_;
    std::atomic<float> logicTime_{0};
    std::unique_ptr<UpdateThread> updates_;
    QZCommonLib::AbstractCamera mapCamera_;
    const QZCommonLib::AbstractCamera* lastCamera_ = nullptr;
    FrameCost cost_;
};

// CPU seconds the calling thread has used.
double threadCpuSeconds();

}  // namespace effectviewer

/*
 * Builds the field, two units that face each other and the list of effects, then advances and
 * draws them. While the stage runs, changes to the list go through onUpdateThread as jobs, and
 * flushing, drawing and presenting happen on the caller's thread. Each frame records its CPU cost
 * and leaves behind the camera that project reads. The constructor starts the ticking thread last,
 * and the destructor stops it before it takes anything down.
 */
#include "EffectStage.h"

#include "UpdateThread.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/models/TimeKeeper.h"
#include "game/3DEffect/MuzzleShareResource.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/UnitExplosionResource.h"
#include "tools/resgen/SampleModels.h"

#include <algorithm>
#include <ctime>

using namespace QZCommonLib;

namespace effectviewer {

// The clock counts only the calling thread's running time, so waits are left out, and two readings
// can be subtracted only when both come from the same thread.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

namespace {

// The time keeper counts 5000 units a logic second.
constexpr float kTimeUnitsPerSecond = 5000.f;
constexpr float kShooterDistance = 150.f;

template <class Work>
double cpuMilliseconds(Work work) {
    const double start = threadCpuSeconds();
    work();
    return (threadCpuSeconds() - start) * 1000.0;
}

}  // namespace

void EffectStage::TimedList::update(float dt) {
    updateMs = cpuMilliseconds([&] { AutonomousObjectList::update(dt); });
}

void EffectStage::TimedList::flush() {
    flushMs = cpuMilliseconds([&] { AutonomousObjectList::flush(); });
}

EffectStage::EffectStage(bool threaded) {
    scene_ = std::make_unique<sceneviewer::SceneViewer>(Draw3DEnvironment::Options{true, true, true});
    scene_->setBoxShown(false);
    places_ = effectviewer::places(scene_->terrain());
    // The battle's set-up order: the effect art before any effect exists,
    // then what the muzzle effects share and the unit explosions' parameters.
    PowderMagazine::getInstance()->loadAll();
    MuzzleShareResource::getInstance()->load();
    UnitExplosionResource::getInstance()->setupParams();
    figure_ = std::make_unique<Object3D>(resgen::kFigureModelName);
    game_.heightMap = &scene_->terrain();
    game_.objects = &objects_;
    shooter_ = std::make_unique<StandInUnit>(0, &game_, figure_.get());
    target_ = std::make_unique<StandInUnit>(1, &game_, figure_.get());
    for (StandInUnit* unit : {shooter_.get(), target_.get()}) game_.addUnit(unit);
    game_.playerUnits = {shooter_.get()};
    shooter_->setDeckIndex(0);
    shooter_->bestTarget = target_.get();
    shooter_->weaponType = 2;  // a gun: the unit camera follows it as a gunner
    // Puts the two units into the list, which is still empty. There is no update thread yet, so
    // the jobs run right here.
    removeEffects();
    standUnitsHere(places_.front());
    scene_->environment().setDrawTargets(&objects_, &casters_);
    // Last, because a tick touches the list and the units as soon as the thread runs.
    if (threaded) updates_ = std::make_unique<UpdateThread>([this](float dt) { tickLogic(dt); });
}

EffectStage::~EffectStage() {
    updates_.reset();
    // Every effect goes before the art it draws with, the art before the device.
    objects_.clear();
    objects_.flush();
    // The scene is declared before the list and the casters, so it outlives them and must drop its
    // pointers to both.
    scene_->environment().setDrawTargets(nullptr, nullptr);
    {
        std::lock_guard<std::mutex> guard(walkersLock_);
        walkers_.clear();
    }
    figure_.reset();
    // The reverse of the set-up.
    UnitExplosionResource::getInstance()->release();
    MuzzleShareResource::getInstance()->unload();
    PowderMagazine::getInstance()->releaseAll();
}

// Jobs may capture locals by reference, since the call returns only after the job has run.
void EffectStage::onUpdateThread(const std::function<void()>& job) {
    if (updates_ != nullptr)
        updates_->run(job);
    else
        job();
}

void EffectStage::standUnits(const Place& place) {
    onUpdateThread([&] { standUnitsHere(place); });
}

// For code already inside a job, which must not post another one and wait for it. With the place
// at z 500 and direction +z, the shooter stands at z 350 facing +z and the target at 500 facing
// -z.
void EffectStage::standUnitsHere(const Place& place) {
    shooter_->standAt(place.point - place.direction * kShooterDistance, place.direction);
    target_->standAt(place.point, -place.direction);
}

void EffectStage::spawn(const std::function<void(const SpawnSite&)>& make, const Place& place) {
    onUpdateThread([&] {
        standUnitsHere(place);
        make({objects_, scene_->terrain(), place.point, place.direction, shooter_.get(), target_.get(), this});
    });
}

void EffectStage::removeEffects() {
    onUpdateThread([&] {
        objects_.clear();
        // The stops are dropped without being run; stopEffects is the call that runs them.
        stops_.clear();
        for (StandInUnit* unit : {shooter_.get(), target_.get()}) objects_.add(&unit->getObjectFace());
        // A step of zero seconds, made on the list directly so that the time keeper and logicTime_
        // stay where they are.
        objects_.update(0.f);
    });
    objects_.flush();
    dismissWalkers();
}

// Reached from a spawner's make, so already on the updating thread. The lock covers only the
// vector; each unit has its own allocation, so the returned pointer survives the vector growing.
ICommandUnit* EffectStage::walker(const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, float seconds) {
    auto unit = std::make_unique<StandInUnit>(1, &game_, figure_.get());
    unit->walk(start, velocity, seconds);
    objects_.add(&unit->getObjectFace());
    std::lock_guard<std::mutex> guard(walkersLock_);
    walkers_.push_back(std::move(unit));
    return walkers_.back().get();
}

int EffectStage::walkersResting() const {
    std::lock_guard<std::mutex> guard(walkersLock_);
    return static_cast<int>(std::count_if(walkers_.begin(), walkers_.end(),
                                          [](const std::unique_ptr<StandInUnit>& unit) { return !unit->busy(); }));
}

void EffectStage::dismissWalkers() {
    {
        std::lock_guard<std::mutex> guard(walkersLock_);
        // The lock is released before the jobs below, which take the same non-recursive mutex,
        // perhaps on another thread.
        if (walkers_.empty()) return;
    }
    onUpdateThread([&] {
        std::lock_guard<std::mutex> guard(walkersLock_);
        for (const std::unique_ptr<StandInUnit>& unit : walkers_) objects_.remove(&unit->getObjectFace());
    });
    objects_.flush();
    onUpdateThread([&] {
        std::lock_guard<std::mutex> guard(walkersLock_);
        walkers_.clear();
    });
}

void EffectStage::stopEffects() {
    onUpdateThread([&] {
        // A stop must not register another stop, as that would grow the vector being walked.
        for (const std::function<void()>& stop : stops_) stop();
        stops_.clear();
    });
}

void EffectStage::tick(float dt) { tickLogic(dt); }

void EffectStage::tickLogic(float dt) {
    objects_.update(dt);
    // The fraction is cut off: a dt of 0.015625 is 78.125 units and advances the keeper by 78.
    TimeKeeper::getInstance()->advance(static_cast<int32_t>(dt * kTimeUnitsPerSecond));
    // A load and a store, not one atomic addition, so this relies on a single ticking thread;
    // other threads may read the value at any time.
    logicTime_ = logicTime_.load() + dt;
}

void EffectStage::setUnitsWalking(bool walking) {
    onUpdateThread([&] {
        shooter_->setWalking(walking);
        target_->setWalking(walking);
    });
}

void EffectStage::frame(const sceneviewer::CameraPose& pose, float seconds, int shadowMode,
                        std::vector<D3DCOLOR>* pixels) {
    AbstractCamera& camera = scene_->camera();
    camera.setLookAt(pose.target, pose.eye, D3DXVECTOR3(0.f, 1.f, 0.f));
    camera.updateView();
    lastCamera_ = &camera;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.f, 0);
    device->BeginScene();
    const double renderMs = cpuMilliseconds([&] {
        scene_->environment().update(seconds);
        scene_->environment().render(&camera, shadowMode);
    });
    device->EndScene();
    cost_.updateMs = objects_.updateMs.load();
    cost_.flushMs = objects_.flushMs;
    // The renderer flushes the list inside render, so that time is taken out: 5 ms in all with a 2
    // ms flush leaves 3 ms of drawing.
    cost_.drawMs = renderMs - objects_.flushMs;
    present(pixels);
}

void EffectStage::mapFrame(const D3DXVECTOR3& centre, float width, std::vector<D3DCOLOR>* pixels) {
    // The view is 4:3, so a width of 400 shows a height of 300. With the eye 1000 above the
    // centre, the depth range reaches from 999 above it to 1000 below.
    mapCamera_.setOrtho(width, width * 3.f / 4.f, 1.f, 2000.f);
    // Up is +z because the camera looks straight down, and a y axis parallel to the view would
    // give no orientation.
    mapCamera_.setLookAt(centre, centre + D3DXVECTOR3(0.f, 1000.f, 0.f), D3DXVECTOR3(0.f, 0.f, 1.f));
    mapCamera_.updateView();
    mapCamera_.apply();
    lastCamera_ = &mapCamera_;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203020, 1.f, 0);
    device->BeginScene();
    // The scene renderer does not run here, so the list has to be flushed by hand before its late
    // pass.
    objects_.flush();
    cost_.flushMs = objects_.flushMs;
    cost_.drawMs = cpuMilliseconds([&] { objects_.drawLateAll(); });
    device->EndScene();
    cost_.updateMs = objects_.updateMs.load();
    present(pixels);
}

bool EffectStage::project(const D3DXVECTOR3& world, int* x, int* y) const {
    // Before the first frame there is no last camera, and the scene's own is used.
    return sceneviewer::project(lastCamera_ != nullptr ? *lastCamera_ : scene_->camera(), world, x, y);
}

void EffectStage::present(std::vector<D3DCOLOR>* pixels) {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    // Read before Present, which may leave the back buffer's contents undefined.
    if (pixels != nullptr) *pixels = sceneviewer::readBackBuffer(device);
    device->Present(nullptr, nullptr, nullptr, nullptr);
    cost_.counters = platform::d3d9::lastFrameCounters(device);
}

}  // namespace effectviewer

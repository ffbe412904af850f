// The thruster flames of a jumping unit: for every thruster node of its model
// three layers of cone-shaped triangle fans (a white core, a blue additive
// glow and a pale tip) along an axis pointing down and slightly back, whose
// length and width follow the thrust mode over time; and, while the core is
// long enough, fire sprites (CParticleSystem) sprayed from every nozzle into
// the object list.
//
// The owning unit switches the mode, updates the flames from its own update
// (logic thread) and draws them from its translucent draw (main thread); the
// flames are not in the object list.
//
// Threads: the update publishes the flame shape, and the draw where each
// nozzle stands, through one small lock; each side keeps its own copy of the
// other's, in fixed arrays of the most nozzles a model has.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

class ICommandUnit;
class ThrusterModel;

class CVernierFx : public QZCommonLib::AutonomousObject, public QZCommonLib::IUnManagedDeviceClient {
public:
    static constexpr int kMaxNozzles = 4;
    enum Layer { kCore = 0, kGlow = 1, kTip = 2 };

    // unit (not owned) gives the drawn place, heading and pose; model (not
    // owned, may be null: no flames) the thruster nodes.
    CVernierFx(ICommandUnit* unit, ThrusterModel* model);
    ~CVernierFx() override;

    // 0 off, 1 thrusting; restarts the mode clock.
    void setThrustMode(int32_t mode);

    bool isFinished() const override { return false; }
    void draw() override {}
    // Logic thread: the nozzle count once the model reports one (nothing
    // happens while it is 0), the shape toward its targets, the fire sprites,
    // the mode clock.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    // Main thread: the flames of every placed nozzle (placeNozzles first).
    void drawTranslucent() override;
    // Main thread: where every nozzle stands now, from the model's thruster
    // matrices at the unit's drawn place and heading, published to the update.
    void placeNozzles();

    void onLostDevice() override;
    // The buffers are made again at the next draw.
    void onResetDevice() override {}

    int32_t nozzleCount() const { return nozzleCount_.load(); }
    float modeTime() const { return modeTime_; }
    float length(Layer layer) const { return lengths[layer]; }
    float radius(Layer layer) const { return radii[layer]; }

private:
    struct Nozzle {
        D3DXVECTOR3 position{0, 0, 0}, direction{0, 0, 0};
        bool placed = false;
    };
    struct Shape {
        float lengths[3] = {}, radii[3] = {};
    };

    void setTargets();
    void spraySprites(QZCommonLib::AutonomousObjectList& list);
    bool makeBuffers();
    void drawNozzle(const D3DXVECTOR3& nozzle, const Shape& shape, float heading);

    int32_t thrustMode = 0;
    IDirect3DVertexBuffer9* coreBuffer = nullptr;
    IDirect3DVertexBuffer9* glowBuffer = nullptr;
    IDirect3DVertexBuffer9* tipBuffer = nullptr;
    ICommandUnit* unit;
    ThrusterModel* model;
    std::atomic<int32_t> nozzleCount_{0};
    float shapeRate = 0;
    float lengthTargets[3] = {}, lengths[3] = {}, radiusTargets[3] = {}, radii[3] = {};
    float burstTime = 30;
    float modeTime_ = 0;

    // Between the threads, under shareLock_: the nozzles as the last draw
    // placed them and the shape as the last update left it.
    std::mutex shareLock_;
    std::array<Nozzle, kMaxNozzles> sharedNozzles_{};
    Shape sharedShape_{};
    // The draw's own nozzles (main thread).
    std::array<Nozzle, kMaxNozzles> drawnNozzles_{};
};

// The generic particle effect of the battle: small textured squares, each
// turned to face the camera, drawn one call each through pass 0 of the
// alpha-blend effect, so they fade where they near the scene behind them.
// Its parameter object (owned) decides what the particles do.
//
// update runs on the thread that updates the object list; onSnapshot (main
// thread, under the list's update lock) writes the quads and copies where
// each particle is drawn; drawTranslucent reads only that copy. The quads are
// drawn from memory, so the effect holds nothing of the device.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/AlphaBlendSetter.h"
#include "game/3DEffect/BasicParticleParam.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/PartLiveness.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <memory>
#include <vector>

class ParticleEffect : public QZCommonLib::AutonomousObject, public EffectToolBox, public AlphaBlendSetter {
public:
    // Takes the parameter object and makes its particles from the emitter
    // points (offsets around the origin).
    ParticleEffect(BasicParticleParam* param, const std::vector<D3DXVECTOR3>& points);
    // The same, then setMagnitude (magnitude).
    ParticleEffect(BasicParticleParam* param, const std::vector<D3DXVECTOR3>& points, float magnitude);
    ~ParticleEffect() override;

    // Particles that end from now on are not counted live; the effect
    // finishes once none is.
    void stop();
    // The same once the parameter's age reaches seconds.
    void stopAfter(float seconds);
    void setMagnitude(float percent);

    bool isFinished() const override { return finished_; }
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    BasicParticleParam& param() { return *param_; }
    // Leads here until the update that finishes the effect.
    std::weak_ptr<ParticleEffect> handle() const { return liveness_.handle(); }
    // The quad of particle i as last written.
    const BillboardVertex* quad(size_t i) const { return &vertices_[i * 4]; }

private:
    // A particle as the last snapshot saw it.
    struct Drawn {
        D3DXVECTOR3 position, origin;
        IDirect3DBaseTexture9* texture;
        bool shown;
    };

    // Writes the quads and the drawn copy; followed is the origin of the
    // particles that follow it.
    void fillVertices(const D3DXVECTOR3& followed);

    std::unique_ptr<BasicParticleParam> param_;
    bool finished_ = false;
    bool stopRequested_ = false;
    float clock_ = 0;
    std::vector<BillboardVertex> vertices_;
    std::vector<Drawn> drawn_;
    float drawnAlpha_ = 1;
    PartLiveness<ParticleEffect> liveness_{this};
};

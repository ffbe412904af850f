// A ring around a unit: bands of textured strips laid around its centre,
// band 0 flat, band bands/2 upright and cones between, so it looks solid from
// any side. Its parameter (owned) moves, scales and fades it; the ring ends
// once the parameter's alpha reaches 0.
//
// The strips and the outline are built in memory at construction (with or
// without a device) and drawn from memory in pass 0 of the alpha-blend
// effect; the world matrix, opacity and picture are copied at the snapshot,
// so the draw never reads the parameter the updating thread steps.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/AlphaBlendSetter.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/PartLiveness.h"
#include "game/3DEffect/RingParameter.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <memory>
#include <vector>

class RingEffect : public QZCommonLib::AutonomousObject, public EffectToolBox, public AlphaBlendSetter {
public:
    // Takes the parameter, whose unit must be set and whose fields the caller
    // has filled; sizes it to the unit's bounding radius and starts it.
    explicit RingEffect(BasicRingParameter* parameter);
    ~RingEffect() override;

    void setFadeRate(float rate) { parameter_->fadeRate = rate; }
    void setSpinAcceleration(float rate) { parameter_->spinAcceleration = rate; }
    // The centre line of band 0 in the ring's own frame: segments + 1 points,
    // the last on the first.
    const std::vector<D3DXVECTOR3>& outlinePoints() const { return outline_; }
    // Band d's strip, (segments + 1) x 2 vertices.
    const std::vector<BillboardVertex>& band(size_t d) const { return bands_[d]; }
    size_t bandCount() const { return bands_.size(); }
    BasicRingParameter& parameter() { return *parameter_; }
    // Leads here until the update that finishes the ring.
    std::weak_ptr<RingEffect> handle() const { return liveness_.handle(); }

    bool isFinished() const override { return finished_; }
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

private:
    void buildGeometry();

    std::unique_ptr<BasicRingParameter> parameter_;
    std::vector<std::vector<BillboardVertex>> bands_;
    std::vector<D3DXVECTOR3> outline_;
    bool finished_ = false;
    int32_t segments_ = 0;
    // What the draw reads, as of the last snapshot.
    D3DXMATRIX world_;
    float alpha_ = 0;
    IDirect3DBaseTexture9* texture_ = nullptr;
    int32_t srcBlend_ = 5, destBlend_ = 6;
    bool snapped_ = false;
    PartLiveness<RingEffect> liveness_{this};
};

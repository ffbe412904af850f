// The core of a unit explosion: three to six rays of fire billboards from a
// point 5 above the unit, each billboard igniting as a shock front passes it.
// The front runs out at v = elapsed x speed, the speed falling by decay per
// second to 0, so it grows to its widest and shrinks back.
#pragma once

#include "game/3DEffect/AbstractExplosionEffect.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/BillboardParticle.h"
#include "game/3DEffect/UvAnimation.h"

#include <memory>
#include <vector>

class CoreExplosion : public AbstractExplosionEffect {
public:
    // The animation is a copy of the resource's core animation, or, before
    // the resource is set up, the same built from the effect store.
    CoreExplosion(const D3DXVECTOR3& position, float speed, float decay);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    // elapsed x the front's current speed.
    float shockRadius() const { return elapsed * speed_; }
    const D3DXVECTOR3& centre() const { return centre_; }
    int rays() const { return rays_; }
    const std::vector<BillboardParticle>& particles() const { return particles_; }
    bool ignited(size_t i) const { return ignited_[i] != 0; }
    const UvAnimation& animation() const { return *animation_; }

private:
    D3DXVECTOR3 centre_;
    float speed_;
    float decay_;
    int rays_ = 0;
    std::vector<BillboardParticle> particles_;
    std::vector<char> ignited_;
    std::unique_ptr<UvAnimation> animation_;
    std::unique_ptr<BasicBillboardEffect> billboards_;
    // The snapshot's copy: what the draw reads.
    std::vector<BillboardParticle> drawn_;
};

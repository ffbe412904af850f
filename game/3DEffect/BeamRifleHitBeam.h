// The flash of a beam-rifle hit on a unit: ten faint billboards scattered
// round the hit point and one bright one on it, in the shooter's side's
// colour, for the length of their frame table.
#pragma once

#include "game/3DEffect/AbstractBulletHitEffect.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/BillboardParticle.h"
#include "game/3DEffect/UvAnimation.h"

#include <memory>
#include <vector>

class BeamRifleHitBeam : public AbstractBulletHitEffect {
public:
    // Without its picture the flash draws nothing and ends at its first update.
    explicit BeamRifleHitBeam(const HitEffectInfo& info);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    // Fixed at construction: the draw may read them.
    const std::vector<BillboardParticle>& billboardParticles() const { return particles; }
    const UvAnimation& flipBook() const { return *animation; }

private:
    std::unique_ptr<BasicBillboardEffect> billboards;
    std::unique_ptr<UvAnimation> animation;
    std::vector<BillboardParticle> particles;
};

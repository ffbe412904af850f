// The diffuse beam: one invisible guided ray that carries the hit, and
// eight visible rays of sparkles fanning out about it, which vanish with it
// when it strikes or is spent.
#pragma once

#include "game/units/AbstractBeamBullet.h"
#include "game/units/BeamSparkles.h"

#include <vector>

class DiffuseBeamCreator : public AbstractBeamBullet {
public:
    static constexpr int kRays = 8;

    DiffuseBeamCreator(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                       const D3DXVECTOR3& velocity, ICommandUnit* target);

    void draw() override {}
    // Logic thread: steer, the glow once, the strike, the range end, the
    // step, the rays, the tail; it ends with the strike or the range end.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    // The eight rays in order.
    void drawTranslucent() override;

    const DiffuseBeamParticle& ray(int k) const { return rays[static_cast<size_t>(k)]; }

private:
    std::vector<DiffuseBeamParticle> rays;
};

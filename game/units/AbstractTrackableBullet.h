// The base of the bullets that may steer toward a target: the guidance
// record and its steering step, which the gun, beam, shell and projectile
// bullets call from their updates.
#pragma once

#include "game/units/AbstractBullet.h"

#include <optional>

// Turns a bullet's velocity toward its target's aim point, at most the turn
// rate's angle per second.
struct Guidance {
    float elapsed = 0;
    float turnRate = 0;  // radians per second
    ICommandUnit* target = nullptr;
    ICommandUnit* shooter = nullptr;
    bool enabled = false;
    D3DXVECTOR3 bulletOffset{0, 0, 0};  // the bullet's horizontal offset from its launch point
    D3DXVECTOR3 desiredDirection{0, 0, 0};
    D3DXVECTOR3 targetOffset{0, 0, 0};  // the target's, from the launch point
    D3DXVECTOR3 launchPosition{0, 0, 0};

    // The new velocity of a bullet at position with velocity v after dt;
    // turn (20 when none) sets the turn rate, atan(turn x 0.01). Guidance
    // ends once the bullet is as far from the launch point as the target.
    D3DXVECTOR3 steer(float dt, const D3DXVECTOR3& v, const D3DXVECTOR3& position,
                      std::optional<float> turn = std::nullopt);
};

class AbstractTrackableBullet : public AbstractBullet {
public:
    AbstractTrackableBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                            const D3DXVECTOR3& velocity, ICommandUnit* target);

    // Guidance runs only with a target, and never for a miss (3) or a shot
    // that tests no units (4).
    void setSideMode(int32_t mode) override;

    const Guidance& getGuidance() const { return guidance; }

protected:
    Guidance guidance;
};

/*
 * Lays billboards along random rays, then lights them as the front's radius reaches their distance
 * from the centre. Being lit is latched in a list that runs parallel to the particles, so both
 * must keep the same order and size. Each billboard's animation starts at its own ignition, and
 * the effect is finished once all have played. The draw uses the copy taken in onSnapshot.
 */
#include "game/3DEffect/CoreExplosion.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/UnitExplosionResource.h"

#include <algorithm>

namespace {

constexpr float kRise = 5;        // the centre above the unit
constexpr float kRayStep = 3;     // between billboards along a ray
constexpr float kRayReach = 5;    // per-axis bound of a ray
constexpr float kMinRays = 3;

}  // namespace

CoreExplosion::CoreExplosion(const D3DXVECTOR3& position, float speed, float decay)
    : AbstractExplosionEffect(position), centre_(position + D3DXVECTOR3(0, kRise, 0)), speed_(speed), decay_(decay) {
    // The cast truncates, so the extra count is 0, 1 or 2, and 3 only when randomUnit returns
    // exactly 1.
    rays_ = static_cast<int>(kMinRays + static_cast<int>(3 * randomUnit()));
    for (int ray = 0; ray < rays_; ++ray) {
        D3DXVECTOR3 r;
        for (float* axis : {&r.x, &r.y, &r.z}) {
            const float unit = randomUnit();
            *axis = randomSign() * unit * kRayReach;
        }
        const float length = D3DXVec3Length(&r);
        const D3DXVECTOR3 u = length <= 1e-6f ? r : r / length;
        // Starts at 0, so each ray has a billboard at the centre, lit by the first update. A ray
        // of length 7 gets three, at 0, 3 and 6; one of length 2 gets only the first.
        for (float d = 0; d <= length; d += kRayStep) {
            BillboardParticle particle;
            particle.position = centre_ + u * d;
            particle.direction = u;
            particle.size = randomUnit() * 10 + 25;
            particle.growRate = randomUnit() * 10 + 15;
            particle.visible = false;  // until the front reaches it
            particles_.push_back(particle);
        }
    }
    ignited_.assign(particles_.size(), 0);
    const UnitExplosionResource* resource = UnitExplosionResource::getInstance();
    animation_ = resource->coreAnimation ? std::make_unique<UvAnimation>(*resource->coreAnimation)
                                         : UnitExplosionResource::explosionAnimation(magazine->unitexp01Frames);
    // Made after the loop, when the number of billboards is known. It is declared after
    // animation_, whose raw pointer it is given, and so is destroyed before it.
    billboards_ = std::make_unique<BasicBillboardEffect>(static_cast<int>(particles_.size()));
    billboards_->setAnimation(animation_.get());
}

void CoreExplosion::update(QZCommonLib::AutonomousObjectList&, float dt) {
    elapsed += dt;
    bool alive = false;
    const float front = shockRadius();
    for (size_t i = 0; i < particles_.size(); ++i) {
        BillboardParticle& particle = particles_[i];
        if (particle.finished) continue;
        const D3DXVECTOR3 out = particle.position - centre_;
        // Only ever sets the flag: the front shrinks again as its speed falls, and a lit billboard
        // must go on burning behind it.
        if (D3DXVec3Length(&out) <= front) ignited_[i] = 1;
        if (ignited_[i]) {
            particle.visible = true;
            particle.age += dt;
            if (particle.age >= animation_->totalLength()) particle.finished = true;
        }
        if (!particle.finished) {
            // Drifts outward at 1 unit per second, lit or not, so the distance tested above grows
            // slightly with time.
            particle.position += particle.direction * dt;
            alive = true;
        }
    }
    finished = !alive;
    speed_ = std::max(speed_ - dt * decay_, 0.f);
}

void CoreExplosion::onSnapshot() {
    drawn_ = particles_;
    billboards_->assignFrames(drawn_, true);
}

void CoreExplosion::drawTranslucent() { billboards_->draw(drawn_, D3DXVECTOR3(0, 0, 0), 0, false, 1, true); }

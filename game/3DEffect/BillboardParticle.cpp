/*
 * Moves billboard particles by interchangeable rules. updateBillboardParticles takes each
 * unfinished particle through age, grow and move, then tests its expiry against the animation's
 * length. The calculators keep no state of their own; everything that changes is in the particle.
 */
#include "game/3DEffect/BillboardParticle.h"

#include "game/3DEffect/UvAnimation.h"

#include <algorithm>

const BasicBillBoardCalculator basicBillBoardCalculator;
const BazFireBillBoardCalculator bazFireBillBoardCalculator;
const BazGraySmokeBillBoardCalculator bazGraySmokeBillBoardCalculator;

namespace {

constexpr float kBazFireMaxSize = 8.f;
constexpr float kBazFireDriftReach = 0.25f;

}  // namespace

void BasicBillBoardCalculator::grow(BillboardParticle& particle, float dt) const {
    particle.size += dt * particle.growRate;
}

void BasicBillBoardCalculator::move(BillboardParticle& particle, float dt) const {
    // direction is not normalised here, so speed is in units per second only if the owner gives a
    // unit vector.
    particle.position += particle.direction * (dt * particle.speed);
}

void BasicBillBoardCalculator::age(BillboardParticle& particle, float dt) const { particle.age += dt; }

bool BasicBillBoardCalculator::isExpired(const BillboardParticle& particle, float limit) const {
    // Reaching the limit exactly counts as expired.
    return particle.age >= limit;
}

void BazFireBillBoardCalculator::grow(BillboardParticle& particle, float dt) const {
    BasicBillBoardCalculator::grow(particle, dt);
    particle.size = std::min(particle.size, kBazFireMaxSize);
}

void BazFireBillBoardCalculator::move(BillboardParticle& particle, float dt) const {
    BasicBillBoardCalculator::move(particle, dt);
    // The age already includes this step. With a drift of length 1 and steps of 0.1 s the offset
    // grows to 0.1 and 0.2, then at age 0.3 is set to 0.25. That last branch assigns, so an offset
    // given by the owner would be lost.
    const D3DXVECTOR3 reach = particle.drift * particle.age;
    if (D3DXVec3Length(&reach) < kBazFireDriftReach)
        particle.offset += particle.drift * dt;
    else
        particle.offset = particle.drift * kBazFireDriftReach;
}

void BazGraySmokeBillBoardCalculator::move(BillboardParticle& particle, float dt) const {
    BasicBillBoardCalculator::move(particle, dt);
    particle.offset += particle.drift * dt;
}

bool updateBillboardParticles(std::vector<BillboardParticle>& particles, const IBillBoardCalculator& calculator,
                              const UvAnimation& animation, float dt) {
    bool allFinished = true;
    for (BillboardParticle& particle : particles) {
        // Finished particles keep their last state and do not hold back the result.
        if (particle.finished) continue;
        // Ageing comes first because the fire's move reads the new age.
        calculator.age(particle, dt);
        calculator.grow(particle, dt);
        calculator.move(particle, dt);
        particle.visible = particle.size >= 0;
        if (calculator.isExpired(particle, animation.totalLength()))
            particle.finished = true;
        else
            allFinished = false;
    }
    return allFinished;
}

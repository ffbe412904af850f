/*
 * Steps, snapshots and draws groups of billboards that repeat a flip-book. The shared update ages
 * each unfinished billboard, lets the subclass move it, then calls afterLoop and tests for the
 * end. Positions are relative to an origin given at the draw: zero for the flames, a fixed point
 * for the flares and the unit's snapshot position for the restore lights.
 */
#include "game/3DEffect/LoopingBillboardFx.h"

#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/UvAnimation.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>

namespace {

// The parts end by 10 s whatever else they do.
constexpr float kLongestLife = 10;

const D3DXVECTOR3 kUp(0, 1, 0);

// randomVector (1) x 2 x (randomUnitFine + 1), drawn in that order.
D3DXVECTOR3 driftVelocity() {
    // Separate statements fix the order of the random draws, since C++ leaves the order of
    // operands within one expression open. A speed draw of 0.5 gives 2 x 1.5 = 3 times the
    // direction.
    const D3DXVECTOR3 direction = randomVector(1);
    return direction * 2 * (randomUnitFine() + 1);
}

// randomUnitFine x randomSignFine x scale, drawn in that order.
float fineScattered(float scale) {
    const float unit = randomUnitFine();
    return unit * randomSignFine() * scale;
}

}  // namespace

AbstractLoopingBillboardFx::AbstractLoopingBillboardFx(int32_t count, int kind, std::vector<size_t> entries,
                                                       int32_t cells)
    : set(count) {
    UvAnimation* animation = newAnimation();
    for (size_t entry : entries) addSquareSheet(*animation, magazine->itemSet(kind), entry, cells, false);
    animation->setFrames(magazine->getItemAnimation(kind, 0));
    set.setAnimation(animation);
    particles.resize(static_cast<size_t>(set.count()));
}

void AbstractLoopingBillboardFx::update(QZCommonLib::AutonomousObjectList&, float dt) {
    elapsed += dt;
    set.advance(dt);
    const float length = animations.front()->totalLength();
    bool allReturned = true;
    for (BillboardParticle& particle : particles) {
        if (particle.finished) continue;
        particle.age += dt;
        if (particle.age >= 0) particle.visible = true;
        // The overshoot is dropped: with a length of 1, an age of 1.03 goes back to 0, not to
        // 0.03. When stopping, the age runs on past length, so the test above shows the billboard
        // and this one must come after it to hide it again.
        if (particle.age >= length) {
            if (!stopping_ || alwaysLoops()) particle.age = 0;
            else particle.visible = false;
        }
        // A billboard counts as returned only in a step that leaves its age at exactly 0, so this
        // ends the part only when all unfinished ones do so together, as they do if they start
        // with equal delays.
        if (particle.age != 0 || (stopping_ && !alwaysLoops())) allReturned = false;
        move(particle, dt);
    }
    afterLoop();
    if (allReturned || elapsed >= kLongestLife || ended()) finish();
}

void AbstractLoopingBillboardFx::onSnapshot() {
    set.assignFrames(particles, true);
    drawnParticles = particles;
}

void AbstractLoopingBillboardFx::drawBillboards(const D3DXVECTOR3& origin, bool additive, int repeat) {
    if (pictureMissing) return;
    set.draw(drawnParticles, origin, 0, additive, repeat, true);
}

// ------------------------------------------------------------ flames

FlameFx::FlameFx(const FlameParam& param, const std::vector<D3DXVECTOR3>& points)
    : AbstractLoopingBillboardFx(static_cast<int32_t>(points.size()), 1, {0}, 64), duration_(param.duration) {
    for (size_t i = 0; i < particles.size(); ++i) {
        BillboardParticle& flame = particles[i];
        flame.size = param.sizeMin + randomUnitFine() * param.sizeRange;
        flame.position = points[i] + randomVector(param.jitter);
        flame.colour = 0xFFFFFFFF;
        flame.visible = false;
        // A draw of 0.5 gives an age of -0.385, so the flames start out of step.
        flame.age = -randomUnitFine() * 0.77f;
    }
}

void FlameFx::drawTranslucent() { drawBillboards({0, 0, 0}, true, 3); }

// ------------------------------------------------------------ flares

LoopExplosionFx::LoopExplosionFx(const LoopExplosionParam& param)
    : AbstractLoopingBillboardFx(param.count, 3, {0}, 16), param_(param) {
    for (BillboardParticle& flare : particles) {
        flare.size = param.sizeMin + randomUnitFine() * param.sizeRange;
        flare.position = randomVector(param.spread);
        flare.colour = 0xFFFFFFFF;
        flare.visible = false;
        flare.age = -randomUnitFine() * param.ageSpread;
        // Half straight up and half random: (1, 0, 0) from randomVector gives (0.5, 0.5, 0), and a
        // speed draw of 0.5 makes that (6.25, 6.25, 0) a second.
        const D3DXVECTOR3 direction = kUp / 2 + randomVector(1) / 2;
        flare.direction = direction * (10 + 5 * randomUnitFine());
    }
}

// Flares climb while still waiting too, and a new play goes on from the place reached, since
// nothing puts the position back.
void LoopExplosionFx::move(BillboardParticle& flare, float dt) { flare.position += flare.direction * dt; }

void LoopExplosionFx::afterLoop() {
    // Set after the loop, so the billboards first act on it in the next update.
    if (elapsed >= param_.stopTime) stopping_ = true;
}

void LoopExplosionFx::drawTranslucent() { drawBillboards(param_.position, true, 1); }

// ------------------------------------------------------------ restore lights

LoopRestoreFx::LoopRestoreFx(const LoopRestoreParam& param, ICommandUnit* unit)
    : AbstractLoopingBillboardFx(param.count, 5, {0, 1}, 16), param_(param), unit_(unit) {
    for (BillboardParticle& light : particles) {
        light.size = param.sizeMin + randomUnitFine() * param.sizeRange;
        light.position.x = fineScattered(param.spreadXZ);
        light.position.y = fineScattered(param.spreadY);
        light.position.z = fineScattered(param.spreadXZ);
        light.start = light.position;
        light.colour = withAlpha(0xFFFFFFFF, param.alphaMin + randomUnitFine() * param.alphaRange);
        light.age = -randomUnitFine() * param.ageSpread;
        light.direction = driftVelocity();
    }
}

void LoopRestoreFx::move(BillboardParticle& light, float dt) {
    light.position += light.direction * dt;
    const D3DXVECTOR3 strayed = light.position - light.start;
    // At 3 a second and steps of 0.25 the distances are 0.75, 1.5 and 2.25, so the third step
    // sends the light back. Its age is not touched and the flip-book plays on.
    if (D3DXVec3Length(&strayed) >= 2) {
        light.position = light.start;
        light.direction = driftVelocity();
    }
}

void LoopRestoreFx::afterLoop() {
    if (elapsed >= param_.stopTime) stopping_ = true;
}

void LoopRestoreFx::onSnapshot() {
    AbstractLoopingBillboardFx::onSnapshot();
    // Read at each snapshot so that the lights follow the unit; with no unit they drift round (0,
    // 12, 0).
    drawnOrigin_ = (unit_ != nullptr ? unit_->drawnPosition : D3DXVECTOR3(0, 0, 0)) + D3DXVECTOR3(0, 12, 0);
}

void LoopRestoreFx::drawTranslucent() { drawBillboards(drawnOrigin_, param_.additive != 0, 1); }

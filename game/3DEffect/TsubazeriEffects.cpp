/*
 * Steps, lays and draws the flash and streak quads of a blade clash. A flash stays at its centre
 * and changes size, while a streak picks a random axis when built and moves along it. In both,
 * update advances the age and the flip-book, onSnapshot copies the fighters' midpoint and lays the
 * quad from the stepped values, and drawTranslucent draws that quad. The constructors read the
 * fighters' logic positions, the snapshots their drawn ones.
 */
#include "game/3DEffect/TsubazeriEffects.h"

#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>

namespace {

D3DXVECTOR3 logicPositionOf(const ICommandUnit* unit) { return unit != nullptr ? unit->position : D3DXVECTOR3(0, 0, 0); }
D3DXVECTOR3 drawnPositionOf(const ICommandUnit* unit) {
    return unit != nullptr ? unit->drawnPosition : D3DXVECTOR3(0, 0, 0);
}

}  // namespace

// ---------------------------------------------------------------- base

AbstractTsubazeriEffect::AbstractTsubazeriEffect(const TsubazeriContext& context,
                                                 std::unique_ptr<UvAnimation> animation)
    : context(context), animation(std::move(animation)) {}

void AbstractTsubazeriEffect::copyMidpoint() {
    const D3DXVECTOR3 shooter = drawnPositionOf(context.shooter);
    // With the shooter at (2, 0, 0) and the target at (6, 0, 4) this gives (4, 0, 2).
    drawnMidpoint_ = shooter + (drawnPositionOf(context.target) - shooter) * 0.5f;
}

D3DXVECTOR3 AbstractTsubazeriEffect::randomAxis() const {
    D3DXVECTOR3 between = logicPositionOf(context.shooter) - logicPositionOf(context.target);
    QZCommonLib::normalizeSafe(&between);
    D3DXVECTOR3 axis = context.anchor - context.tail;
    QZCommonLib::normalizeSafe(&axis);
    // The two draws stand in separate statements to fix their order; inside one product the
    // compiler could make them either way round. A unit of 0.25 with sign -1 turns the axis by -90
    // degrees.
    const float unit = randomUnit();
    const float sign = randomSign();
    const D3DXMATRIX turn = axisRotation(between, D3DXToRadian(unit * sign * 360));
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &axis, &turn);
    return out;
}

// ---------------------------------------------------------------- flashes

TsubazeriFlashEffect::TsubazeriFlashEffect(const TsubazeriContext& context, const D3DXVECTOR3& centre,
                                           const TsubazeriFlashParam& param, std::unique_ptr<UvAnimation> animation)
    : AbstractTsubazeriEffect(context, std::move(animation)), param_(param), centre_(centre), size_(param.startSize) {
    // The parameter of the same name is already moved from and hides the member, so without this->
    // the billboard would get a null pointer. The base owns the animation and is destroyed after
    // billboard_, so the pointer holds for the billboard's whole life.
    billboard_.setAnimation(this->animation.get());
}

void TsubazeriFlashEffect::update(QZCommonLib::AutonomousObjectList&, float dt) {
    // The size follows the share of the flip-book played before this step.
    const float total = animation->totalLength();
    // The first update has age 0 and draws the start size. With a total of 0.5, steps of 0.1 and
    // sizes 2 to 6, the third update has f = 0.2 / 0.5 = 0.4 and size 3.6. An empty flip-book
    // takes the end size and finishes at once.
    const float f = total > 0 ? std::min(age_ / total, 1.f) : 1.f;
    age_ += dt;
    billboard_.advance(dt);
    size_ = param_.startSize + (param_.endSize - param_.startSize) * f;
    if (age_ >= total) finished = true;
}

void TsubazeriFlashEffect::onSnapshot() {
    const float* c = param_.colour;
    billboard_.setupQuad(size_, centre_, c[0], c[1], c[2], c[3], -1);
    copyMidpoint();
}

void TsubazeriFlashEffect::drawTranslucent() { billboard_.drawSingle(centre_, drawnMidpoint_, 0, false, 1); }

// Leaves size_ at the start size given by the constructor, so endSize has no effect here.
void TsubazeriFlashBEffect::update(QZCommonLib::AutonomousObjectList&, float dt) {
    age_ += dt;
    billboard_.advance(dt);
    if (age_ >= kLifetime) finished = true;
}

// ---------------------------------------------------------------- streaks and sparks

TsubazeriStreakEffect::TsubazeriStreakEffect(const TsubazeriContext& context, const D3DXVECTOR3& position,
                                             const TsubazeriStreakParam& param,
                                             std::unique_ptr<UvAnimation> animation)
    : AbstractTsubazeriEffect(context, std::move(animation)), param_(param), axis_(randomAxis()), position_(position) {
    billboard_.setAnimation(this->animation.get());
}

void TsubazeriStreakEffect::update(QZCommonLib::AutonomousObjectList&, float dt) {
    age_ += dt;
    billboard_.advance(dt);
    // The axis has unit length, so a speed of 20 carries the streak 10 units in half a second.
    position_ += axis_ * (dt * param_.speed);
    if (age_ >= animation->totalLength()) finished = true;
}

void TsubazeriStreakEffect::onSnapshot() {
    // Must come before build, which takes the midpoint just copied.
    copyMidpoint();
    const float* c = param_.colour;
    billboard_.build(axis_, param_.halfLength, param_.width, position_, drawnMidpoint_, c[0], c[1], c[2], c[3]);
}

void TsubazeriStreakEffect::drawTranslucent() { billboard_.drawDefault(false, 1); }

namespace {

// Works on its own copy, so the caller's block keeps its values: 10 by 4 at scale 1.5 gives 15 by
// 6. Colour and speed are not scaled.
TsubazeriStreakParam scaled(TsubazeriStreakParam param, float scale) {
    param.halfLength *= scale;
    param.width *= scale;
    return param;
}

}  // namespace

// The inherited update still moves it, so it stands still only when its block's speed is 0.
TsubazeriEnergyEffect::TsubazeriEnergyEffect(const TsubazeriContext& context, const D3DXVECTOR3& centre,
                                             const TsubazeriStreakParam& param, float scale,
                                             std::unique_ptr<UvAnimation> animation)
    : TsubazeriStreakEffect(context, centre, scaled(param, scale), std::move(animation)) {}

TsubazeriParticleEffect::TsubazeriParticleEffect(const TsubazeriContext& context, const D3DXVECTOR3& centre,
                                                 const TsubazeriStreakParam& param,
                                                 std::unique_ptr<UvAnimation> animation)
    : TsubazeriStreakEffect(context, centre, param, std::move(animation)) {}

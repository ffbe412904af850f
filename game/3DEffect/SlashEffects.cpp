/*
 * Moves, animates and draws the short-lived billboards of a slash hit. Constructors draw the
 * random size, speed and direction once; update then moves each part in a straight line and marks
 * it finished when its clock reaches the animation's length. Streaks and sparks build their square
 * at the snapshot around a stored anchor, while the drifting kinds keep a copied position and add
 * the struck unit's drawn position at draw time. Every part needs an animation attached before its
 * first update.
 */
#include "game/3DEffect/SlashEffects.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/units/ICommandUnit.h"

namespace {

constexpr int32_t kSheetCells = 16;

// point + scatter x (random sign x u) on each axis.
D3DXVECTOR3 scattered(const D3DXVECTOR3& point, float scatter) {
    D3DXVECTOR3 out = point;
    for (float* axis : {&out.x, &out.y, &out.z}) {
        // Sign and amount are drawn in separate statements, which fixes their order in the random
        // sequence. Each axis gets its own pair, so the points fill a box rather than a ball.
        const float sign = randomSign();
        *axis += scatter * (sign * randomUnit());
    }
    return out;
}

// (1 - randomness) x v + randomness x (u1, u2, u3).
D3DXVECTOR3 roughened(const D3DXVECTOR3& v, float randomness) {
    // Three statements keep the draws in x, y, z order; C++ leaves the order open for arguments of
    // one call.
    const float u1 = randomUnit();
    const float u2 = randomUnit();
    const float u3 = randomUnit();
    // The result is not normalised, so randomness alters speed as well as direction. With v = (1,
    // 0, 0), randomness 0.2 and three draws of 0.5 it is (0.9, 0.1, 0.1).
    return v * (1 - randomness) + D3DXVECTOR3(u1, u2, u3) * randomness;
}

// The struck unit's drawn position (main thread); the origin without one.
D3DXVECTOR3 drawnPositionOf(const ICommandUnit* unit) {
    return unit != nullptr ? unit->drawnPosition : D3DXVECTOR3(0, 0, 0);
}

}  // namespace

// ---------------------------------------------------------------- main streak

SlashMainEffect::SlashMainEffect(const SlashContext& context, const D3DXVECTOR3& point)
    : AbstractSlashEffect(context), position_(point) {}

SlashMainEffect::SlashMainEffect(const SlashContext& context, const D3DXVECTOR3& point,
                                 const SlashStreakParam& param, std::unique_ptr<UvAnimation> animation)
    : SlashMainEffect(context, point) {
    direction_ = slashUnit(context.pathEnd - context.pathStart);
    halfLength_ = param.halfLength;
    speed_ = param.speed;
    owned_ = std::move(animation);
    // Must follow the move and read owned_, because the parameter is null by then.
    useAnimation(owned_.get());
}

// The end test in update and the billboard have to share one animation. The pointer is not owned
// here, and update dereferences it unchecked, so each constructor path must call this.
void SlashMainEffect::useAnimation(UvAnimation* animation) {
    animation_ = animation;
    billboard_.setAnimation(animation);
}

void SlashMainEffect::update(QZCommonLib::AutonomousObjectList&, float dt) {
    clock += dt;
    billboard_.advance(dt);
    position_ += direction_ * (dt * speed_);
    if (clock >= animation_->totalLength()) finished = true;
}

// Builds the geometry from the current position, so later updates do not shift a quad already
// prepared for drawing.
void SlashMainEffect::onSnapshot() { billboard_.buildSquare(direction_, halfLength_, position_, anchor, 1, 1, 1, 1); }

void SlashMainEffect::drawTranslucent() { billboard_.drawDefault(true, 1); }

// ---------------------------------------------------------------- energy spark

SlashEnergyEffect::SlashEnergyEffect(const SlashContext& context, const D3DXVECTOR3& point,
                                     const SlashEnergyParam& param)
    : SlashMainEffect(context, point) {
    // A missing striker is treated like any side other than 1.
    const bool sideOne = context.striker != nullptr && context.striker->getSide() == 1;
    ownAnimation_.addSheet(magazine->saberTextures.texture(sideOne ? 2 : 5), kSheetCells, false);
    ownAnimation_.setFrames(magazine->saberHibanaFrames);
    // ownAnimation_ is constructed only after the base class, so it cannot be passed to the base
    // constructor and is attached here instead.
    useAnimation(&ownAnimation_);
    halfLength_ = param.halfLengthMin + randomUnit() * param.halfLengthRange;
    speed_ = param.speed;
    const D3DXVECTOR3 along = param.reversed ? backwards() : slashUnit(context.pathEnd - context.pathStart);
    const D3DXVECTOR3 m = roughened(along, param.randomness);
    // The roughened vector is turned, so its random part turns too; the explosion below turns
    // first and roughens afterwards.
    direction_ = turnedAboutStrike(m, randomSign() * param.turnAngle);
}

// ---------------------------------------------------------------- drifting parts

SlashDriftEffect::SlashDriftEffect(const SlashContext& context, const D3DXVECTOR3& point, float scatter,
                                   std::unique_ptr<UvAnimation> animation)
    : AbstractSlashEffect(context), position_(scattered(point, scatter)), animation_(std::move(animation)) {
    // animation_ is declared before billboard_, so it is ready here and is destroyed after the
    // billboard that points to it.
    billboard_.setAnimation(animation_.get());
}

void SlashDriftEffect::update(QZCommonLib::AutonomousObjectList&, float dt) {
    clock += dt;
    billboard_.advance(dt);
    position_ += direction_ * (dt * speed_);
    // Growth is linear: size 2 with growRate_ 4 reaches 4 after half a second.
    size_ += dt * growRate_;
    if (clock >= animation_->totalLength()) finished = true;
}

void SlashDriftEffect::snapshot(float red, float green, float blue, float alpha) {
    billboard_.setupQuad(size_, position_, red, green, blue, alpha, -1);
    // Pairs the position with the quad just built, so drawAt does not read position_ while update
    // moves it.
    drawnPosition_ = position_;
}

void SlashDriftEffect::drawAt(float roll, bool additive, int repeat) {
    // The struck unit's position is read at draw time, not at the snapshot, so context.struck must
    // be null or still alive whenever this part is drawn.
    billboard_.drawSingle(drawnPosition_, drawnPositionOf(context.struck), roll, additive, repeat);
}

// ---------------------------------------------------------------- explosion

SlashExplosionEffect::SlashExplosionEffect(const SlashContext& context, const D3DXVECTOR3& point,
                                           const SlashExplosionParam& param, std::unique_ptr<UvAnimation> animation)
    : SlashDriftEffect(context, point, param.scatter, std::move(animation)) {
    speed_ = param.speed;
    growRate_ = param.growMin + randomUnit() * param.growRange;
    size_ = param.sizeMin + randomUnit() * param.sizeRange;
    rollRate_ = param.rollRateMin + randomUnit() * param.rollRateRange;
    const D3DXVECTOR3 r = turnedAboutStrike(backwards(), randomSign() * param.turnAngle);
    direction_ = roughened(r, param.randomness);
    // Drawn once and kept for life: a draw of 0.5 gives 0.45.
    alpha_ = 0.3f * (randomUnit() + 1);
}

void SlashExplosionEffect::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    SlashDriftEffect::update(list, dt);
    rollAngle_ += dt * rollRate_;
}

void SlashExplosionEffect::onSnapshot() {
    snapshot(1, 1, 1, alpha_);
    // Copied for the same reason as the position: the draw uses the roll that belongs to this
    // snapshot.
    drawnRoll_ = rollAngle_;
}

void SlashExplosionEffect::drawTranslucent() { drawAt(drawnRoll_, false, 1); }

// ---------------------------------------------------------------- particle

SlashParticleEffect::SlashParticleEffect(const SlashContext& context, const D3DXVECTOR3& point,
                                         const SlashParticleParam& param, std::unique_ptr<UvAnimation> animation)
    : SlashDriftEffect(context, point, param.scatter, std::move(animation)), param_(param) {
    speed_ = param.speed;
    growRate_ = param.growMin + randomUnit() * param.growRange;
    size_ = param.sizeMin + randomUnit() * param.sizeRange;
    // A separate statement again, so the sign is drawn before the angle.
    const float sign = randomSign();
    direction_ = turnedAboutStrike(backwards(), sign * randomUnit() * 360);
}

void SlashParticleEffect::onSnapshot() {
    // Colour, blending and repeat are needed long after construction, which is why param_ is a
    // copy and not a reference.
    snapshot(param_.colour[0], param_.colour[1], param_.colour[2], param_.colour[3]);
}

void SlashParticleEffect::drawTranslucent() { drawAt(0, param_.additive, param_.repeat); }

// Remainders 50 to 99 draw additively and 0 to 49 plainly, so 73 is additive. The choice is made
// per draw, so it can change between two draws of one snapshot, and param_.additive is not used.
void SlashPlasmaEffect::drawTranslucent() { drawAt(0, effectRandom().next() % 100 > 49, param_.repeat); }

/*
 * Builds and runs the visual parts placed on a unit or at given points, which come in two forms.
 * The spawning parts fill a particle parameter record in their first update, add one
 * ParticleEffect to the list and finish at once. The drawn parts keep their own billboards: update
 * moves time on, onSnapshot copies the unit's drawn state and the current shape, and
 * drawTranslucent works from that copy without reading the unit. A null unit is accepted wherever
 * its position or heading is read here, giving the origin and heading 0.
 */
#include "game/3DEffect/ItemFxParts.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/ParticleParamKinds.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/UvAnimation.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

// The shift picks the byte: 16 red, 8 green, 0 blue, 24 alpha. A byte of 0x80 gives 128 / 255,
// about 0.502.
float channel(D3DCOLOR colour, int shift) { return static_cast<float>(colour >> shift & 0xFF) / 255.f; }

D3DXVECTOR3 drawnPositionOf(const ICommandUnit* unit) {
    return unit != nullptr ? unit->drawnPosition : D3DXVECTOR3(0, 0, 0);
}

// A random offset of scatter on one axis: randomUnit drawn before randomSign.
float scattered(float scatter) {
    // The draw goes into a local because C++ does not fix the order in which the operands of a
    // product are evaluated; a single expression could swap the two draws and change the random
    // sequence.
    const float unit = randomUnit();
    return randomSign() * unit * scatter;
}

// randomUnitFine x randomSignFine x scale, drawn in that order.
float fineScattered(float scale) {
    const float unit = randomUnitFine();
    return unit * randomSignFine() * scale;
}

}  // namespace

// ------------------------------------------------------------ growing lines

GrowingLines::GrowingLines(ICommandUnit* unit, UvAnimation* animation, const GrowingLinesParam& param)
    : unit_(unit), param_(param) {
    // All lines share this one animation, so update advances it once, not once per line.
    UvAnimation* shared = own(animation);
    const D3DXVECTOR3 c = towardsCameraFrom(unit);
    // A negative count makes no lines; the part still lives until the animation's length has
    // passed.
    for (int32_t i = 0; i < std::max(param_.count, 0); ++i) {
        Line line{};
        line.halfLength = param_.halfLengthMin + randomUnitFine() * param_.halfLengthRange;
        line.width = param_.widthMin + randomUnitFine() * param_.widthRange;
        line.centre.x = fineScattered(param_.scatter) + c.x * param_.pull;
        // The height follows the line's own length: a halfLength of 10 puts the centre at 5. The
        // pull towards the camera therefore acts on x and z only.
        line.centre.y = line.halfLength / 2;
        line.centre.z = fineScattered(param_.scatter) + c.z * param_.pull;
        shapes_.push_back(line);
        billboards_.push_back(std::make_unique<FixedBillboardEffect>());
        billboards_.back()->setAnimation(shared);
    }
}

void GrowingLines::update(QZCommonLib::AutonomousObjectList&, float dt) {
    // The part's life is the animation's total length, measured by its own clock, so the frames
    // play through once.
    elapsed += dt;
    animations.front()->advance(dt);
    if (elapsed >= animations.front()->totalLength()) finish();
}

void GrowingLines::onSnapshot() {
    // The shapes stay relative to the unit and its position is added afresh at each snapshot, so
    // the lines follow a moving unit.
    const D3DXVECTOR3 at = drawnPositionOf(unit_);
    const D3DCOLOR c = param_.colour;
    for (size_t i = 0; i < shapes_.size(); ++i)
        billboards_[i]->build(kUp, shapes_[i].halfLength, shapes_[i].width, shapes_[i].centre, at, channel(c, 16),
                              channel(c, 8), channel(c, 0), channel(c, 24));
}

void GrowingLines::drawTranslucent() {
    if (pictureMissing) return;
    for (const auto& billboard : billboards_) billboard->draw(true, 1, false);
}

// ------------------------------------------------------------ gathering sparks

GatheringParticle::GatheringParticle(ICommandUnit* unit, const GatheringParam& param) : unit_(unit), param_(param) {}

void GatheringParticle::update(QZCommonLib::AutonomousObjectList& list, float) {
    // Guards against a second burst should update run again after finish.
    if (finished) return;
    const D3DXVECTOR3 c = towardsCameraFrom(unit_);
    std::vector<D3DXVECTOR3> points;
    for (int32_t i = 0; i < std::max(param_.count, 0); ++i) {
        // Each point starts from the same pulled base and is then scattered on its own; x, y and z
        // must keep this order to keep the random sequence.
        D3DXVECTOR3 p = c * param_.pull;
        p.x += scattered(param_.scatter);
        p.y += scattered(param_.scatter) + param_.height;
        p.z += scattered(param_.scatter);
        points.push_back(p);
    }
    auto* p = new GatheringParticleParam;
    p->unit = unit_;
    // The same height is added to the start points, so the sparks scatter about the level they
    // gather at.
    p->gatherPoint = {0, param_.height, 0};
    p->perPoint = 1;
    p->jitter = {1, 1, 1};
    p->heightOffset = 0;
    p->additive = true;
    p->minSpeed = param_.speedMin;
    p->maxSpeed = param_.speedMax;
    p->minSize = param_.sizeMin;
    p->maxSize = param_.sizeMax;
    // A rate per second: a fadeTime of 0.5 gives 2. It must not be 0, which is why the record
    // defaults to 1.
    p->lifeDecay = 1 / param_.fadeTime;
    p->setLifeRange(param_.lifeMax, param_.lifeMin);
    p->randomPercent = param_.randomShare;
    p->spreadTime = 0.1f;
    const EffectTextureSet& set = magazine->itemSet(0);
    p->pickEntries = {{set.at(0), 30}, {set.at(1), 70}};
    auto* effect = new ParticleEffect(p, points);
    if (effect != nullptr) {
        // One burst: the particles end after one life.
        effect->stop();
        list.add(effect);
    }
    finish();
}

// ------------------------------------------------------------ flame sparks

FlameSparkFx::FlameSparkFx(const FlameSparkParam& param, const std::vector<D3DXVECTOR3>& points)
    : param_(param), points_(points) {}

void FlameSparkFx::update(QZCommonLib::AutonomousObjectList& list, float) {
    if (finished) return;
    auto* p = new BasicParticleParam;
    p->perPoint = 2;
    p->jitter = {param_.jitter, param_.jitter, param_.jitter};
    p->driftDirection = kUp;
    p->driftSpeed = 20;
    p->heightOffset = 0;
    p->additive = true;
    p->minSize = param_.sizeMin;
    p->maxSize = param_.sizeMax;
    p->setLifeRange(1.0f, 0.8f);
    p->lifeDecay = 1 / param_.fadeTime;
    p->spreadTime = param_.fadeTime;
    const EffectTextureSet& set = magazine->itemSet(1);
    p->pickEntries = {{set.at(1), 30}, {set.at(2), 70}};
    auto* effect = new ParticleEffect(p, points_);
    if (effect != nullptr) {
        // Unlike the gathering burst, which is stopped at once, this one is given lifetime seconds
        // before its stop.
        effect->stopAfter(param_.lifetime);
        list.add(effect);
    }
    finish();
}

// ------------------------------------------------------------ boost sparks

BoostParticleFx::BoostParticleFx(const EffectVisualParam& param, const std::vector<D3DXVECTOR3>& points,
                                 ICommandUnit* unit)
    : param_(param), points_(points), unit_(unit) {}

void BoostParticleFx::update(QZCommonLib::AutonomousObjectList& list, float) {
    if (finished) return;
    const float jitter = param_.a, sizeMax = param_.b, sizeMin = param_.c, lifetime = param_.d, fadeTime = param_.e;
    auto* p = new BasicParticleParam;
    p->unit = unit_;
    p->followOrigin = true;
    p->perPoint = 100;
    p->jitter = {jitter, jitter, jitter};
    // The heading is read once, when the sparks are spawned.
    p->driftDirection = headingDirection(unit_ != nullptr ? unit_->heading : 0.f);
    p->driftSpeed = 50;
    p->heightOffset = 12;
    p->additive = true;
    p->minSize = sizeMin;
    p->maxSize = sizeMax;
    p->setLifeRange(1.0f, 0.5f);
    p->lifeDecay = 1 / fadeTime;
    p->spreadTime = fadeTime;
    const EffectTextureSet& set = magazine->itemSet(2);
    p->pickEntries = {{set.at(1), 90}, {set.at(2), 10}};
    auto* effect = new ParticleEffect(p, points_);
    if (effect != nullptr) {
        effect->stopAfter(lifetime);
        list.add(effect);
    }
    finish();
}

// ------------------------------------------------------------ boost rings

BoostRingFx::BoostRingFx(const BoostRingParam& param, ICommandUnit* unit)
    : unit_(unit),
      expanding_(param.expanding),
      size_(param.startSize),
      sizeRate_(param.sizeRate),
      alpha_(param.expanding ? 1.f : 0.f),
      alphaRate_(1 / param.duration) {
    UvAnimation* animation = newAnimation();
    addSquareSheet(*animation, magazine->itemSet(2), 0, 1, false);
    animation->setFrames(magazine->getItemAnimation(2, 1));
    billboard_.setAnimation(animation);
}

void BoostRingFx::update(QZCommonLib::AutonomousObjectList&, float dt) {
    elapsed += dt;
    // Alpha doubles as the timer: with a duration of 0.5 it changes by 2 per second and reaches
    // its end after half a second. A closing ring of start size 30 and rate 40 is then at size 10.
    // A faster rate can take the size below 0 first; the ring is then hidden but runs on until
    // alpha reaches 1.
    if (expanding_) {
        size_ += dt * sizeRate_;
        alpha_ -= dt * alphaRate_;
        if (alpha_ <= 0) finish();
    } else {
        size_ -= dt * sizeRate_;
        alpha_ += dt * alphaRate_;
        if (alpha_ >= 1) finish();
    }
    animations.front()->advance(dt);
}

void BoostRingFx::onSnapshot() {
    billboard_.setupQuad(size_, offset_, colour_.x, colour_.y, colour_.z, alpha_, -1);
    // Whether the ring shows is stored with the position and heading, so that drawing uses one
    // consistent moment.
    drawn_ = {drawnPositionOf(unit_), unit_ != nullptr ? unit_->drawnHeading : 0.f, shown()};
}

void BoostRingFx::drawTranslucent() {
    if (pictureMissing || !drawn_.shown) return;
    // Upright across the heading.
    const D3DXMATRIX across = facingRotation(kUp, headingDirection(drawn_.heading));
    billboard_.drawSingle(offset_, drawn_.at, 0, true, 3, &across);
}

// ------------------------------------------------------------ boost lines

BoostLinesFx::BoostLinesFx(ICommandUnit* unit, UvAnimation* animation, const EffectVisualParam& param)
    : unit_(unit), param_(param) {
    UvAnimation* shared = own(animation);
    // The direction is fixed here, so a later turn of the unit does not swing the lines, though
    // they still follow its position.
    const D3DXVECTOR3 h = headingDirection(unit != nullptr ? unit->heading : 0.f);
    for (int i = 0; i < 20; ++i) {
        const D3DXMATRIX turn = axisRotation(h, static_cast<float>(i) * 0.31415927f);
        D3DXVECTOR3 u;
        D3DXVec3TransformNormal(&u, &kUp, &turn);
        Line line{};
        // Halfway between heading and spoke, which opens the cone. For a level heading of length 1
        // the line leans 45 degrees and the vector's length is about 0.71, not 1, which scales
        // each offset taken along it.
        line.direction = (h + u) / 2;
        billboards_.push_back(std::make_unique<FixedBillboardEffect>());
        billboards_.back()->setAnimation(shared);
        line.halfLength = param_.a + randomUnitFine() * param_.b;
        line.width = param_.c + randomUnitFine() * param_.d;
        line.baseCentre = line.direction * (line.halfLength / 2) + D3DXVECTOR3(0, 12, 0) + randomVector(param_.e);
        lines_.push_back(line);
    }
}

void BoostLinesFx::update(QZCommonLib::AutonomousObjectList&, float dt) {
    elapsed += dt;
    animations.front()->advance(dt);
    if (elapsed >= animations.front()->totalLength()) finish();
}

void BoostLinesFx::onSnapshot() {
    // Worked out from the total time, not added up per frame, so the stored lines stay unchanged.
    // At 0.5 s it is 20, added to the length and, times the direction, to the centre.
    const float g = 40 * elapsed;
    const D3DXVECTOR3 at = drawnPositionOf(unit_);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        billboards_[i]->build(line.direction, g + line.halfLength, line.width, line.baseCentre + line.direction * g,
                              at, param_.colour[0], param_.colour[1], param_.colour[2], param_.colour[3]);
    }
}

void BoostLinesFx::drawTranslucent() {
    if (pictureMissing) return;
    for (const auto& billboard : billboards_) billboard->draw(true, 3, false);
}

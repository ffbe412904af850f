/*
 * Builds and steers the rings, shells and sparks that show a status change on a unit, scaled by a
 * magnitude. Constructors call build, and the parts kept there go to the battle's list through
 * handOver. Defence down and attack down also make rings in update, driven by a timer and a
 * countdown. resize recomputes spin and opacity with the formulas build or update used, so both
 * places have to change together. fadeOut starts the parts fading and then calls finish; update
 * makes nothing once finished is set.
 */
#include "game/3DEffect/UnitEffectShapes.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/ParticleParamKinds.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/RingEffect.h"
#include "game/3DEffect/SphereEffect.h"

namespace {

PowderMagazine& store() { return *PowderMagazine::getInstance(); }

// step x (rand() % modulo).
float randomSteps(int modulo, float step) { return step * static_cast<float>(effectRand() % modulo); }

// Half the ring's spin as its acceleration and the fade rate given: the
// fading rings of the evasion kinds speed up as they go.
void fadeSpinning(RingEffect& ring, float fadeRate) {
    ring.setFadeRate(fadeRate);
    // The acceleration takes the sign of the spin, so a ring turning backwards also speeds up in
    // its own direction: -900 gives -450.
    ring.setSpinAcceleration(ring.parameter().spinSpeed / 2);
}

// Stops the passes of a falling ring and fades it at half its opacity per
// second, spinning up.
void fadeFalling(RingEffect& ring) {
    BasicRingParameter& p = ring.parameter();
    p.markFinished();
    // The rate comes from the opacity at this moment, so strong and faint rings take equally long
    // to fade.
    fadeSpinning(ring, p.alpha / 2);
}

// The spin of the falling rings: slower for a stronger change.
float fallingSpin(float m) { return (1.2f - magnitudeBlend(m, 0.2f)) * 300; }

}  // namespace

// ------------------------------------------------------------ evasion up

UnitEffect_AvoidUp::UnitEffect_AvoidUp(ICommandUnit* owner, QZCommonLib::AutonomousObjectList& list, float m)
    : AbstractUnitEffect(owner, m) {
    // A virtual call made in a constructor runs this class's own build. It has to come before
    // handOver, which passes on what build kept.
    build(m);
    handOver(list);
}

// The order of the keep calls matters: resize addresses the rings by index, 0 for ring A, then 1
// and 2 for the two tilted ones.
void UnitEffect_AvoidUp::build(float m) {
    const float a = magnitudeSize(m);
    auto* pa = new BasicRingParameter;
    pa->texture = store().avoidTextures.at(0);
    pa->unit = unit;
    pa->additive = true;
    pa->heightOffset = 5;
    pa->bandWidth = 5;
    // With a = 50 the spin is 900 and, below, the opacity 0.15.
    pa->spinSpeed = 300 + 12 * a;
    pa->alpha = 0.05f + 0.002f * a;
    auto* ringA = new RingEffect(pa);
    keep(ringA);

    auto* pb = new BasicRingParameter;
    // The second ring starts from the first one's values, so a change to pa above reaches pb and
    // pc too unless they set that field themselves.
    pb->copyFrom(*pa);
    pb->offset = {0.75f, 0.35f, 0.75f};
    pb->alpha = 0.06f + 0.0024f * a;
    pb->bands = 1;
    auto* ringB = new RingEffect(pb);
    keep(ringB);

    auto* pc = new BasicRingParameter;
    pc->copyFrom(*pb);
    pc->bands = 1;
    pc->alpha = 0.06f + 0.0024f * a;
    // Mirrors the second ring's offset in y and, with the negated spin below, turns against it.
    pc->offset = {0.75f, -0.35f, 0.75f};
    pc->spinSpeed = -(300 + 12 * a);
    keep(new RingEffect(pc));

    auto* particles = new DiffuseParticleParam;
    particles->unit = unit;
    particles->perPoint = 10;
    particles->jitter = {1, 1, 1};
    particles->heightOffset = 5;
    particles->additive = true;
    // With a = 50 the sparks leave at speeds from 6.2 to 13.
    particles->minSpeed = 5.4f + 0.016f * a;
    particles->maxSpeed = 11 + 0.04f * a;
    particles->centre = {0, 5, 0};
    particles->lifeDecay = 1.2f;
    particles->setLifeRange(1.0f, 0.5f);
    particles->pickEntries = {{store().avoidTextures.at(1), 100}};
    // The sparks leave from ring A's outline, built in memory with or without
    // a device.
    keep(new ParticleEffect(particles, ringA != nullptr ? ringA->outlinePoints() : std::vector<D3DXVECTOR3>{},
                            magnitudePercent(m, 0.2f)));
}

// Changes the living parts in place instead of rebuilding them, so the rings keep turning without
// a break.
void UnitEffect_AvoidUp::resize(float m) {
    const float a = magnitudeSize(m);
    magnitude = m;
    eachParticleEffect([&](ParticleEffect& effect) {
        effect.setMagnitude(magnitudePercent(m, 0.2f));
        // The upper speed is the first argument, the reverse of the order in which build sets the
        // two fields.
        effect.param().setSpeedRange(11 + 0.04f * a, 5.4f + 0.016f * a);
    });
    const float spin = 300 + 12 * a;
    // A ring that ring() answers null for is skipped; the others are still updated.
    if (RingEffect* r = ring(0)) r->parameter().setSpinAndAlpha(spin, 0.05f + 0.002f * a);
    if (RingEffect* r = ring(1)) r->parameter().setSpinAndAlpha(spin, 0.06f + 0.0024f * a);
    // The minus sign has to be repeated here, or the third ring would turn the same way as the
    // second after a resize.
    if (RingEffect* r = ring(2)) r->parameter().setSpinAndAlpha(-spin, 0.06f + 0.0024f * a);
}

void UnitEffect_AvoidUp::fadeOut() {
    // The rate is fixed, so stronger rings take longer: at a = 50 ring A starts at 0.15 and needs
    // 0.6 s, the other two start at 0.18 and need 0.72 s.
    eachRing([](RingEffect& r) { fadeSpinning(r, 0.25f); });
    eachParticleEffect([](ParticleEffect& effect) { effect.stop(); });
    finish();
}

// ------------------------------------------------------------ evasion down

UnitEffect_AvoidDown::UnitEffect_AvoidDown(ICommandUnit* owner, QZCommonLib::AutonomousObjectList& list, float m)
    : AbstractUnitEffect(owner, m) {
    build(m);
    handOver(list);
}

// Kept in the order that resize indexes: the level ring, then the pair with mirrored y offsets.
void UnitEffect_AvoidDown::build(float m) {
    const float a = magnitudeSize(m);
    auto* pa = new BasicRingParameter;
    pa->texture = store().avoidTextures.at(2);
    pa->unit = unit;
    pa->additive = false;
    pa->heightOffset = 5;
    pa->radiusRatio = 0.4f;
    pa->bandWidth = 4;
    // The spin falls as the change grows: a = 50 gives 180. It would reach 0 at a = 125 and
    // reverse beyond that.
    pa->spinSpeed = 300 - 2.4f * a;
    pa->alpha = 0.12f + 0.0048f * a;
    keep(new RingEffect(pa));

    auto* pb = new BasicRingParameter;
    pb->copyFrom(*pa);
    pb->offset = {0.95f, 0.35f, 0.95f};
    pb->bands = 6;
    keep(new RingEffect(pb));

    auto* pc = new BasicRingParameter;
    pc->copyFrom(*pb);
    pc->bands = 6;
    pc->offset = {0.95f, -0.35f, 0.95f};
    pc->spinSpeed = -(300 - 2.4f * a);
    keep(new RingEffect(pc));
}

void UnitEffect_AvoidDown::resize(float m) {
    const float a = magnitudeSize(m);
    magnitude = m;
    // All three rings share one opacity, 0.36 at a = 50; build gives it to the first ring and the
    // others copy it.
    const float spin = 300 - 2.4f * a, alpha = 0.12f + 0.0048f * a;
    if (RingEffect* r = ring(0)) r->parameter().setSpinAndAlpha(spin, alpha);
    if (RingEffect* r = ring(1)) r->parameter().setSpinAndAlpha(spin, alpha);
    if (RingEffect* r = ring(2)) r->parameter().setSpinAndAlpha(-spin, alpha);
}

void UnitEffect_AvoidDown::fadeOut() {
    eachRing([](RingEffect& r) { fadeSpinning(r, 0.25f); });
    finish();
}

// ------------------------------------------------------------ defence up and counter

namespace {

// A size of 50 gives 0.039, a size of 100 gives 0.06.
float defenseUpAlpha(float m) { return 0.06f * (0.3f + 0.007f * magnitudeSize(m)); }

// Starts fading the shell out at half its opacity per second: gone in 2 s.
void fadeShell(SphereEffect& shell) { shell.startFadeOut(shell.alpha() / 2); }

}  // namespace

UnitEffect_DefenseUp::UnitEffect_DefenseUp(ICommandUnit* owner, QZCommonLib::AutonomousObjectList& list, float m,
                                           IColCreator* creator)
    : AbstractUnitEffect(owner, m), creator_(creator) {
    // creator_ is already set by the initialiser list, which build relies on for the colour.
    build(m);
    handOver(list);
}

void UnitEffect_DefenseUp::build(float m) {
    // Without a creator the shells stay white.
    float c[4] = {1, 1, 1, 1};
    if (creator_ != nullptr) creator_->makeColour(c);
    const float alpha = defenseUpAlpha(m);
    keep(new SphereEffect(unit, alpha, billboardColour(c[0], c[1], c[2], c[3]), true, 0));
    // The byte conversion clamps the raised green to 255.
    keep(new SphereEffect(unit, alpha, billboardColour(c[0], c[1] + 0.05f, c[2], c[3]), true, 0.1f));
}

void UnitEffect_DefenseUp::restart() {
    eachShell([](SphereEffect& s) { s.pulse(); });
}

void UnitEffect_DefenseUp::resize(float m) {
    magnitude = m;
    // Only the opacity follows the magnitude; the colour chosen in build stays.
    eachShell([m](SphereEffect& s) { s.setAlpha(defenseUpAlpha(m)); });
}

void UnitEffect_DefenseUp::fadeOut() {
    eachShell(fadeShell);
    finish();
}

UnitEffect_Counter::UnitEffect_Counter(ICommandUnit* owner, QZCommonLib::AutonomousObjectList& list,
                                       IColCreator* creator)
    : UnitEffect_DefenseUp(owner, list, 70, creator) {}

// ------------------------------------------------------------ defence down

namespace {

// Starts lower than the defence-up opacity but rises faster: 0.036 at a size of 50, and the same
// 0.06 at 100.
float defenseDownAlpha(float m) { return 0.06f * (0.2f + 0.008f * magnitudeSize(m)); }

}  // namespace

UnitEffect_DefenseDown::UnitEffect_DefenseDown(ICommandUnit* owner, QZCommonLib::AutonomousObjectList& list,
                                               float m)
    : AbstractUnitEffect(owner, m) {
    // The member defaults are applied before this body runs, so the radii and ring count that
    // build stores are not overwritten.
    build(m);
    handOver(list);
}

void UnitEffect_DefenseDown::build(float m) {
    const float alpha = defenseDownAlpha(m);
    auto* main = new SphereEffect(unit, alpha, D3DCOLOR_ARGB(255, 0, 81, 125), false, 0);
    if (main != nullptr) {
        // update shapes its rings from these copies, so it needs no access to the shell later.
        shellUnitRadius_ = main->unitRadius();
        shellRadius_ = main->radius();
    }
    keep(main);
    keep(new SphereEffect(unit, alpha, D3DCOLOR_ARGB(255, 0, 68, 125), false, 0.1f));
    ringsLeft_ = 10;
}

// Makes at most one ring per call, however large dt is.
void UnitEffect_DefenseDown::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    if (finished) return;
    elapsed += dt;
    if (ringsLeft_ <= 0 || elapsed < 0.5f) return;
    auto* p = new SphereUpDownRingParameter;
    p->texture = store().defenseTextures.at(0);
    p->unit = unit;
    p->additive = false;
    p->heightOffset = shellUnitRadius_;
    p->radiusRatio = 1;
    // Gives a band width between 0.5 and 1.48 for non-negative draws.
    p->bandWidth = 0.5f + randomSteps(50, 0.02f);
    p->downward = true;
    p->halfHeight = shellRadius_;
    p->travelSpeed = 5;
    // Uses the magnitude stored last, so rings made after a resize match those that resize
    // changed.
    p->spinSpeed = fallingSpin(magnitude);
    p->alpha = 0.1f * magnitudeBlend(magnitude, 0.2f);
    // handOver has already run in the constructor, so a ring made now needs the list passed along
    // with it.
    addRing(list, new RingEffect(p));
    --ringsLeft_;
    // The overshoot is dropped: with steps of 0.2 s a ring comes every 0.6 s, not every 0.5 s.
    elapsed = 0;
}

void UnitEffect_DefenseDown::resize(float m) {
    magnitude = m;
    // The same spin and opacity as in update; the stored magnitude covers the rings still to come.
    eachRing([m](RingEffect& r) { r.parameter().setSpinAndAlpha(fallingSpin(m), 0.1f * magnitudeBlend(m, 0.2f)); });
    eachShell([m](SphereEffect& s) { s.setAlpha(defenseDownAlpha(m)); });
}

void UnitEffect_DefenseDown::fadeOut() {
    eachShell(fadeShell);
    eachRing(fadeFalling);
    finish();
}

// ------------------------------------------------------------ attack down

UnitEffect_AttackDown::UnitEffect_AttackDown(ICommandUnit* owner, QZCommonLib::AutonomousObjectList&, float m)
    : AbstractUnitEffect(owner, m) {
    build(m);
    // Starts the timer at the threshold, so the first update passes the check below even with a dt
    // of 0.
    elapsed = 0.5f;
}

// Only sets the countdown; having no parts yet, the constructor needs neither handOver nor its
// list.
void UnitEffect_AttackDown::build(float) { ringsLeft_ = 10; }

void UnitEffect_AttackDown::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    if (finished) return;
    elapsed += dt;
    if (ringsLeft_ <= 0 || elapsed < 0.5f) return;
    auto* p = new UpDownRingParameter(12);
    p->texture = store().attackTextures.at(7);
    p->unit = unit;
    p->additive = false;
    p->heightOffset = 15;
    p->spinSpeed = fallingSpin(magnitude);
    // The random terms vary the rings: a radius ratio of 0.45 to 0.4995 and a band width of 1.5 to
    // 3.48.
    p->radiusRatio = 0.45f + randomSteps(100, 0.0005f);
    p->bandWidth = 1.5f + randomSteps(100, 0.02f);
    p->downward = true;
    p->travelSpeed = 3;
    p->alpha = 0.2f * magnitudeBlend(magnitude, 0.2f);
    // Each axis has its own draw, 0 to 0.297, so successive rings do not fall along exactly the
    // same line.
    p->offset.x = randomSteps(100, 0.003f);
    p->offset.y = randomSteps(100, 0.003f);
    p->offset.z = randomSteps(100, 0.003f);
    addRing(list, new RingEffect(p));
    --ringsLeft_;
    elapsed = 0;
}

void UnitEffect_AttackDown::resize(float m) {
    magnitude = m;
    eachRing([m](RingEffect& r) { r.parameter().setSpinAndAlpha(fallingSpin(m), 0.2f * magnitudeBlend(m, 0.2f)); });
}

void UnitEffect_AttackDown::fadeOut() {
    // The passes have to be stopped as well as faded, which fadeFalling does for each ring.
    eachRing(fadeFalling);
    finish();
}

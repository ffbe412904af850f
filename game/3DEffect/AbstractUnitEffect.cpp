/*
 * Keeps track of a status visual's parts from their making to their end. Each part that keep
 * receives is recorded twice: as a weak handle for later lookups, and as a raw pointer this object
 * owns until handOver gives it to the object list. From then on a part is reached through its
 * handle alone, so one that has ended reads as null. The magnitude functions turn a signed
 * strength into the factors a look is scaled by.
 */
#include "game/3DEffect/AbstractUnitEffect.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/RingEffect.h"
#include "game/3DEffect/SphereEffect.h"
#include "game/units/ICommandUnit.h"

#include <cmath>

float magnitudeSize(float magnitude) {
    // Both tests are negated so that a NaN takes the first branch and counts as 100; -250 becomes
    // -100 and is returned as 100.
    if (!(magnitude < 100)) magnitude = 100;
    else if (!(magnitude > -100)) magnitude = -100;
    return std::fabs(magnitude);
}

// With base 0.4, a magnitude of -50 gives 0.4 + 50 x 0.6 x 0.01 = 0.7.
float magnitudeBlend(float magnitude, float base) { return base + magnitudeSize(magnitude) * (1 - base) * 0.01f; }

float magnitudePercent(float magnitude, float base) { return 100 * magnitudeBlend(magnitude, base); }

void DefenseUpColCreator::makeColour(float out[4]) const {
    out[0] = 0;
    out[1] = 162.f / 255.f;
    out[2] = 1;
    out[3] = 1;
}

void CounterColCreator::makeColour(float out[4]) const {
    out[0] = 1;
    out[1] = 87.f / 255.f;
    out[2] = 42.f / 255.f;
    out[3] = 1;
}

AbstractUnitEffect::AbstractUnitEffect(ICommandUnit* owner, float value) : unit(owner), magnitude(value) {}

AbstractUnitEffect::~AbstractUnitEffect() {
    // Parts never handed over (the constructor threw between build and
    // handOver) are still ours.
    for (QZCommonLib::AutonomousObject* part : pendingShapes_) delete part;
    for (QZCommonLib::AutonomousObject* part : pendingParticles_) delete part;
}

// The temporary lock ends with the call and does not keep the part alive, so use the pointer at
// once and do not store it.
RingEffect* AbstractUnitEffect::ring(size_t i) const { return i < rings_.size() ? rings_[i].lock().get() : nullptr; }

SphereEffect* AbstractUnitEffect::shell(size_t i) const {
    return i < shells_.size() ? shells_[i].lock().get() : nullptr;
}

ParticleEffect* AbstractUnitEffect::particles(size_t i) const {
    return i < particles_.size() ? particles_[i].lock().get() : nullptr;
}

void AbstractUnitEffect::keep(RingEffect* part) {
    if (part == nullptr) return;
    rings_.push_back(part->handle());
    pendingShapes_.push_back(part);
}

void AbstractUnitEffect::keep(SphereEffect* part) {
    if (part == nullptr) return;
    shells_.push_back(part->handle());
    pendingShapes_.push_back(part);
}

void AbstractUnitEffect::keep(ParticleEffect* part) {
    if (part == nullptr) return;
    particles_.push_back(part->handle());
    pendingParticles_.push_back(part);
}

void AbstractUnitEffect::handOver(QZCommonLib::AutonomousObjectList& list) {
    for (QZCommonLib::AutonomousObject* part : pendingShapes_) list.add(part);
    for (QZCommonLib::AutonomousObject* part : pendingParticles_) list.add(part);
    // The list owns the parts now; left here, they would be deleted a second time by the
    // destructor.
    pendingShapes_.clear();
    pendingParticles_.clear();
}

void AbstractUnitEffect::addRing(QZCommonLib::AutonomousObjectList& list, RingEffect* part) {
    if (part == nullptr) return;
    rings_.push_back(part->handle());
    list.add(part);
}

void AbstractUnitEffect::finish() {
    finished = true;
    liveness_.end();
}

float AbstractUnitEffect::unitRadius() const { return unit != nullptr ? unit->getShadowFace().radius() : 0.f; }

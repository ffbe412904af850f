// A unit's status visual: the controller that shows a card effect raising or
// lowering one of the unit's battle values. It builds its parts (rings,
// shells, particle effects), hands them to the battle's object list, adapts
// them when the effect's magnitude changes and tells them to fade when the
// status ends; then it finishes. The list owns the parts, which finish by
// themselves once faded: the controller never deletes one, and reaches each
// through its liveness handle, so a part that has already ended is skipped.
//
// Threads: the unit's card-effect list creates, resizes, restarts and fades
// the controllers on the battle logic thread under the global card-effect
// lock, and the object list updates them on the same thread (item effects do
// the same on the thread of their own list). Nothing here takes a lock of
// its own. The parts draw themselves on the main thread.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/PartLiveness.h"

#include <d3dx9math.h>

#include <memory>
#include <vector>

class ICommandUnit;
class ParticleEffect;
class RingEffect;
class SphereEffect;
namespace QZCommonLib {
class AutonomousObjectList;
}

// A magnitude limited to -100..100 (not below 100 counts as 100, not above
// -100 as -100), as its size |m|: raising and lowering look the same.
float magnitudeSize(float magnitude);
// base + |m| x (1 - base) x 0.01: from base at 0 to 1 at 100.
float magnitudeBlend(float magnitude, float base);
// 100 x magnitudeBlend.
float magnitudePercent(float magnitude, float base);

// The colour of a coloured shell: red, green, blue, alpha fractions.
class IColCreator {
public:
    virtual ~IColCreator() = default;
    virtual void makeColour(float out[4]) const = 0;
};

// Light blue.
class DefenseUpColCreator : public IColCreator {
public:
    void makeColour(float out[4]) const override;
};

// Orange red.
class CounterColCreator : public IColCreator {
public:
    void makeColour(float out[4]) const override;
};

class AbstractUnitEffect : public QZCommonLib::AutonomousObject {
public:
    ~AbstractUnitEffect() override;

    bool isListOwned() const override { return true; }
    bool isFinished() const override { return finished; }
    // The parts draw themselves.
    void draw() override {}
    void drawOptional() override {}
    void update(QZCommonLib::AutonomousObjectList&, float) override {}
    void onSnapshot() override {}
    void drawTranslucent() override {}
    void extra() override {}
    void drawLate() override {}

    // Makes the parts (kept until the constructor hands them to the list).
    virtual void build(float magnitude) = 0;
    // Makes the look flash again; only the coloured shells do.
    virtual void restart() {}
    // Tells every part to fade or stop, and finishes.
    virtual void fadeOut() = 0;
    // Adapts the parts to a new magnitude and records it.
    virtual void resize(float magnitude) = 0;
    virtual float getMagnitude() const { return magnitude; }

    // Leads here until fadeOut, for the item effects that keep a status visual.
    std::weak_ptr<AbstractUnitEffect> handle() const { return liveness_.handle(); }

    // The parts made so far, in the order made; a part that has ended answers
    // null. For the tests and the viewer.
    RingEffect* ring(size_t i) const;
    SphereEffect* shell(size_t i) const;
    ParticleEffect* particles(size_t i) const;
    size_t ringCount() const { return rings_.size(); }
    size_t shellCount() const { return shells_.size(); }
    size_t particleEffectCount() const { return particles_.size(); }

protected:
    AbstractUnitEffect(ICommandUnit* unit, float magnitude);

    // Keep a part made by build (a null one, from a failed allocation, is
    // dropped); handOver adds the kept parts to list, rings and shells in the
    // order made, then the particle effects.
    void keep(RingEffect* ring);
    void keep(SphereEffect* shell);
    void keep(ParticleEffect* effect);
    void handOver(QZCommonLib::AutonomousObjectList& list);
    // A ring made in update, added at once.
    void addRing(QZCommonLib::AutonomousObjectList& list, RingEffect* ring);

    // Calls f on every part of the kind that still runs.
    template <class F>
    void eachRing(F f) const {
        for (size_t i = 0; i < rings_.size(); ++i)
            if (RingEffect* r = ring(i)) f(*r);
    }
    template <class F>
    void eachShell(F f) const {
        for (size_t i = 0; i < shells_.size(); ++i)
            if (SphereEffect* s = shell(i)) f(*s);
    }
    template <class F>
    void eachParticleEffect(F f) const {
        for (size_t i = 0; i < particles_.size(); ++i)
            if (ParticleEffect* p = particles(i)) f(*p);
    }
    // Sets finished and ends the controller's own liveness.
    void finish();

    // The unit's bounding radius (0 without a unit).
    float unitRadius() const;

    ICommandUnit* unit;  // not owned
    float magnitude;
    float elapsed = 0;
    bool finished = false;

private:
    std::vector<std::weak_ptr<RingEffect>> rings_;
    std::vector<std::weak_ptr<SphereEffect>> shells_;
    std::vector<std::weak_ptr<ParticleEffect>> particles_;
    std::vector<QZCommonLib::AutonomousObject*> pendingShapes_, pendingParticles_;
    PartLiveness<AbstractUnitEffect> liveness_{this};
};

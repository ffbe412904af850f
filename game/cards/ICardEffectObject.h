// One running application of a card to the battle: who used it, the units
// and platoons it acts on, how long it has run, and its parameters by card
// key. While it runs it is registered in the card effect list of each of its
// targets, which sums and queries it; the battle's logic effect list owns it,
// ticks it and deletes it once it has finished.
//
// Threads: made, ticked and deleted on the battle logic thread only; the tick
// runs under the global card-effect lock, which CardEffectObjectList::add
// takes again (it is re-enterable by its holder), so an effect may make and
// attach new effects from inside its tick.
#pragma once

#include "game/cards/PilotRecord.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AbstractCard;
class ICardEffectObject;
class ICommandUnit;
class IScoutScore;
class PlatoonInfo;

// One logic tick of the battle's effects (owned), under the card-effect lock:
// each is ticked by position, re-reading the length (effects made during the
// walk are ticked in the same walk); then the finished ones leave the vector,
// the order of the rest kept, and are deleted.
void tickLogicEffects(std::vector<ICardEffectObject*>& effects, float dt);

// The distance between two units' positions over the ground (x and z).
float horizontalDistance(const ICommandUnit& a, const ICommandUnit& b);

class ICardEffectObject {
public:
    // {unit number, value}: the unit an ability break came from and which of
    // its breaks it is.
    using UnitReference = std::pair<int32_t, int32_t>;

    // user: the unit the effect was made for (not owned).
    explicit ICardEffectObject(ICommandUnit* user) : user_(user) {}
    ICardEffectObject(const ICardEffectObject&) = delete;
    ICardEffectObject& operator=(const ICardEffectObject&) = delete;

    // ------------------------------------------------------------ targets and special processes

    // Among the active candidates, in order, the one with the highest
    // non-zero score of scorer(self, candidate, argument); the earlier one
    // wins a tie. Null when nothing scores.
    virtual ICommandUnit* findBestUnit(ICommandUnit* self, ICommandUnit* argument, const IScoutScore& scorer,
                                       const std::vector<ICommandUnit*>& candidates);
    // Runs the step of the effect's special-process name (text key 49) once;
    // false, doing nothing, for a name that is none of the nineteen.
    virtual bool runSpecialProcess(int32_t context);

    // The special-process steps, one each, in the order of the names.
    virtual void copyPilotSkill(int32_t) {}
    virtual void clearJamming() {}
    virtual void clearEffects() {}
    virtual void clearEnhancements() {}
    virtual void breakAway() {}
    virtual void rally() {}
    virtual void retreat() {}
    virtual void chargeAttack() {}
    virtual void resupplyItems() {}
    virtual void discardItems(int32_t) {}
    // The list's tick performs the self-destruct.
    virtual void selfDestruct() {}
    virtual void layMines() {}
    // At the expiry of a rebound: a permanent effect "R)" + this card's name
    // with keys 12 to 41 scaled by the special value, added to the list of
    // every target of this effect and recorded as its own targets.
    virtual void applyRebound(int32_t context);
    virtual void copyParameters() {}
    virtual void markAbilityBreak() {}
    virtual void shuffleTargetCards() {}
    virtual void shuffleActionCards() {}
    virtual void shuffleConditionCards() {}
    virtual void resetCommandCards() {}
    // Recognised, so that the process counts as done; does nothing.
    virtual void seeThrough() {}
    virtual void fireBombardment(float) {}
    virtual void fireAirRaid(float) {}

    // Leaves the lists of its targets and target platoons.
    virtual ~ICardEffectObject();

    // ------------------------------------------------------------ running

    virtual bool isFinished() const { return finished_; }
    // Elapsed back to 0, and finished.
    virtual void finish();
    // One logic tick: advances elapsed (clipped to the last step), runs the
    // special process until it has run, fires the shelling processes, and
    // expires by the effect time (an item effect's time scaled by the
    // user's item enhancement; 0 lasts one tick, -1 for ever), a rebound
    // leaving its rebound effect.
    virtual void tick(int32_t context, float dt);

    // A random unit of range types 28 to 31 (C rand), appended to the targets.
    virtual void collectTargets();
    // Appends the units and platoons of the range type (key 5) to the
    // targets; the egoism processes always use type 3.
    virtual void resolveTargets();
    // Adds the effect to the list of every target unit, then platoon.
    virtual void attachToTargets();

    virtual void setElapsed(float seconds) { elapsed_ = seconds; }
    virtual float getElapsed() const { return elapsed_; }
    // Effect time minus elapsed, unscaled.
    virtual float getRemaining() const;
    virtual int32_t getShotCount() const { return shotCount_; }
    virtual void setShotCount(int32_t n) { shotCount_ = n; }
    virtual int32_t getValue() const { return value_; }
    virtual void setValue(int32_t v) { value_ = v; }
    virtual ICommandUnit* getUser() const { return user_; }

    // ------------------------------------------------------------ parameters

    // The card the effect was made from; null here and in variable effects.
    virtual const AbstractCard* getSourceCard() const { return nullptr; }
    // 6 item card, 3 pilot card; 0 here and in variable effects.
    virtual int32_t getCardType() const { return 0; }
    // By CardPropertyKey; here 0, 0, true and an empty text.
    virtual float getFloat(int32_t) const { return 0; }
    virtual int32_t getInt(int32_t) const { return 0; }
    virtual bool getBool(int32_t) const { return true; }
    virtual std::string getText(int32_t) const { return std::string(); }

    // The pilot abilities a parameter copy gives its user.
    virtual const PilotSpec& getPilotRecord() const { return pilotRecord_; }
    virtual void setPilotRecord(const PilotSpec& record) { pilotRecord_ = record; }
    virtual UnitReference getUnitReference() const { return unitReference_; }
    virtual void setUnitReference(UnitReference reference) { unitReference_ = reference; }

    // The target units themselves (not owned).
    virtual std::vector<ICommandUnit*>& getTargets() { return targets_; }
    // Every occurrence of unit leaves the targets; the effect finishes when
    // none is left.
    virtual void removeTarget(ICommandUnit* unit);
    const std::vector<PlatoonInfo*>& getTargetPlatoons() const { return targetPlatoons_; }

    // For an item-card effect whose user's item enhancement S is not 0,
    // (S + 100) x value x 0.01; else value. Effect times, reaches and HP
    // changes of item cards grow with it.
    float itemScaled(float value) const;

protected:

    ICommandUnit* user_;
    int32_t value_ = 0;
    std::vector<ICommandUnit*> targets_;
    std::vector<PlatoonInfo*> targetPlatoons_;
    bool finished_ = false;
    float elapsed_ = 0;
    bool specialProcessDone_ = false;
    int32_t shotCount_ = 0;
    PilotSpec pilotRecord_;
    UnitReference unitReference_{0, 0};
};

// The card effects acting on one unit or one platoon, and what the battle
// reads of them: parameter sums by card key, hit-point and point changes over
// time, special flags, the pilot record in force, the ten status visuals, the
// timers that undo card shuffles and the self-destruct of a 自爆 effect.
// Every unit and every platoon owns one; the effects register themselves
// (they are owned by the battle's logic effect list, never by the list).
//
// Threads: the battle logic thread, under the global card-effect lock
// (getCardEffectLock, re-enterable by its holder): the session's tick holds
// it, add takes it itself. The list's own critical section guards only the
// pending removals; lock order: the card-effect lock, then a list's section.
// Loops over the effects run by index, so an effect added during a loop is
// safe. A reader on another thread (the head-up panels) uses readStatus,
// which takes the card-effect lock for its scan.
#pragma once

#include "commonlib/base/CriticalSection.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AbstractUnitEffect;
class ICardEffectObject;
class ICommandUnit;
class PlatoonInfo;
struct PilotSpec;

class CardEffectObjectList {
public:
    static constexpr int32_t kCapacity = 16;
    static constexpr int32_t kKindTimers = 4;

    // What a reader on another thread reads of the list, in one locked scan.
    struct Status {
        int32_t effectCount = 0;
        int32_t banType = 0;
        bool useBanned = false;
        bool inspiration = false;
    };

    CardEffectObjectList();
    // Frees its own parts; the effects and the visuals have other owners.
    virtual ~CardEffectObjectList();
    CardEffectObjectList(const CardEffectObjectList&) = delete;
    CardEffectObjectList& operator=(const CardEffectObjectList&) = delete;

    // ------------------------------------------------------------ the status visuals

    // With an owner and the battle shown in 3D: the up and down visuals of
    // hit, attack, avoidance, damage taken and speed made, resized or
    // finished from the sums (without the cards), magnitudes within +-100.
    virtual void updateIndicators();
    // Finishes and forgets all ten visuals.
    virtual void dropIndicators();
    // The owner was hit: the defence visuals flash.
    virtual void onHit();

    // ------------------------------------------------------------ driving the effects

    // A unit's list: HP change of every effect (revive, destroy with the
    // owner as killer), capped at the maximum HP.
    virtual void applyHpChange(float dt);
    // A platoon's list: its points change by every effect, never below 0.
    virtual void applyMpChange(float dt);
    // Pending removals, HP then point change, the low-HP attack visuals, the
    // four kind timers (a run-out timer resets its juggler row) and the
    // self-destruct.
    virtual void tick(float dt);

    virtual void setOwner(ICommandUnit* unit) { owner_ = unit; }
    virtual void setPlatoon(PlatoonInfo* platoon) { platoon_ = platoon; }
    ICommandUnit* getOwner() const { return owner_; }

    // ------------------------------------------------------------ registration

    // Registers effect unless the list is full (16): the effect then runs
    // without being summed here. Extends the owner's invincibility by the
    // effect's 無敵時間 and refreshes the visuals. Takes the card-effect lock.
    virtual void add(ICardEffectObject* effect);
    // Every occurrence leaves the list; the visuals follow while the window
    // stays open and the battle has not ended.
    virtual void remove(ICardEffectObject* effect);
    // Removed at the next tick, which also drops the owner from the
    // effect's targets.
    virtual void scheduleRemoval(ICardEffectObject* effect);
    virtual void scheduleRemoveAll();

    virtual const std::vector<ICardEffectObject*>& getEffects() const { return effects_; }
    // The n-th registered effect, null out of range.
    virtual ICardEffectObject* getEffect(int32_t n);
    virtual bool hasEffects() const { return !effects_.empty(); }
    Status readStatus();

    // ------------------------------------------------------------ sums

    // The float key summed over the running effects, with the named terms
    // (low HP, revenge, egoism); the side's mean under 効果分配. withCards 1
    // adds the key of the deck unit's target and action cards.
    virtual float sumParameter(int32_t key, int32_t withCards);
    // Key 51 over every registered effect, finished ones included.
    virtual float sumItemEnhancement();

    // ------------------------------------------------------------ queries

    // The running effects of that special-process name, by its rule: the one
    // of the largest value for 一撃死, 背後攻撃無効 (earliest) and 自爆
    // (latest); the last for パラメーターコピー効果 and 復活; all, in order,
    // for the named-term and shelling names; nothing for any other name.
    virtual std::vector<ICardEffectObject*> findByName(const std::string& name);
    // The last running parameter copy's record, else the pilot of the
    // owner's deck line (the default record without one).
    virtual const PilotSpec& getPilotRecord();
    virtual ICardEffectObject* findTargetChangeEffect();
    virtual ICardEffectObject* findActionChangeEffect();
    virtual ICardEffectObject* findConditionChangeEffect();
    virtual int32_t getTargetChangeId();
    virtual bool isMpGainBanned();
    virtual int32_t getJammingType();
    virtual bool isCommunicationJammed();
    virtual bool isGuidanceJammed();
    // 1 bans pilot skills, 2 items, 3 both.
    virtual int32_t getBanType();
    // Named effects, finished ones included.
    virtual bool hasInspiration();
    virtual bool isAttackBanned();
    virtual bool isEffectShared();
    virtual bool isUseBanned();

    // Seconds until row i (target, condition, then-action, else-action) of
    // the platoon's juggler returns to its order.
    virtual float getKindTimer(int32_t i) const;
    virtual void setKindTimer(int32_t i, float seconds);

private:
    // The sum of one list's effects for key as seen by reference (the owner
    // whose sum it is), with that list's owner as holder: the base and
    // named terms of the normal mode, or the shared mode's terms.
    float sumOwnTerms(int32_t key, ICommandUnit* reference, bool shared);
    float sumBase(int32_t key);
    float cardTerms(int32_t key, int32_t withCards);
    bool isUserOf(const ICardEffectObject& effect, ICommandUnit* reference, bool shared) const;
    bool hasNamed(const std::string& name) const;
    void selfDestruct();
    void takePendingRemovals();
    void steerPair(int32_t pair, float magnitude);
    AbstractUnitEffect* makeVisual(int32_t slot, float magnitude);

    ICommandUnit* owner_ = nullptr;   // not owned
    PlatoonInfo* platoon_ = nullptr;  // not owned
    std::vector<ICardEffectObject*> effects_;  // not owned
    std::vector<ICardEffectObject*> pendingRemovals_;
    QZCommonLib::CriticalSection pendingLock_;
    // Up and down visual of each pair: hit, attack, avoidance, defence, speed.
    // Owned by the battle's object list; reached through their handles, so
    // one that list has already deleted is skipped.
    std::array<std::weak_ptr<AbstractUnitEffect>, 10> visuals_;
    std::array<float, kKindTimers> kindTimers_{};
};

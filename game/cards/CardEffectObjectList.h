// A unit's running card effects, as the unit, the damage rule, the states and
// the platoon read and drive them. The list itself is built with the cards;
// the unit owns the one it is handed.
//
// Threads: the battle logic thread; updateIndicators runs under the global
// card-effect lock (getCardEffectLock).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ICardEffectObject;
struct PilotSpec;

class CardEffectObjectList {
public:
    virtual ~CardEffectObjectList() = default;

    // ------------------------------------------------------------ what the effects add up to

    // The sum of a float parameter over the running effects; with withCards 1
    // and a unit bound to its deck line, the values of the key on the unit's
    // target and action cards are added too.
    virtual float sumParameter(int32_t key, int32_t withCards) = 0;
    // The item boost (float key 51) summed over every registered effect: an
    // item card's charge and reach grow to (sum + 100) per cent.
    virtual float sumItemEnhancement() = 0;
    // The running effects whose special-process name (text key 49) is name,
    // first one first; their value is their float key 50.
    virtual std::vector<ICardEffectObject*> findBySpecialProcess(const std::string& name) = 0;
    // The unit's pilot record.
    virtual const PilotSpec& getPilot() = 0;
    // A running effect has the boolean key 44 (guidance jamming) set; false
    // for an empty list.
    virtual bool isGuidanceJammed() = 0;
    // A running effect has the boolean key 10 (no MP change) set.
    virtual bool isMpChangeBanned() = 0;

    // ------------------------------------------------------------ driving the effects

    // Drops the effects that ended, advances the others, counts down the
    // timers and runs the every-tick special processes; the platoon calls it
    // at the end of its own tick.
    virtual void tick(float dt) = 0;
    // Ends every running effect (the unit is destroyed).
    virtual void endAll() = 0;

    // ------------------------------------------------------------ the status visuals

    // Once per logic tick, under the card-effect lock: the up and down
    // visuals of hit, attack, avoidance, damage taken and speed made,
    // resized or faded from the effects' sums; nothing on the 2D map.
    virtual void updateIndicators() = 0;
    // Fades out and forgets the ten visuals (the unit is destroyed).
    virtual void fadeOutIndicators() = 0;
    // Restarts the defence visuals (the unit took damage).
    virtual void restartDefenseIndicators() = 0;
};

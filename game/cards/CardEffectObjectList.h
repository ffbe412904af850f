// A unit's (or a platoon's) running card effects, as the unit, its bullets
// and its platoon read them. The list itself is built with the cards; the
// unit owns the one it is handed. The operations other than the sum answer
// as an empty list here, for lists that keep no effects of those kinds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ICardEffectObject;
struct PilotSpec;

class CardEffectObjectList {
public:
    virtual ~CardEffectObjectList() = default;

    // The sum of a float parameter over the running effects; with withCards 1
    // and a unit bound to its deck line, the values of the key on the unit's
    // target and action cards are added too.
    virtual float sumParameter(int32_t key, int32_t withCards) = 0;
    // The running effects whose special-process name (cp932) is name, first
    // one first; not owned.
    virtual std::vector<ICardEffectObject*> findBySpecialProcess(const std::string& name) {
        static_cast<void>(name);
        return {};
    }
    // The pilot of the unit's deck line; null when there is none.
    virtual const PilotSpec* getPilot() { return nullptr; }
    // A running effect bans changes of the platoon points.
    virtual bool isMpChangeBanned() { return false; }
    // Drops the effects that ended and advances the others.
    virtual void tick(float dt) { static_cast<void>(dt); }
    // Ends every running effect (the unit was destroyed).
    virtual void endAll() {}
    // Fades out and forgets the unit's status visuals; whether there were any.
    virtual bool fadeOutIndicators() { return false; }
    // The unit took damage: the defence status visuals start again.
    virtual void restartDefenseIndicators() {}
};

// Units with real card effect lists in a battle double, for the tests of the
// card effects and their lists: each unit owns its list (owner set), records
// the invincibility it was given and who destroyed it; the battle owns the
// logic effects the tests make and deletes those left at the end.
#pragma once

#include "tests/support/CardDoubles.h"

#include "game/cards/AbstractCommandCardJuggler.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/ICardEffectObject.h"

#include <memory>
#include <vector>

class EffectUnit : public CardUnit {
public:
    explicit EffectUnit(int32_t side = 0, IGameInformation* game = nullptr) : CardUnit(side, game) {
        cardEffects = &list;
        list.setOwner(this);
    }

    CardEffectObjectList list;
    float invincibilityGiven = 0;
    ICommandUnit* killer = nullptr;
    int32_t revivals = 0;

    void extendInvincible(float seconds) override { invincibilityGiven += seconds; }
    bool onDestroyed(ICommandUnit* by) override {
        killer = by;
        hp = 0;
        return FakeCommandUnit::onDestroyed(by);
    }
    void revive(float value) override {
        ++revivals;
        FakeCommandUnit::revive(value);
    }
};

class EffectBattle : public FakeGameInformation {
public:
    ~EffectBattle() override {
        for (ICardEffectObject* effect : logicEffects) delete effect;
    }

    // A unit of the side and group at (x, 0, z), numbered in order of making,
    // listed with all units and its side.
    EffectUnit& unit(int32_t side, int32_t group, int32_t deckIndex, float x, float z) {
        units.push_back(std::make_unique<EffectUnit>(side, this));
        EffectUnit& u = *units.back();
        u.setUnitNumber(static_cast<int32_t>(units.size()) - 1);
        u.setGroup(group);
        u.setDeckIndex(deckIndex);
        u.logicPosition() = {x, 0, z};
        addUnit(&u);
        return u;
    }
    // Appends the effect to the logic effects (which own it), resolves its
    // targets and attaches it, as every maker does.
    template <class Effect>
    Effect* start(Effect* effect) {
        logicEffects.push_back(effect);
        effect->resolveTargets();
        effect->attachToTargets();
        return effect;
    }
    // Jugglers for the platoons the tests make.
    AbstractCommandCardJuggler* createCardJuggler(int32_t, int32_t count) override {
        return new AbstractCommandCardJuggler(count);
    }
    // The session's effect step: seconds of ticks of dt.
    void run(float seconds, float dt = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) tickLogicEffects(logicEffects, dt);
    }

    std::vector<std::unique_ptr<EffectUnit>> units;
};

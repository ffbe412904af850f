// A card with a parameter block the test writes, a running effect of a
// special process (named in UTF-8 source text) with its value, and a unit
// double with card effects and a battle log, for the tests of the damage
// rule, the unit's damage and the platoons.
#pragma once

#include "tests/support/GameDoubles.h"

#include "game/cards/CardPropertyKey.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/units/BattleLog.h"

#include <cp932.h>

#include <string>

class FakeCard : public ICardPropertyParams {
public:
    explicit FakeCard(int id = 0) { block_.id = id; }
    CardPropertyBlock& block() { return block_; }
    const std::string& getName() const override { return block_.name; }
};

inline FakeCardEffect specialEffect(const char* name, float value, int32_t sourceUnit = 0, int32_t identifier = 0) {
    FakeCardEffect effect;
    effect.texts[kSpecialProcessName] = platform::utf8ToCp932(name);
    effect.floats[kSpecialValue] = value;
    effect.sourceUnit = sourceUnit;
    effect.identifier = identifier;
    return effect;
}

class CardUnit : public FakeCommandUnit {
public:
    using FakeCommandUnit::FakeCommandUnit;

    CardEffectObjectList* cardEffects = nullptr;  // not owned
    BattleLog battleLog;

    CardEffectObjectList* getCardEffects() override { return cardEffects; }
    CardEffectObjectList* getCardEffectList() override { return cardEffects; }
    BattleLog* getBattleLog() override { return &battleLog; }
};

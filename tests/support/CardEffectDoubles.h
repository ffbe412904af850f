// Doubles of the cards as units, bullets and platoons read them: a card with
// a writable parameter block, one running card effect, and a card-effect
// list whose sums, effects, pilot and ban the test sets and whose calls it
// counts.
#pragma once

#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/ICardEffectObject.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/cards/PilotSpec.h"

#include <cp932.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeCard : public ICardPropertyParams {
public:
    explicit FakeCard(int id = 0) { block_.id = id; }
    CardPropertyBlock& block() { return block_; }
    const std::string& getName() const override { return block_.name; }
};

class FakeCardEffect : public ICardEffectObject {
public:
    // An effect of the special process (UTF-8 source text) with that value.
    FakeCardEffect(const char* specialProcess, float value, Identity identity = {})
        : identity(identity) {
        texts[kSpecialProcessName] = platform::utf8ToCp932(specialProcess);
        floats[kSpecialValue] = value;
    }

    std::map<int, float> floats;
    std::map<int, std::string> texts;
    Identity identity;
    int restarts = 0;

    float getFloat(int key) const override {
        auto found = floats.find(key);
        return found != floats.end() ? found->second : 0;
    }
    int getInt(int) const override { return 0; }
    bool getBool(int) const override { return false; }
    std::string getText(int key) const override {
        auto found = texts.find(key);
        return found != texts.end() ? found->second : std::string();
    }
    Identity getIdentity() const override { return identity; }
    void restart() override { ++restarts; }
};

class FakeCardEffects : public CardEffectObjectList {
public:
    std::map<int, float> sums;  // by key, whatever the with-cards flag
    std::vector<ICardEffectObject*> effects;  // not owned
    const PilotSpec* pilot = nullptr;
    bool banned = false;
    bool fadeAnswer = true;
    int ticks = 0, endAlls = 0, fades = 0, defenceRestarts = 0;
    float ticked = 0;

    float sumParameter(int32_t key, int32_t) override {
        auto found = sums.find(key);
        return found != sums.end() ? found->second : 0;
    }
    std::vector<ICardEffectObject*> findBySpecialProcess(const std::string& name) override {
        std::vector<ICardEffectObject*> out;
        for (ICardEffectObject* effect : effects)
            if (effect->getText(kSpecialProcessName) == name) out.push_back(effect);
        return out;
    }
    const PilotSpec* getPilot() override { return pilot; }
    bool isMpChangeBanned() override { return banned; }
    void tick(float dt) override {
        ++ticks;
        ticked += dt;
    }
    void endAll() override { ++endAlls; }
    bool fadeOutIndicators() override {
        ++fades;
        return fadeAnswer;
    }
    void restartDefenseIndicators() override { ++defenceRestarts; }
};

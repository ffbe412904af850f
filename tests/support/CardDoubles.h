// A card with a parameter block the test writes, a deck card that also
// records its use steps, a running effect of a special process (named in
// UTF-8 source text) with its value, and a unit double with card effects and
// a battle log, for the tests of the damage rule, the unit's damage, the
// platoons and the decks.
#pragma once

#include "tests/support/GameDoubles.h"

#include "game/cards/AbstractCard.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/units/BattleLog.h"

#include <cp932.h>

#include <string>
#include <vector>

class FakeCard : public ICardPropertyParams {
public:
    explicit FakeCard(int id = 0) { block_.id = id; }
    CardPropertyBlock& block() { return block_; }
    const std::string& getName() const override { return block_.name; }
};

// A card for a deck line: the block the test writes, the condition answer it
// sets, and its use steps appended to steps as "begin 7", "invoke 7" and
// "finish 7" (the card's id).
class FakeDeckCard : public AbstractCard {
public:
    explicit FakeDeckCard(int id = 0, std::vector<std::string>* steps = nullptr)
        : AbstractCard(emptyRow()), steps(steps) {
        block_.id = id;
    }
    CardPropertyBlock& block() { return block_; }

    bool holds = false;
    std::vector<std::string>* steps;

    bool check(ICommandUnit*) const override { return holds; }
    void begin(CardDeck&, CardUseRecord&) override { record("begin"); }
    void invoke(CardDeck&, CardUseRecord&) override { record("invoke"); }
    void finish(CardDeck&, CardUseRecord&) override { record("finish"); }

private:
    void record(const char* step) {
        if (steps != nullptr) steps->push_back(std::string(step) + " " + std::to_string(getId()));
    }
    // Every column the base card reads, all empty.
    static CardRow emptyRow() {
        static const std::vector<QZCommonLib::CSVValue> cells;
        static const CardColumnMap columns = [] {
            CardColumnMap map;
            for (const char* name : {"１行説明", "レアリティー"}) map[platform::utf8ToCp932(name)] = 0;
            for (int line = 1; line <= kDescriptionLines; ++line)
                map[platform::utf8ToCp932(("カード説明" + std::to_string(line)).c_str())] = 0;
            return map;
        }();
        return CardRow(cells, columns);
    }
};

inline FakeCardEffect specialEffect(const char* name, float value, int32_t sourceUnit = 0, int32_t identifier = 0) {
    return FakeCardEffect(platform::utf8ToCp932(name), value, {sourceUnit, identifier});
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

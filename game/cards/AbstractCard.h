// The base of every card of the card table: its parameter block, description
// texts and the use steps, which do nothing here. Built from a table row;
// read-only once the table is loaded, so any thread may read it.
#pragma once

#include "game/cards/CardRow.h"
#include "game/cards/ICardExecuter.h"
#include "game/cards/ICardFunctions.h"
#include "game/cards/ICardPropertyParams.h"

#include <array>
#include <string>

class CardDeckEntry;
class SightedEnemyMemory;

class AbstractCard : public ICardExecuter, public ICardPropertyParams, public ICardFunctions {
public:
    static constexpr int kDescriptionLines = 11;

    // Reads the one-line description, id, name, kind name, reading, the
    // eleven description lines and the rarity; the factory name (column 2)
    // is not kept. Throws the column error when the header lacks a column.
    explicit AbstractCard(const CardRow& row);
    ~AbstractCard() override;

    void begin(CardDeck&, CardUseRecord&) override {}
    void invoke(CardDeck&, CardUseRecord&) override {}
    void finish(CardDeck&, CardUseRecord&) override {}
    void applyEffect(ICommandUnit*, ICommandUnit*, IGameInformation*, int) override {}

    virtual const std::string& getReading() const { return block_.reading; }
    // Lines 0 to 10; std::out_of_range for any other index.
    virtual const std::string& getDescriptionLine(int index) const;
    virtual const std::string& getOneLineDescription() const { return oneLineDescription_; }
    virtual int getAttackClass() const { return 1; }
    // The index of the weapon to use at that distance.
    virtual int chooseWeapon(float distance, CardDeckEntry* entry, ICommandUnit* unit) const;
    // The best unit of the memory for the card's selector; null without one.
    virtual ICommandUnit* chooseTarget(SightedEnemyMemory* memory, ICommandUnit* self, ICommandUnit* argument) const;

    const std::string& getName() const override { return block_.name; }
    bool check(ICommandUnit*) const override { return false; }

private:
    std::array<std::string, kDescriptionLines> descriptionLines_;
    std::string oneLineDescription_;
};

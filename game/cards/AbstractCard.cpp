/*
 * Builds a card's texts and id from one table row and supplies the default choices of weapon and
 * target. Some columns are read by position and others by heading, so a change to the table's
 * layout or headings affects this constructor.
 */
#include "game/cards/AbstractCard.h"

#include "game/units/SightedEnemyMemory.h"

#include <stdexcept>
#include <string>

AbstractCard::AbstractCard(const CardRow& row) {
    oneLineDescription_ = row.textOf("１行説明");
    block_.id = row.intAt(0);
    block_.name = row.textAt(1);
    block_.kindName = row.textAt(3);
    block_.reading = row.textAt(4);
    // Headings count from 1 and the array from 0: entry 0 takes "カード説明1".
    for (int line = 0; line < kDescriptionLines; ++line)
        descriptionLines_[line] = row.textOf(("カード説明" + std::to_string(line + 1)).c_str());
    block_.rarity = row.textOf("レアリティー");
}

AbstractCard::~AbstractCard() = default;

const std::string& AbstractCard::getDescriptionLine(int index) const {
    if (index < 0 || index >= kDescriptionLines) throw std::out_of_range("card description line");
    return descriptionLines_[static_cast<size_t>(index)];
}

int AbstractCard::chooseWeapon(float, CardDeckEntry*, ICommandUnit*) const { return 0; }

ICommandUnit* AbstractCard::chooseTarget(SightedEnemyMemory* memory, ICommandUnit* self, ICommandUnit* argument) const {
    const IScoutScore* selector = getScoutScore();
    // Without a scout score or a sight memory there is no target, and callers must expect null.
    return selector != nullptr && memory != nullptr ? memory->findBestByCard(selector, self, argument) : nullptr;
}

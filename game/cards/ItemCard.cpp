#include "game/cards/ItemCard.h"

#include "commonlib/base/DebugStream.h"
#include "commonlib/sound/SoundResourceMap.h"
#include "game/cards/CardColumns.h"
#include "game/cards/TargetSelectors.h"

#include <atomic>
#include <stdexcept>

namespace {

std::atomic<int> hitMissileIndex{-1};

}  // namespace

ItemCard::ItemCard(const CardRow& row) : AbstractCard(row) {
    readUsableCardColumns(row, block_, "編制コスト\n（未使用）", "効果時間(s)\n（0：瞬間/-1：永続装備）");
    loadHitMissileSound();
}

int ItemCard::hitMissileSound() { return hitMissileIndex.load(); }

void ItemCard::loadHitMissileSound() {
    if (hitMissileIndex.load() != -1) return;
    try {
        hitMissileIndex.store(QZCommonLib::SoundResourceMap::getInstance()->getSoundId("hit_Missile"));
    } catch (const std::runtime_error& e) {
        // Without the sound the mine and the shells are silent; the card
        // table still loads. A later item card tries again.
        QZCommonLib::basic_dbg_ostream log;
        log << e.what() << std::endl;
    }
}

const IScoutScore* ItemCard::getScoutScore() const { return targetSelectorFor(getTargetType()); }

#include "game/cards/ICardPropertyParams.h"

#include "game/cards/CardPropertyKey.h"

namespace {

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

float ICardPropertyParams::getFloat(int key) const {
    const CardPropertyBlock& b = block_;
    // The weapon-class triples run melee, shooting, artillery from their first key.
    if (key >= kCcHit && key <= kBombHit) return b.combat.hit[key - kCcHit];
    if (key >= kCcDodge && key <= kBombDodge) return b.combat.dodge[key - kCcDodge];
    if (key >= kCcAtk && key <= kBombAtk) return b.combat.atk[key - kCcAtk];
    if (key >= kCcDmg && key <= kBombDmg) return b.combat.dmg[key - kCcDmg];
    if (key >= kCcSpd && key <= kBombSpd) return b.spd[key - kCcSpd];
    if (key >= kCcMinRange && key <= kBombMinRange) return b.minRangeChange[key - kCcMinRange];
    if (key >= kCcMaxRange && key <= kBombMaxRange) return b.maxRangeChange[key - kCcMaxRange];
    if (key >= kCcOptRange && key <= kBombOptRange) return b.optRangeChange[key - kCcOptRange];
    switch (key) {
        case kEffectTime: return b.effectTime;
        case kEffectRadius: return b.effectRadius;
        case kHpRate: return b.hpRate;
        case kMpRate: return b.mpRate;
        case kMpRatio: return b.mpRatio;
        case kInvincibleTime: return b.invincibleTime;
        case kForwardSpeed: return b.forwardSpeedAdj;
        case kBackwardSpeed: return b.backwardSpeedAdj;
        case kWaterForwardSpeed: return b.waterForwardSpeedAdj;
        case kWaterBackwardSpeed: return b.waterBackwardSpeedAdj;
        case kDefSuccess: return b.defSuccessAdj;
        case kReaction: return b.reactionAdj;
        case kSpecialValue: return b.specialValue;
        case kItemBoost: return b.itemBoost;
        default: return 0.0f;
    }
}

int ICardPropertyParams::getInt(int key) const {
    switch (key) {
        case kCardId: return block_.id;
        case kItemType: return block_.itemType;
        case kEffectRangeType: return block_.rangeType;
        case kJammingType: return block_.jammingType;
        case kBanType: return block_.banType;
        case kTargetChangeId: return block_.targetType;
        case kTargetChangeTarget: return block_.actionCardChange;
        case kTargetChangeCondition: return block_.conditionCardChange;
        default: return 0;
    }
}

bool ICardPropertyParams::getBool(int key) const {
    switch (key) {
        case kMpGainBan: return block_.mpGainBan;
        case kCommJamming: return block_.commJamming;
        case kGuidanceJamming: return block_.guidanceJamming;
        default: return true;
    }
}

std::string ICardPropertyParams::getText(int key) const {
    switch (key) {
        case kCardName: return block_.name;
        case kCardReading: return block_.reading;
        case kSpecialProcessName: return block_.specialProcess;
        default: return std::string();
    }
}

const std::string& ICardPropertyParams::getSecondName() const { return emptyText(); }

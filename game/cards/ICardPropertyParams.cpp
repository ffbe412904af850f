/*
 * Answers get-by-key requests by mapping a key to a field of the card's parameter block. Float
 * keys go through one lookup that yields the field's address, while int, bool and text keys have a
 * switch each. A key that a lookup doesn't know gets that type's fallback instead of an error, so
 * a new parameter must be added to the lookup of its type before it can be read by key.
 */
#include "game/cards/ICardPropertyParams.h"

#include "game/cards/CardPropertyKey.h"

namespace {

// getSecondName() returns a reference, so the empty text needs static storage; a local string
// would be gone on return.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

// Returns the address of the field inside this block, valid as long as the block lives, or null
// when the key names no float field.
float* CardPropertyBlock::floatField(int key) {
    // The weapon-class triples run melee, shooting, artillery from their first key.
    if (key >= kCcHit && key <= kBombHit) return &combat.hit[key - kCcHit];
    // The key's distance from the first one is the array index, so each triple's keys must stay
    // consecutive: kCcDodge gives 0, the next key 1, kBombDodge 2.
    if (key >= kCcDodge && key <= kBombDodge) return &combat.dodge[key - kCcDodge];
    if (key >= kCcAtk && key <= kBombAtk) return &combat.atk[key - kCcAtk];
    if (key >= kCcDmg && key <= kBombDmg) return &combat.dmg[key - kCcDmg];
    if (key >= kCcSpd && key <= kBombSpd) return &spd[key - kCcSpd];
    if (key >= kCcMinRange && key <= kBombMinRange) return &minRangeChange[key - kCcMinRange];
    if (key >= kCcMaxRange && key <= kBombMaxRange) return &maxRangeChange[key - kCcMaxRange];
    if (key >= kCcOptRange && key <= kBombOptRange) return &optRangeChange[key - kCcOptRange];
    switch (key) {
        case kEffectTime: return &effectTime;
        case kEffectRadius: return &effectRadius;
        case kHpRate: return &hpRate;
        case kMpRate: return &mpRate;
        case kMpRatio: return &mpRatio;
        case kInvincibleTime: return &invincibleTime;
        case kForwardSpeed: return &forwardSpeedAdj;
        case kBackwardSpeed: return &backwardSpeedAdj;
        case kWaterForwardSpeed: return &waterForwardSpeedAdj;
        case kWaterBackwardSpeed: return &waterBackwardSpeedAdj;
        case kDefSuccess: return &defSuccessAdj;
        case kReaction: return &reactionAdj;
        case kSpecialValue: return &specialValue;
        case kItemBoost: return &itemBoost;
        default: return nullptr;
    }
}

float ICardPropertyParams::getFloat(int key) const {
    const float* field = block_.floatField(key);
    return field != nullptr ? *field : 0.0f;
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
        // An unknown key reads as a set flag, so a caller with a wrong key sees a ban or jamming,
        // not its absence.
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

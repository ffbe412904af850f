// The 52 keys by which units, bullets, decks and card effects address a
// card's parameters, in their fixed order. Within each melee / shooting /
// artillery triple the order is melee, shooting, artillery, so a weapon's card
// group (0, 1, 2) added to the triple's first key selects that weapon class.
#pragma once

enum CardPropertyKey : int {
    kCardId = 0,
    kCardName,
    kCardReading,
    kItemType,
    kEffectTime,
    kEffectRangeType,
    kEffectRadius,
    kHpRate,
    kMpRate,
    kMpRatio,
    kMpGainBan,
    kInvincibleTime,
    kCcHit,
    kShotHit,
    kBombHit,
    kCcDodge,
    kShotDodge,
    kBombDodge,
    kCcAtk,
    kShotAtk,
    kBombAtk,
    kCcDmg,
    kShotDmg,
    kBombDmg,
    kCcSpd,
    kShotSpd,
    kBombSpd,
    kCcMinRange,
    kShotMinRange,
    kBombMinRange,
    kCcMaxRange,
    kShotMaxRange,
    kBombMaxRange,
    kCcOptRange,
    kShotOptRange,
    kBombOptRange,
    kForwardSpeed,
    kBackwardSpeed,
    kWaterForwardSpeed,
    kWaterBackwardSpeed,
    kDefSuccess,
    kReaction,
    kJammingType,
    kCommJamming,
    kGuidanceJamming,
    kBanType,
    kTargetChangeId,
    kTargetChangeTarget,
    kTargetChangeCondition,
    kSpecialProcessName,
    kSpecialValue,
    kItemBoost,
};

constexpr int kCardPropertyKeyCount = 52;

// The keys' names (UTF-8 source text), in key order.
extern const char* const cardPropertyKeyNames[kCardPropertyKeyCount];

// The key of a weapon's card group (0, 1 or 2) within the triple that starts
// at first: the one mapping from group to key that every rule uses.
constexpr int keyForCardGroup(CardPropertyKey first, int group) { return first + group; }

// The special-process names (card property key 49) that units and bullets
// look for among running card effects, in the data's code page, and the
// look-up of an effect's value (key 50).
#pragma once

#include <optional>
#include <string>

class CardEffectObjectList;

struct SpecialProcessNames {
    std::string backAttackImmunity;  // 背後攻撃無効
    std::string oneHitKill;          // 一撃死
    std::string damageToPoints;      // DMG→MP
    std::string counter;             // 反撃
    std::string abilityBreak;        // 能力ブレイク
    std::string abilityBreakEffect;  // 能力ブレイク効果

    static const SpecialProcessNames& get();
};

// The value of the first running effect of that special process; none when
// the list is null or has no such effect.
std::optional<float> firstSpecialValue(CardEffectObjectList* list, const std::string& name);

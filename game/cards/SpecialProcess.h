// The special-process names (card property key 49) that effects, lists,
// units and bullets compare with, in the data's code page, and the look-up of
// an effect's value (key 50).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

class CardEffectObjectList;
class ICardEffectObject;

struct SpecialProcessNames {
    // The nineteen processes an effect runs once, in the order they are
    // compared (ICardEffectObject::runSpecialProcess).
    static constexpr size_t kProcessCount = 19;
    std::array<std::string, kProcessCount> processes;

    std::string backAttackImmunity;   // 背後攻撃無効
    std::string oneHitKill;           // 一撃死
    std::string damageToPoints;       // DMG→MP
    std::string counter;              // 反撃
    std::string abilityBreak;         // 能力ブレイク
    std::string abilityBreakEffect;   // 能力ブレイク効果
    std::string rebound;              // リバウンド
    std::string reboundPrefix;        // R)
    std::string itemDiscard;          // アイテム放棄
    std::string egoism;               // 利己主義
    std::string egoismEvasion;        // 利己主義＿回避型
    std::string egoismHit;            // 利己主義＿命中型
    std::string lowHpAttackUp;        // 小HPで攻撃UP
    std::string revenge;              // 敵討ち
    std::string effectShare;          // 効果分配
    std::string selfDestruct;         // 自爆
    std::string revival;              // 復活
    std::string parameterCopyEffect;  // パラメーターコピー効果
    std::string attackBan;            // 攻撃不可
    std::string useBan;               // 使用不可
    std::string inspiration;          // インスピレーション
    std::string bombardment;          // 砲撃
    std::string airRaid;              // 爆撃
    std::string clash;                // 競り合い/攻撃対象

    static const SpecialProcessNames& get();
};

// The value of the first effect that the list's findByName answers for
// name; none when the list is null or answers none.
std::optional<float> firstSpecialValue(CardEffectObjectList* list, const std::string& name);

// The running effects of the list whose special-process name is name, in
// order, whatever the name (findByName answers some names only).
std::vector<ICardEffectObject*> runningEffectsNamed(const CardEffectObjectList& list, const std::string& name);

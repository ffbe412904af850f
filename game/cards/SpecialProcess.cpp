/*
 * Builds the one set of special-process names, turned from UTF-8 into code page 932 so that they
 * compare equal, byte for byte, with the card data's text. The two searches below take such a
 * name: firstSpecialValue trusts the list's own findByName, while runningEffectsNamed walks the
 * whole list and compares each text itself.
 */
#include "game/cards/SpecialProcess.h"

#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/ICardEffectObject.h"

#include <cp932.h>

#include <vector>

namespace {

std::string cp932(const char* text) { return platform::utf8ToCp932(text); }

SpecialProcessNames makeNames() {
    SpecialProcessNames n;
    const char* const processes[SpecialProcessNames::kProcessCount] = {
        "パイロット技のコピー", "妨害解除", "効果解除", "強化解除", "離脱", "集結", "撤退",
        "特攻", "アイテムの補給", "アイテム放棄", "自爆", "地雷", "パラメーターコピー", "能力ブレイク",
        "目標カードシャッフル", "行動カードシャッフル", "条件カードシャッフル",
        "目標・行動・条件カードの初期化", "看破",
    };
    // Positions count here: the array must hold exactly kProcessCount texts, as a shorter list
    // would still compile and leave a null pointer to convert.
    for (size_t i = 0; i < SpecialProcessNames::kProcessCount; ++i) n.processes[i] = cp932(processes[i]);
    n.backAttackImmunity = cp932("背後攻撃無効");
    n.oneHitKill = cp932("一撃死");
    n.damageToPoints = cp932("DMG→MP");
    n.counter = cp932("反撃");
    n.abilityBreak = cp932("能力ブレイク");
    n.abilityBreakEffect = cp932("能力ブレイク効果");
    n.rebound = cp932("リバウンド");
    n.reboundPrefix = cp932("R)");
    n.itemDiscard = cp932("アイテム放棄");
    n.egoism = cp932("利己主義");
    n.egoismEvasion = cp932("利己主義＿回避型");
    n.egoismHit = cp932("利己主義＿命中型");
    n.lowHpAttackUp = cp932("小HPで攻撃UP");
    n.revenge = cp932("敵討ち");
    n.effectShare = cp932("効果分配");
    n.selfDestruct = cp932("自爆");
    n.revival = cp932("復活");
    n.parameterCopyEffect = cp932("パラメーターコピー効果");
    n.attackBan = cp932("攻撃不可");
    n.useBan = cp932("使用不可");
    n.inspiration = cp932("インスピレーション");
    n.bombardment = cp932("砲撃");
    n.airRaid = cp932("爆撃");
    n.clash = cp932("競り合い/攻撃対象");
    return n;
}

}  // namespace

const SpecialProcessNames& SpecialProcessNames::get() {
    // Converted once, on the first call; the language makes that first call thread-safe, and the
    // reference stays valid until the program's static objects are destroyed.
    static const SpecialProcessNames names = makeNames();
    return names;
}

std::optional<float> firstSpecialValue(CardEffectObjectList* list, const std::string& name) {
    if (list == nullptr) return std::nullopt;
    const std::vector<ICardEffectObject*> effects = list->findByName(name);
    if (effects.empty()) return std::nullopt;
    // Later matches are ignored; their values are not added up.
    return effects.front()->getFloat(kSpecialValue);
}

std::vector<ICardEffectObject*> runningEffectsNamed(const CardEffectObjectList& list, const std::string& name) {
    std::vector<ICardEffectObject*> found;
    const std::vector<ICardEffectObject*>& effects = list.getEffects();
    // Finished effects may still stand in the list, so they are passed over. The pointers returned
    // remain the list's own.
    for (size_t i = 0; i < effects.size(); ++i)
        if (!effects[i]->isFinished() && effects[i]->getText(kSpecialProcessName) == name) found.push_back(effects[i]);
    return found;
}

#include "game/cards/SpecialProcess.h"

#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/ICardEffectObject.h"

#include <cp932.h>

const SpecialProcessNames& SpecialProcessNames::get() {
    static const SpecialProcessNames names{
        platform::utf8ToCp932("背後攻撃無効"), platform::utf8ToCp932("一撃死"),
        platform::utf8ToCp932("DMG→MP"),       platform::utf8ToCp932("反撃"),
        platform::utf8ToCp932("能力ブレイク"), platform::utf8ToCp932("能力ブレイク効果"),
    };
    return names;
}

std::optional<float> firstSpecialValue(CardEffectObjectList* list, const std::string& name) {
    if (list == nullptr) return std::nullopt;
    const std::vector<ICardEffectObject*> effects = list->findBySpecialProcess(name);
    if (effects.empty()) return std::nullopt;
    return effects.front()->getFloat(kSpecialValue);
}

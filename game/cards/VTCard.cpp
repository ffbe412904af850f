#include "game/cards/VTCard.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/units/VantorSpec.h"

#include <cp932.h>
#include <windows.h>

#include <algorithm>
#include <string>

VTCard::VTCard(const CardRow& row) : AbstractCard(row) {
    block_.formationCost = row.intOf("編制コスト");
    vtId_ = row.intOf("VT　ID");
    techLevel_ = row.intOf("技術レベル");
    secondName_ = row.textOf("第２名称");

    const VantorSpec* spec = findVantorSpec(vtId_);
    if (spec == nullptr) {
        QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
        const std::string text = platform::utf8ToCp932("VT_Specに存在しないVTIDが渡された ") + std::to_string(vtId_);
        MessageBoxA(framework != nullptr ? framework->getWindow() : nullptr, text.c_str(), "Error", MB_OK);
        return;
    }
    for (int slot = 0; slot < static_cast<int>(std::size(spec->weapons)); ++slot)
        if (const WeaponSpec* weapon = spec->weapons[slot]) weapons_.push_back({weapon, slot});
    std::stable_sort(weapons_.begin(), weapons_.end(), [](const WeaponEntry& a, const WeaponEntry& b) {
        return a.weapon->optimalRange < b.weapon->optimalRange;
    });
}

/*
 * Reads a unit card, lists the unit's weapons by optimal range and picks the slot to fire with at
 * a given distance. The list order made in the constructor also decides ties in chooseWeapon.
 */
#include "game/cards/VTCard.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/units/ICommandUnit.h"
#include "game/units/UnitTable.h"

#include <cp932.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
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
        // The card stays usable: weapons_ is empty and chooseWeapon then answers slot 0.
        return;
    }
    // The slot number is stored with the weapon because empty slots are left out and the sort
    // below moves the entries.
    for (int slot = 0; slot < static_cast<int>(std::size(spec->weapons)); ++slot)
        if (const WeaponSpec* weapon = spec->weapons[slot]) weapons_.push_back({weapon, slot});
    std::stable_sort(weapons_.begin(), weapons_.end(), [](const WeaponEntry& a, const WeaponEntry& b) {
        return a.weapon->optimalRange < b.weapon->optimalRange;
    });
}

int VTCard::chooseWeapon(float distance, CardDeckEntry*, ICommandUnit* unit) const {
    CardEffectObjectList* effects = unit != nullptr ? unit->getCardEffects() : nullptr;
    // A range with the effects' change for the weapon's group, at least 0.
    const auto range = [effects](CardPropertyKey first, int group, float base) {
        // The group selects the key, so an effect on one weapon group leaves the ranges of the
        // others alone.
        const float change = effects != nullptr ? effects->sumParameter(keyForCardGroup(first, group), 1) : 0;
        return std::max(change + base, 0.0f);
    };
    constexpr float kFar = 9999999;
    float closest = kFar, closestInBand = kFar;
    int closestSlot = 0, inBandSlot = -1;
    for (const WeaponEntry& entry : weapons_) {
        const int group = entry.weapon->cardGroup;
        const float min = range(kCcMinRange, group, entry.weapon->minRange);
        const float max = range(kCcMaxRange, group, entry.weapon->maxRange);
        const float d = std::fabs(range(kCcOptRange, group, entry.weapon->optimalRange) - distance);
        // The strict comparison keeps the earlier entry on a tie, so the one with the lower
        // unmodified optimal range wins.
        if (d < closest) {
            closest = d;
            closestSlot = entry.slot;
        }
        if (min < distance && distance < max && d < closestInBand) {
            closestInBand = d;
            inBandSlot = entry.slot;
        }
    }
    // At distance 300, a weapon of optimal range 100 and band 0-250 and one of 500 and band
    // 200-600 are both 200 off; the first becomes closestSlot, but the second is in band and is
    // returned.
    return inBandSlot >= 0 ? inBandSlot : closestSlot;
}

// A unit card: which unit kind a deck line fields, and that unit's weapons in
// the order the weapon choice walks them.
#pragma once

#include "game/cards/AbstractCard.h"

#include <string>
#include <vector>

struct WeaponSpec;

class VTCard : public AbstractCard {
public:
    // One weapon of the unit: its record in the unit table and the
    // unit's slot (0-3) that holds it.
    struct WeaponEntry {
        const WeaponSpec* weapon;
        int slot;
        bool operator==(const WeaponEntry&) const = default;
    };

    // Reads the formation cost, unit id, tech level and second name, then
    // lists the unit's weapons from the unit table. For an id the table
    // lacks, the table's box is followed by one of the card's own and the
    // card keeps no weapons.
    explicit VTCard(const CardRow& row);

    int getCardType() const override { return 4; }
    int getVTID() const override { return vtId_; }
    int getTechLevel() const override { return techLevel_; }
    const std::string& getSecondName() const override { return secondName_; }

    // Every filled slot of the unit, lowest optimal range first; equal ranges
    // keep slot order. The records are the unit table's: valid until
    // that table is cleared.
    const std::vector<WeaponEntry>& getWeapons() const { return weapons_; }

    // The slot of the weapon to use at that distance: of the weapons whose
    // band (minimum and maximum range, both exclusive) holds the distance, the
    // one whose optimal range is closest to it; with none in band, the closest
    // of all; 0 without weapons. The unit's card effects shift each range by
    // the sum for its card group, and no range falls below 0. The entry is
    // not read.
    int chooseWeapon(float distance, CardDeckEntry* entry, ICommandUnit* unit) const override;

private:
    int vtId_;
    int techLevel_;
    std::string secondName_;
    std::vector<WeaponEntry> weapons_;
};

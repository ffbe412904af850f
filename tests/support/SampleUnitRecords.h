// The unit table rows of the sample unit kinds (resgen's SampleUnits.h) with the
// fields the unit models read, for the tests and benchmarks that build the
// sample units' models without loading the unit table (whose rows the
// resgen tests compare with these). Each muzzle effect is bound to the
// bullet factory registered under its name, as the table's load binds it, so
// that the melee weapons make their blades. Their users link the game and
// resgen libraries.
#pragma once

#include "game/units/BulletFactories.h"
#include "game/units/FireEffectRegistry.h"
#include "game/units/UnitTable.h"
#include "tools/resgen/SampleUnits.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

class SampleUnitRecords {
public:
    // One row a kind, in the order of resgen::sampleUnits(), with its VTID.
    SampleUnitRecords() {
        registerFireEffectNames();
        const std::vector<resgen::SampleUnit>& units = resgen::sampleUnits();
        for (size_t i = 0; i < units.size(); ++i) {
            auto spec = std::make_unique<VantorSpec>();
            spec->vtId = units[i].vtId;
            spec->name = units[i].label;
            spec->englishName = units[i].label;
            spec->bodyModel = units[i].body;
            spec->shieldModel = units[i].shield;
            for (size_t slot = 0; slot < units[i].weapons.size(); ++slot) {
                const resgen::SampleWeapon& source = units[i].weapons[slot];
                auto weapon = std::make_unique<WeaponSpec>();
                weapon->name = source.name;
                weapon->cardGroup = source.cardGroup;
                weapon->maxRange = source.maxRange;
                weapon->controlNode = source.controlNode;
                weapon->muzzleNode = source.muzzleNode;
                weapon->motion = source.motion;
                const resgen::AttackFrames& frames = resgen::attackFrames(source.attackMotion);
                weapon->attackMotion = {frames.builtIn, frames.first, frames.last, frames.fire, frames.back};
                const auto bound = fireEffectRegistry().find(source.muzzleEffect);
                effects_.push_back({bound != fireEffectRegistry().end() ? bound->second : nullptr, source.muzzleEffect});
                weapon->muzzleEffect = &effects_.back();
                spec->weaponModel[slot] = source.model;
                spec->weapons[slot] = weapon.get();
                weapons_.push_back(std::move(weapon));
            }
            specs_.push_back(std::move(spec));
        }
    }

    size_t size() const { return specs_.size(); }
    const VantorSpec& operator[](size_t kind) const { return *specs_[kind]; }

private:
    std::vector<std::unique_ptr<VantorSpec>> specs_;
    std::vector<std::unique_ptr<WeaponSpec>> weapons_;
    std::deque<EffectNameHandle> effects_;  // stable addresses
};

/*
 * Decides from a weapon's muzzle-effect name which blades it carries and builds them. bladeKindOf
 * matches whole names exactly, and makeBlades turns the resulting kind and the hilt points into
 * one or two objects owned by the caller's array.
 */
#include "game/units/BladeTable.h"

#include "game/units/CBeamNaginata.h"
#include "game/units/CBeamSaber.h"
#include "game/units/CHeatSaber2.h"
#include "game/units/CHeatSword.h"
#include "game/units/CLargeHeatHawk.h"
#include "game/units/UnitCodes.h"

#include <string>

namespace {

constexpr float kBeamRadius = 0.05f;

// registerFireEffectNames joins the same prefix, code and suffix, so both must change together.
// The index is unchecked; bladeKindOf needs at least three codes, and their order decides the
// kind.
std::string slashEffect(size_t codeIndex) { return "SLASH-" + std::string(unitcodes::kSlash[codeIndex]) + "_NOW"; }

}  // namespace

BladeKind bladeKindOf(const char* effectName) {
    // Building a std::string from null is undefined, so null is answered first.
    if (effectName == nullptr) return BladeKind::none;
    const std::string name = effectName;
    if (name == "SABER-PIN_FIRE" || name == "BEAMPICK_FIRE") return BladeKind::pinkBeamSaber;
    if (name == "SABER-YEL_FIRE") return BladeKind::yellowBeamSaber;
    if (name == "SLASH-V_NOW") return BladeKind::heatHawk;
    if (name == slashEffect(0)) return BladeKind::largeHeatHawk;
    if (name == slashEffect(1)) return BladeKind::heatSword;
    if (name == slashEffect(2)) return BladeKind::heatSaber;
    if (name == "NAGINATA-YEL_FIRE") return BladeKind::naginata;
    return BladeKind::none;
}

void makeBlades(BladeKind kind, const BladePoints& points, std::unique_ptr<IBeamCutlery> (&blades)[2]) {
    // Emptied before the checks, so a call that fails them cannot leave the previous weapon's
    // blades behind.
    blades[0].reset();
    blades[1].reset();
    const bool beam = kind == BladeKind::pinkBeamSaber || kind == BladeKind::yellowBeamSaber;
    if (kind == BladeKind::none || points.start == nullptr || points.goal == nullptr) return;
    // The cases below dereference mid for every kind except the two beam sabres.
    if (!beam && points.mid == nullptr) return;
    const D3DXVECTOR3& start = *points.start;
    const D3DXVECTOR3& goal = *points.goal;
    switch (kind) {
    case BladeKind::pinkBeamSaber: blades[0] = std::make_unique<CBeamSaber>(start, goal, kBeamRadius, 1); break;
    case BladeKind::yellowBeamSaber: blades[0] = std::make_unique<CBeamSaber>(start, goal, kBeamRadius, 0); break;
    case BladeKind::heatHawk: blades[0] = std::make_unique<CHeatHawk>(start, *points.mid, goal); break;
    case BladeKind::largeHeatHawk: blades[0] = std::make_unique<CLargeHeatHawk>(start, *points.mid, goal); break;
    case BladeKind::heatSword: blades[0] = std::make_unique<CHeatSword>(start, *points.mid, goal); break;
    case BladeKind::heatSaber: blades[0] = std::make_unique<CHeatSaber2>(start, *points.mid, goal); break;
    case BladeKind::naginata:
        // The only kind that fills both slots: two objects on the same three points, told apart by
        // the last argument.
        blades[0] = std::make_unique<CBeamNaginata>(start, *points.mid, goal, 1);
        blades[1] = std::make_unique<CBeamNaginata>(start, *points.mid, goal, 0);
        break;
    case BladeKind::none: break;
    }
}

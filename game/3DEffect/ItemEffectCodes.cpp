/*
 * Turns the script's numeric codes into effect objects, with one factory for a unit and one for a
 * point, and works out two card values that effects take. The factories allocate the effect and
 * return it without adding it to a list, so the caller must take it over. The two code sets
 * differ: 5 and 9 work only at a point, while 0 and 2 work in both.
 */
#include "game/3DEffect/ItemEffectCodes.h"

#include "game/3DEffect/ItemEffects.h"
#include "game/3DEffect/MissileExplosions.h"
#include "game/3DEffect/UnitExplosionEffectManager.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>

// The mean of the four parameters: a sum of 10 gives 2.5.
float boostLevelOf(float speedParameterSum) { return speedParameterSum / 4; }

// A value of 2500 gives 50; from 5000 up the result stays at 100, and negative values give 0.
float indomitableValueOf(float specialProcessValue) { return std::clamp(0.02f * specialProcessValue, 0.f, 100.f); }

namespace {

// The script's missile blast: no shooter, no struck unit, straight up.
QZCommonLib::AutonomousObject* scriptedMissileBlast(const D3DXVECTOR3& at) {
    return new HitMissileExplosion(nullptr, nullptr, nullptr, at, D3DXVECTOR3(0, 1, 0));
}

}  // namespace

QZCommonLib::AutonomousObject* createItemEffectOnUnit(int code, const ItemEffectSubject& s) {
    ICommandUnit* unit = s.unit;
    // Codes 3 and 13 come before the null test because neither uses s.unit: one takes the group,
    // the other nothing.
    if (code == 3) return new ButaiNoKizunaEffect(s.group);
    if (code == 13) return new StunGrenadeFx;
    if (unit == nullptr) return nullptr;
    switch (code) {
        case 0: return new UnitExplosionEffectManager(unit->position);
        case 1:
        case 18: return new RecoveryHitPoint(unit);
        case 2: return scriptedMissileBlast(unit->position);
        case 4: return new BoostItemEffect(unit, s.boostLevel);
        case 6: return new SparePartsEffect(unit);
        case 7: return new LeaderRepairEffect(unit);
        case 8: return new AidEffect(unit);
        case 10: return new IndomitableSpilitFx(unit, s.spiritValue);
        case 11: return new CounterFx(unit);
        case 12: return new DecoyFx(unit);
        case 14: return new RestorationDeviceFx(unit);
        case 15: return new RegenerationDeviceFx(unit);
        case 16: return new SecureSupplyLineFx(unit);
        case 17: return new HawkeyeFx(unit);
        case 19: return new RecoveryHitPointGraduallyFx(unit);
        case 20: return new SnipeFx(unit);
        default: return nullptr;
    }
}

QZCommonLib::AutonomousObject* createItemEffectAtPoint(int code, const D3DXVECTOR3& point) {
    switch (code) {
        case 0: return new UnitExplosionEffectManager(point);
        case 2: return scriptedMissileBlast(point);
        case 5: return new StopFightingFx(point);
        case 9: return new EvacuationSignalFx(point);
        default: return nullptr;
    }
}

#include "game/units/ShotEventRecorder.h"

#include "game/units/VantorSpec.h"

namespace {

ShotEventRecorder* listener = nullptr;

}  // namespace

void ShotEventRecorder::onShot(int32_t, ICommandUnit*, ICommandUnit*, const WeaponSpec& weapon, const D3DXVECTOR3&,
                               const D3DXVECTOR3&, int32_t) {
    weapons_[weapon.index] = &weapon;
}

const WeaponSpec* ShotEventRecorder::recordedWeapon(int32_t index) const {
    const auto found = weapons_.find(index);
    return found != weapons_.end() ? found->second : nullptr;
}

void setShotEventListener(ShotEventRecorder* value) { listener = value; }

ShotEventRecorder* getShotEventListener() { return listener; }

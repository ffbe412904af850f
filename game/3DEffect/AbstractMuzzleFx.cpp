/*
 * Fetches the shared resource while initializing members and calls load on it for each effect
 * built, before a derived constructor's body runs.
 */
#include "game/3DEffect/AbstractMuzzleFx.h"

#include "game/3DEffect/MuzzleShareResource.h"

AbstractMuzzleFx::AbstractMuzzleFx(ICommandUnit* shooter, const WeaponSpec* weapon, const D3DXVECTOR3& position,
                                   const D3DXVECTOR3& direction)
    : shooter(shooter),
      weapon(weapon),
      position(position),
      direction(direction),
      shared(MuzzleShareResource::getInstance()) {
    shared->load();
}

// One-call spawners of the muzzle effects and ground impacts, for the effect
// viewer's registry and the tests: each adds one effect at place, fired
// along direction by shooter (may be null; the cartridge finds the terrain
// through it), with map the terrain under ground impacts (may be null).
// Logic thread, with the effect store and the muzzle share resource loaded.
#pragma once

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/BazookaMuzzleFx.h"
#include "game/3DEffect/CartridgeEffect.h"
#include "game/3DEffect/HitGroundFx.h"
#include "game/3DEffect/MuzzleEffect.h"

#include <d3dx9math.h>

namespace shotspawns {

using List = QZCommonLib::AutonomousObjectList;
using Map = QZCommonLib::HeightMap;

// The two shots the ground impacts are shown with.
inline const D3DXVECTOR3 kStraightDown(0, -1, 0);
inline const D3DXVECTOR3 kGrazing(1, -0.1f, 0.2f);

// The machine gun's flash for its 0.1 s.
inline void spawnMuzzleFlash(List& list, const D3DXVECTOR3& place, const D3DXVECTOR3& direction,
                             ICommandUnit* shooter, Map*) {
    D3DXVECTOR3 unit = direction;
    D3DXVec3Normalize(&unit, &unit);
    list.add(new MuzzleEffect(shooter, nullptr, place, unit, 0.1f));
}

inline void spawnCartridge(List& list, const D3DXVECTOR3& place, const D3DXVECTOR3& direction,
                           ICommandUnit* shooter, Map*) {
    list.add(new CartridgeEffect(shooter, nullptr, place, direction));
}

inline void spawnBazookaMuzzle(List& list, const D3DXVECTOR3& place, const D3DXVECTOR3& direction,
                               ICommandUnit* shooter, Map*) {
    list.add(new BazookaMuzzleFx(shooter, nullptr, place, direction));
}

// The ground impact of a terrain kind (0 city area, 1 soil, 2 snowy field,
// 3 desert) at the smallest scale.
template <int Kind>
void spawnGroundImpact(List& list, const D3DXVECTOR3& place, const D3DXVECTOR3& direction, ICommandUnit*,
                       Map* map) {
    spawnHitGroundFx(Kind, nullptr, place, direction, list, map);
}
inline constexpr auto spawnCityAreaImpact = spawnGroundImpact<0>;
inline constexpr auto spawnSoilImpact = spawnGroundImpact<1>;
inline constexpr auto spawnSnowyFieldImpact = spawnGroundImpact<2>;
inline constexpr auto spawnDesertImpact = spawnGroundImpact<3>;

}  // namespace shotspawns

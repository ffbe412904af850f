// A bullet's impact on the terrain: spawnHitGroundFx works out how the
// bullet met the ground and adds the spawner of the terrain kind to the
// object list; the spawner adds the visible parts (spark bursts of dust,
// clods and streaks, and for the city area a jet and a flash) to the same
// list in its constructor and is finished at once. Logic thread.
//
// Every part takes its pictures from the terrain kind's ground set and its
// alpha over time and lifetime from the kind's ground tables; a part whose
// picture the set lacks is skipped (the set reports it once).
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/EffectToolBox.h"

#include <d3dx9math.h>

#include <cstdint>

namespace QZCommonLib {
class AutonomousObjectList;
class HeightMap;
}  // namespace QZCommonLib
struct WeaponSpec;

// What the parts of one impact are made from; lives for the spawning call.
struct GroundHitInfo {
    GroundHitInfo(const WeaponSpec* weapon, const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                  const D3DXVECTOR3& reflected, float speedScale, float amountScale, float sizeScale,
                  QZCommonLib::HeightMap* heightMap)
        : weapon(weapon),
          position(position),
          direction(direction),
          reflected(reflected),
          speedScale(speedScale),
          amountScale(amountScale),
          sizeScale(sizeScale),
          heightMap(heightMap) {}

    const WeaponSpec* weapon;  // not owned, not read here
    D3DXVECTOR3 position;      // the hit point
    D3DXVECTOR3 direction;     // the bullet's, as given
    D3DXVECTOR3 reflected;     // the unit direction mirrored on the terrain
    float speedScale;   // speeds and travel times
    float amountScale;  // counts and start spreads
    float sizeScale;    // widths, lengths, growth and sizes
    QZCommonLib::HeightMap* heightMap;  // not owned; may be null
};

// Terrain kind 1 soil, 2 snowy field, 3 desert, any other the city area.
// Nothing for a hit point below 0 (under the water). map may be null (level
// ground).
void spawnHitGroundFx(int32_t kind, const WeaponSpec* weapon, const D3DXVECTOR3& point, const D3DXVECTOR3& direction,
                      QZCommonLib::AutonomousObjectList& list, QZCommonLib::HeightMap* map);

class AbstractHitGroundFx : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    AbstractHitGroundFx(const GroundHitInfo& info, QZCommonLib::AutonomousObjectList& list);

    bool isFinished() const override { return finished; }
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList&, float) override {}

protected:
    GroundHitInfo info;  // read during construction only
    float timer = 0;
    bool finished = false;
};

// Rising puffs, the jet, additive streaks along the mirrored direction and
// the flash.
class CityAreaHitGroundFx : public AbstractHitGroundFx {
public:
    CityAreaHitGroundFx(const GroundHitInfo& info, QZCommonLib::AutonomousObjectList& list);
    void update(QZCommonLib::AutonomousObjectList&, float dt) override { timer += dt; }
};

// Quick puffs, streaks and three groups of clods that come to rest on the
// terrain.
class SoilHitGroundFx : public AbstractHitGroundFx {
public:
    SoilHitGroundFx(const GroundHitInfo& info, QZCommonLib::AutonomousObjectList& list);
};

// Puffs and three throws of snow, all coming to rest on the terrain.
class SnowyFieldHitGroundFx : public AbstractHitGroundFx {
public:
    SnowyFieldHitGroundFx(const GroundHitInfo& info, QZCommonLib::AutonomousObjectList& list);
};

// Large slow puffs, three groups of sand and streaks.
class DesertHitGroundFx : public AbstractHitGroundFx {
public:
    DesertHitGroundFx(const GroundHitInfo& info, QZCommonLib::AutonomousObjectList& list);
};

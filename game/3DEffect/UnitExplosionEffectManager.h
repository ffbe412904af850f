// The explosion of a destroyed unit. Added to the battle's object list at the
// unit's position, it draws nothing: on the 3D battle screen it spawns the
// core at its first update, the radial fire lines once 0.05 s have passed
// and the crawl fire lines once 0.09 s have; on the 2D battle map (battle
// mode 0) one flat explosion square instead. Updated on the thread that runs
// its list.
//
// Fire lines need the parameter sets of UnitExplosionResource: a manager run
// before its setupParams or after its release makes no lines (and says so
// once); the core and the 2D square are made from the effect store all the
// same.
#pragma once

#include "commonlib/framework/AutonomousObject.h"

#include <d3dx9math.h>

namespace QZCommonLib {
class AutonomousObjectList;
}

class UnitExplosionEffectManager : public QZCommonLib::AutonomousObject {
public:
    explicit UnitExplosionEffectManager(const D3DXVECTOR3& position);

    bool isFinished() const override { return finished; }
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

private:
    // Without preferences, the 3D screen.
    static bool onBattleMap();

    bool finished = false;
    bool coreSpawned = false;
    bool radialSpawned = false;
    bool crawlSpawned = false;
    bool reportedMissing = false;
    float elapsed = 0;
    D3DXVECTOR3 position;
};

// What the effect viewer spawns: a unit explosion at the position.
void spawnUnitExplosion(QZCommonLib::AutonomousObjectList& list, const D3DXVECTOR3& position);

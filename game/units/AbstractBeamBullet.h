// What the two beam bullets share: the shooter side's colour, the muzzle
// glow, the strike (on a unit with the beam hit sparks, on the ground with
// the impact and the beam's flash), the range end, the step whose tail stays
// at the muzzle for the first 0.1 s, and the map marker in the colour's
// column.
#pragma once

#include "game/3DEffect/Bulge.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/units/AbstractTrackableBullet.h"
#include "game/units/RangeDrop.h"
#include "game/units/UnitTable.h"

#include <d3d9.h>

class AbstractBeamBullet : public AbstractTrackableBullet, public EffectToolBox {
public:
    // Pink for a shooter on side 1, yellow for any other, both transparent.
    static constexpr D3DCOLOR kPink = 0x00FF88FF, kYellow = 0x00FFFF44;

    D3DCOLOR getColour() const { return colour; }
    bool hasStruck() const { return struck; }
    // The marker's column by the colour.
    void extra() override;

protected:
    AbstractBeamBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                       const D3DXVECTOR3& velocity, ICommandUnit* target);

    // Steers and ages the beam, and on the first call lights the glow ahead
    // of the muzzle by glowAhead along the steered velocity.
    void beginUpdate(QZCommonLib::AutonomousObjectList& list, float dt, float glowAhead, const Bulge::Swell& swell);
    // Until the beam has struck: a unit on the tested segment, else the ground.
    void strike(QZCommonLib::AutonomousObjectList& list);
    // The range drop; true (with the timeout reported) once the beam is spent.
    bool rangeEnd(float dt);
    // The head moves on until the strike; the tail stays at the muzzle for
    // the first 0.1 s, then follows at the same speed.
    void moveHead(float dt);
    void moveTail(float dt);
    // The end: the shooter forgets the beam as its live bullet.
    void finish();

    float age = 0;
    D3DXVECTOR3 muzzlePoint;
    D3DXVECTOR3 stepVelocity{0, 0, 0};
    int32_t shooterSide;
    D3DCOLOR colour;
    bool glowDone = false;
    WeaponSpec weaponCopy;
    ICommandUnit* target;
    bool struck = false;
    RangeDrop rangeDrop;
};

// The machine-gun tracer: it leaves the muzzle along a slightly scattered
// direction, is steered by the common guidance when it has a target, drops
// past its range, and ends on a unit (with the hit sparks), on the ground
// (with the ground impact) or spent. Its first update lights the muzzle
// flash and ejects a cartridge when the weapon has an ejection point; the
// first crossing of the water surface throws up a splash.
#pragma once

#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/Ignition.h"
#include "game/units/AbstractTrackableBullet.h"
#include "game/units/RangeDrop.h"
#include "game/units/UnitTable.h"

#include <array>

class MachineGunBullet2 : public AbstractTrackableBullet, public EffectToolBox {
public:
    static constexpr int kTracerQuads = 6;

    // Draws the tracer length and the scatter from the calling thread's
    // effect generator.
    MachineGunBullet2(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                      const D3DXVECTOR3& velocity, ICommandUnit* target);

    void draw() override {}
    // Logic thread: steer, drop, step; the muzzle flash and cartridge once;
    // then a unit hit or the ground; the splash once the path has crossed
    // the water surface.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    // Main thread: the tracer from the position, reaching forward along the
    // unscattered launch direction.
    void onSnapshot() override;
    // The six tracer quads, additive, with the seventh fire picture; nothing
    // without that picture.
    void drawTranslucent() override;
    // The map marker's picture again.
    void extra() override;

    const D3DXVECTOR3& getVelocity() const { return velocity; }
    const D3DXVECTOR3& getFireDirection() const { return fireDirection; }
    const D3DXVECTOR3& getStepVelocity() const { return stepVelocity; }
    float getTracerLength() const { return tracerLength; }
    bool hasCrossedSurface() const { return crossedSurface; }
    bool hasEjectionPoint() const { return hasEjectPoint; }
    const std::array<BillboardVertex, 4 * kTracerQuads>& getTracerVertices() const { return tracerVertices; }

private:
    void buildTracer();
    void splash(QZCommonLib::AutonomousObjectList& list);

    WeaponSpec weaponCopy;
    bool muzzleDone = false;
    bool cartridgeDone = false;
    bool hasEjectPoint = false;
    D3DXVECTOR3 muzzlePoint;
    D3DXVECTOR3 fireDirection;  // unit, unscattered
    D3DXVECTOR3 ejectPoint;
    bool splashDone = false;
    bool crossedSurface = false;
    IgnitionParam dropSplash{};
    IgnitionParam spraySplash{};
    std::array<BillboardVertex, 4 * kTracerQuads> tracerVertices{};
    D3DXVECTOR3 stepVelocity{0, 0, 0};
    RangeDrop rangeDrop;
    float tracerLength = 20;
};

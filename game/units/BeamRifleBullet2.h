// The rifle beam: a glowing capsule that grows from the muzzle to its
// longest length, trails sparkles and, once it has struck, shrinks into the
// point of impact at twice its speed. Its size follows the muzzle-effect
// name of the weapon ("BEAM-", "L-BEAM-", "LL-BEAM-").
#pragma once

#include "game/units/AbstractBeamBullet.h"
#include "game/units/BeamSparkles.h"
#include "game/units/CapsuleMesh.h"

class BeamRifleBullet2 : public AbstractBeamBullet {
public:
    BeamRifleBullet2(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                     const D3DXVECTOR3& velocity, ICommandUnit* target);

    void draw() override {}
    // Logic thread: steer, the glow once, the strike, the range end, the
    // step, the sparkles, the tail; then the drawn length.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    // Main thread: the capsule and the sparkles as they stand now.
    void onSnapshot() override;
    // The sparkles, then the capsule, additive and untextured.
    void drawTranslucent() override;

    float getBeamWidth() const { return beamWidth; }
    float getMaxLength() const { return maxLength; }
    float getBeamLength() const { return beamLength; }
    const BeamRifleParticle& getSparkles() const { return sparkles; }
    const CapsuleMesh& getBeamMesh() const { return beamMesh; }

private:
    CapsuleMesh beamMesh;
    float maxLength = 100;
    float beamWidth = 0.1f;
    float beamLength = 0;
    BeamRifleParticle sparkles;
};

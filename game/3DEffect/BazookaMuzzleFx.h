// The bazooka's and the 180 mm cannon's shot at the gun: three fire
// billboards that follow the muzzle for their short life, and from 0.2 s on
// five grey smoke puffs drifting from the start point and five white puffs
// growing in place, 0.1 s apart. Finished when all three sets have expired.
//
// update runs on the logic thread; onSnapshot copies the particles the draw
// uses.
#pragma once

#include "game/3DEffect/AbstractMuzzleFx.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/BillboardParticle.h"

#include <vector>

class BazookaMuzzleFx : public AbstractMuzzleFx {
public:
    // velocity is the shell's initial velocity, not necessarily unit.
    BazookaMuzzleFx(ICommandUnit* shooter, const WeaponSpec* weapon, const D3DXVECTOR3& position,
                    const D3DXVECTOR3& velocity);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    // Main thread: the fire at the shooter's live muzzle.
    void drawTranslucent() override;

    const std::vector<BillboardParticle>& getFire() const { return fireParticles; }
    const std::vector<BillboardParticle>& getGraySmoke() const { return graySmoke; }
    const std::vector<BillboardParticle>& getWhiteSmoke() const { return whiteSmoke; }
    bool hasSmokeStarted() const { return smokeStarted; }

private:
    bool fireDone = false, graySmokeDone = false, whiteSmokeDone = false;
    std::vector<BillboardParticle> fireParticles, graySmoke, whiteSmoke;
    D3DXVECTOR3 muzzlePoint;
    bool smokeStarted = false;
    BasicBillboardEffect fireBillboards{3}, grayBillboards{5}, whiteBillboards{5};

    // What the draw reads, copied at the snapshot.
    struct Drawn {
        std::vector<BillboardParticle> fire, graySmoke, whiteSmoke;
        bool fireDone = false, graySmokeDone = false, whiteSmokeDone = false, smokeStarted = false;
    };
    Drawn drawn;
};

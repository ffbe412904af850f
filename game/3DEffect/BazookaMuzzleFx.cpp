/*
 * Builds three billboard sets at the muzzle and runs each until its particles expire. The
 * constructor makes all the particles at once; update ages the fire from the start and the two
 * smokes only after kSmokeStart. onSnapshot copies particles and flags into drawn, and
 * drawTranslucent takes those from there, but looks up the muzzle position at draw time.
 */
#include "game/3DEffect/BazookaMuzzleFx.h"

#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/MuzzleShareResource.h"
#include "game/3DEffect/WeaponPoint.h"

using namespace QZCommonLib;

namespace {

constexpr float kSmokeStart = 0.2f;
constexpr float kGraySmokeRoll = 10.0f;

}  // namespace

BazookaMuzzleFx::BazookaMuzzleFx(ICommandUnit* shooter, const WeaponSpec* weapon, const D3DXVECTOR3& position,
                                 const D3DXVECTOR3& velocity)
    : AbstractMuzzleFx(shooter, weapon, position, velocity), muzzlePoint(position) {
    // The fire's drift is a multiple of direction, so without unit length the shell's speed would
    // leak into how far the flames reach.
    normalizeSafe(&direction);
    fireBillboards.setAnimation(shared->fire9());
    for (int i = 0; i < 3; ++i) {
        BillboardParticle p;
        p.position = p.start = randomVector(0.5f);
        p.size = randomUnitFine() * 0.1f + 0.2f;
        // Growth is steep because the fire calculator caps the size at 8: a flame starting at 0.2
        // gets there after 0.078 s.
        p.growRate = 100;
        p.drift = direction * (randomUnitFine() * 0.5f + 1);
        fireParticles.push_back(p);
    }
    grayBillboards.setAnimation(shared->graySmokeAnimation());
    for (int i = 0; i < 5; ++i) {
        BillboardParticle p;
        p.position = p.start = randomVector(1.5f);
        p.size = randomUnitFine() * 5 + 10;
        p.growRate = 5;
        p.colour = 0xFF606760;
        p.drift = randomVector(1) * 5;
        graySmoke.push_back(p);
    }
    whiteBillboards.setAnimation(shared->whiteSmokeAnimation());
    for (int i = 0; i < 5; ++i) {
        BillboardParticle p;
        // The puffs hold world positions in offset.
        p.offset = position;
        p.ownerData = shooter;
        p.colour = 0xFFD2C8C8;
        p.position = p.start = randomVector(3);
        p.size = randomUnitFine() * 2 + 3;
        p.growRate = randomUnitFine() * 2 + 8;
        // A negative age postpones expiry: puff 4 starts at -0.4 and ends 0.4 s after puff 0.
        // Growth does not look at age, so it is not postponed.
        p.age = -0.1f * static_cast<float>(i);
        whiteSmoke.push_back(p);
    }
}

void BazookaMuzzleFx::update(AutonomousObjectList&, float dt) {
    timer += dt;
    // Until this is set the smoke particles are not aged at all, so their full lifetime counts
    // from here and not from the shot.
    if (timer >= kSmokeStart) smokeStarted = true;
    if (!fireDone) fireDone = updateBillboardParticles(fireParticles, bazFireBillBoardCalculator, *shared->fire9(), dt);
    if (smokeStarted) {
        if (!graySmokeDone)
            graySmokeDone = updateBillboardParticles(graySmoke, bazGraySmokeBillBoardCalculator,
                                                     *shared->graySmokeAnimation(), dt);
        if (!whiteSmokeDone)
            whiteSmokeDone = updateBillboardParticles(whiteSmoke, basicBillBoardCalculator,
                                                      *shared->whiteSmokeAnimation(), dt);
    }
    // The smoke flags can only turn true after smokeStarted, so a fire that dies early does not
    // end the effect.
    finished = fireDone && graySmokeDone && whiteSmokeDone;
}

void BazookaMuzzleFx::onSnapshot() {
    // Frames are assigned on the copies, after copying.
    drawn.fire = fireParticles;
    fireBillboards.assignFrames(drawn.fire, true);
    drawn.smokeStarted = smokeStarted;
    // Before the smoke starts its copies stay empty; drawTranslucent returns early on the copied
    // flag.
    if (smokeStarted) {
        drawn.graySmoke = graySmoke;
        drawn.whiteSmoke = whiteSmoke;
        grayBillboards.assignFrames(drawn.graySmoke, true);
        whiteBillboards.assignFrames(drawn.whiteSmoke, true);
    }
    drawn.fireDone = fireDone;
    drawn.graySmokeDone = graySmokeDone;
    drawn.whiteSmokeDone = whiteSmokeDone;
}

void BazookaMuzzleFx::drawTranslucent() {
    muzzlePoint = weaponPointPosition(shooter, 0, -1);
    if (!drawn.fireDone) fireBillboards.draw(drawn.fire, muzzlePoint, 0, true, 1, true);
    if (!drawn.smokeStarted) return;
    if (!drawn.graySmokeDone) grayBillboards.draw(drawn.graySmoke, position, kGraySmokeRoll, false, 1, true);
    // The origin is null because each puff already carries its world position in offset; adding
    // position here would count it twice.
    if (!drawn.whiteSmokeDone) whiteBillboards.draw(drawn.whiteSmoke, D3DXVECTOR3(0, 0, 0), 0, false, 1, true);
}

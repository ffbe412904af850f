/*
 * Spawns other effects at a beam's impact and draws nothing itself. The first update adds the
 * streaks to the object list and asks for a smoke and a spark burst, each guarded by a flag so
 * that it happens once. When the three flags are set, or the time limit passes, the effect is
 * finished; the spawned streaks live on in the list.
 */
#include "game/3DEffect/BeamHitEffect.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/HitBursts.h"
#include "game/3DEffect/ParticleLine.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/units/ICommandUnit.h"

using namespace QZCommonLib;

namespace {

const D3DXVECTOR3 kSlightlyDown(0, -0.1f, 0);
constexpr float kTurnStep = 0.31415927f;  // a tenth of a half turn
constexpr float kFullTurn = 6.2831855f;
constexpr int32_t kStreakPoints = 12;
constexpr float kStreakLifetime = 1;
constexpr float kStreakFade = 1.75f;
constexpr float kStreakColour[4] = {1, 1, 1, 1};

const HitBurstRow kSmoke = {24, 5, 3, 30, 15, 30, 15, 10, 10, 2.5f, 6, 2, HitBurstRow::kSmoke, 1, 10, 5, 7.5f, 500,
                            false, 1};
const HitBurstRow kSparks = {16, 5, 3, 200, 50, 400, 100, 6, 3, 2, 10, 1, HitBurstRow::kFireSparks, 1, 15, 5, 7.5f,
                             150, false, 1};

int nextRand() { return effectRandom().next(); }

// With no preference object the streaks are shown.
bool streaksShown() {
    Preference* preference = Application::getPreference();
    return preference == nullptr || preference->getBattleMode() != 2;
}

// Works on a normalised copy: an impact at (0, 0, 10) with direction (0, 0, 2) gives (0, 0, 5),
// whatever the length of direction.
D3DXVECTOR3 beamStart(const D3DXVECTOR3& position, const D3DXVECTOR3& direction) {
    D3DXVECTOR3 d = direction;
    normalizeSafe(&d);
    return position - d * 5;
}

}  // namespace

BeamHitEffect::BeamHitEffect(ICommandUnit* shooter, int32_t, const WeaponSpec*, const D3DXVECTOR3& position,
                             const D3DXVECTOR3& direction)
    : shooter(shooter), position(beamStart(position, direction)), direction(direction) {
    smokeParams.setDefaults();
    sparkParams.setDefaults();
}

void BeamHitEffect::spawnStreaks(AutonomousObjectList& list) {
    // A null shooter gets the same picture as the sides other than 1.
    const bool side1 = shooter != nullptr && shooter->getSide() == 1;
    Material* picture = magazine->beamTextures.at(side1 ? 1 : 2);
    if (picture == nullptr) return;
    D3DXVECTOR3 d = direction;
    normalizeSafe(&d);
    D3DXVECTOR3 around;
    // A vector square to the beam, which the loop turns about it. Its length is 1 for a horizontal
    // beam and shrinks to 0 for a vertical one, where the streaks keep only their along and random
    // parts.
    vec3Cross(&around, D3DXVECTOR3(0, 1, 0), d);
    float phi = 0;
    for (int i = 0; i < kStreaks; ++i) {
        // Sizes run from 0.65 to 0.99. The draws in this loop come from a shared sequence, so
        // their order (size, three axes, side, speed) decides the result.
        const float size = static_cast<float>(nextRand() % 35) * 0.01f + 0.65f;
        D3DXVECTOR3 r;
        // Each axis lies between -2048 and 2047; only the direction matters, as the vector is
        // normalised next.
        for (float* axis : {&r.x, &r.y, &r.z}) *axis = static_cast<float>((nextRand() & 4095) - 2048);
        normalizeSafe(&r);
        Quaternion turn;
        quaternionFromAxisAngle(&turn, phi, d);
        D3DXVECTOR3 c;
        quaternionRotate(turn, &c, around);
        const D3DXVECTOR3 along = nextRand() % 4 != 0 ? -d : d;
        // The weights are 0.4 along the beam, 0.3 around it and 0.3 random, and the factor is 30
        // to 59. The sum is not normalised, so parts that oppose each other make a slower streak.
        const D3DXVECTOR3 velocity = (along * 0.4f + c * 0.3f + r * 0.3f) * static_cast<float>(nextRand() % 30 + 30);
        list.add(new ParticleLine(shooter, kStreakPoints, size, kStreakLifetime, picture, true, kStreakFade,
                                  kStreakColour, position, velocity));
        // Twenty steps make one full turn: streak 5 stands at 1.57 radians, a quarter of the way
        // round.
        phi += kTurnStep;
        if (phi >= kFullTurn) phi = 0;
    }
}

void BeamHitEffect::update(AutonomousObjectList& list, float dt) {
    timer += dt;
    if (!linesSpawned) {
        if (streaksShown()) spawnStreaks(list);
        // Set even when the streaks are hidden or have no picture; otherwise the finish test below
        // would wait for the time limit.
        linesSpawned = true;
    }
    spawnHitBurstOnce(smokeSpawned, list, smokeParams, kSmoke, *magazine, position, kSlightlyDown,
                      Ignition::kAllAround);
    spawnHitBurstOnce(sparksSpawned, list, sparkParams, kSparks, *magazine, position, kSlightlyDown,
                      Ignition::kAllAround);
    if ((linesSpawned && smokeSpawned && sparksSpawned) || timer >= duration) finished = true;
}

/*
 * Scatters a few puffs round a hit point, lifts them together at 1 a second and finishes once the
 * timer covers the flip-book's length. One billboard quad, set up at the snapshot, is drawn again
 * for each copied puff.
 */
#include "game/3DEffect/MachineGunHitExplosion.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"

namespace {

constexpr int32_t kSheetCells = 16;

}  // namespace

// puffCount is declared before puffSize, so its random number is drawn first. Draws of 0.5 give 1
// + 1 = 2 puffs of size 6.
MachineGunHitExplosion::MachineGunHitExplosion(const HitEffectInfo& info)
    : AbstractBulletHitEffect(info),
      puffCount(1 + static_cast<int32_t>(3 * randomUnit())),
      puffSize((randomUnit() + 1) * 4) {
    for (int32_t i = 0; i < puffCount; ++i) {
        D3DXVECTOR3 puff = info.position;
        for (float* axis : {&puff.x, &puff.y, &puff.z}) {
            // Drawn in its own statement so that it comes before the sign.
            const float unit = randomUnit();
            *axis += randomSign() * 2 * unit;
        }
        puffPositions.push_back(puff);
    }
    const EffectTextureSet& set = magazine->mcgTextures;
    if (set.size() < 2) return;
    animation.addSheet(set.texture(0), kSheetCells, false);
    animation.addSheet(set.texture(1), kSheetCells, false);
    animation.setFrames(magazine->mcg00Frames);
    billboard.setAnimation(&animation);
}

void MachineGunHitExplosion::update(QZCommonLib::AutonomousObjectList&, float dt) {
    timer += dt;
    billboard.advance(dt);
    for (D3DXVECTOR3& puff : puffPositions) puff += riseVelocity * dt;
    if (timer >= animation.totalLength()) finished = true;
}

void MachineGunHitExplosion::onSnapshot() {
    billboard.setupQuad(puffSize, info.position, 1, 1, 1, 1, -1);
    drawnPuffs = puffPositions;
}

void MachineGunHitExplosion::drawTranslucent() {
    // The quad built round the hit point turns about each puff, so the copies
    // stand apart round the hit.
    for (const D3DXVECTOR3& puff : drawnPuffs) billboard.drawSingle(puff, D3DXVECTOR3(0, 0, 0), 0, false, 1);
}

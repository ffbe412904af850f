/*
 * Shows a fixed cluster of billboards that all play one flip book. The constructor places the
 * particles and picks the sheet by side; after that only the flip-book time moves, through
 * billboards->advance. onSnapshot assigns the frames and drawTranslucent draws the same particle
 * array.
 */
#include "game/3DEffect/BeamRifleHitBeam.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/units/ICommandUnit.h"

namespace {

constexpr int kBillboards = 11;
constexpr int32_t kSheetCells = 16;

}  // namespace

BeamRifleHitBeam::BeamRifleHitBeam(const HitEffectInfo& info)
    : AbstractBulletHitEffect(info),
      billboards(std::make_unique<BasicBillboardEffect>(kBillboards)),
      animation(std::make_unique<UvAnimation>()) {
    // One fewer than kBillboards, as the bright core added afterwards takes the last place.
    for (int i = 0; i < kBillboards - 1; ++i) {
        BillboardParticle particle;
        particle.size = (randomUnit() + 1) * 5;
        particle.position = info.position;
        for (float* axis : {&particle.position.x, &particle.position.y, &particle.position.z}) {
            // Distance is drawn before the sign, in its own statement, so the order of random
            // draws is fixed. A unit of 0.4 with sign -1 shifts the axis by -2.
            const float unit = randomUnit();
            *axis += unit * 5 * randomSign();
        }
        // The top byte is alpha: 0x4D is 77 of 255, about 30 %.
        particle.colour = 0x4DFFFFFF;
        particles.push_back(particle);
    }
    BillboardParticle core;
    core.position = info.position;
    core.size = 20;
    core.colour = 0xFFFFFFFF;
    particles.push_back(core);

    const size_t entry = info.shooter != nullptr && info.shooter->getSide() == 1 ? 0 : 1;
    const EffectTextureSet& set = magazine->bmrfTextures;
    if (entry >= set.size()) return;
    animation->addSheet(set.texture(entry), kSheetCells, false);
    animation->setFrames(magazine->bmrf00Frames);
    // billboards gets a plain pointer; animation stays owned by this object.
    billboards->setAnimation(animation.get());
}

void BeamRifleHitBeam::update(QZCommonLib::AutonomousObjectList&, float dt) {
    timer += dt;
    billboards->advance(dt);
    if (timer >= animation->totalLength()) finished = true;
}

void BeamRifleHitBeam::onSnapshot() { billboards->assignFrames(particles, false); }

void BeamRifleHitBeam::drawTranslucent() {
    // The particles hold world positions, hence the null origin.
    billboards->draw(particles, D3DXVECTOR3(0, 0, 0), 0, false, 1, false);
}

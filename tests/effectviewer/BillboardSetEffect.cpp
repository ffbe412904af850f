/*
 * Scatters smoke particles round a point once, then moves them in update until the billboard
 * routine reports the set finished. Drawing reads a copy taken at the snapshot, so an update does
 * not change the particles being drawn.
 */
#include "BillboardSetEffect.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"

namespace effectviewer {

BillboardSetEffect::BillboardSetEffect(const D3DXVECTOR3& origin, int count, float spread, float speed,
                                       float lifetime)
    : set_(count) {
    animation_.addSheet(PowderMagazine::getInstance()->smokeTextures.texture(0), 1, false);
    animation_.setFrames({{0, lifetime, -1, 0}});
    set_.setAnimation(&animation_);
    for (int i = 0; i < count; ++i) {
        BillboardParticle p;
        // Only x and z take a random sign; y is offset by the plain random factor.
        p.position = origin + D3DXVECTOR3(spread * randomSign() * randomUnit(), spread * randomUnit(),
                                          spread * randomSign() * randomUnit());
        p.start = p.position;
        p.size = 3.f + 3.f * randomUnit();
        p.direction = D3DXVECTOR3(0.f, 1.f, 0.f);
        // With a random factor of 0.5, a speed of 8 becomes 6.
        p.speed = speed * (0.5f + 0.5f * randomUnit());
        p.growRate = 2.f;
        p.colour = 0xFFE0E0E0;
        particles_.push_back(p);
    }
}

void BillboardSetEffect::update(QZCommonLib::AutonomousObjectList&, float dt) {
    set_.advance(dt);
    finished_ = updateBillboardParticles(particles_, basicBillBoardCalculator, animation_, dt);
}

void BillboardSetEffect::onSnapshot() {
    drawn_ = particles_;
    set_.assignFrames(drawn_, true);
}

void BillboardSetEffect::drawTranslucent() { set_.draw(drawn_, D3DXVECTOR3(0, 0, 0), 0, false, 1, true); }

}  // namespace effectviewer

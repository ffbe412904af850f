/*
 * Builds two billboard effects whose whole random layout is drawn in the constructor, so that
 * update only moves time on. The flash stays in place until its animation has played; the jet
 * computes each billboard's place from its own age, which starts negative as a launch delay. Both
 * read the city-area set of the magazine. The jet's draw uses the particle copy made in
 * onSnapshot, so that has to run after update.
 */
#include "game/3DEffect/CityAreaGroundFx.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"

#include <cmath>

using namespace QZCommonLib;

namespace {

constexpr int kCityArea = 0;
constexpr int32_t kFlashCells = 16;
constexpr float kDegreesToRadians = D3DX_PI / 180;

// A random sign, then a random unit: in [-1, 1] without 0.
float signedUnit() {
    // The sign gets its own statement because C++ does not fix the order of two calls within one
    // expression, and the draws must keep their sequence.
    const float sign = randomSign();
    return sign * randomUnit();
}

}  // namespace

// ---------------------------------------------------------------- the flash

CityAreaFlashFx::CityAreaFlashFx(const GroundHitInfo& info, AutonomousObjectList& list)
    : AbstractHitGroundFx(info, list) {
    particle.size = 10 * info.sizeScale;
    // With a sizeScale of 1 the size is 10 and the centre lies about 3.33 above the hit.
    particle.position = particle.start = info.position + D3DXVECTOR3(0, particle.size * 0.33333334f, 0);
    const EffectTextureSet& set = magazine->groundSet(kCityArea);
    animation.addSheet(set.texture(kPicture), kFlashCells, false);
    animation.setFrames(magazine->getGroundAnimation(kCityArea, 0));
    billboard.setAnimation(&animation);
}

void CityAreaFlashFx::update(AutonomousObjectList&, float dt) {
    timer += dt;
    billboard.advance(dt);
    if (timer >= animation.totalLength()) finished = true;
}

void CityAreaFlashFx::onSnapshot() {
    billboard.setupQuad(particle.size, particle.position, 1, 1, 1, 1, -1);
}

void CityAreaFlashFx::drawTranslucent() {
    // The position is set in the constructor and never changed, so the draw can read it without a
    // copy.
    billboard.drawSingle(particle.position, D3DXVECTOR3(0, 0, 0), 0, true, 2);
}

// ---------------------------------------------------------------- the jet

CityAreaSparkAFx::CityAreaSparkAFx(const GroundHitInfo& info, AutonomousObjectList& list)
    : AbstractHitGroundFx(info, list),
      streamCount(static_cast<int32_t>(10 * info.amountScale)),
      perStream(streamCount),
      billboards(streamCount * perStream) {
    // The billboard count relies on streamCount and perStream being declared before billboards. An
    // amountScale of 0.25 gives 2 streams of 2; below 0.1 there are none, the loop is skipped and
    // the first update finishes the effect.
    const float S = info.speedScale, Z = info.sizeScale;
    // The upward part of the jets: sin 20 to sin 40 degrees.
    const float e = std::sin((randomUnit() + 1) * 20 * kDegreesToRadians);
    BillboardParticle record;
    for (int32_t stream = 0; stream < streamCount; ++stream) {
        const float a = signedUnit();
        const float b = signedUnit();
        record.position = record.start = info.position + D3DXVECTOR3(a * 0.25f, 0, b * 0.25f);
        const float a1 = signedUnit();
        const float a2 = signedUnit();
        const float a3 = signedUnit();
        // All streams share e, and a2 at half weight moves the y part by up to 0.5 either way: for
        // e = 0.35 it runs from -0.15 to 0.85. The sum is not normalised, so its length also
        // scales the speed.
        record.direction = 0.5f * D3DXVECTOR3(a1, a2 * 0.5f + e, a3) + 0.5f * info.reflected;
        record.speed = randomUnit() * 30 * S + 50 * S;
        for (int32_t j = 0; j < perStream; ++j) {
            // A later j gets a shorter delay: of 10 billboards the first waits 0.05 to 0.1 s, the
            // last 0.005 to 0.01 s.
            record.age = -(randomUnit() + 1) * 0.05f * static_cast<float>(perStream - j) / static_cast<float>(perStream);
            record.size = randomUnit() * 3 * Z + 3 * Z;
            particles.push_back(record);
        }
    }
    const EffectTextureSet& set = magazine->groundSet(kCityArea);
    animation.addSheet(set.texture(kPicture), 1, false);
    animation.setFrames(magazine->getGroundAnimation(kCityArea, 1));
    billboards.setAnimation(&animation);
}

void CityAreaSparkAFx::update(AutonomousObjectList&, float dt) {
    // Assumed done until a billboard that is still playing or waiting clears it.
    finished = true;
    timer += dt;
    billboards.advance(dt);
    for (BillboardParticle& p : particles) {
        if (p.finished) continue;
        // Tests the age before this step is added, so a billboard that passes the end now is
        // marked at the next update.
        if (animation.totalLength() <= p.age)
            p.finished = true;
        else
            finished = false;
        p.age += dt;
        if (p.age >= 0) {
            // Computed from the start rather than accumulated, so the path does not depend on the
            // frame rate. At age 0.5 the drop is 1.225.
            p.position = p.start + p.direction * p.speed * p.age;
            p.position.y -= fallDistance(p.age);
        }
    }
}

void CityAreaSparkAFx::onSnapshot() {
    drawnParticles = particles;
    billboards.assignFrames(drawnParticles, true);
}

void CityAreaSparkAFx::drawTranslucent() {
    billboards.draw(drawnParticles, D3DXVECTOR3(0, 0, 0), 0, true, 1, true);
}

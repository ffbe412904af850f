/*
 * Sets up a set of particles around given points and then ages, moves and restarts them.
 * initParticles replaces all records, so setMagnitude and drawSpeeds, which write into those
 * records, must come after it. updateParticles first uses up each particle's start delay and then
 * moves it; at the end of its life a particle starts again from its spawn offset. Once retiring is
 * set, a particle that ends its life also leaves liveParticles, which thus empties bit by bit.
 */
#include "game/3DEffect/BasicParticleParam.h"

#include "commonlib/3Denv/DxUtils.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr size_t kPickListSize = 100;

int draw() { return effectRandom().next(); }

// The result is a whole number of steps below range: 0.5 at 100 steps per unit gives 0.00 to 0.49.
// A range shorter than one step, or a negative one, gives 0 and takes no random number.
float randomSteps(float range, float perUnit, float step) {
    const int steps = static_cast<int>(range * perUnit);
    return steps > 0 ? static_cast<float>(draw() % steps) * step : 0.f;
}

float jitterOf(float halfRange) {
    if (halfRange <= 0.01f) return 0;
    const float sign = draw() % 2 != 0 ? -1.f : 1.f;
    return sign * particleRandomPart(halfRange);
}

}  // namespace

float particleRandomPart(float range) { return randomSteps(range, 100, 0.01f); }

float particleRandomDelay(float range) { return randomSteps(range, 1000, 0.001f); }

void BasicParticleParam::buildPickList(std::vector<const QZCommonLib::Material*>& out) {
    out.clear();
    int32_t sum = 0;
    for (const PickEntry& entry : pickEntries) sum += entry.percent;
    // The list stays empty in this case, and initParticles then gives its particles no texture.
    if (sum != 100) {
        QZCommonLib::showSourceErrorBox("Particle Count Error.", ".\\3DEffect\\3DParticleEffect", 77);
        return;
    }
    // Counted down on a copy: the entries keep their percents for the next build.
    std::vector<int32_t> left;
    for (const PickEntry& entry : pickEntries) left.push_back(entry.percent);
    bool added = true;
    while (out.size() < kPickListSize && added) {
        added = false;
        // Each round takes one from every entry that has some left, which mixes the textures: 50,
        // 30 and 20 percent give 20 rounds of three, 10 rounds of two and then 20 of the first
        // alone.
        for (size_t i = 0; i < left.size() && out.size() < kPickListSize; ++i) {
            if (left[i] <= 0) continue;
            out.push_back(pickEntries[i].texture);
            --left[i];
            added = true;
        }
    }
}

void BasicParticleParam::stopEmission() { retiring = true; }

void BasicParticleParam::initParticles(const std::vector<D3DXVECTOR3>& points) {
    pointCount = static_cast<uint32_t>(points.size());
    count = pointCount * perPoint;
    particles.assign(count, ParticleRecord{});
    liveParticles.clear();
    if (unit != nullptr) origin = unit->position;
    buildPickList(pickList);
    // A negative spreadTime asks for the time an average particle needs to reach the end of its
    // life. With lives of 0.2 to 0.4 the mean is 0.3: a decay of 0.5 gives 0.3 / 0.5 = 0.6, and a
    // decay of -0.5 gives 0.7 / 0.5 = 1.4.
    if (spreadTime < 0) {
        // Without a decay no spread can be derived: the particles start together.
        const float m = (minLife + maxLife) / 2;
        spreadTime = lifeDecay < 0 ? (1 - m) / -lifeDecay : lifeDecay > 0 ? m / lifeDecay : 0.f;
    }
    for (uint32_t p = 0; p < pointCount; ++p) {
        for (uint32_t k = 0; k < perPoint; ++k) {
            const uint32_t i = p * perPoint + k;
            ParticleRecord& particle = particles[i];
            // Drawn in separate statements to fix the order of the random numbers, which function
            // arguments would leave open.
            const float jx = jitterOf(jitter.x);
            const float jy = jitterOf(jitter.y);
            const float jz = jitterOf(jitter.z);
            particle.life = minLife + particleRandomPart(maxLife - minLife);
            particle.spawnOffset = points[p] + D3DXVECTOR3(jx, jy + heightOffset, jz);
            particle.position = particle.spawnOffset;
            particle.birthOrigin = origin;
            particle.size = minSize + particleRandomPart(maxSize - minSize);
            particle.index = static_cast<int32_t>(i);
            // With four particles per point and a spread of 2 the delays are 0, 0.5, 1 and 1.5,
            // the same at every point.
            if (evenSpread)
                particle.delay = static_cast<float>(k) / static_cast<float>(perPoint) * spreadTime;
            else
                particle.delay = spreadTime != 0 ? particleRandomDelay(spreadTime) : 0.f;
            // The draw is taken even from an empty list, so the sequence does
            // not depend on the percents; such a particle has no texture.
            const size_t pick = static_cast<size_t>(draw()) % kPickListSize;
            particle.texture = pick < pickList.size() ? pickList[pick] : nullptr;
            liveParticles.insert(particle.index);
        }
    }
    sourceBlend = 5;
    destBlend = additive ? 2 : 6;
}

void BasicParticleParam::setMagnitude(float percent) {
    const float x = std::min(std::fabs(percent), 100.f);
    const uint32_t total = pointCount * perPoint;
    std::set<uint32_t> chosen;
    if (total > 0) {
        // The share in double with a thousandth of a particle to spare, so that
        // 100 % is every particle and 20 % of 250 is 50, not one fewer.
        const size_t n = static_cast<size_t>(static_cast<double>(x) * 0.01 * static_cast<double>(total) + 1e-3);
        // A number drawn twice adds nothing to the set but costs a try; the limit on tries keeps
        // the loop finite.
        for (int tries = 0; tries < 2000 && chosen.size() < n; ++tries)
            chosen.insert(static_cast<uint32_t>(draw()) % total);
    }
    // updateParticles does not look at this flag, so disabled particles go on moving and ageing
    // and are in mid-course when enabled again.
    for (uint32_t i = 0; i < particles.size(); ++i) particles[i].enabled = chosen.count(i) != 0;
}

bool BasicParticleParam::consumeDelay(ParticleRecord& particle, float dt) {
    if (particle.delay <= 0) return false;
    // The update that uses up the delay still counts as waiting, and its surplus is dropped: a
    // delay of 0.05 at steps of 0.03 holds the particle for two updates.
    particle.delay -= dt;
    return true;
}

bool BasicParticleParam::isParticleDone(ParticleRecord& particle, bool rising) {
    const bool done = rising ? particle.life <= 0 : particle.life >= 1;
    // Erasing an index that is already gone has no effect, so a retired particle may end its life
    // repeatedly.
    if (done && retiring) liveParticles.erase(particle.index);
    return done;
}

void BasicParticleParam::respawnParticle(ParticleRecord& particle) {
    // Size, texture and speed stay as they were; only the place, the life and the birth origin are
    // renewed.
    particle.position = particle.spawnOffset;
    particle.life = minLife + particleRandomPart(maxLife - minLife);
    if (unit != nullptr) origin = unit->position;
    particle.birthOrigin = origin;
}

void BasicParticleParam::moveAndAge(ParticleRecord& particle, float dt) {
    particle.position += dt * driftSpeed * driftDirection + dt * particle.speed * particle.direction;
    particle.life -= dt * lifeDecay;
    // Life ends at 0 here, so 0.6 at a decay of 0.5 lasts 1.2. The restart happens while retiring
    // too; only liveParticles then shows that the particle has ended.
    if (isParticleDone(particle, true)) respawnParticle(particle);
}

void BasicParticleParam::updateParticles(float dt) {
    age += dt;
    for (ParticleRecord& particle : particles)
        if (!consumeDelay(particle, dt)) moveAndAge(particle, dt);
    // Tested after the particles have moved, so those ending their life in this same update still
    // count as live until their next end.
    if (autoStop && age >= stopTime) retiring = true;
}

void BasicParticleParam::drawSpeeds(float minSpeed, float maxSpeed) {
    for (ParticleRecord& particle : particles) particle.speed = minSpeed + particleRandomPart(maxSpeed - minSpeed);
}

#include "game/3DEffect/ParticleParamKinds.h"

#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>
#include <cmath>

using QZCommonLib::normalizeSafe;

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.f;

D3DXVECTOR3 normalised(D3DXVECTOR3 v) {
    normalizeSafe(&v);
    return v;
}

D3DXVECTOR3 turnedAboutY(const D3DXVECTOR3& v, float radians) {
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, radians);
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &v, &turn);
    return out;
}

// The rise or fall shared by the hit kinds: the timer runs, the particle
// stands at its start offset moved by rate x t vertically and turned by
// turnRate x t degrees; it is reborn once reborn(height) says so.
template <class Reborn>
void runVertical(BasicParticleParam& param, std::vector<float>& timers, float dt, float rate, float turnRate,
                 Reborn reborn) {
    param.age += dt;
    for (size_t i = 0; i < param.particles.size(); ++i) {
        ParticleRecord& particle = param.particles[i];
        if (param.consumeDelay(particle, dt)) continue;
        float& t = timers[i];
        t += dt;
        particle.position = turnedAboutY(particle.spawnOffset + D3DXVECTOR3(0, rate * t, 0),
                                         turnRate * t * kRadiansPerDegree);
        particle.life -= dt * param.lifeDecay;
        param.isParticleDone(particle, true);
        if (reborn(particle.position.y)) {
            t = 0;
            param.respawnParticle(particle);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- diffuse

void DiffuseParticleParam::initParticles(const std::vector<D3DXVECTOR3>& points) {
    BasicParticleParam::initParticles(points);
    drawSpeeds(minSpeed, maxSpeed);
    for (ParticleRecord& particle : particles) particle.direction = normalised(particle.spawnOffset - centre);
}

void DiffuseParticleParam::updateParticles(float dt) {
    age += dt;
    for (ParticleRecord& particle : particles)
        if (!consumeDelay(particle, dt)) moveAndAge(particle, dt);
}

void DiffuseParticleParam::setSpeedRange(float max, float min) {
    maxSpeed = max;
    minSpeed = min;
    drawSpeeds(minSpeed, maxSpeed);
}

// ---------------------------------------------------------------- gathering

void GatheringParticleParam::initParticles(const std::vector<D3DXVECTOR3>& points) {
    BasicParticleParam::initParticles(points);
    randomPercent = std::clamp(randomPercent, 0, 100);
    drawSpeeds(minSpeed, maxSpeed);
    for (ParticleRecord& particle : particles) {
        const int r = effectRandom().next() % 100;
        if (r + 1 >= randomPercent) {
            particle.direction = normalised(gatherPoint - particle.spawnOffset);
            continue;
        }
        for (float* axis : {&particle.direction.x, &particle.direction.y, &particle.direction.z}) {
            const float sign = randomSignFine();
            *axis = sign * randomUnitFine();
        }
    }
}

void GatheringParticleParam::updateParticles(float dt) {
    age += dt;
    for (ParticleRecord& particle : particles) {
        if (consumeDelay(particle, dt)) continue;
        particle.position += dt * particle.speed * particle.direction;
        particle.life -= dt * lifeDecay;
        isParticleDone(particle, true);
    }
}

// ---------------------------------------------------------------- unit jet

void UnitJetParticleParam::updateParticles(float dt) {
    age += dt;
    D3DXVECTOR3 behind{0, 0, 0};
    if (unit != nullptr) behind = -normalised(turnedAboutY({0, 0, -1}, unit->heading));
    for (ParticleRecord& particle : particles) {
        if (consumeDelay(particle, dt)) continue;
        particle.position += dt * jetSpeed * behind;
        particle.position += dt * driftSpeed * driftDirection + dt * particle.speed * particle.direction;
        particle.position.y = std::min(particle.position.y, maxHeight);
        particle.life -= dt * lifeDecay;
        if (isParticleDone(particle, true)) respawnParticle(particle);
    }
}

// ---------------------------------------------------------------- spiral

void SpiralParticleParam::stopEmission() {
    BasicParticleParam::stopEmission();
    lifeDecay = -1;
}

void SpiralParticleParam::initParticles(const std::vector<D3DXVECTOR3>& points) {
    BasicParticleParam::initParticles(points);
    angles.assign(particles.size(), 0.f);
}

void SpiralParticleParam::updateParticles(float dt) {
    age += dt;
    for (size_t i = 0; i < particles.size(); ++i) {
        ParticleRecord& particle = particles[i];
        if (consumeDelay(particle, dt)) continue;
        float& a = angles[i];
        a += dt;
        particle.life -= dt * lifeDecay;
        // Positions are relative to the origin, which is therefore the zero vector.
        const D3DXVECTOR3 inwards = normalised(-particle.spawnOffset);
        particle.position = turnedAboutY(particle.spawnOffset + inwards * (a * spiralSpeed), a * spiralSpeed);
        const bool atOrigin = D3DXVec3Length(&particle.position) <= 0.2f;
        if (atOrigin || isParticleDone(particle, false)) {
            a = 0;
            respawnParticle(particle);
        }
    }
}

// ---------------------------------------------------------------- rising and falling hits

void HitPerUpParticleParam::initParticles(const std::vector<D3DXVECTOR3>& points) {
    BasicParticleParam::initParticles(points);
    timers.assign(particles.size(), 0.f);
}

void HitPerUpParticleParam::updateParticles(float dt) {
    const float top = topHeight;
    runVertical(*this, timers, dt, riseSpeed, turnRate, [top](float height) { return height >= top; });
}

void HitPerDownParticleParam::initParticles(const std::vector<D3DXVECTOR3>& points) {
    BasicParticleParam::initParticles(points);
    timers.clear();
    for (uint32_t g = 0; perPoint > 0 && g < pointCount; ++g) {
        const ParticleRecord& first = particles[g * perPoint];
        const D3DXVECTOR3 start = first.position;
        const float firstSize = first.size;
        for (uint32_t k = 0; k < perPoint; ++k) {
            ParticleRecord& member = particles[g * perPoint + k];
            member.spawnOffset = start;
            member.position = start;
            member.delay += static_cast<float>(g) * 0.25f +
                            static_cast<float>(effectRandom().next() % 100) * 0.0006f + static_cast<float>(k) * 0.05f;
            member.size = firstSize * 0.5f *
                          (static_cast<float>(perPoint - k) / static_cast<float>(perPoint) + 1);
            timers.push_back(0.f);
        }
    }
}

void HitPerDownParticleParam::updateParticles(float dt) {
    const float bottom = bottomHeight;
    runVertical(*this, timers, dt, -fallSpeed, -turnRate, [bottom](float height) { return height <= bottom; });
}

// The parameter object of a particle effect: it creates the particles from
// a list of emitter points, moves, ages and revives them. The effect owns it
// and only turns the particles into quads. The kinds in
// ParticleParamKinds.h make particles diffuse, gather, jet behind a unit,
// spiral in, rise or fall.
//
// Random draws come from the calling thread's effect generator (the C run
// time's sequence). Everything here runs on the thread that updates the
// effect; the draw reads the effect's snapshot copy.
#pragma once

#include "game/3DEffect/ParticleRecord.h"

#include <d3dx9math.h>

#include <cstdint>
#include <set>
#include <vector>

class ICommandUnit;

// A random part of range in steps of 0.01: (draw modulo the integer part of
// range x 100) x 0.01; 0 when that integer is 0 or less.
float particleRandomPart(float range);
// Modulo the integer part of range x 1000, in steps of 0.001; 0 likewise.
float particleRandomDelay(float range);

class BasicParticleParam {
public:
    struct PickEntry {
        const QZCommonLib::Material* texture;
        int32_t percent;
    };

    BasicParticleParam() = default;
    BasicParticleParam(const BasicParticleParam&) = delete;
    BasicParticleParam& operator=(const BasicParticleParam&) = delete;

    // Empties out, then, when the percents of pickEntries add up to exactly
    // 100, visits the entries round and round, each with percent left adding
    // its texture once, until out holds 100 entries. Any other sum shows
    // "Particle Count Error." and leaves out empty. The entries keep their
    // percents, so a second build gives the same list.
    virtual void buildPickList(std::vector<const QZCommonLib::Material*>& out);
    // From now on particles that end leave liveParticles.
    virtual void stopEmission();
    virtual ~BasicParticleParam() = default;
    // count = points x perPoint particles, jittered around the points, with
    // their lives, sizes, delays and textures drawn in that order per particle.
    virtual void initParticles(const std::vector<D3DXVECTOR3>& points);
    virtual void updateParticles(float dt);
    virtual uint32_t getCount() const { return count; }
    virtual int32_t getSourceBlend() const { return sourceBlend; }
    virtual int32_t getDestBlend() const { return destBlend; }
    // Enables the integer part of |percent| (at most 100) % of the particles,
    // drawn at random; none when there are no particles.
    virtual void setMagnitude(float percent);
    // True (still waiting) while the delay runs; lowers it by dt.
    virtual bool consumeDelay(ParticleRecord& particle, float dt);
    // Done at life >= 1 (rising clear) or life <= 0 (rising set); a done
    // particle leaves liveParticles while retiring.
    virtual bool isParticleDone(ParticleRecord& particle, bool rising);
    // Back to its start offset with a new life; the origin follows the unit.
    virtual void respawnParticle(ParticleRecord& particle);
    // Only the diffusing kinds take speeds; here it does nothing.
    virtual void setSpeedRange(float, float) {}

    void setLifeRange(float max, float min) {
        maxLife = max;
        minLife = min;
    }
    bool hasLiveParticles() const { return !liveParticles.empty(); }

    float lifeDecay = 0;
    uint32_t perPoint = 1;
    std::vector<ParticleRecord> particles;
    D3DXVECTOR3 jitter{1, 1, 1};
    D3DXVECTOR3 driftDirection{0, 0, 0};
    float driftSpeed = 0;
    float colour[4] = {1, 1, 1, 1};
    bool additive = false;
    std::vector<PickEntry> pickEntries;
    float minSize = 0.5f, maxSize = 1;
    float maxLife = 0, minLife = 0;
    float heightOffset = 0;
    bool followOrigin = false;
    // Negative: derived from the lives and lifeDecay when the particles are made.
    float spreadTime = -1;
    bool evenSpread = false;
    ICommandUnit* unit = nullptr;  // not owned
    D3DXVECTOR3 origin{0, 0, 0};
    float stopTime = 0;
    bool autoStop = false;
    uint32_t count = 0;
    uint32_t pointCount = 0;
    float age = 0;
    int32_t sourceBlend = 0, destBlend = 0;
    bool retiring = false;
    std::set<int32_t> liveParticles;

protected:
    // The base motion of one particle: drift and own motion, life falls,
    // rebirth at life 0.
    void moveAndAge(ParticleRecord& particle, float dt);
    // Each particle's speed from minSpeed + a random part of the range.
    void drawSpeeds(float minSpeed, float maxSpeed);

    std::vector<const QZCommonLib::Material*> pickList;
};

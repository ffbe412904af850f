// The sparkle trails of the beams: points let out one by one along the beam,
// each drifting and fading on its own, drawn as one list of point sprites in
// the shooter side's beam picture. A trail belongs to its bullet, which
// updates it on the logic thread and has it copy its points at the snapshot;
// the draw reads only that copy.
#pragma once

#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/PointSprites.h"

#include <d3dx9math.h>

#include <cstdint>
#include <map>
#include <vector>

class ICommandUnit;

// One point of a trail.
struct SparkleRecord {
    D3DXVECTOR3 spawnPosition{0, 0, 0};
    D3DXVECTOR3 offset{0, 0, 0};
    D3DXVECTOR3 direction{0, 0, 0};
    float releaseTime = 0;
    bool released = false;
};

class SparkleTrail : public EffectToolBox {
public:
    // Main thread, under the object list's update lock.
    void onSnapshot() { drawn_ = points_; }
    // Additive point sprites of the copied points; nothing without the
    // picture (beam picture 1 for side 1, else 2).
    void drawTranslucent();

    const std::vector<PointSpriteVertex>& points() const { return points_; }
    const std::map<int, SparkleRecord>& pending() const { return pending_; }
    float speed() const { return speed_; }

protected:
    // count points, white and transparent at the origin; side picks the
    // picture; speed is the launch speed.
    SparkleTrail(int count, int32_t side, float speed, float pointSize);

    // A point's release: it appears at position with its alpha raised by 64.
    void release(int n, SparkleRecord& record, const D3DXVECTOR3& position);
    // One pass over the released points: each loses fadeRate x dt of alpha
    // (gone at 0) and moves by dt x speed along its direction; the shared
    // speed loses speed x dt for every released point, only while above 0
    // when decayWhilePositive.
    void ageReleased(float dt, float fadeRate, bool decayWhilePositive);

    std::vector<PointSpriteVertex> points_;
    std::map<int, SparkleRecord> pending_;
    float clock_ = 0;
    float speed_;

private:
    std::vector<PointSpriteVertex> drawn_;
    int32_t side_;
    float pointSize_;
};

// The rifle beam's trail of 500 points, let out about one a millisecond
// around the beam's head, for as long as the target lives.
class BeamRifleParticle : public SparkleTrail {
public:
    static constexpr int kPoints = 500;

    BeamRifleParticle(ICommandUnit* shooter, ICommandUnit* target, const D3DXVECTOR3& start,
                      const D3DXVECTOR3& velocity);

    // Where the beam's head is now.
    void setHead(const D3DXVECTOR3& position) { headPosition_ = position; }
    // Lets out the points due, each up to 3 either way along the bullet's
    // velocity from the head; ages the released ones; clears every point
    // still pending once the target is no longer active.
    void update(float dt, const D3DXVECTOR3& bulletVelocity);

private:
    ICommandUnit* target_;
    D3DXVECTOR3 headPosition_;
};

// One of the diffuse beam's eight rays: ten points let out along the ray
// over a tenth of a second, each fading in about a sixteenth.
class DiffuseBeamParticle : public SparkleTrail {
public:
    static constexpr int kPoints = 10;

    DiffuseBeamParticle(ICommandUnit* shooter, const D3DXVECTOR3& start, const D3DXVECTOR3& velocity);

    void update(float dt);
};

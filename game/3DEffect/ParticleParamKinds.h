// The particle parameter kinds: what each does to its particles is in the
// comment above it. Each initParticles runs the base version first; every
// updateParticles ages the object and skips particles whose delay runs.
#pragma once

#include "game/3DEffect/BasicParticleParam.h"

#include <vector>

// Flies outward from centre at a random speed; reborn at life 0; no
// automatic stop.
class DiffuseParticleParam : public BasicParticleParam {
public:
    void initParticles(const std::vector<D3DXVECTOR3>& points) override;
    void updateParticles(float dt) override;
    // Stores both and gives every particle a new speed between them.
    void setSpeedRange(float max, float min) override;

    float maxSpeed = 1, minSpeed = 0.1f;
    D3DXVECTOR3 centre{0, 0, 0};
};

// Flies towards gatherPoint (randomPercent % of them in random directions);
// never reborn.
class GatheringParticleParam : public BasicParticleParam {
public:
    void initParticles(const std::vector<D3DXVECTOR3>& points) override;
    void updateParticles(float dt) override;

    float maxSpeed = 1, minSpeed = 0.1f;
    D3DXVECTOR3 gatherPoint{0, 0, 0};
    int32_t randomPercent = 0;
};

// Diffuses as above and is blown behind its unit (which must be set) at
// jetSpeed; heights are cut to maxHeight.
class UnitJetParticleParam : public DiffuseParticleParam {
public:
    void updateParticles(float dt) override;

    float jetSpeed = 0;
    float maxHeight = 100;
};

// Spirals into the origin; reborn within 0.2 of it or at life 1.
class SpiralParticleParam : public BasicParticleParam {
public:
    void stopEmission() override;
    void initParticles(const std::vector<D3DXVECTOR3>& points) override;
    void updateParticles(float dt) override;

    float spiralSpeed = 5;
    std::vector<float> angles;
};

// Rises at riseSpeed turning about the vertical axis at turnRate degrees per
// second; reborn at topHeight.
class HitPerUpParticleParam : public BasicParticleParam {
public:
    void initParticles(const std::vector<D3DXVECTOR3>& points) override;
    void updateParticles(float dt) override;

    float riseSpeed = 3;
    float turnRate = 180;
    float topHeight = 20;
    std::vector<float> timers;
};

// Trails of shrinking, delayed particles per point that fall at fallSpeed
// turning the other way; reborn at bottomHeight.
class HitPerDownParticleParam : public BasicParticleParam {
public:
    void initParticles(const std::vector<D3DXVECTOR3>& points) override;
    void updateParticles(float dt) override;

    float fallSpeed = 3;
    float turnRate = 180;
    float bottomHeight = 0;
    std::vector<float> timers;
};

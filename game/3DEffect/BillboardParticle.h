// One moving, growing billboard of a set, and the rules that move it. The
// effect that uses a set owns its particles and starts each from a default
// record (size and speed are always its own).
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstdint>
#include <vector>

class UvAnimation;

struct BillboardParticle {
    float size = 0;  // edge length of the square
    D3DXVECTOR3 position{0, 0, 0};  // centre
    D3DXVECTOR3 start{0, 0, 0};     // the owner's copy of the start position
    D3DXVECTOR3 offset{0, 0, 0};    // added when drawing
    D3DXVECTOR3 drift{0, 0, 0};     // rate of change of offset, for the calculators that move it
    D3DCOLOR colour = 0xFFFFFFFF;
    float age = 0;       // seconds
    int32_t frame = 0;   // the frame shown when each particle shows its own
    bool finished = false;
    bool visible = true;
    D3DXVECTOR3 direction{0, 0, 0};
    float speed = 0;     // units per second along direction
    float growRate = 0;  // size change per second
    // Free for the owner (one keeps its shooter here): pointer-sized.
    const void* ownerData = nullptr;
};

// A motion rule of billboard particles. Stateless: each kind is one shared
// constant object.
class IBillBoardCalculator {
public:
    virtual void grow(BillboardParticle& particle, float dt) const = 0;
    virtual void move(BillboardParticle& particle, float dt) const = 0;
    virtual void age(BillboardParticle& particle, float dt) const = 0;
    virtual bool isExpired(const BillboardParticle& particle, float limit) const = 0;

protected:
    ~IBillBoardCalculator() = default;
};

// Grows by growRate, moves along direction at speed, ages by dt, expires at
// the limit.
class BasicBillBoardCalculator : public IBillBoardCalculator {
public:
    void grow(BillboardParticle& particle, float dt) const override;
    void move(BillboardParticle& particle, float dt) const override;
    void age(BillboardParticle& particle, float dt) const override;
    bool isExpired(const BillboardParticle& particle, float limit) const override;
};

// The bazooka's fire: a size of at most 8, and an offset that follows drift
// until age x |drift| reaches 0.25, then stays at 0.25 x drift.
class BazFireBillBoardCalculator : public BasicBillBoardCalculator {
public:
    void grow(BillboardParticle& particle, float dt) const override;
    void move(BillboardParticle& particle, float dt) const override;
};

// The bazooka's grey smoke: the offset moves with drift.
class BazGraySmokeBillBoardCalculator : public BasicBillBoardCalculator {
public:
    void move(BillboardParticle& particle, float dt) const override;
};

extern const BasicBillBoardCalculator basicBillBoardCalculator;
extern const BazFireBillBoardCalculator bazFireBillBoardCalculator;
extern const BazGraySmokeBillBoardCalculator bazGraySmokeBillBoardCalculator;

// Ages, grows and moves every particle that is not finished; a particle of
// negative size is hidden (but ages on); one expired against the animation's
// total length is finished. True when no particle is left unfinished (also
// for an empty array).
bool updateBillboardParticles(std::vector<BillboardParticle>& particles, const IBillBoardCalculator& calculator,
                              const UvAnimation& animation, float dt);

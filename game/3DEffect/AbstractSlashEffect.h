// The parts of a blade's hit on a unit (streaks, energy sparks, small
// explosions, plasma flecks) and what their manager hands them. Updated on
// the logic thread; each snapshot copies what the translucent pass draws on
// the main thread.
//
// A part keeps a pointer to the struck unit until it ends. That is safe by
// the session's order of tear-down: the object list is emptied (and the
// parts deleted) before the units are released; anything else that runs the
// parts (the effect viewer) keeps the same order.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/EffectToolBox.h"

#include <d3dx9math.h>

#include <cstdint>

class ICommandUnit;
struct WeaponSpec;

struct SlashContext {
    ICommandUnit* striker = nullptr;     // not owned
    ICommandUnit* struck = nullptr;      // not owned
    const WeaponSpec* weapon = nullptr;  // the blow's weapon record; not owned
    // The slash path, as offsets from the struck unit's position.
    D3DXVECTOR3 pathStart{0, 0, 0};
    D3DXVECTOR3 pathEnd{0, 0, 0};
};

struct SlashStreakParam {
    float halfLength;
    float speed;
};

struct SlashEnergyParam {
    bool reversed;  // flies from the path's end towards its start
    float halfLengthMin, halfLengthRange;
    float speed;
    float turnAngle;   // degrees
    float randomness;  // 0..1: the share of a random direction
};

struct SlashExplosionParam {
    float sizeMin, sizeRange;
    float rollRateMin, rollRateRange;
    float growMin, growRange;
    float scatter;
    float speed;
    float turnAngle;  // degrees
    float randomness;
};

struct SlashParticleParam {
    float colour[4];  // red, green, blue, alpha
    bool additive;
    int32_t repeat;
    float sizeMin, sizeRange;
    float growMin, growRange;
    float scatter;
    float speed;
};

class AbstractSlashEffect : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    // The anchor is the struck unit's position now (logic thread).
    explicit AbstractSlashEffect(const SlashContext& context);

    bool isFinished() const override { return finished; }
    void draw() override {}
    // Two hooks of the blade effects' interface that every kind leaves empty.
    virtual void firstHook() {}
    virtual void secondHook() {}

    const D3DXVECTOR3& anchorPoint() const { return anchor; }

protected:
    // The unit vector from the struck unit to the striker (at construction)
    // turned by degrees about it: the parts' random tilt.
    D3DXVECTOR3 turnedAboutStrike(const D3DXVECTOR3& v, float degrees) const;
    // The unit vector from the path's end to its start.
    D3DXVECTOR3 backwards() const;

    SlashContext context;
    float clock = 0;
    bool finished = false;
    D3DXVECTOR3 anchor{0, 0, 0};
    D3DXVECTOR3 strikeAxis{0, 0, 0};
};

// The unit vector along v; a length of 1e-6 or less counts as 1.
D3DXVECTOR3 slashUnit(const D3DXVECTOR3& v);

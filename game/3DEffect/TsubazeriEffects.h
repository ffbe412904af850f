// The small effects of a blade clash: flashes, energy streaks and sparks that
// the clash's manager spawns between the two fighters. Each is drawn about
// the point 14.5 above the fighters' midpoint, and keeps following that
// midpoint as the fighters move, also after the manager has ended. Each
// lives until its flip-book has played once (flash B: for a fixed time, its
// flip-book looping).
//
// Built and updated on the battle logic thread; the snapshot (main thread,
// under the list's update lock) copies the fighters' drawn midpoint and lays
// the quads that the translucent pass draws.
//
// A part keeps pointers to both fighters until it ends. That is safe by the
// session's order of tear-down: the object list is emptied (and the parts
// deleted) before the units are released; anything else that runs the parts
// (the effect viewer) keeps the same order.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/FixedBillboardEffect.h"
#include "game/3DEffect/UvAnimation.h"

#include <d3dx9math.h>

#include <memory>

class ICommandUnit;
struct WeaponSpec;

// What the manager shares with every effect it spawns.
struct TsubazeriContext {
    ICommandUnit* shooter = nullptr;     // the attacker; not owned
    ICommandUnit* target = nullptr;      // the other fighter; not owned
    const WeaponSpec* weapon = nullptr;  // the shooter's weapon record; not owned
    // Offsets from the midpoint, turned by the shooter's heading: the centre
    // of the effects, and the point below and behind it that tilts the streaks.
    D3DXVECTOR3 anchor{0, 0, 0};
    D3DXVECTOR3 tail{0, 0, 0};
};

// A flash's block: the colour (fractions) and the square's side at the
// start and the end of its flip-book.
struct TsubazeriFlashParam {
    float colour[4];
    float startSize;
    float endSize;
};

// A streak's or a spark's block: the colour, the half length along the axis,
// the width across it and the speed along it (units per second).
struct TsubazeriStreakParam {
    float colour[4];
    float halfLength;
    float width;
    float speed;
};

class AbstractTsubazeriEffect : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    bool isFinished() const override { return finished; }
    void draw() override {}

    float age() const { return age_; }
    // The fighters' midpoint that the last snapshot copied.
    const D3DXVECTOR3& drawnMidpoint() const { return drawnMidpoint_; }

protected:
    // The animation is owned from now on.
    AbstractTsubazeriEffect(const TsubazeriContext& context, std::unique_ptr<UvAnimation> animation);

    // At the snapshot: the shooter's drawn position + half the way to the
    // target's (a missing fighter stands at the origin).
    void copyMidpoint();
    // The unit vector from the tail to the anchor, turned about the line
    // between the fighters by a random angle of up to a full turn either way
    // (no turn when the fighters stand at one place).
    D3DXVECTOR3 randomAxis() const;

    TsubazeriContext context;
    std::unique_ptr<UvAnimation> animation;
    float age_ = 0;
    bool finished = false;
    D3DXVECTOR3 drawnMidpoint_{0, 0, 0};
};

// A camera-facing square at the centre, growing from its start size to its
// end size over its flip-book.
class TsubazeriFlashEffect : public AbstractTsubazeriEffect {
public:
    TsubazeriFlashEffect(const TsubazeriContext& context, const D3DXVECTOR3& centre, const TsubazeriFlashParam& param,
                         std::unique_ptr<UvAnimation> animation);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    const TsubazeriFlashParam& param() const { return param_; }
    float size() const { return size_; }

protected:
    TsubazeriFlashParam param_;
    D3DXVECTOR3 centre_;
    float size_;
    BasicBillboardEffect billboard_{1};
};

class TsubazeriFlashAEffect : public TsubazeriFlashEffect {
public:
    using TsubazeriFlashEffect::TsubazeriFlashEffect;
};

class TsubazeriFlashCEffect : public TsubazeriFlashEffect {
public:
    using TsubazeriFlashEffect::TsubazeriFlashEffect;
};

// A flash of one size whose flip-book loops until it has shown for kLifetime.
class TsubazeriFlashBEffect : public TsubazeriFlashEffect {
public:
    static constexpr float kLifetime = 1.88f;

    using TsubazeriFlashEffect::TsubazeriFlashEffect;

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
};

// A quad along a random axis through its position, turned about the axis
// towards the viewer, moving along the axis at its speed.
class TsubazeriStreakEffect : public AbstractTsubazeriEffect {
public:
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    const TsubazeriStreakParam& param() const { return param_; }
    const D3DXVECTOR3& axis() const { return axis_; }
    const D3DXVECTOR3& position() const { return position_; }
    const FixedBillboardEffect& billboard() const { return billboard_; }

protected:
    TsubazeriStreakEffect(const TsubazeriContext& context, const D3DXVECTOR3& position,
                          const TsubazeriStreakParam& param, std::unique_ptr<UvAnimation> animation);

    TsubazeriStreakParam param_;
    D3DXVECTOR3 axis_;
    D3DXVECTOR3 position_;
    FixedBillboardEffect billboard_;
};

// A streak of energy standing at the centre, its block's length and width
// times the spawn's scale.
class TsubazeriEnergyEffect : public TsubazeriStreakEffect {
public:
    TsubazeriEnergyEffect(const TsubazeriContext& context, const D3DXVECTOR3& centre, const TsubazeriStreakParam& param,
                          float scale, std::unique_ptr<UvAnimation> animation);
};

// A square spark flying out from the centre along its axis (its block's
// width is its half length).
class TsubazeriParticleEffect : public TsubazeriStreakEffect {
public:
    TsubazeriParticleEffect(const TsubazeriContext& context, const D3DXVECTOR3& centre,
                            const TsubazeriStreakParam& param, std::unique_ptr<UvAnimation> animation);
};

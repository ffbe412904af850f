// The item visual parts that follow a unit: repair lines growing round it,
// sparks gathering onto it, the squad ring's rising sparks, and the boost's
// closing and bursting rings, shooting lines and jet sparks. The three
// spawners (GatheringParticle, FlameSparkFx, BoostParticleFx) only add one
// particle effect to the list in their first update and finish. Threads and
// ownership as in AbstractItemFx.h; every part reads the unit's drawn
// position and heading at its snapshot.
#pragma once

#include "game/3DEffect/AbstractItemFx.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/FixedBillboardEffect.h"
#include "game/3DEffect/ItemFxParams.h"

#include <memory>
#include <vector>

// Vertical lines of the animation round the unit, played once.
class GrowingLines : public AbstractItemFx {
public:
    // Takes animation.
    GrowingLines(ICommandUnit* unit, UvAnimation* animation, const GrowingLinesParam& param);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    struct Line {
        float width, halfLength;
        D3DXVECTOR3 centre;
    };
    const std::vector<Line>& lines() const { return shapes_; }

private:
    ICommandUnit* unit_;
    GrowingLinesParam param_;
    std::vector<Line> shapes_;
    std::vector<std::unique_ptr<FixedBillboardEffect>> billboards_;
};

// One burst of sparks flying onto the unit.
class GatheringParticle : public AbstractItemFx {
public:
    GatheringParticle(ICommandUnit* unit, const GatheringParam& param);
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

private:
    ICommandUnit* unit_;
    GatheringParam param_;
};

// Sparks rising from the flame points for lifetime seconds.
class FlameSparkFx : public AbstractItemFx {
public:
    FlameSparkFx(const FlameSparkParam& param, const std::vector<D3DXVECTOR3>& points);
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

private:
    FlameSparkParam param_;
    std::vector<D3DXVECTOR3> points_;
};

// Sparks blown along the unit's heading for lifetime seconds; the param's
// values are (jitter, sizeMax, sizeMin, lifetime, fadeTime).
class BoostParticleFx : public AbstractItemFx {
public:
    BoostParticleFx(const EffectVisualParam& param, const std::vector<D3DXVECTOR3>& points, ICommandUnit* unit);
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

private:
    EffectVisualParam param_;
    std::vector<D3DXVECTOR3> points_;
    ICommandUnit* unit_;
};

// A ring standing across the unit's heading: closing in and brightening, or
// bursting out and fading.
class BoostRingFx : public AbstractItemFx {
public:
    BoostRingFx(const BoostRingParam& param, ICommandUnit* unit);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

    float size() const { return size_; }
    float alpha() const { return alpha_; }
    bool isExpanding() const { return expanding_; }
    // False once a closing ring's size has gone below 0.
    bool shown() const { return size_ > 0; }

private:
    ICommandUnit* unit_;
    BasicBillboardEffect billboard_{1};
    bool expanding_;
    float size_, sizeRate_, alpha_, alphaRate_;
    D3DXVECTOR3 colour_{1, 1, 1};
    D3DXVECTOR3 offset_{0, 12, -3.5f};
    struct Drawn {
        D3DXVECTOR3 at{0, 0, 0};
        float heading = 0;
        bool shown = false;
    } drawn_;
};

// Twenty lines opening like a cone along the unit's heading, shooting out at
// 40 units per second and lengthening as fast; the param's values are
// (halfLengthMin, halfLengthRange, widthMin, widthRange, jitter).
class BoostLinesFx : public AbstractItemFx {
public:
    // Takes animation.
    BoostLinesFx(ICommandUnit* unit, UvAnimation* animation, const EffectVisualParam& param);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawTranslucent() override;

private:
    struct Line {
        float width, halfLength;
        D3DXVECTOR3 direction, baseCentre;
    };
    ICommandUnit* unit_;
    EffectVisualParam param_;
    std::vector<Line> lines_;
    std::vector<std::unique_ptr<FixedBillboardEffect>> billboards_;
};

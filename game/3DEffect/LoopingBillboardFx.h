// The item parts made of looping flip-book billboards: the squad ring of
// flames, the flares over a cease-fire or evacuation point and the restore
// lights drifting round a unit. Each billboard starts after a delay (a
// negative age), plays its flip-book and plays it again; once the part is
// stopping, a billboard that ends its play is hidden. Threads and ownership
// as in AbstractItemFx.h.
#pragma once

#include "game/3DEffect/AbstractItemFx.h"
#include "game/3DEffect/BasicBillboardEffect.h"
#include "game/3DEffect/BillboardParticle.h"
#include "game/3DEffect/ItemFxParams.h"

#include <vector>

class AbstractLoopingBillboardFx : public AbstractItemFx {
public:
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    // Each billboard's frame at its own age, and the copy the draw reads.
    void onSnapshot() override;

    const std::vector<BillboardParticle>& billboards() const { return particles; }
    bool stopping() const { return stopping_; }

protected:
    // Room for count billboards; flip-book item kind, its entries as square
    // sheets of cells cells, frames item animation (kind, 0).
    AbstractLoopingBillboardFx(int32_t count, int kind, std::vector<size_t> entries, int32_t cells);

    // Called for every billboard stepped (shown, waiting or hidden) after its age.
    virtual void move(BillboardParticle&, float) {}
    // True: a billboard that ended its play plays again even when stopping.
    virtual bool alwaysLoops() const { return false; }
    // The part's own end, checked after the common ones.
    virtual bool ended() const { return false; }
    // Called after the loop.
    virtual void afterLoop() {}
    // Draws the snapshot copy round origin.
    void drawBillboards(const D3DXVECTOR3& origin, bool additive, int repeat);

    BasicBillboardEffect set;
    std::vector<BillboardParticle> particles;
    std::vector<BillboardParticle> drawnParticles;
    bool stopping_ = false;
};

// One flame per point, looping until duration (at most 10 s).
class FlameFx : public AbstractLoopingBillboardFx {
public:
    FlameFx(const FlameParam& param, const std::vector<D3DXVECTOR3>& points);
    void drawTranslucent() override;

protected:
    bool alwaysLoops() const override { return true; }
    bool ended() const override { return elapsed >= duration_; }

private:
    float duration_;
};

// Flares rising round a point, looping until stopTime and ended by 10 s.
class LoopExplosionFx : public AbstractLoopingBillboardFx {
public:
    explicit LoopExplosionFx(const LoopExplosionParam& param);
    void drawTranslucent() override;

protected:
    void move(BillboardParticle& particle, float dt) override;
    void afterLoop() override;

private:
    LoopExplosionParam param_;
};

// Lights drifting round a point 12 above the unit, each sent back to its
// start once it strays 2 or more.
class LoopRestoreFx : public AbstractLoopingBillboardFx {
public:
    LoopRestoreFx(const LoopRestoreParam& param, ICommandUnit* unit);
    void onSnapshot() override;
    void drawTranslucent() override;

protected:
    void move(BillboardParticle& particle, float dt) override;
    void afterLoop() override;

private:
    LoopRestoreParam param_;
    ICommandUnit* unit_;
    D3DXVECTOR3 drawnOrigin_{0, 0, 0};
};

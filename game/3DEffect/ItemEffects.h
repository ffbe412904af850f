// The item effects of the scenario's effect codes (see ItemEffectCodes.h):
// the repair family, the squad bond's ring of flames, the boost timeline, the
// indomitable spirit and the counter, the screen markers (decoy, hawkeye,
// snipe, stun grenade), the device family's restore lights and the
// cease-fire and evacuation flares. Threads and ownership as in
// AbstractItemEffect.h.
#pragma once

#include "game/3DEffect/AbstractItemEffect.h"
#include "game/3DEffect/AbstractUnitEffect.h"
#include "game/3DEffect/ItemFxParams.h"

#include <d3dx9math.h>

#include <memory>

class UvAnimation;

// ------------------------------------------------------------ repairs

// Repair lines and gathering sparks on the unit, made in the first update.
class RepairItemEffect : public AbstractUnitItemEffect {
public:
    explicit RepairItemEffect(ICommandUnit* unit) : AbstractUnitItemEffect(unit) {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    // Fills the two parameter records.
    virtual void makeParams();

    const GrowingLinesParam& lines() const { return linesParam; }
    const GatheringParam& gathering() const { return gatherParam; }

protected:
    GrowingLinesParam linesParam;
    GatheringParam gatherParam;
};

class SparePartsEffect : public RepairItemEffect {
public:
    using RepairItemEffect::RepairItemEffect;
    void makeParams() override;
};

class LeaderRepairEffect : public RepairItemEffect {
public:
    using RepairItemEffect::RepairItemEffect;
};

class AidEffect : public RepairItemEffect {
public:
    using RepairItemEffect::RepairItemEffect;
};

class RecoveryHitPoint : public RepairItemEffect {
public:
    using RepairItemEffect::RepairItemEffect;
    void makeParams() override;
};

// ------------------------------------------------------------ squad bond

// A ring of 240 flames of radius 35 round the group's mean, 3 above its
// highest unit, with rising sparks. An empty group shows nothing.
class ButaiNoKizunaEffect : public AbstractUnitItemEffect {
public:
    explicit ButaiNoKizunaEffect(const std::vector<ICommandUnit*>& members) : AbstractUnitItemEffect(members) {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

    // The flame points for a group (none for an empty one).
    static std::vector<D3DXVECTOR3> flamePoints(const std::vector<ICommandUnit*>& members);
    // 240 points on a level circle of radius 35 round centre, 3 above it.
    static std::vector<D3DXVECTOR3> ringPoints(const D3DXVECTOR3& centre);
};

// ------------------------------------------------------------ boost

// A 10 s timeline: a closing ring at once, a bursting ring and the speed-up
// visual at 0.5 s, the lines at 0.6 s and the sparks at 0.7 s; the speed-up
// visual fades at 10 s.
class BoostItemEffect : public AbstractUnitItemEffect {
public:
    BoostItemEffect(ICommandUnit* unit, float level) : AbstractUnitItemEffect(unit), level_(level) {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

private:
    float level_;
    // Each part is made once; only the speed-up visual is steered later.
    bool openingMade_ = false, burstMade_ = false, sparksMade_ = false, linesMade_ = false;
    std::weak_ptr<AbstractUnitEffect> speedVisual_;
};

// ------------------------------------------------------------ shells

// A status visual for 10 s, then faded; made by the kind.
class AbstractTimedVisualEffect : public AbstractUnitItemEffect {
public:
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    AbstractUnitEffect* visual() const { return visual_.lock().get(); }

protected:
    using AbstractUnitItemEffect::AbstractUnitItemEffect;
    virtual AbstractUnitEffect* makeVisual(QZCommonLib::AutonomousObjectList& list) = 0;

private:
    bool made_ = false;
    std::weak_ptr<AbstractUnitEffect> visual_;
};

// value: the spirit's magnitude (the scenario limits it to 0..100).
class IndomitableSpilitFx : public AbstractTimedVisualEffect {
public:
    IndomitableSpilitFx(ICommandUnit* unit, float value) : AbstractTimedVisualEffect(unit), value_(value) {}

protected:
    AbstractUnitEffect* makeVisual(QZCommonLib::AutonomousObjectList& list) override;

private:
    float value_;
};

class CounterFx : public AbstractTimedVisualEffect {
public:
    explicit CounterFx(ICommandUnit* unit) : AbstractTimedVisualEffect(unit) {}

protected:
    AbstractUnitEffect* makeVisual(QZCommonLib::AutonomousObjectList& list) override;
};

// ------------------------------------------------------------ screen markers

class DecoyFx : public AbstractUnitItemEffect {
public:
    explicit DecoyFx(ICommandUnit* unit) : AbstractUnitItemEffect(unit) {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
};

class HawkeyeFx : public AbstractUnitItemEffect {
public:
    explicit HawkeyeFx(ICommandUnit* unit) : AbstractUnitItemEffect(unit) {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
};

// The brackets slide onto the unit's position raised by 12 as the current
// camera shows it (the screen origin without a device or camera).
class SnipeFx : public AbstractUnitItemEffect {
public:
    explicit SnipeFx(ICommandUnit* unit) : AbstractUnitItemEffect(unit) {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

    // Where the brackets close, as the first update worked it out.
    const D3DXVECTOR2& target() const { return target_; }

private:
    D3DXVECTOR2 target_{0, 0};
};

class StunGrenadeFx : public AbstractItemEffect {
public:
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
};

// ------------------------------------------------------------ devices

// Restore lights drifting round the unit, made in the first update.
class RestorationDeviceFx : public AbstractUnitItemEffect {
public:
    explicit RestorationDeviceFx(ICommandUnit* unit) : AbstractUnitItemEffect(unit) {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    // Fills out with the kind's lights and returns it.
    virtual LoopRestoreParam& makeParams(LoopRestoreParam& out) const;
};

class RegenerationDeviceFx : public RestorationDeviceFx {
public:
    using RestorationDeviceFx::RestorationDeviceFx;
    LoopRestoreParam& makeParams(LoopRestoreParam& out) const override;
};

class SecureSupplyLineFx : public RestorationDeviceFx {
public:
    using RestorationDeviceFx::RestorationDeviceFx;
    LoopRestoreParam& makeParams(LoopRestoreParam& out) const override;
};

class RecoveryHitPointGraduallyFx : public RestorationDeviceFx {
public:
    using RestorationDeviceFx::RestorationDeviceFx;
    LoopRestoreParam& makeParams(LoopRestoreParam& out) const override;
};

// ------------------------------------------------------------ at a point

// Three flares looping over the point.
class StopFightingFx : public AbstractItemEffect {
public:
    explicit StopFightingFx(const D3DXVECTOR3& point) : position(point) {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

protected:
    virtual int32_t flareCount() const { return 3; }
    D3DXVECTOR3 position;
};

// Six flares.
class EvacuationSignalFx : public StopFightingFx {
public:
    using StopFightingFx::StopFightingFx;

protected:
    int32_t flareCount() const override { return 6; }
};

// ------------------------------------------------------------ flip-books

// Item kind 10's two grid sheets (16 cells, 8 by 2, swapped) with the frames
// of item animation (kind, variant): the repair and boost lines.
UvAnimation* makeShareLinesAnimation(int kind, int variant);
// Square sheets of item kind's entries, cells each, with the frames of item
// animation (kind, variant).
UvAnimation* makeItemAnimation(int kind, int variant, const std::vector<size_t>& entries, int32_t cells);

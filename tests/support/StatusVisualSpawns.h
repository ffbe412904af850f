// Spawners of the unit status visuals and the item visual parts, for the
// effect viewer's registry and the tests. A status visual plays the
// timeline the card code gives it (made at a magnitude, restarted, resized,
// faded), driven by a small timeline object on the thread that updates the
// list; an item part plays out by itself. Each spawner adds to list on the
// thread that updates it, with the effect store loaded.
#pragma once

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/AbstractUnitEffect.h"
#include "game/3DEffect/ItemEffects.h"
#include "game/3DEffect/ItemFxParts.h"
#include "game/3DEffect/LoopingBillboardFx.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/ScreenMarkerFx.h"
#include "game/3DEffect/UnitEffectParticles.h"
#include "game/3DEffect/UnitEffectShapes.h"
#include "game/3DEffect/UvAnimation.h"
#include "game/units/ICommandUnit.h"

#include <d3dx9math.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace statusspawns {

using List = QZCommonLib::AutonomousObjectList;

// ------------------------------------------------------------ status visuals

struct StatusKind {
    const char* name;
    std::function<AbstractUnitEffect*(ICommandUnit*, List&, float)> make;
};

// The twelve kinds, as the card-effect list and the item effects make them.
inline const std::vector<StatusKind>& statusKinds() {
    static const std::vector<StatusKind> kinds = {
        {"avoid-up", [](ICommandUnit* u, List& l, float m) { return new UnitEffect_AvoidUp(u, l, m); }},
        {"avoid-down", [](ICommandUnit* u, List& l, float m) { return new UnitEffect_AvoidDown(u, l, -m); }},
        {"defense-up",
         [](ICommandUnit* u, List& l, float m) { return new UnitEffect_DefenseUp(u, l, m, new DefenseUpColCreator); }},
        {"counter", [](ICommandUnit* u, List& l, float) { return new UnitEffect_Counter(u, l, new CounterColCreator); }},
        {"defense-down", [](ICommandUnit* u, List& l, float m) { return new UnitEffect_DefenseDown(u, l, -m); }},
        {"attack-up", [](ICommandUnit* u, List& l, float m) { return new UnitEffect_AttackUp(u, l, m); }},
        {"attack-down", [](ICommandUnit* u, List& l, float m) { return new UnitEffect_AttackDown(u, l, -m); }},
        {"speed-up", [](ICommandUnit* u, List& l, float m) { return new UnitEffect_SpeedUp(u, l, m); }},
        {"speed-down", [](ICommandUnit* u, List& l, float m) { return new UnitEffect_SpeedDown(u, l, -m); }},
        {"hit-up", [](ICommandUnit* u, List& l, float m) { return new UnitEffect_HitPerUp(u, l, m); }},
        {"hit-down", [](ICommandUnit* u, List& l, float m) { return new UnitEffect_HitPerDown(u, l, -m); }},
        {"indomitable",
         [](ICommandUnit* u, List& l, float m) { return new UnitEffect_IndomitableSpilit(u, l, m); }},
    };
    return kinds;
}

// The card code's calls on a status visual: made at magnitude at 0 s,
// restarted at 0.5 s, resized to the other end of the range at 1 s (its
// parts follow), faded out at kFadeAt, after which the timeline ends and the
// parts fade on their own clocks.
class StatusTimeline : public QZCommonLib::AutonomousObject {
public:
    static constexpr float kFadeAt = 1.5f;
    // The longest any part takes to end after the fade: the sinking
    // accuracy particles, whose last delayed trail lives about 4 s.
    static constexpr float kLongestFade = 4.5f;

    StatusTimeline(const StatusKind& kind, ICommandUnit* unit, float magnitude)
        : kind_(kind), unit_(unit), magnitude_(magnitude) {}

    bool isFinished() const override { return done_; }
    void draw() override {}
    void update(List& list, float dt) override {
        if (done_) return;
        if (clock_ == 0 && visual_.expired()) {
            AbstractUnitEffect* visual = kind_.make(unit_, list, magnitude_);
            if (visual == nullptr) {
                done_ = true;
                return;
            }
            visual_ = visual->handle();
            list.add(visual);
        }
        const float before = clock_;
        clock_ += dt;
        AbstractUnitEffect* visual = visual_.lock().get();
        if (visual == nullptr) return;
        if (before < 0.5f && clock_ >= 0.5f) visual->restart();
        if (before < 1 && clock_ >= 1) visual->resize(magnitude_ >= 50 ? 0.f : 100.f);
        if (clock_ >= kFadeAt) {
            visual->fadeOut();
            done_ = true;
        }
    }

private:
    const StatusKind& kind_;
    ICommandUnit* unit_;
    float magnitude_;
    float clock_ = 0;
    bool done_ = false;
    std::weak_ptr<AbstractUnitEffect> visual_;
};

// Nothing without a unit to show it on.
inline void spawnStatusVisual(List& list, const StatusKind& kind, ICommandUnit* unit, float magnitude) {
    if (unit != nullptr) list.add(new StatusTimeline(kind, unit, magnitude));
}

// ------------------------------------------------------------ item parts

inline PowderMagazine& store() { return *PowderMagazine::getInstance(); }

inline float lengthOf(const UvAnimationFrameList& frames) {
    return std::accumulate(frames.begin(), frames.end(), 0.f,
                           [](float sum, const UvAnimationFrame& frame) { return sum + frame.duration; });
}

// The repair family's lines and sparks, with its parameters.
inline void spawnRepairLines(List& list, ICommandUnit* unit) {
    RepairItemEffect repair(unit);
    repair.makeParams();
    list.add(new GrowingLines(unit, makeShareLinesAnimation(0, 0), repair.lines()));
}

inline void spawnGatheringSparks(List& list, ICommandUnit* unit) {
    RepairItemEffect repair(unit);
    repair.makeParams();
    list.add(new GatheringParticle(unit, repair.gathering()));
}

inline std::vector<D3DXVECTOR3> flameCircle(const D3DXVECTOR3& centre) { return ButaiNoKizunaEffect::ringPoints(centre); }

inline void spawnFlameRing(List& list, const D3DXVECTOR3& centre) {
    list.add(new FlameFx({1.5f, 3.5f, 6, 7}, flameCircle(centre)));
}

inline void spawnFlameSparks(List& list, const D3DXVECTOR3& centre) {
    list.add(new FlameSparkFx({0, 4, 1, 7, 1}, flameCircle(centre)));
}

inline void spawnBoostRing(List& list, ICommandUnit* unit, bool expanding) {
    list.add(new BoostRingFx(expanding ? BoostRingParam{true, 0.5f, 0.1f, 200} : BoostRingParam{false, 1, 10, 20},
                             unit));
}

inline void spawnBoostLines(List& list, ICommandUnit* unit) {
    EffectVisualParam p;
    p.set(1, 3, 3, 8, 1, D3DCOLOR_ARGB(255, 249, 165, 44));
    list.add(new BoostLinesFx(unit, makeShareLinesAnimation(2, 0), p));
}

inline void spawnBoostSparks(List& list, ICommandUnit* unit) {
    EffectVisualParam p;
    p.set(3.5f, 1.5f, 1, 2, 0.6f, 0xFFFFFFFF);
    list.add(new BoostParticleFx(p, {{0, 0, 0}}, unit));
}

inline void spawnFlares(List& list, const D3DXVECTOR3& at, int32_t count) {
    list.add(new LoopExplosionFx({at, 0.5f, 25, count, 3, 30, 20}));
}

// The restoration device's lights.
inline void spawnRestoreLights(List& list, ICommandUnit* unit) {
    LoopRestoreParam p;
    list.add(new LoopRestoreFx(RestorationDeviceFx(unit).makeParams(p), unit));
}

inline void spawnDecoyMarker(List& list, ICommandUnit* unit) {
    list.add(new ScreenMarkerFx(new DecoyMarkerInfo({256, 256}, unit), makeItemAnimation(6, 0, {0}, 1)));
}

// The brackets onto target (screen pixels).
inline void spawnSnipeBrackets(List& list, ICommandUnit* unit, const D3DXVECTOR2& target) {
    const float total = lengthOf(store().getItemAnimation(9, 1)), slide = 0.66f * total;
    list.add(new ScreenMarkerFx(new SnipeLeftMarkerInfo({256, 256}, unit, target, slide, total),
                                makeItemAnimation(9, 1, {0}, 1)));
    list.add(new ScreenMarkerFx(new SnipeRightMarkerInfo({256, 256}, unit, target, slide, total),
                                makeItemAnimation(9, 0, {0}, 1)));
}

inline void spawnStunFlash(List& list) {
    const float burst = 0.5f * lengthOf(store().getItemAnimation(7, 0));
    list.add(new ScreenMarkerFx(new StunGrenadeMarkerInfo({256, 256}, burst), makeItemAnimation(7, 0, {0, 1}, 1)));
}

}  // namespace statusspawns

/*
 * Starts the parts of the item effects: the updates add particles, lines, markers or unit visuals
 * to the object list. Most effects do this in their first update and finish at once. The boost and
 * the timed visuals instead count to 10 s, hold a handle to the unit visual they added and ask it
 * to fade out at the end. The finished flag keeps a later update from adding the parts again.
 * Textures and frame tables come from the shared PowderMagazine.
 */
#include "game/3DEffect/ItemEffects.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/ItemFxParts.h"
#include "game/3DEffect/LoopingBillboardFx.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/ScreenMarkerFx.h"
#include "game/3DEffect/UnitEffectParticles.h"
#include "game/3DEffect/UnitEffectShapes.h"
#include "game/3DEffect/UvAnimation.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>
#include <cmath>

namespace {

PowderMagazine& store() { return *PowderMagazine::getInstance(); }

const D3DCOLOR kLightBlue = D3DCOLOR_ARGB(255, 113, 205, 255);
const D3DCOLOR kOrange = D3DCOLOR_ARGB(255, 249, 165, 44);
const D3DXVECTOR2 kMarkerSize(256, 256);

// A status visual's timeline ends at 10 s, as do the boost's.
constexpr float kTimelineEnd = 10;

}  // namespace

// The textures come from set 10 whatever the kind; kind and variant choose the frame table alone.
// The caller takes over the new animation.
UvAnimation* makeShareLinesAnimation(int kind, int variant) {
    auto* animation = new UvAnimation;
    const EffectTextureSet& set = store().itemSet(10);
    animation->addGridSheet(set.texture(0), 16, 8, 2, true);
    animation->addGridSheet(set.texture(1), 16, 8, 2, true);
    animation->setFrames(store().getItemAnimation(kind, variant));
    return animation;
}

// Here textures and frames belong to the same kind. The entries become sheets in the order given,
// so {0, 1} adds texture 0 first.
UvAnimation* makeItemAnimation(int kind, int variant, const std::vector<size_t>& entries, int32_t cells) {
    auto* animation = new UvAnimation;
    for (size_t entry : entries) animation->addSheet(store().itemSet(kind).texture(entry), cells, false);
    animation->setFrames(store().getItemAnimation(kind, variant));
    return animation;
}

// ------------------------------------------------------------ repairs

void RepairItemEffect::makeParams() {
    linesParam = {30, 15, 4, 3, 2, 2, 5, kLightBlue};
    gatherParam = {140, 4, 5, 2, 0.5f, 12, 15, 10, 60, 1.0f, 0.8f, 2};
}

// The base values come first because only the count of gatherParam changes here, while linesParam
// is replaced whole.
void SparePartsEffect::makeParams() {
    RepairItemEffect::makeParams();
    linesParam = {50, 17, 5, 4, 2, 3, 5, kLightBlue};
    gatherParam.count = 200;
}

void RecoveryHitPoint::makeParams() {
    RepairItemEffect::makeParams();
    linesParam = {50, 17, 5, 4, 2, 3, 5, kLightBlue};
    gatherParam.count = 170;
}

void RepairItemEffect::update(QZCommonLib::AutonomousObjectList& list, float) {
    if (finished) return;
    makeParams();
    list.add(new GrowingLines(unit, makeShareLinesAnimation(0, 0), linesParam));
    list.add(new GatheringParticle(unit, gatherParam));
    finished = true;
}

// ------------------------------------------------------------ squad bond

std::vector<D3DXVECTOR3> ButaiNoKizunaEffect::flamePoints(const std::vector<ICommandUnit*>& members) {
    // The centre is the mean x and z of the non-null members, at the height of the highest one.
    // Members at x 10 and 30 with heights 5 and 8 give x 20 and height 8, and ringPoints then
    // places the points at 11.
    float x = 0, z = 0, top = -1000;
    int counted = 0;
    for (const ICommandUnit* member : members) {
        if (member == nullptr) continue;
        x += member->position.x;
        z += member->position.z;
        top = std::max(top, member->position.y);
        ++counted;
    }
    // Without a member there are no points, which also keeps the mean from dividing by zero;
    // update then adds no flames but still finishes.
    if (counted == 0) return {};
    return ringPoints({x / static_cast<float>(counted), top, z / static_cast<float>(counted)});
}

std::vector<D3DXVECTOR3> ButaiNoKizunaEffect::ringPoints(const D3DXVECTOR3& centre) {
    std::vector<D3DXVECTOR3> points;
    // 240 steps of 1.5 degrees go round the circle exactly once. Point 60 stands at 90 degrees,
    // which is x + 35.
    for (int j = 0; j < 240; ++j) {
        const float angle = 1.5f * static_cast<float>(j) * 3.14159265358979f / 180.f;
        points.emplace_back(centre.x + 35 * std::sin(angle), centre.y + 3, centre.z + 35 * std::cos(angle));
    }
    return points;
}

void ButaiNoKizunaEffect::update(QZCommonLib::AutonomousObjectList& list, float) {
    if (finished) return;
    const std::vector<D3DXVECTOR3> points = flamePoints(group);
    if (!points.empty()) {
        list.add(new FlameFx({1.5f, 3.5f, 6, 7}, points));
        list.add(new FlameSparkFx({0, 4, 1, 7, 1}, points));
    }
    finished = true;
}

// ------------------------------------------------------------ boost

void BoostItemEffect::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    if (finished) return;
    elapsed += dt;
    // Each stage has its own flag and time test, so a long frame can fire several in one update: a
    // first dt of 1 s makes them all. The tests need not stand in order of time; the lines at 0.6
    // s come after the sparks at 0.7 s.
    if (!openingMade_) {
        openingMade_ = true;
        list.add(new BoostRingFx({false, 1, 10, 20}, unit));
    }
    if (!burstMade_ && elapsed >= 0.5f) {
        burstMade_ = true;
        list.add(new BoostRingFx({true, 0.5f, 0.1f, 200}, unit));
        if (speedVisual_.expired()) {
            auto* visual = new UnitEffect_SpeedUp(unit, list, level_);
            if (visual != nullptr) {
                speedVisual_ = visual->handle();
                list.add(visual);
            }
        }
    }
    if (!sparksMade_ && elapsed >= 0.7f) {
        sparksMade_ = true;
        EffectVisualParam p;
        p.set(3.5f, 1.5f, 1, 2, 0.6f, 0xFFFFFFFF);
        list.add(new BoostParticleFx(p, {{0, 0, 0}}, unit));
    }
    if (!linesMade_ && elapsed >= 0.6f) {
        linesMade_ = true;
        EffectVisualParam p;
        p.set(1, 3, 3, 8, 1, kOrange);
        list.add(new BoostLinesFx(unit, makeShareLinesAnimation(2, 0), p));
    }
    if (elapsed >= kTimelineEnd) {
        // The visual is asked to fade, not removed. If it has already gone, lock gives null and
        // nobody is asked.
        if (AbstractUnitEffect* visual = speedVisual_.lock().get()) visual->fadeOut();
        finished = true;
    }
}

// ------------------------------------------------------------ shells

void AbstractTimedVisualEffect::update(QZCommonLib::AutonomousObjectList& list, float dt) {
    if (finished) return;
    elapsed += dt;
    if (!made_) {
        made_ = true;
        // A null from makeVisual adds nothing, and the effect still counts to the end before it
        // finishes.
        if (AbstractUnitEffect* made = makeVisual(list)) {
            visual_ = made->handle();
            list.add(made);
        }
    }
    if (elapsed >= kTimelineEnd) {
        if (AbstractUnitEffect* shown = visual()) shown->fadeOut();
        finished = true;
    }
}

AbstractUnitEffect* IndomitableSpilitFx::makeVisual(QZCommonLib::AutonomousObjectList& list) {
    return new UnitEffect_IndomitableSpilit(unit, list, value_);
}

AbstractUnitEffect* CounterFx::makeVisual(QZCommonLib::AutonomousObjectList& list) {
    return new UnitEffect_Counter(unit, list, new CounterColCreator);
}

// ------------------------------------------------------------ screen markers

void DecoyFx::update(QZCommonLib::AutonomousObjectList& list, float) {
    if (finished) return;
    list.add(new ScreenMarkerFx(new DecoyMarkerInfo(kMarkerSize, unit), makeItemAnimation(6, 0, {0}, 1)));
    finished = true;
}

void HawkeyeFx::update(QZCommonLib::AutonomousObjectList& list, float) {
    if (finished) return;
    // Shares the decoy's marker info; the texture set and the cell count make the difference.
    list.add(new ScreenMarkerFx(new DecoyMarkerInfo(kMarkerSize, unit), makeItemAnimation(8, 0, {0}, 64)));
    finished = true;
}

void SnipeFx::update(QZCommonLib::AutonomousObjectList& list, float) {
    if (finished) return;
    // Set first so that the markers get a defined point even without a unit. With one, the aim is
    // the screen position of a point 12 above it, taken once here.
    target_ = {0, 0};
    if (unit != nullptr) projectToScreen(unit->position + D3DXVECTOR3(0, 12, 0), target_);
    UvAnimation* leftAnimation = makeItemAnimation(9, 1, {0}, 1);
    // Both markers take their times from the left animation, so they share one timing: a total of
    // 3 gives a slide of 1.98.
    const float total = leftAnimation->totalLength(), slide = 0.66f * total;
    list.add(new ScreenMarkerFx(new SnipeLeftMarkerInfo(kMarkerSize, unit, target_, slide, total), leftAnimation));
    list.add(new ScreenMarkerFx(new SnipeRightMarkerInfo(kMarkerSize, unit, target_, slide, total),
                                makeItemAnimation(9, 0, {0}, 1)));
    finished = true;
}

void StunGrenadeFx::update(QZCommonLib::AutonomousObjectList& list, float) {
    if (finished) return;
    UvAnimation* animation = makeItemAnimation(7, 0, {0, 1}, 1);
    // Half the animation's length: a total of 2 gives 1.
    const float burst = 0.5f * animation->totalLength();
    list.add(new ScreenMarkerFx(new StunGrenadeMarkerInfo(kMarkerSize, burst), animation));
    finished = true;
}

// ------------------------------------------------------------ devices

LoopRestoreParam& RestorationDeviceFx::makeParams(LoopRestoreParam& out) const {
    out = {1, 5, 5, 120, 3, 3.5f, 7, 0.3f, 0.5f, 1};
    return out;
}

LoopRestoreParam& RegenerationDeviceFx::makeParams(LoopRestoreParam& out) const {
    out = {1, 5, 5, 270, 3, 4.5f, 8, 0.3f, 0.5f, 1};
    return out;
}

LoopRestoreParam& RecoveryHitPointGraduallyFx::makeParams(LoopRestoreParam& out) const {
    // Differs from RegenerationDeviceFx only in the fourth value, 200 in place of 270.
    out = {1, 5, 5, 200, 3, 4.5f, 8, 0.3f, 0.5f, 1};
    return out;
}

LoopRestoreParam& SecureSupplyLineFx::makeParams(LoopRestoreParam& out) const {
    out = {1, 5, 5, 100, 3, 3, 6, 0.3f, 0.5f, 1};
    return out;
}

void RestorationDeviceFx::update(QZCommonLib::AutonomousObjectList& list, float) {
    if (finished) return;
    LoopRestoreParam p;
    // makeParams assigns p as a whole and returns the same object, so the call can stand as the
    // argument.
    list.add(new LoopRestoreFx(makeParams(p), unit));
    finished = true;
}

// ------------------------------------------------------------ at a point

void StopFightingFx::update(QZCommonLib::AutonomousObjectList& list, float) {
    if (finished) return;
    // Apart from the position, flareCount() supplies the only value that is not fixed here.
    list.add(new LoopExplosionFx({position, 0.5f, 25, flareCount(), 3, 30, 20}));
    finished = true;
}

#include "game/units/UnitCameraInfo.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/maths/Geometry.h"
#include "game/battle/IGameInformation.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>
#include <cmath>

using QZCommonLib::Quaternion;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kDegree = 0.017453292f;
// Directions this close to the reverse of the forward axis have no single
// shortest arc from it.
constexpr float kReverseDot = -0.9999f;
// The turn used in place of the arc onto the reverse of the forward axis.
constexpr float kNearHalfTurn = 3.1066861f;  // 178 degrees
const D3DXVECTOR3 kForward(0, 0, -1);
const D3DXVECTOR3 kUp(0, 1, 0);

Quaternion yawRotation(float radians) {
    Quaternion q;
    QZCommonLib::quaternionFromAxisAngle(&q, radians, kUp);
    return q;
}

// The shortest arc from `from` onto `to`, or `reverse` when `to` is within
// 0.0001 of the reverse of `from`.
Quaternion arcOr(const D3DXVECTOR3& from, const D3DXVECTOR3& to, const Quaternion& reverse) {
    if (QZCommonLib::vec3Dot(to, from) <= kReverseDot) return reverse;
    Quaternion q;
    QZCommonLib::quaternionFromArc(&q, from, to);
    return q;
}

Quaternion slerp(const Quaternion& p, const Quaternion& q, float t) {
    Quaternion out;
    QZCommonLib::quaternionSlerp(&out, p, q, t);
    return out;
}

D3DXVECTOR3 forwardBy(const Quaternion& q) {
    D3DXVECTOR3 out;
    QZCommonLib::quaternionRotate(q, &out, kForward);
    return out;
}

D3DXVECTOR3 atHeight(D3DXVECTOR3 v, float y) {
    v.y = y;
    return v;
}

D3DXVECTOR3 blend(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float f) { return from + (to - from) * f; }

// Normalised cross product of a direction and the vertical.
D3DXVECTOR3 sideOf(const D3DXVECTOR3& direction) {
    D3DXVECTOR3 side;
    QZCommonLib::vec3Cross(&side, direction, kUp);
    QZCommonLib::normalizeSafe(&side);
    return side;
}

// The fixed observation point, remembered by the first camera work that runs
// that mode in the program's life.
bool fixedPointSet = false;
D3DXVECTOR3 fixedPointAt(0, 0, 0);

}  // namespace

struct UnitCameraInfo::View {
    D3DXVECTOR3 p{0, 0, 0};
    float heading = 0;
    // Null without a target, and for a target standing on the unit (no
    // direction to it).
    ICommandUnit* target = nullptr;
    D3DXVECTOR3 targetPosition{0, 0, 0};
    float d = 0;
    D3DXVECTOR3 n{0, 0, 0};  // unit vector towards the target
    Quaternion rh{1, 0, 0, 0};
    Quaternion rt{1, 0, 0, 0};  // towards the target; Rh without one
    QZCommonLib::HeightMap* map = nullptr;

    View(ICommandUnit& unit, ICommandUnit* bestTarget) : p(unit.drawnPosition), heading(unit.drawnHeading) {
        IGameInformation* game = unit.getGameInformation();
        map = game != nullptr ? game->getHeightMap() : nullptr;
        rh = yawRotation(heading);
        rt = rh;
        if (bestTarget == nullptr) return;
        const D3DXVECTOR3 to = bestTarget->drawnPosition - p;
        const float length = D3DXVec3Length(&to);
        if (!(length > QZCommonLib::kMinNormalizeLength)) return;
        target = bestTarget;
        targetPosition = bestTarget->drawnPosition;
        d = length;
        n = to / length;
        rt = arcOr(kForward, n, rh);
    }
    bool hasTarget() const { return target != nullptr; }
    // The terrain height under a point; 0 without terrain.
    float ground(const D3DXVECTOR3& at) const { return map != nullptr ? map->getHeight(at) : 0; }
    // The point with its height replaced by the terrain's there plus lift.
    D3DXVECTOR3 onGround(const D3DXVECTOR3& at, float lift = 0) const { return atHeight(at, ground(at) + lift); }
    // The point raised to the terrain under the unit plus lift.
    D3DXVECTOR3 overUnit(const D3DXVECTOR3& at, float lift) const { return atHeight(at, ground(p) + lift); }
};

UnitCameraInfo::UnitCameraInfo(ICommandUnit* unit) : unit(unit) {}

void UnitCameraInfo::beginSegment() {
    segmentTarget = unit != nullptr ? unit->getDrawnBestTarget() : nullptr;
    startEye = currentEye;
    startTarget = currentTarget;
    elapsed = 0;
    typeTime = 0;
    timeScale = 1;
}

void UnitCameraInfo::beginSegmentFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& focus) {
    const float scale = timeScale;
    currentEye = eye;
    currentTarget = target;
    beginSegment();
    focusPoint = focus;
    timeScale = scale;
}

void UnitCameraInfo::clampEyeHeight() {
    float ground = 0;
    if (unit != nullptr) {
        IGameInformation* game = unit->getGameInformation();
        QZCommonLib::HeightMap* map = game != nullptr ? game->getHeightMap() : nullptr;
        if (map != nullptr) ground = map->getHeight(currentEye);
    }
    if (currentEye.y <= ground + 1) currentEye.y = ground + 2;
    if (currentEye.y > 200) currentEye.y = 200;
}

float UnitCameraInfo::progress(float part) const {
    const float length = duration / part;
    if (length == 0) return 1;
    return std::min(elapsed / length, 1.0f);
}

Quaternion UnitCameraInfo::viewRotation() const {
    D3DXVECTOR3 direction = currentTarget - currentEye;
    QZCommonLib::normalizeSafe(&direction);
    return arcOr(kForward, direction, yawRotation(kNearHalfTurn));
}

Quaternion UnitCameraInfo::aimRotation(const View& view) const {
    return view.hasTarget() ? slerp(viewRotation(), view.rt, progress()) : view.rh;
}

void UnitCameraInfo::blendTarget(float f) { currentTarget = blend(startTarget, goalTarget, f); }

void UnitCameraInfo::blendEye(float f) { currentEye = blend(startEye, goalEye, f); }

// ------------------------------------------------------------ the frame

void UnitCameraInfo::update(float dt) {
    if (unit == nullptr || !active) return;
    elapsed = std::min(elapsed + dt * timeScale, duration);
    if (unit->getDrawnBestTarget() != segmentTarget) beginSegment();
    if (mode != previousMode) {
        weaponType = unit->getDrawnWeaponType();
        fresh = true;
        beginSegment();
        sidePhase = false;
        // Out of a flight, or on a cut, the new mode's goal shows at once.
        if (previousMode == 11 || restartRequested) elapsed = 1;
        previousMode = mode;
    }
    View view(*unit, unit->getDrawnBestTarget());
    runMode(view, dt);
    restartRequested = false;
    clampEyeHeight();
}

void UnitCameraInfo::runMode(View& view, float dt) {
    switch (mode) {
    case 0:
        duration = 1;
        elapsed = duration;
        follow(view, dt);
        startEye = goalEye = currentEye;
        startTarget = goalTarget = currentTarget;
        mode = 4;
        break;
    case 4: duration = 1; follow(view, dt); break;
    case 5: duration = 4; fixedPoint(view); break;
    case 6: duration = 1; farChase(view); break;
    case 7: duration = 1; frontView(view, dt); break;
    case 8: duration = 1; highChase(view); break;
    case 9: duration = 1; swing(view, false); break;
    case 10: duration = 1; swing(view, true); break;
    case 11: duration = 0.9f; flight(view); break;
    case 12: duration = 0; endOrbit(view, dt); break;
    case 13: duration = 1; viewFromUnit(view); break;
    default: break;
    }
}

// ------------------------------------------------------------ mode 4: follow

void UnitCameraInfo::follow(View& view, float dt) {
    typeTime += dt;
    seenWeaponType = unit->getDrawnWeaponType();
    if (seenWeaponType != weaponType && typeTime >= 2) {
        beginSegment();
        if (weaponType == 1) elapsed = 0.5f;
        weaponType = seenWeaponType;
        fresh = true;
        locked = false;
    }
    switch (weaponType) {
    case 1: closeQuarters(view, dt); break;
    case 2:
    case 3: gunFollow(view); break;
    case 4: bulletFollow(view, dt); break;
    default: break;  // the view stays
    }
}

void UnitCameraInfo::closeQuarters(View& view, float dt) {
    phaseTime += dt;
    const D3DXVECTOR3& p = view.p;
    // The eye at the unit's head height, or just over the ground under the
    // eye where that is higher.
    const float eyeGround = view.ground(currentEye);
    const float eyeHeight = p.y + 18.5f > eyeGround ? p.y + 18.5f : eyeGround + 2;
    const auto changePhase = [this](bool side) {
        sidePhase = side;
        beginSegment();
        phaseTime = 0;
    };
    if (!view.hasTarget()) {
        if (sidePhase) changePhase(false);
        const D3DXVECTOR3 dir = forwardBy(view.rh);
        goalTarget = view.onGround(p + dir * 100, 12);
        blendTarget(progress(2));
        goalEye = atHeight(p - dir * 20, eyeHeight);
        blendEye(progress());
        return;
    }
    if (!sidePhase) {
        const D3DXVECTOR3 dir = forwardBy(view.rt);
        goalTarget = view.onGround(p + view.n * (view.d / 2) * progress(2), 12);
        blendTarget(progress(2));
        goalEye = atHeight(p - dir * 20, eyeHeight);
        blendEye(progress());
        if (view.d <= 50 && phaseTime >= 2) changePhase(true);
        return;
    }
    if (view.d > 50 && phaseTime >= 2) changePhase(false);  // this frame keeps the side view
    const D3DXVECTOR3 side = sideOf(view.n);
    const Quaternion rs = arcOr(D3DXVECTOR3(0, 0, 1), side, yawRotation(kNearHalfTurn));
    const float s = progress();
    const D3DXVECTOR3 dir = forwardBy(slerp(view.rt, rs, s));
    goalTarget = view.onGround(p + view.n * (view.d / 2) * s, 12);
    blendTarget(s);
    goalEye = atHeight(p + view.n * (view.d / 2) - dir * view.d, eyeHeight);
    blendEye(s);
}

namespace {

// The eye lift A, eye distance B and look distance L of the gun follow, from
// the distance to the target (lookWithout without one).
struct GunFrame {
    float lift = 20;
    float back = 18;
    float look;
};

GunFrame gunFrame(bool hasTarget, float d, float lookWithout) {
    GunFrame frame{20, 18, lookWithout};
    if (!hasTarget) return frame;
    if (d * 0.1f >= 20) {
        frame.lift = d * 0.1f;
        frame.back = d * 0.1f + 10;
    } else {
        frame.back = 23;
    }
    const int look = static_cast<int>(10000 / (d == 0 ? 1 : d));
    frame.look = look <= 50 ? 50.0f : look >= 200 ? 200.0f : static_cast<float>(look);
    return frame;
}

}  // namespace

void UnitCameraInfo::gunFollow(View& view) {
    const GunFrame frame = gunFrame(view.hasTarget(), view.d, 50);
    const D3DXVECTOR3 dir = forwardBy(aimRotation(view));
    const float s = progress();
    goalTarget = view.onGround(view.p + dir * frame.look);
    blendTarget(s);
    goalEye = view.p - dir * frame.back;
    // The eye drifts a third of the way per frame unless the mode cut in.
    if (!restartRequested) goalEye = currentEye + (goalEye - currentEye) / 3;
    goalEye = view.overUnit(goalEye, frame.lift);
    blendEye(s);
}

void UnitCameraInfo::bulletFollow(View& view, float dt) {
    const D3DXVECTOR3 dir = forwardBy(aimRotation(view));
    const float s = progress();
    const auto standardView = [&] {
        goalTarget = view.onGround(view.p + dir * 100);
        blendTarget(s);
        goalEye = view.overUnit(view.p - dir * 18, 20);
        blendEye(s);
    };
    D3DXVECTOR3 bullet;
    if (unit->getDrawnLiveBulletPosition(&bullet)) {
        if (fresh) {
            // The first bullet of a segment is not followed.
            standardView();
            locked = false;
            return;
        }
        locked = true;
        const D3DXVECTOR3 fromUnit = bullet - view.p;
        goalTarget = view.onGround(bullet + dir * 100);
        blendTarget(s);
        goalEye = atHeight(bullet - dir * (D3DXVec3Length(&fromUnit) / 2), bullet.y + 25);
        blendEye(s);
        bulletEye = goalEye;
        bulletTarget = goalTarget;
        bulletHoldTime = 0;
        return;
    }
    if (!locked || fresh) {
        standardView();
        if (fresh && !locked && s == 1) fresh = false;
        return;
    }
    // The bullet has just gone: hold on its last view for a second.
    goalEye = bulletEye;
    goalTarget = bulletTarget;
    blendTarget(s);
    blendEye(s);
    bulletHoldTime += dt;
    if (bulletHoldTime >= 1) {
        locked = false;
        bulletHoldTime = 0;
        beginSegment();
        elapsed = 0.5f;
    }
}

// ------------------------------------------------------------ modes 5 to 8

void UnitCameraInfo::farChase(View& view) {
    const D3DXVECTOR3 dir = forwardBy(aimRotation(view));
    goalTarget = view.onGround(view.p + dir * 200);
    goalEye = view.overUnit(view.p - dir * 25, 20);
    blendTarget(progress());
    blendEye(progress());
}

void UnitCameraInfo::frontView(View& view, float dt) {
    phaseTime += dt;
    float length = 25;
    D3DXVECTOR3 dir = forwardBy(view.rh);
    if (view.hasTarget()) {
        const D3DXVECTOR3 back = -view.n;  // from the target to the unit
        const Quaternion rf = arcOr(kForward, back, view.rh);
        const D3DXVECTOR3 eyeOffset = view.p - currentEye;
        const bool near = D3DXVec3Length(&eyeOffset) + 5 >= view.d;
        if (!sidePhase) {
            // Close enough for 2 s: the side view takes over from the next frame.
            if (near && phaseTime >= 2) {
                sidePhase = true;
                beginSegment();
                phaseTime = 0;
            }
            dir = forwardBy(slerp(viewRotation(), rf, progress()));
        } else {
            if (!near && phaseTime >= 2) {  // this frame keeps the side view
                sidePhase = false;
                beginSegment();
                phaseTime = 0;
            }
            const float s = progress();
            const Quaternion rs = arcOr(kForward, sideOf(back), yawRotation(kNearHalfTurn));
            dir = forwardBy(slerp(rf, rs, s));
            length = 25 - 7 * s;
        }
    }
    goalTarget = view.p + D3DXVECTOR3(0, 12, 0);
    goalEye = view.overUnit(view.p - dir * length, 5);
    blendTarget(progress());
    blendEye(progress());
}

void UnitCameraInfo::highChase(View& view) {
    const D3DXVECTOR3 dir = forwardBy(aimRotation(view));
    const float s = progress();
    goalTarget = view.onGround(view.p + dir * 20);
    blendTarget(s);
    goalEye = view.p - dir * 80;
    // The eye lags a fifth of the way per frame unless the mode cut in.
    if (!restartRequested) goalEye = currentEye + (goalEye - currentEye) * 0.2f;
    goalEye = view.overUnit(goalEye, 45);
    blendEye(s);
}

void UnitCameraInfo::fixedPoint(View& view) {
    if (!fixedPointSet) {
        fixedPointAt = view.p + D3DXVECTOR3(0, 0, 200);
        fixedPointSet = true;
    }
    currentEye = view.onGround(fixedPointAt, 10);
    const D3DXVECTOR3 look = view.p + D3DXVECTOR3(0, 8, 0);
    currentTarget = atHeight(look, look.y + view.ground(look));
}

// ------------------------------------------------------------ modes 9 to 13

void UnitCameraInfo::swing(View& view, bool towardsFront) {
    Quaternion from = view.rh;
    Quaternion to = yawRotation(view.heading + kPi);
    if (view.hasTarget() && QZCommonLib::vec3Dot(view.n, kForward) > kReverseDot) {
        from = view.rt;
        QZCommonLib::quaternionFromArc(&to, kForward, -view.n);
    }
    const float s = progress();
    const D3DXVECTOR3 dir = forwardBy(slerp(from, to, s));
    goalTarget = view.p + D3DXVECTOR3(0, towardsFront ? 12.0f : 15.0f, 0);
    blendTarget(progress(2));
    goalEye = view.onGround(view.p - dir * 25, towardsFront ? 5.0f : 20.0f);
    blendEye(s);
    if (s == 1) {
        mode = towardsFront ? 7 : 6;
        restartRequested = false;
    }
}

void UnitCameraInfo::flight(View& view) {
    if (progress() >= 0.7f) timeScale = 0.5f;  // the landing runs at half speed
    const GunFrame frame = gunFrame(view.hasTarget(), view.d, 100);
    D3DXVECTOR3 dir = forwardBy(view.rh);
    if (view.hasTarget()) dir = forwardBy(returnMode == 7 ? view.rt : aimRotation(view));
    const D3DXVECTOR3& p = view.p;
    const float s = progress();
    switch (returnMode) {
    case 4:
        goalTarget = view.onGround(p + dir * (weaponType == 2 ? frame.look : 100));
        if (weaponType == 1) goalEye = atHeight(p - dir * 25, p.y + 18.5f);
        else if (weaponType == 2) goalEye = view.overUnit(p - dir * frame.back, frame.lift);
        else goalEye = view.overUnit(p - dir * 18, 20);
        break;
    case 6:
        goalTarget = view.onGround(p + dir * 200);
        goalEye = view.overUnit(p - dir * 25, 20);
        break;
    case 7:
        goalTarget = p + D3DXVECTOR3(0, 12, 0);
        goalEye = view.onGround(p + dir * 25, 5);  // ahead of the unit along dir
        break;
    case 8:
        goalTarget = view.onGround(p + dir * 20);
        goalEye = view.overUnit(p - dir * 80, 45);
        break;
    default:  // 5 and the transitional modes: towards the target, eye kept
        goalTarget = view.hasTarget() ? view.targetPosition : view.onGround(p + dir * frame.look);
        break;
    }
    const bool towardsTarget = returnMode != 4 && returnMode != 6 && returnMode != 7 && returnMode != 8;
    blendTarget(towardsTarget ? progress(3) : s);
    // The eye flies a curve from the previous unit's place, rising with the
    // distance flown.
    const D3DXVECTOR3 travel = p - focusPoint;
    const float k = D3DXVec3Length(&travel);
    const D3DXVECTOR3 m = travel / QZCommonLib::normalizingLength(travel);
    const D3DXVECTOR3 control = startEye + m * (k / 2) + D3DXVECTOR3(0, std::min(k, 100.0f), 0);
    const D3DXVECTOR3 startTangent = control - startEye;
    const D3DXVECTOR3 goalTangent = goalEye - control;
    D3DXVec3Hermite(&currentEye, &startEye, &startTangent, &goalEye, &goalTangent, s);
    if (s >= 1) {
        beginSegment();
        mode = returnMode;
        restartRequested = false;
    }
}

void UnitCameraInfo::endOrbit(View& view, float dt) {
    orbitYaw += dt * 20 * kDegree;
    orbitYaw = std::fmod(orbitYaw, kFullTurn);
    if (orbitYaw < 0) orbitYaw += kFullTurn;
    const D3DXVECTOR3 dir = forwardBy(yawRotation(orbitYaw));
    goalTarget = view.overUnit(view.p, 15);
    goalEye = view.overUnit(view.p - dir * 25, 5);
    blendTarget(progress());
    blendEye(progress());
}

void UnitCameraInfo::viewFromUnit(View& view) {
    // Aimed at the segment's target, not the current best one.
    const View fromSegment(*unit, segmentTarget);
    const D3DXVECTOR3 dir = forwardBy(aimRotation(fromSegment));
    goalTarget = view.onGround(view.p + dir * 200);
    goalEye = view.overUnit(view.p, 10);
    blendTarget(progress());
    blendEye(progress());
}

// The camera work that films one battle unit: a small state machine of
// camera modes. Each frame the running mode works out a goal eye and a goal
// target from the unit, its best target, its heading and the terrain, and
// moves the current eye and target from where they stood when the mode began
// (a segment) towards that goal over the mode's duration. The unit camera
// shows the current eye and target of the followed unit's camera work, and
// writes the mode fields directly; only the followed unit's camera work is
// active, the others do nothing.
//
// Modes: 0 not run yet; 4 follow by weapon type (1 close quarters, 2 and 3
// gun follow, 4 bullet follow); 5 fixed observation point; 6 far chase;
// 7 front view; 8 high chase; 9 and 10 swings round the unit towards 6 and 7;
// 11 the flight to a newly followed unit; 12 the end orbit; 13 the view from
// the unit.
//
// Threads: main thread only, once per frame. It reads the unit's drawn
// position and heading and what the unit's snapshot copied (best target,
// current weapon type, live bullet), never the logic values.
#pragma once

#include "commonlib/maths/Quaternion.h"

#include <d3dx9math.h>

#include <cstdint>

class ICommandUnit;

class UnitCameraInfo {
public:
    // unit: the unit filmed (not owned; may be null, then update does
    // nothing). Mode 0, return mode 4, inactive; the eyes at (-1, 0, 0), the
    // targets at the origin.
    explicit UnitCameraInfo(ICommandUnit* unit);
    virtual ~UnitCameraInfo() = default;
    UnitCameraInfo(const UnitCameraInfo&) = delete;
    UnitCameraInfo& operator=(const UnitCameraInfo&) = delete;

    // One frame of dt seconds while active.
    void update(float dt);
    // A new segment from the current eye and target, with the unit's best
    // target as the segment's; the clocks at 0 and time at full speed.
    void beginSegment();
    // As beginSegment, from the given eye and target (which become the
    // current ones too), with focus as the previous unit's place; the time
    // scale is kept.
    void beginSegmentFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& focus);
    // Lifts an eye at or below 1 above the terrain to 2 above it, then
    // lowers an eye above 200 to 200.
    void clampEyeHeight();

    // ------------------------------------------------------------ the record
    // The unit camera writes mode, returnMode, active, restartRequested,
    // fresh, weaponType and phaseTime, and reads mode, returnMode, locked and
    // the current eye and target.

    int32_t mode = 0;
    int32_t returnMode = 4;  // where the modes 9, 10 and 11 end
    ICommandUnit* unit;
    ICommandUnit* segmentTarget = nullptr;  // the best target when the segment began
    D3DXVECTOR3 startEye{-1, 0, 0}, startTarget{0, 0, 0};
    D3DXVECTOR3 goalEye{-1, 0, 0}, goalTarget{0, 0, 0};
    D3DXVECTOR3 currentEye{-1, 0, 0}, currentTarget{0, 0, 0};
    float elapsed = 0;  // seconds into the segment
    float duration = 12;
    int32_t seenWeaponType = 0;
    int32_t weaponType = 0;  // the type the follow mode uses
    float typeTime = 0;      // since the segment began (mode 4)
    float bulletHoldTime = 0;
    float phaseTime = 0;  // since the last side-view change
    bool sidePhase = false;
    bool locked = false;  // a bullet is followed: the unit camera switches no unit
    bool fresh = true;    // a segment has just begun: mode 4 ignores bullets
    bool active = false;
    bool restartRequested = false;  // the next mode change cuts instead of blending
    D3DXVECTOR3 bulletEye{0, 0, 0}, bulletTarget{0, 0, 0};
    D3DXVECTOR3 focusPoint{0, 0, 0};
    float orbitYaw = 0;
    int32_t previousMode = 0;
    float timeScale = 1;

private:
    // What one frame reads from the unit.
    struct View;

    void runMode(View& view, float dt);
    void follow(View& view, float dt);
    void closeQuarters(View& view, float dt);
    void gunFollow(View& view);
    void bulletFollow(View& view, float dt);
    void farChase(View& view);
    void frontView(View& view, float dt);
    void highChase(View& view);
    void swing(View& view, bool towardsFront);
    void flight(View& view);
    void endOrbit(View& view, float dt);
    void viewFromUnit(View& view);
    void fixedPoint(View& view);

    // elapsed over the duration (over a half and a third of it for s2, s3),
    // at most 1; 1 for a duration of 0.
    float progress(float part = 1) const;
    // The rotation taking the forward axis onto the current view direction.
    QZCommonLib::Quaternion viewRotation() const;
    // With a target the blend from the view rotation towards it by s; else
    // the heading.
    QZCommonLib::Quaternion aimRotation(const View& view) const;
    void blendTarget(float f);
    void blendEye(float f);
};

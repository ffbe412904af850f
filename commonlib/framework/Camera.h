// The orbiting mouse camera of the ordinary 3D scenes: grab-panning, zooming
// along the view direction between a minimum and a maximum distance, and
// orbiting about the target with an optional pitch range. Mouse positions
// are in screen pixels; the scene calls updateView after moving it.
#pragma once

#include "commonlib/framework/AbstractCamera.h"

namespace QZCommonLib {

class Camera : public AbstractCamera {
public:
    // Pan speed 1, no pitch limit, distance limits 40 to 3600 (the default
    // eye, 134 from the target, is left where it is).
    Camera();

    // ---------------------------------------------------------------- dragging

    // Remembers (x, y) as the position the next move is measured from.
    void setDragAnchor(int x, int y);
    // Starts a pan: sets the anchor and fixes the side vector that pan moves
    // along for the whole drag.
    void beginDrag(int x, int y);
    // Moves eye and target together by pan speed per pixel since the anchor:
    // sideways along the side vector of beginDrag, and for vertical motion
    // either across the ground (the side vector turned a quarter about the
    // world vertical) or, with verticalZooms, along the view as zoom does.
    void pan(int x, int y, bool verticalZooms);
    // Orbits the eye about the target: one degree of yaw about the world
    // vertical per pixel right, one degree of pitch per pixel down (raising
    // the eye), the pitch kept inside the limits when they are on. Up turns
    // with the eye, so it stays at right angles to the view.
    void rotate(int x, int y);

    // ---------------------------------------------------------------- distance

    // Moves the eye by amount along the view direction (positive toward the
    // target); the target stays. The eye stops at the minimum and maximum
    // distance in front of the target.
    void zoom(float amount);
    // The range zoom keeps to: the minimum is at least 1, and a maximum below
    // it becomes the minimum + 1. An eye outside the range is moved onto it
    // along the view direction.
    void setDistanceLimits(float minDistance, float maxDistance);

    // ---------------------------------------------------------------- settings

    // The eye's elevation seen from the target stays between the two angles
    // (degrees, in either order) while on is set.
    void setPitchLimits(bool on, float a, float b);
    // World units moved per pixel of panning.
    void setPanSpeed(float speed) { panSpeed_ = speed; }

private:
    float panSpeed_ = 1.0f;
    float maxDistance_ = 0.0f;
    float minDistance_ = 0.0f;
    bool pitchLimitOn_ = false;
    float maxPitch_ = 0.0f;  // radians
    float minPitch_ = 0.0f;
    int anchorX_ = 0;
    int anchorY_ = 0;
    D3DXVECTOR3 dragSide_{0.0f, 0.0f, 0.0f};
};

}  // namespace QZCommonLib

/*
 * Steps a ring's height, spin, position, scale and opacity from elapsed time. Each update runs
 * riseAndSpin, then places the ring from the unit's current position, so a moving unit carries it
 * along. The two travelling kinds add a phase clock that restarts after a pass until finished is
 * set.
 */
#include "game/3DEffect/RingParameter.h"

#include "game/units/ICommandUnit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

D3DXVECTOR3 BasicRingParameter::unitPosition() const {
    return unit != nullptr ? unit->position : D3DXVECTOR3(0, 0, 0);
}

// The speed changes before it turns the ring, so acceleration counts in the same step: from rest,
// spinAcceleration 90 and dt 0.1 give spinSpeed 9 and angle 0.9.
void BasicRingParameter::riseAndSpin(float dt) {
    heightOffset += dt * riseSpeed;
    spinSpeed += dt * spinAcceleration;
    angle += dt * spinSpeed;
}

void BasicRingParameter::update(float dt) {
    riseAndSpin(dt);
    position = unitPosition();
    position.y += heightOffset;
    alpha -= dt * fadeRate;
}

// Fields added by the derived kinds, such as phaseTime and downward, keep their values.
void BasicRingParameter::copyFrom(const BasicRingParameter& o) {
    srcBlend = o.srcBlend;
    destBlend = o.destBlend;
    value = o.value;
    radiusRatio = o.radiusRatio;
    bandWidth = o.bandWidth;
    spinSpeed = o.spinSpeed;
    spinAcceleration = o.spinAcceleration;
    riseSpeed = o.riseSpeed;
    fadeRate = o.fadeRate;
    segments = o.segments;
    bands = o.bands;
    scale = o.scale;
    colour = o.colour;
    alpha = o.alpha;
    position = o.position;
    offset = o.offset;
    unit = o.unit;
    heightOffset = o.heightOffset;
    angle = o.angle;
    texture = o.texture;
    additive = o.additive;
    finished = o.finished;
}

// ---------------------------------------------------------------- up and down

void UpDownRingParameter::start() {
    // Kept apart because update overwrites alpha with the bell's value.
    startAlpha = alpha;
    position.y = unitPosition().y + heightOffset;
}

void UpDownRingParameter::setSpinAndAlpha(float spin, float opacity) {
    BasicRingParameter::setSpinAndAlpha(spin, opacity);
    startAlpha = opacity;
}

void UpDownRingParameter::update(float dt) {
    phaseTime += dt;
    riseAndSpin(dt);
    const float travelled = phaseTime * travelSpeed;
    const D3DXVECTOR3 at = unitPosition();
    position = {at.x, at.y + heightOffset + (downward ? -travelled : travelled), at.z};
    if (!finished) {
        // With travelLength 10 and startAlpha 1, g runs from -5 to 5: alpha is about 0.07 at the
        // ends and 1 in the middle.
        const float g = travelled - travelLength / 2;
        alpha = std::max(startAlpha * std::pow(0.9f, g * g), 0.01f);
        // Once finished is set the phase runs on, and alpha only falls by fadeRate from its last
        // value.
        if (travelled >= travelLength) phaseTime = 0;
    }
    alpha -= dt * fadeRate;
}

// ---------------------------------------------------------------- through a ball

void SphereUpDownRingParameter::start() {
    position.y = unitPosition().y + heightOffset + (downward ? -halfHeight : halfHeight);
}

void SphereUpDownRingParameter::update(float dt) {
    phaseTime += dt;
    riseAndSpin(dt);
    const float travelled = phaseTime * travelSpeed;
    const float s = downward ? -1.f : 1.f;
    const D3DXVECTOR3 at = unitPosition();
    position = {at.x, at.y + heightOffset + s * (travelled - halfHeight), at.z};
    // A ball of no height has no outline to follow: the ring keeps its size.
    const float outline = halfHeight != 0 ? std::fabs(std::sin(kPi * travelled / (2 * halfHeight))) : 1.f;
    // With halfHeight 5, a travelled distance of 0 gives 0, 2.5 gives about 0.71 and 5 gives 1.
    // The height scale is left alone.
    scale.x = scale.z = outline;
    if (!finished) {
        const bool passed = downward ? position.y < at.y : position.y > at.y + heightOffset + halfHeight;
        if (passed) phaseTime = 0;
    }
    alpha -= dt * fadeRate;
}

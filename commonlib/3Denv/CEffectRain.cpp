/*
 * Keeps a fixed number of rain streaks near the camera as pairs of line vertices. load() scatters
 * them around the camera's target; update() then lets them fall and drift, and brings those that
 * stray or sink into the ground back around the eye. Only the lower end of a streak is simulated:
 * placeUpperEnd() derives the other end from it after a change.
 */
#include "commonlib/3Denv/CEffectRain.h"

#include "commonlib/framework/AbstractCamera.h"

#include <algorithm>
#include <cmath>

namespace QZCommonLib {

CEffectRain::CEffectRain(HeightMap* terrain, AbstractCamera* camera, int intensity)
    : IWeatherEffect(terrain, camera, std::clamp(intensity, 0, 100) * 20000 / 100, 0) {
    // The vertices have to exist before the buffer is filled. Intensity 50 gives 50 * 20000 / 100
    // = 10000 streaks, so 20000 vertices.
    load();
    if (SUCCEEDED(createVertexBuffer())) fillVertexBuffer();
}

void CEffectRain::placeUpperEnd(Vertex* streak) {
    const Vertex& lower = streak[0];
    streak[1] = {lower.x - lower.driftX, lower.y + 50.f, lower.z - lower.driftZ, kUpperColour,
                 lower.driftX, 0.f, lower.driftZ};
}

void CEffectRain::load() {
    const D3DXVECTOR3 target = camera_->getTarget();
    vertices_.assign(2 * static_cast<size_t>(count_), Vertex{});
    for (int i = 0; i < count_; ++i) {
        Vertex* streak = &vertices_[2 * static_cast<size_t>(i)];
        const float x = aroundCentre(target.x);
        const float z = aroundCentre(target.z);
        const float y = groundAt(x, z) + static_cast<float>(roll(200));
        const float driftX = drift();
        const float driftZ = drift();
        streak[0] = {x, y, z, kLowerColour, driftX, 0.f, driftZ};
        placeUpperEnd(streak);
    }
}

void CEffectRain::update(float seconds) {
    const D3DXVECTOR3 eye = camera_->getEye();
    for (int i = 0; i < count_; ++i) {
        Vertex* streak = &vertices_[2 * static_cast<size_t>(i)];
        Vertex& lower = streak[0];
        const float top = streak[1].y;
        float h = groundAt(lower.x, lower.z);
        // A streak has landed only when the ground is above its upper end. It first moves sideways
        // at its old height, and simply falls on if the ground there is lower.
        if (std::hypot(eye.x - lower.x, eye.z - lower.z) > 700.f || h > top) {
            lower.x = aroundCentre(eye.x);
            lower.z = aroundCentre(eye.z);
            h = groundAt(lower.x, lower.z);
        }
        if (h > top) {
            // Still under the ground where it landed: a new streak.
            lower.x = aroundCentre(eye.x);
            lower.z = aroundCentre(eye.z);
            lower.y = h + static_cast<float>(roll(200));
            lower.driftX = drift();
            lower.driftZ = drift();
        } else {
            lower.x += seconds * lower.driftX;
            lower.y -= seconds * 300.f;
            lower.z += seconds * lower.driftZ;
        }
        placeUpperEnd(streak);
    }
}

void CEffectRain::draw() { drawParticles(D3DPT_LINELIST); }

}  // namespace QZCommonLib

/*
 * Simulates snowflakes in a box around the camera and draws them as point sprites that shrink with
 * distance. load() scatters the flakes and tries to load their texture; update() moves them, gives
 * them a new drift once a second and brings back those that leave the box or land. beginStates()
 * and endStates() switch the point sprite states on and off.
 */
#include "commonlib/3Denv/CEffectSnow.h"

#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/textures/Texture.h"

#include <nativepath.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace QZCommonLib {

const char* const snowTexturePath = "Resource\\effect\\weather\\snow.dds";

namespace {

// SetRenderState takes a DWORD, so float states travel as their bit pattern: 1.f becomes
// 0x3F800000, where a plain cast would give 1.
DWORD stateOf(float value) {
    DWORD bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Whether the name is a loose file that opens for reading; packs do not count.
bool looseFileExists(const char* name) {
    const std::optional<std::string> native = platform::nativePath(name);
    if (!native) return false;
    std::FILE* file = std::fopen(native->c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace

// Intensity 50 gives 5000 flakes and a fall speed of 50 * 0.25 + 5 = 17.5. fallSpeed_ must be set
// before load(), which derives each flake's own speed from it.
CEffectSnow::CEffectSnow(HeightMap* terrain, AbstractCamera* camera, int intensity)
    : IWeatherEffect(terrain, camera, std::clamp(intensity, 0, 100) * 10000 / 100, D3DUSAGE_POINTS),
      fallSpeed_(static_cast<float>(std::clamp(intensity, 0, 100)) * 25.f * 0.01f + 5.f) {
    load();
    if (SUCCEEDED(createVertexBuffer())) fillVertexBuffer();
}

// Defined here because the header only declares Texture, and unique_ptr needs the complete type to
// delete it.
CEffectSnow::~CEffectSnow() = default;

// Spreads the speeds so that flakes do not fall in step: a roll of 0 gives 0.5 times the effect's
// speed, a roll of 9 gives 1.4 times.
float CEffectSnow::flakeSpeed() { return (0.1f * static_cast<float>(roll(10) - 5) + 1.f) * fallSpeed_; }

void CEffectSnow::load() {
    const D3DXVECTOR3 target = camera_->getTarget();
    const D3DXVECTOR3 eye = camera_->getEye();
    flakes_.assign(static_cast<size_t>(count_), Flake{});
    for (Flake& flake : flakes_) {
        flake.x = aroundCentre(target.x);
        flake.z = aroundCentre(target.z);
        flake.y = eye.y + static_cast<float>(roll(100)) + 50.f;
        flake.colour = 0xFFFFFFFF;
        flake.driftX = flake.driftZ = 0.f;
        flake.fallSpeed = flakeSpeed();
        // Different starting ages spread the first drift changes over several frames. Until its
        // first change a flake falls straight down.
        flake.age = 0.1f * static_cast<float>(roll(10));
    }
    // Dropped first, so that a missing or unreadable file leaves no texture from an earlier load.
    texture_.reset();
    if (!looseFileExists(snowTexturePath)) return;
    try {
        texture_ = std::make_unique<Texture>(snowTexturePath, true, 0xFF000000);
    } catch (const char*) {
        // An unreadable file leaves the flakes untextured.
    }
}

void CEffectSnow::update(float seconds) {
    const D3DXVECTOR3 eye = camera_->getEye();
    for (Flake& flake : flakes_) {
        float h = groundAt(flake.x, flake.z);
        if (std::hypot(eye.x - flake.x, eye.z - flake.z) > 700.f || flake.y < h) {
            flake.x = aroundCentre(eye.x);
            flake.z = aroundCentre(eye.z);
            h = groundAt(flake.x, flake.z);
        }
        // The height band is tested before the ground, so a flake far from the eye's height is
        // only put back between the two limits. A flake in the band but still under the ground at
        // its new place starts again above the eye.
        if (flake.y > eye.y + 100.f || flake.y < eye.y - 100.f) {
            flake.y = eye.y - 100.f + static_cast<float>(roll(200));
        } else if (flake.y < h) {
            flake.y = eye.y + static_cast<float>(roll(100)) + 50.f;
            flake.driftX = drift();
            flake.driftZ = drift();
            flake.fallSpeed = flakeSpeed();
            flake.age = 0.f;
        } else {
            flake.age += seconds;
            if (flake.age >= 1.f) {
                flake.driftX = drift();
                flake.driftZ = drift();
                flake.age = 0.f;
            }
            flake.x += seconds * flake.driftX;
            flake.y -= seconds * flake.fallSpeed;
            flake.z += seconds * flake.driftZ;
        }
    }
}

void CEffectSnow::draw() { drawParticles(D3DPT_POINTLIST); }

void CEffectSnow::beginStates(IDirect3DDevice9* device) {
    if (texture_ != nullptr) texture_->apply(D3DTOP_MODULATE);
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    // With only the squared-distance factor set, the size on screen is viewport height * 0.8 /
    // distance: at a height of 600, a flake 100 units away is 4.8 pixels wide, and one nearer than
    // 7.5 units is held at 64.
    device->SetRenderState(D3DRS_POINTSIZE, stateOf(0.8f));
    device->SetRenderState(D3DRS_POINTSIZE_MAX, stateOf(64.f));
    device->SetRenderState(D3DRS_POINTSIZE_MIN, stateOf(0.f));
    device->SetRenderState(D3DRS_POINTSCALE_A, stateOf(0.f));
    device->SetRenderState(D3DRS_POINTSCALE_B, stateOf(0.f));
    device->SetRenderState(D3DRS_POINTSCALE_C, stateOf(1.f));
}

void CEffectSnow::endStates(IDirect3DDevice9* device) {
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    device->SetRenderState(D3DRS_POINTSIZE, stateOf(1.f));
}

}  // namespace QZCommonLib

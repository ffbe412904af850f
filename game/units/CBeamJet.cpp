/*
 * Rebuilds the glow's vertices for each draw and sends them to the device as one fan. The geometry
 * is fixed at construction, so only the random draws in update make it flicker. Construction and
 * device reset both create the buffer first and fill it through update.
 */
#include "game/units/CBeamJet.h"

#include "game/3DEffect/EffectRandom.h"

#include <mmsystem.h>

namespace {

constexpr int32_t kCones = 10;

}  // namespace

CBeamJet::CBeamJet(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float radius, int32_t colourFlag)
    : start_(start),
      direction_(unitDirection(start, end)),
      length_(distanceBetween(start, end)),
      radius_(radius),
      colour_(beamColour(colourFlag)) {
    seedEffectRandom(timeGetTime());
    if (buffer_.create()) update();
}

void CBeamJet::onResetDevice() {
    if (buffer_.create()) update();
}

void CBeamJet::update() {
    vertices_.clear();
    const std::array<D3DXVECTOR3, kBeamRimVertices> rims = beamRim(direction_);
    const D3DCOLOR apex = withAlpha(colour_, static_cast<int32_t>(204 * intensity_));
    for (int32_t e = 1; e <= kCones; ++e) {
        const float fe = static_cast<float>(e);
        // Each apex repeats the start point, which is also the fan's centre, so triangles touching
        // it have no area and neighbouring cones stay separate.
        vertices_.push_back(bladeVertex(start_, apex));
        for (const D3DXVECTOR3& rim : rims) {
            // j runs from -0.1 to 0.08. With radius 0.05, cone 1 reaches 0.9 to 1.08 lengths less
            // 0.05; cone 10 reaches a tenth of that range less 0.5, but is ten times as wide.
            const float j = static_cast<float>(bladeRandom(10)) * 0.02f - 0.1f;
            const D3DXVECTOR3 at = start_ - fe * radius_ * direction_ + (length_ / fe) * (1 + j) * direction_ +
                                   2.7f * fe * radius_ * rim;
            vertices_.push_back(bladeVertex(at, withAlpha(colour_, 0)));
        }
    }
    buffer_.fill(vertices_);
}

void CBeamJet::draw() {
    update();
    IDirect3DDevice9* device = bladeDevice();
    if (device == nullptr || intensity_ <= 0 || !buffer_.exists()) return;
    BladeDrawState state(device, BladeDrawState::beamMaterial(), true);
    buffer_.bind();
    device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 100);
}

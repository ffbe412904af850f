/*
 * Builds a blade from nested tubes whose widths are drawn anew for each draw, then lets the glow
 * at the root draw itself. Construction and device reset create the buffer and fill it through
 * update. The vertex order written by update is the layout that draw's fixed offsets rely on, so
 * the two must change together.
 */
#include "game/units/CBeamSaber.h"

#include "game/3DEffect/EffectRandom.h"

#include <mmsystem.h>

namespace {

constexpr int32_t kTubes = 10;
constexpr int32_t kRimVertices = kBeamRimVertices;
constexpr float kInnerRadius = 0.005f;

}  // namespace

CBeamSaber::CBeamSaber(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float radius, int32_t colourFlag)
    : jet_(start, end, radius, colourFlag),
      start_(start),
      end_(end),
      direction_(unitDirection(start, end)),
      radius_(radius),
      colour_(beamColour(colourFlag)) {
    seedEffectRandom(timeGetTime());
    if (buffer_.create()) update();
}

void CBeamSaber::onResetDevice() {
    if (buffer_.create()) update();
}

void CBeamSaber::update() {
    vertices_.clear();
    const std::array<D3DXVECTOR3, kRimVertices> rims = beamRim(direction_);
    // The alpha byte less int(-24 x intensity): 14 at 0.6.
    const D3DCOLOR colour = withAlpha(colour_, -static_cast<int32_t>(-24 * intensity_));
    for (int32_t a = 1; a <= kTubes; ++a) {
        const float fa = static_cast<float>(a);
        // t is 0 to 0.009, drawn once a tube and shared by both its rings. With radius 0.05, tube
        // 10 at t = 0.009 scales the rim by 10 x 0.014 = 0.14 at the tip and by 10 x 0.059 = 0.59
        // at the base.
        const float t = static_cast<float>(bladeRandom(10)) * 0.001f;
        D3DXVECTOR3 tip[kRimVertices], base[kRimVertices];
        for (int32_t i = 0; i < kRimVertices; ++i) {
            tip[i] = end_ + fa * (t + kInnerRadius) * rims[static_cast<size_t>(i)];
            base[i] = start_ + 10 * radius_ * direction_ + fa * (t + radius_) * rims[static_cast<size_t>(i)];
        }
        // The tip's centre lies further out the wider the tube, so the caps form nested points
        // instead of lying in one plane.
        vertices_.push_back(bladeVertex(end_ + fa * radius_ * direction_, colour));
        for (const D3DXVECTOR3& p : tip) vertices_.push_back(bladeVertex(p, colour));
        vertices_.push_back(bladeVertex(start_, colour));
        for (const D3DXVECTOR3& p : base) vertices_.push_back(bladeVertex(p, colour));
        // Tip and base points alternate, so consecutive vertices zigzag along the tube and one
        // strip makes its wall.
        for (int32_t i = 0; i < kRimVertices; ++i) {
            vertices_.push_back(bladeVertex(tip[i], colour));
            vertices_.push_back(bladeVertex(base[i], colour));
        }
    }
    buffer_.fill(vertices_);
}

void CBeamSaber::draw() {
    update();
    IDirect3DDevice9* device = bladeDevice();
    if (device != nullptr && intensity_ > 0 && buffer_.exists()) {
        BladeDrawState state(device, BladeDrawState::beamMaterial(), true);
        buffer_.bind();
        for (UINT tube = 0; tube < kTubes; ++tube) {
            // A tube holds a 12-vertex fan at 0, a second at 12 and a 22-vertex strip at 24. Tube
            // 2 therefore starts at 92, with its strip at 116.
            const UINT first = tube * kTubeVertices;
            device->DrawPrimitive(D3DPT_TRIANGLEFAN, first, 10);
            device->DrawPrimitive(D3DPT_TRIANGLEFAN, first + 12, 10);
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, first + 24, 20);
        }
    }
    // Outside the condition, because the glow has its own buffer and does its own checks; the
    // tubes' draw state has gone out of scope by then.
    jet_.draw();
}

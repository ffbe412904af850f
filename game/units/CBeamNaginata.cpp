#include "game/units/CBeamNaginata.h"

#include "commonlib/maths/Geometry.h"

#include <algorithm>

namespace {

HeatBladeProfile naginataProfile(int32_t endFlag) {
    HeatBladeProfile profile = {
        {0, 0.2f, 0.4f, 0.56f, 0.64f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f},
        {0, 0.1f, 0.35f, 0.45f, 0.5f, 0.5f, 0.5f, 0.45f, 0.35f, 0.2f, 0},
        {0, 0.1f, 0.13f, 0.2f, 0.17f, 0.13f, 0.05f, 0, -0.06f, -0.08f, 0},
        0.05f,
        {170, 170, 170, 150, 20, 10, 10, 10, 10, 10, 5, 5, 5, 5, 5},
        0xFFFF77,
        4,
        false};
    // The other end swaps its widths and offsets past the first two points.
    if (endFlag == 0) std::swap_ranges(profile.width.begin() + 2, profile.width.end(), profile.offset.begin() + 2);
    return profile;
}

// The hilt's point for the blade of this end.
D3DXVECTOR3 atEnd(const D3DXVECTOR3& point, int32_t endFlag) { return endFlag == 0 ? -point : point; }

// The centre line's bend in y, added at end 1 and taken away at end 0.
const float kBend[CHeatHawk::kPoints] = {0, -0.1f, -0.3f, -0.5f, -0.5f, -0.45f, -0.35f, -0.25f, -0.15f, -0.1f, 0};
// The section's half-thickness, by point.
const float kThickness[CHeatHawk::kPoints] = {0, 0.05f, 0.04f, 0.03f, 0.02f, 0.015f, 0.01f, 0.005f, 0.001f, 0, 0};

}  // namespace

CBeamNaginata::CBeamNaginata(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal,
                             int32_t endFlag)
    : CHeatHawk(atEnd(start, endFlag), atEnd(mid, endFlag), atEnd(goal, endFlag), naginataProfile(endFlag)),
      endFlag_(endFlag),
      jet_(atEnd(start, endFlag), 0.3f * (atEnd(mid, endFlag) + atEnd(goal, endFlag)), 0.05f, 0) {}

void CBeamNaginata::update() {
    CHeatHawk::update();
    jet_.update();
}

void CBeamNaginata::draw() {
    CHeatHawk::draw();
    jet_.draw();
}

void CBeamNaginata::buildShell(const CentreLine& line, std::vector<BladeVertex>* shell) {
    const HeatBladeProfile& p = profile();
    const float sign = endFlag_ == 1 ? 1.0f : -1.0f;
    CentreLine centre = line;
    for (size_t i = 0; i < centre.size(); ++i) centre[i].y += sign * kBend[i];
    // Where the line turns over its last three points, and which way along z
    // it runs there: the tip is pushed on along both.
    D3DXVECTOR3 turn = (centre[10] - centre[9]) - (centre[9] - centre[8]);
    QZCommonLib::normalizeSafe(&turn);
    const float onward = centre[10].z < centre[9].z ? -1.0f : 1.0f;
    const float u = shellRandom();
    for (int32_t k = 0; k < kLayers; ++k) {
        const float fk = static_cast<float>(k);
        for (int32_t j = 0; j < kPoints - 1; ++j) {
            const size_t i = static_cast<size_t>(j);
            diamondRing(ring(shell, k, j), centre[i], 0.04f * fk + p.offset[i] + u, 0.03f * fk + kThickness[i] + u, 0,
                        0.04f * fk + p.width[i] + u, layerColour(k));
        }
        const D3DXVECTOR3 tip = centre[10] + 0.07f * fk * turn + D3DXVECTOR3(0, 0, onward * std::min(0.1f, 0.01f * fk));
        pointRing(ring(shell, k, kPoints - 1), D3DXVECTOR3(0, tip.y, tip.z), layerColour(k));
    }
}

/*
 * Takes points 0 to 9 from the base class's hawkRings, with the sides bent by kSideBend, then
 * shifts ring 9 and gathers the two end rings into points. These corrections work on what
 * hawkRings has written, so they come after it.
 */
#include "game/units/CLargeHeatHawk.h"

namespace {

const HeatBladeProfile kLargeHawk = {
    {0, 0.005f, 0.1f, 0.22f, 0.32f, 0.45f, 0.6f, 0.75f, 0.88f, 1.0f, 1.0f},
    {0, 0.6f, 0.7f, 0.9f, 1.1f, 1.25f, 1.25f, 1.15f, 1.05f, 1.0f, 0},
    {0, 0, -0.1f, -0.3f, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f, -0.3f, 0},
    0.3f,
    {170, 50, 25, 20, 15, 15, 12, 12, 12, 10, 10, 7, 7, 5, 5},
    0xFF6608,
    4,
    false};

// How far the sides bend in y, by point.
const float kSideBend[CHeatHawk::kPoints] = {0, 0, -0.12f, -0.3f, -0.42f, -0.5f, -0.5f, -0.38f, -0.28f, -0.28f, 0};

}  // namespace

CLargeHeatHawk::CLargeHeatHawk(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal)
    : CHeatHawk(start, mid, goal, kLargeHawk) {}

void CLargeHeatHawk::buildShell(const CentreLine& centre, std::vector<BladeVertex>* shell) {
    const HeatBladeProfile& p = profile();
    const float u = shellRandom();
    for (int32_t k = 0; k < kLayers; ++k) {
        const float l = 0.08f * static_cast<float>(k), h = 0.03f * static_cast<float>(k);
        hawkRings(shell, centre, k, u, l, h, 9, kSideBend);
        // Corner 2 stays where it is while the other three move towards -z.
        moveVertices(ring(shell, k, 9), {0, 1, 3}, D3DXVECTOR3(0, 0, -0.1f));
        pointRing(ring(shell, k, 0), centre[0] + D3DXVECTOR3(0, -0.4f, l + p.width[0] + 0.25f), layerColour(k));
        // The profile's last width and offset are 0, so the tip sits 0.9 below the last centre
        // point and, for layer 2, 0.16 + 0.06 + 0.4 = 0.62 beyond it.
        pointRing(ring(shell, k, 10), centre[10] + D3DXVECTOR3(0, p.offset[10] - 0.9f, -(p.width[10] + l + h + 0.4f)),
                  layerColour(k));
    }
}

/*
 * Lays out the blade's vertices layer by layer: a hexagon about each centre point but the last,
 * then a single point for the tip. Radii come from the profile handed to the base class, plus one
 * random amount per call and a step per layer.
 */
#include "game/units/CHeatSaber2.h"

namespace {

const HeatBladeProfile kSaber = {
    {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f, 1.0f},
    {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0},
    {0.18f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f, 0},
    0.23f,
    {0, 170, 50, 25, 20, 15, 12, 12, 10, 10, 10, 7, 7, 5, 5},
    0xFF6608,
    6,
    true};

// A third of pi, so the six steps from 0 to 5 go once round.
constexpr float kSixthTurn = 1.0471976f;

}  // namespace

CHeatSaber2::CHeatSaber2(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal)
    : CHeatHawk(start, mid, goal, kSaber) {}

void CHeatSaber2::buildShell(const CentreLine& centre, std::vector<BladeVertex>* shell) {
    const HeatBladeProfile& p = profile();
    const float u = shellRandom();
    D3DXVECTOR3 spokes[6];
    // The spokes lie in the xy plane and are the same for all rings, so they are worked out once;
    // spoke 0 points up and spoke 3 down.
    for (int32_t v = 0; v < 6; ++v)
        spokes[v] = turnedAbout(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1), static_cast<float>(v) * kSixthTurn);
    for (int32_t k = 0; k < kLayers; ++k) {
        const float spread = u + static_cast<float>(k) * kLayerSpread;
        const D3DCOLOR colour = layerColour(k);
        for (int32_t j = 0; j < kPoints - 1; ++j) {
            const size_t i = static_cast<size_t>(j);
            BladeVertex* r = ring(shell, k, j);
            for (int32_t v = 0; v < 6; ++v)
                r[v] = bladeVertex(centre[i] + spokes[v] * (spread + p.width[i]), colour);
        }
        // Layer 2 ends u + 0.1 + 0.2 beyond the last centre point, towards -z.
        pointRing(ring(shell, k, kPoints - 1), centre[10] + D3DXVECTOR3(0, 0, -(spread + 0.2f)), colour);
    }
}

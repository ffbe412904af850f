/*
 * Builds four-cornered rings for each layer of the blade in three stretches. The base class's
 * hawkRings lays the lower points, two of which are then reshaped here; points 6 to 9 are computed
 * directly along leaning directions; the last ring is gathered into the tip. The reshaping has to
 * follow hawkRings, which writes those same rings.
 */
#include "game/units/CHeatSword.h"

#include "commonlib/maths/Geometry.h"

namespace {

const HeatBladeProfile kSword = {
    {0, 0.1f, 0.2f, 0.56f, 0.64f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f},
    {0.6f, 0.65f, 0.8f, 1.57f, 1.66f, 1.65f, 1.52f, 1.24f, 0.98f, 0.65f, 0},
    {0.56f, 0.56f, 0.52f, 0.05f, -0.15f, -0.28f, -0.37f, -0.39f, -0.35f, -0.2f, 0},
    0.44f,
    {0, 170, 25, 20, 15, 10, 10, 10, 10, 10, 10, 5, 5, 5, 5},
    0xFF6608,
    4,
    false};

D3DXVECTOR3 unit(float x, float y, float z) {
    D3DXVECTOR3 v(x, y, z);
    return *QZCommonLib::normalizeSafe(&v);
}

// The thickness scale of points 6 to 9.
const float kNarrowing[4] = {0.9f, 0.8f, 0.7f, 0.6f};

}  // namespace

CHeatSword::CHeatSword(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal)
    : CHeatHawk(start, mid, goal, kSword) {}

void CHeatSword::buildShell(const CentreLine& centre, std::vector<BladeVertex>* shell) {
    const HeatBladeProfile& p = profile();
    const float u = shellRandom();
    // As unit vectors these are about (0, 0.99, 0.12), (0, 0.95, 0.32) and (0, 1.00, -0.07), so
    // points 7 to 9 lean further towards +z than point 6.
    const D3DXVECTOR3 bentAt6 = unit(0, 4, 0.5f), bentAfter = unit(0, 1.5f, 0.5f), tipward = unit(0, 150, -10);
    const D3DXVECTOR3 across(1, 0, 0);
    for (int32_t k = 0; k < kLayers; ++k) {
        const float fk = static_cast<float>(k);
        // Growth of the layer towards the back, the sides and the front: layer 2 gets 0.1, 0.06
        // and 0.08.
        const float l = 0.05f * fk, h = 0.03f * fk, g = 0.04f * fk;
        const D3DCOLOR colour = layerColour(k);
        // Points 0 to 5 as the hawk's.
        hawkRings(shell, centre, k, u, l, h, 5, nullptr);
        moveVertices(ring(shell, k, 1), {0, 1, 2, 3}, D3DXVECTOR3(0, 0, 0.3f));
        pointRing(ring(shell, k, 0), centre[0] + D3DXVECTOR3(0, -0.2f, l + p.width[0] + 0.2f), colour);
        // Points 6 to 9 lean along their direction and narrow.
        for (int32_t j = 6; j <= 9; ++j) {
            const size_t i = static_cast<size_t>(j);
            const D3DXVECTOR3& lean = j == 6 ? bentAt6 : bentAfter;
            // x is dropped, which keeps these points and the tip in the plane x = 0.
            const D3DXVECTOR3 c(0, centre[i].y, centre[i].z);
            const D3DXVECTOR3 back = c + lean * (u + l + p.offset[i]);
            // The index needs j within 6 to 9. Point 8 takes 0.7 of the half thickness 0.44, that
            // is 0.308, before u and h are added.
            const float side = u + kNarrowing[j - 6] * p.halfThickness + h;
            BladeVertex* r = ring(shell, k, j);
            r[0] = bladeVertex(back, colour);
            r[1] = bladeVertex(back + across * side, colour);
            r[2] = bladeVertex(c - lean * (u + g + p.width[i]), colour);
            r[3] = bladeVertex(back - across * side, colour);
        }
        const D3DXVECTOR3 tip = centre[10] + tipward * l + D3DXVECTOR3(0, 0, -(0.03f * fk + 0.1f));
        pointRing(ring(shell, k, 10), D3DXVECTOR3(0, tip.y, tip.z), colour);
    }
}

/*
 * Turns three hilt points and a profile into strips of triangles. Each update computes the layer
 * colours and the centre line, has the virtual buildShell place the rings, and unrolls those rings
 * into the strips that fill the buffer. Subclasses replace only the shaping step and reuse the
 * ring helpers. Drawing sends whatever the last update built, so an update must come before the
 * first draw.
 */
#include "game/units/CHeatHawk.h"


namespace {

const HeatBladeProfile kHawk = {
    {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f},
    {0, 0.25f, 0.49f, 0.59f, 0.68f, 0.73f, 0.76f, 0.77f, 0.67f, 0.58f, 0},
    {0, 0.18f, 0.02f, -0.01f, -0.06f, -0.08f, -0.09f, -0.09f, -0.05f, 0, 0},
    0.25f,
    {170, 50, 25, 20, 15, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
    0xFF6608,
    4,
    false};

}  // namespace

// The mid point only shapes the tangents; the curve is not made to pass through it.
CHeatHawk::CHeatHawk(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal)
    : CHeatHawk(start, mid, goal, kHawk) {}

CHeatHawk::CHeatHawk(const D3DXVECTOR3& start, const D3DXVECTOR3& mid, const D3DXVECTOR3& goal,
                     const HeatBladeProfile& profile)
    : profile_(profile), points_{start, mid, goal}, tangents_{mid - start, goal - mid}, buffer_(vertexCount()) {
    // The tangents keep the hilt's x; the line itself lies in the y-z plane.
    for (D3DXVECTOR3& point : points_) point.x = 0;
    // No update here: during construction a virtual call would reach this class's buildShell, not
    // a subclass's. The buffer's size comes from profile_, which must stay declared before
    // buffer_. A ring size of 4 gives 15 x 4 x 22 = 1320 vertices.
    buffer_.create();
}

void CHeatHawk::onResetDevice() {
    if (buffer_.create()) update();
}

// Rings lie layer by layer, then point by point: with ring size 4, layer 2, point 3 starts at (2 x
// 11 + 3) x 4 = 100. The pointer holds only while the shell is not resized.
BladeVertex* CHeatHawk::ring(std::vector<BladeVertex>* shell, int32_t layer, int32_t point) const {
    return shell->data() + static_cast<size_t>((layer * kPoints + point) * profile_.ringSize);
}

// The result runs from -0.05 to 0.04.
float CHeatHawk::shellRandom() { return static_cast<float>(bladeRandom(10)) * 0.01f - 0.05f; }

// Writes exactly four vertices, so the profile's ring size must be at least 4. All four share c's
// z, which keeps the section upright whatever the line's slope.
void CHeatHawk::diamondRing(BladeVertex* ring, const D3DXVECTOR3& c, float top, float side, float sideRaise,
                            float edge, D3DCOLOR colour) {
    ring[0] = bladeVertex(D3DXVECTOR3(0, c.y + top, c.z), colour);
    ring[1] = bladeVertex(D3DXVECTOR3(side, c.y + sideRaise, c.z), colour);
    ring[2] = bladeVertex(D3DXVECTOR3(0, c.y - edge, c.z), colour);
    ring[3] = bladeVertex(D3DXVECTOR3(-side, c.y + sideRaise, c.z), colour);
}

void CHeatHawk::pointRing(BladeVertex* ring, const D3DXVECTOR3& at, D3DCOLOR colour) const {
    for (int32_t v = 0; v < profile_.ringSize; ++v) ring[v] = bladeVertex(at, colour);
}

void CHeatHawk::moveVertices(BladeVertex* ring, std::initializer_list<int32_t> indices, const D3DXVECTOR3& by) {
    for (int32_t v : indices) {
        ring[v].x += by.x;
        ring[v].y += by.y;
        ring[v].z += by.z;
    }
}

void CHeatHawk::hawkRings(std::vector<BladeVertex>* shell, const CentreLine& centre, int32_t layer, float u, float l,
                          float h, int32_t lastPoint, const float* sideBend) const {
    const HeatBladeProfile& p = profile_;
    for (int32_t j = 1; j <= lastPoint; ++j) {
        const size_t i = static_cast<size_t>(j);
        const float top = u + l + p.offset[i];
        const float bend = sideBend != nullptr ? sideBend[i] : 0;
        diamondRing(ring(shell, layer, j), centre[i], top, u + p.halfThickness + h, top + bend, u + l + p.width[i],
                    layerColour(layer));
    }
}

void CHeatHawk::buildShell(const CentreLine& centre, std::vector<BladeVertex>* shell) {
    const HeatBladeProfile& p = profile_;
    // One value serves all layers, so the shells swell and shrink together and keep their spacing.
    const float u = shellRandom();
    for (int32_t k = 0; k < kLayers; ++k) {
        const float l = 0.05f * static_cast<float>(k), h = 0.03f * static_cast<float>(k);
        hawkRings(shell, centre, k, u, l, h, 9, nullptr);
        // These shifts add to positions hawkRings has just written, so they must come after it.
        // They push point 1 back towards the hilt and points 7 to 9 on towards the tip.
        moveVertices(ring(shell, k, 1), {0, 1, 2, 3}, D3DXVECTOR3(0, 0, 0.3f));
        moveVertices(ring(shell, k, 7), {0, 1, 2, 3}, D3DXVECTOR3(0, 0, -0.2f));
        moveVertices(ring(shell, k, 8), {0, 1, 2, 3}, D3DXVECTOR3(0, 0, -0.35f));
        moveVertices(ring(shell, k, 9), {0, 1, 2, 3}, D3DXVECTOR3(0, 0, -0.35f));
        // The end rings collapse to single points, which closes the shell. They leave out u, so
        // the ends stay still while the rest flickers.
        pointRing(ring(shell, k, 0), centre[0] + D3DXVECTOR3(0, -0.2f, l + p.width[0] + 0.2f), layerColour(k));
        // Outer layers reach further: layer 0 ends 0.45 beyond the goal in -z, layer 14 at 0.7 +
        // 0.42 + 0.45 = 1.57.
        pointRing(ring(shell, k, 10), centre[10] + D3DXVECTOR3(0, p.offset[10] - 0.5f, -(p.width[10] + l + h + 0.45f)),
                  layerColour(k));
    }
}

void CHeatHawk::update() {
    for (int32_t k = 0; k < kLayers; ++k)
        colours_[static_cast<size_t>(k)] =
            withAlpha(profile_.baseColour, static_cast<int32_t>(static_cast<float>(profile_.alphas[static_cast<size_t>(k)]) * intensity_));
    for (int32_t i = 0; i < kPoints; ++i) {
        D3DXVec3Hermite(&centre_[static_cast<size_t>(i)], &points_[0], &tangents_[0], &points_[2], &tangents_[1],
                        profile_.curve[static_cast<size_t>(i)]);
        centre_[static_cast<size_t>(i)].x = 0;
    }
    const int32_t ringSize = profile_.ringSize;
    // The shell gets its full size before buildShell, because ring only computes addresses and
    // never grows the vector.
    shell_.assign(static_cast<size_t>(kLayers * kPoints * ringSize), BladeVertex{});
    buildShell(centre_, &shell_);
    strips_.clear();
    strips_.reserve(vertexCount());
    for (int32_t k = 0; k < kLayers; ++k)
        for (int32_t face = 0; face < ringSize; ++face)
            for (int32_t j = 0; j < kPoints; ++j) {
                const BladeVertex* r = ring(&shell_, k, j);
                strips_.push_back(r[face]);
                // The modulo joins the last face back to vertex 0, closing the ring.
                strips_.push_back(r[(face + 1) % ringSize]);
            }
    buffer_.fill(strips_);
}

void CHeatHawk::draw() {
    IDirect3DDevice9* device = bladeDevice();
    if (device == nullptr || !buffer_.exists()) return;
    BladeDrawState state(device, BladeDrawState::heatMaterial(), profile_.noCulling);
    buffer_.bind();
    // Ring size 4 gives 60 strips. They can be found by number alone because update stores them in
    // the same layer and face order.
    const UINT strips = static_cast<UINT>(kLayers * profile_.ringSize);
    for (UINT strip = 0; strip < strips; ++strip)
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, strip * kStripVertices, kStripVertices - 2);
}

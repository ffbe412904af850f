/*
 * Builds triangle lists in memory and wraps them up as nodes, rotation tracks and textures for a
 * model. The shapes pass their faces to triangle(), directly or through quad() or lathe(), and it
 * alone settles the winding. transform and fitUv rewrite every vertex gathered so far, so a part
 * that needs its own placement or atlas rectangle is finished in a separate builder and then
 * joined with append. meshNode moves the finished list out of its builder.
 */
#include "tools/resgen/Modeller.h"

#include <algorithm>
#include <cmath>

namespace resgen {

using QZCommonLib::MeshVertex;

namespace {

constexpr float kPi = 3.14159265358979f;

MeshVertex vertex(const D3DXVECTOR3& p, const D3DXVECTOR3& n, float u, float v) {
    return {p, n, u, v, 0.0f};
}

}  // namespace

// Band 1 of 4 has a margin of 1/64, so v ends up in 0.265625..0.484375. fitUv touches the whole
// builder, so call this once per part, before parts of other bands are appended.
MeshBuilder& inBand(MeshBuilder& builder, int band, int count) {
    const float margin = 1.0f / (16.0f * count);
    return builder.fitUv(0.0f, static_cast<float>(band) / count + margin, 1.0f,
                         static_cast<float>(band + 1) / count - margin);
}

ModelNode meshNode(std::string name, MeshBuilder&& mesh) {
    ModelNode node;
    node.name = std::move(name);
    node.mesh = mesh.take();
    return node;
}

QZCommonLib::Quaternion rotationAbout(const D3DXVECTOR3& axis, float angle) {
    QZCommonLib::Quaternion q;
    QZCommonLib::quaternionFromAxisAngle(&q, angle, axis);
    return q;
}

void MeshBuilder::triangle(MeshVertex a, MeshVertex b, MeshVertex c, const D3DXVECTOR3& outward) {
    // Clockwise seen from the front in a left-handed frame: (b - a) x (c - a)
    // points towards the viewer, along the outward normal.
    D3DXVECTOR3 ab = b.position - a.position, ac = c.position - a.position, face;
    // For a (0,0,0), b (1,0,0), c (0,1,0) the cross product is (0,0,1). With outward (0,0,-1) the
    // dot product is -1, so b and c change places, each keeping its own normal and uv. Only the
    // sign counts, so outward need not have unit length.
    D3DXVec3Cross(&face, &ab, &ac);
    if (D3DXVec3Dot(&face, &outward) < 0) std::swap(b, c);
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

// The corners must lie in one plane, as one normal serves all four. p0 and p1 take the bottom edge
// of the texture (v = 1). Either direction round the edge gives a correct front, but reversing it
// mirrors the picture.
void MeshBuilder::quad(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                       const D3DXVECTOR3& p3, const D3DXVECTOR3& normal) {
    const MeshVertex v0 = vertex(p0, normal, 0, 1), v1 = vertex(p1, normal, 1, 1), v2 = vertex(p2, normal, 1, 0),
                     v3 = vertex(p3, normal, 0, 0);
    triangle(v0, v1, v2, normal);
    triangle(v0, v2, v3, normal);
}

// lo must not exceed hi on any axis: the normals are fixed per face and would otherwise point into
// the box.
MeshBuilder& MeshBuilder::box(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi) {
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1});
    quad({x1, y0, z1}, {x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {0, 0, 1});
    quad({x0, y0, z1}, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {-1, 0, 0});
    quad({x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}, {1, 0, 0});
    quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0});
    quad({x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}, {x0, y0, z0}, {0, -1, 0});
    return *this;
}

MeshBuilder& MeshBuilder::cylinder(const D3DXVECTOR3& base, float radius, float height, int segments) {
    const size_t before = vertices_.size();
    // The profile starts and ends on the axis, which closes both ends. The lathe gives each
    // profile edge its own normal, so the rims stay sharp. Eight segments give 8 + 16 + 8 = 32
    // triangles.
    lathe({{0.0f, 0.0f}, {radius, 0.0f}, {radius, height}, {0.0f, height}}, segments, false);
    // Only the new part moves.
    for (size_t i = before; i < vertices_.size(); ++i) vertices_[i].position += base;
    return *this;
}

MeshBuilder& MeshBuilder::wedge(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi) {
    const float zm = (lo.z + hi.z) / 2;
    const D3DXVECTOR3 a0{lo.x, lo.y, lo.z}, b0{lo.x, lo.y, hi.z}, c0{lo.x, hi.y, zm};
    const D3DXVECTOR3 a1{hi.x, lo.y, lo.z}, b1{hi.x, lo.y, hi.z}, c1{hi.x, hi.y, zm};
    triangle(vertex(a0, {-1, 0, 0}, 0, 1), vertex(b0, {-1, 0, 0}, 1, 1), vertex(c0, {-1, 0, 0}, 0.5f, 0), {-1, 0, 0});
    triangle(vertex(a1, {1, 0, 0}, 0, 1), vertex(b1, {1, 0, 0}, 1, 1), vertex(c1, {1, 0, 0}, 0.5f, 0), {1, 0, 0});
    // Each slope's normal is its (y, z) direction turned by a right angle: a roof 2 deep and 1
    // high gives (0, 1, -1) in front, before normalizing.
    D3DXVECTOR3 front{0, hi.z - zm, -(hi.y - lo.y)}, back{0, hi.z - zm, hi.y - lo.y};
    D3DXVec3Normalize(&front, &front);
    D3DXVec3Normalize(&back, &back);
    quad(a0, a1, c1, c0, front);
    quad(b1, b0, c0, c1, back);
    quad(a0, b0, b1, a1, {0, -1, 0});
    return *this;
}

// Normals are smooth round the axis but change from one profile edge to the next. A profile of
// fewer than two points adds nothing.
MeshBuilder& MeshBuilder::lathe(const std::vector<std::pair<float, float>>& profile, int segments, bool inward) {
    const float side = inward ? -1.0f : 1.0f;
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const auto [r0, y0] = profile[k];
        const auto [r1, y1] = profile[k + 1];
        // The profile edge's normal in the (radius, y) plane.
        const float dr = r1 - r0, dy = y1 - y0, length = std::sqrt(dr * dr + dy * dy);
        // A repeated point has no direction and would divide by zero below; it still uses up its
        // share of v.
        if (length == 0.0f) continue;
        // Going upwards, dr = 0 gives (1, 0), away from the axis; going outwards, dy = 0 gives (0,
        // -1), downwards. A profile listed from top to bottom would therefore turn its faces
        // inwards.
        const float nr = dy / length * side, ny = -dr / length * side;
        for (int s = 0; s < segments; ++s) {
            // The last segment ends at the full turn rather than at 0, so u climbs to 1 there
            // instead of running back across the whole texture.
            const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
            auto at = [&](float r, float y, float a, float v) {
                const D3DXVECTOR3 n{nr * std::cos(a), ny, nr * std::sin(a)};
                return vertex({r * std::cos(a), y, r * std::sin(a)}, n, a / (2 * kPi), v);
            };
            // v follows the point's index, not its height: four points get 1, 2/3, 1/3 and 0.
            const float v0 = 1.0f - static_cast<float>(k) / (profile.size() - 1);
            const float v1 = 1.0f - static_cast<float>(k + 1) / (profile.size() - 1);
            const MeshVertex p00 = at(r0, y0, a0, v0), p01 = at(r0, y0, a1, v0), p10 = at(r1, y1, a0, v1),
                             p11 = at(r1, y1, a1, v1);
            // The flat face looks along the middle of its segment, so the winding is judged by the
            // normal there.
            const float am = (a0 + a1) / 2;
            const D3DXVECTOR3 outward{nr * std::cos(am), ny, nr * std::sin(am)};
            // A ring of radius 0 is the axis: one triangle of the pair is empty.
            if (r0 != 0.0f) triangle(p00, p01, p11, outward);
            if (r1 != 0.0f) triangle(p00, p11, p10, outward);
        }
    }
    return *this;
}

// Normals go through the same matrix and are only brought back to unit length, so they stay
// perpendicular under rotation, shifts and even scaling. The winding is not judged again: a
// mirroring matrix would turn the fronts to the back.
MeshBuilder& MeshBuilder::transform(const D3DXMATRIX& matrix) {
    for (MeshVertex& v : vertices_) {
        D3DXVECTOR3 p, n;
        D3DXVec3TransformCoord(&p, &v.position, &matrix);
        D3DXVec3TransformNormal(&n, &v.normal, &matrix);
        D3DXVec3Normalize(&n, &n);
        v.position = p;
        v.normal = n;
    }
    return *this;
}

// Calls compound: fitting to 0..0.5 twice leaves 0..0.25.
MeshBuilder& MeshBuilder::fitUv(float u0, float v0, float u1, float v1) {
    for (MeshVertex& v : vertices_) {
        v.u = u0 + v.u * (u1 - u0);
        v.v = v0 + v.v * (v1 - v0);
    }
    return *this;
}

MeshBuilder& MeshBuilder::append(MeshBuilder&& other) {
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    other.vertices_.clear();
    return *this;
}

// step must be at least 1 for the loop to advance, and length above 0, since t is divided by it.
std::vector<ModelKey<QZCommonLib::Quaternion>> swingKeys(const D3DXVECTOR3& axis, uint32_t length, uint32_t step,
                                                          const std::function<float(float)>& angle) {
    std::vector<ModelKey<QZCommonLib::Quaternion>> keys;
    for (uint32_t frame = 0;; frame += step) {
        // Clamping puts the last key exactly on length and lets the loop end: length 10 with step
        // 4 gives frames 0, 4, 8, 10.
        frame = std::min(frame, length);
        keys.push_back({frame, rotationAbout(axis, angle(static_cast<float>(frame) / static_cast<float>(length)))});
        if (frame == length) break;
    }
    return keys;
}

QZCommonLib::TextureRecord makeTexture(uint32_t width, uint32_t height,
                                       const std::function<uint32_t(uint32_t, uint32_t)>& colour) {
    QZCommonLib::TextureRecord texture;
    texture.width = width;
    texture.height = height;
    texture.rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            // Bytes go out red, green, blue, and the top byte of the word is dropped: 0x00FF8040
            // becomes FF 80 40.
            texture.rgb.push_back(static_cast<uint8_t>(c >> 16));
            texture.rgb.push_back(static_cast<uint8_t>(c >> 8));
            texture.rgb.push_back(static_cast<uint8_t>(c));
        }
    return texture;
}

}  // namespace resgen

/*
 * Turns a triangle list into a closed surface for stencil shadows. facesOf drops unusable
 * triangles and numbers the corner positions, so that edges can be matched by number.
 * makeShadowVolume pairs opposite edges and joins their faces into components; a component with an
 * edge left over counts as open. Closed components get one quad per paired edge, open ones a
 * reversed copy of each triangle with quads between the two.
 */
#include "commonlib/models/ShadowVolumeGeometry.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace QZCommonLib {

namespace {

struct Face {
    D3DXVECTOR3 corner[3];
    uint32_t id[3];  // the corners' positions, equal positions equal ids
    D3DXVECTOR3 normal;
};

bool finite(const D3DXVECTOR3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Numbers distinct positions; -0 and +0 are one position.
class PositionIds {
public:
    uint32_t of(const D3DXVECTOR3& p) {
        const Key key{bits(p.x), bits(p.y), bits(p.z)};
        // The size is read before the insertion, so new positions get 0, 1, 2 and so on, and a
        // known one gets its old number back.
        return ids_.try_emplace(key, static_cast<uint32_t>(ids_.size())).first->second;
    }

private:
    struct Key {
        uint32_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return (static_cast<size_t>(k.x) * 0x9E3779B1u) ^ (static_cast<size_t>(k.y) * 0x85EBCA77u) ^
                   (static_cast<size_t>(k.z) * 0xC2B2AE3Du);
        }
    };
    // Adding +0 turns -0 into +0, whose bits differ, and leaves other finite values as they are.
    static uint32_t bits(float v) { return std::bit_cast<uint32_t>(v + 0.0f); }
    std::unordered_map<Key, uint32_t, Hash> ids_;
};

// Faces joined by paired edges.
class Components {
public:
    explicit Components(size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), size_t{0}); }
    // Each step also points a node at its grandparent: with 0 -> 1 -> 2 -> 3, root(0) leaves 0
    // pointing at 2 and returns 3.
    size_t root(size_t i) {
        while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void join(size_t a, size_t b) { parent_[root(a)] = root(b); }

private:
    std::vector<size_t> parent_;
};

struct HalfEdge {
    size_t face;
    int edge;  // from corner edge to corner edge + 1
};

uint64_t edgeKey(uint32_t from, uint32_t to) {
    return static_cast<uint64_t>(from) << 32 | to;
}

void triangle(std::vector<ShadowVolumeVertex>* out, const D3DXVECTOR3& a, const D3DXVECTOR3& b,
              const D3DXVECTOR3& c, const D3DXVECTOR3& normal) {
    out->push_back({a, normal});
    out->push_back({b, normal});
    out->push_back({c, normal});
}

// The quad along the edge p -> q of a face with normal first, whose
// neighbour (normal second) runs the edge q -> p: wound so that it meets
// both faces' edges in reverse.
void quad(std::vector<ShadowVolumeVertex>* out, const D3DXVECTOR3& p, const D3DXVECTOR3& q,
          const D3DXVECTOR3& first, const D3DXVECTOR3& second) {
    // The first triangle runs q -> p against the first face, the second p -> q against its
    // neighbour, and their shared diagonal runs once each way.
    out->push_back({q, first});
    out->push_back({p, first});
    out->push_back({p, second});
    out->push_back({q, first});
    out->push_back({p, second});
    out->push_back({q, second});
}

std::vector<Face> facesOf(const std::vector<MeshVertex>& triangles) {
    std::vector<Face> faces;
    PositionIds ids;
    for (size_t i = 0; i + 3 <= triangles.size(); i += 3) {
        Face face;
        bool usable = true;
        for (int k = 0; k < 3; ++k) {
            face.corner[k] = triangles[i + static_cast<size_t>(k)].position;
            usable = usable && finite(face.corner[k]);
        }
        if (!usable) continue;
        // Clockwise fronts in a left-handed frame: the outward normal is
        // (b - a) x (c - a).
        const D3DXVECTOR3 ab = face.corner[1] - face.corner[0], ac = face.corner[2] - face.corner[0];
        // Corners (0,0,0), (0,1,0), (1,0,0) give ab x ac = (0,0,-1), towards a viewer at negative
        // z.
        D3DXVec3Cross(&face.normal, &ab, &ac);
        const float length = D3DXVec3Length(&face.normal);
        // Written as a negation so that a NaN length is rejected too.
        if (!(length > 0.0f) || !std::isfinite(length)) continue;
        face.normal /= length;
        for (int k = 0; k < 3; ++k) face.id[k] = ids.of(face.corner[k]);
        // An edge between equal ids would be its own reverse and upset the pairing.
        if (face.id[0] == face.id[1] || face.id[1] == face.id[2] || face.id[2] == face.id[0]) continue;
        faces.push_back(face);
    }
    return faces;
}

}  // namespace

std::vector<ShadowVolumeVertex> makeShadowVolume(const std::vector<MeshVertex>& triangles) {
    const std::vector<Face> faces = facesOf(triangles);

    // Pair every edge with one running the other way.
    std::unordered_map<uint64_t, std::vector<HalfEdge>> unpaired;
    std::vector<std::pair<HalfEdge, HalfEdge>> pairs;
    Components components(faces.size());
    for (size_t f = 0; f < faces.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t from = faces[f].id[k], to = faces[f].id[(k + 1) % 3];
            auto reverse = unpaired.find(edgeKey(to, from));
            // The list may exist but be emptied by earlier pairings. If three faces share an edge,
            // at most two pair up and the third's edge stays behind, which opens the component.
            if (reverse != unpaired.end() && !reverse->second.empty()) {
                pairs.push_back({{f, k}, reverse->second.back()});
                components.join(f, reverse->second.back().face);
                reverse->second.pop_back();
            } else {
                unpaired[edgeKey(from, to)].push_back({f, k});
            }
        }
    }
    std::vector<bool> open(faces.size(), false);
    // Runs after all joins, because a join can change a component's root; one leftover edge marks
    // the whole component.
    for (const auto& [key, edges] : unpaired)
        for (const HalfEdge& e : edges) open[components.root(e.face)] = true;
    auto isOpen = [&](size_t face) { return static_cast<bool>(open[components.root(face)]); };

    std::vector<ShadowVolumeVertex> out;
    for (size_t f = 0; f < faces.size(); ++f) {
        const Face& face = faces[f];
        triangle(&out, face.corner[0], face.corner[1], face.corner[2], face.normal);
        if (!isOpen(f)) continue;
        const D3DXVECTOR3 back = -face.normal;
        // The reversed corners run each edge as q -> p, as quad expects of a neighbour. An open
        // triangle thus yields 3 + 3 + 3 x 6 = 24 vertices.
        triangle(&out, face.corner[2], face.corner[1], face.corner[0], back);
        for (int k = 0; k < 3; ++k) quad(&out, face.corner[k], face.corner[(k + 1) % 3], face.normal, back);
    }
    for (const auto& [edge, reverse] : pairs) {
        // Paired faces share a component, so testing one is enough. A closed tetrahedron gives 4 x
        // 3 + 6 x 6 = 48 vertices.
        if (isOpen(edge.face)) continue;
        const Face& face = faces[edge.face];
        quad(&out, face.corner[edge.edge], face.corner[(edge.edge + 1) % 3], face.normal,
             faces[reverse.face].normal);
    }
    return out;
}

}  // namespace QZCommonLib

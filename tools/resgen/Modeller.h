// A small procedural modeller for the sample models: boxes, cylinders,
// wedges and lathed solids with normals and texture coordinates, as triangle
// lists whose front faces are clockwise on screen (Direct3D's default culling,
// left-handed, y up).
#pragma once

#include "commonlib/models/Mesh.h"
#include "commonlib/maths/Quaternion.h"
#include "tools/resgen/ModelWriter.h"

#include <d3dx9math.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace resgen {

class MeshBuilder {
public:
    // The axis-aligned box lo..hi; each face maps the whole texture.
    MeshBuilder& box(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi);
    // An upright cylinder (closed at both ends) standing on base.
    MeshBuilder& cylinder(const D3DXVECTOR3& base, float radius, float height, int segments);
    // A prism over x lo..hi whose cross-section is the triangle (z lo, y lo),
    // (z hi, y lo), (z middle, y hi): a roof.
    MeshBuilder& wedge(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi);
    // The solid of revolution about the y axis of the profile (radius, y),
    // from bottom to top, with smooth normals. inward makes its faces seen
    // from inside (a sky dome).
    MeshBuilder& lathe(const std::vector<std::pair<float, float>>& profile, int segments, bool inward);
    // Moves what was built so far: positions as points, normals as directions.
    MeshBuilder& transform(const D3DXMATRIX& matrix);
    // Squeezes the texture coordinates of what was built so far from 0..1
    // into the rectangle (u0, v0)-(u1, v1) of a texture atlas.
    MeshBuilder& fitUv(float u0, float v0, float u1, float v1);
    // Appends what another builder made.
    MeshBuilder& append(MeshBuilder&& other);

    std::vector<QZCommonLib::MeshVertex> take() { return std::move(vertices_); }
    size_t triangleCount() const { return vertices_.size() / 3; }

private:
    // Appends a triangle, turned so that its front faces along outward.
    void triangle(QZCommonLib::MeshVertex a, QZCommonLib::MeshVertex b, QZCommonLib::MeshVertex c,
                  const D3DXVECTOR3& outward);
    // A flat quad p0 p1 p2 p3 (in order round its edge) with uv (0,0)..(1,1).
    void quad(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2, const D3DXVECTOR3& p3,
              const D3DXVECTOR3& normal);

    std::vector<QZCommonLib::MeshVertex> vertices_;
};

// Squeezes the texture coordinates of what was built into band `band` of
// `count` horizontal bands of an atlas (band i at v = i / count .. (i + 1) /
// count), a sixteenth of a band inside its edges, so that filtering stays in it.
MeshBuilder& inBand(MeshBuilder& builder, int band, int count);

// A node holding the builder's mesh, which the program draws in the node's
// parent's frame.
ModelNode meshNode(std::string name, MeshBuilder&& mesh);

// The rotation by angle radians about axis.
QZCommonLib::Quaternion rotationAbout(const D3DXVECTOR3& axis, float angle);

// A rotation track over key frames 0..length, one key every step frames (the
// last at length): the rotation about axis by angle(t), t running 0..1.
std::vector<ModelKey<QZCommonLib::Quaternion>> swingKeys(const D3DXVECTOR3& axis, uint32_t length, uint32_t step,
                                                          const std::function<float(float)>& angle);

// An RGB texture of width x height whose texel (x, y) is colour(x, y) as
// 0x00RRGGBB, not colour-keyed.
QZCommonLib::TextureRecord makeTexture(uint32_t width, uint32_t height,
                                       const std::function<uint32_t(uint32_t, uint32_t)>& colour);

}  // namespace resgen

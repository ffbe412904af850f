// Shadow volumes made from meshes, checked as the stencil count sees them:
// once the vertices facing away from the light are pushed along it (as the
// effect does), the volume must be a closed surface, and a point counts as
// inside exactly when the mesh shadows it within the push.
#include <commonlib/models/ShadowVolumeGeometry.h>
#include <tools/resgen/Modeller.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace QZCommonLib;

namespace {

constexpr float kPush = 30.0f;  // what the effect pushes by

using Point = std::tuple<uint32_t, uint32_t, uint32_t>;

Point pointOf(const D3DXVECTOR3& p) {
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f + 0.0f); };
    return {bits(p.x), bits(p.y), bits(p.z)};
}

// How many directed edges of the triangle list lack their reverse, leaving
// out edges of no length: 0 for a closed surface. (Round a corner of the
// mesh the quads leave a polygon whose corners all lie at the corner or at
// its pushed place: a line, with no area, so no hole.)
int unpairedEdges(const std::vector<D3DXVECTOR3>& triangles) {
    std::map<std::pair<Point, Point>, int> edges;
    for (size_t i = 0; i + 3 <= triangles.size(); i += 3)
        for (size_t k = 0; k < 3; ++k) {
            const Point from = pointOf(triangles[i + k]), to = pointOf(triangles[i + (k + 1) % 3]);
            if (from != to) ++edges[{from, to}];
        }
    int unpaired = 0;
    for (const auto& [edge, count] : edges) {
        auto reverse = edges.find({edge.second, edge.first});
        unpaired += std::abs(count - (reverse == edges.end() ? 0 : reverse->second));
    }
    return unpaired;
}

// The volume as the effect places it for a light travelling along travel.
std::vector<D3DXVECTOR3> extruded(const std::vector<ShadowVolumeVertex>& volume, const D3DXVECTOR3& travel) {
    std::vector<D3DXVECTOR3> out;
    for (const ShadowVolumeVertex& v : volume)
        out.push_back(D3DXVec3Dot(&v.normal, &travel) > 0 ? v.position + travel * kPush : v.position);
    return out;
}

// The winding number of the closed triangle list round a point (the sum of
// the triangles' signed solid angles over 4 pi), as a stencil count along any
// ray from the point out of the volume. Clockwise fronts count positive from
// behind.
double winding(const std::vector<D3DXVECTOR3>& triangles, const D3DXVECTOR3& point) {
    double total = 0;
    for (size_t i = 0; i + 3 <= triangles.size(); i += 3) {
        double a[3], b[3], c[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = static_cast<double>(triangles[i][k] - point[k]);
            b[k] = static_cast<double>(triangles[i + 1][k] - point[k]);
            c[k] = static_cast<double>(triangles[i + 2][k] - point[k]);
        }
        auto dot = [](const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
        const double bc[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2], b[0] * c[1] - b[1] * c[0]};
        const double la = std::sqrt(dot(a, a)), lb = std::sqrt(dot(b, b)), lc = std::sqrt(dot(c, c));
        total += 2 * std::atan2(dot(a, bc), la * lb * lc + dot(a, b) * lc + dot(a, c) * lb + dot(b, c) * la);
    }
    return total / (4 * M_PI);
}

std::vector<MeshVertex> box(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi) {
    return resgen::MeshBuilder().box(lo, hi).take();
}

// The square y = 1, -1..1 in x and z, facing up (or down).
std::vector<MeshVertex> square(bool up) {
    const D3DXVECTOR3 a(-1, 1, -1), b(-1, 1, 1), c(1, 1, 1), d(1, 1, -1);
    std::vector<MeshVertex> out;
    for (const D3DXVECTOR3& p : up ? std::vector{a, b, c, a, c, d} : std::vector{a, c, b, a, d, c})
        out.push_back({p, {0, up ? 1.f : -1.f, 0}, 0, 0, 0});
    return out;
}

std::vector<MeshVertex> joined(std::vector<MeshVertex> a, const std::vector<MeshVertex>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(ShadowVolumes, AreClosedAndCountWhatTheMeshShadows) {
    D3DXVECTOR3 travel(0.5f, -1.0f, 0.25f);
    D3DXVec3Normalize(&travel, &travel);
    // The box's -z face moved off by a hair: no edge of it meets the rest.
    std::vector<MeshVertex> cracked = box({-1, 0, -1}, {1, 2, 1});
    for (size_t i = 0; i < 6; ++i) cracked[i].position.z -= 1e-4f;
    const D3DXVECTOR3 boxCentre(0, 1, 0), squareCentre(0, 1, 0), far(20, 1, 0);
    const struct {
        const char* name;
        std::vector<MeshVertex> mesh;
        std::vector<D3DXVECTOR3> shadowed;  // count at least 1
        std::vector<D3DXVECTOR3> open;      // count 0
        int closedCount;                    // the count in the shadow when every edge pairs up, else 0
    } cases[] = {
        {"closed box", box({-1, 0, -1}, {1, 2, 1}),
         {boxCentre, boxCentre + travel * 10, boxCentre + travel * 25},
         {boxCentre - travel * 5, boxCentre + travel * 40, boxCentre + D3DXVECTOR3(0, 0, -6)}, 1},
        {"cracked box", cracked, {boxCentre, boxCentre + travel * 10, boxCentre + travel * 25},
         {boxCentre - travel * 5, boxCentre + travel * 40, boxCentre + D3DXVECTOR3(0, 0, -6)}, 0},
        {"square facing the light", square(true), {squareCentre + travel * 10, squareCentre + travel * 29},
         {squareCentre - travel * 5, squareCentre + travel * 31, squareCentre + D3DXVECTOR3(3, 0, 0)}, 0},
        {"square facing away", square(false), {squareCentre + travel * 10, squareCentre + travel * 29},
         {squareCentre - travel * 5, squareCentre + travel * 31, squareCentre + D3DXVECTOR3(3, 0, 0)}, 0},
        {"box and a square apart", joined(box({-1, 0, -1}, {1, 2, 1}), [&] {
             std::vector<MeshVertex> s = square(true);
             for (MeshVertex& v : s) v.position += far - squareCentre;
             return s;
         }()),
         {boxCentre + travel * 10, far + travel * 10}, {boxCentre - travel * 5, far - travel * 5, (boxCentre + far) / 2},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ShadowVolumeVertex> volume = makeShadowVolume(c.mesh);
        ASSERT_EQ(volume.size() % 3, 0u);
        const std::vector<D3DXVECTOR3> placed = extruded(volume, travel);
        EXPECT_EQ(unpairedEdges(placed), 0);
        for (const D3DXVECTOR3& p : c.shadowed) {
            const double count = winding(placed, p);
            EXPECT_NEAR(count, std::round(count), 1e-6) << p.x << " " << p.y << " " << p.z;
            EXPECT_GE(std::lround(count), 1) << p.x << " " << p.y << " " << p.z;
            if (c.closedCount != 0) {
                EXPECT_EQ(std::lround(count), c.closedCount);
            }
        }
        for (const D3DXVECTOR3& p : c.open)
            EXPECT_NEAR(winding(placed, p), 0.0, 1e-6) << p.x << " " << p.y << " " << p.z;
    }
}

// A closed box makes its six faces (two triangles each) and one quad of two
// triangles for each of its 18 paired edges; each face carries its own
// normal, whatever the mesh's normals say.
TEST(ShadowVolumes, ClosedMeshesGetOneQuadAnEdge) {
    std::vector<MeshVertex> mesh = box({-1, 0, -1}, {1, 2, 1});
    for (MeshVertex& v : mesh) v.normal = {0, 0, 0};
    const std::vector<ShadowVolumeVertex> volume = makeShadowVolume(mesh);
    EXPECT_EQ(volume.size(), 3u * (12 + 2 * 18));
    for (size_t i = 0; i < 36; ++i) EXPECT_FLOAT_EQ(D3DXVec3Length(&volume[i].normal), 1.0f) << i;
    EXPECT_FLOAT_EQ(volume[0].normal.z, -1.0f);  // the box's first face looks along -z
}

TEST(ShadowVolumes, LeaveOutTrianglesWithoutAreaOrWithBrokenCorners) {
    const float inf = INFINITY, nan = NAN;
    std::vector<MeshVertex> mesh;
    for (const D3DXVECTOR3& p : {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(2, 0, 0),  // a line
                                 D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0),  // a point twice
                                 D3DXVECTOR3(inf, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1),
                                 D3DXVECTOR3(nan, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1),
                                 D3DXVECTOR3(3e38f, 0, 0), D3DXVECTOR3(-3e38f, 1, 0), D3DXVECTOR3(0, 3e38f, 0)})
        mesh.push_back({p, {0, 1, 0}, 0, 0, 0});
    mesh.push_back(mesh[0]);  // a trailing vertex that makes no triangle
    EXPECT_TRUE(makeShadowVolume(mesh).empty());
    EXPECT_TRUE(makeShadowVolume({}).empty());
}

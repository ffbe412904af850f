// The maths hot paths of a frame, each beside a plain scalar form of the same
// operation in the same run: matrix products, point transforms and the view
// frustum's sphere test.
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/ViewFrustum.h"

#include <benchmark/benchmark.h>
#include <d3dx9math.h>

#include <vector>

using QZCommonLib::extractFrustumPlanes;
using QZCommonLib::Sphere;
using QZCommonLib::ViewFrustum;

namespace {

// Batch size of the inputs and of one benchmark iteration. Each benchmark reports iterations times
// this count as items, so its rate is per matrix, point or sphere. It must stay above 7, because
// the point transforms take matrix 7.
constexpr int kCount = 1024;

// A node chain's worth of matrices: rotations and moves that never repeat.
std::vector<D3DXMATRIX> makeMatrices() {
    std::vector<D3DXMATRIX> matrices(kCount);
    for (int i = 0; i < kCount; ++i) {
        D3DXMATRIX rotation, move;
        D3DXMatrixRotationYawPitchRoll(&rotation, 0.01f * i, 0.02f * i, 0.03f * i);
        D3DXMatrixTranslation(&move, 0.5f * i, -0.25f * i, 1.0f);
        // D3DX multiplies row vectors from the left, so this order rotates first and then moves;
        // the offset lands unchanged in the fourth row.
        D3DXMatrixMultiply(&matrices[i], &rotation, &move);
    }
    return matrices;
}

// The periods 97, 31 and 211 are distinct primes, so no point repeats within 1024. x runs from -18
// to about 17.5, y from 0 to 3.3 and z from -40 to 233.
std::vector<D3DXVECTOR3> makePoints() {
    std::vector<D3DXVECTOR3> points(kCount);
    for (int i = 0; i < kCount; ++i)
        points[i] = D3DXVECTOR3(0.37f * (i % 97) - 18.0f, 0.11f * (i % 31), 1.3f * (i % 211) - 40.0f);
    return points;
}

// ---------------------------------------------------------------- matrix product

void BM_MatrixMultiply(benchmark::State& state) {
    const std::vector<D3DXMATRIX> matrices = makeMatrices();
    D3DXMATRIX product;
    for (auto _ : state) {
        // Starting again from identity gives each iteration the same work, instead of carrying the
        // last product's growing translation along.
        D3DXMatrixIdentity(&product);
        // Each product is an input of the next, so this times a dependent chain, not independent
        // multiplies that could overlap.
        for (const D3DXMATRIX& m : matrices) D3DXMatrixMultiply(&product, &product, &m);
        benchmark::DoNotOptimize(product);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_MatrixMultiply);

// Row times column over plain arrays.
void plainMultiply(float out[4][4], const float a[4][4], const float b[4][4]) {
    // The caller passes the same array as out and a, so the result is gathered here first. Writing
    // out[0][0] directly would spoil a[0][0] while the rest of row 0 still needs it.
    float r[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
            r[i][j] = sum;
        }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[i][j] = r[i][j];
}

void BM_MatrixMultiplyPlain(benchmark::State& state) {
    const std::vector<D3DXMATRIX> matrices = makeMatrices();
    float product[4][4];
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) product[i][j] = i == j ? 1.0f : 0.0f;
        for (const D3DXMATRIX& m : matrices) plainMultiply(product, product, m.m);
        benchmark::DoNotOptimize(product);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_MatrixMultiplyPlain);

// ---------------------------------------------------------------- point transform

void BM_Vec3TransformCoord(benchmark::State& state) {
    const std::vector<D3DXVECTOR3> points = makePoints();
    // Yaw 0.07, pitch 0.14, roll 0.21 and a move of (3.5, -1.75, 1).
    const D3DXMATRIX m = makeMatrices()[7];
    std::vector<D3DXVECTOR3> out(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) D3DXVec3TransformCoord(&out[i], &points[i], &m);
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler assume that the memory is read, so the stores into out can't be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Vec3TransformCoord);

void BM_Vec3TransformCoordPlain(benchmark::State& state) {
    const std::vector<D3DXVECTOR3> points = makePoints();
    const D3DXMATRIX m = makeMatrices()[7];
    std::vector<D3DXVECTOR3> out(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            const float x = points[i].x, y = points[i].y, z = points[i].z;
            // The fourth column here is 0, 0, 0, 1, so w comes out as 1. The division stays
            // because D3DXVec3TransformCoord also projects the result back to w = 1.
            const float w = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
            out[i].x = (x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0]) / w;
            out[i].y = (x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1]) / w;
            out[i].z = (x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]) / w;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Vec3TransformCoordPlain);

// ---------------------------------------------------------------- frustum test

// A battle camera's view volume and a field of spheres, some in and some out.
ViewFrustum makeFrustum() {
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye(0, 60, -120), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 70.0f * D3DX_PI / 180.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
    ViewFrustum frustum;
    extractFrustumPlanes(&frustum, projection, view);
    return frustum;
}

std::vector<Sphere> makeSpheres() {
    std::vector<Sphere> spheres(kCount);
    const std::vector<D3DXVECTOR3> points = makePoints();
    // Scaling by 8 spreads the centres over z from -320 to 1864, past both ends of the view
    // volume; radii cycle from 2 to 6. The first sphere, at (-144, 0, -320), lies behind the eye.
    for (int i = 0; i < kCount; ++i) spheres[i] = {points[i] * 8.0f, 2.0f + (i % 5)};
    return spheres;
}

void BM_FrustumContainsSphere(benchmark::State& state) {
    const ViewFrustum frustum = makeFrustum();
    const std::vector<Sphere> spheres = makeSpheres();
    for (auto _ : state) {
        int inside = 0;
        for (const Sphere& s : spheres) inside += frustum.containsSphere(s);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrustumContainsSphere);

void BM_FrustumContainsSpherePlain(benchmark::State& state) {
    const ViewFrustum frustum = makeFrustum();
    const std::vector<Sphere> spheres = makeSpheres();
    // Planes are copied to bare floats before the timed loop, so the copy isn't measured.
    float planes[ViewFrustum::kPlaneCount][4];
    for (int i = 0; i < ViewFrustum::kPlaneCount; ++i) {
        const auto& p = frustum.planes[i];
        planes[i][0] = p.a, planes[i][1] = p.b, planes[i][2] = p.c, planes[i][3] = p.d;
    }
    for (auto _ : state) {
        int inside = 0;
        for (const Sphere& s : spheres) {
            bool in = true;
            // Plane normals point inward, so a sphere is out once its centre is more than a radius
            // behind one plane. With radius 3, a distance of -2 or -3 passes and -4 fails.
            for (const float* p : planes)
                if (p[0] * s.centre.x + p[1] * s.centre.y + p[2] * s.centre.z + p[3] < -s.radius) {
                    in = false;
                    // The first failing plane settles it, so the cost depends on the data: spheres
                    // inside go through all planes.
                    break;
                }
            inside += in;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrustumContainsSpherePlain);

}  // namespace

// The sphere mesh and its clone into another layout: counts, vertices on the
// radius with outward normals, front faces outward, and the clone drawn on
// the offscreen device.
#include "tests/support/DeviceFixture.h"

#include <d3dx9.h>

#include <cmath>

using namespace d3d9test;

namespace {

using MeshTest = DeviceFixture;

// Laid over the locked vertex buffer, so it must match the mesh's vertex exactly: two vectors of
// three floats, 24 bytes. The test checks that size before it casts.
struct PosNormal {
    D3DXVECTOR3 p, n;
};

TEST_F(MeshTest, SphereVerticesLieOnTheRadiusAndFacesPointOutward) {
    ID3DXMesh* sphere = nullptr;
    ASSERT_EQ(D3DXCreateSphere(device, 2.f, 20, 20, &sphere, nullptr), D3D_OK);
    // Two poles and 19 rings of 20 vertices: 382.
    EXPECT_EQ(sphere->GetNumVertices(), 2u + 19u * 20u);
    // Each pole has a fan of 20 triangles, and the 18 bands between the rings have 2 * 20 each: 40
    // + 720 = 760.
    EXPECT_EQ(sphere->GetNumFaces(), 2u * 20u * 19u);
    EXPECT_EQ(sphere->GetNumBytesPerVertex(), 24u);
    void* data = nullptr;
    ASSERT_EQ(sphere->LockVertexBuffer(D3DLOCK_READONLY, &data), D3D_OK);
    const auto* v = static_cast<const PosNormal*>(data);
    for (DWORD i = 0; i < sphere->GetNumVertices(); ++i) {
        ASSERT_NEAR(D3DXVec3Length(&v[i].p), 2.f, 1e-4f) << i;
        // With the position's length already known to be 2, a dot product of 2 means the normal
        // reaches exactly 1 along the outward direction.
        ASSERT_NEAR(D3DXVec3Dot(&v[i].p, &v[i].n), 2.f, 1e-4f) << i;  // unit and outward
    }
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(sphere->GetIndexBuffer(&ib), D3D_OK);
    void* idata = nullptr;
    ASSERT_EQ(ib->Lock(0, 0, &idata, D3DLOCK_READONLY), D3D_OK);
    // Indices are read as 16-bit numbers, which is enough for 382 vertices.
    const auto* idx = static_cast<const uint16_t*>(idata);
    for (DWORD f = 0; f < sphere->GetNumFaces(); ++f) {
        // The faces look up positions through v, so the vertex buffer has to stay locked until
        // this loop is done.
        const D3DXVECTOR3 &a = v[idx[3 * f]].p, &b = v[idx[3 * f + 1]].p, &c = v[idx[3 * f + 2]].p;
        // The sphere is centred on the origin, so a face's midpoint also serves as its outward
        // direction.
        const D3DXVECTOR3 ab = b - a, ac = c - a, centre = (a + b + c) / 3.f;
        D3DXVECTOR3 n;
        D3DXVec3Cross(&n, &ab, &ac);
        // Direct3D's front faces are clockwise seen from outside: (b - a) x (c - a) points out.
        ASSERT_GT(D3DXVec3Dot(&n, &centre), 0.f) << "face " << f;
    }
    ib->Unlock();
    ib->Release();
    sphere->UnlockVertexBuffer();
    sphere->Release();
    // Two slices are too few and the call must be refused. Nothing is released afterwards, since
    // no mesh was made.
    EXPECT_EQ(D3DXCreateSphere(device, 1.f, 2, 20, &sphere, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(MeshTest, CloneTakesTheSharedElementsAndDraws) {
    ID3DXMesh* sphere = nullptr;
    ASSERT_EQ(D3DXCreateSphere(device, 1.f, 20, 20, &sphere, nullptr), D3D_OK);
    // The first 24 bytes repeat the sphere's own layout. The colour at offset 24 is new and brings
    // the stride to 28.
    const D3DVERTEXELEMENT9 layout[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                        {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                        {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                        D3DDECL_END()};
    ID3DXMesh* clone = nullptr;
    ASSERT_EQ(sphere->CloneMesh(D3DXMESH_MANAGED, layout, device, &clone), D3D_OK);
    EXPECT_EQ(clone->GetNumBytesPerVertex(), 28u);
    EXPECT_EQ(clone->GetNumFaces(), sphere->GetNumFaces());
    D3DVERTEXELEMENT9 got[MAXD3DDECLLENGTH];
    ASSERT_EQ(clone->GetDeclaration(got), D3D_OK);
    EXPECT_EQ(got[2].Usage, D3DDECLUSAGE_COLOR);
    // D3DDECL_END marks its entry with stream 0xFF, so the returned declaration must have exactly
    // three elements before it.
    EXPECT_EQ(got[3].Stream, 0xFF);

    // Positions copied, colours zero until written: paint every vertex green.
    void *from = nullptr, *to = nullptr;
    ASSERT_EQ(sphere->LockVertexBuffer(D3DLOCK_READONLY, &from), D3D_OK);
    ASSERT_EQ(clone->LockVertexBuffer(0, &to), D3D_OK);
    auto* bytes = static_cast<uint8_t*>(to);
    for (DWORD i = 0; i < clone->GetNumVertices(); ++i) {
        // The strides differ, 28 against 24, so vertices are compared one at a time over the
        // shared first 24 bytes.
        ASSERT_EQ(std::memcmp(bytes + i * 28, static_cast<const uint8_t*>(from) + i * 24, 24), 0);
        D3DCOLOR colour;
        std::memcpy(&colour, bytes + i * 28 + 24, 4);
        ASSERT_EQ(colour, 0u);
        colour = 0xFF00FF00;
        std::memcpy(bytes + i * 28 + 24, &colour, 4);
    }
    clone->UnlockVertexBuffer();
    sphere->UnlockVertexBuffer();
    // The sphere goes before the drawing, so the clone has to work without it.
    sphere->Release();

    // Drawn at the screen's centre with culling on: the front faces cover a disc.
    D3DXMATRIX world, view, projection;
    // Places the sphere 5 units in front of the eye, which the identity view leaves at the origin,
    // well between the planes at 1 and 100.
    D3DXMatrixTranslation(&world, 0, 0, 5);
    D3DXMatrixIdentity(&view);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 1024.f / 768.f, 1.f, 100.f);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // Without this the result would depend on lights and materials rather than on the green vertex
    // colours.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(layout, &declaration), D3D_OK);
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    // Both getters add a reference, which is why vb and ib are released at the end besides the
    // clone itself.
    clone->GetVertexBuffer(&vb);
    clone->GetIndexBuffer(&ib);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
    device->BeginScene();
    device->SetVertexDeclaration(declaration);
    // The stride must be the clone's 28; with the sphere's 24 the vertices after the first would
    // be read from the wrong place.
    device->SetStreamSource(0, vb, 0, 28);
    device->SetIndices(ib);
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, clone->GetNumVertices(), 0,
                                           clone->GetNumFaces()),
              D3D_OK);
    device->EndScene();
    EXPECT_EQ(pixel(512, 384), 0xFF00FF00u);
    EXPECT_EQ(pixel(512, 384 - 150), 0xFF00FF00u);  // a radius of 1 at 5 spans about 175 pixels
    // The probes at 150 and 200 pixels above the centre lie on either side of the disc's edge, so
    // a wrong scale in either direction shows up.
    EXPECT_EQ(pixel(512, 384 - 200), 0xFF000000u);
    EXPECT_EQ(pixel(10, 10), 0xFF000000u);
    vb->Release();
    ib->Release();
    declaration->Release();
    clone->Release();
}

}  // namespace

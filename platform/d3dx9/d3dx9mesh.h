// D3DX meshes (Windows <d3dx9mesh.h>) as far as the program uses them: the
// sphere and its clone into another vertex layout. A mesh is a vertex buffer
// and a 16-bit triangle-list index buffer, both in the managed pool, so a
// mesh survives a device reset untouched.
#pragma once

#include <d3d9.h>
#include <unknwn.h>

#define D3DXMESH_MANAGED 0x220u
#define D3DXMESH_NPATCHES 0x4000u

// The creator holds one reference; the mesh holds one on each of its buffers
// and on the device.
struct ID3DXMesh : IUnknown {
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumVertices() = 0;
    // The layout, D3DDECL_END included (MAXD3DDECLLENGTH entries at most).
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAXD3DDECLLENGTH]) = 0;
    virtual DWORD GetNumBytesPerVertex() = 0;
    // With a reference added.
    virtual HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** buffer) = 0;
    virtual HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** buffer) = 0;
    virtual HRESULT LockVertexBuffer(DWORD flags, void** data) = 0;
    virtual HRESULT UnlockVertexBuffer() = 0;
    // The same triangles with vertices in the given layout (single stream):
    // positions, normals, colours and texture coordinates the two layouts
    // share are copied, every other element is zero. D3DERR_INVALIDCALL for
    // an element type the mesh does not convert.
    virtual HRESULT CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                              ID3DXMesh** clone) = 0;
};
typedef ID3DXMesh* LPD3DXMESH;
inline constexpr IID IID_ID3DXMesh = {0x44580104, 0, 0, {'d', 'x', 'm', 'h', 0, 0, 0, 0}};

// A sphere of the radius around the origin, its poles on the z axis, with
// slices around the axis and stacks along it (at least 3 and 2); vertices
// D3DFVF_XYZ | D3DFVF_NORMAL with outward unit normals. adjacency is not
// written (pass null).
HRESULT D3DXCreateSphere(IDirect3DDevice9* device, float radius, UINT slices, UINT stacks, ID3DXMesh** mesh,
                         void* adjacency);

// ID3DXMesh over the device's managed vertex and index buffers
// (IDirect3DDevice9::CreateVertexBuffer / CreateIndexBuffer), and the sphere
// built on it.
#include "d3dx9mesh.h"

#include "d3dx9math.h"

#include <com_object.h>

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Bytes of a declaration element type; 0 for one the mesh does not take.
UINT elementBytes(BYTE type) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2: return 4;
    case D3DDECLTYPE_SHORT4: return 8;
    // Zero is no valid size, so readDeclaration can use it as the sign to reject the declaration.
    default: return 0;
    }
}

// The elements up to D3DDECL_END and the stride; false for a second stream
// or an element type elementBytes does not know.
bool readDeclaration(const D3DVERTEXELEMENT9* in, std::vector<D3DVERTEXELEMENT9>& out, UINT& stride) {
    out.clear();
    stride = 0;
    for (size_t i = 0; i < MAXD3DDECLLENGTH && in[i].Stream != 0xFF; ++i) {
        const UINT bytes = elementBytes(in[i].Type);
        if (in[i].Stream != 0 || bytes == 0) return false;
        out.push_back(in[i]);
        // Taking the furthest end, not the sum of the sizes, lets elements come in any order and
        // keeps gaps between them. A FLOAT3 at 0 and a FLOAT3 at 12 give 24. Padding after the
        // last element is not counted.
        stride = std::max<UINT>(stride, in[i].Offset + bytes);
    }
    // A full vector means no end marker was found within MAXD3DDECLLENGTH entries. Refusing it
    // also leaves room for the end marker that GetDeclaration appends.
    return !out.empty() && out.size() < MAXD3DDECLLENGTH;
}

// An indexed triangle list with one vertex stream and 16-bit indices. The counts, the stride and
// the element list are fixed at construction; the buffers are filled afterwards by
// D3DXCreateSphere or CloneMesh.
class Mesh final : public platform::ComObject<ID3DXMesh> {
public:
    // Makes the buffers; false when the device refuses one.
    static Mesh* create(IDirect3DDevice9* device, const std::vector<D3DVERTEXELEMENT9>& elements, UINT stride,
                        DWORD vertices, DWORD faces) {
        auto* mesh = new (std::nothrow) Mesh(device, elements, stride, vertices, faces);
        if (!mesh) return nullptr;
        // Each face takes three 2-byte indices, 6 bytes in all. The contents of both buffers are
        // still unset when create returns, so the caller has to fill them.
        if (FAILED(device->CreateVertexBuffer(vertices * stride, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                              &mesh->vertices_, nullptr)) ||
            FAILED(device->CreateIndexBuffer(faces * 3 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                             &mesh->indices_, nullptr))) {
            // Either buffer may still be null here, which the destructor allows for. Callers get
            // the same null for a failed allocation and a refused buffer, and report both as
            // E_OUTOFMEMORY.
            mesh->Release();
            return nullptr;
        }
        return mesh;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ID3DXMesh) return give<ID3DXMesh>(this, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

    DWORD GetNumFaces() override { return faceCount_; }
    DWORD GetNumVertices() override { return vertexCount_; }
    DWORD GetNumBytesPerVertex() override { return stride_; }

    HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAXD3DDECLLENGTH]) override {
        if (!declaration) return D3DERR_INVALIDCALL;
        // The caller's array must have room for the elements and the end marker; an array of
        // MAXD3DDECLLENGTH entries is enough for the declarations made here.
        std::copy(elements_.begin(), elements_.end(), declaration);
        declaration[elements_.size()] = D3DDECL_END();
        return D3D_OK;
    }

    HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** buffer) override { return hand(vertices_, buffer); }
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** buffer) override { return hand(indices_, buffer); }
    // A zero offset and size lock the whole buffer.
    HRESULT LockVertexBuffer(DWORD flags, void** data) override { return vertices_->Lock(0, 0, data, flags); }
    HRESULT UnlockVertexBuffer() override { return vertices_->Unlock(); }

    // Builds a mesh with the same vertices and faces in another vertex layout, possibly on another
    // device. The options argument is ignored. Elements are matched by usage, usage index and
    // type; nothing is converted between types.
    HRESULT CloneMesh(DWORD, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                      ID3DXMesh** clone) override {
        if (!declaration || !device || !clone) return D3DERR_INVALIDCALL;
        *clone = nullptr;
        std::vector<D3DVERTEXELEMENT9> elements;
        UINT stride = 0;
        if (!readDeclaration(declaration, elements, stride)) return D3DERR_INVALIDCALL;
        Mesh* made = create(device, elements, stride, vertexCount_, faceCount_);
        if (!made) return E_OUTOFMEMORY;
        void *from = nullptr, *to = nullptr;
        HRESULT hr = vertices_->Lock(0, 0, &from, D3DLOCK_READONLY);
        if (SUCCEEDED(hr) && SUCCEEDED(hr = made->vertices_->Lock(0, 0, &to, 0))) {
            // Elements that the source lacks, or holds in a different type, stay zero, as do gaps
            // in the new layout.
            std::memset(to, 0, static_cast<size_t>(vertexCount_) * stride);
            // Source and target each use their own stride and offset. Going from position and
            // normal (stride 24) to the same plus a FLOAT2 at 24 (stride 32), the normal of vertex
            // 1 moves from byte 1 * 24 + 12 = 36 to byte 1 * 32 + 12 = 44.
            for (const D3DVERTEXELEMENT9& e : elements)
                if (const D3DVERTEXELEMENT9* s = find(e))
                    for (DWORD v = 0; v < vertexCount_; ++v)
                        std::memcpy(static_cast<uint8_t*>(to) + v * stride + e.Offset,
                                    static_cast<const uint8_t*>(from) + v * stride_ + s->Offset,
                                    elementBytes(e.Type));
            made->vertices_->Unlock();
        }
        // Runs also when locking the target failed, since the source is then still locked; from is
        // null only if the source was never mapped.
        if (from) vertices_->Unlock();
        if (SUCCEEDED(hr) && SUCCEEDED(hr = indices_->Lock(0, 0, &from, D3DLOCK_READONLY))) {
            if (SUCCEEDED(hr = made->indices_->Lock(0, 0, &to, 0))) {
                // Vertex order and count are unchanged, so the indices can be copied as they are.
                std::memcpy(to, from, static_cast<size_t>(faceCount_) * 6);
                made->indices_->Unlock();
            }
            indices_->Unlock();
        }
        if (FAILED(hr)) {
            // Drops the half-filled mesh with its buffers; *clone is still null from the start of
            // the call.
            made->Release();
            return hr;
        }
        *clone = made;
        return D3D_OK;
    }

    // No reference is added, unlike GetIndexBuffer, so the caller must not release it and may use
    // it only while the mesh lives.
    IDirect3DIndexBuffer9* indices() const { return indices_; }

private:
    Mesh(IDirect3DDevice9* device, const std::vector<D3DVERTEXELEMENT9>& elements, UINT stride, DWORD vertices,
         DWORD faces)
        : device_(device), elements_(elements), stride_(stride), vertexCount_(vertices), faceCount_(faces) {
        // The mesh keeps its device alive; the destructor gives this reference back after
        // releasing the buffers.
        device_->AddRef();
    }
    ~Mesh() override {
        if (vertices_) vertices_->Release();
        if (indices_) indices_->Release();
        device_->Release();
    }

    // Adds a reference for the caller, who must release it; the mesh keeps its own.
    template <class Buffer>
    static HRESULT hand(Buffer* buffer, Buffer** out) {
        if (!out) return D3DERR_INVALIDCALL;
        buffer->AddRef();
        *out = buffer;
        return D3D_OK;
    }

    // The element of this mesh with the same meaning and type, or null.
    const D3DVERTEXELEMENT9* find(const D3DVERTEXELEMENT9& e) const {
        for (const D3DVERTEXELEMENT9& mine : elements_)
            if (mine.Usage == e.Usage && mine.UsageIndex == e.UsageIndex && mine.Type == e.Type) return &mine;
        return nullptr;
    }

    IDirect3DDevice9* device_;
    std::vector<D3DVERTEXELEMENT9> elements_;
    UINT stride_;
    DWORD vertexCount_, faceCount_;
    IDirect3DVertexBuffer9* vertices_ = nullptr;
    IDirect3DIndexBuffer9* indices_ = nullptr;
};

}  // namespace

HRESULT D3DXCreateSphere(IDirect3DDevice9* device, float radius, UINT slices, UINT stacks, ID3DXMesh** mesh,
                         void*) {
    // Three slices and two stacks are the least that enclose a volume. A radius of 0 is accepted
    // and puts every position at the origin, with the normals still unit length.
    if (!device || !mesh || radius < 0 || slices < 3 || stacks < 2) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    // Two poles and a ring of slices vertices for each inner stack boundary.
    const DWORD rings = stacks - 1, vertexCount = 2 + rings * slices, faceCount = 2 * slices * rings;
    // The highest index is vertexCount - 1, so this keeps it at 0xFFFE or below, within the 16-bit
    // index buffer.
    if (vertexCount > 0xFFFF) return D3DERR_INVALIDCALL;
    const std::vector<D3DVERTEXELEMENT9> elements = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0}};
    // The stride of 24 is two FLOAT3 elements and has to agree with the list above, as
    // readDeclaration is not used here.
    Mesh* made = Mesh::create(device, elements, 24, vertexCount, faceCount);
    if (!made) return E_OUTOFMEMORY;

    // Unit directions from the centre, which serve as normals and, times the radius, as positions.
    // Their order is the vertex numbering that at() and south rely on: north pole, rings from
    // north to south, south pole.
    std::vector<D3DXVECTOR3> normals;
    normals.reserve(vertexCount);
    normals.emplace_back(0.f, 0.f, 1.f);
    for (DWORD ring = 1; ring <= rings; ++ring) {
        // The angle down from +z. With 3 stacks the two rings lie at 60 and 120 degrees; the poles
        // at 0 and 180 are added separately.
        const float theta = D3DX_PI * static_cast<float>(ring) / static_cast<float>(stacks);
        for (UINT s = 0; s < slices; ++s) {
            const float phi = 2.f * D3DX_PI * static_cast<float>(s) / static_cast<float>(slices);
            normals.emplace_back(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
        }
    }
    normals.emplace_back(0.f, 0.f, -1.f);
    const auto south = static_cast<uint16_t>(vertexCount - 1);
    // Rings count from 1, because index 0 is the north pole. The modulo closes each ring on its
    // first vertex: with 4 slices, at(2, 3) is 1 + 4 + 3 = 8 and at(2, 4) wraps to 5.
    auto at = [slices](DWORD ring, UINT s) { return static_cast<uint16_t>(1 + (ring - 1) * slices + s % slices); };
    std::vector<uint16_t> indices;
    indices.reserve(faceCount * 3);
    // Clockwise seen from outside, Direct3D's front faces.
    for (UINT s = 0; s < slices; ++s) indices.insert(indices.end(), {0, at(1, s), at(1, s + 1)});
    // Two triangles for each quad between neighbouring rings. With 4 slices and 3 stacks this adds
    // 8 faces to the 4 of each cap, 16 in all, matching faceCount. With 2 stacks there is one ring
    // and the loop does not run.
    for (DWORD ring = 1; ring < rings; ++ring)
        for (UINT s = 0; s < slices; ++s)
            indices.insert(indices.end(),
                           {at(ring, s), at(ring + 1, s), at(ring, s + 1), at(ring, s + 1), at(ring + 1, s),
                            at(ring + 1, s + 1)});
    // The ring vertices are taken in the opposite order to the north cap, since this cap faces the
    // other way.
    for (UINT s = 0; s < slices; ++s) indices.insert(indices.end(), {south, at(rings, s + 1), at(rings, s)});

    void* data = nullptr;
    HRESULT hr = made->LockVertexBuffer(0, &data);
    if (SUCCEEDED(hr)) {
        auto* out = static_cast<float*>(data);
        for (const D3DXVECTOR3& n : normals) {
            // Six floats per vertex, position then normal, in the order and size the declaration
            // gives.
            for (float v : {n.x * radius, n.y * radius, n.z * radius, n.x, n.y, n.z}) *out++ = v;
        }
        made->UnlockVertexBuffer();
        if (SUCCEEDED(hr = made->indices()->Lock(0, 0, &data, 0))) {
            std::memcpy(data, indices.data(), indices.size() * 2);
            made->indices()->Unlock();
        }
    }
    // Reached with the result of whichever lock failed; the release also frees both buffers, and
    // *mesh stays null.
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    *mesh = made;
    return D3D_OK;
}
